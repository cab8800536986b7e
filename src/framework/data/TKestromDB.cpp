/*
 * Wraps one named QSqlDatabase connection whose back end follows the connection string prefix: the
 * embedded SQLite file, PostgreSQL, or ODBC for SQL Server. open registers and opens the driver.
 * On SQLite it also installs SQL Server-style functions, a Turkish collation, a progress handler
 * that enforces per-statement deadlines and a busy handler that waits for locks. execute runs
 * dialect-translated statements under a StatementGuard and turns driver errors into DatabaseError
 * kinds with Turkish messages; Transaction opens, joins, commits or rolls back around it.
 * m_deadline and the m_lock* members are state shared with the C callbacks. m_keys caches primary
 * keys until the next open or connection-string change.
 */
#include "framework/data/TKestromDB.h"

#include "framework/data/SqlDialect.h"
#include "platform/Errors.h"
#include "platform/MachineInfo.h"
#include "platform/TurkishText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <chrono>
#include <sqlite3.h>

namespace tavio {

namespace {

// A steady clock, so changes to the wall clock cannot move deadlines; only differences between
// readings are used.
qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString sqliteDataSource(const QString& cs) { return TKestromDB::dataSource(cs); }

// --- SQL Server functions for the embedded database -------------------------------------
// Statements of the suite use a few SQL Server functions; the embedded database gets them as
// user functions so those statements keep one form. LEFT, RIGHT and ISNULL are keywords of
// SQLite and cannot be functions there: the dialect writes them.

// Number of UTF-8 characters in s[0..n).
int utf8Length(const unsigned char* s, int n) {
    int c = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx). Example: a word of three bytes
    // whose second letter takes two bytes counts as 2.
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) ++c;
    return c;
}

// LEN ignores trailing blanks, as on SQL Server.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL gives NULL. Only spaces are trimmed, not tabs: "ab  " gives 2, and an all-blank value
    // gives 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    sqlite3_result_int(ctx, utf8Length(s, n));
}

// CHARINDEX(needle, haystack [, start]): 1-based position, 0 when absent.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString needle = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                             sqlite3_value_bytes(argv[0]));
    const QString hay = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                          sqlite3_value_bytes(argv[1]));
    // A start below 1 is taken as 1. Positions are counted in QString units, and matching ignores
    // case. Example: CHARINDEX('b', 'abc') finds index 1 and returns 2.
    const int start = argc > 2 ? std::max(1, sqlite3_value_int(argv[2])) : 1;
    if (needle.isEmpty()) return sqlite3_result_int(ctx, 0);
    const qsizetype i = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int(ctx, i < 0 ? 0 : int(i + 1));
}

// Collation "TURKCE": text in the order of the Turkish alphabet, for ORDER BY (turkishOrderBy).
// It lives in the connection only, never in the schema, so the plain sqlite3 shell reads the file.
int turkishCollation(void*, int na, const void* a, int nb, const void* b) {
    // SQLite passes lengths rather than terminated strings, so both sides are decoded with their
    // byte counts.
    return turkishCompare(QString::fromUtf8(static_cast<const char*>(a), na),
                          QString::fromUtf8(static_cast<const char*>(b), nb));
}

// UPPER and LOWER with Turkish letters (i/İ, ı/I), as the hotel's data is Turkish. Plain ASCII
// text, the usual case for codes, is handled without leaving UTF-8.
void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // One function serves both names; the user data is non-null only for the UPPER registration.
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    const auto* t = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    bool ascii = true;
    bool change = false;
    for (int i = 0; i < n && ascii; ++i) {
        ascii = t[i] < 0x80;
        change = change || (upper ? (t[i] >= 'a' && t[i] <= 'z') : (t[i] >= 'A' && t[i] <= 'Z'));
    }
    // The scan stops at the first non-ASCII byte. Pure ASCII with nothing to change returns the
    // argument itself without copying.
    if (ascii && !change) return sqlite3_result_value(ctx, argv[0]);
    if (ascii) {
        // Only i (to İ) and I (to ı) leave ASCII.
        QByteArray out;
        out.reserve(n + 8);
        for (int i = 0; i < n; ++i) {
            const char c = char(t[i]);
            if (upper && c == 'i')
                out.append("\xC4\xB0");
            else if (!upper && c == 'I')
                out.append("\xC4\xB1");
            else if (upper && c >= 'a' && c <= 'z')
                out.append(char(c - 32));
            else if (!upper && c >= 'A' && c <= 'Z')
                out.append(char(c + 32));
            else
                out.append(c);
        }
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the local buffer is freed on return.
        return sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t), n);
    const QByteArray u = (upper ? turkishUpper(s) : turkishLower(s)).toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

