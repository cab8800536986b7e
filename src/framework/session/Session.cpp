// Start-up of the shared data module, the working date, the session line, and the database
// settings and connection.
#include "framework/data/AmountWords.h"
#include "framework/data/SqlDialect.h"
#include "framework/session/Schema.h"
#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/MachineInfo.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>
#include <openssl/crypto.h>

namespace tavio {

// Set by the TFSDM constructor. The destructor clears it only while it still points at that same
// instance.
TFSDM* FSDM = nullptr;

namespace {

// The reports shipped with the program and their menu, copied into a new installation's home
// folder; files already there are kept.
void installShippedReports() {
    // Walks the resource tree recursively and maps each file to the home folder by its path below
    // the root. For example ":/reports/MNU/A.MNU" goes to homePath("MNU/A.MNU"). A file is skipped
    // when its target exists or its folder cannot be made.
    const QString root = QStringLiteral(":/reports/");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = homePath(source.mid(root.size()));
        if (QFileInfo::exists(target) || !ensureFolder(QFileInfo(target).absolutePath())) continue;
        // Files copied out of Qt resources come out read-only, so owner read and write are set to
        // let the copy be edited.
        if (QFile::copy(source, target)) QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// ODBC driver of FreeTDS: the library path when installed, else the registered name.
QString freeTdsDriver() {
    // The first of three fixed library paths that exists is used; otherwise the driver is named by
    // its registered name in braces.
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
                          "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/odbc/libtdsodbc.so"})
        if (QFileInfo::exists(QString::fromLatin1(p))) return QString::fromLatin1(p);
    return QStringLiteral("{FreeTDS}");
}

// A value of an ODBC connection string, braced when it holds a separator.
QString odbcValue(const QString& v) {
    // A value is passed unchanged when it has no ';', '{' or '}' and no leading or trailing
    // blanks. Otherwise it is braced and each '}' is doubled, so "a;b}" becomes "{a;b}}}".
    if (!v.contains(u';') && !v.contains(u'{') && !v.contains(u'}') && v.trimmed() == v) return v;
    QString e = v;
    e.replace(u'}', QStringLiteral("}}"));
    return u'{' + e + u'}';
}

} // namespace

TFSDM::TFSDM(QObject* parent)
    : QObject(parent), DB(QStringLiteral("tavio-") + QUuid::createUuid().toString()) {
    FSDM = this;
    // All eight datasets run on this instance's DB. qLang is the only one given no object name.
    for (TDDSet* ds : {&q, &qL, &q2, &q3, &qRapor, &qRapor2, &qRaporTarih, &qLang})
        ds->connection = &DB;
    q.setObjectName(QStringLiteral("q"));
    qL.setObjectName(QStringLiteral("qL"));
    q2.setObjectName(QStringLiteral("q2"));
    q3.setObjectName(QStringLiteral("q3"));
    qRapor.setObjectName(QStringLiteral("qRapor"));
    qRapor2.setObjectName(QStringLiteral("qRapor2"));
    qRaporTarih.setObjectName(QStringLiteral("qRaporTarih"));
    // Settings are read again before every connect, so a change to Database.Ini applies at the
    // next connect. The connection string is rebuilt only when the settings are complete.
    DB.beforeConnect = [this](TKestromDB& db) {
        ResolveDatabaseSettings();
        if (ConnectionReady) BuildConnectionString(db, DatabaseName);
    };
    DB.willExecute = [this](const QString& sql) { monitorStatement(sql); };
    DB.lockWaiting = [this](int waited, int limit) {
        ShowStatus(QStringLiteral("Veri tabanı başka bir program tarafından kilitli; bekleniyor (") +
                       QString::number(waited) + QStringLiteral(" / ") + QString::number(limit) +
                       QStringLiteral(" sn)"),
                   0);
    };
    // These static hooks route every TDDSet without its own connection, and its messages and error
    // logs, to this instance.
    TDDSet::defaultConnection = [this] { return &DB; };
    TDDSet::showMessage = [this](const QString& text) { ShowMessage(text); };
    TDDSet::logError = [this](const QString& text) { AppendErrorLog(text); };
}

