/*
 * Tests the dialect literals and the session's statement runners. The first two tests need no
 * session: they compare the SQL Server and SQLite texts for dates, times, concatenation and row
 * limits, and check the storage-text parsers. The Runners fixture starts a session and then checks
 * several things: how a text is judged to be a query or a statement, how each RunSQL variant
 * reports a failure, the row tests and lookups, the statement monitor and the trace file.
 */
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QLocale>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

TEST(Dialect, LiteralsOfBothDialects) {
    const SqlDialect& ms = SqlDialect::sqlServer();
    const SqlDialect& lite = SqlDialect::sqlite();
    const QDateTime dt(QDate(2008, 12, 31), QTime(15, 30));
    // SQL Server dates are written month first with dots; SQLite dates are year first with dashes.
    EXPECT_EQ(ms.date(dt.date()), "'12.31.2008'");
    EXPECT_EQ(lite.date(dt.date()), "'2008-12-31'");
    EXPECT_EQ(ms.time(QTime(9, 5, 7)), "'09:05:07'");
    EXPECT_EQ(lite.time(QTime(9, 5, 7)), "'09:05:07'");
    EXPECT_EQ(lite.dateTime(dt), "'2008-12-31 15:30:00'");
    // A midnight date-time is written as the date alone.
    EXPECT_EQ(lite.dateTime(QDateTime(QDate(2008, 12, 31), QTime(0, 0))), "'2008-12-31'");
    EXPECT_EQ(QuoteSQL(u"O'Neil"), "'O''Neil'");
    EXPECT_EQ(ms.concat({"ADRES1", "ADRES2"}), "ADRES1+ADRES2");
    EXPECT_EQ(lite.concat({"ADRES1", "ADRES2"}), "ADRES1||ADRES2");
    EXPECT_EQ(ms.topClause("1000"), "TOP 1000 ");
    EXPECT_EQ(lite.limitClause("1000"), " LIMIT 1000");
    EXPECT_EQ(ms.right("GCISAATI", "8"), "RIGHT(GCISAATI,8)");
    // Numbers never carry the locale's decimal comma.
    const QLocale saved;
    // The default locale is process-wide, so it is saved and restored. The Turkish locale writes
    // decimals with a comma, which SQLFloat must ignore.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(SQLFloat(1234.5), "1234.5");
    // The double 0.1 + 0.2 is not exactly 0.3, yet the text is expected to be "0.3".
    EXPECT_EQ(SQLFloat(0.1 + 0.2), "0.3");
    QLocale::setDefault(saved);
}

TEST(Dialect, StorageTextRoundTrips) {
    EXPECT_EQ(parseStorageDateTime(u"2026-12-12 14:05:09"), QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
    EXPECT_EQ(parseStorageDateTime(u"2026-12-12"), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    // Only year-first storage text parses; a dotted day-first date gives an invalid value.
    EXPECT_FALSE(parseStorageDateTime(u"12.12.2026").isValid());
    // A time is read from a full date-time with a 1899-12-30 date as well as from a bare time.
    EXPECT_EQ(parseStorageTime(u"1899-12-30 08:15:00"), QTime(8, 15));
    EXPECT_EQ(parseStorageTime(u"08:15:00"), QTime(8, 15));
}

class Runners : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
    }
};

