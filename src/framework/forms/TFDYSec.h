#pragma once
// The database selection dialog "Database Seç": the embedded page lists the database files in
// DB/ and can create a new one; the SQL Server page lists a server's catalogues and can create a
// company database from the script; the PostgreSQL page names the shared server of several desks
// and sets up the program's tables in an empty database. Choosing writes Database.Ini,
// reconnects and re-validates the logged-in user.
#include "framework/forms/TForm.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tavio {

class TFDYSec : public TForm {
    Q_OBJECT
public:
    explicit TFDYSec(QWidget* parent = nullptr);
    ~TFDYSec() override;

    QGroupBox* RGAktif = nullptr;        // "Aktif Database"
    QRadioButton* RBGomulu = nullptr;    // the embedded database
    QRadioButton* RBSqlServer = nullptr; // "Microsoft SQL Server"
    QRadioButton* RBPostgres = nullptr;  // "PostgreSQL (birden çok masa)"
    QStackedWidget* PC = nullptr;        // one page per database kind
    // Embedded page.
    QListWidget* LBDosyalar = nullptr;   // database files in DB/
    QPushButton* BtnYeniDosya = nullptr; // "&Yeni Veri Tabanı"
    // SQL Server page.
    QLineEdit* EServer = nullptr;         // "SQL Server Adı / IP"
    QLineEdit* EUser = nullptr;           // "SQL User Name"
    QLineEdit* EPsd = nullptr;            // "SQL User Psd"
    QPushButton* BtnGoster = nullptr;     // "DB &Göster"
    QPushButton* BtnYeniSirket = nullptr; // "Yeni Şirket Kur"
    QListWidget* DBGKataloglar = nullptr; // catalogues of the server
    // PostgreSQL page: host name or Unix socket folder, port, database, role and its password
    // (empty with the local peer login).
    QLineEdit* EPgSunucu = nullptr;
    QLineEdit* EPgPort = nullptr;
    QLineEdit* EPgVeriTabani = nullptr;
    QLineEdit* EPgKullanici = nullptr;
    QLineEdit* EPgSifre = nullptr;
    QPushButton* BtnSec = nullptr;    // "&Seç"
    QPushButton* BtnVazgec = nullptr; // "&Vazgeç"

    void FormShow();
    // Each throws Error with the text to show when a required entry is missing.
    void BtnGosterClick();
    void BtnSecClick();
    void BtnYeniSirketClick();
    void BtnYeniDosyaClick();

    // Selects the page of a database kind (0 embedded, 1 SQL Server, 2 PostgreSQL).
    void setKind(int kind);
    int kind() const;
    // Lists the database files of DB/ and selects the named one when present.
    void refreshFiles(const QString& select = {});

    // Database files of a folder: *.db and *.sqlite in any letter case, sorted.
    static QStringList databaseFiles(const QString& folder);
    // The statement that lists a server's catalogues.
    static QString catalogueListSql();
    // True when a name may be used for a new embedded database file.
    static bool validDatabaseFileName(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void requireServerAndUser() const;
    // Connects to the PostgreSQL server of the page (throws its Turkish message) and, with the
    // user's consent, sets up the program's tables in a database that has none.
    QString checkPostgres();
    void reconnect();
    bool m_listed = false; // the catalogue list was read from the server
};

} // namespace tavio
