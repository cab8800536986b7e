/*
 * Copies every table of an embedded SQLite file into a PostgreSQL database, then compares both
 * sides. Source reads the file read-only through the SQLite C interface. Target opens its own
 * TKestromDB connection and borrows that connection's libpq handle for plain statements, COPY FROM
 * STDIN and row-by-row reads. copyToServer does all writing in one server transaction, in this
 * order: schema creation when needed, a refusal when any table holds rows, table and column
 * creation, widening of VARCHARs, then COPY per table and resetting of identity sequences. After
 * the commit, check recomputes row counts and order-free checksums on both sides, using commonForm
 * so that both renderings of a value compare equal.
 */
#include "framework/session/ServerCopy.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/Schema.h"
#include "platform/Errors.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QUuid>
#include <QVariant>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace tavio::servercopy {

namespace {

// Decides how a column's values are written into COPY text and brought to the common form. It is
// taken from the server's data_type, not from the file's declaration.
enum class Kind { Text, Integer, Double, Timestamp, Bytes };

struct Column {
    QString name; // as the file names it
    Kind kind = Kind::Text;
};

struct Table {
    QString name;
    QList<Column> columns;
};

// Server identifiers are lower-cased and double-quoted, so "MISAFIR" becomes "misafir", the form
// PostgreSQL keeps for unquoted names.
QString serverName(const QString& name) { return u'"' + name.toLower() + u'"'; }

// Maps an information_schema data_type to a Kind. For example "timestamp without time zone" starts
// with "timestamp" and gives Timestamp, "numeric" gives Double, and "character varying" falls
// through to Text.
Kind kindOfServerType(const QString& type) {
    const QString t = type.toLower();
    if (t.startsWith(QLatin1String("timestamp")) || t == u"date") return Kind::Timestamp;
    if (t == u"integer" || t == u"smallint" || t == u"bigint") return Kind::Integer;
    if (t == u"double precision" || t == u"real" || t == u"numeric") return Kind::Double;
    if (t == u"bytea") return Kind::Bytes;
    return Kind::Text;
}

// --- the embedded file, read through SQLite's own interface ---------------------------------

class Source {
public:
    // The file is opened SQLITE_OPEN_READONLY, so it is only read. sqlite3_open_v2 can hand back a
    // handle even when it fails, which is why the handle is closed before throwing.
    explicit Source(const QString& file) {
        const QByteArray path = file.toUtf8();
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            throw Error(QStringLiteral("Veri tabanı dosyası açılamadı: ") + file);
        }
    }
    ~Source() { sqlite3_close(m_db); }
    // Copying is deleted so the handle is closed exactly once, by the destructor.
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Owns one prepared statement and finalizes it when it goes out of scope, also when a throw
    // leaves the scope. Finalizing a null statement does nothing.
    struct Statement {
        sqlite3_stmt* st = nullptr;
        ~Statement() { sqlite3_finalize(st); }
    };
    // Throws with SQLite's own message when the text does not compile; s.st is left null in that
    // case.
    void prepare(Statement& s, const QString& sql) const {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &s.st, nullptr) != SQLITE_OK)
            throw Error(QStringLiteral("Veri tabanı dosyası okunamadı: ") +
                        QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    // Tables with their columns and declared types, in the order the file made them.
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> tables() const {
        QList<std::pair<QString, QList<std::pair<QString, QString>>>> result;
        Statement names;
        // Internal sqlite_ tables are skipped; ESCAPE makes the "_" literal, so only names that
        // truly begin with "sqlite_" are left out. ORDER BY rowid yields the order in which the
        // tables were created.
        prepare(names, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                      "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        while (sqlite3_step(names.st) == SQLITE_ROW) {
            const QString table =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.st, 0)));
            Statement cols;
            prepare(cols, QStringLiteral("SELECT name, type FROM pragma_table_info(") +
                              SqlDialect::quote(table) + QStringLiteral(") ORDER BY cid"));
            QList<std::pair<QString, QString>> columns;
            while (sqlite3_step(cols.st) == SQLITE_ROW)
                columns.append(
                    {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cols.st, 0))),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cols.st, 1)))});
            result.append({table, columns});
        }
        return result;
    }
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// --- the server, through libpq on the program's own connection ---------------------------------