TFSDM::~TFSDM() {
    // The datasets are closed before DB, so none is left open on a closed connection.
    for (TDDSet* ds : {&q, &qL, &q2, &q3, &qRapor, &qRapor2, &qRaporTarih, &qLang})
        ds->close();
    DB.close();
    // Only the instance that is still registered clears the static hooks; an older instance's
    // destructor leaves a newer instance's hooks in place.
    if (FSDM == this) {
        FSDM = nullptr;
        TDDSet::defaultConnection = nullptr;
        TDDSet::showMessage = nullptr;
        TDDSet::logError = nullptr;
    }
}

QString TFSDM::shortDate(const QDate& d) { return ShortDateText(d); }
QString TFSDM::longTime(const QTime& t) { return LongTimeText(t); }

void TFSDM::start(const QStringList& databaseArgs) {
    // The order matters: settings and connection first, then workstation facts, configuration,
    // menu, working date, currency, nationalities, language, folders, hotel name and session
    // settings. Every later step reads the database.
    DatabaseArgs = databaseArgs;
    // Defaults before anything is read: the list row limit and no user level.
    ListRecordLimit = QStringLiteral("1000");
    UserLevel = 0;
    // Database settings and the connection; without one the session stops here.
    ResolveDatabaseSettings();
    if (!ConnectionReady) return;
    // Workstation facts: names of this computer and its user.
    ComputerName = computerName();
    NetUserName = netUserName();
    HostName = hostName();
    // Excel output colours.
    ExcelBackgroundColours =
        ReadConfig(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"),
                   QStringLiteral("1")) == QLatin1String("1");
    // Default output of lists on this workstation.
    DefaultOutputKind =
        ReadStationConfig(
            QStringLiteral("Printer"),
            QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
            QStringLiteral("0"))
            .toInt();
    // File of the user-defined report menu: per network user or per computer.
    const bool byUser = ReadConfig(QStringLiteral("Menu"),
                                   QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
                                   QStringLiteral("0")) == QLatin1String("1");
    // The menu file is named after the network user or the computer, e.g. a computer "KASA1" gives
    // homePath("MNU/") + "KASA1.MNU".
    UserMenuFile =
        homePath(QStringLiteral("MNU/")) + (byUser ? NetUserName : ComputerName) + QStringLiteral(".MNU");
    // The shipped reports are installed only when the MNU folder is missing, that is on the first
    // start in a new home folder; the folder is made either way.
    if (!QFileInfo::exists(homePath(QStringLiteral("MNU")))) installShippedReports();
    ensureFolder(homePath(QStringLiteral("MNU")));
    // Working date (from table PTARIH when so set).
    try {
        // A failed date read is shown, and the start goes on.
        ProgramDate();
    } catch (const Error& e) {
        ShowError(e.message());
    }
    // Local currency code, and its row in DOVIZ when missing.
    try {
        WriteConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL"));
        LocalCurrencyCode =
            ReadConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
        MainCurrency = ReadConfig(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), LocalCurrencyCode);
        // DB is opened explicitly for the query below. The DOVIZ row is inserted only when the
        // SELECT runs and finds no row; a failed SELECT inserts nothing. Any Error in this block
        // is ignored.
        DB.open();
        QSqlQuery c(DB.database());
        c.prepare(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU = ?"));
        c.addBindValue(LocalCurrencyCode);
        if (c.exec() && !c.next())
            DB.execute(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)"),
                       {LocalCurrencyCode, QStringLiteral("TURK LIRASI")});
    } catch (const Error&) {
    }
    completeNationalities();
    // Turkish, untranslated, until a user logs in.
    Language = QStringLiteral("TURKISH");
    TranslationOn = false;
    // Folders of reports and designed reports.
    ensureFolder(homePath(QStringLiteral("RPR")));
    ensureFolder(homePath(QStringLiteral("TSR")));
    // Hotel name (may open the hotel form).
    readHotelName();
    // Session settings: security, limits, trace and output switches.
    readSessionSettings();
    // SQL Server: the access tracking table.
    if (IsSqlServer) ensureAccessTable();
}

