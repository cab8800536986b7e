#pragma once
// Literal formatting and the few statement pieces that differ between SQL Server, the embedded
// SQLite database and the PostgreSQL server. Statements are built through this object; the only
// later change is serverText() on PostgreSQL, which turns bracketed names into quoted ones.
#include <QString>
#include <QStringList>

class QDate;
class QTime;
class QDateTime;

namespace tavio {

class SqlDialect {
public:
    enum class Kind { SqlServer, Sqlite, Postgres };

    static const SqlDialect& sqlServer();
    static const SqlDialect& sqlite();
    static const SqlDialect& postgres();
    static const SqlDialect& of(Kind kind);
    static const SqlDialect& of(bool isSqlServer) { return isSqlServer ? sqlServer() : sqlite(); }

    Kind kind() const { return m_kind; }
    bool isSqlServer() const { return m_kind == Kind::SqlServer; }
    bool isPostgres() const { return m_kind == Kind::Postgres; }
    bool isSqlite() const { return m_kind == Kind::Sqlite; }

    // The statement as this server reads it. On PostgreSQL a bracketed name ("[USER]", "[Oda
    // No]") becomes a quoted one: a table or column name in lower case, as the server stores
    // names created without quotes, a name after AS (a column title) as written. Literals,
    // quoted names and comments are left alone. The other servers read brackets themselves.
    QString serverText(const QString& sql) const;

    // 'text' with every quote doubled.
    static QString quote(QStringView text);
    // A table or column name in brackets ("[USER]"), unless it already starts with one.
    static QString bracketed(const QString& name);
    // A name without blanks around it and without its brackets ("[USER]" -> "USER").
    static QString unbracketed(QStringView name);
    // Number in general format, up to 15 significant digits, "." as decimal separator.
    static QString number(double value);

    // Date literal without time of day: '12.31.2008' on SQL Server, '2008-12-31' on SQLite and
    // PostgreSQL (the other literals too are ISO on both).
    QString date(const QDate& d) const;
    // Time literal: '15:30:00' on both.
    QString time(const QTime& t) const;
    // Date-time literal: '12.31.2008 15:30:00' on SQL Server, '2008-12-31 15:30:00' on SQLite.
    QString dateTime(const QDateTime& dt) const;

    // Row limit: "TOP n " goes after SELECT on SQL Server; " LIMIT n" ends the statement on the
    // others.
    QString topClause(const QString& rows) const;
    QString limitClause(const QString& rows) const;

    // Text concatenation of expressions: a+b on SQL Server, a||b on SQLite.
    QString concat(const QStringList& parts) const;
    // Function name of the substring operation ("SUBSTRING" on both; SQLite knows it too).
    QString substringFunction() const { return QStringLiteral("SUBSTRING"); }
    // Last n characters of a text expression: RIGHT(e,n) on SQL Server.
    QString right(const QString& expr, const QString& n) const;
    // Position of needle in haystack, 1-based, 0 when absent: CHARINDEX / INSTR.
    QString charIndex(const QString& needle, const QString& haystack) const;
    // Expression replacing NULL: ISNULL(e,v) / IFNULL(e,v).
    QString ifNull(const QString& expr, const QString& alt) const;
    // The date part of a date-time column, comparable with date(): on SQLite the first ten
    // characters of the stored text.
    QString datePart(const QString& expr) const;
    // Whole days from one date-time expression to another: DATEDIFF(d,from,to) on SQL Server.
    QString daysBetween(const QString& from, const QString& to) const;
    // The time of day of a date-time or time column as "HH:MM:SS" text, comparable with time():
    // on SQLite the last eight characters of the stored text.
    QString timePart(const QString& expr) const;

    // A condition comparing a text column with a value, case-insensitively with Turkish letter
    // rules (i/İ, ı/I, ç/Ç, ğ/Ğ, ö/Ö, ş/Ş, ü/Ü), as SQL Server's Turkish collation does.
    // column is the column reference as it stands before the operator; op is the operator text
    // (" LIKE ", " = ", "=", " <> ", " < " ...); with LIKE the value is the pattern with its "%"
    // and "_" wildcards. The value is always quoted. SQL Server: column + op + 'value'. SQLite:
    // index range probes over the case variants of the first letters, plus an exact check on the
    // column folded by built-in functions, so plain sqlite3 reads the same statement.
    // PostgreSQL: the column upper-cased under the server's Turkish ICU collation against the
    // folded value, the form its name indexes are built on (a prefix uses the index).
    QString textCondition(QStringView column, QStringView op, QStringView value) const;
    // Text folded the way the SQLite conditions fold a column: the Turkish lower-case letters
    // and a-z to upper case, everything else kept.
    static QString foldText(QStringView text);
    // A text column folded on PostgreSQL as textCondition() folds it; the name indexes of the
    // server's schema are built on this expression.
    static QString postgresFolded(const QString& column);

private:
    explicit SqlDialect(Kind k) : m_kind(k) {}
    Kind m_kind;
};

// The dialect of the running session (SQLite until a session says otherwise).
const SqlDialect& currentDialect();
void setCurrentDialect(const SqlDialect& d);

// Short forms used throughout the program.
inline QString QuoteSQL(QStringView text) { return SqlDialect::quote(text); }
QString SQLDate(const QDate& d);
QString SQLDate(const QDateTime& d);
QString SQLTime(const QTime& t);
QString SQLFloat(double value);

// Storage text of date-time values in the embedded database: "YYYY-MM-DD" at midnight,
// "YYYY-MM-DD HH:MM:SS" otherwise; time-of-day values as "HH:MM:SS".
QString storageDateTime(const QDateTime& dt);
QString storageDate(const QDate& d);
QString storageTime(const QTime& t);
// Reads the storage forms back; also accepts "T" separators, fractions of seconds and a
// value that carries a date in front of a time-of-day. Invalid when the text is no date.
QDateTime parseStorageDateTime(QStringView text);
QTime parseStorageTime(QStringView text);

} // namespace tavio
