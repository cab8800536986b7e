// The guard of conditions and statements users write: on the embedded database the library's
// authorizer during a single-statement prepare, on SQL Server the tokens of the text.
#include "common/SessionFixture.h"
#include "framework/data/SqlTokens.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TKestromDB.h"

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

// Allowed when the check passes, Forbidden when it fails on a protected table, and Refused for any
// other failure.
enum Outcome { Allowed, Forbidden, Refused };

struct Case {
    const char* sql;
    Outcome readOnly; // under StatementPolicy::readOnly()
    Outcome writes;   // under StatementPolicy::writesAllowed()
    bool changesData; // what is not understood as one statement counts as changing data
};

Outcome outcomeOf(const StatementCheck& c) {
    if (c.allowed) return Allowed;
    // forbiddenTable decides between the two failure kinds only once allowed is false.
    return c.forbiddenTable ? Forbidden : Refused;
}

// Checks each case under both policies; changesData is compared only when the read-only outcome is
// not Forbidden, and then both the check's field and changesData() must agree with the case.
void expectCases(TKestromDB& db, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const StatementCheck ro = db.checkStatement(sql, StatementPolicy::readOnly());
        const StatementCheck rw = db.checkStatement(sql, StatementPolicy::writesAllowed());
        EXPECT_EQ(outcomeOf(ro), c.readOnly) << c.sql << ": " << ro.why.toStdString();
        EXPECT_EQ(outcomeOf(rw), c.writes) << c.sql << ": " << rw.why.toStdString();
        if (c.readOnly != Forbidden) {
            EXPECT_EQ(rw.changesData, c.changesData) << c.sql;
            EXPECT_EQ(db.changesData(sql), c.changesData) << c.sql;
        }
        // Invariant: a check is allowed exactly when it gives no reason.
        EXPECT_EQ(ro.allowed, ro.why.isEmpty()) << c.sql;
    }
}

class StatementGuard : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        // A view over USER lets the cases show that reading through the view is forbidden just
        // like reading USER directly.
        exec(QStringLiteral("CREATE VIEW KULLANICILAR AS SELECT KODU, SIFRESI FROM [USER]"));
    }
};

