/*
 * Builds the SQL text that differs among SQL Server, SQLite and PostgreSQL (literals, row limits,
 * string and date functions, and case-insensitive Turkish text conditions), choosing each form by
 * the dialect's kind. The three dialect objects are function-local statics handed out by
 * reference. currentDialect() reads a pointer set by setCurrentDialect() and falls back to SQLite
 * while none is set. On PostgreSQL, serverText() reworks a finished statement through the
 * tokenizer so that bracketed names become quoted ones. The free functions at the end write the
 * embedded database's date and time storage text and read it back with the digit reader below.
 */
#include "framework/data/SqlDialect.h"

#include "framework/data/SqlTokens.h"

#include <QDateTime>
#include <QLocale>

namespace tavio {

namespace {
// Null until setCurrentDialect() runs; it then points at one of the static dialects, which live
// for the whole program.
const SqlDialect* g_current = nullptr;

// Reads count decimal digits at pos as one number; "0915" at 0 with count 2 gives 9. It only ever
// clears *ok (past the end or on a non-digit) and never sets it, so callers start with ok true,
// chain several reads and check once.
int digits(QStringView s, qsizetype pos, int count, bool* ok) {
    int v = 0;
    if (pos + count > s.size()) {
        *ok = false;
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const QChar c = s[pos + i];
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
} // namespace

const SqlDialect& SqlDialect::sqlServer() {
    static const SqlDialect d(Kind::SqlServer);
    return d;
}

const SqlDialect& SqlDialect::sqlite() {
    static const SqlDialect d(Kind::Sqlite);
    return d;
}

const SqlDialect& SqlDialect::postgres() {
    static const SqlDialect d(Kind::Postgres);
    return d;
}

// Any kind other than SqlServer and Postgres, including a value outside the enum, gets the SQLite
// dialect.
const SqlDialect& SqlDialect::of(Kind kind) {
    switch (kind) {
    case Kind::SqlServer:
        return sqlServer();
    case Kind::Postgres:
        return postgres();
    case Kind::Sqlite:
        break;
    }
    return sqlite();
}

QString SqlDialect::serverText(const QString& sql) const {
    // A bracket inside a literal or comment still costs a tokenizing pass, but such tokens are not
    // names and are copied unchanged.
    if (!isPostgres() || !sql.contains(u'[')) return sql;
    // With SQL Server rules off, the first ']' closes a bracketed name.
    const QList<SqlToken> tokens = sqlTokens(sql, false);
    QString out;
    out.reserve(sql.size());
    qsizetype copied = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind != SqlToken::QuotedName || !t.text.startsWith(u'[')) continue;
        // The tokenizer upper-cases a word's name, so "as" and "AS" both mark a column title;
        // SELECT [Oda No] AS [Oda No] FROM [USER] becomes SELECT "oda no" AS "Oda No" FROM "user".
        const bool title = i > 0 && tokens[i - 1].kind == SqlToken::Word && tokens[i - 1].name == u"AS";
        // Drops the opening and closing bracket.
        QString name = t.text.mid(1, t.text.size() - 2);
        if (!title) name = name.toLower();
        // A double quote inside the name is doubled so it stays within the quoted identifier.
        name.replace(u'"', QStringLiteral("\"\""));
        // Text between the previous replaced name and this one is copied as written, keeping
        // spacing, literals and comments.
        out += QStringView(sql).mid(copied, t.start - copied);
        out += u'"' + name + u'"';
        copied = t.start + t.length;
    }
    // The tail after the last name, including any unterminated run where the tokenizer stopped.
    out += QStringView(sql).mid(copied);
    return out;
}

QString SqlDialect::quote(QStringView text) {
    QString r;
    r.reserve(text.size() + 2);
    r += u'\'';
    for (QChar c : text) {
        r += c;
        // Example: O'Neil becomes 'O''Neil'.
        if (c == u'\'') r += u'\'';
    }
    r += u'\'';
    return r;
}

QString SqlDialect::bracketed(const QString& name) {
    // Only the first character is checked: "[USER]" is returned as is, USER becomes [USER].
    return name.startsWith(u'[') ? name : u'[' + name + u']';
}

QString SqlDialect::unbracketed(QStringView name) {
    name = name.trimmed();
    // Brackets are removed only as a pair around the trimmed name: " [USER] " gives USER, "[USER"
    // stays as it is.
    if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
    return name.toString();
}

// Example: 1/3 gives 0.333333333333333 and 1e20 gives 1e+20.
QString SqlDialect::number(double value) {
    // General format with up to 15 significant digits, never a decimal comma.
    QString s = QString::number(value, 'g', 15);
    s.replace(u',', u'.');
    return s;
}

QString SqlDialect::date(const QDate& d) const {
    // The others get the storage text, so on SQLite a date literal compares as text with stored
    // dates.
    if (isSqlServer()) return u'\'' + d.toString(QStringLiteral("MM.dd.yyyy")) + u'\'';
    return u'\'' + storageDate(d) + u'\'';
}

QString SqlDialect::time(const QTime& t) const {
    return u'\'' + t.toString(QStringLiteral("HH:mm:ss")) + u'\'';
}

QString SqlDialect::dateTime(const QDateTime& dt) const {
    // Unlike date(), this goes through storageDateTime(), which drops a midnight time: 2008-12-31
    // 00:00 is written '2008-12-31' outside SQL Server.
    if (isSqlServer()) return u'\'' + dt.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss")) + u'\'';
    return u'\'' + storageDateTime(dt) + u'\'';
}

QString SqlDialect::topClause(const QString& rows) const {
    // A blank rows gives no clause; otherwise rows is inserted as given, so "10" gives "TOP 10 ".
    if (!isSqlServer() || rows.trimmed().isEmpty()) return {};
    return QStringLiteral("TOP ") + rows + u' ';
}

QString SqlDialect::limitClause(const QString& rows) const {
    if (isSqlServer() || rows.trimmed().isEmpty()) return {};
    // Here rows is trimmed: " 10 " gives " LIMIT 10".
    return QStringLiteral(" LIMIT ") + rows.trimmed();
}

QString SqlDialect::concat(const QStringList& parts) const {
    // Parts are joined without spaces or parentheses: a and b give a+b or a||b.
    return parts.join(isSqlServer() ? QStringLiteral("+") : QStringLiteral("||"));
}

QString SqlDialect::ifNull(const QString& expr, const QString& alt) const {
    const QString function = isSqlServer()  ? QStringLiteral("ISNULL(")
                             : isPostgres() ? QStringLiteral("COALESCE(")
                                            : QStringLiteral("IFNULL(");
    return function + expr + u',' + alt + u')';
}

// On SQLite, for a five-character text and n 2 the start is 5-2+1=4, the last two characters; with
// n 10 the start is clamped to 1 and the whole text comes back.
QString SqlDialect::right(const QString& expr, const QString& n) const {
    if (!isSqlite()) return QStringLiteral("RIGHT(") + expr + u',' + n + u')';
    // substr with a start before the text would cut the length: clamp it.
    return QStringLiteral("substr(") + expr + QStringLiteral(",max(1,length(") + expr +
           QStringLiteral(")-(") + n + QStringLiteral(")+1))");
}

QString SqlDialect::charIndex(const QString& needle, const QString& haystack) const {
    // CHARINDEX takes the needle first, while STRPOS and instr take the haystack first, so the
    // arguments swap per dialect.
    if (isSqlServer()) return QStringLiteral("CHARINDEX(") + needle + u',' + haystack + u')';
    if (isPostgres()) return QStringLiteral("STRPOS(") + haystack + u',' + needle + u')';
    return QStringLiteral("instr(") + haystack + u',' + needle + u')';
}

QString SqlDialect::datePart(const QString& expr) const {
    // Style 126 gives ISO text, which is cut to ten characters (yyyy-mm-dd) and cast back,
    // dropping the time of day.
    if (isSqlServer())
        return QStringLiteral("CAST(CONVERT(NVARCHAR(10),") + expr + QStringLiteral(",126) AS DATETIME)");
    if (isPostgres()) return QStringLiteral("CAST(") + expr + QStringLiteral(" AS DATE)");
    // SQLite keeps dates as storage text, and its first ten characters are the date.
    return QStringLiteral("substr(") + expr + QStringLiteral(",1,10)");
}

QString SqlDialect::daysBetween(const QString& from, const QString& to) const {
    if (isSqlServer()) return QStringLiteral("DATEDIFF(d,") + from + u',' + to + u')';
    if (isPostgres())
        return QStringLiteral("(CAST(") + to + QStringLiteral(" AS DATE)-CAST(") + from +
               QStringLiteral(" AS DATE))");
    // Both sides are cut to their dates before julianday(), so '2008-12-31 23:00' to '2009-01-01
    // 01:00' gives 1.
    return QStringLiteral("CAST(julianday(substr(") + to + QStringLiteral(",1,10))-julianday(substr(") +
           from + QStringLiteral(",1,10)) AS INTEGER)");
}

QString SqlDialect::timePart(const QString& expr) const {
    if (isSqlServer()) return QStringLiteral("CONVERT(NVARCHAR(10),") + expr + QStringLiteral(",8)");
    // A time-of-day text ("HH:MM:SS") and a date-time read the same way.
    if (isPostgres()) return QStringLiteral("RIGHT(CAST(") + expr + QStringLiteral(" AS TEXT),8)");
    // A negative start counts from the end: '15:30:00' and '2008-12-31 15:30:00' both give
    // 15:30:00.
    return QStringLiteral("substr(") + expr + QStringLiteral(",-8)");
}

// --- Turkish-aware text conditions ----------------------------------------------------------

namespace {

// Lower- and upper-case letters that SQLite's upper() leaves alone, in the order the folding
// expression replaces them; 'i' must come before upper() turns it into a plain I.
constexpr char16_t kLower[] = {u'i',      u'\u0131', u'\u015F', u'\u011F', u'\u00FC',
                               u'\u00F6', u'\u00E7', u'\u00E2', u'\u00EE', u'\u00FB'};
// The same index pairs a kLower letter with its capital here; foldChar, caseVariants and
// foldExpression all rely on that pairing.
constexpr char16_t kUpper[] = {u'\u0130', u'I',      u'\u015E', u'\u011E', u'\u00DC',
                               u'\u00D6', u'\u00C7', u'\u00C2', u'\u00CE', u'\u00DB'};
constexpr int kSpecial = int(sizeof kLower / sizeof kLower[0]);
// Letters of the value whose case variants are probed through the index.
constexpr int kProbedLetters = 3;

// The table is checked before the a-z rule so that 'i' becomes İ, not I; ı becomes plain I, and
// capitals and all other characters come back unchanged.
char16_t foldChar(char16_t c) {
    for (int i = 0; i < kSpecial; ++i)
        if (c == kLower[i]) return kUpper[i];
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    return c;
}

// Every character that folds to the same letter as c.
QString caseVariants(char16_t c) {
    const char16_t f = foldChar(c);
    QString r(QChar{f});
    for (int i = 0; i < kSpecial; ++i)
        if (kUpper[i] == f && kLower[i] != f) r += QChar(kLower[i]);
    if (f >= u'A' && f <= u'Z' && f != u'I') r += QChar(char16_t(f + 32));
    return r;
}

// Smallest text above every text that starts with prefix (binary order of UTF-8).
QString prefixEnd(const QString& prefix) {
    QString r = prefix;
    const char16_t last = r.back().unicode();
    // Example: "ab" gives "ac"; when the last unit cannot simply be raised, as for a surrogate,
    // U+10FFFF is appended instead.
    if (last < 0xD7FF || (last >= 0xE000 && last < 0xFFFF)) {
        r.back() = QChar(char16_t(last + 1));
        return r;
    }
    return r + QString::fromUcs4(U"\U0010FFFF");
}

// Column folded with built-in functions only: replace() for the letters upper() misses.
QString foldExpression(const QString& expr) {
    QString e = expr;
    // Each pass wraps the previous expression, so the 'i' replace is innermost and runs first:
    // upper(replace(...replace(c,'i','İ')...)).
    for (int i = 0; i < kSpecial; ++i)
        e = QStringLiteral("replace(") + e + u',' + SqlDialect::quote(QStringView(&kLower[i], 1)) + u',' +
            SqlDialect::quote(QStringView(&kUpper[i], 1)) + u')';
    // upper() then handles a-z, matching foldText() of the same text, so the folded column can be
    // compared with a folded literal.
    return QStringLiteral("upper(") + e + u')';
}

// "(c>='ab' AND c<'ac') OR ..." over the case variants of the prefix's letters.
QString rangeProbes(const QString& column, QStringView prefix) {
    // Starts from one empty text and extends each text by every variant of the next letter: "ab"
    // gives AB, Ab, aB and ab, and three letters give at most eight texts.
    QStringList texts{QString()};
    for (QChar ch : prefix) {
        const QString vars = caseVariants(ch.unicode());
        QStringList next;
        for (const QString& t : texts)
            for (QChar v : vars)
                next << t + v;
        texts = next;
    }
    QStringList probes;
    // Each probe is a half-open range on the unfolded column, a plain comparison an index on it
    // can serve; together they hold the texts that start with any case spelling of the prefix.
    for (const QString& t : texts)
        probes << u'(' + column + QStringLiteral(">=") + SqlDialect::quote(t) + QStringLiteral(" AND ") +
                      column + u'<' + SqlDialect::quote(prefixEnd(t)) + u')';
    return probes.join(QStringLiteral(" OR "));
}

} // namespace

QString SqlDialect::postgresFolded(const QString& column) {
    // The cast lets non-text columns fold too, and the Turkish collation gives UPPER the Turkish
    // letter rules.
    return QStringLiteral("UPPER(CAST(") + column + QStringLiteral(" AS TEXT) COLLATE \"tr-TR-x-icu\")");
}

QString SqlDialect::foldText(QStringView text) {
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        r += QChar(foldChar(c.unicode()));
    return r;
}

QString SqlDialect::textCondition(QStringView column, QStringView op, QStringView value) const {
    const QStringView opWord = op.trimmed();
    // Only the operator word decides; the blanks around it in op are kept in the SQL Server
    // result.
    const bool like = opWord.compare(u"LIKE", Qt::CaseInsensitive) == 0;
    if (isSqlServer()) {
        if (!like) return column + op + quote(value);
        // A bracket would open a character class of SQL Server's LIKE: match it literally.
        QString pattern = value.toString();
        // Example: 'a[1]%' becomes 'a[[]1]%'.
        pattern.replace(u'[', QStringLiteral("[[]"));
        return column + op + quote(pattern);
    }

    // PostgreSQL and SQLite add their own spacing around the operator, so the column is trimmed.
    const QString col = column.trimmed().toString();
    if (isPostgres()) {
        // Both sides upper-cased by the server under the Turkish collation; the value's side is
        // a constant the planner folds, so a prefix pattern probes the name indexes.
        if (opWord == u"=" && value.isEmpty()) return col + QStringLiteral("=''");
        return postgresFolded(col) + u' ' + opWord + QStringLiteral(" UPPER(") + quote(value) +
               QStringLiteral(" COLLATE \"tr-TR-x-icu\")");
    }
    // The value is folded in the program letter by letter, and LIKE's % and _ pass through
    // unchanged.
    const QString folded = foldText(value);
    if (like) {
        // wild is the index of the first wildcard, or the value's length when there is none.
        const qsizetype wild = [&] {
            for (qsizetype i = 0; i < value.size(); ++i)
                if (value[i] == u'%' || value[i] == u'_') return i;
            return value.size();
        }();
        const QStringView prefix = value.left(wild);
        // "Ank%" is a plain prefix, while "Ank" (no wildcard), "%nk%" and "A_k%" are not.
        const bool plainPrefix = !prefix.isEmpty() && wild == value.size() - 1 && value.back() == u'%';
        QString check;
        // A plain prefix of at most three letters needs no check, because the probes then match
        // exactly the texts whose folded start equals it. A longer one compares the folded first
        // characters: "Ankara%" checks substr(c,1,6) folded against 'ANKARA'.
        if (!plainPrefix)
            check = foldExpression(col) + QStringLiteral(" LIKE ") + quote(folded);
        else if (prefix.size() > kProbedLetters)
            check = foldExpression(QStringLiteral("substr(") + col + QStringLiteral(",1,") +
                                   QString::number(prefix.size()) + u')') +
                    u'=' + quote(folded.left(prefix.size()));
        // A pattern that starts with a wildcard leaves nothing to probe, so only the folded LIKE
        // remains.
        if (prefix.isEmpty()) return check;
        // Example: "Şe%" yields probes over ŞE, Şe, şE and şe, returned alone in parentheses.
        const QString probes = rangeProbes(col, prefix.left(kProbedLetters));
        if (check.isEmpty()) return u'(' + probes + u')';
        return QStringLiteral("((") + probes + QStringLiteral(") AND ") + check + u')';
    }
    if (opWord == u"=") {
        // An empty value is compared directly with ''.
        if (value.isEmpty()) return col + QStringLiteral("=''");
        // Example: "Ali" gives eight probes over A/a, L/l and İ/i, ANDed with folded column =
        // 'ALİ'.
        return QStringLiteral("((") + rangeProbes(col, value.left(kProbedLetters)) +
               QStringLiteral(") AND ") + foldExpression(col) + u'=' + quote(folded) + u')';
    }
    // Other operators compare the folded column with the folded value, without probes.
    return foldExpression(col) + u' ' + opWord + u' ' + quote(folded);
}

const SqlDialect& currentDialect() { return g_current ? *g_current : SqlDialect::sqlite(); }
void setCurrentDialect(const SqlDialect& d) { g_current = &d; }

QString SQLDate(const QDate& d) { return currentDialect().date(d); }
QString SQLDate(const QDateTime& d) { return currentDialect().date(d.date()); }
QString SQLTime(const QTime& t) { return currentDialect().time(t); }
QString SQLFloat(double value) { return SqlDialect::number(value); }

// Fields are zero-padded: 5 January 2008 gives "2008-01-05".
QString storageDate(const QDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(buf);
}

QString storageTime(const QTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buf);
}

