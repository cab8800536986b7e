/*
 * Splits SQL text into a flat list of tokens: string literals, quoted names, comments, words,
 * numbers and one-character symbols. Blanks are skipped, and each token keeps its offset, length,
 * raw text, a normalized name and its parenthesis depth. The SQL Server flag changes three rules:
 * backticks quote names only on the other servers, "]]" inside brackets stands for one bracket
 * only on SQL Server, and block comments nest only there. An unclosed literal, name or comment
 * ends the list with one Unterminated token running to the end of the text.
 */
#include "framework/data/SqlTokens.h"

namespace tavio {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
// With @, # and $ as word characters, @p, #tmp and a$b each come out as one word.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

} // namespace

QList<SqlToken> sqlTokens(const QString& sql, bool sqlServer) {
    QList<SqlToken> out;
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    const auto add = [&](SqlToken::Kind kind, qsizetype start, qsizetype end, QString name = {}) {
        SqlToken t;
        t.kind = kind;
        t.start = start;
        t.length = end - start;
        t.text = sql.mid(start, end - start);
        t.name = std::move(name);
        t.depth = depth;
        out.append(std::move(t));
    };
    // A quoted run from i (on its opening character) to the closing one; a doubled closing
    // character stands for itself when doubled is set. Returns the end, or -1 when unclosed.
    const auto quoted = [&](qsizetype from, QChar close, bool doubled, QString* inner) -> qsizetype {
        for (qsizetype j = from + 1; j < n; ++j) {
            if (sql[j] != close) {
                *inner += sql[j];
                continue;
            }
            // With doubled set, two closing characters in a row add one to inner and scanning goes
            // on: 'it''s' gives the name it's.
            if (doubled && j + 1 < n && sql[j + 1] == close) {
                *inner += close;
                ++j;
                continue;
            }
            return j + 1;
        }
        return -1;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        QString inner;
        // String literals, also with a one-letter prefix (N'...', X'...').
        const bool prefixed =
            (c == u'N' || c == u'n' || c == u'X' || c == u'x') && i + 1 < n && sql[i + 1] == u'\'';
        // The prefix letter stays in the token's text but not its name: N'abc' has text N'abc' and
        // name abc.
        if (c == u'\'' || prefixed) {
            const qsizetype end = quoted(prefixed ? i + 1 : i, u'\'', true, &inner);
            if (end < 0) {
                add(SqlToken::Unterminated, start, n);
                return out;
            }
            add(SqlToken::String, start, end, inner);
            i = end;
            continue;
        }
        if (c == u'[' || c == u'"' || (c == u'`' && !sqlServer)) {
            const QChar close = c == u'[' ? u']' : c;
            // The name is stored in upper case, so [User] and [USER] have the same name; double
            // quotes and backticks always take a doubled closer.
            const qsizetype end = quoted(i, close, c != u'[' || sqlServer, &inner);
            if (end < 0) {
                add(SqlToken::Unterminated, start, n);
                return out;
            }
            add(SqlToken::QuotedName, start, end, inner.toUpper());
            i = end;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The token stops before the newline, which is then skipped as a blank.
            qsizetype end = sql.indexOf(u'\n', i);
            if (end < 0) end = n;
            add(SqlToken::Comment, start, end);
            i = end;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int open = 1;
            qsizetype j = i + 2;
            for (; j < n && open > 0; ++j) {
                if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') {
                    --open;
                    ++j;
                } else if (sqlServer && sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') {
                    ++open;
                    ++j;
                }
            }
            if (open > 0) {
                add(SqlToken::Unterminated, start, n);
                return out;
            }
            add(SqlToken::Comment, start, j);
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            add(SqlToken::Word, start, j, sql.mid(start, j - start).toUpper());
            i = j;
            continue;
        }
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(sql[i + 1]))) {
            // Only what makes the number: letters behind it (1UNION) are a word of their own,
            // as a server may read them.
            qsizetype j = i;
            if (c == u'0' && i + 1 < n && (sql[i + 1] == u'x' || sql[i + 1] == u'X')) {
                j = i + 2;
                while (j < n && isHexDigit(sql[j]))
                    ++j;
            } else {
                while (j < n && isDigit(sql[j]))
                    ++j;
                if (j < n && sql[j] == u'.')
                    for (++j; j < n && isDigit(sql[j]);)
                        ++j;
                // An exponent is taken only when a digit follows e and its optional sign: "1.5E-3"
                // is one number, while in "2ex" the letters start a word.
                if (j + 1 < n && (sql[j] == u'e' || sql[j] == u'E')) {
                    qsizetype k = j + 1;
                    if (sql[k] == u'+' || sql[k] == u'-') ++k;
                    if (k < n && isDigit(sql[k])) {
                        j = k;
                        while (j < n && isDigit(sql[j]))
                            ++j;
                    }
                }
            }
            add(SqlToken::Number, start, j);
            i = j;
            continue;
        }
        // A closing parenthesis gets the depth of its opening one: in f(a), the f, ( and ) are at
        // 0 and the a is at 1.
        if (c == u')') --depth;
        // Any other character, including each half of <= or <>, is a one-character symbol.
        add(SqlToken::Symbol, start, i + 1);
        if (c == u'(') ++depth;
        ++i;
    }
    return out;
}

} // namespace tavio
