/*
 * Tests the chart data and SQL workbench helpers on in-memory TableCursor rows and plain statement
 * strings, then drives the TFGrafik and TFRaporTas forms over tables created in the SessionFixture
 * database. The form tests must call startSession() before exec or scalar, because the tables live
 * in the session database. The ui recorder captures the information messages the forms post.
 * Refusals arrive as Error exceptions, and their messages are compared word for word or by prefix.
 */
#include "common/SessionFixture.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/reports/ChartData.h"
#include "framework/reports/TableCursor.h"
#include "framework/reports/Workbench.h"
#include "framework/reportscreens/TFGrafik.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "platform/Errors.h"

#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

TEST(ChartData, AxisFieldsBarsOverDatesAndPiesByValue) {
    // Five columns, one of each ReportFieldKind, so the split between the X and Y axes can be
    // checked kind by kind.
    TableCursor rows({{QStringLiteral("ODANO"), ReportFieldKind::Text},
                      {QStringLiteral("GTARIH"), ReportFieldKind::DateTime},
                      {QStringLiteral("KISI"), ReportFieldKind::Integer},
                      {QStringLiteral("TUTAR"), ReportFieldKind::Float},
                      {QStringLiteral("VIP"), ReportFieldKind::Boolean}});
    rows.addRow({QStringLiteral("101"), QStringLiteral("2026-12-12"), 2, 300.0, 1});
    rows.addRow({QStringLiteral("102"), QStringLiteral("2026-12-10"), 1, 100.0, 0});
    rows.addRow({QStringLiteral("103"), QStringLiteral("2026-12-11"), 3, 200.5, 0});
    // chartAxisFields fills both lists through out-pointers: the text, date and boolean columns go
    // to X and the integer and float columns go to Y, each list in column order.
    QStringList x, y;
    chartAxisFields(rows, &x, &y);
    EXPECT_EQ(x, (QStringList{QStringLiteral("ODANO"), QStringLiteral("GTARIH"), QStringLiteral("VIP")}));
    EXPECT_EQ(y, (QStringList{QStringLiteral("KISI"), QStringLiteral("TUTAR")}));

    // A date X field gives bars sorted by date: the 2026-12-10 row comes first, labelled "10 Ara",
    // and the 2026-12-12 row, TUTAR 300, comes last.
    const ChartData bars = buildChartData(rows, QStringLiteral("GTARIH"), QStringLiteral("TUTAR"));
    EXPECT_TRUE(bars.bars);
    ASSERT_EQ(bars.points.size(), 3u);
    EXPECT_EQ(bars.points[0].label, QStringLiteral("10 Ara"));
    EXPECT_EQ(bars.points[2].value, 300.0);

    // A text X field gives a pie whose slices are sorted by value, not by row: KISI 1 (room 102)
    // first and KISI 3 (room 103) last.
    const ChartData pie = buildChartData(rows, QStringLiteral("ODANO"), QStringLiteral("KISI"));
    EXPECT_FALSE(pie.bars);
    ASSERT_EQ(pie.points.size(), 3u);
    EXPECT_EQ(pie.points[0].label, QStringLiteral("102"));
    EXPECT_EQ(pie.points[2].label, QStringLiteral("103"));
    // An X field that the cursor lacks gives an empty point list, not an error.
    EXPECT_TRUE(buildChartData(rows, QStringLiteral("YOK"), QStringLiteral("KISI")).points.empty());
}

