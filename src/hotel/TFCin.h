#pragma once
// The main window "FMain". Until the stays list takes its place it is a shell: the two commands
// of the stays list (F1 notification list, F2 guest register), the tab strip "PCForms" of forms
// opened as tabs, and the status bar "SB" with the status texts and the session line. When first
// shown it asks for the login; without a login the program ends.
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;

namespace tavio {

class TDDSet;

class TFCin : public QMainWindow {
    Q_OBJECT
public:
    explicit TFCin(QWidget* parent = nullptr);
    ~TFCin() override;

    QAction* MnPolis = nullptr;   // "F1- Polis Kimlik Bildirim Listesi"
    QAction* MnMisafir = nullptr; // "F2- Misafir Listesi"
    QAction* MnUyruk = nullptr;   // "&Tanımlar" / "&Uyruklar": the nationalities form
    QMenu* MnRaporlar = nullptr;  // "&Raporlar": the user reports of the MNU/ files
    QTabWidget* PCForms = nullptr;
    QStatusBar* SB = nullptr;
    QLabel* LBaslik = nullptr; // shown while no form is open as a tab

    // The shared guest dataset of the data module; opened after login.
    TDDSet* tMisafir = nullptr;

    // Writes a status bar panel (0: messages, 1: session line).
    void setStatusText(const QString& text, int panel);
    QString statusText(int panel) const;

    // The login; true when a user logged in.
    std::function<bool()> login;
    // Ends the program (the login was closed without success).
    std::function<void()> endProgram;
    // The notification list and the guest register, once they exist.
    std::function<void()> openPolis;
    std::function<void()> openMisafir;

    void MnPolisClick();
    void MnMisafirClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void firstShow();
    void updateCentral();
    QLabel* m_panels[2] = {nullptr, nullptr};
    bool m_shown = false;
};

} // namespace tavio
