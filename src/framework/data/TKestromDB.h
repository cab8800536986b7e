#pragma once
// The connection every dataset of the program works on: a Qt SQL connection to the embedded
// SQLite file or to SQL Server through ODBC, plus the user code written into change-log rows and
// the branch id that new records receive.
#include "platform/Errors.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlError;
struct sqlite3;

namespace tavio {

class RowStore;
class SqlDialect;
enum class FieldType;
struct StatementCheck;
struct StatementPolicy;

// A statement the database refused: the text for the user, what the database itself said, and
// for a broken rule of the schema which rule and, when the database names it, which column.
class DatabaseError : public Error {
public:
    enum class Kind { Other, Duplicate, NotNull, Check, ForeignKey, Locked, Timeout };
    DatabaseError(QString message, QString databaseText, Kind kind, QString column = {})
        : Error(std::move(message)), m_databaseText(std::move(databaseText)), m_kind(kind),
          m_column(std::move(column)) {}
    const QString& databaseText() const { return m_databaseText; }
    Kind kind() const { return m_kind; }
    const QString& column() const { return m_column; }
    // The message is a sentence of this program, not the database's own text.
    bool explained() const { return message() != m_databaseText; }

private:
    QString m_databaseText;
    Kind m_kind;
    QString m_column;
};

// A column of a result: its name (made unique in the result), type and declared size.
struct ResultColumn {
    QString name;
    FieldType type;
    int size = 0;
};

class TKestromDB : public QObject {
    Q_OBJECT
public:
    explicit TKestromDB(const QString& connectionName, QObject* parent = nullptr);
    ~TKestromDB() override;

    // User code written into change-log rows; empty switches the change log off.
    QString eUserCode;
    // Branch id (as text) that new and posted records receive when their dataset demands it.
    QString eSUBEID;

    // "Driver=SQLite;Data Source=<file>" for the embedded database; "Driver=PostgreSQL;Host=
    // <name, address or socket folder>;Port=<n>;Database=<name>;User=<role>[;Password=<p>]" for
    // the shared server; otherwise an ODBC connection string for SQL Server. Setting it closes
    // the connection.
    void setConnectionString(const QString& cs);
    const QString& connectionString() const { return m_connectionString; }
    // Value of a key of a connection string ("Data Source", "DATABASE"), up to the next ";".
    static QString connectionValue(const QString& connectionString, const QString& key);
    // The embedded database file of a connection string: the last key, taken whole, so a path
    // holding ";" reaches SQLite as it is.
    static QString dataSource(const QString& connectionString);

    // A failed statement's text for the user: SQLite's lock, read-only, disk-full and damage
    // codes in Turkish, anything else as the driver gives it.
    static QString errorText(const QSqlError& error);
    // The same for an SQLite result code and the library's own text.
    static QString sqliteErrorText(int code, const QString& driverText);
    // A refused statement as the driver reported it (SQLite's extended result code or SQL
    // Server's error number, and the text), sorted by what went wrong.
    static DatabaseError failure(const QString& nativeCode, const QString& driverText, bool sqlite);
    // The same for PostgreSQL's SQLSTATE codes.
    static DatabaseError postgresFailure(const QString& sqlState, const QString& driverText);
    // A refused statement of this connection's server.
    DatabaseError failure(const QSqlError& error) const;
    // What a PostgreSQL server that cannot be reached or refuses the login means, in Turkish,
    // naming the server.
    static QString postgresConnectText(const QString& connectionString, const QString& driverText);

    // On PostgreSQL, who holds a write lock on the table (other sessions that changed rows of it
    // or hold them for change in an open transaction): "ALI@resepsiyon2 (14:05'ten beri)", one
    // per holder, joined by ", "; empty when nobody or on the other databases. The desks name
    // themselves to the server with their user and computer.
    QString lockHolders(const QString& table) const;

    // Seconds the embedded database waits for a lock held by another program, over a whole
    // operation (a LockWaitScope) or a single statement outside one.
    void setLockWait(int seconds) { m_lockWait = seconds; }
    int lockWait() const { return m_lockWait; }
    // Told about once a second while a lock is waited for (seconds waited, limit).
    std::function<void(int waited, int limit)> lockWaiting;
    // One deadline for every lock wait of an operation.
    class LockWaitScope {
    public:
        explicit LockWaitScope(TKestromDB& db) : m_db(db) {
            if (m_db.m_lockScopes++ == 0) m_db.m_lockStart = 0;
        }
        ~LockWaitScope() {
            if (--m_db.m_lockScopes == 0) m_db.m_lockStart = 0;
        }
        LockWaitScope(const LockWaitScope&) = delete;
        LockWaitScope& operator=(const LockWaitScope&) = delete;

    private:
        TKestromDB& m_db;
    };