QString storageDateTime(const QDateTime& dt) {
    const QTime t = dt.time();
    // Only 00:00:00 drops the time; milliseconds are never written, so 00:00:00.500 also gives the
    // date alone.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return storageDate(dt.date());
    return storageDate(dt.date()) + u' ' + storageTime(t);
}

QTime parseStorageTime(QStringView s) {
    s = s.trimmed();
    // A value carrying a date is read by its last eight characters.
    if (s.size() > 8 && s[s.size() - 3] == u':') s = s.right(8);
    // At least HH:MM is needed; seconds are read only when eight characters remain and are
    // otherwise zero, so "15:30" gives 15:30:00.
    if (s.size() < 5) return {};
    bool ok = true;
    const int h = digits(s, 0, 2, &ok);
    const int m = digits(s, 3, 2, &ok);
    const int sec = s.size() >= 8 ? digits(s, 6, 2, &ok) : 0;
    // Only the first separator is checked; an hour such as 25 gives an invalid QTime from the
    // constructor.
    if (!ok || s[2] != u':') return {};
    return QTime(h, m, sec);
}

QDateTime parseStorageDateTime(QStringView s) {
    s = s.trimmed();
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-') return {};
    bool ok = true;
    const int y = digits(s, 0, 4, &ok);
    const int mo = digits(s, 5, 2, &ok);
    const int d = digits(s, 8, 2, &ok);
    if (!ok) return {};
    // QDate rejects impossible dates such as month 13 or February 30.
    const QDate date(y, mo, d);
    if (!date.isValid()) return {};
    QTime time(0, 0);
    if (s.size() > 10) {
        // The character at index 10 (space or T) is skipped, and the rest is cut to eight
        // characters, so "2008-12-31T15:30:00.250" gives 15:30:00.
        QStringView rest = s.mid(11);
        if (rest.size() > 8) rest = rest.left(8);
        time = parseStorageTime(rest);
        if (!time.isValid()) return {};
    }
    return QDateTime(date, time);
}

} // namespace tavio