TEST_F(StatementGuard, EmbeddedDatabaseSeesEveryTableAStatementReaches) {
    expectCases(
        sdm->DB,
        {
            {"SELECT * FROM MISAFIR", Allowed, Allowed, false},
            {"SELECT AD FROM MISAFIR WHERE 1=1;", Allowed, Allowed, false},
            {"SELECT USERID, KODU FROM [USER]", Forbidden, Forbidden, false},
            {"SELECT MID, AD, SOYAD, NULL FROM MISAFIR WHERE 1=0 UNION SELECT USERID,KODU,SIFRESI,NULL "
             "FROM [USER] --",
             Forbidden, Forbidden, false},
            {"select valuestr from config where keyname like '%Şifre%'", Forbidden, Forbidden, false},
            {"WITH x AS (SELECT * FROM \"USER\") SELECT 1 FROM x", Forbidden, Forbidden, false},
            {"SELECT * FROM KULLANICILAR", Forbidden, Forbidden, false},
            {"SELECT 1 FROM MISAFIR WHERE EXISTS (SELECT 1 FROM main.[USER] WHERE SIFRESI LIKE 'a%')",
             Forbidden, Forbidden, false},
            {"SELECT (SELECT COUNT(*) FROM `CONFIG`) FROM CIN", Forbidden, Forbidden, false},
            {"SELECT 1; DELETE FROM MISAFIR", Refused, Refused, true},
            {"DELETE FROM MISAFIR WHERE MID=0", Refused, Allowed, true},
            {"UPDATE MISAFIR SET AD='x' WHERE MID=0", Refused, Allowed, true},
            {"INSERT INTO MISAFIR (AD) SELECT KODU FROM [USER]", Forbidden, Forbidden, true},
            {"DELETE FROM [USER]", Forbidden, Forbidden, true},
            {"UPDATE CONFIG SET VALUESTR='' ", Forbidden, Forbidden, true},
            {"CREATE TABLE KOPYA AS SELECT * FROM [USER]", Forbidden, Forbidden, true},
            {"CREATE TABLE NOTLAR (A INTEGER)", Refused, Allowed, true},
            {"ATTACH 'baska.db' AS b", Refused, Refused, true},
            {"VACUUM INTO 'kopya.db'", Refused, Refused, true},
            {"PRAGMA writable_schema=1", Refused, Refused, true},
            {"CREATE TRIGGER t AFTER INSERT ON CIN BEGIN SELECT 1; END", Refused, Refused, true},
            {"BEGIN", Refused, Refused, true},
            {"SELEC * FROM MISAFIR", Refused, Refused, true},
            {"", Refused, Refused, false},
        });
    // A statement the database cannot read is told apart: it fails as it runs.
    const StatementCheck misspelt =
        sdm->DB.checkStatement(QStringLiteral("SELEC * FROM MISAFIR"), StatementPolicy::readOnly());
    // A syntax error is marked notUnderstood and carries the library's message, whereas two valid
    // statements are refused without that mark.
    EXPECT_TRUE(misspelt.notUnderstood);
    EXPECT_TRUE(misspelt.why.contains(QStringLiteral("syntax error"))) << misspelt.why.toStdString();
    EXPECT_FALSE(sdm->DB.checkStatement(QStringLiteral("SELECT 1; SELECT 2"), StatementPolicy::readOnly())
                     .notUnderstood);
    // Nothing was run.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("kopya.db"))));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('NOTLAR','KOPYA')")).toInt(),
        0);
    // The tables a statement reads, views and sub-queries included.
    const StatementCheck c =
        sdm->DB.checkStatement(QStringLiteral("SELECT * FROM CIN WHERE MID1 IN (SELECT MID FROM MISAFIR)"),
                               StatementPolicy::readOnly());
    // tables lists every table the statement reads, here CIN and the MISAFIR of the sub-query;
    // isQuery marks the text as a query.
    EXPECT_TRUE(c.tables.contains(QStringLiteral("CIN")) && c.tables.contains(QStringLiteral("MISAFIR")));
    EXPECT_TRUE(c.isQuery);
}

TEST_F(StatementGuard, AListMayFilterItsOwnTableButNeverItsPasswords) {
    // USER is exempted as the list's own table, so plain conditions on its columns pass.
    const StatementPolicy own = StatementPolicy::readOnly().exceptTable(QStringLiteral("USER"));
    EXPECT_TRUE(
        sdm->DB.checkCondition(QStringLiteral("[USER]"), QStringLiteral("GRUBU='GENEL'"), own).allowed);
    const StatementCheck hash =
        sdm->DB.checkCondition(QStringLiteral("[USER]"), QStringLiteral("SIFRESI LIKE '$tavio%'"), own);
    // A condition on SIFRESI is still reported as a forbidden table despite the exemption.
    EXPECT_TRUE(hash.forbiddenTable) << hash.why.toStdString();
    // A sub-query into CONFIG stays forbidden, because only USER was exempted.
    EXPECT_TRUE(sdm->DB
                    .checkCondition(QStringLiteral("[USER]"),
                                    QStringLiteral("KODU IN (SELECT KEYNAME FROM CONFIG)"), own)
                    .forbiddenTable);
}