    // One unit of work: everything between its start and commit() is written together or not
    // at all. On the embedded database it starts with the write lock (BEGIN IMMEDIATE), so
    // numbers read inside it stay free until the commit. Inside a transaction already open on
    // the connection it joins that one. Not committed when it ends: rolled back. Throws Error.
    class Transaction {
    public:
        explicit Transaction(TKestromDB& db);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        TKestromDB& m_db;
        bool m_own = false;
        bool m_done = false;
    };

    // Runs before every connect (settings resolution and connection string).
    std::function<void(TKestromDB&)> beforeConnect;
    // Sees every statement this connection executes or opens (the statement monitor).
    std::function<void(const QString& sql)> willExecute;

    // The embedded database opened read-only (a dry run); set before connecting.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    bool connected() const;
    // Connects when not connected; throws Error with the driver's text.
    void open();
    void close();

    const SqlDialect& dialect() const;
    bool isSqlite() const { return m_sqlite; }
    bool isPostgres() const { return m_postgres; }
    // The statement as this connection's server reads it (SqlDialect::serverText).
    QString serverText(const QString& sql) const;
    const QString& connectionName() const { return m_name; }
    QSqlDatabase database() const;
    // The raw handle of an open SQLite connection, else nullptr.
    sqlite3* sqliteHandle() const;
    // Checks a statement a user wrote against a policy (StatementPolicy.h) without running it:
    // exactly one statement of a kind users may run, nothing of the forbidden tables, changing
    // data only when allowed. On SQL Server the text's tokens decide, without a connection.
    // Throws Error only when the embedded database cannot be opened.
    StatementCheck checkStatement(const QString& sql, const StatementPolicy& policy);
    // A condition a user wrote for the WHERE clause of a list of table: one expression (see
    // expressionFault), then checked as the statement "SELECT 1 FROM table WHERE (condition)".
    StatementCheck checkCondition(const QString& table, const QString& condition,
                                  const StatementPolicy& policy);
    // True when the statement would change data or the schema, or cannot be understood.
    bool changesData(const QString& sql);
    // Why text is not one expression of a condition (a second statement, a further clause such
    // as UNION or ORDER BY, a comment, unbalanced parentheses or quotes), in Turkish; empty when
    // it is one, judged by the tokens of the dialect.
    static QString expressionFault(const QString& text, bool sqlServer);
    // SQL Server catalogue, or the file name of the embedded database.
    QString defaultDatabase() const;

    // Runs a query and reads every row into store; parameters ":NAME" take the values of params
    // (keys upper-case). timeoutSeconds > 0 replaces the connection's limit for this query.
    // Returns the result's columns (an SQLite expression has no declared type: Unknown); throws
    // Error.
    QList<ResultColumn> readResult(const QString& sql, const QHash<QString, QVariant>& params,
                                   RowStore& store, int timeoutSeconds = 0);

    // Executes a statement that returns no rows; throws DatabaseError. Returns the rows affected.
    int execute(const QString& sql);
    // Executes with bound values ("?" placeholders).
    int execute(const QString& sql, const QVariantList& values);

    // Seconds a statement may run (0: no limit). Applies to every statement until changed.
    void setCommandTimeout(int seconds) { m_timeout = seconds; }
    int commandTimeout() const { return m_timeout; }

    // Key columns of a table (primary key, upper-case names as stored); cached per connection.
    QStringList primaryKey(const QString& table);
    // Declared columns of a table in order (name, declared type); empty when the table is missing.
    QList<std::pair<QString, QString>> tableColumns(const QString& table);
    bool tableExists(const QString& table);

    // Called by datasets and runners around a statement so the time limit applies.
    class StatementGuard {
    public:
        explicit StatementGuard(TKestromDB& db);
        ~StatementGuard();

    private:
        TKestromDB& m_db;
        qint64 m_deadline = 0;
    };

    // Tells the statement monitor about a statement run outside execute().
    void notify(const QString& sql) {
        if (willExecute) willExecute(sql);
    }

private:
    void installFunctions();
    // Puts the connection's lock wait and statement limit into effect on PostgreSQL.
    void applyServerLimits();
    static int busyHandler(void* self, int count);
    friend class StatementGuard;

    QString m_name;
    QString m_connectionString;
    bool m_sqlite = true;
    bool m_postgres = false;
    int m_serverTimeout = -1;  // statement limit in effect on the server (ms), -1 unknown
    int m_serverLockWait = -1; // lock wait in effect on the server (ms), -1 unknown
    QString m_serverName;      // the name this desk goes by on the server (user@computer)
    qint64 m_backendPid = 0;   // the server process of this connection
    int m_timeout = 0;
    qint64 m_deadline = 0;
    bool m_readOnly = false;
    int m_lockWait = 120;
    int m_lockScopes = 0;
    int m_transactions = 0; // open Transaction scopes that began a transaction
    qint64 m_lockStart = 0;
    qint64 m_lockLast = 0; // when the busy handler last ran
    qint64 m_lockReported = 0;
    QHash<QString, QStringList> m_keys;
};

} // namespace tavio
