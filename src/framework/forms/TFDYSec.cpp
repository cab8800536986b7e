/*
 * Builds and drives the database selection dialog. A radio group picks one of three kinds: an
 * embedded file, SQL Server over ODBC, or PostgreSQL. A stacked widget shows the matching page, at
 * index 0, 1 or 2 in that order. FormShow fills every page from FSDM and the database ini
 * settings. BtnSecClick checks the current page, writes the choice back to the ini, resolves the
 * settings again, reconnects FSDM->DB and accepts the dialog. The handlers run through guarded and
 * report a missing entry by throwing Error, and the SQL Server choice needs a successful
 * BtnGosterClick listing first, which m_listed records.
 */
#include "framework/forms/TFDYSec.h"

#include "framework/data/TKestromDB.h"
#include "framework/forms/NamedButton.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace tavio {

TFDYSec::TFDYSec(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Seç"));
    auto* layout = new QVBoxLayout(this);

    RGAktif = new QGroupBox(QStringLiteral("Aktif Database"), this);
    RGAktif->setObjectName(QStringLiteral("RGAktif"));
    auto* radios = new QHBoxLayout(RGAktif);
    RBGomulu = new QRadioButton(QStringLiteral("Gömülü Veritabanı (SQLite)"), RGAktif);
    RBGomulu->setObjectName(QStringLiteral("RBGomulu"));
    RBSqlServer = new QRadioButton(QStringLiteral("Microsoft SQL Server"), RGAktif);
    RBSqlServer->setObjectName(QStringLiteral("RBSqlServer"));
    RBPostgres = new QRadioButton(QStringLiteral("PostgreSQL (birden çok masa)"), RGAktif);
    RBPostgres->setObjectName(QStringLiteral("RBPostgres"));
    radios->addWidget(RBGomulu);
    radios->addWidget(RBSqlServer);
    radios->addWidget(RBPostgres);
    layout->addWidget(RGAktif);

    // Pages are added in the order embedded, SQL Server, PostgreSQL, and that order is the kind
    // index used by setKind, kind and the toggled handlers below, so inserting a page would shift
    // all of them.
    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // Embedded page.
    auto* embedded = new QWidget(PC);
    auto* el = new QVBoxLayout(embedded);
    el->setContentsMargins(0, 0, 0, 0);
    el->addWidget(new QLabel(QStringLiteral("DB klasöründeki veri tabanları:"), embedded));
    LBDosyalar = new QListWidget(embedded);
    LBDosyalar->setObjectName(QStringLiteral("LBDosyalar"));
    el->addWidget(LBDosyalar, 1);
    auto* eb = new QHBoxLayout;
    BtnYeniDosya = namedButton(embedded, "BtnYeniDosya", QStringLiteral("&Yeni Veri Tabanı"));
    eb->addWidget(BtnYeniDosya);
    eb->addStretch();
    el->addLayout(eb);
    PC->addWidget(embedded);
    // SQL Server page.
    auto* server = new QWidget(PC);
    auto* sl = new QVBoxLayout(server);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    EServer = new QLineEdit(server);
    EServer->setObjectName(QStringLiteral("EServer"));
    EUser = new QLineEdit(server);
    EUser->setObjectName(QStringLiteral("EUser"));
    EPsd = new QLineEdit(server);
    EPsd->setObjectName(QStringLiteral("EPsd"));
    EPsd->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("SQL Server Adı / IP"), EServer);
    form->addRow(QStringLiteral("SQL User Name"), EUser);
    form->addRow(QStringLiteral("SQL User Psd"), EPsd);
    sl->addLayout(form);
    auto* sb = new QHBoxLayout;
    BtnGoster = namedButton(server, "BtnGoster", QStringLiteral("DB &Göster"));
    BtnYeniSirket = namedButton(server, "BtnYeniSirket", QStringLiteral("Yeni Şirket Kur"));
    sb->addWidget(BtnGoster);
    sb->addWidget(BtnYeniSirket);
    sb->addStretch();
    sl->addLayout(sb);
    DBGKataloglar = new QListWidget(server);
    DBGKataloglar->setObjectName(QStringLiteral("DBGKataloglar"));
    sl->addWidget(DBGKataloglar, 1);
    PC->addWidget(server);
    // PostgreSQL page.
    auto* postgres = new QWidget(PC);
    auto* pl = new QVBoxLayout(postgres);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* pf = new QFormLayout;
    // Helper that creates a line edit with the given object name, adds it as a labelled row of the
    // PostgreSQL form and returns it so the caller can keep the pointer.
    const auto field = [postgres, pf](const char* name, const QString& label) {
        auto* e = new QLineEdit(postgres);
        e->setObjectName(QString::fromLatin1(name));
        pf->addRow(label, e);
        return e;
    };
    EPgSunucu = field("EPgSunucu", QStringLiteral("Sunucu (ad, IP veya soket klasörü)"));
    EPgPort = field("EPgPort", QStringLiteral("Port"));
    EPgVeriTabani = field("EPgVeriTabani", QStringLiteral("Veri Tabanı"));
    EPgKullanici = field("EPgKullanici", QStringLiteral("Kullanıcı"));
    EPgSifre = field("EPgSifre", QStringLiteral("Şifre"));
    EPgSifre->setEchoMode(QLineEdit::Password);
    // The placeholder is only a hint; an empty port field is turned into 5432 by checkPostgres
    // when the choice is made.
    EPgPort->setPlaceholderText(QStringLiteral("5432"));
    EPgSunucu->setPlaceholderText(QStringLiteral("boş: bu bilgisayarın sunucusu"));
    EPgSifre->setPlaceholderText(QStringLiteral("boş: yerel oturum girişi"));
    pl->addLayout(pf);
    pl->addWidget(
        new QLabel(QStringLiteral("Seçince sunucuya bağlanılır; tabloları olmayan bir veri tabanına "
                                  "programın tabloları kurulabilir."),
                   postgres));
    pl->addStretch();
    PC->addWidget(postgres);
    layout->addWidget(PC, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    BtnSec = namedButton(this, "BtnSec", QStringLiteral("&Seç"));
    BtnVazgec = namedButton(this, "BtnVazgec", QStringLiteral("&Vazgeç"));
    bottom->addWidget(BtnSec);
    bottom->addWidget(BtnVazgec);
    layout->addLayout(bottom);
    setMinimumSize(460, 400);

    // Only the radio being switched on moves the page; the one switched off also emits
    // toggled(false), which is ignored.
    connect(RBGomulu, &QRadioButton::toggled, this, [this](bool on) {
        if (on) PC->setCurrentIndex(0);
    });
    connect(RBSqlServer, &QRadioButton::toggled, this, [this](bool on) {
        if (on) PC->setCurrentIndex(1);
    });
    connect(RBPostgres, &QRadioButton::toggled, this, [this](bool on) {
        if (on) PC->setCurrentIndex(2);
    });
    // Pressing Enter in the server field lists the catalogues just as the button does.
    connect(BtnGoster, &QPushButton::clicked, this, [this] { guarded([this] { BtnGosterClick(); }); });
    connect(EServer, &QLineEdit::returnPressed, this, [this] { guarded([this] { BtnGosterClick(); }); });
    connect(BtnSec, &QPushButton::clicked, this, [this] { guarded([this] { BtnSecClick(); }); });
    connect(BtnYeniSirket, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnYeniSirketClick(); }); });
    connect(BtnYeniDosya, &QPushButton::clicked, this, [this] { guarded([this] { BtnYeniDosyaClick(); }); });
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog starts on the embedded page; FormShow switches to the saved kind when the program
    // shows it.
    setKind(0);
}