int progressHandler(void* p) {
    // Runs every 4000 virtual-machine steps. A non-zero return interrupts the statement with
    // SQLITE_INTERRUPT, which failure reports as Timeout; a deadline of 0 means no limit.
    const qint64 deadline = *static_cast<qint64*>(p);
    return deadline > 0 && nowMs() > deadline ? 1 : 0;
}

} // namespace

TKestromDB::TKestromDB(const QString& connectionName, QObject* parent)
    : QObject(parent), m_name(connectionName) {}

// The registration is removed too, so a later object may reuse the connection name.
TKestromDB::~TKestromDB() {
    close();
    if (QSqlDatabase::contains(m_name)) QSqlDatabase::removeDatabase(m_name);
}

void TKestromDB::setConnectionString(const QString& cs) {
    close();
    m_connectionString = cs;
    // Both prefixes are matched case-insensitively; a string with neither prefix goes to ODBC.
    m_sqlite = cs.startsWith(QStringLiteral("Driver=SQLite;"), Qt::CaseInsensitive);
    m_postgres = cs.startsWith(QStringLiteral("Driver=PostgreSQL;"), Qt::CaseInsensitive);
    // Another connection may hold other tables, so cached keys are dropped.
    m_keys.clear();
}

bool TKestromDB::connected() const {
    // Passing false looks the connection up without opening it.
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TKestromDB::database() const { return QSqlDatabase::database(m_name, false); }

const SqlDialect& TKestromDB::dialect() const {
    return m_sqlite ? SqlDialect::sqlite() : m_postgres ? SqlDialect::postgres() : SqlDialect::sqlServer();
}

QString TKestromDB::serverText(const QString& sql) const { return dialect().serverText(sql); }

void TKestromDB::open() {
    if (connected()) return;
    // Runs before the empty check, so the callback may still supply or change the connection
    // string.
    if (beforeConnect) beforeConnect(*this);
    if (m_connectionString.isEmpty()) throw Error(QStringLiteral("Veri tabanı bağlantısı tanımlanmamış"));
    // A connection closed earlier is still registered; removing it first lets addDatabase create
    // it again under the same name.
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(m_sqlite     ? QStringLiteral("QSQLITE")
                                                : m_postgres ? QStringLiteral("QPSQL")
                                                             : QStringLiteral("QODBC"),
                                                m_name);
    if (m_postgres) {
        const auto value = [&](const char* key) {
            return connectionValue(m_connectionString, QLatin1String(key));
        };
        db.setHostName(value("Host"));
        if (const int port = value("Port").toInt(); port > 0) db.setPort(port);
        db.setDatabaseName(value("Database"));
        db.setUserName(value("User"));
        // The password is the last key, taken whole.
        static const QLatin1String passwordKey(";Password=");
        const qsizetype at = m_connectionString.indexOf(passwordKey, 0, Qt::CaseInsensitive);
        // Everything after the key is taken, so a password containing ';' survives, where
        // connectionValue would cut it.
        if (at >= 0) db.setPassword(m_connectionString.mid(at + passwordKey.size()));
        // A server that does not answer is given up after ten seconds, never waited for.
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=tavio-pdkb"));
    } else if (m_sqlite) {
        const QString file = sqliteDataSource(m_connectionString);
        // A read-only connection cannot make the file; say what is missing.
        if (m_readOnly && !QFileInfo(file).isFile())
            throw Error(QStringLiteral("Veri tabanı dosyası bulunamadı: ") + file);
        db.setDatabaseName(file);
        // Locks are waited for by busyHandler, with one deadline per operation.
        db.setConnectOptions(m_readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY")
                                        : QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    } else {
        // QODBC accepts a whole driver connection string as the database name.
        db.setDatabaseName(m_connectionString);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=45;SQL_ATTR_CONNECTION_TIMEOUT=45"));
    }
    if (!db.open()) {
        const QString msg = m_postgres ? postgresConnectText(m_connectionString, db.lastError().text())
                                       : errorText(db.lastError());
        // The last copy of the handle is released before removeDatabase; the message was built
        // earlier because it needs the driver's error.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw Error(msg);
    }
    m_keys.clear();
    // -1 matches no real limit, so applyServerLimits sends both SET statements on the first
    // statement after a connect.
    m_serverTimeout = m_serverLockWait = -1;
    if (m_sqlite) installFunctions();
    if (m_postgres) {
        QSqlQuery q(db);
        // Text and dates travel as the program writes them; dates in ISO order.
        q.exec(QStringLiteral("SET client_encoding = 'UTF8'"));
        q.exec(QStringLiteral("SET datestyle = 'ISO, YMD'"));
        // A dry run cannot write, on the server as in the embedded file.
        if (m_readOnly) q.exec(QStringLiteral("SET default_transaction_read_only = on"));
        // Kept so lockHolders can leave this connection's own locks out; a failed query gives 0.
        m_backendPid =
            q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toLongLong() : 0;
        // An empty name makes applyServerLimits send application_name again on the new session.
        m_serverName.clear();
    }
}

QString TKestromDB::lockHolders(const QString& table) const {
    // Returns empty text for non-PostgreSQL back ends, an unregistered connection, a clone that
    // fails to open or a failed query.
    if (!m_postgres || !QSqlDatabase::contains(m_name)) return {};
    // This connection may sit in a failed transaction: ask on a connection of its own.
    const QString name = m_name + QStringLiteral("-locks");
    QStringList holders;
    {
        // db and q live inside this block, so no handle of the clone is left when removeDatabase
        // runs after it.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_name, name);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "SELECT DISTINCT a.application_name, COALESCE(host(a.client_addr),''), "
                "COALESCE(to_char(a.xact_start,'HH24:MI'),'') FROM pg_locks l JOIN pg_stat_activity a "
                "ON a.pid=l.pid WHERE l.granted AND l.locktype='relation' AND l.relation=to_regclass(?) "
                "AND l.mode<>'AccessShareLock' AND a.pid<>? AND a.pid<>pg_backend_pid() ORDER BY 1"));
            // to_regclass reads an unquoted name, and PostgreSQL folds unquoted names to lower
            // case.
            q.addBindValue(table.toLower());
            q.addBindValue(m_backendPid);
            if (q.exec()) {
                static const QString ours = QStringLiteral("tavio-pdkb ");
                while (q.next()) {
                    const QString app = q.value(0).toString();
                    const QString address = q.value(1).toString();
                    // Desks of this program name themselves "prefix user@computer", so the text
                    // after the prefix says who. Other programs are described by client address
                    // when one is known.
                    QString who = app.startsWith(ours) ? app.mid(ours.size())
                                  : address.isEmpty()
                                      ? QStringLiteral("başka bir program")
                                      : QStringLiteral("başka bir program (") + address + u')';
                    const QString since = q.value(2).toString();
                    if (!since.isEmpty()) who += QStringLiteral(" (") + since + QStringLiteral("'den beri)");
                    holders << who;
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return holders.join(QStringLiteral(", "));
}

QString TKestromDB::postgresConnectText(const QString& cs, const QString& driverText) {
    QString server = connectionValue(cs, QStringLiteral("Host"));
    if (server.isEmpty()) server = QStringLiteral("yerel sunucu");
    const QString port = connectionValue(cs, QStringLiteral("Port"));
    if (!port.isEmpty()) server += u':' + port;
    const QString database = connectionValue(cs, QStringLiteral("Database"));
    const QString user = connectionValue(cs, QStringLiteral("User"));
    const QString lower = driverText.toLower();
    // Tests run in order, password or authentication failures first; any other text gives the
    // general cannot-connect message.
    if (lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("authentication")))
        return QStringLiteral("PostgreSQL sunucusu (") + server + QStringLiteral(") ") + user +
               QStringLiteral(
                   " kullanıcısının girişini kabul etmedi; kullanıcı adını ve şifreyi denetleyiniz.");
    if (lower.contains(QLatin1String("does not exist")) && lower.contains(QLatin1String("database")))
        return QStringLiteral("PostgreSQL sunucusunda (") + server + QStringLiteral(") ") + database +
               QStringLiteral(" veri tabanı yok.");
    if (lower.contains(QLatin1String("role")) && lower.contains(QLatin1String("does not exist")))
        return QStringLiteral("PostgreSQL sunucusunda (") + server + QStringLiteral(") ") + user +
               QStringLiteral(" kullanıcısı tanımlı değil.");
    return QStringLiteral("PostgreSQL sunucusuna (") + server +
           QStringLiteral(") bağlanılamadı; sunucunun çalıştığını ve ağ bağlantısını denetleyiniz.");
}

void TKestromDB::applyServerLimits() {
    if (!m_postgres) return;
    // Limits are given in seconds and sent in milliseconds; 0 switches a limit off on the server.
    const int timeout = m_timeout > 0 ? m_timeout * 1000 : 0;
    const int lockWait = m_lockWait > 0 ? m_lockWait * 1000 : 0;
    // The desk names itself to the server, so another desk waiting for its locks can say who.
    static const QString computer = computerName();
    const QString self = eUserCode + u'@' + computer;
    if (self != m_serverName) {
        QSqlQuery named(database());
        named.prepare(QStringLiteral("SELECT set_config('application_name', ?, false)"));
        // Cut to 63 characters, the length PostgreSQL keeps for application_name; false makes the
        // setting last for the session.
        named.addBindValue(QString(QStringLiteral("tavio-pdkb ") + self).left(63));
        // Recorded only on success, so a failed attempt is retried on the next statement.
        if (named.exec()) m_serverName = self;
    }
    // Unchanged limits cost no round trip; both are recorded only when both SET statements
    // succeed.
    if (timeout == m_serverTimeout && lockWait == m_serverLockWait) return;
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("SET statement_timeout = ") + QString::number(timeout)) &&
        q.exec(QStringLiteral("SET lock_timeout = ") + QString::number(lockWait))) {
        m_serverTimeout = timeout;
        m_serverLockWait = lockWait;
    }
}