class Target {
public:
    explicit Target(const QString& connectionString)
        : m_db(QStringLiteral("tavio-copy-") + QUuid::createUuid().toString()) {
        m_db.setConnectionString(connectionString);
        if (!m_db.isPostgres())
            throw Error(QStringLiteral("Aktarımın hedefi bir PostgreSQL veri tabanı olmalıdır."));
        m_db.open();
        // The driver handle is a QVariant holding the PGconn pointer. Both type-name spellings are
        // accepted before the pointer is taken out. m_conn stays valid only while m_db keeps the
        // connection open.
        const QVariant h = m_db.database().driver()->handle();
        if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
            throw Error(QStringLiteral("PostgreSQL bağlantısı kullanılamıyor."));
        m_conn = *static_cast<PGconn* const*>(h.constData());
    }

    QString name() const { return m_db.defaultDatabase(); }

    // Runs a statement; returns its result (tuples or nothing). Throws Error.
    std::unique_ptr<PGresult, void (*)(PGresult*)> run(const QString& sql) const {
        // The result is released by PQclear on every path, including a throw. PGRES_COPY_IN is
        // accepted because "COPY ... FROM STDIN" answers with it and leaves the connection waiting
        // for putCopyData and endCopy.
        std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQexec(m_conn, sql.toUtf8().constData()), PQclear);
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
            throw failure(r.get());
        return r;
    }
    // Gives the first column of the first row, or a null QString when there are no rows. It is
    // used for EXISTS tests, which answer "t" or "f".
    QString value(const QString& sql) const {
        const auto r = run(sql);
        return PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    }
    // Server columns of a table by upper-case name: type, and the longest text a VARCHAR takes.
    QHash<QString, std::pair<QString, int>> columns(const QString& table) const {
        // Keys are upper-cased so a file column of any case finds its match, e.g. "Adi" looks up
        // "ADI". COALESCE gives 0 for non-character types, so a limit of 0 or less means there is
        // no width to check.
        QHash<QString, std::pair<QString, int>> cols;
        const auto r =
            run(QStringLiteral("SELECT upper(column_name), data_type, COALESCE(character_maximum_length, 0) "
                               "FROM information_schema.columns WHERE table_schema = current_schema() "
                               "AND table_name = ") +
                SqlDialect::quote(table.toLower()));
        for (int i = 0; i < PQntuples(r.get()); ++i)
            cols.insert(QString::fromUtf8(PQgetvalue(r.get(), i, 0)),
                        {QString::fromUtf8(PQgetvalue(r.get(), i, 1)),
                         QByteArray(PQgetvalue(r.get(), i, 2)).toInt()});
        return cols;
    }
    QStringList tables() const {
        QStringList names;
        // Only base tables of the current schema are listed, so views are never counted as holding
        // rows or created again.
        const auto r =
            run(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                               "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"));
        for (int i = 0; i < PQntuples(r.get()); ++i)
            names << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        return names;
    }
    void putCopyData(const QByteArray& data) const {
        // Any return other than 1 is treated as a broken connection.
        if (PQputCopyData(m_conn, data.constData(), int(data.size())) != 1) throw connectionFailure();
    }
    void endCopy() const {
        // After PQputCopyEnd every pending result is drained until PQgetResult returns null. The
        // connection accepts no new command before that. The message of a failing result is kept
        // and thrown only after the drain.
        if (PQputCopyEnd(m_conn, nullptr) != 1) throw connectionFailure();
        bool failed = false;
        QString text;
        while (PGresult* r = PQgetResult(m_conn)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                failed = true;
                text = failure(r).message();
            }
            PQclear(r);
        }
        if (failed) throw Error(text);
    }
    // Runs a query row by row (libpq's single-row mode), so a large table never sits in memory.
    void eachRow(const QString& sql, const std::function<void(PGresult*)>& row) const {
        // Single-row mode must be switched on right after PQsendQuery, before the first
        // PQgetResult. Each row then arrives alone as PGRES_SINGLE_TUPLE, which is why the
        // callback reads row 0. After an error, the rows still pending are drained but not passed
        // on, and the loop ends only when libpq has no results left.
        if (!PQsendQuery(m_conn, sql.toUtf8().constData()) || !PQsetSingleRowMode(m_conn))
            throw connectionFailure();
        QString error;
        while (PGresult* r = PQgetResult(m_conn)) {
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_SINGLE_TUPLE && error.isEmpty())
                row(r);
            else if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE)
                error = failure(r).message();
            PQclear(r);
        }
        if (!error.isEmpty()) throw Error(error);
    }