TFDYSec::~TFDYSec() = default;

void TFDYSec::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. FormShow clears ConnectionReady and reloads every field, so it runs only when the
    // program itself shows the dialog.
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

void TFDYSec::setKind(int k) {
    // Any index outside 0..2 falls back to the embedded page, so setKind(5) checks RBGomulu and
    // shows page 0. The page is also set directly because checking a radio that is already checked
    // emits no toggled signal.
    if (k < 0 || k > 2) k = 0;
    (k == 1 ? RBSqlServer : k == 2 ? RBPostgres : RBGomulu)->setChecked(true);
    PC->setCurrentIndex(k);
}

// Reverse of setKind: 1 for SQL Server, 2 for PostgreSQL, and otherwise 0.
int TFDYSec::kind() const { return RBSqlServer->isChecked() ? 1 : RBPostgres->isChecked() ? 2 : 0; }

QStringList TFDYSec::databaseFiles(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    // Only readable regular files count, and the suffix is compared in lower case: "Kasa.DB" is
    // listed, while "kasa.db.bak" is not because its suffix is "bak".
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Readable)) {
        const QString suffix = fi.suffix().toLower();
        if (suffix == QLatin1String("db") || suffix == QLatin1String("sqlite")) files << fi.fileName();
    }
    // Sorting ignores letter case, so "alfa.db", "Beta.db" and "gamma.sqlite" come out in that
    // order.
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return files;
}