void TKestromDB::close() {
    // Only closes; the registration stays until open replaces it or the destructor removes it.
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
}

void TKestromDB::installFunctions() {
    sqlite3* h = sqliteHandle();
    if (!h) return;
    // SQLITE_DETERMINISTIC declares the same result for the same arguments, which each of these
    // functions keeps.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(h, "LEN", 1, flags, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(h, "CHARINDEX", 2, flags, nullptr, fnCharIndex, nullptr, nullptr);
    // CHARINDEX is registered for two and three arguments because SQLite matches functions by
    // argument count.
    sqlite3_create_function(h, "CHARINDEX", 3, flags, nullptr, fnCharIndex, nullptr, nullptr);
    static int upperTag = 1;
    sqlite3_create_function(h, "UPPER", 1, flags, &upperTag, fnCase, nullptr, nullptr);
    sqlite3_create_function(h, "LOWER", 1, flags, nullptr, fnCase, nullptr, nullptr);
    sqlite3_create_collation(h, "TURKCE", SQLITE_UTF8, nullptr, turkishCollation);
    // The handler gets a pointer to the member itself, so deadlines set later by StatementGuard
    // take effect without reinstalling it.
    sqlite3_progress_handler(h, 4000, progressHandler, &m_deadline);
    sqlite3_busy_handler(h, busyHandler, this);
    sqlite3_exec(h, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // Lists and the police notification read tens of thousands of guest rows spread over the
    // register; a 64 MiB page cache keeps them (and large sorts) in memory.
    sqlite3_exec(h, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
}

sqlite3* TKestromDB::sqliteHandle() const {
    if (!m_sqlite || !connected()) return nullptr;
    const QVariant v = database().driver()->handle();
    // The driver handle's type name is checked before its bytes are read as a sqlite3 pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString TKestromDB::defaultDatabase() const {
    if (m_sqlite) {
        const QString f = sqliteDataSource(m_connectionString);
        // Only '/' separates folders: "dir/x.db" gives "x.db", while a path using backslashes
        // comes back whole.
        const int slash = f.lastIndexOf(u'/');
        return slash < 0 ? f : f.mid(slash + 1);
    }
    return connectionValue(m_connectionString, QStringLiteral("DATABASE"));
}

QString TKestromDB::connectionValue(const QString& cs, const QString& key) {
    const QString k = key + u'=';
    // Keys match case-insensitively, and the value runs to the next ';' or the end. Example:
    // "Host=srv;Port=5432" with Port gives "5432".
    const int i = cs.indexOf(k, 0, Qt::CaseInsensitive);
    if (i < 0) return {};
    const int from = i + k.size();
    const int end = cs.indexOf(u';', from);
    return end < 0 ? cs.mid(from) : cs.mid(from, end - from);
}

QString TKestromDB::dataSource(const QString& cs) {
    static const QLatin1String key("Data Source=");
    const int i = cs.indexOf(key, 0, Qt::CaseInsensitive);
    // Everything after the key is taken, so Data Source has to be the last key.
    return i < 0 ? QString() : cs.mid(i + key.size());
}

// Returning 0 makes SQLite give up with SQLITE_BUSY, which failure reports as Locked. Returning 1
// retries after the sleep below. Example: with m_lockWait 10, waiting ends once 10000 ms have
// passed since m_lockStart; a lock wait of 0 gives up at once.
int TKestromDB::busyHandler(void* self, int count) {
    auto* db = static_cast<TKestromDB*>(self);
    const qint64 now = nowMs();
    // Outside an operation's scope a first call starts a new wait, unless the handler was just
    // called: SQLite restarts its count when it retries a lock inside one statement (reading the
    // schema), and that must not restart the deadline.
    const bool newStatement = count == 0 && db->m_lockScopes == 0 && now - db->m_lockLast > 500;
    if (db->m_lockStart == 0 || newStatement) {
        db->m_lockStart = now;
        db->m_lockReported = now;
    }
    db->m_lockLast = now;
    const qint64 waited = now - db->m_lockStart;
    if (waited >= qint64(db->m_lockWait) * 1000) return 0;
    if (now - db->m_lockReported >= 1000) {
        db->m_lockReported = now;
        // Reports whole seconds waited and the limit at most once a second, so a wait shown to the
        // user can count up.
        if (db->lockWaiting) db->lockWaiting(int(waited / 1000), db->m_lockWait);
    }
    // Short sleeps for the first ten tries catch brief locks quickly; longer ones after that keep
    // a long wait from spinning.
    sqlite3_sleep(count < 10 ? 5 : 50);
    return 1;
}

QString TKestromDB::errorText(const QSqlError& e) {
    // Example: code "23505" goes to the PostgreSQL mapping, "5" to sqliteErrorText, and a code
    // that is no number returns the driver text.
    const QString driver = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // PostgreSQL names its errors by five-character SQLSTATE codes; SQLite's codes are shorter.
    if (const QString code = e.nativeErrorCode(); code.size() == 5 && !code.startsWith(u'1'))
        return postgresFailure(code, driver).message();
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? sqliteErrorText(code, driver) : driver;
}

namespace {

QString lockedText() {
    return QStringLiteral("Veri tabanı başka bir program tarafından kilitli; bekleme süresi doldu. "
                          "Kilit kalkınca yeniden deneyiniz.");
}

QString timeoutText() { return QStringLiteral("Zaman aşımı: komut süresi doldu."); }

// The column a refused statement names: SQLite's "... failed: TABLE.COLUMN[, ...]" or SQL
// Server's "... column 'COLUMN' ...".
QString failedColumn(const QString& text, bool sqlite) {
    if (sqlite) {
        const int colon = text.lastIndexOf(QLatin1String("failed: "));
        if (colon < 0) return {};
        // Example: "UNIQUE constraint failed: T.KOD, T.AD" keeps "T.KOD" and returns "KOD".
        const QString first = text.mid(colon + 8).section(u',', 0, 0).trimmed();
        return first.section(u'.', -1).section(u' ', 0, 0);
    }
    static const QRegularExpression column(QStringLiteral("column '([^']+)'"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = column.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

DatabaseError TKestromDB::failure(const QSqlError& e) const {
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // Message text prefers the database's own text over the driver's.
    return m_postgres ? postgresFailure(e.nativeErrorCode(), text)
                      : failure(e.nativeErrorCode(), text, m_sqlite);
}

DatabaseError TKestromDB::postgresFailure(const QString& state, const QString& driver) {
    using Kind = DatabaseError::Kind;
    Kind kind = Kind::Other;
    // Standard SQLSTATE classes: unique, not-null, check and foreign-key violations. Lock not
    // available, deadlock and serialization failure count as Locked, and a cancelled query
    // (statement_timeout) as Timeout.
    if (state == u"23505")
        kind = Kind::Duplicate;
    else if (state == u"23502")
        kind = Kind::NotNull;
    else if (state == u"23514")
        kind = Kind::Check;
    else if (state == u"23503")
        kind = Kind::ForeignKey;
    else if (state == u"55P03" || state == u"40P01" || state == u"40001")
        kind = Kind::Locked;
    else if (state == u"57014")
        kind = Kind::Timeout;
    QString message = driver;
    if (kind == Kind::Locked)
        message =
            QStringLiteral("Kayıt başka bir masada değiştiriliyor; bekleme süresi doldu. Kilit kalkınca "
                           "yeniden deneyiniz.");
    else if (kind == Kind::Timeout)
        message = QStringLiteral("Zaman aşımı: komut süresi doldu.");
    QString column;
    if (kind == Kind::NotNull) {
        static const QRegularExpression named(QStringLiteral("column \"([^\"]+)\""));
        column = named.match(driver).captured(1).toUpper();
    } else if (kind == Kind::Duplicate) {
        // Takes the first column of the key detail: "Key (kod)=(5) already exists" gives "KOD".
        static const QRegularExpression key(QStringLiteral("Key \\(([^)=,]+)"));
        column = key.match(driver).captured(1).toUpper();
    }
    return DatabaseError(message, driver, kind, column);
}

DatabaseError TKestromDB::failure(const QString& nativeCode, const QString& driver, bool sqlite) {
    using Kind = DatabaseError::Kind;
    bool numeric = false;
    const int code = nativeCode.toInt(&numeric);
    const QString upper = driver.toUpper();
    const auto says = [&](const char* words) { return upper.contains(QLatin1String(words)); };
    Kind kind = Kind::Other;
    if (sqlite) {
        // The low byte is the primary result code, so extended codes such as
        // SQLITE_CONSTRAINT_UNIQUE also match here.
        if (numeric && (code & 0xFF) == SQLITE_CONSTRAINT) {
            // The extended code when the driver gives it, else the library's text.
            if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY ||
                says("UNIQUE CONSTRAINT") || says("PRIMARY KEY"))
                kind = Kind::Duplicate;
            else if (code == SQLITE_CONSTRAINT_NOTNULL || says("NOT NULL"))
                kind = Kind::NotNull;
            else if (code == SQLITE_CONSTRAINT_CHECK || says("CHECK CONSTRAINT"))
                kind = Kind::Check;
            else if (code == SQLITE_CONSTRAINT_FOREIGNKEY || says("FOREIGN KEY"))
                kind = Kind::ForeignKey;
        } else if (numeric && ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED)) {
            kind = Kind::Locked;
        } else if ((numeric && code == SQLITE_INTERRUPT) || says("INTERRUPTED")) {
            // An interrupt comes from progressHandler once the statement's deadline has passed.
            kind = Kind::Timeout;
        }
    } else {
        // SQL Server's error numbers 2601 and 2627 (a duplicate key), 515 (NULL into a column
        // that allows none), 547 (a CHECK, FOREIGN KEY or REFERENCE constraint), 1205 (a
        // deadlock victim) and 1222 (a lock time-out); its texts when the driver gives no number.
        if (code == 2601 || code == 2627 || says("DUPLICATE KEY"))
            kind = Kind::Duplicate;
        else if (code == 515 || says("CANNOT INSERT THE VALUE NULL"))
            kind = Kind::NotNull;
        else if (says("CHECK CONSTRAINT"))
            kind = Kind::Check;
        else if (code == 547 || says("FOREIGN KEY CONSTRAINT") || says("REFERENCE CONSTRAINT"))
            kind = Kind::ForeignKey;
        else if (code == 1205 || code == 1222 || says("DEADLOCK") || says("LOCK REQUEST TIME OUT"))
            kind = Kind::Locked;
        else if (says("TIMEOUT EXPIRED") || says("QUERY TIMEOUT"))
            kind = Kind::Timeout;
    }
    // SQLite numbers other than lock and timeout get their Turkish text from sqliteErrorText;
    // other back ends keep the driver text.
    QString message = driver;
    if (kind == Kind::Locked)
        message = lockedText();
    else if (kind == Kind::Timeout)
        message = timeoutText();
    else if (sqlite && numeric)
        message = sqliteErrorText(code, driver);
    // Only duplicate and NULL failures name a column, which callers may read from the
    // DatabaseError.
    const bool named = kind == Kind::Duplicate || kind == Kind::NotNull;
    return DatabaseError(message, driver, kind, named ? failedColumn(driver, sqlite) : QString());
}

QString TKestromDB::sqliteErrorText(int code, const QString& driver) {
    // Extended codes are reduced to their primary code; unlisted codes keep the driver's text.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return lockedText();
    case SQLITE_READONLY:
        return QStringLiteral(
            "Veri tabanı yalnız okunabilir; değişiklik kaydedilemedi. Dosyanın ve klasörünün yazma "
            "iznini denetleyiniz.");
    case SQLITE_FULL:
        return QStringLiteral("Diskte yer yok; veri tabanına yazılamadı.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Veri tabanı dosyası açılamadı.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Veri tabanı dosyası bozuk ya da bir veri tabanı değil.");
    default:
        return driver;
    }
}

TKestromDB::StatementGuard::StatementGuard(TKestromDB& db) : m_db(db) {
    // The outer deadline is saved so a statement run inside another restores it on return. With no
    // timeout the outer deadline, possibly 0 (none), stays in force.
    m_deadline = db.m_deadline;
    if (db.m_timeout > 0) db.m_deadline = nowMs() + qint64(db.m_timeout) * 1000;
}

TKestromDB::StatementGuard::~StatementGuard() { m_db.m_deadline = m_deadline; }

int TKestromDB::execute(const QString& sql) { return execute(sql, {}); }

int TKestromDB::execute(const QString& sql, const QVariantList& values) {
    // Connects on demand, so callers need not open first.
    open();
    notify(sql);
    StatementGuard guard(*this);
    applyServerLimits();
    QSqlQuery q(database());
    bool ok;
    // Without values the text runs directly; with values it is prepared and bound by position, in
    // list order.
    if (values.isEmpty()) {
        ok = q.exec(serverText(sql));
    } else {
        ok = q.prepare(serverText(sql));
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    // The DatabaseError from failure is thrown by value and carries kind and column.
    if (!ok) throw failure(q.lastError());
    return q.numRowsAffected();
}

TKestromDB::Transaction::Transaction(TKestromDB& db) : m_db(db) {
    db.open();
    if (sqlite3* h = db.sqliteHandle()) {
        // SQLite itself says whether a transaction is open, so work started by any earlier
        // statement is joined and this object owns nothing.
        if (!sqlite3_get_autocommit(h)) return; // a transaction is open: this work joins it
        // IMMEDIATE takes the write lock at the start, so a wait for other writers happens here
        // under busyHandler rather than midway through the work.
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        // Other back ends count their own nesting: only the outermost Transaction begins, commits
        // or rolls back.
        if (db.m_transactions > 0) return;
        QSqlDatabase conn = db.database();
        if (!conn.transaction()) throw Error(errorText(conn.lastError()));
    }
    m_own = true;
    ++db.m_transactions;
}

TKestromDB::Transaction::~Transaction() {
    if (!m_own || m_done) return;
    --m_db.m_transactions;
    if (m_db.m_sqlite) {
        // SQLite may already have rolled back after an error, and a ROLLBACK with none open is
        // skipped.
        if (sqlite3* h = m_db.sqliteHandle(); h && !sqlite3_get_autocommit(h))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        m_db.database().rollback();
    }
}

void TKestromDB::Transaction::commit() {
    if (!m_own || m_done) return;
    if (m_db.m_sqlite) {
        // COMMIT through execute throws a DatabaseError on failure. m_done then stays false, and
        // the destructor rolls back.
        m_db.execute(QStringLiteral("COMMIT"));
    } else {
        QSqlDatabase conn = m_db.database();
        if (!conn.commit()) throw Error(errorText(conn.lastError()));
    }
    m_done = true;
    --m_db.m_transactions;
}

QStringList TKestromDB::primaryKey(const QString& table) {
    // The cache key is the bare name in upper case, so "[Guest]" and "GUEST" share an entry.
    const QString t = SqlDialect::unbracketed(table).toUpper();
    auto it = m_keys.constFind(t);
    if (it != m_keys.constEnd()) return *it;
    open();
    QStringList keys;
    QSqlQuery q(database());
    if (m_sqlite) {
        q.prepare(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
        q.addBindValue(SqlDialect::unbracketed(table));
    } else if (m_postgres) {
        q.prepare(QStringLiteral(
            "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
            "AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = to_regclass(?) "
            "ORDER BY array_position(i.indkey, a.attnum)"));
        // Quoting the lower-case name stops to_regclass from folding it again and finds the table
        // exactly.
        q.addBindValue(QString(u'"' + SqlDialect::unbracketed(table).toLower() + u'"'));
    } else {
        q.prepare(QStringLiteral(
            "SELECT k.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS c "
            "JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON k.CONSTRAINT_NAME = c.CONSTRAINT_NAME "
            "AND k.TABLE_NAME = c.TABLE_NAME WHERE c.CONSTRAINT_TYPE = 'PRIMARY KEY' AND c.TABLE_NAME = ? "
            "ORDER BY k.ORDINAL_POSITION"));
        q.addBindValue(SqlDialect::unbracketed(table));
    }
    if (q.exec())
        while (q.next())
            keys << q.value(0).toString().toUpper();
    // An empty list is cached too: a table without a key, or a failed query, is not asked again
    // until the cache is cleared.
    m_keys.insert(t, keys);
    return keys;
}

QList<std::pair<QString, QString>> TKestromDB::tableColumns(const QString& table) {
    open();
    QList<std::pair<QString, QString>> cols;
    QSqlQuery q(database());
    if (m_sqlite) {
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
    } else if (m_postgres) {
        // Types come back with their length in the form fieldTypeFromDeclared reads: "character
        // varying(30)" gives String with size 30. A type without a positive length, such as
        // nvarchar(max) on SQL Server, comes back bare.
        q.prepare(
            QStringLiteral("SELECT upper(column_name), data_type || CASE WHEN character_maximum_length > 0 "
                           "THEN '(' || character_maximum_length || ')' ELSE '' END "
                           "FROM information_schema.columns WHERE table_schema = current_schema() "
                           "AND table_name = lower(?) ORDER BY ordinal_position"));
    } else {
        q.prepare(
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE + CASE WHEN CHARACTER_MAXIMUM_LENGTH > 0 THEN "
                           "'(' + CAST(CHARACTER_MAXIMUM_LENGTH AS varchar(10)) + ')' ELSE '' END "
                           "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? ORDER BY ORDINAL_POSITION"));
    }
    // Every branch binds the same single parameter, the bare table name.
    q.addBindValue(SqlDialect::unbracketed(table));
    if (q.exec())
        while (q.next())
            cols.append({q.value(0).toString(), q.value(1).toString()});
    return cols;
}

bool TKestromDB::tableExists(const QString& table) {
    open();
    QSqlQuery q(database());
    // SQLite counts views as well and ignores case; PostgreSQL looks for the lower-case name in
    // the current schema.
    if (m_sqlite)
        q.prepare(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"));
    else if (m_postgres)
        q.prepare(
            QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                           "AND table_name = lower(?)"));
    else
        q.prepare(QStringLiteral("SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?"));
    q.addBindValue(SqlDialect::unbracketed(table));
    // A failed query also gives false.
    return q.exec() && q.next();
}

} // namespace tavio