private:
    static Error failure(const PGresult* r) {
        // Connection-level errors may carry no SQLSTATE; an empty state is passed then.
        // postgresFailure builds the program's message from the state and the trimmed text.
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return Error(TKestromDB::postgresFailure(QString::fromLatin1(state ? state : ""),
                                                 QString::fromUtf8(PQresultErrorMessage(r)).trimmed())
                         .message());
    }
    Error connectionFailure() const {
        return Error(QStringLiteral("PostgreSQL bağlantısı koptu: ") +
                     QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
    }

    // m_conn is borrowed from m_db's driver and is only valid while m_db is open.
    TKestromDB m_db;
    PGconn* m_conn = nullptr;
};

// --- values in COPY's text form and in the common form of the checksums -------------------------

void appendCopyText(QByteArray& out, const char* text, int size) {
    // COPY's text format treats backslash, tab, newline and carriage return as syntax, so these
    // four are escaped. For example the bytes a, TAB, b become a, '\', 't', b; a bare tab would
    // otherwise start a new column. All other bytes, including UTF-8 sequences, pass unchanged.
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// A value in the form both sides agree on: dates as the embedded database stores them, numbers
// with all their digits, text as it is; nothing for NULL.
std::optional<QByteArray> commonForm(Kind kind, const char* text, int size) {
    // A blank timestamp counts as NULL, just as copyRows writes \N for it. A parsable date is
    // rewritten with storageDateTime, so the server's rendering and the file's stored text become
    // the same string; an unparsable one stays raw. Numbers are parsed as double and printed with
    // 17 significant digits: "5" and "5.0" both become "5". Text that does not parse as a number
    // stays raw.
    const QByteArray raw(text, size);
    switch (kind) {
    case Kind::Timestamp: {
        if (raw.trimmed().isEmpty()) return std::nullopt;
        const QDateTime dt = parseStorageDateTime(QString::fromLatin1(raw));
        return dt.isValid() ? storageDateTime(dt).toLatin1() : raw;
    }
    case Kind::Double:
    case Kind::Integer: {
        bool ok = false;
        const double v = raw.toDouble(&ok);
        return ok ? QByteArray::number(v, 'g', 17) : raw;
    }
    case Kind::Text:
    case Kind::Bytes:
        break;
    }
    return raw;
}

// An order-free checksum of rows: the sum of the first eight bytes of each row's MD5.
class Checksum {
public:
    // Each value is prefixed with 0x1f, and NULL is a single 0x1e. This keeps NULL apart from an
    // empty string, and keeps ("ab","c") apart from ("a","bc"). The first eight MD5 bytes are read
    // big-endian into a quint64, and the sum wraps modulo 2^64. Because addition does not depend
    // on order, rows may arrive in any order; a duplicated row is counted twice.
    void addRow(const QList<std::optional<QByteArray>>& values) {
        QCryptographicHash h(QCryptographicHash::Md5);
        for (const auto& v : values) {
            if (v) {
                h.addData("\x1f");
                h.addData(*v);
            } else {
                h.addData("\x1e");
            }
        }
        const QByteArray d = h.result();
        quint64 part = 0;
        for (int i = 0; i < 8; ++i)
            part = (part << 8) | quint8(d[i]);
        m_sum += part;
        ++m_rows;
    }
    qint64 rows() const { return m_rows; }
    // The sum is written as hex, padded to 16 digits; a sum of 0xff gives "00000000000000ff".
    QString text() const { return QString::number(m_sum, 16).rightJustified(16, u'0'); }

private:
    quint64 m_sum = 0;
    qint64 m_rows = 0;
};

// Joins the server names with commas and no spaces; it serves both the COPY column list and the
// check's SELECT.
QString columnList(const QList<Column>& columns) {
    QStringList names;
    for (const Column& c : columns)
        names << serverName(c.name);
    return names.join(u',');
}

// Every column of a table of the embedded file, in the table's order.
QString sourceSelect(const Table& table) {
    // File column names are quoted as they stand. Column c of each result row therefore lines up
    // with table.columns[c] and with the COPY column list.
    QStringList names;
    for (const Column& c : table.columns)
        names << u'"' + c.name + u'"';
    return QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM \"") + table.name + u'"';
}