// A text counts as a query only when uppercase SELECT starts within its first three characters.
// Zero to two leading blanks pass; three blanks or lowercase do not.
TEST_F(Runners, QueryOrStatementByPositionOfSelect) {
    struct Case {
        const char* sql;
        bool query;
    } cases[] = {{"SELECT 1", true},     {" SELECT 1", true}, {"  SELECT 1", true},
                 {"   SELECT 1", false}, {"select 1", false}, {"INSERT INTO X SELECT 1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TFSDM::isQueryText(c.sql), c.query) << c.sql;
    // Three blanks: executed as a statement, so the shared query stays closed.
    EXPECT_TRUE(sdm->RunSQL("   SELECT 1"));
    EXPECT_FALSE(sdm->q.active());
    EXPECT_TRUE(sdm->RunSQL("  SELECT 2 AS N"));
    EXPECT_EQ(sdm->q.fieldByName(u"N").asInteger(), 2);
}

TEST_F(Runners, ErrorPolicies) {
    // RunSQL: a failing statement goes to the status bar only.
    EXPECT_FALSE(sdm->RunSQL("UPDATE YOKTABLO SET A=1"));
    EXPECT_TRUE(ui.texts().isEmpty());
    ASSERT_FALSE(status.isEmpty());
    // The status line of a failure starts with "0:".
    EXPECT_TRUE(status.back().startsWith("0:"));
    // RunSQL: a failing query is ignored.
    EXPECT_FALSE(sdm->RunSQL("SELECT * FROM YOKTABLO"));
    EXPECT_TRUE(ui.texts().isEmpty());
    // RunSQLW: the statement is reported with its text.
    EXPECT_FALSE(sdm->RunSQLW("UPDATE YOKTABLO SET A=1"));
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].endsWith(" UPDATE YOKTABLO SET A=1"));
    ui.clear();
    // RunSQLL: a failing query is reported twice (with and without the prefix).
    EXPECT_FALSE(sdm->RunSQLL("SELECT * FROM YOKTABLO"));
    const QStringList errors = ui.messages(MsgIcon::Error);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Sorgu Çalışmadı : "));
    EXPECT_FALSE(errors[1].startsWith("Sorgu Çalışmadı"));
    ui.clear();
    // RunSQL2: a failing query is shown as information; a failing statement reaches the caller.
    EXPECT_FALSE(sdm->RunSQL2("SELECT * FROM YOKTABLO"));
    ASSERT_EQ(ui.messages(MsgIcon::Information).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Information)[0].startsWith("Sorgu Çalışmadı : "));
    // RunSQL2 and RunSQL3 throw Error for a failing statement instead of returning false.
    EXPECT_THROW(sdm->RunSQL2("UPDATE YOKTABLO SET A=1"), Error);
    EXPECT_THROW(sdm->RunSQL3("UPDATE YOKTABLO SET A=1"), Error);
    // The busy cursor never stays behind.
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(Runners, RowTestsAndLookups) {
    exec("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')");
    EXPECT_TRUE(sdm->OpenSQL("SELECT * FROM UYRUK WHERE KODU='TC'"));
    // OpenSQL2 returns false when the query finds no row, and OpenSQLQuiet returns false for a
    // missing table without showing anything.
    EXPECT_FALSE(sdm->OpenSQL2("SELECT * FROM UYRUK WHERE KODU='XX'"));
    EXPECT_FALSE(sdm->OpenSQLQuiet("SELECT * FROM YOKTABLO"));
    EXPECT_TRUE(ui.texts().isEmpty());
    EXPECT_EQ(sdm->SQLLookup("SELECT ADI FROM UYRUK WHERE KODU='TC'"), QStringLiteral("TÜRKİYE"));
    // A lookup with no row gives an empty string and leaves the lookup query qL closed.
    EXPECT_EQ(sdm->SQLLookup("SELECT ADI FROM UYRUK WHERE KODU='XX'"), "");
    EXPECT_FALSE(sdm->qL.active());
    EXPECT_DOUBLE_EQ(sdm->SQLLookupNumber("SELECT COUNT(*) FROM UYRUK"), 2);
    // A NULL result counts as 0.
    EXPECT_DOUBLE_EQ(sdm->SQLLookupNumber("SELECT NULL"), 0);
    // OpenNewQuery fills a query owned by the caller, so it stays open apart from the shared ones.
    std::unique_ptr<TDDSet> own;
    EXPECT_TRUE(sdm->OpenNewQuery(own, "SELECT * FROM UYRUK ORDER BY KODU"));
    EXPECT_EQ(own->recordCount(), 2);
}

// Statements reach the status bar only from level 6 on.
TEST_F(Runners, MonitorShowsStatementsAboveLevelFive) {
    QStringList memo;
    sdm->UserLevel = 5;
    sdm->RunSQL("UPDATE UYRUK SET ADI=ADI");
    EXPECT_TRUE(status.filter("UPDATE UYRUK").isEmpty());
    sdm->UserLevel = 6;
    sdm->RunSQL("UPDATE UYRUK SET ADI=ADI WHERE 1=2");
    EXPECT_EQ(status.filter("UPDATE UYRUK SET ADI=ADI WHERE 1=2").size(), 1);
    sdm->sqlMemo = [&](const QString& line) {
        memo << line;
        return true;
    };
    sdm->RunSQL("DELETE FROM UYRUK WHERE 1=2");
    ASSERT_EQ(memo.size(), 1);
    EXPECT_TRUE(memo[0].startsWith("/* ") && memo[0].endsWith(" */ DELETE FROM UYRUK WHERE 1=2\r"));
}

// Trace lines are written only while SqlTraceOn is set. The file is read back from the Actions
// folder and holds a [Liste] line and the statement in double quotes with a trailing blank.
TEST_F(Runners, TraceWritesStatementsWhileOn) {
    sdm->SqlTraceOn = true;
    sdm->RunSQLW("UPDATE UYRUK SET ADI='X' WHERE 1=2");
    sdm->SqlTraceOn = false;
    const QString file = path("Actions/SQL10.12.2026");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("[Liste]"));
    EXPECT_TRUE(text.contains(" Kullanıcı :  \"UPDATE UYRUK SET ADI='X' WHERE 1=2 \""));
}

} // namespace