// Asks for at most 100 catalogue names from sysdatabases, leaving out the names in the NOT IN
// list.
QString TFDYSec::catalogueListSql() {
    return QStringLiteral("SELECT TOP 100 name FROM sysdatabases WHERE name NOT IN "
                          "('MASTER','MODEL','MSDB','TEMPDB','PUBS','TEMPDB')");
}

// One or more word characters or hyphens, optionally followed by .db or .sqlite in any case. With
// Unicode properties, \w also accepts Turkish letters, so "Şube_2.DB" and "şube-2" pass, while
// "a.b", "x.txt" and names with spaces fail.
bool TFDYSec::validDatabaseFileName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[\\w-]+(\\.(db|sqlite))?$"),
                                       QRegularExpression::UseUnicodePropertiesOption |
                                           QRegularExpression::CaseInsensitiveOption);
    // The 100-character limit includes the suffix when one was typed.
    return name.size() <= 100 && re.match(name).hasMatch();
}

// Rebuilds the list from disk each time. The comparison ignores case, an empty select matches no
// file name, and when several names match, the last one stays selected.
void TFDYSec::refreshFiles(const QString& select) {
    LBDosyalar->clear();
    LBDosyalar->addItems(databaseFiles(homePath(QStringLiteral("DB"))));
    for (int i = 0; i < LBDosyalar->count(); ++i)
        if (LBDosyalar->item(i)->text().compare(select, Qt::CaseInsensitive) == 0)
            LBDosyalar->setCurrentRow(i);
}