// Rows of a source table through COPY; returns how many.
qint64 copyRows(const Source& source, const Target& target, const Table& table) {
    Source::Statement read;
    // The SELECT is prepared before COPY starts, so a bad source table fails while the server
    // connection is still in normal mode.
    source.prepare(read, sourceSelect(table));
    target.run(QStringLiteral("COPY ") + serverName(table.name) + QStringLiteral(" (") +
               columnList(table.columns) + QStringLiteral(") FROM STDIN"));
    QByteArray buffer;
    buffer.reserve(1 << 20);
    qint64 rows = 0;
    const int n = int(table.columns.size());
    int rc;
    while ((rc = sqlite3_step(read.st)) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            // A tab separates columns, and \N is COPY's marker for NULL.
            if (c > 0) buffer += '\t';
            const int type = sqlite3_column_type(read.st, c);
            if (type == SQLITE_NULL) {
                buffer += "\\N";
                continue;
            }
            // A bytea column gets hex input. The C literal is two backslashes, 'x' and the hex
            // digits; COPY removes one escape level, so the server sees \x01ab for the bytes 0x01
            // 0xAB. A blob stored in a non-bytea column is sent as escaped text instead.
            if (table.columns[c].kind == Kind::Bytes || type == SQLITE_BLOB) {
                const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(read.st, c)),
                                       sqlite3_column_bytes(read.st, c));
                if (table.columns[c].kind == Kind::Bytes)
                    buffer += "\\\\x" + bytes.toHex();
                else
                    appendCopyText(buffer, bytes.constData(), int(bytes.size()));
                continue;
            }
            // SQLite converts integers and reals to their text here, and the server parses that
            // text by the column's type.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.st, c));
            const int size = sqlite3_column_bytes(read.st, c);
            // An empty date is no date.
            if (table.columns[c].kind == Kind::Timestamp && QByteArray(text, size).trimmed().isEmpty())
                buffer += "\\N";
            else
                appendCopyText(buffer, text, size);
        }
        buffer += '\n';
        ++rows;
        // The buffer is sent once it passes 1 MiB minus 64 KiB (983040 bytes), so memory stays
        // bounded. A single longer row simply grows the buffer.
        if (buffer.size() > (1 << 20) - 65536) {
            target.putCopyData(buffer);
            buffer.clear();
        }
    }
    // Any step result other than SQLITE_DONE means the read stopped early.
    if (rc != SQLITE_DONE) throw Error(QStringLiteral("Veri tabanı dosyası okunamadı: ") + table.name);
    if (!buffer.isEmpty()) target.putCopyData(buffer);
    // A rejected row shows up only when the copy ends, so the server's message is prefixed with
    // the table name.
    try {
        target.endCopy();
    } catch (const Error& e) {
        throw Error(table.name + QStringLiteral(" tablosu aktarılamadı: ") + e.message());
    }
    return rows;
}

// The embedded database keeps a text longer than its column's declared width; the server does
// not. Such a column is widened on the server to the longest text, so nothing is cut.
void widenForLongerTexts(const Source& source, const Target& target, const Table& table,
                         const QHash<QString, std::pair<QString, int>>& serverColumns) {
    // Only columns that have a character limit on the server are measured, all in one aggregate
    // SELECT. SQLite's LENGTH counts characters, just as VARCHAR(n) does. For example a
    // VARCHAR(30) column whose longest text has 42 characters becomes VARCHAR(42). In an empty
    // table MAX gives NULL, which sqlite3_column_int reads as 0, so nothing is altered.
    QStringList lengths;
    QList<std::pair<QString, int>> limited;
    for (const Column& c : table.columns) {
        const int limit = serverColumns.value(c.name.toUpper()).second;
        if (limit <= 0) continue;
        lengths << QStringLiteral("MAX(LENGTH(\"") + c.name + QStringLiteral("\"))");
        limited.append({c.name, limit});
    }
    if (limited.isEmpty()) return;
    Source::Statement read;
    source.prepare(read, QStringLiteral("SELECT ") + lengths.join(u',') + QStringLiteral(" FROM \"") +
                             table.name + u'"');
    // An aggregate query without GROUP BY always yields one row, so this returns early only when
    // the step fails.
    if (sqlite3_step(read.st) != SQLITE_ROW) return;
    for (int i = 0; i < limited.size(); ++i) {
        const int longest = sqlite3_column_int(read.st, i);
        if (longest > limited[i].second)
            target.run(QStringLiteral("ALTER TABLE ") + serverName(table.name) +
                       QStringLiteral(" ALTER COLUMN ") + serverName(limited[i].first) +
                       QStringLiteral(" TYPE VARCHAR(") + QString::number(longest) + u')');
    }
}

