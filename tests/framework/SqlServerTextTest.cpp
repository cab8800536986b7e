// Statements the session sends in the SQL Server dialect, checked as text. The session runs on an
// embedded database with the SQL Server dialect switched on and records what its connection sees.
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class SqlServerText : public tavio::test::SqlServerTextFixture {};

TEST_F(SqlServerText, AccessTrackingWritesNumbersBehindZero) {
    exec("INSERT INTO [USER] (KODU, ADI) VALUES ('AYSE', 'Ayşe')");
    exec("UPDATE [USER] SET USERID=12 WHERE KODU='AYSE'");
    sdm->UserCode = "AYSE";
    // With no ERISIM row yet, the call reads ERISIM and then inserts; the user id 12 is written as
    // 012 in both statements.
    sdm->TrackAccess("A");
    const QString date = SqlDialect::sqlServer().date(QDate::currentDate());
    const QStringList inserts = seen.filter("INSERT INTO ERISIM");
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_TRUE(inserts[0].startsWith("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (012," +
                                      date + ",'"));
    // The statement ends with branch 0, the status letter and a trailing space.
    EXPECT_TRUE(inserts[0].endsWith("',0,'A') "));
    EXPECT_TRUE(seen.contains("SELECT * FROM ERISIM WHERE USERID=012"));
    seen.clear();
    // The second call finds the row and updates it with the new status letter instead of
    // inserting.
    sdm->TrackAccess("P");
    const QStringList updates = seen.filter("UPDATE ERISIM");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates[0].startsWith("UPDATE ERISIM SET TARIH=" + date + ",SAAT='"));
    EXPECT_TRUE(updates[0].endsWith("',SUBEID=0,STATU='P' WHERE USERID=012"));
}

TEST_F(SqlServerText, OneTimeSchemaStepsAndCounters) {
    // The create step also sends a primary key and a unique constraint on the named key column, as
    // the second expected statement shows.
    sdm->CreateTableOnce("OTEL", "OTEL", "[OTEL] [nvarchar] (50) NOT NULL )");
    sdm->AddColumnOnce("OTEL", "KISISAYI", "INT");
    EXPECT_TRUE(
        seen.contains("if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[OTEL]') and "
                      "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].OTEL ( [OTEL] [nvarchar] "
                      "(50) NOT NULL )"));
    EXPECT_TRUE(seen.contains(
        "ALTER TABLE [dbo].[OTEL] WITH NOCHECK ADD CONSTRAINT [PK_OTEL] PRIMARY KEY  CLUSTERED \t( [OTEL] )"
        "  ON [PRIMARY] ,\tCONSTRAINT [IX_OTEL] UNIQUE  NONCLUSTERED \t(\t\t[OTEL] \t)  ON [PRIMARY] "));
    EXPECT_TRUE(seen.contains(
        "IF NOT EXISTS (SELECT * FROM SYSCOLUMNS INNER JOIN SYSOBJECTS ON SYSOBJECTS.id = SYSCOLUMNS.id  "
        "WHERE SYSCOLUMNS.NAME = 'KISISAYI' AND SYSOBJECTS.name = 'OTEL')  ALTER TABLE [OTEL] ADD KISISAYI "
        "INT"));
    // Guards: the steps run once.
    seen.clear();
    // Repeating the steps sends no ALTER TABLE, even with different column text, so the one-time
    // guard holds.
    sdm->CreateTableOnce("OTEL", "OTEL", "x");
    sdm->AddColumnOnce("OTEL", "KISISAYI", "INT");
    EXPECT_TRUE(seen.filter("ALTER TABLE").isEmpty());

    exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('FATURA', 5)");
    // With the row present, the update uses ISNULL so that a null SIRANO counts up from 0.
    sdm->NextCounter("FATURA");
    EXPECT_TRUE(
        seen.contains("UPDATE SAYACLAR SET SIRANO = ISNULL(SIRANO,0) + 1 WHERE [TABLENAME] = 'FATURA'"));
}

TEST_F(SqlServerText, DataSetStatementsAndLiterals) {
    TDDSet ds;
    TKestromDB server(QStringLiteral("server-text"));
    // The connection is never opened; only statement text is built from it.
    server.setConnectionString(QStringLiteral("DRIVER={FreeTDS};SERVER=x;DATABASE=KESTROM"));
    ds.connection = &server;
    ds.eTableName = "MISAFIR";
    ds.eTop = sdm->ListRecordLimit;
    ds.eFilter = "ADI LIKE " + QuoteSQL(u"AH%");
    ds.eOrder = "ADI";
    // TOP takes ListRecordLimit, the table name is bracketed, and the filter is wrapped in two
    // sets of parentheses.
    EXPECT_EQ(ds.buildSelect(), "SELECT TOP 1000  * FROM [MISAFIR] WHERE ( (ADI LIKE 'AH%') ) ORDER BY ADI ");
    // SQL Server dates are written month.day.year, so 31 December 2008 gives '12.31.2008'.
    EXPECT_EQ(SQLDate(QDate(2008, 12, 31)), "'12.31.2008'");
    EXPECT_EQ(sdm->SQLProgramDate(), "'12.10.2026'");
}

} // namespace