void TFDYSec::FormShow() {
    // ConnectionReady is set again only by BtnSecClick, so closing the dialog with Vazgeç leaves
    // it false.
    FSDM->ConnectionReady = false;
    EServer->setText(FSDM->ServerName);
    EUser->setText(FSDM->LoginName);
    EPsd->setText(FSDM->Password);
    // The SQL Server flag comes from the ini, but the PostgreSQL kind comes from FSDM->IsPostgres.
    // When both are set, the SQL Server page wins in setKind below.
    const bool server = FSDM->ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                              QStringLiteral("0")) == QLatin1String("1");
    const QString pg = QStringLiteral("PostgreSQL");
    EPgSunucu->setText(FSDM->ReadDatabaseIni(pg, QStringLiteral("Sunucu"), QString()));
    EPgPort->setText(FSDM->ReadDatabaseIni(pg, QStringLiteral("Port"), QStringLiteral("5432")));
    EPgVeriTabani->setText(FSDM->ReadDatabaseIni(pg, QStringLiteral("Veri Tabanı"), QStringLiteral("tavio")));
    EPgKullanici->setText(FSDM->ReadDatabaseIni(pg, QStringLiteral("Kullanıcı"), QString()));
    EPgSifre->setText(FSDM->ReadDatabaseIni(pg, QStringLiteral("Şifre"), QString()));
    setKind(server ? 1 : FSDM->IsPostgres ? 2 : 0);
    // Only the embedded kind preselects a file: a DatabaseName ending in "/DB/kasa.db" selects
    // "kasa.db" in the list.
    refreshFiles(server || FSDM->IsPostgres ? QString() : QFileInfo(FSDM->DatabaseName).fileName());
    // The catalogues are listed automatically only on the SQL Server page and only when both
    // server and user are filled in.
    if (server && !EServer->text().isEmpty() && !EUser->text().isEmpty()) {
        BtnGosterClick();
        // The saved catalogue, "SERVER" when none is stored, is selected if the listing has it.
        // MatchFixedString without MatchCaseSensitive compares ignoring case.
        const QString current = FSDM->ReadDatabaseIni(
            QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("SERVER"));
        const auto found = DBGKataloglar->findItems(current, Qt::MatchFixedString);
        if (!found.isEmpty()) DBGKataloglar->setCurrentItem(found.front());
    }
}

// Both entries are trimmed first, so a field holding only spaces counts as empty.
void TFDYSec::requireServerAndUser() const {
    if (EServer->text().trimmed().isEmpty()) throw Error(QStringLiteral("Önce Server Adını Yazınız"));
    if (EUser->text().trimmed().isEmpty()) throw Error(QStringLiteral("Önce User Adını Yazınız"));
}

// Lists catalogues through a throwaway ODBC connection to the "master" catalogue. The connection
// gets a unique name so FSDM's own connection is left alone. m_listed stays false unless the query
// succeeds.
void TFDYSec::BtnGosterClick() {
    requireServerAndUser();
    DBGKataloglar->clear();
    m_listed = false;
    const QString name = QStringLiteral("tavio-catalogues-") + QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(TFSDM::odbcConnectionString(EServer->text().trimmed(), QStringLiteral("master"),
                                                       EUser->text().trimmed(), EPsd->text()));
        // The login waits at most 45 seconds for the server.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=45"));
        BusyScope busy;
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(catalogueListSql())) {
                failure = query.lastError().text();
            } else {
                while (query.next())
                    DBGKataloglar->addItem(query.value(0).toString());
                // Reached only when both the open and the query succeeded. Any failure leaves the
                // list empty and m_listed false, so BtnSecClick refuses the SQL Server choice.
                m_listed = true;
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The failure is shown as a message rather than thrown, so FormShow carries on after a failed
    // automatic listing.
    if (!failure.isEmpty()) FSDM->ShowMessage(failure);
}

// An Error from opening the database is shown, not passed on. The security flag and session status
// are still refreshed, and the caller still accepts the dialog.
void TFDYSec::reconnect() {
    try {
        FSDM->DB.open();
    } catch (const Error& e) {
        FSDM->ShowError(e.message());
    }
    FSDM->SecurityOn =
        FSDM->ReadConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Güvenlik Sistemi Devrede"),
                         QStringLiteral("0")) == QLatin1String("1");
    FSDM->ShowSessionStatus();
}