TableCopy check(const Source& source, const Target& target, const Table& table) {
    // Runs after the commit and reads both sides again. Each side has its own Checksum, and one
    // values list of n entries is reused for every row.
    TableCopy result;
    result.table = table.name;
    const int n = int(table.columns.size());
    {
        Checksum sum;
        Source::Statement read;
        source.prepare(read, sourceSelect(table));
        QList<std::optional<QByteArray>> values(n);
        while (sqlite3_step(read.st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                // A NULL stays nullopt here, because commonForm could not tell it from an empty
                // value.
                if (sqlite3_column_type(read.st, c) == SQLITE_NULL) {
                    values[c] = std::nullopt;
                    continue;
                }
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.st, c));
                values[c] = commonForm(table.columns[c].kind, text, sqlite3_column_bytes(read.st, c));
            }
            sum.addRow(values);
        }
        result.sourceRows = sum.rows();
        result.sourceChecksum = sum.text();
    }
    {
        Checksum sum;
        QList<std::optional<QByteArray>> values(n);
        target.eachRow(QStringLiteral("SELECT ") + columnList(table.columns) + QStringLiteral(" FROM ") +
                           serverName(table.name),
                       [&](PGresult* r) {
                           // The result holds one row in single-row mode, so row index 0 is read.
                           // The server's NULL flag is used, not the text, which libpq gives as
                           // empty for NULL.
                           for (int c = 0; c < n; ++c)
                               values[c] = PQgetisnull(r, 0, c)
                                               ? std::nullopt
                                               : commonForm(table.columns[c].kind, PQgetvalue(r, 0, c),
                                                            PQgetlength(r, 0, c));
                           sum.addRow(values);
                       });
        result.targetRows = sum.rows();
        result.targetChecksum = sum.text();
    }
    return result;
}

} // namespace

QString serverType(const QString& declared) {
    // The declared type is trimmed and upper-cased, then matched by prefix or by whole word. For
    // example "NVARCHAR(30)" has "(" at index 8, and the text up to ")" is "30", giving
    // VARCHAR(30). "NVARCHAR(MAX)" or a plain "CHAR" gives size 0 and so TEXT.
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("NVARCHAR")) || t.startsWith(QLatin1String("VARCHAR")) ||
        t.startsWith(QLatin1String("NCHAR")) || t.startsWith(QLatin1String("CHAR"))) {
        const qsizetype open = t.indexOf(u'(');
        const int size = open < 0 ? 0 : t.mid(open + 1).section(u')', 0, 0).toInt();
        return size > 0 ? QStringLiteral("VARCHAR(") + QString::number(size) + u')' : QStringLiteral("TEXT");
    }
    // Seconds are kept and fractions of a second are dropped by TIMESTAMP(0).
    if (t.startsWith(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("TIMESTAMP")) || t == u"DATE")
        return QStringLiteral("TIMESTAMP(0)");
    if (t == u"BIT" || t == u"SMALLINT" || t == u"TINYINT") return QStringLiteral("SMALLINT");
    // "INT" and "INTEGER" both become INTEGER, while BIGINT keeps its width.
    if (t.startsWith(QLatin1String("INT")) || t == u"BIGINT")
        return t == u"BIGINT" ? t : QStringLiteral("INTEGER");
    if (t.startsWith(QLatin1String("FLOAT")) || t == u"REAL" || t == u"DOUBLE" ||
        t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")) || t == u"MONEY")
        return QStringLiteral("DOUBLE PRECISION");
    if (t == u"BLOB" || t == u"IMAGE" || t.startsWith(QLatin1String("VARBINARY")))
        return QStringLiteral("BYTEA");
    // An empty or unknown declared type becomes TEXT.
    return QStringLiteral("TEXT");
}