// Conditions: one expression of the dialect, then the statement around it as above.
TEST_F(StatementGuard, AConditionIsOneExpression) {
    struct Condition {
        const char* text;
        bool allowed;
    };
    // The refused texts show that a condition must stay one expression: no second statement after
    // a quoted name that ends in a quote, no UNION or closing parenthesis that escapes the WHERE,
    // no comment, ORDER BY or LIMIT, and no unclosed quote or parenthesis. A sub-query into USER
    // is refused as well.
    const Condition conditions[] = {
        {"AD LIKE 'A%' AND (SOYAD = 'O''Neil' OR SOYAD IS NULL)", true},
        {"EXISTS (SELECT 1 FROM CIN WHERE CIN.MID1 = MISAFIR.MID)", true},
        {"AD = ';--'", true},
        {"[AD;--] IS NULL", false}, // no such column: the database refuses it
        {"EXISTS (SELECT 1 AS [x']); DELETE FROM MISAFIR; --'", false},
        {"EXISTS (SELECT 1 AS \"x'\"); DELETE FROM MISAFIR; --'", false},
        {"1=0 UNION SELECT USERID,KODU,SIFRESI,NULL,NULL FROM [USER]", false},
        {"1=1) UNION SELECT 1 FROM CIN WHERE (1=1", false},
        {"MNO IN (SELECT USERID FROM [USER])", false},
        {"AD = 'x' -- yorum", false},
        {"AD = 'x' /* yorum */", false},
        {"1=1 ORDER BY 1", false},
        {"1=1 LIMIT 1", false},
        {"AD = 'kapanmamış", false},
        {"(AD = 'x'", false},
    };
    for (const Condition& c : conditions) {
        const StatementCheck check = sdm->DB.checkCondition(
            QStringLiteral("[MISAFIR]"), QString::fromUtf8(c.text), StatementPolicy::readOnly());
        EXPECT_EQ(check.allowed, c.allowed) << c.text << ": " << check.why.toStdString();
    }
    // MISAFIR still exists, so none of the refused texts ran.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='MISAFIR'")).toInt(), 1);
}

TEST(StatementGuardSqlServer, TokensProveOneStatementOverAllowedTables) {
    TKestromDB db(QStringLiteral("guard-mssql"));
    // The named server is never reached; these checks come from the tokens of the text alone.
    db.setConnectionString(QStringLiteral("DRIVER={FreeTDS};SERVER=nowhere;DATABASE=KESTROM"));
    // A nested block comment hides [USER] and is allowed. 1UNION splits into a number and a
    // keyword and is allowed. Two statements are refused with or without a semicolon. SELECT INTO
    // and INSERT pass only with writes. Dynamic SQL, OPENROWSET, DROP and WAITFOR are refused
    // under both policies.
    expectCases(db, {
                        {"SELECT * FROM MISAFIR WHERE 1=1", Allowed, Allowed, false},
                        {"SELECT 1;", Allowed, Allowed, false},
                        {"SELECT a FROM X UNION ALL SELECT b FROM Y", Allowed, Allowed, false},
                        {"WITH c AS (SELECT 1 AS a) SELECT * FROM c", Allowed, Allowed, false},
                        {"SELECT * FROM CIN WITH (NOLOCK) WHERE ODANO = N'101'", Allowed, Allowed, false},
                        {"/* iç /* içe */ [USER] */ SELECT 1", Allowed, Allowed, false},
                        {"SELECT KODU, SIFRESI FROM [USER]", Forbidden, Forbidden, false},
                        {"select * from dbo.[user]", Forbidden, Forbidden, false},
                        {"SELECT * FROM KESTROM..\"USER\"", Forbidden, Forbidden, false},
                        {"SELECT VALUESTR FROM CONFIG", Forbidden, Forbidden, false},
                        {"SELECT name, password_hash FROM sys.sql_logins", Forbidden, Forbidden, false},
                        {"SELECT 1 SELECT * FROM CIN", Refused, Refused, true},
                        {"SELECT 1; SELECT 2", Refused, Refused, true},
                        {"SELECT 1 AS [x']; DELETE FROM MISAFIR; --'", Refused, Refused, true},
                        {"SELECT 1 AS [x]]']; DELETE FROM MISAFIR; --'", Refused, Refused, true},
                        {"SELECT 1UNION SELECT 2", Allowed, Allowed, false},
                        {"SELECT * INTO KOPYA FROM CIN", Refused, Allowed, true},
                        {"UPDATE MISAFIR SET AD='x' WHERE MNO=1", Refused, Allowed, true},
                        {"UPDATE MISAFIR SET AD='x' DELETE FROM CIN", Refused, Refused, true},
                        {"INSERT INTO KOPYA SELECT * FROM CIN", Refused, Allowed, true},
                        {"DELETE FROM MISAFIR WHERE MNO=1", Refused, Allowed, true},
                        {"EXEC('SEL'+'ECT * FROM [US'+'ER]')", Refused, Refused, true},
                        {"SELECT * FROM OPENROWSET('SQLNCLI','x','SELECT 1')", Refused, Refused, true},
                        {"EXEC sp_executesql N'SELECT 1'", Refused, Refused, true},
                        {"DROP TABLE CIN", Refused, Refused, true},
                        {"SELECT 1 WAITFOR DELAY '0:0:5'", Refused, Refused, true},
                        {"SELECT (1", Refused, Refused, true},
                        {"SELECT 'açık", Refused, Refused, true},
                    });
    // An UPDATE with FROM and JOIN is one statement, and tables lists MISAFIR once and then CIN,
    // whether the name is bracketed or not.
    const StatementCheck update = db.checkStatement(
        QStringLiteral("UPDATE [MISAFIR] SET AD='x' FROM MISAFIR JOIN CIN ON CIN.MID1=MISAFIR.MNO"),
        StatementPolicy::writesAllowed());
    EXPECT_TRUE(update.allowed) << update.why.toStdString();
    EXPECT_EQ(update.tables, (QStringList{"MISAFIR", "CIN"}));
    // Conditions by the same tokens.
    EXPECT_TRUE(db.checkCondition(QStringLiteral("[MISAFIR]"), QStringLiteral("AD LIKE N'A%'"),
                                  StatementPolicy::readOnly())
                    .allowed);
    EXPECT_FALSE(db.checkCondition(QStringLiteral("[MISAFIR]"),
                                   QStringLiteral("EXISTS (SELECT 1 AS [x']); DELETE FROM MISAFIR; --'"),
                                   StatementPolicy::readOnly())
                     .allowed);
    // A sub-query into USER inside a condition is reported as a forbidden table, just as on the
    // embedded database.
    EXPECT_TRUE(db.checkCondition(QStringLiteral("[MISAFIR]"),
                                  QStringLiteral("MNO IN (SELECT USERID FROM [USER])"),
                                  StatementPolicy::readOnly())
                    .forbiddenTable);
}