TEST(ChartData, SummaryStatementCutsTheOrder) {
    // The trailing ORDER BY is dropped, matched without regard to case. The rest is wrapped as
    // subquery TBL1, grouped by X, with Y summed under its own name. The blank before ORDER BY
    // stays inside the parentheses, while a statement without ORDER BY is wrapped unchanged.
    EXPECT_EQ(
        chartSummarySql(QStringLiteral("SELECT * FROM CIN ORDER BY ODANO"), QStringLiteral("ODANO"),
                        QStringLiteral("KISI")),
        QStringLiteral("SELECT ODANO,SUM(KISI) AS KISI FROM (SELECT * FROM CIN ) AS TBL1 GROUP BY ODANO"));
    // The field names are used exactly as passed, in upper case, even though the statement text is
    // lower case.
    EXPECT_EQ(chartSummarySql(QStringLiteral("select a from t order by a"), QStringLiteral("A"),
                              QStringLiteral("B")),
              QStringLiteral("SELECT A,SUM(B) AS B FROM (select a from t ) AS TBL1 GROUP BY A"));
    EXPECT_EQ(chartSummarySql(QStringLiteral("SELECT * FROM T"), QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("SELECT A,SUM(B) AS B FROM (SELECT * FROM T) AS TBL1 GROUP BY A"));
}

TEST(Workbench, RefusedStatementsAndQueries) {
    // Each row states whether checkWorkbenchStatement throws and whether isWorkbenchQuery sees a
    // query; the two are checked separately.
    const struct {
        const char* sql;
        bool refused;
        bool query;
    } cases[] = {
        {"SELECT * FROM CIN", false, true},
        {"  select * from cin", false, true},
        {"SELECT * FROM USERS", true, true},
        {"delete from config", true, false},
        {"SELECT * FROM FOLYOISL", false, true},
        {"DELETE FROM FOLYOISL WHERE 1=1", true, false},
        {"update folyoisl set TUTAR=0", true, false},
        {"UPDATE CIN SET ODANO='1'", false, false},
        {"TRANSFORM SUM(X) SELECT A FROM T", false, true},
        {"WITH X AS (SELECT 1) SELECT * FROM X", false, false},
    };
    // Per the table, USERS and CONFIG are refused for any statement. FOLYOISL may be read but not
    // deleted or updated, and other tables may be updated. Leading blanks and lower case do not
    // change the result, TRANSFORM counts as a query, and WITH does not.
    for (const auto& c : cases) {
        const QString sql = QLatin1String(c.sql);
        bool refused = false;
        // Only an Error counts as a refusal, and every refusal must carry the same message; any
        // other exception escapes and fails the test.
        try {
            checkWorkbenchStatement(sql);
        } catch (const Error& e) {
            refused = true;
            EXPECT_EQ(e.message(), QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
        }
        EXPECT_EQ(refused, c.refused) << c.sql;
        EXPECT_EQ(isWorkbenchQuery(sql), c.query) << c.sql;
    }
    // The BUGUN placeholder is replaced by the given text as it is, so the caller supplies the
    // quotes.
    EXPECT_EQ(prepareWorkbenchStatement(QStringLiteral("SELECT * FROM CIN WHERE GTARIH=BUGUN"),
                                        QStringLiteral("'2026-12-10'")),
              QStringLiteral("SELECT * FROM CIN WHERE GTARIH='2026-12-10'"));
}

TEST(Workbench, TemplateFromColumns) {
    // Each column is given as field, title, type and a width in pixels; the existing comment below
    // shows how the widths become character counts.
    const QStringList lines =
        workbenchTemplateLines({{QStringLiteral("ODANO"), QStringLiteral("Oda"), FieldType::String, 64},
                                {QStringLiteral("KISI"), QStringLiteral("Kişi"), FieldType::Integer, 40},
                                {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), FieldType::Float, 200},
                                {QStringLiteral("GTARIH"), QStringLiteral("Giriş"), FieldType::DateTime, 80},
                                {QStringLiteral("GIZLI"), QStringLiteral("Gizli"), FieldType::String, 7}});
    // Twelve lines in all: header lines first, then the column title, dash and detail lines at the
    // end.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[1], QStringLiteral("Kestrom"));
    // The date stamp is pushed to the right by 78 blanks.
    EXPECT_EQ(lines[2], QString(78, u' ') + QStringLiteral("Tarih       : [BUGUN   ]"));
    EXPECT_EQ(lines[6], QStringLiteral("                         ............      LİSTESİ  "));
    // ODANO: 64 / 8 = 8; KISI: ">KISI:N" needs 9; TUTAR: 200 pixels give 20; GTARIH: "GTARIH:D" needs 10.
    EXPECT_EQ(lines[9], QStringLiteral("  Oda      Kişi      Tutar                Giriş     "));
    EXPECT_EQ(lines[10], QStringLiteral("  -------- --------- -------------------- ----------"));
    // Each detail token pads its field name to the column width. Text fields are plain, integers
    // take '>' and ':N', floats take '$' and ':N', and dates take ':D'. GIZLI, given 7 pixels,
    // appears on none of the three column lines.
    EXPECT_EQ(lines[11], QStringLiteral("{ [ODANO ] [>KISI:N] [$TUTAR:N          ] [GTARIH:D]}"));
}

using ReportForms = test::SessionFixture;

TEST_F(ReportForms, ChartFormDrawsPieOrBarsAndTheSummary) {
    // The session must be started first, because TG is created in the session database.
    startSession();
    exec(QStringLiteral("CREATE TABLE TG (ODANO NVARCHAR(5), GTARIH DATETIME, KISI INTEGER)"));
    exec(QStringLiteral("INSERT INTO TG VALUES ('101', '2026-12-11', 2), ('101', '2026-12-10', 1), ('102', "
                        "'2026-12-10', 4)"));
    TDDSet q;
    q.commandText = QStringLiteral("SELECT * FROM TG ORDER BY ODANO");
    q.open();
    // The form reads the TDDSet that is already open; FormShow fills the field lists and draws the
    // first chart.
    TFGrafik form(&q);
    form.FormShow();
    // Only ODANO and GTARIH are offered for X; KISI, the only numeric column, is the default Y.
    EXPECT_EQ(form.cbXFields->count(), 2);
    EXPECT_EQ(form.cbYFields->currentText(), QStringLiteral("KISI"));
    // The default X field is text, so the chart is one QPieSeries with a slice per row, three in
    // all.
    EXPECT_FALSE(form.chartData().bars);
    EXPECT_EQ(form.chartData().points.size(), 3u);
    ASSERT_EQ(form.GChart->chart()->series().size(), 1);
    EXPECT_NE(qobject_cast<QPieSeries*>(form.GChart->chart()->series().first()), nullptr);
    // Index 1 switches to the summary, which groups by ODANO: room 101's rows add up to 2 + 1 = 3,
    // which leaves two points.
    form.tcDetayOzet->setCurrentIndex(1);
    ASSERT_EQ(form.chartData().points.size(), 2u);
    EXPECT_EQ(form.chartData().points[0].label, QStringLiteral("101"));
    EXPECT_EQ(form.chartData().points[0].value, 3.0);
    form.tcDetayOzet->setCurrentIndex(0);
    // Back on the detail tab with GTARIH as X, the chart becomes bars sorted by date. Both
    // 2026-12-10 rows come before 2026-12-11. The first point is room 101's KISI 1, because the
    // statement orders by ODANO.
    form.cbXFields->setCurrentText(QStringLiteral("GTARIH"));
    EXPECT_TRUE(form.chartData().bars);
    ASSERT_EQ(form.chartData().points.size(), 3u);
    EXPECT_EQ(form.chartData().points[0].value, 1.0);
    EXPECT_EQ(form.chartData().points[2].label, QStringLiteral("11 Ara"));
}

TEST_F(ReportForms, WorkbenchRunsTheFirstLineAndWritesATemplate) {
    startSession();
    // A logged-in user at level 7 may run changing statements; eUserCode is the name the change
    // log records.
    sdm->LoggedIn = true;
    sdm->UserCode = sdm->RightsCode = QStringLiteral("S");
    sdm->UserLevel = 7;
    sdm->DB.eUserCode = QStringLiteral("S (kasa1)");
    exec(QStringLiteral("CREATE TABLE TW (ADI NVARCHAR(20), ADET INTEGER)"));
    exec(QStringLiteral("INSERT INTO TW VALUES ('Bir', 1), ('İki', 2)"));
    TFRaporTas form;
    // Building a template before any statement has run only shows an information message.
    form.BuildTemplate();
    EXPECT_EQ(ui.messages(MsgIcon::Information).value(0),
              QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    // Only the first line of the memo runs; the second line is plain text.
    form.MM->setPlainText(QStringLiteral("SELECT * FROM TW\nikinci satır"));
    form.RunSql();
    EXPECT_EQ(form.qRapor->recordCount(), 2);
    // The status line and the title come from the result: a row count of 2 and the table name TW.
    EXPECT_EQ(form.LStatus->text(), QStringLiteral(" Listelenen  : 2"));
    EXPECT_EQ(form.edBaslik->text(), QStringLiteral("TW Listesi"));
    form.BuildTemplate();
    const QStringList lines = form.MM->toPlainText().split(u'\n');
    EXPECT_EQ(lines.value(3), QStringLiteral("Kestrom"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("{ [ADI")));
    // Any statement that touches USERS is refused with an Error.
    form.MM->setPlainText(QStringLiteral("DELETE FROM USERS"));
    EXPECT_THROW(form.RunSql(), Error);
    // An ordinary UPDATE on an unprotected table runs: two rows set to 5 give a sum of 10.
    form.MM->setPlainText(QStringLiteral("UPDATE TW SET ADET = 5"));
    form.RunSql();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ADET) FROM TW")).toInt(), 10);
    EXPECT_TRUE(ui.messages(MsgIcon::Information).contains(QStringLiteral("İşlem Başarıyla Tamamlandı")));
    // The change stays in the change log with its user and statement.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [USER]||'|'||ISLEM||'|'||ICERIK1 FROM LOG WHERE ISLEM='SQL'"))
                  .toString(),
              QStringLiteral("S (kasa1)|SQL|UPDATE TW SET ADET = 5"));
    // A user without the right changes nothing.
    sdm->UserLevel = 2;
    // At level 2 the same kind of UPDATE throws, and the sum stays 10.
    form.MM->setPlainText(QStringLiteral("UPDATE TW SET ADET = 7"));
    EXPECT_THROW(form.RunSql(), Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(ADET) FROM TW")).toInt(), 10);
    // The level is restored before SaveDesign, so only the title can cause the refusal.
    sdm->UserLevel = 7;
    // A design title that climbs out of its folder is refused.
    form.edBaslik->setText(QStringLiteral("../../Database"));
    EXPECT_THROW(form.SaveDesign(), Error);
}

// The workbench may change data, but the database's own check keeps every statement away from
// the users and the settings, however the text hides them, and refuses statements that copy or
// attach files.
TEST_F(ReportForms, WorkbenchStatementsNeverReachUsersOrSettings) {
    startSession();
    exec(QStringLiteral("CREATE TABLE TW (ADI NVARCHAR(20), ADET INTEGER)"));
    // KISILER shows USER columns under another name, so the table name never appears in the
    // statement text.
    exec(QStringLiteral("CREATE VIEW KISILER AS SELECT KODU, SIFRESI FROM [USER]"));
    TFRaporTas form;
    const struct {
        const char* sql;
        const char* message;
    } refused[] = {
        // The names are nowhere in the text: a view reads them.
        {"SELECT * FROM KISILER", "Bu tablolarla bu islemler yapilamaz"},
        {"INSERT INTO TW (ADI) SELECT SIFRESI FROM KISILER", "Bu tablolarla bu islemler yapilamaz"},
        {"WITH k AS (SELECT * FROM KISILER) SELECT * FROM k", "Bu tablolarla bu islemler yapilamaz"},
        // A copy of the whole database, or another file, would carry them too.
        {"VACUUM INTO 'kopya.db'", "Bu tür komut burada çalıştırılamaz (VACUUM)"},
        {"ATTACH 'baska.db' AS b", "Bu tür komut burada çalıştırılamaz"},
    };
    // Each statement must throw; reaching ADD_FAILURE means it ran. Messages are compared by
    // prefix, so extra detail after the shown text is allowed.
    for (const auto& c : refused) {
        form.MM->setPlainText(QString::fromUtf8(c.sql));
        try {
            form.RunSql();
            ADD_FAILURE() << c.sql << " ran";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    // VACUUM INTO left no copy in the fixture folder, and the INSERT that read from KISILER added
    // no row.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("kopya.db"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TW")).toInt(), 0);
    // What the workbench runs is told whether it changes data.
    EXPECT_TRUE(checkWorkbenchStatement(sdm->DB, QStringLiteral("UPDATE TW SET ADET = 5")).changesData);
    EXPECT_FALSE(checkWorkbenchStatement(sdm->DB, QStringLiteral("SELECT * FROM TW")).changesData);
}

} // namespace
