#pragma once
// The tokens of an SQL text as the database reads it: string literals ('...', N'...', X'...'),
// quoted names ([...], "...", and `...` on SQLite), words, numbers, comments and single
// characters. SQL Server's rules differ from SQLite's in two places, so the dialect is given:
// "]]" stands for "]" inside a bracketed name there (SQLite ends the name at the first "]"), and
// block comments nest there. Used to prove what a user-written condition or statement is.
#include <QList>
#include <QString>

namespace tavio {

struct SqlToken {
    enum Kind { Word, QuotedName, String, Number, Comment, Symbol, Unterminated };
    Kind kind = Symbol;
    qsizetype start = 0, length = 0; // in the text
    QString text;                    // the token as written (a quoted name or string with its quotes)
    QString name;                    // Word: upper-case; QuotedName: the name without quotes, upper-case
    int depth = 0;                   // parentheses open before the token
};

// Tokens of sql in order; blanks are left out. An unterminated string, name or comment ends the
// list as one Unterminated token.
QList<SqlToken> sqlTokens(const QString& sql, bool sqlServer);

} // namespace tavio