void TFSDM::readHotelName() {
    // HotelName is cleared first, so it stays empty on every path that reads no name.
    HotelName.clear();
    try {
        openInto(qRapor, QStringLiteral("SELECT * FROM OTEL"));
    } catch (const Error& e) {
        // Unreadable (a lock held beyond the wait, a damaged file): that is said, nothing is asked.
        queryFailure(e.message(), false);
        return;
    }
    // The first OTEL row gives the name. An empty table leads to the question, and the form opens
    // only when openHotelForm is set and the answer is yes.
    if (!qRapor.isEmpty()) {
        HotelName = qRapor.fieldByName(u"OTEL").asString();
        return;
    }
    if (AskYesNo(QStringLiteral("Otel") +
                 QStringLiteral(" Adı Belirlenmemiş ; Şimdi Yazmak İster misiniz ?")) &&
        openHotelForm) {
        openHotelForm();
        // The table is read again after the form, because the form may have saved a name.
        if (OpenSQL(QStringLiteral("SELECT * FROM OTEL"))) HotelName = qRapor.fieldByName(u"OTEL").asString();
    }
}

void TFSDM::readSessionSettings() {
    StandardTitle2 = ReadDatabaseIni(QStringLiteral("Rapor Tasarim"),
                                     QStringLiteral("Raporda Standart Unvan2"), QString());
    // A setting counts as on only when it reads exactly "1".
    const auto flag = [this](const char* section, const char* key, const char* def) {
        return ReadConfig(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def)) ==
               QLatin1String("1");
    };
    ShowReportSqlWithFilters =
        flag("Rapor Tasarım", "Raporlarken SQL i Filitreleri ile Birlikte Göster", "0");
    NoRightMessage =
        ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
    SecurityOn = flag("Yetkilendirme", "Güvenlik Sistemi Devrede", "0");
    KeepSettingsInMemory = true;
    KeepSettingsInMemory = flag("Sistem", "Parametreleri Hafızada Tut", "1");
    ListRecordLimit = ReadConfig(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"),
                                 QStringLiteral("1000"));
    flag("Sistem", "Log Tutma Aktif", "1");
    FormNameRecordMode = flag("Sistem", "Form Adı Kaydet Modu", "0");
    BalanceDifferenceColumns = flag("Genel Tanimlar", "Mizanda Bakiye Sutunlarini Fark Alarak Hesapla", "0");
    ScreenOutputReadOnly = flag("Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin", "1");
    ReadConfig(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2"));
    MdiActive = flag("Sistem", "MDI Sistem Std Olarak Aktif", "1");
}