TEST(SqlTokens, QuotesOfEachDialect) {
    // SQL Server doubles "]" inside a bracketed name; SQLite ends the name at the first "]".
    const QList<SqlToken> ms = sqlTokens(QStringLiteral("[a]]b] 'c''d' N'e' -- f\n1.5e3x"), true);
    ASSERT_EQ(ms.size(), 6);
    EXPECT_EQ(ms[0].kind, SqlToken::QuotedName);
    EXPECT_EQ(ms[0].name, QStringLiteral("A]B"));
    EXPECT_EQ(ms[1].kind, SqlToken::String);
    EXPECT_EQ(ms[1].name, QStringLiteral("c'd"));
    EXPECT_EQ(ms[2].kind, SqlToken::String);
    EXPECT_EQ(ms[3].kind, SqlToken::Comment);
    EXPECT_EQ(ms[4].text, QStringLiteral("1.5e3"));
    EXPECT_EQ(ms[5].name, QStringLiteral("X"));
    // SQLite ends the name at the first ], which gives the name A, then ], b and ]: four tokens.
    const QList<SqlToken> lite = sqlTokens(QStringLiteral("[a]]b]"), false);
    ASSERT_EQ(lite.size(), 4);
    EXPECT_EQ(lite[0].name, QStringLiteral("A"));
    EXPECT_EQ(lite[1].text, QStringLiteral("]"));
    // Block comments nest on SQL Server only.
    EXPECT_EQ(sqlTokens(QStringLiteral("/* /* */ x */"), true).size(), 1);
    EXPECT_EQ(sqlTokens(QStringLiteral("/* /* */ x */"), false).size(), 4);
    // An opening quote with no closing quote gives an Unterminated final token.
    EXPECT_EQ(sqlTokens(QStringLiteral("'x"), false).last().kind, SqlToken::Unterminated);
}

} // namespace