QList<TableCopy> copyToServer(const QString& databaseFile, const QString& connectionString,
                              const Progress& progress) {
    // Source is made before Target and destroyed after it. The Rollback guard below is declared
    // later, so it is destroyed first, while the server connection is still open to take the
    // ROLLBACK.
    const Source source(databaseFile);
    const Target target(connectionString);
    const auto sourceTables = source.tables();

    // BEGIN is sent on the borrowed libpq connection, so every later statement, COPY and schema
    // change belongs to this one transaction; PostgreSQL rolls back DDL too.
    target.run(QStringLiteral("BEGIN"));
    // Any exception leaving the function runs ROLLBACK. Errors from it are swallowed because a
    // destructor must not throw. done is set only after COMMIT.
    struct Rollback {
        const Target& t;
        bool done = false;
        ~Rollback() {
            if (!done) {
                try {
                    t.run(QStringLiteral("ROLLBACK"));
                } catch (...) {
                }
            }
        }
    } rollback{target};

    // A missing "misafir" table is taken to mean the server has no schema yet. The list is read
    // again after creation, and every listed table is then tested with EXISTS. One row anywhere
    // throws, and the rollback also undoes the schema just made.
    QStringList existing = target.tables();
    if (!existing.contains(QStringLiteral("misafir"))) {
        for (const QString& statement : schema::postgresStatements())
            target.run(statement);
        existing = target.tables();
    }
    // A server that holds anything is not written to.
    for (const QString& t : existing)
        if (target.value(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + serverName(t) + u')') == u"t")
            throw Error(QStringLiteral("Sunucudaki ") + target.name() +
                        QStringLiteral(" veri tabanında kayıt var (") + t.toUpper() +
                        QStringLiteral(" tablosu); aktarım yapılmadı. Boş bir veri tabanı gösteriniz."));

    QList<Table> tables;
    for (const auto& [name, declared] : sourceTables) {
        Table table{name, {}};
        // An empty column map means the server has no such table, so it is created from the file's
        // declared types through serverType.
        QHash<QString, std::pair<QString, int>> serverColumns = target.columns(name);
        if (serverColumns.isEmpty()) {
            QStringList defs;
            for (const auto& [column, type] : declared)
                defs << serverName(column) + u' ' + serverType(type);
            target.run(QStringLiteral("CREATE TABLE ") + serverName(name) + QStringLiteral(" (") +
                       defs.join(u',') + u')');
            serverColumns = target.columns(name);
        }
        for (const auto& [column, type] : declared) {
            // A file column missing on the server is added. The map is read again so the column's
            // kind comes from the type the server really gave it; a DATETIME column, for example,
            // becomes Timestamp.
            if (!serverColumns.contains(column.toUpper())) {
                target.run(QStringLiteral("ALTER TABLE ") + serverName(name) +
                           QStringLiteral(" ADD COLUMN ") + serverName(column) + u' ' + serverType(type));
                serverColumns = target.columns(name);
            }
            table.columns.append({column, kindOfServerType(serverColumns.value(column.toUpper()).first)});
        }
        // Widening happens before any COPY, so no text is refused for its length.
        widenForLongerTexts(source, target, table, serverColumns);
        tables.append(table);
    }

    qint64 copied = 0;
    // USER turns off only user-defined triggers while the rows load; PostgreSQL's internal
    // constraint triggers are left alone. progress gets the running total: tables of 10 and 5 rows
    // report 10, then 15.
    for (const Table& table : tables) {
        // The rows arrive as they are: the server's own triggers (the word queue) stay quiet.
        target.run(QStringLiteral("ALTER TABLE ") + serverName(table.name) +
                   QStringLiteral(" DISABLE TRIGGER USER"));
        copied += copyRows(source, target, table);
        target.run(QStringLiteral("ALTER TABLE ") + serverName(table.name) +
                   QStringLiteral(" ENABLE TRIGGER USER"));
        if (progress) progress(table.name, copied);
    }
    // Numbers the server gives from now on continue after the copied ones.
    const auto identities =
        target.run(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE "
                                  "table_schema = current_schema() "
                                  "AND is_identity = 'YES'"));
    // For each identity column the sequence is set to the column's MAX, or to 1. The third
    // argument (is_called) is true only when rows exist. With a max of 42 the next value is 43;
    // for an empty table setval(…,1,false) makes the next value 1. The table name is passed
    // double-quoted because pg_get_serial_sequence reads its first argument as an identifier.
    for (int i = 0; i < PQntuples(identities.get()); ++i) {
        const QString t = u'"' + QString::fromUtf8(PQgetvalue(identities.get(), i, 0)) + u'"';
        const QString c = QString::fromUtf8(PQgetvalue(identities.get(), i, 1));
        target.run(QStringLiteral("SELECT setval(pg_get_serial_sequence(") + SqlDialect::quote(t) + u',' +
                   SqlDialect::quote(c) + QStringLiteral("), COALESCE(MAX(\"") + c +
                   QStringLiteral("\"), 1), MAX(\"") + c + QStringLiteral("\") IS NOT NULL) FROM ") + t);
    }
    // After COMMIT the guard is disarmed, so leaving the function no longer rolls back.
    target.run(QStringLiteral("COMMIT"));
    rollback.done = true;

    QList<TableCopy> result;
    // A mismatch is reported through TableCopy::matches, not thrown; the copied rows stay
    // committed.
    for (const Table& table : tables)
        result.append(check(source, target, table));
    return result;
}

} // namespace tavio::servercopy