QDate TFSDM::ProgramDate() {
    const QDate today = QDate::currentDate();
    // Without ProgramDateFromTable the working date is the computer's date, and PTARIH is not
    // read.
    if (!ProgramDateFromTable) return today;
    const QString read = QStringLiteral("SELECT TARIH FROM PTARIH");
    // Only a table that answers without a date is set to today. A read that fails (a lock held
    // by another program, a damaged file) keeps the hotel's working date and is an error.
    QString failure;
    // Up to two attempts. The first attempt that returns a row with a valid date ends the call. An
    // empty table or invalid date on the first attempt shows a notice and tries once more. An
    // exception ends the loop at once and is thrown after it. Two answers without a date lead to
    // the reset below: PTARIH emptied, today inserted, both notices shown and the event reported.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            qRaporTarih.close();
            qRaporTarih.commandText = read;
            qRaporTarih.open();
            failure.clear();
            if (!qRaporTarih.isEmpty()) {
                const QDateTime dt = qRaporTarih.field(0).asDateTime();
                if (dt.isValid()) return dt.date();
            }
        } catch (const Error& e) {
            failure = e.message();
        }
        if (attempt == 0 && failure.isEmpty())
            ShowInfo(QStringLiteral("Tarih Okunamıyor; Yeniden Denenecek"));
        if (!failure.isEmpty()) break;
    }
    if (!failure.isEmpty()) throw Error(QStringLiteral("Program tarihi okunamadı: ") + failure);
    const QString t = shortDate(today);
    ShowInfo(QStringLiteral("Tarih Programdan Okunmadı; Değeri ") + t +
             QStringLiteral(" Olarak Ayarlanacak."));
    RunSQL(QStringLiteral("DELETE FROM  PTARIH "));
    RunSQL(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES(") + SQLDate(today) + u')');
    ShowInfo(QStringLiteral("Tarih Değeri ") + t +
             QStringLiteral(
                 " Olarak Ayarlandı. \rYanlış ise Sistem-Kuruluş-Program Tarihi Değiştir den Düzeltiniz..."));
    ReportError(QStringLiteral("Günün Tarihi Okunmadı ve Yeni Tarih ") + t +
                QStringLiteral(" Olarak Set Edildi."));
    return today;
}

QString TFSDM::sessionStatusText() {
    QString date;
    try {
        date = shortDate(ProgramDate());
    } catch (const Error&) {
        date = QStringLiteral("??.??.????");
    }
    const QString head = date + QStringLiteral(" : ") + UserCode + QStringLiteral(" (") +
                         QString::number(UserLevel) + QStringLiteral(") Giriş Yaptı ");
    // On SQL Server the line names the database and the user's branches. Otherwise it names the
    // file taken from the connection string.
    if (IsSqlServer) {
        QString branch = QStringLiteral(" Tüm Şubeler ");
        if (!UserBranchCodes.isEmpty()) branch += QStringLiteral(" Şubeler : ") + UserBranchCodes;
        return head + DatabaseName + branch + u' ' + MainCurrency + u' ' + Language;
    }
    QString file = TKestromDB::dataSource(DB.connectionString());
    if (DB.connectionString().isEmpty()) file = QStringLiteral("Veri Tabanı Seçilmedi");
    return head + file + u' ' + MainCurrency + u' ' + Language;
}

void TFSDM::ShowSessionStatus() {
    ShowStatus(sessionStatusText(), 1);
    // The picture is named after the database, e.g. "KESTROM" looks for homePath("KESTROM.jpg").
    // It is shown only when the file exists and showMainImage is set.
    const QString picture = homePath(DatabaseName + QStringLiteral(".jpg"));
    if (showMainImage && QFileInfo::exists(picture)) showMainImage(picture);
}

// --- database settings ----------------------------------------------------------------

QString TFSDM::embeddedDatabasePath(const QString& databaseName) const {
    QString n = databaseName;
    // Backslashes become slashes, so "DB\\KESTROM.db" also works. An absolute path is cleaned, and
    // a relative one is placed under the home folder.
    n.replace(u'\\', u'/');
    return QDir::isAbsolutePath(n) ? QDir::cleanPath(n) : homePath(n);
}

void TFSDM::ResolveDatabaseSettings() {
    // DB is closed first so the settings read here apply at the next open.
    DB.close();
    const QString defaultFile = QStringLiteral("DB/KESTROM.db");
    // Without arguments everything comes from Database.Ini. The SQL Server flag wins: IsPostgres
    // is read only when it is off.
    if (DatabaseArgs.isEmpty()) {
        IsSqlServer = ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                      QStringLiteral("0")) == QLatin1String("1");
        IsPostgres = !IsSqlServer && ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("PostgreSQL"),
                                                     QStringLiteral("0")) == QLatin1String("1");
        Password = ReadDatabaseIni(QStringLiteral("SQL Server Params"),
                                   QStringLiteral("Numeric Pswd Encrypted"), QString());
        ServerName =
            ReadDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QString());
        LoginName = ReadDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"),
                                    QStringLiteral("SA"));
        ProgramDateFromTable = ReadDatabaseIni(QStringLiteral("Otel"),
                                               QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                                               QStringLiteral("1")) == QLatin1String("1");
        // The PostgreSQL section replaces the server, login and password read above from the SQL
        // Server section.
        if (IsPostgres) {
            const QString section = QStringLiteral("PostgreSQL");
            ServerName = ReadDatabaseIni(section, QStringLiteral("Sunucu"), QString());
            PostgresPort = ReadDatabaseIni(section, QStringLiteral("Port"), QStringLiteral("5432"));
            DatabaseName = ReadDatabaseIni(section, QStringLiteral("Veri Tabanı"), QStringLiteral("tavio"));
            LoginName = ReadDatabaseIni(section, QStringLiteral("Kullanıcı"), QString());
            Password = ReadDatabaseIni(section, QStringLiteral("Şifre"), QString());
            ConnectionReady = true;
        } else if (IsSqlServer) {
            DatabaseName = ReadDatabaseIni(QStringLiteral("SQL Server Params"),
                                           QStringLiteral("Database Name"), QStringLiteral("KESTROM"));
            // Without a server name nothing is marked ready; the selectDatabase hook, when set,
            // may choose one.
            if (ServerName.isEmpty()) {
                if (selectDatabase) selectDatabase();
            } else {
                ConnectionReady = true;
            }
        } else {
            DatabaseName = ReadDatabaseIni(QString::fromLatin1(AccessSection),
                                           QStringLiteral("Veri Tabanı Dosyası"), defaultFile);
            const QString path = embeddedDatabasePath(DatabaseName);
            // A missing file is created only where creation is allowed and only for the default
            // name, compared after the slashes are normalized: "DB\\KESTROM.db" becomes
            // "DB/KESTROM.db" and matches.
            if (!QFileInfo::exists(path) && CreateMissingDatabase &&
                QDir::cleanPath(QString(DatabaseName).replace(u'\\', u'/')) == defaultFile) {
                // A fresh home folder works at once on the embedded database.
                try {
                    CreateEmbeddedDatabase(path);
                } catch (const Error& e) {
                    ShowError(e.message());
                }
            }
            // A file found (or just created) is made private before it is marked ready.
            if (QFileInfo::exists(path)) {
                protectDatabaseFile(path);
                ConnectionReady = true;
            } else if (selectDatabase) {
                selectDatabase();
            }
        }
    } else {
        // With arguments the working date always comes from the table. A first argument containing
        // ".MDB", ".DB" or ".SQLITE" in any case is a file, looked for as given and then under
        // "DB/". Any other first argument is a SQL Server database, followed by server, login and
        // password; a missing one is empty.
        ProgramDateFromTable = true;
        const QString first = DatabaseArgs.front();
        const QString upper = first.toUpper();
        if (upper.contains(QLatin1String(".MDB")) || upper.contains(QLatin1String(".DB")) ||
            upper.contains(QLatin1String(".SQLITE"))) {
            IsSqlServer = false;
            if (QFileInfo::exists(embeddedDatabasePath(first))) {
                protectDatabaseFile(embeddedDatabasePath(first));
                DatabaseName = first;
                ConnectionReady = true;
            } else if (QFileInfo::exists(embeddedDatabasePath(QStringLiteral("DB/") + first))) {
                protectDatabaseFile(embeddedDatabasePath(QStringLiteral("DB/") + first));
                DatabaseName = QStringLiteral("DB/") + first;
                ConnectionReady = true;
            } else {
                ShowMessage(Translate(
                    QStringLiteral("Database db\\kestrom.mdb seklinde Exe den sonra yazılmalıdır.")));
            }
        } else {
            IsSqlServer = true;
            DatabaseName = first;
            ServerName = DatabaseArgs.value(1);
            LoginName = DatabaseArgs.value(2);
            Password = DatabaseArgs.value(3);
            ConnectionReady = true;
        }
    }
    // Database.Ini holding a password is the owner's alone.
    if (!Password.isEmpty()) makePrivateFile(homePath(QStringLiteral("Database.Ini")));
    // A non-positive or unreadable value (toInt gives 0) falls back to 120 seconds.
    const int lockWait = ReadDatabaseIni(QStringLiteral("Database"),
                                         QStringLiteral("Kilit Bekleme Süresi (sn)"), QStringLiteral("120"))
                             .toInt();
    DB.setLockWait(lockWait > 0 ? lockWait : 120);
    // The dialect follows the database kind just resolved, so statements built afterwards match
    // the server.
    setCurrentDialect(SessionDialect());
}