// Returns the database name to save, or an empty string when the user declines to set up the
// tables, which BtnSecClick treats as a stop. An empty port becomes "5432", while "abc" or "70000"
// throws. The port is written back to its field so the ini receives the same value.
QString TFDYSec::checkPostgres() {
    const QString database = EPgVeriTabani->text().trimmed();
    if (database.isEmpty()) throw Error(QStringLiteral("Önce Veri Tabanı Adını Yazınız"));
    QString port = EPgPort->text().trimmed();
    if (port.isEmpty()) port = QStringLiteral("5432");
    bool ok = false;
    const int number = port.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        throw Error(QStringLiteral("Port 1 ile 65535 arasında bir sayı olmalıdır: ") + port);
    EPgPort->setText(port);
    const QString cs = TFSDM::postgresConnectionString(EPgSunucu->text().trimmed(), port, database,
                                                       EPgKullanici->text().trimmed(), EPgSifre->text());
    bool tables = false;
    {
        // A short-lived connection under a unique name. It is destroyed at the end of the block,
        // before any schema is created. The presence of the MISAFIR table is taken as the sign
        // that the program's tables exist.
        TKestromDB db(QStringLiteral("tavio-check-") + QUuid::createUuid().toString());
        db.setConnectionString(cs);
        BusyScope busy;
        db.open(); // a server that is down or refuses the login throws its Turkish message
        tables = db.tableExists(QStringLiteral("MISAFIR"));
    }
    if (!tables) {
        if (!FSDM->AskYesNo(QStringLiteral("Sunucudaki \"") + database +
                            QStringLiteral("\" veri tabanında programın tabloları yok; şimdi kurulsun mu ?")))
            return {};
        BusyScope busy;
        // The schema is created with the same connection string that was just tested.
        TFSDM::CreatePostgresSchema(cs);
    }
    return database;
}

void TFDYSec::BtnSecClick() {
    const bool server = kind() == 1;
    const bool postgres = kind() == 2;
    QString name;
    if (postgres) {
        name = checkPostgres();
        if (name.isEmpty()) return;
    } else if (server) {
        requireServerAndUser();
        // The SQL Server choice needs a successful catalogue listing and a selected row in it.
        if (!m_listed || !DBGKataloglar->currentItem())
            throw Error(QStringLiteral("Önce Databaseleri Seçiniz"));
        name = DBGKataloglar->currentItem()->text();
    } else {
        if (!LBDosyalar->currentItem()) throw Error(QStringLiteral("Önce Databaseleri Seçiniz"));
        name = LBDosyalar->currentItem()->text();
    }
    // Declining the confirmation returns before anything is written, so the ini and the current
    // connection stay as they were.
    if (!FSDM->AskYesNo(
            QStringLiteral("Açılıştaki Varsayılan Şirketi ") + name +
            QStringLiteral(
                " Olarak Seçtiniz ;\r Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! "
                "\rEmin misiniz ?")))
        return;
    // The current connection is closed before the ini changes and the settings are resolved again,
    // so reconnect below opens with the new choice.
    FSDM->DB.close();
    // Both kind flags are written every time so that switching kinds clears the other one. A
    // PostgreSQL choice writes "0" for SQL Server and "1" for PostgreSQL.
    FSDM->WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                           server ? QStringLiteral("1") : QStringLiteral("0"));
    FSDM->WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("PostgreSQL"),
                           postgres ? QStringLiteral("1") : QStringLiteral("0"));
    if (postgres) {
        const QString section = QStringLiteral("PostgreSQL");
        FSDM->WriteDatabaseIni(section, QStringLiteral("Sunucu"), EPgSunucu->text().trimmed());
        FSDM->WriteDatabaseIni(section, QStringLiteral("Port"), EPgPort->text());
        FSDM->WriteDatabaseIni(section, QStringLiteral("Veri Tabanı"), name);
        FSDM->WriteDatabaseIni(section, QStringLiteral("Kullanıcı"), EPgKullanici->text().trimmed());
        FSDM->WriteDatabaseIni(section, QStringLiteral("Şifre"), EPgSifre->text());
    } else if (server) {
        const QString section = QStringLiteral("SQL Server Params");
        FSDM->WriteDatabaseIni(section, QStringLiteral("Server Name"), EServer->text().trimmed());
        FSDM->WriteDatabaseIni(section, QStringLiteral("Database Name"), name);
        FSDM->WriteDatabaseIni(section, QStringLiteral("Numeric Pswd Encrypted"), EPsd->text());
        // The login that listed the catalogues is the one that will connect.
        FSDM->WriteDatabaseIni(section, QStringLiteral("Login Name"), EUser->text().trimmed());
    } else {
        // The embedded file is stored relative to the home folder, for example "DB/kasa.db".
        FSDM->WriteDatabaseIni(QString::fromLatin1(TFSDM::AccessSection),
                               QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/") + name);
    }
    // The kind flags and ConnectionReady are set before the settings cache is cleared and resolved
    // again.
    FSDM->IsSqlServer = server;
    FSDM->IsPostgres = postgres;
    FSDM->ConnectionReady = true;
    // The choice of the dialog replaces database arguments of the command line.
    FSDM->DatabaseArgs.clear();
    FSDM->ClearSettingsCache();
    FSDM->ResolveDatabaseSettings();
    reconnect();
    // The dialog is accepted before the logged-in user is validated again against the new
    // database.
    accept();
    FSDM->RevalidateUser();
}

