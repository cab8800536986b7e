#pragma once
// The shared data module: one per run. Owns the connection and the shared queries, the session
// state every part of the program reads, and the framework's services: settings, statement
// runners, logs, messages and translation.
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace tavio {

class TFSDM : public QObject {
    Q_OBJECT
public:
    explicit TFSDM(QObject* parent = nullptr);
    ~TFSDM() override;

    // Program identity.
    static constexpr const char* ProgramCode = "TavioPDKB";
    static constexpr int ProgramKind = 1;
    static constexpr const char* AccessSection = "Hotel";

    // Runs the creation steps: database settings, workstation facts, folders, session settings.
    // databaseArgs are the command line's database arguments (a file, or SQL Server's
    // database, server, login and password).
    void start(const QStringList& databaseArgs = {});

    // --- session state -------------------------------------------------------------------
    QString UserCode, RightsCode, UserFullName, UserPassword, UserDuty, UserBranchCodes;
    int UserLevel = 0;
    bool LoggedIn = false;
    QString Language = QStringLiteral("TURKISH");
    bool TranslationOn = false;
    bool IsSqlServer = false;
    // The shared PostgreSQL server (Database.Ini [Database] "PostgreSQL"=1, parameters in
    // [PostgreSQL]); IsSqlServer is false then.
    bool IsPostgres = false;
    // The dialect of the session's database as the session names it.
    const SqlDialect& SessionDialect() const;
    QString DatabaseName;
    bool ConnectionReady = false;
    bool ProgramDateFromTable = true;
    // False in batch modes: a missing embedded database is an error, never created empty.
    bool CreateMissingDatabase = true;
    QString ComputerName, NetUserName, HostName;
    QString UserMenuFile;
    QString LocalCurrencyCode, MainCurrency;
    QString HotelName;
    int DefaultOutputKind = 0;
    QString ListRecordLimit = QStringLiteral("1000");
    bool SecurityOn = false;
    QString NoRightMessage;
    bool KeepSettingsInMemory = true;
    bool MdiActive = true;
    bool SqlTraceOn = false;
    QString StandardTitle2;
    bool ExcelBackgroundColours = true;
    bool ShowReportSqlWithFilters = false;
    bool ScreenOutputReadOnly = true;
    bool FormNameRecordMode = false;
    bool BalanceDifferenceColumns = false;
    QStringList DatabaseArgs;

    // Resolved SQL Server parameters (the password is never logged or shown); on PostgreSQL the
    // host or socket folder, the role and its password, PostgresPort the port.
    QString ServerName, LoginName, Password;
    QString PostgresPort;

    // --- connection and shared queries ---------------------------------------------------
    // The session's connection; every shared query and the runners below work on it.
    TKestromDB DB;
    // Shared queries, each left open on the last statement it ran (callers read it there):
    // q: RunSQLW and RunSQL; qL: RunSQLL and the lookups; q2: RunSQL2; q3: RunSQL3;
    // qRapor: OpenSQL and OpenSQLQuiet (also the rights checks); qRapor2: OpenSQL2;
    // qRaporTarih: OpenSQLDate; qLang: the caption translations.
    TDDSet q, qL, q2, q3, qRapor, qRapor2, qRaporTarih, qLang;

    // --- hooks the desktop fills ---------------------------------------------------------
    // The database selection dialog; shown when the settings are incomplete.
    std::function<void()> selectDatabase;
    // The hotel information form; opened when the hotel name is missing and the user agrees.
    std::function<void()> openHotelForm;
    // The login dialog; opened when the user no longer matches after a change of database.
    std::function<void()> openLogin;
    // Status bar panels; texts are dropped while none is attached.
    std::function<void(const QString& text, int panel)> statusSink;
    // Statement memo of the main window; returns false when there is none or it is hidden.
    std::function<bool(const QString& line)> sqlMemo;
    // Picture of the main window.
    std::function<void(const QString& path)> showMainImage;

    // --- start-up and working date -------------------------------------------------------
    // The hotel's working date; throws Error when the date cannot be read (a lock, an error).
    QDate ProgramDate();
    QString sessionStatusText();
    void ShowSessionStatus();

    // --- database settings and connection ------------------------------------------------
    void ResolveDatabaseSettings();
    void BuildConnectionString(TKestromDB& connection, const QString& databaseName);
    // ODBC connection string of a SQL Server catalogue (FreeTDS).
    // Creates the program's tables in the (empty) PostgreSQL database of a connection string, in
    // one transaction, with today's working date. Throws Error when the database holds them
    // already or the server refuses.
    static void CreatePostgresSchema(const QString& connectionString);
    static QString postgresConnectionString(const QString& host, const QString& port, const QString& database,
                                            const QString& user, const QString& password);
    static QString odbcConnectionString(const QString& server, const QString& database, const QString& login,
                                        const QString& password);
    static QString ConnectionDatabaseName(const TKestromDB& connection);
    // Full path of the embedded database file named relative to the home folder.
    QString embeddedDatabasePath(const QString& databaseName) const;
    // Creates an embedded database file with the whole schema; throws Error.
    static void CreateEmbeddedDatabase(const QString& path);
    // SQL Server: asks for a company code and runs DB/dbscript.sql for it.
    void CreateCompanyDatabase();
    // Re-reads the logged-in user after a change of database; opens the login when the user is
    // missing there or has another password. Does nothing before the first login.
    void RevalidateUser();

    // --- SQL literals in the session's dialect -----------------------------------------
    QString SQLProgramDate() { return SQLDate(ProgramDate()); }

    // --- statement runners ---------------------------------------------------------------
    // A runner opens a SELECT (see isQueryText) into its shared query and executes any other
    // statement on DB; true when it ran. They differ in their query and what they do on error:
    // RunSQLW (q) and RunSQLL (qL): a failed query is reported twice through ReportError (the
    //   "Sorgu Çalışmadı" line, unless the connection was lost, then the message), a failed
    //   statement once with its text. RunSQLW runs under the time limit of the setting
    //   Raporlar / "Zaman Asimi Suresi"; RunSQLL under the connection's own.
    // RunSQL (q): quiet; a failed query just gives false, a failed statement goes to the status
    //   bar.
    // RunSQL2 (q2) and RunSQL3 (q3): a failed query is shown with ShowInfo; a failed statement
    //   raises Error to the caller. Both run under the time limit setting.
    bool RunSQLW(const QString& sql);
    bool RunSQL(const QString& sql);
    bool RunSQLL(const QString& sql);
    bool RunSQL2(const QString& sql);
    bool RunSQL3(const QString& sql);
    // Row tests: open a SELECT into their shared query and tell whether it returned a row. A
    // failure gives false after the "Sorgu Çalışmadı" report (a lost connection is closed
    // instead); OpenSQLQuiet puts it on the status bar. OpenSQL and OpenSQLQuiet use qRapor,
    // OpenSQL2 qRapor2, OpenSQLDate qRaporTarih.
    bool OpenSQL(const QString& sql);
    bool OpenSQL2(const QString& sql);
    bool OpenSQLDate(const QString& sql);
    bool OpenSQLQuiet(const QString& sql);
    // A row test on a new dataset of the caller's (on DB unless a connection is given).
    bool OpenNewQuery(std::unique_ptr<TDDSet>& ds, const QString& sql, TKestromDB* connection = nullptr);
    // First column of the first row (through RunSQLL on qL, closed afterwards); empty text or 0
    // when there is none. SQLLookup reports a failure through ReportError, SQLLookupNumber with
    // ShowInfo.
    QString SQLLookup(const QString& sql);
    double SQLLookupNumber(const QString& sql);
    // True when "SELECT" stands at the first, second or third character.
    static bool isQueryText(const QString& sql);

    // --- settings ------------------------------------------------------------------------
    QString ReadConfig(const QString& section, const QString& key, const QString& def);
    void WriteConfig(const QString& section, const QString& key, const QString& value);
    QString ReadStationConfig(const QString& section, const QString& key, const QString& def);
    void WriteStationConfig(const QString& section, const QString& key, const QString& value);
    QString ReadIni(const QString& stem, QString section, QString key, const QString& def);
    void WriteIni(const QString& stem, QString section, QString key, const QString& value);
    QString ReadDatabaseIni(const QString& section, const QString& key, const QString& def) {
        return ReadIni(QStringLiteral("Database"), section, key, def);
    }
    void WriteDatabaseIni(const QString& section, const QString& key, const QString& value) {
        WriteIni(QStringLiteral("Database"), section, key, value);
    }
    QString ReadTnm(const QString& stem, QString section, QString key, const QString& def);
    void ClearSettingsCache() { m_cache.clear(); }
    // Next number of a named counter (table SAYACLAR), starting at 1. A failure is reported
    // through ReportError and gives the number read so far, or today's day number.
    int NextCounter(const QString& name);
    void NoteFormName(const QString& caption);

    // --- logs ----------------------------------------------------------------------------
    void WriteLog(const QString& table, const QString& recordNo, const QString& action,
                  const QString& change);
    void ReportError(const QString& text);
    void AppendErrorLog(const QString& text);
    void TrackAccess(const QString& status);
    void CreateTableOnce(const QString& table, const QString& keyColumn, const QString& definitions);
    void AddColumnOnce(const QString& table, const QString& column, const QString& type);
    void EnsureTableFields(TDDSet& ds);

    // --- messages ------------------------------------------------------------------------
    QString Translate(const QString& text);
    void ShowInfo(const QString& text);
    void ShowWarning(const QString& text);
    void ShowError(const QString& text);
    void ShowMessage(const QString& text); // plain message box, untranslated
    bool AskYesNo(const QString& text);
    bool AskYesNoCancel(const QString& text);
    void ShowStatus(const QString& text, int panel = 0);
    void BusyCursor();
    void NormalCursor();
    void TranslateCaptions(QObject* form, const QString& digit);
    // The caption table's language column for Language: "1" English, "2" German, "3" Russian;
    // empty for Turkish and for languages without a column.
    QString CaptionLanguageDigit() const;
    // A form's captions from the caption table: Turkish caption -> its text in column "LANG" +
    // digit; rows without that text are left out. Empty when the table cannot be read.
    QHash<QString, QString> CaptionTranslations(const QString& formName, const QString& digit);

    // Short date text of the program ("dd.MM.yyyy") and long time text ("HH:mm:ss").
    static QString shortDate(const QDate& d);
    static QString longTime(const QTime& t);

private:
    void openInto(TDDSet& ds, const QString& sql);
    bool rowTest(TDDSet& ds, const QString& sql, bool quiet);
    void queryFailure(const QString& message, bool secondReport);
    void traceStatement(const QString& sql);
    void monitorStatement(const QString& sql);
    void ensureAccessTable();
    void completeNationalities();
    bool runOnDataSet(TDDSet& ds, const QString& sql, int kind);
    void readHotelName();
    void readSessionSettings();
    void protectDatabaseFile(const QString& path);

    QHash<QString, QString> m_cache;
    bool m_inReportError = false;
};

// The shared data module of the running program.
extern TFSDM* FSDM;

} // namespace tavio