const SqlDialect& TFSDM::SessionDialect() const {
    // PostgreSQL is checked first because IsSqlServer alone picks only between SQL Server and
    // SQLite.
    return IsPostgres ? SqlDialect::postgres() : SqlDialect::of(IsSqlServer);
}

void TFSDM::protectDatabaseFile(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is made private only when it is the home folder's DB; the file itself always is.
    if (QFileInfo(folder) == QFileInfo(homePath(QStringLiteral("DB")))) ensurePrivateFolder(folder);
    makePrivateFile(path);
}

void TFSDM::BuildConnectionString(TKestromDB& connection, const QString& databaseName) {
    if (IsPostgres) {
        connection.setConnectionString(
            postgresConnectionString(ServerName, PostgresPort, databaseName, LoginName, Password));
        return;
    }
    if (!IsSqlServer) {
        // Where a missing database is not to be created, connecting does not create it either.
        if (!CreateMissingDatabase && !QFileInfo(embeddedDatabasePath(databaseName)).isFile())
            throw Error(QStringLiteral("Veri tabanı dosyası bulunamadı: ") +
                        embeddedDatabasePath(databaseName));
        connection.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=") +
                                       embeddedDatabasePath(databaseName));
        return;
    }
    connection.setConnectionString(odbcConnectionString(ServerName, databaseName, LoginName, Password));
}

