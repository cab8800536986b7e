#pragma once
// The help window "Yardım": the manual of a form ("Help/<form name>" in the home folder, read-only
// until "Yazılabilir Yap") and the users' own notes on it ("Help/<form name>Ek"). One window
// serves the whole program; it stays open beside the forms.
#include "framework/forms/TForm.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavio {

class TFHelp : public TForm {
    Q_OBJECT
public:
    explicit TFHelp(QWidget* parent = nullptr);

    QLabel* LDosya = nullptr;                // hidden: name of the form asking for help
    QTabWidget* PC = nullptr;                // "Manual" and "User Notes"
    QPlainTextEdit* HelpText = nullptr;      // the manual
    QPlainTextEdit* KullaniciText = nullptr; // the user notes
    QMenu* PopupMenu = nullptr;
    QAction* Kaydet = nullptr;         // "Kaydet" (Ctrl+S)
    QAction* YazilabilirYap = nullptr; // "Yazılabilir Yap"
    QPushButton* BtnKapat = nullptr;   // "&Close"

    static QString manualPath(const QString& formName);
    static QString notesPath(const QString& formName);

    // Loads the manual (read-only) and the notes of the form in LDosya; shows "Manual".
    void FormShow();
    // Asks, then saves both texts.
    void KaydetClick();
    void YazilabilirYapClick();
    // Writes the notes of the form in LDosya.
    void saveNotes();
    // Saves the notes and closes; stays open when changed notes are not to be saved.
    void BtnKapatClick();

    // Esc and the window's close button act as "&Close".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void saveManual();
};

// Shows the help window for a form, creating the one window when needed.
void ShowHelp(const QString& formName);
// The help window when one exists.
TFHelp* helpWindow();

} // namespace tavio