// Saves the server and login of the SQL Server page, asks FSDM to create a company database there,
// then reconnects and accepts the dialog. The "Database Name" key is not written here.
void TFDYSec::BtnYeniSirketClick() {
    requireServerAndUser();
    if (!FSDM->AskYesNo(QStringLiteral("Yeni Şirket Kurulacaktır ; Emin misiniz"))) return;
    const QString section = QStringLiteral("SQL Server Params");
    // kind() is stored as the SQL Server flag; from the SQL Server page that is "1".
    FSDM->WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                           QString::number(kind()));
    FSDM->WriteDatabaseIni(section, QStringLiteral("Server Name"), EServer->text().trimmed());
    FSDM->WriteDatabaseIni(section, QStringLiteral("Numeric Pswd Encrypted"), EPsd->text());
    FSDM->WriteDatabaseIni(section, QStringLiteral("Login Name"), EUser->text().trimmed());
    FSDM->IsSqlServer = true;
    FSDM->DatabaseArgs.clear();
    FSDM->ClearSettingsCache();
    FSDM->ResolveDatabaseSettings();
    FSDM->CreateCompanyDatabase();
    reconnect();
    accept();
    FSDM->RevalidateUser();
}

void TFDYSec::BtnYeniDosyaClick() {
    const auto answer =
        interaction().inputText(QStringLiteral("Yeni Veri Tabanı"),
                                QStringLiteral("Dosya adı (harf, rakam, \"_\" ve \"-\"):"), QString());
    // An empty optional means the input was cancelled; an empty or blank name is also ignored.
    if (!answer) return;
    QString name = answer->trimmed();
    if (name.isEmpty()) return;
    if (!validDatabaseFileName(name))
        throw Error(QStringLiteral("Dosya adında yalnız harf, rakam, \"_\" ve \"-\" olabilir: ") + name);
    const QString suffix = QFileInfo(name).suffix().toLower();
    // A missing or other suffix gets ".db" added, so "kasa" becomes "kasa.db". "kasa.SQLite" is
    // kept as typed.
    if (suffix != QLatin1String("db") && suffix != QLatin1String("sqlite")) name += QStringLiteral(".db");
    // Duplicates are found ignoring case, so "Kasa.db" is refused when "kasa.DB" already exists.
    for (const QString& existing : databaseFiles(homePath(QStringLiteral("DB"))))
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("Bu adda bir veri tabanı zaten var: ") + existing);
    {
        BusyScope busy;
        TFSDM::CreateEmbeddedDatabase(homePath(QStringLiteral("DB/")) + name);
    }
    // The new file is only listed and selected; it becomes the active database only if the user
    // then presses Seç.
    refreshFiles(name);
    FSDM->ShowInfo(QStringLiteral("Veri tabanı oluşturuldu: ") + name);
}

} // namespace tavio