QString TFSDM::odbcConnectionString(const QString& server, const QString& database, const QString& login,
                                    const QString& password) {
    // Each value goes through odbcValue. PWD is left out for an empty password. TDS 7.4 and a
    // UTF-8 client charset are always requested.
    QString cs = QStringLiteral("DRIVER=") + freeTdsDriver() + QStringLiteral(";SERVER=") +
                 odbcValue(server) + QStringLiteral(";DATABASE=") + odbcValue(database) +
                 QStringLiteral(";UID=") + odbcValue(login);
    if (!password.isEmpty()) cs += QStringLiteral(";PWD=") + odbcValue(password);
    return cs + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
}

QString TFSDM::postgresConnectionString(const QString& host, const QString& port, const QString& database,
                                        const QString& user, const QString& password) {
    // A ";" would start another key: such values cannot be written in the connection string.
    const auto value = [](const QString& v) { return QString(v).remove(u';'); };
    // Semicolons are removed from every value but the password, so a host "a;b" is written as
    // "ab".
    QString cs = QStringLiteral("Driver=PostgreSQL;Host=") + value(host) + QStringLiteral(";Port=") +
                 value(port) + QStringLiteral(";Database=") + value(database) + QStringLiteral(";User=") +
                 value(user);
    // The password is the last key and read to the end, so it may hold any character.
    if (!password.isEmpty()) cs += QStringLiteral(";Password=") + password;
    return cs;
}

QString TFSDM::ConnectionDatabaseName(const TKestromDB& connection) {
    // A connection with no connection string gives an empty name instead of asking the driver.
    if (connection.connectionString().isEmpty()) return {};
    return connection.defaultDatabase();
}

