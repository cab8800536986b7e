#pragma once
// The main window "Konaklayanlar Listesi": the stays in progress (table CIN) on the standard
// form, with the names of the first three guests of each room, the commands F1 (notification
// list) and F2 (guest register), the strip "PCForms" of forms opened as tabs and the status bar
// "SB". When first shown it asks for the login over the visible list; without a login the
// program ends.
#include "framework/forms/TFStdAdo.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QStatusBar;
class QTabWidget;

namespace tavio {

class GuestNames;
class GuestPicker;
class StayDesk;
class TDBDateEdit;
class TDBEdit;
class TDBTimeEdit;
namespace mrz {
struct Document;
}

class TFCin : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFCin(QWidget* parent = nullptr);
    ~TFCin() override;

    QAction* MnPolis = nullptr;       // "F1- Polis Kimlik Bildirim Listesi"
    QAction* MnMisafir = nullptr;     // "F2- Misafir Listesi"
    QAction* MnUyruk = nullptr;       // "&Tanımlar" / "&Uyruklar": the nationalities form
    QAction* MnCikis = nullptr;       // F3: check-out of the current stay
    QAction* MnCikisGeriAl = nullptr; // a check-out of today undone
    QAction* MnBelgeOku = nullptr;    // F6: a guest of the stay from a passport's or card's zone
    QPushButton* BtnCikis = nullptr;
    QPushButton* BtnBelgeOku = nullptr; // "Belgeden Oku (F6)" on the record page
    QMenu* MnRaporlar = nullptr;        // "&Raporlar": the user reports of the MNU/ files
    QTabWidget* PCForms = nullptr;
    QStatusBar* SB = nullptr;
    // "SQL İzle" of the title bar shows the statement memo "mmoSQL": each statement the
    // connection runs (users above level 5) and each dataset opened, newest first.
    QToolButton* SBSQL = nullptr;
    QPlainTextEdit* mmoSQL = nullptr;

    // The shared guest dataset of the data module: it describes the register for the filters
    // of the name columns. The register is too large to hold, so the names themselves come from
    // guestNames(), by number and on demand.
    TDDSet* tMisafir = nullptr;
    GuestNames& guestNames() { return *m_names; }

    // Record page inputs.
    TDBEdit *EAcenta = nullptr, *EOdaNo = nullptr;
    TDBDateEdit *EGelis = nullptr, *EAyrilis = nullptr;
    TDBTimeEdit* ESaat = nullptr; // check-in time GCISAATI
    GuestPicker* CBMisafir[3] = {nullptr, nullptr, nullptr};

    // Writes a status bar panel (0: messages, 1: session line).
    void setStatusText(const QString& text, int panel);
    QString statusText(int panel) const;
    // A line on top of the statement memo; false while the memo is hidden.
    bool addSqlLine(const QString& line);

    // The login; true when a user logged in.
    std::function<bool()> login;
    // Ends the program (the login was closed without success).
    std::function<void()> endProgram;
    // The notification list and the guest register.
    std::function<void()> openPolis;
    std::function<void()> openMisafir;
    // The register opened for a new guest from a document; the guest's number once saved, else 0.
    std::function<qint64(const mrz::Document&)> registerFromDocument;

    void MnPolisClick();
    void MnMisafirClick();
    // Check-out of the current stay, after a question; and the undo of one of today's.
    void CikisClick();
    void CikisGeriAlClick();
    // A document read into the stay: its holder, or a new guest made from it in the register,
    // takes the first free guest place (a new stay is begun from the list).
    void BelgedenOkuClick();
    // "Kullanıcı Değiştir": the user's forms close, the login comes again, and the window takes
    // the new user's rights, order and size.
    void ChangeUserClick();
    // Whether a user has logged in: until then the list holds no rows.
    bool loggedIn() const { return m_loggedIn; }
    // Guest names are read again (the register changed).
    void refreshGuestNames();

    void Filitrele() override;
    void DBGTitleClick(int column) override;
    void ApplyRights() override;

protected:
    QString ownFilterCondition(const TField& field, const QString& text) const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstShow();
    void afterLogin();
    void updateCentral();
    // The list in the user's order (room number, naturally, unless a title was clicked).
    void applySortOrder();
    void fitToColumns();
    std::unique_ptr<StayDesk> m_desk;
    QString m_sortColumn; // field the list is sorted by
    bool m_sortAscending = true;
    bool m_loggedIn = false;
    std::unique_ptr<GuestNames> m_names;
    std::unique_ptr<TDDSet> m_guestTable; // describes MISAFIR when no shared dataset is given
    QWidget* m_panels[2] = {nullptr, nullptr};
    bool m_firstShown = false;
};

} // namespace tavio
