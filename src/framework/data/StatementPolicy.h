#pragma once
// What a condition or statement written by a user (report files and their extra conditions,
// the standard form's extra filter, the report workbench, SQL lines of text templates, detail
// statements of designs) may do, and what the check found. TKestromDB::checkStatement and
// checkCondition do the checking: on SQLite through the library's authorizer during a prepare of
// exactly one statement (it sees every table and column a statement reaches, views and
// sub-queries included); on SQL Server through the tokens of the text (SqlTokens.h), accepting
// only what they prove.
#include <QString>
#include <QStringList>

namespace tavio {

struct StatementPolicy {
    // Tables nothing may read or change: the users with their password hashes, the settings with
    // the system password hashes, the log of who looked at identity data, and SQL Server's own
    // tables of logins and credentials.
    QStringList forbiddenTables = {QStringLiteral("USER"),          QStringLiteral("CONFIG"),
                                   QStringLiteral("KIMLIKERISIM"),  QStringLiteral("SQL_LOGINS"),
                                   QStringLiteral("SYSLOGINS"),     QStringLiteral("SYSXLOGINS"),
                                   QStringLiteral("LINKED_LOGINS"), QStringLiteral("CREDENTIALS")};
    // Columns nothing may read or change, also where their table is allowed ("TABLE.COLUMN").
    QStringList forbiddenColumns = {QStringLiteral("USER.SIFRESI"), QStringLiteral("CONFIG.VALUESTR")};
    // Statements that change data (or the schema) are accepted; otherwise only queries.
    bool allowWrites = false;

    static StatementPolicy readOnly() { return {}; }
    static StatementPolicy writesAllowed() {
        StatementPolicy p;
        p.allowWrites = true;
        return p;
    }
    // The same with one table allowed (a form's extra filter on the table it lists); its
    // forbidden columns stay forbidden.
    StatementPolicy exceptTable(const QString& table) const {
        StatementPolicy p = *this;
        p.forbiddenTables.removeIf(
            [&](const QString& t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
        return p;
    }
};

struct StatementCheck {
    bool allowed = false;
    // The statement changes data or the schema (whether or not the policy allows that).
    bool changesData = false;
    // The statement returns rows.
    bool isQuery = false;
    // Why it is refused, in Turkish; empty when allowed.
    QString why;
    // A forbidden table or column was reached (why then names it).
    bool forbiddenTable = false;
    // The database could not read the statement (why holds its text): nothing forbidden can run
    // through it, and running it fails the same way, so a runner may let it fail and report that
    // as it reports any failing statement.
    bool notUnderstood = false;
    // Tables (and views) the statement reads or writes, upper-case, once each. On SQL Server the
    // names that stand in the text.
    QStringList tables;
};

} // namespace tavio