void TFSDM::CreateEmbeddedDatabase(const QString& path) {
    // An existing file is never replaced. A folder is made private when it had to be created, or
    // when it is the home folder's DB.
    if (QFileInfo::exists(path)) throw Error(QStringLiteral("Veri tabanı dosyası zaten var: ") + path);
    {
        const QString folder = QFileInfo(path).absolutePath();
        const bool existed = QFileInfo(folder).isDir();
        ensureFolder(folder);
        if (!existed || QFileInfo(folder) == QFileInfo(homePath(QStringLiteral("DB"))))
            ensurePrivateFolder(folder);
    }
    // Built under a temporary name and renamed, so a failure leaves no half database.
    const QString temp = path + QStringLiteral(".yeni");
    // A leftover ".yeni" file from an earlier run is removed so the new database starts empty.
    QFile::remove(temp);
    const QString name = QStringLiteral("tavio-create-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temp);
        if (!db.open()) {
            const QString msg = db.lastError().text();
            // Every QSqlDatabase copy is released before removeDatabase, which otherwise warns
            // that the connection is still in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw Error(QStringLiteral("Veri tabanı dosyası oluşturulamadı: ") + msg);
        }
        // The temporary file is private before any table or row is written to it.
        makePrivateFile(temp);
        try {
            schema::createSqliteSchema(db);
            // A new database starts on today's working date, so the first start asks nothing.
            QSqlQuery date(db);
            date.prepare(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"));
            date.addBindValue(storageDate(QDate::currentDate()));
            if (!date.exec())
                throw Error(QStringLiteral("Veritabanı şeması oluşturulamadı: ") + date.lastError().text());
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            QFile::remove(temp);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // QFile::rename does not overwrite an existing target, so a file that appeared meanwhile makes
    // this fail and the temporary file is removed.
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw Error(QStringLiteral("Veri tabanı dosyası oluşturulamadı: ") + path);
    }
}

void TFSDM::CreatePostgresSchema(const QString& connectionString) {
    // Uses its own connection, named with a UUID, closed when db goes out of scope.
    TKestromDB db(QStringLiteral("tavio-create-") + QUuid::createUuid().toString());
    db.setConnectionString(connectionString);
    db.open();
    // An existing MISAFIR table means the database is already set up, so nothing is created.
    if (db.tableExists(QStringLiteral("MISAFIR")))
        throw Error(QStringLiteral("Sunucudaki veri tabanı zaten kurulu: ") + db.defaultDatabase());
    QSqlDatabase conn = db.database();
    schema::createPostgresSchema(conn);
    // A new database starts on today's working date, so the first start asks nothing.
    db.execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {QVariant(QDate::currentDate())});
}

void TFSDM::RevalidateUser() {
    // Nobody to re-validate before the first login.
    if (!LoggedIn) return;
    // The stored password is compared here, not in the statement, so it never reaches the
    // statement monitor.
    bool same = false;
    if (OpenSQL(QStringLiteral("SELECT * FROM [USER] WHERE KODU=") + QuoteSQL(UserCode))) {
        const TField& stored = qRapor.fieldByName(u"SIFRESI");
        const QByteArray a = stored.asString().toUtf8();
        const QByteArray b = UserPassword.toUtf8();
        same = stored.isNull() ||
               (a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0);
    }
    if (same) {
        const QString group = qRapor.fieldByName(u"GRUBU").asString();
        // The rights code is the group when there is one, otherwise the user's own code.
        RightsCode = group.isEmpty() ? UserCode : group;
        UserFullName = qRapor.fieldByName(u"ADI").asString();
        UserLevel = qRapor.fieldByName(u"YETKISI").asInteger();
        // As at login, a user in a group has the group's level.
        if (!group.isEmpty())
            UserLevel = OpenSQL2(QStringLiteral("SELECT YETKISI FROM [USER] WHERE KODU=") + QuoteSQL(group))
                            ? qRapor2.field(0).asInteger()
                            : 0;
    } else if (openLogin) {
        // When the password no longer matches, or the user row cannot be read, the login hook is
        // opened if set; the session values are left as they were.
        openLogin();
    }
}

void TFSDM::CreateCompanyDatabase() {
    const auto answer = interaction().inputText(
        Translate(QStringLiteral("Şirket Kodunu Giriniz")),
        Translate(QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır")), QString());
    // A cancelled dialog or a blank code ends here without changes.
    if (!answer) return;
    const QString code = answer->trimmed();
    if (code.isEmpty()) return;
    const QString scriptPath = homePath(QStringLiteral("DB/dbscript.sql"));
    QString script;
    {
        QFile f(scriptPath);
        // The copy of the script in the home folder wins when it can be read; otherwise the
        // compiled-in script is used.
        if (f.open(QIODevice::ReadOnly))
            script = QString::fromUtf8(f.readAll());
        else
            script = schema::sqlServerScript();
    }
    QStringList batches;
    try {
        // The code names the new database inside the script: letters, digits and "_" only.
        batches = schema::scriptBatches(script, code);
    } catch (const Error& e) {
        ShowWarning(e.message());
        return;
    }
    const QString name = QStringLiteral("tavio-company-") + QUuid::createUuid().toString();
    {
        // The batches run on the server's master database through its own ODBC connection with a
        // UUID name, using the session's login and password. The server name comes from
        // Database.Ini and defaults to "SERVER".
        QSqlDatabase master = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        const QString server = ReadDatabaseIni(QStringLiteral("SQL Server Params"),
                                               QStringLiteral("Server Name"), QStringLiteral("SERVER"));
        master.setDatabaseName(odbcConnectionString(server, QStringLiteral("master"), LoginName, Password));
        BusyScope busy;
        if (!master.open()) {
            const QString msg = master.lastError().text();
            master = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            ShowError(msg);
            return;
        }
        // Non-blank batches run in order. The first failure closes the connection, shows the
        // driver's text and stops; batches already run stay done.
        for (const QString& batch : batches) {
            if (batch.trimmed().isEmpty()) continue;
            QSqlQuery qq(master);
            if (!qq.exec(batch)) {
                const QString msg = qq.lastError().text();
                master.close();
                master = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                ShowError(msg);
                return;
            }
        }
        master.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Only when the user agrees does the new code become the database named in Database.Ini. The
    // settings are resolved again either way.
    if (AskYesNo(QStringLiteral("Bu şirketin tüm sistemde geçerli olmasını ister misiniz?")))
        WriteDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), code);
    ShowInfo(code + QStringLiteral(" Kodlu Şirket Başarıyla Yaratılmıştır."));
    ResolveDatabaseSettings();
}

void TFSDM::ensureAccessTable() {
    // The statements are given to RunOnce under section "Guncelleme" and the key shown.
    if (!IsSqlServer) return;
    RunOnce(*this, QStringLiteral("Guncelleme"), QStringLiteral("ERISIM Tablosu 1Yaratildi"), [this] {
        RunSQL(QStringLiteral(
            " CREATE TABLE [dbo].[ERISIM] (  \t[ERISIMID] [int] IDENTITY (1, 1) NOT NULL ,  "
            "\t[USERID] [int] NULL ,  "
            "\t[SUBEID] [int] NULL ,  \t[TARIH] [datetime] NULL ,  \t[SAAT] [datetime] NULL ,  "
            "\t[STATU] [nvarchar] (1) NULL   ) ON [PRIMARY] "));
        RunSQL(QStringLiteral(
            " ALTER TABLE [dbo].[ERISIM] ADD   \tCONSTRAINT [PK_ERISIM] PRIMARY KEY  CLUSTERED   \t(  "
            "\t\t[ERISIMID]  \t)  ON [PRIMARY]  "));
        // After OTEL is created, each listed column goes through AddColumnOnce with its name and
        // type.
        CreateTableOnce(
            QStringLiteral("OTEL"), QStringLiteral("OTEL"),
            QStringLiteral(
                "[OTEL] [nvarchar] (50) NOT NULL , [OTELADI] [nvarchar] (50) NULL , [ODASAYI] [int] NULL ,"
                " [KISISAYI] [int] NULL , [UNVAN] [nvarchar] (250) NULL , [ADRES] [nvarchar] (250) NULL ,"
                " [VD] [nvarchar] (30) NULL , [VDNO] [nvarchar] (15) NULL , [YETKILI] [nvarchar] (20) NULL ,"
                " [TEL] [nvarchar] (20) NULL , [FAX] [nvarchar] (50) NULL , [CEP] [nvarchar] (20) NULL ) "
                "ON [PRIMARY]"));
        const std::pair<const char*, const char*> columns[] = {
            {"OTELADI", "NVARCHAR(20)"}, {"UNVAN", "NVARCHAR(100)"}, {"ADRES", "NVARCHAR(100)"},
            {"VD", "NVARCHAR(30)"},      {"VDNO", "NVARCHAR(15)"},   {"TEL", "NVARCHAR(20)"},
            {"FAX", "NVARCHAR(20)"},     {"CEP", "NVARCHAR(20)"},    {"YETKILI", "NVARCHAR(30)"},
            {"KISISAYI", "INT"}};
        for (const auto& [c, t] : columns)
            AddColumnOnce(QStringLiteral("OTEL"), QString::fromLatin1(c), QString::fromLatin1(t));
        AddUserIdColumn(*this);
    });
}

} // namespace tavio
