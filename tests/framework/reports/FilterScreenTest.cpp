// The filter and report screen on a real embedded database: report files, condition rows, sort
// and group, hostile values, the extra condition, the reports menu, the screen's text file against
// the batch report with the same conditions, every output kind, the design page and the designer,
// and the captions of a user of another language.
#include "app/Wiring.h"
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reports/ChartData.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/ReportContext.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reports/ReportFiles.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFCikti.h"
#include "framework/reportscreens/TFFilitre.h"
#include "framework/reportscreens/TFGrafik.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "framework/reportscreens/TFReportDesigner.h"
#include "framework/reportscreens/TextReport.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace tavio::test {
namespace {

// This is a report file. The first line is the SQL statement, and its WHERE 1=1 is where the
// screen's conditions go. The following lines are the layout: the title line, column headings, and
// the braced detail line. Each bracketed token names a field, optionally with :N or :D. Only
// fields that appear as tokens become report fields, so ULKEADI is selected but is not one.
const char* const kReport = "SELECT KODU, ADI, TUTAR, TARIH, ULKE, (SELECT ADI FROM ULKELER WHERE "
                            "ULKELER.KODU=SATIS.ULKE) AS ULKEADI, "
                            "TUTAR*2 AS CIFT FROM SATIS WHERE 1=1 ORDER BY KODU\n"
                            "          SATIS LISTESI\n"
                            "\n"
                            " Kod   Adi          Tutar    Tarih      Ulke\n"
                            " ----- ------------ -------- ---------- ----\n"
                            "{[KODU ] [ADI         ] [>TUTAR:N] [TARIH:D   ] [ULKE] [CIFT:N ]}\n";

class FilterScreen : public SessionFixture {
protected:
    // The base SetUp runs first and the session is started before any table is created.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(30), TUTAR FLOAT, "
                            "TARIH DATETIME, ULKE NVARCHAR(3))"));
        exec(QStringLiteral("CREATE TABLE ULKELER (KODU NVARCHAR(3), ADI NVARCHAR(30))"));
        exec(QStringLiteral("INSERT INTO ULKELER VALUES ('TR','Türkiye'),('DE','Almanya'),('FR','Fransa')"));
        // B1 carries a time of day, which the date range tests rely on. The doubled quote stores
        // the name O'Brien.
        exec(QStringLiteral(
            "INSERT INTO SATIS VALUES "
            "('A1','Ahmet',100,'2026-01-05','TR'),('A2','Ayşe',250,'2026-01-10','DE'),"
            "('B1','Bora',75.5,'2026-01-15 10:30:00','TR'),('C1','O''Brien',400,'2026-02-01','FR'),"
            "('C2','Cem',40,'2026-02-03','DE')"));
        writeReport(QStringLiteral("SATIS.RPR"), QString::fromUtf8(kReport));
    }
    // Writes the text as UTF-8 under Rpr/ in the home folder and creates the folder first. The
    // ASSERT only leaves this helper, not the test.
    void writeReport(const QString& name, const QString& text) {
        QDir().mkpath(path(QStringLiteral("Rpr")));
        QFile f(path(QStringLiteral("Rpr/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Loads the report file and builds its statement for SQLite. The date passed here is what
    // "bugun" resolves to in the row-kind test's expected condition.
    ReportStatement build(const ReportRequest& r, const QString& name = QStringLiteral("SATIS.RPR")) {
        return BuildReportStatement(LoadReportFile(name, false), r, SqlDialect::sqlite(), QDate(2026, 1, 12));
    }
    // Runs the SQL on the session database and returns the KODU column in result order, so each
    // expectation also checks the ordering.
    QStringList codes(const QString& sql) {
        TDDSet ds;
        ds.commandText = sql;
        ds.open();
        QStringList r;
        for (ds.first(); !ds.eof(); ds.next())
            r << ds.fieldByName(u"KODU").asString();
        return r;
    }
    // Runs the separate batch binary with --home set to this test's home folder, so it reads the
    // same reports and database. It waits up to 120 seconds and returns the exit code, with stderr
    // copied out for the failure message.
    int runBatch(const QStringList& args, QString* err) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
};

TEST_F(FilterScreen, AReportRunsWithoutTheScreen) {
    const ReportFile file = LoadReportFile(QStringLiteral("SATIS.RPR"), false);
    ReportRequest r;
    r.rows = {{QStringLiteral("ULKE"), QStringLiteral("TR"), QStringLiteral("TR")}};
    // One ULKE row from TR to TR, so only A1 and B1 pass.
    const ReportStatement st = BuildReportStatement(file, r, SqlDialect::sqlite(), QDate(2026, 1, 12));
    QStringList delivered;
    QString title, conditions, condition;
    // The context is taken from the current session.
    const ReportContext context = SessionReportContext(*sdm);
    // The callback receives the open dataset. While it runs, the report session holds the title,
    // the condition description and the SQL condition of this statement.
    RunReportStatement(context, file, st, [&](TDDSet& rows) {
        for (rows.first(); !rows.eof(); rows.next())
            delivered << rows.fieldByName(u"KODU").asString();
        title = reportSession().ReportTitle;
        conditions = reportSession().ReportConditions;
        condition = reportSession().FilterCondition;
    });
    EXPECT_EQ(delivered, (QStringList{"A1", "B1"}));
    EXPECT_EQ(title, QStringLiteral("SATIS LISTESI"));
    EXPECT_EQ(conditions, st.description);
    EXPECT_EQ(condition, st.condition);
    // The condition the engine adds to SQL lines ends with the run.
    EXPECT_TRUE(reportSession().FilterCondition.isEmpty());

    // A statement that returns no rows is executed, and nothing is delivered.
    ReportStatement change;
    // A statement that returns no rows is still executed, but the callback is never called.
    change.sql = QStringLiteral("UPDATE SATIS SET TUTAR=1 WHERE KODU='A1'");
    bool called = false;
    RunReportStatement(context, file, change, [&](TDDSet&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TUTAR FROM SATIS WHERE KODU='A1'")).toInt(), 1);

    // The time limit setting, 300 seconds unless it is a number.
    EXPECT_EQ(ReportTimeoutSeconds(context), 300);
    // The value " 45 " is trimmed before being read as a number, so it gives 45.
    sdm->WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                     QStringLiteral(" 45 "));
    EXPECT_EQ(ReportTimeoutSeconds(context), 45);
    sdm->WriteConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                     QStringLiteral("uzun"));
    EXPECT_EQ(ReportTimeoutSeconds(context), 300);
}

// A report file without an output kind line reports -1. Its title is the first layout line,
// trimmed.
TEST_F(FilterScreen, ReportFileWithAndWithoutTheOutputKindLine) {
    const ReportFile plain = LoadReportFile(QStringLiteral("SATIS.RPR"), false);
    EXPECT_EQ(plain.outputKind, -1);
    EXPECT_EQ(plain.title, QStringLiteral("SATIS LISTESI"));
    EXPECT_EQ(plain.fields, (QStringList{"KODU", "ADI", "TUTAR", "TARIH", "ULKE", "CIFT"}));
    EXPECT_TRUE(plain.isNumeric(QStringLiteral("TUTAR")));
    EXPECT_TRUE(plain.isDate(QStringLiteral("TARIH")));
    EXPECT_FALSE(plain.isNumeric(QStringLiteral("KODU")));
    // The layout goes to Tsr/ without the statement; the file itself is kept in Rprs/.
    EXPECT_EQ(ReadTemplate(QStringLiteral("SATIS.RPR")), plain.layout);
    EXPECT_EQ(plain.layout.first(), QStringLiteral("          SATIS LISTESI"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Rprs/SATIS.RPR"))));

    QString text = QString::fromUtf8(kReport);
    // " 3 " is inserted as the second line. The kind is read with the spaces trimmed, and that
    // line is not part of the layout.
    text.insert(text.indexOf(u'\n') + 1, QStringLiteral(" 3 \n"));
    writeReport(QStringLiteral("KINDS.RPR"), text);
    const ReportFile kinded = LoadReportFile(QStringLiteral("KINDS.RPR"), false);
    EXPECT_EQ(kinded.outputKind, 3);
    EXPECT_EQ(kinded.layout, plain.layout);

    // Kind 7 without its FR3 design falls back to the spreadsheet.
    text.replace(QStringLiteral(" 3 \n"), QStringLiteral("7\n"));
    writeReport(QStringLiteral("FR.RPR"), text);
    EXPECT_EQ(LoadReportFile(QStringLiteral("FR.RPR"), false).outputKind, okSpreadsheet);

    // A missing report throws Error, and the message ends with the relative path and the not-found
    // text.
    try {
        LoadReportFile(QStringLiteral("YOK.RPR"), false);
        FAIL() << "a missing report must fail";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Rpr/YOK.RPR Rapor Dosyasi Bulunamadi")))
            << e.message().toStdString();
    }
}

// The rules shown by the cases below: both values give BETWEEN, only the first gives >=, and only
// the last gives <=. A decimal comma becomes a point (75,5 gives 75.5). Dates in dd.mm.yyyy form
// become ISO text, and the upper date is extended to the last second of its day. CIFT is replaced
// by its expression from the select list, TUTAR*2. The spacing in the expected strings is exact.
TEST_F(FilterScreen, EachConditionRowKindGivesItsWhereAndRows) {
    struct Case {
        ConditionRow row;
        const char* condition;
        QStringList codes;
    };
    const Case cases[] = {
        {{"KODU", "A1", "B1"}, "KODU   BETWEEN 'A1' AND 'B1'  ", {"A1", "A2", "B1"}},
        {{"TUTAR", "100", ""}, "TUTAR   >= 100  ", {"A1", "A2", "C1"}},
        {{"TUTAR", "", "75,5"}, "TUTAR   <= 75.5  ", {"B1", "C2"}},
        {{"TARIH", "10.01.2026", "01.02.2026"},
         "TARIH   BETWEEN '2026-01-10' AND '2026-02-01 23:59:59'  ",
         {"A2", "B1", "C1"}},
        {{"TARIH", "", "bugun"}, "TARIH   <= '2026-01-12 23:59:59'  ", {"A1", "A2"}},
        // A moment on the last day of the range is in it.
        {{"TARIH", "15.01.2026", "15.01.2026"},
         "TARIH   BETWEEN '2026-01-15' AND '2026-01-15 23:59:59'  ",
         {"B1"}},
        {{"CIFT", "500", ""}, "TUTAR*2   >= 500  ", {"A2", "C1"}},
        {{"ULKE", "TR", "TR"}, "ULKE   BETWEEN 'TR' AND 'TR'  ", {"A1", "B1"}},
    };
    // Each case is built alone. Its condition, where it sits in the SQL, and the rows it returns
    // are all checked.
    for (const Case& c : cases) {
        const ReportStatement st = build({{c.row}, {}, {}, {}});
        EXPECT_EQ(st.condition, QString::fromUtf8(c.condition)) << c.row.field.toStdString();
        // The screen's condition is placed straight after WHERE, ahead of the report's own 1=1.
        EXPECT_TRUE(st.sql.contains(QStringLiteral("WHERE ") + st.condition + QStringLiteral(" AND 1=1")))
            << st.sql.toStdString();
        EXPECT_EQ(codes(st.sql), c.codes) << st.sql.toStdString();
    }
    // Two rows are joined, described in order; rows without a value are skipped.
    const ReportStatement two =
        build({{{"ULKE", "DE", "DE"}, {"KODU", "", ""}, {"TUTAR", "50", ""}}, {}, {}, {}});
    // The KODU row has neither value and is skipped. The other two are joined with AND, and the
    // description lists each row as "first .. last", with a missing value left blank.
    EXPECT_EQ(two.condition, QStringLiteral("ULKE   BETWEEN 'DE' AND 'DE'    AND  TUTAR   >= 50  "));
    EXPECT_EQ(two.description, QStringLiteral(" Koşullar : ULKE: DE .. DE, TUTAR: 50 .. , "));
    EXPECT_EQ(codes(two.sql), QStringList{"A2"});
}

TEST_F(FilterScreen, SortGroupAndExtraCondition) {
    const ReportStatement sorted = build({{}, QStringLiteral("TUTAR DESC"), {}, {}});
    // Text sorts in the Turkish alphabet; numbers keep their order.
    EXPECT_TRUE(sorted.sql.endsWith(QStringLiteral("WHERE 1=1  ORDER BY TUTAR COLLATE TURKCE DESC")))
        << sorted.sql.toStdString();
    // In descending TUTAR order: C1 is 400, A2 is 250, A1 is 100, B1 is 75.5 and C2 is 40.
    EXPECT_EQ(codes(sorted.sql), (QStringList{"C1", "A2", "A1", "B1", "C2"}));

    // Grouping sorts by the group field first and marks its token on the detail line.
    const ReportStatement grouped = build({{}, QStringLiteral("KODU"), QStringLiteral("ULKE"), {}});
    EXPECT_TRUE(grouped.sql.endsWith(QStringLiteral(" ORDER BY ULKE COLLATE TURKCE, KODU COLLATE TURKCE")))
        << grouped.sql.toStdString();
    EXPECT_TRUE(grouped.layout.last().contains(QStringLiteral("[^ULKE]")));
    // DE comes first (A2, C2), then FR (C1), then TR (A1, B1). Inside each group the rows are in
    // KODU order.
    EXPECT_EQ(codes(grouped.sql), (QStringList{"A2", "C2", "C1", "A1", "B1"}));

    // The extra condition follows the rows; an asterisk before a quote is the SQL wildcard.
    const ReportStatement extra =
        build({{{"TUTAR", "50", ""}}, {}, {}, QStringLiteral("AND ADI LIKE \"A*\"")});
    // TUTAR >= 50 keeps A1, A2, B1 and C1, and the name pattern then keeps only Ahmet and Ayşe.
    EXPECT_EQ(codes(extra.sql), (QStringList{"A1", "A2"}));
    const ReportStatement alone = build({{}, {}, {}, QStringLiteral("AND ULKE='TR'")});
    EXPECT_EQ(codes(alone.sql), (QStringList{"A1", "B1"}));

    // A second statement behind the condition is refused, and so is writing through the report.
    EXPECT_THROW(build({{}, {}, {}, QStringLiteral("AND 1=1; DELETE FROM SATIS")}), Error);
    EXPECT_NO_THROW(build({{}, {}, {}, QStringLiteral("AND 1=1;")}));
    // CheckReportStatement tests the final SQL against the database: a single SELECT passes.
    EXPECT_NO_THROW(CheckReportStatement(sdm->DB, alone));
    ReportStatement several = alone;
    several.sql = QStringLiteral("SELECT 1; DELETE FROM SATIS");
    // Both more than one statement and a statement that is not a SELECT throw. The unchanged row
    // count afterwards shows that neither ran.
    EXPECT_THROW(CheckReportStatement(sdm->DB, several), Error);
    several.sql = QStringLiteral("DELETE FROM SATIS WHERE 1=1");
    EXPECT_THROW(CheckReportStatement(sdm->DB, several), Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SATIS")).toInt(), 5);
}

// Text values are quoted, so each one is compared as a literal. Numbers, dates, field names and
// sort text are checked instead, and a failing row throws an Error whose message starts with the
// row number.
TEST_F(FilterScreen, HostileValuesReachSqlQuotedOrAreRefused) {
    struct Case {
        ConditionRow row;
        QString orderBy;
        bool refused;
        QStringList codes;
    };
    // O'Brien matches C1 only, so its quote reached SQL doubled. A value starting with a quote
    // character sorts below every code, so every row passes ">=" with it. "A1' OR ..." sorts above
    // "A1", so its BETWEEN range is empty.
    const Case cases[] = {
        {{"ADI", "O'Brien", "O'Brien"}, {}, false, {"C1"}},
        {{"KODU", "'; DROP TABLE SATIS; --", ""}, {}, false, {"A1", "A2", "B1", "C1", "C2"}},
        {{"KODU", "A1' OR '1'='1", "A1"}, {}, false, {}},
        {{"ADI", "", "\"x\" OR 1=1"}, {}, false, {}},
        {{"ADI", "BUGUN*'", ""}, {}, false, {"B1", "C1", "C2"}}, // compared as typed
        {{"TUTAR", "1 OR 1=1", ""}, {}, true, {}},
        {{"TUTAR", "100; DELETE FROM SATIS", ""}, {}, true, {}},
        {{"TARIH", "2026-13-45", ""}, {}, true, {}},
        {{"TARIH", "'2026-01-01' OR 1=1", ""}, {}, true, {}},
        {{"KODU=KODU OR 1", "1", ""}, {}, true, {}},
        {{}, QStringLiteral("KODU; DROP TABLE SATIS"), true, {}},
        {{}, QStringLiteral("(SELECT 1)"), true, {}},
    };
    // Each case is built once. Either it returns the listed rows, or it throws and is marked as
    // refused.
    for (const Case& c : cases) {
        const QString what = c.row.first + c.orderBy;
        try {
            const ReportStatement st = build({{c.row}, c.orderBy, {}, {}});
            EXPECT_FALSE(c.refused) << what.toStdString();
            EXPECT_EQ(codes(st.sql), c.codes) << st.sql.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(c.refused) << what.toStdString() << ": " << e.message().toStdString();
            // Only the cases that have a field check the row prefix of the message, because the
            // sort cases have no row.
            if (!c.row.field.isEmpty()) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("1. satır"))) << e.message().toStdString();
            }
        }
    }
    // The row count is still 5, which shows that none of the hostile values executed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SATIS")).toInt(), 5);
    // A statement on the user tables is refused.
    writeReport(QStringLiteral("USR.RPR"), QStringLiteral("SELECT * FROM USERD WHERE 1=1\n{[KODU]}\n"));
    // Building from a report whose own statement reads USERD throws before anything runs.
    EXPECT_THROW(build({}, QStringLiteral("USR.RPR")), Error);
}

// No condition or statement of a report reads the users or the settings, however it reaches
// them; the refusal comes before anything runs.
TEST_F(FilterScreen, ReportsNeverReadUsersOrSettings) {
    // The view exposes the password column of the user table under another name. The last case
    // reads this view, which the report must still refuse.
    exec(QStringLiteral("INSERT INTO [USER] (KODU, ADI, SIFRESI) VALUES ('ALI', 'Ali', 'acik-sifre')"));
    exec(QStringLiteral("CREATE VIEW KISILER AS SELECT KODU, SIFRESI AS ADI FROM [USER]"));
    writeReport(QStringLiteral("KISI.RPR"),
                QStringLiteral("SELECT KODU, ADI FROM KISILER WHERE 1=1\n{[KODU] [ADI]}\n"));
    // Each case adds an extra condition to SATIS.RPR or opens KISI.RPR, and is paired with the
    // start of the one error message expected. The cases reach the user or configuration tables
    // through a UNION, a subquery, the configuration table, a semicolon placed after a quote
    // inside a bracketed name, and the view.
    const struct {
        const char* report;
        const char* extra;
        const char* message;
    } cases[] = {
        {"SATIS.RPR", "1=0 UNION SELECT USERID,KODU,SIFRESI,NULL,NULL,NULL,NULL FROM [USER] --",
         "Ek Koşullar: Koşul tek bir ifade olmalıdır"},
        {"SATIS.RPR", "AND KODU IN (SELECT KODU FROM [USER] WHERE SIFRESI LIKE 'a%')",
         "Bu tablolarla rapor alinamaz"},
        {"SATIS.RPR", "AND ADI IN (SELECT VALUESTR FROM CONFIG)", "Bu tablolarla rapor alinamaz"},
        {"SATIS.RPR", "AND EXISTS (SELECT 1 AS [x']); DELETE FROM SATIS; --'", "Ek Koşullar: Koşulda \";\""},
        {"KISI.RPR", "", "Bu tablolarla rapor alinamaz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " " + c.extra);
        TFFilitre form(QString::fromUtf8(c.report));
        form.show();
        form.EkWhere->setText(QString::fromUtf8(c.extra));
        // Messages are cleared so that only this click's messages are counted.
        ui.clear();
        form.Raporla->click();
        const QStringList errors = ui.messages(MsgIcon::Error);
        // Exactly one error is shown and no other window opens, so the refusal comes before any
        // output.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8(c.message))) << errors[0].toStdString();
        EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString(); // no output
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SATIS")).toInt(), 5);
}

// A report of the reports menu needs the list right on its name while the rights system is on.
TEST_F(FilterScreen, MenuReportsCheckTheirRight) {
    // The menu entry names the report file. Rights are then switched on for rights code KAT at
    // user level 7.
    ASSERT_TRUE(AddReportToMenu(sdm->UserMenuFile, QStringLiteral("Satışlar"), QStringLiteral("SATIS.RPR")));
    sdm->SecurityOn = true;
    sdm->RightsCode = QStringLiteral("KAT");
    sdm->UserLevel = 7;
    // The USERD row for this code and report has LISTE 0, which is what the refusal below checks.
    exec(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('KAT', 'SATIS.RPR', 0)"));
    QMenu reports;
    // FillReportsMenu builds one action per menu entry; the action is found by its caption.
    FillReportsMenu(&reports);
    const QList<QAction*> actions = reports.actions();
    const auto sales = std::find_if(actions.begin(), actions.end(),
                                    [](const QAction* a) { return a->text() == QStringLiteral("Satışlar"); });
    ASSERT_NE(sales, actions.end());
    ui.clear();
    (*sales)->trigger();
    // Triggering the action shows the refusal message naming the report, and the screen is not
    // opened.
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_EQ(ui.messages(MsgIcon::Error)[0],
              QStringLiteral("SATIS.RPR raporunu almaya yetkili degilsiniz."));
    EXPECT_TRUE(ui.unexpected().isEmpty()); // the screen did not open

    // With LISTE set to 1 the same action opens the filter dialog. The answer records the dialog's
    // object name and rejects it so that the test continues.
    exec(QStringLiteral("UPDATE USERD SET LISTE=1 WHERE KODU='KAT'"));
    bool opened = false;
    ui.clear();
    ui.answerDialog([&](QDialog& d) {
        opened = d.objectName() == QStringLiteral("FFilitre");
        return int(QDialog::Rejected);
    });
    // The entry added above is taken to be the first action in this menu.
    reports.actions()[0]->trigger();
    EXPECT_TRUE(opened);
}

TEST_F(FilterScreen, ScreenLabelsMenuAndTextFileMatchingTheBatchReport) {
    TFFilitre form(QStringLiteral("SATIS.RPR"));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("SATIS LISTESI"));
    // The field box also lists ULKEADI? No: it holds an empty choice plus the six report fields,
    // and ULKEADI is not one of them.
    EXPECT_EQ(form.TableCB[0]->count(), 7); // an empty choice and the six fields
    EXPECT_EQ(form.outputKind(), 0);

    // A date row: Up from a date steps to the day before and names its weekday.
    form.TableCB[0]->setCurrentText(QStringLiteral("TARIH"));
    // On a date row, Up steps one day back from the typed date and shows that day's weekday name.
    form.EDeger[0]->setText(QStringLiteral("06.01.2026"));
    QTest::keyClick(form.EDeger[0], Qt::Key_Up);
    EXPECT_EQ(form.EDeger[0]->text(), QStringLiteral("05.01.2026"));
    EXPECT_EQ(form.EDegerAdi[0]->text(), QStringLiteral("Pazartesi"));
    // A letter key clears the weekday name, since the typed text may no longer be that date.
    QTest::keyClick(form.EDeger[0], Qt::Key_A);
    EXPECT_TRUE(form.EDegerAdi[0]->text().isEmpty());
    form.EDeger[0]->setText(QStringLiteral("05.01.2026"));
    form.EDegerS[0]->setText(QStringLiteral("10.01.2026"));
    // Any other row: Down finds the next value in the report's data and its name.
    form.TableCB[1]->setCurrentText(QStringLiteral("ULKE"));
    // On a row that is not a date, Down looks up the next value after the typed text in the
    // report's data. After "A" that is DE, shown with its name.
    form.EDeger[1]->setText(QStringLiteral("A"));
    QTest::keyClick(form.EDeger[1], Qt::Key_Down);
    EXPECT_EQ(form.EDeger[1]->text(), QStringLiteral("DE"));
    EXPECT_EQ(form.EDegerAdi[1]->text(), QStringLiteral("Almanya"));
    // BtnCopy copies the first value and its name into the last value and name boxes.
    form.BtnCopy[1]->click();
    EXPECT_EQ(form.EDegerS[1]->text(), QStringLiteral("DE"));
    EXPECT_EQ(form.EDegerSAdi[1]->text(), QStringLiteral("Almanya"));

    // "&4 Dosyaya Ekle" writes the text file the user names.
    form.setOutputKind(3);
    // Output kind 3 asks for a file, and the prepared answer gives this path.
    const QString screenFile = path(QStringLiteral("ekran.txt"));
    ui.answerFile(screenFile);
    form.Raporla->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    // The file is read as code page 1254 lines. The description line must list both rows in screen
    // order.
    const QStringList lines = ReadCp1254Lines(screenFile);
    ASSERT_FALSE(lines.isEmpty());
    // Ayşe (A2) is DE and inside the date range, so she is listed. Ahmet (A1) is TR, so he is not.
    EXPECT_TRUE(lines.join(u'\n').contains(
        QStringLiteral("Koşullar : TARIH: 05.01.2026 .. 10.01.2026, ULKE: DE .. DE")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("Ayşe")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Ahmet")));

    // The batch binary gets the same two conditions, each as --kosul field=first..last. It must
    // exit with 0 and write a file equal byte for byte to the screen's file.
    QString err;
    const QString batchFile = path(QStringLiteral("batch.txt"));
    ASSERT_EQ(runBatch({QStringLiteral("--report"), QStringLiteral("SATIS.RPR"), QStringLiteral("--out"),
                        batchFile, QStringLiteral("--kosul"), QStringLiteral("TARIH=05.01.2026..10.01.2026"),
                        QStringLiteral("--kosul"), QStringLiteral("ULKE=DE..DE")},
                       &err),
              0)
        << err.toStdString();
    QFile a(screenFile), b(batchFile);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // "&Menüye Ekle" writes the menu entry; the reports menu reads it back.
    ui.answerYes();
    // After the confirmation, BitBtn1 writes the report's title and file name to the user menu
    // file as title=file with a CRLF line end.
    form.BitBtn1->click();
    QFile menu(sdm->UserMenuFile);
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(menu.readAll()), QStringLiteral("SATIS LISTESI=SATIS.RPR\r\n"));
    // ReadReportMenus must return the new entry, and FillReportsMenu must give one action per
    // entry in the same order, so the entry's index finds its action.
    const QList<MenuReport> entries = ReadReportMenus();
    const auto added = std::find_if(entries.begin(), entries.end(), [](const MenuReport& m) {
        return m.report == QStringLiteral("SATIS.RPR");
    });
    ASSERT_NE(added, entries.end());
    EXPECT_EQ(added->title, QStringLiteral("SATIS LISTESI"));
    QMenu reports;
    FillReportsMenu(&reports);
    ASSERT_EQ(reports.actions().size(), entries.size());
    EXPECT_EQ(reports.actions()[int(added - entries.begin())]->text(), QStringLiteral("SATIS LISTESI"));

    // A hostile value is refused with the row named, and nothing runs.
    form.TableCB[2]->setCurrentText(QStringLiteral("TUTAR"));
    // Row 3 now holds text that is not a number in a numeric field, so the click is refused with a
    // message naming row 3.
    form.EDeger[2]->setText(QStringLiteral("1 OR 1=1"));
    ui.clear();
    form.Raporla->click();
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].startsWith(QStringLiteral("3. satır")));
}

// The designed-report engines and the spreadsheet export as the program installs them, with the
// windows they would open caught for the checks; everything is put back afterwards.
class FilterOutputs : public FilterScreen {
protected:
    // Every hook is saved before wireReports() installs the program's own. Only preview, print and
    // the spreadsheet opener are then replaced by test doubles. TearDown puts all saved hooks
    // back.
    void SetUp() override {
        FilterScreen::SetUp();
        m_preview = DesignedReportHooks::preview;
        m_designer = DesignedReportHooks::openDesigner;
        m_print = DesignedReportHooks::print;
        m_filterOpen = DesignedReportHooks::filterScreenOpen;
        m_spreadsheet = openSpreadsheet;
        m_reportDesigner = stdFormServices().openReportDesigner;
        m_printList = stdFormServices().printList;
        m_workbenchRun = TFRaporTas::openFilterScreen;
        wireReports();
        // The test preview appends the plain text of every rendered page, with a line end after
        // each page, to previewed.
        DesignedReportHooks::preview = [this](const RenderedReport& r, const QString&) {
            for (const RenderedPage& page : r.pages)
                previewed += page.plainText() + u'\n';
        };
        // No output kind in these tests may print; any call fails the test.
        DesignedReportHooks::print = [](const RenderedReport&, bool) { ADD_FAILURE() << "printed"; };
        // Spreadsheets are recorded rather than opened, so a test can read the file back.
        openSpreadsheet = [this](const QString& file) { spreadsheets << file; };
        sdm->UserLevel = 9; // would be asked what to do with a designed report, but for this screen
    }
    void TearDown() override {
        // The designed outputs are cleared first, and then every hook is restored before the base
        // TearDown.
        setDesignedOutputs(nullptr);
        DesignedReportHooks::preview = m_preview;
        DesignedReportHooks::openDesigner = m_designer;
        DesignedReportHooks::print = m_print;
        DesignedReportHooks::filterScreenOpen = m_filterOpen;
        openSpreadsheet = m_spreadsheet;
        stdFormServices().openReportDesigner = m_reportDesigner;
        stdFormServices().printList = m_printList;
        TFRaporTas::openFilterScreen = m_workbenchRun;
        FilterScreen::TearDown();
    }
    // A design listing the codes of the rows, as the designer would save it.
    void writeDesign(const QString& relative, const QMap<QString, QString>& variables = {}) {
        // The variables are stored in the design. There is a single MasterData band with one text
        // object showing frDB's KODU, so each rendered row prints its code.
        ReportDesign d;
        d.variables = variables;
        ReportBand data;
        data.kind = BandKind::MasterData;
        data.name = QStringLiteral("MasterData1");
        ReportObject cell;
        cell.text = QStringLiteral("[frDB.\"KODU\"]");
        cell.rect = QRectF(0, 0, 100, 16);
        data.objects.push_back(cell);
        d.pages.front().bands = {data};
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        d.save(path(relative));
    }
    // A screen with the condition "ULKE: DE .. DE" (rows A2 and C2).
    std::unique_ptr<TFFilitre> germanRows() {
        // The first condition row gets ULKE with DE copied into both boxes.
        auto form = std::make_unique<TFFilitre>(QStringLiteral("SATIS.RPR"));
        form->show();
        QApplication::processEvents();
        form->TableCB[0]->setCurrentText(QStringLiteral("ULKE"));
        form->EDeger[0]->setText(QStringLiteral("DE"));
        form->BtnCopy[0]->click();
        return form;
    }

    // previewed gathers preview text and spreadsheets gathers the files that would be opened.
    // Tests clear both before each run.
    QString previewed;
    QStringList spreadsheets;
    // Kept protected so that a test can put the program's designer back after replacing it.
    decltype(DesignedReportHooks::openDesigner) m_designer; // the program's designer

private:
    decltype(DesignedReportHooks::preview) m_preview;
    decltype(DesignedReportHooks::print) m_print;
    decltype(DesignedReportHooks::filterScreenOpen) m_filterOpen;
    decltype(openSpreadsheet) m_spreadsheet;
    decltype(stdFormServices().openReportDesigner) m_reportDesigner;
    decltype(stdFormServices().printList) m_printList;
    decltype(TFRaporTas::openFilterScreen) m_workbenchRun;
};

// F4 of the workbench keeps each report under its title and asks before replacing another
// text; "&Menüye Ekle" keeps the report in the menu by its name, not by a path.
TEST_F(FilterOutputs, WorkbenchReportsAreKeptByTitleAndAddedToTheMenuByName) {
    // The filter screen hook only records the report name it would open.
    QStringList opened;
    TFRaporTas::openFilterScreen = [&](const QString& report, const QString&) { opened << report; };
    TFRaporTas bench;
    // ShowReport saves the editor's text under Rpr/ with the title as the file name, then opens
    // the filter screen on that name.
    const QString codes = QStringLiteral("SELECT KODU FROM SATIS WHERE 1=1\n   KOD LISTESI\n{[KODU ]}\n");
    bench.edBaslik->setText(QStringLiteral("Kodlar"));
    bench.MM->setPlainText(codes);
    bench.ShowReport();
    bench.edBaslik->setText(QStringLiteral("Adlar"));
    bench.MM->setPlainText(QStringLiteral("SELECT ADI FROM SATIS WHERE 1=1\n   AD LISTESI\n{[ADI  ]}\n"));
    bench.ShowReport();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Kodlar"), QStringLiteral("Adlar")}));
    // Another text under a taken title: "Hayır" keeps the report that was there.
    bench.edBaslik->setText(QStringLiteral("Kodlar"));
    // The text in the editor now differs from the saved Kodlar. Answering No keeps the saved file
    // and opens nothing.
    ui.answerNo();
    bench.ShowReport();
    EXPECT_EQ(opened.size(), 2);
    // The kept file holds the first text, not the one last typed.
    QFile kept(path(QStringLiteral("Rpr/Kodlar")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), codes);
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();

    // The screen opens on the saved name. Its menu entry takes the title from the file's layout,
    // KOD LISTESI.
    TFFilitre form(opened[0]);
    form.show();
    QApplication::processEvents();
    ui.answerYes();
    form.BitBtn1->click();
    // A path under the home folder is kept relative to it.
    ASSERT_TRUE(AddReportToMenu(sdm->UserMenuFile, QString(), path(QStringLiteral("Rpr/Adlar"))));
    // An empty title falls back to the file name. A file under the home folder is stored by its
    // path relative to that folder.
    ASSERT_TRUE(
        AddReportToMenu(sdm->UserMenuFile, QStringLiteral("Satış"), path(QStringLiteral("Ek/SATIS.RPR"))));
    QFile menu(sdm->UserMenuFile);
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(menu.readAll()),
              QStringLiteral("KOD LISTESI=Kodlar\r\nAdlar=Adlar\r\nSatış=Ek/SATIS.RPR\r\n"));
}

TEST_F(FilterOutputs, EveryOutputKindGetsTheFilteredRows) {
    // Design files for both designed kinds are written, so kinds 6 and 7 do not fall back.
    writeDesign(QStringLiteral("FRF/SATIS.FRF"));
    writeDesign(QStringLiteral("FR3/SATIS.FR3"));
    // Each kind: how the test answers the screen's window or file question, and where the rows
    // end up as text.
    struct Case {
        // kind selects the output, answer prepares the test's reply before the click, and output
        // returns the text where that kind's rows ended up.
        int kind;
        std::function<void()> answer;
        std::function<QString()> output;
    };
    QString dialogText;
    // Builds an answer that registers a dialog reply. The reply stores read(d) in dialogText and
    // accepts, so the text can be read after the click.
    const auto dialog = [&](auto read) {
        return [&, read] {
            ui.answerDialog([&, read](QDialog& d) {
                dialogText = read(d);
                return int(QDialog::Accepted);
            });
        };
    };
    // Kind 3 is given this path as its file answer.
    const QString textFile = path(QStringLiteral("liste.txt"));
    const Case cases[] = {
        {0, dialog([](QDialog& d) { return dynamic_cast<TFCikti&>(d).lines().join(u'\n'); }),
         [&] { return dialogText; }},
        {1, [] {}, [&] { return previewed; }},
        {2, [] {},
         [&] {
             // Anything other than exactly one recorded file gives empty text, so the checks below
             // fail.
             if (spreadsheets.size() != 1) return QString();
             return runPython(QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(path).active\n"
                                             "for row in ws.iter_rows(values_only=True):\n"
                                             "    print(' '.join(str(v) for v in row if v is not None))\n"),
                              spreadsheets[0]);
         }},
        {3, [&] { ui.answerFile(textFile); }, [&] { return ReadCp1254Lines(textFile).join(u'\n'); }},
        {4, dialog([](QDialog& d) {
             // FormShow prepares the chart window; then KODU is chosen for the x axis and TUTAR
             // for the y axis, and the chart data points are listed as label=value.
             auto& chart = dynamic_cast<TFGrafik&>(d);
             chart.FormShow();
             chart.cbXFields->setCurrentText(QStringLiteral("KODU"));
             chart.cbYFields->setCurrentText(QStringLiteral("TUTAR"));
             QString points;
             for (const auto& p : chart.chartData().points)
                 points += p.label + u'=' + QString::number(p.value) + u' ';
             return points;
         }),
         [&] { return dialogText; }},
        {5, [] {},
         [&] {
             // The user is told where the file is.
             EXPECT_EQ(ui.messages(MsgIcon::Information),
                       QStringList{QStringLiteral("Liste XML dosyası olarak kaydedildi: ") +
                                   path(QStringLiteral("XMLDosya.XML"))});
             // The XML file is expected in the home folder under this fixed name.
             QFile xml(path(QStringLiteral("XMLDosya.XML")));
             const QString text =
                 xml.open(QIODevice::ReadOnly) ? QString::fromUtf8(xml.readAll()) : QString();
             // Only the part from the data section onward is returned, so the schema above it
             // cannot satisfy or break the row checks.
             return text.mid(text.indexOf(QStringLiteral("<rs:data>"))); // the rows
         }},
        // The older engine asks a user above level 5 what to do even here.
        {6, [&] { ui.answerDialog([](QDialog&) { return int(RSorPreview); }); }, [&] { return previewed; }},
        {7, [] {}, [&] { return previewed; }},
    };
    // These are indexed by kind. Each entry is the text that shows row A2 reached that output.
    const char* const expected[] = {"Ayşe",   "A2\nAyşe",    "A2 Ayşe 250", "Ayşe",
                                    "A2=250", "KODU=\"A2\"", "A2\nC2\n",    "A2\nC2\n"};
    // Designed reports then check the user's right on the shared query: the report's rows stay.
    sdm->WriteConfig(QStringLiteral("Raporlar"),
                     QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("1"));
    // For every kind a fresh screen is built with the same DE condition, and every collector and
    // message list is cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        dialogText.clear();
        previewed.clear();
        spreadsheets.clear();
        ui.clear();
        const auto form = germanRows();
        form->setOutputKind(c.kind);
        // The answer is registered before the click, because the click opens the window or asks
        // for the file.
        c.answer();
        form->Raporla->click();
        EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
        EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty())
            << ui.messages(MsgIcon::Error).join(u'|').toStdString();
        // Each output must contain A2's mark and C2. It must contain none of the codes or names of
        // rows outside DE.
        const QString out = c.output();
        EXPECT_TRUE(out.contains(QString::fromUtf8(expected[c.kind]))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("C2"))) << out.toStdString();
        for (const char* other : {"A1", "B1", "C1", "Ahmet"})
            EXPECT_FALSE(out.contains(QLatin1String(other))) << other << " in\n" << out.toStdString();
    }
}

// With rights on, a USERD row with LISTE 0 on Grafik keeps the chart window shut.
TEST_F(FilterOutputs, ChartWindowNeedsTheRightToIt) {
    sdm->SecurityOn = true;
    sdm->RightsCode = QStringLiteral("MUH");
    exec(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('MUH', 'Grafik', 0)"));
    const auto form = germanRows();
    form->setOutputKind(fkChart);
    form->Raporla->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    // The refusal is shown as information, naming the rights code.
    EXPECT_EQ(
        ui.messages(MsgIcon::Information),
        QStringList{QStringLiteral("MUH Kodlu Grup veya Kullanicinin Grafik Formunu Acma Yetkisi Yok")});
}

TEST_F(FilterOutputs, DesignButtonOpensTheDesignerOnTheFilteredStatement) {
    // Line 2 asks for the newer designed report; its design is there, so "&Dizayn" shows.
    QString text = QString::fromUtf8(kReport);
    text.insert(text.indexOf(u'\n') + 1, QStringLiteral("7\n"));
    writeReport(QStringLiteral("SATIS.RPR"), text);
    // A detail statement without its index fields is prepared all the same, and the user told.
    writeDesign(QStringLiteral("FR3/SATIS.FR3"),
                {{QStringLiteral("SQLD"), QStringLiteral("SELECT * FROM ULKELER")},
                 {QStringLiteral("MFIELD"), QStringLiteral("ULKE")}});
    // The design's variables give a detail statement and a master field but no DFIELD. Preparing
    // still goes ahead, with one information message.
    QStringList opened;
    QString statement;
    // Records the design file opened and the statement in sdm->q at that moment, which is the
    // filtered one.
    DesignedReportHooks::openDesigner = [&](const QString& file) {
        opened << file;
        statement = sdm->q.commandText;
    };
    {
        const auto form = germanRows();
        EXPECT_EQ(form->outputKind(), fkDesign);
        EXPECT_FALSE(form->BDizayn->isHidden());
        form->BDizayn->click();
        ASSERT_EQ(opened, QStringList{path(QStringLiteral("FR3/SATIS.FR3"))});
        // The screen's condition sits after WHERE, ahead of the report's 1=1, in the statement
        // handed to the designer.
        EXPECT_TRUE(statement.contains(QStringLiteral("WHERE ULKE   BETWEEN 'DE' AND 'DE'   AND 1=1")))
            << statement.toStdString();
        EXPECT_EQ(ui.messages(MsgIcon::Information),
                  QStringList{QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?")});
        // Another kind hides the button for a user above level 5, choosing kind 8 shows it again.
        form->CiktiTuru->button(okSpreadsheet)->click();
        // Choosing the spreadsheet kind hides BDizayn for this level 9 user, and choosing fkDesign
        // shows it again.
        EXPECT_TRUE(form->BDizayn->isHidden());
        form->CiktiTuru->button(fkDesign)->click();
        EXPECT_FALSE(form->BDizayn->isHidden());
    }

    // Without a design the button creates one from the base design and says so; the real designer
    // opens on it.
    QFile::remove(path(QStringLiteral("FR3/SATIS.FR3")));
    // The program's designer is put back, so the button opens the real designer dialog.
    DesignedReportHooks::openDesigner = m_designer;
    ui.clear();
    const auto form = germanRows();
    EXPECT_EQ(form->outputKind(), okSpreadsheet); // the FR3 kind without its design
    EXPECT_TRUE(form->BDizayn->isHidden());
    form->CiktiTuru->button(fkDesign)->click();
    ASSERT_FALSE(form->BDizayn->isHidden());
    // The designer's preview lays the design out over the filtered rows, conditions in the heading.
    QString designerTitle, designerPreview;
    // The reply copies the designer's design, adds a KODU cell to its master band, and renders it
    // through previewSource. If previewSource or the master band is missing, it rejects.
    ui.answerDialog([&](QDialog& d) {
        designerTitle = d.windowTitle();
        auto& designer = dynamic_cast<TFReportDesigner&>(d);
        if (!designer.previewSource) return int(QDialog::Rejected);
        // The user puts the code on the master band and looks at the preview.
        ReportDesign design = designer.editor.design;
        // findBand returns null when the design has no such band, and the reply rejects in that
        // case.
        ReportBand* data = design.findBand(BandKind::MasterData);
        if (!data) return int(QDialog::Rejected);
        ReportObject cell;
        cell.text = QStringLiteral("[frDB.\"KODU\"]");
        cell.rect = QRectF(0, 0, 100, 16);
        data->objects.push_back(cell);
        const RenderedReport r = designer.previewSource(design);
        for (const RenderedPage& page : r.pages)
            designerPreview += page.plainText();
        return int(QDialog::Accepted);
    });
    // With no design file, the click creates one from the base design, says so, and opens the
    // designer on it.
    form->BDizayn->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    // The created file exists and loads as a design.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("FR3/SATIS.FR3"))));
    EXPECT_NO_THROW(ReportDesign::load(path(QStringLiteral("FR3/SATIS.FR3"))));
    EXPECT_EQ(
        ui.messages(MsgIcon::Information),
        QStringList{QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")});
    EXPECT_TRUE(designerTitle.contains(QStringLiteral("SATIS.FR3"))) << designerTitle.toStdString();
    EXPECT_TRUE(designerPreview.contains(QStringLiteral("Koşullar : ULKE: DE .. DE")))
        << designerPreview.toStdString();
    EXPECT_TRUE(designerPreview.contains(QStringLiteral("A2\nC2"))) << designerPreview.toStdString();
    EXPECT_FALSE(designerPreview.contains(QStringLiteral("A1"))) << designerPreview.toStdString();
    // Once the designer has closed, the shared query is no longer active and the session's
    // condition text is empty again.
    EXPECT_FALSE(sdm->q.active());
    EXPECT_TRUE(reportSession().ReportConditions.isEmpty());
}

TEST_F(FilterScreen, DateBoxesStepFromTheirDateOrToday) {
    TFFilitre form(QStringLiteral("SATIS.RPR"));
    form.show();
    QApplication::processEvents();
    form.TableCB[0]->setCurrentText(QStringLiteral("TARIH"));
    // The first three cases depend on the current date, so it is read once here.
    const QDate today = QDate::currentDate();
    // typed is what is put in the box, key is the key pressed, and shown is the date expected
    // afterwards. An empty box steps from today, and text that is not a date gives today itself.
    const struct {
        const char* typed;
        Qt::Key key;
        QDate shown;
    } cases[] = {
        {"", Qt::Key_Up, today.addDays(-1)},        {"", Qt::Key_Down, today.addDays(1)},
        {"28.02.2026", Qt::Key_Down, {2026, 3, 1}}, {"1.3.2026", Qt::Key_Up, {2026, 2, 28}},
        {"tarih değil", Qt::Key_Up, today},
    };
    // Both the first and the last box of the row are stepped for every case. Each box's weekday
    // label follows its own date.
    for (const auto& c : cases) {
        for (QLineEdit* box : {form.EDeger[0], form.EDegerS[0]}) {
            box->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(box, c.key);
            EXPECT_EQ(box->text(), c.shown.toString(QStringLiteral("dd.MM.yyyy"))) << c.typed;
        }
        EXPECT_EQ(form.EDegerAdi[0]->text(), WeekdayName(c.shown));
        EXPECT_EQ(form.EDegerSAdi[0]->text(), WeekdayName(c.shown));
    }
    // Left and Right keep the weekday; any other key clears it.
    QTest::keyClick(form.EDeger[0], Qt::Key_Left);
    // Left leaves the weekday label in place, while Backspace clears it.
    EXPECT_EQ(form.EDegerAdi[0]->text(), WeekdayName(today));
    QTest::keyClick(form.EDeger[0], Qt::Key_Backspace);
    EXPECT_TRUE(form.EDegerAdi[0]->text().isEmpty());
}

TEST_F(FilterScreen, DesignPageEditsAndSavesTheReportFile) {
    TFFilitre form(QStringLiteral("SATIS.RPR"));
    form.show();
    QApplication::processEvents();
    // The design page shows the full path of the file and the whole text, SQL line included.
    EXPECT_EQ(form.NRaporAdi->text(), QStringLiteral("Dosya Adi :") + path(QStringLiteral("Rpr/SATIS.RPR")));
    EXPECT_TRUE(form.MMTasarim->toPlainText().startsWith(QStringLiteral("SELECT KODU, ADI")));
    // On page 1 the main button becomes save, the window title becomes the file name, and cb1 is
    // shown.
    form.PC->setCurrentIndex(1);
    EXPECT_EQ(form.Raporla->text(), QStringLiteral("Kayde&t"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("SATIS.RPR"));
    EXPECT_FALSE(form.cb1->isHidden());

    QString text = form.MMTasarim->toPlainText();
    text.replace(QStringLiteral("SATIS LISTESI"), QStringLiteral("SATIS RAPORU"));
    form.MMTasarim->setPlainText(text);
    // "No" keeps the file as it was.
    ui.answerNo();
    // Saving asks first. Answering No leaves the file untouched, so a reload still gives the old
    // title.
    form.Raporla->click();
    EXPECT_EQ(LoadReportFile(QStringLiteral("SATIS.RPR"), false).title, QStringLiteral("SATIS LISTESI"));
    // Answering Yes saves the text, reports it, reloads the screen, and returns it to page 0 with
    // the first page's captions.
    ui.answerYes();
    form.Raporla->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("Yaptığınız Değişiklikler Kaydedildi.")});
    // Saved and loaded again: the new title, back on the first page.
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("SATIS RAPORU"));
    EXPECT_EQ(form.PC->currentIndex(), 0);
    EXPECT_EQ(form.Raporla->text(), QStringLiteral("&Raporla"));
    EXPECT_TRUE(form.cb1->isHidden());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sorgu"));
    EXPECT_EQ(ReadTemplate(QStringLiteral("SATIS.RPR")).first(), QStringLiteral("          SATIS RAPORU"));

    // A click on the extra-condition box opens the report workbench on the whole file.
    QString workbench;
    // The hook is replaced only around the click and restored straight after. It records the text
    // the workbench would open.
    const auto saved = stdFormServices().openReportDesigner;
    stdFormServices().openReportDesigner = [&](const QString& file) { workbench = file; };
    // A click on the extra condition box passes the whole design text, with the new title, to
    // openReportDesigner.
    QTest::mouseClick(form.GroupBox7, Qt::LeftButton, {}, QPoint(4, 4));
    stdFormServices().openReportDesigner = saved;
    EXPECT_EQ(workbench, form.MMTasarim->toPlainText());
    EXPECT_TRUE(workbench.contains(QStringLiteral("SATIS RAPORU")));
}

TEST_F(FilterScreen, DesignPageShowsAWindowsTurkishFileAsItReads) {
    QDir().mkpath(path(QStringLiteral("Rpr")));
    QFile f(path(QStringLiteral("Rpr/SUBE.RPR")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written in code page 1254 with CRLF line ends, unlike the UTF-8 files of the
    // other tests.
    f.write(toCp1254(
        QStringLiteral("SELECT * FROM SATIS WHERE 1=1\r\n   ŞUBE SATIŞ LİSTESİ\r\n{[KODU] [ADI]}\r\n")));
    f.close();
    // Both the title panel and the design editor show the Turkish letters read from that file.
    TFFilitre form(QStringLiteral("SUBE.RPR"));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("ŞUBE SATIŞ LİSTESİ"));
    EXPECT_TRUE(form.MMTasarim->toPlainText().contains(QStringLiteral("ŞUBE SATIŞ LİSTESİ")))
        << form.MMTasarim->toPlainText().toStdString();
    // Saved back, it reads the same.
    form.PC->setCurrentIndex(1);
    ui.answerYes();
    form.Raporla->click();
    // After saving, the file still loads with the same title.
    EXPECT_EQ(LoadReportFile(QStringLiteral("SUBE.RPR"), false).title, QStringLiteral("ŞUBE SATIŞ LİSTESİ"));
}

TEST_F(FilterScreen, CaptionsOfAnotherLanguageComeFromTheCaptionTable) {
    // The rows are keyed by form, component and Turkish caption. LANG1 is used for ENGLISH and
    // LANG2 for GERMAN. The Raporla button has one row per caption, so its translation follows its
    // current text. A row for another form (FBaska) must not apply.
    exec(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME, COMPNAME, CAPTION, LANG1, LANG2) VALUES "
                        "('FFilitre','Raporla','&Raporla','&Report','&Bericht'),"
                        "('FFilitre','Raporla','Kayde&t','&Save',NULL),"
                        "('FFilitre','Vazgec','&Kapat','&Close',NULL),"
                        "('FFilitre','Rapor','Rapor','Report',NULL),"
                        "('FFilitre','Tasarim','&Tasarım','&Design',NULL),"
                        "('FFilitre','Label2','İlk Değer','First Value',NULL),"
                        "('FFilitre','GroupBox7','Ek Koşullar','Extra Conditions',NULL),"
                        "('FFilitre','NRaporAdi','Dosya Adi :','File Name :',NULL),"
                        "('FFilitre','RGCiktiTuru0','&1 Ekran I','Screen I',NULL),"
                        "('FFilitre','RGCiktiTuru2','&3 Excele Gönder','&3 To Excel',NULL),"
                        "('FFilitre','RGCiktiTuru4','Grafik Çiz','&9 - Chart',NULL),"
                        "('FFilitre','RGCiktiTuru6','&7 Tasarım Raporu (FRF)','Designed Report',NULL),"
                        "('FFilitre','Label3','Son Değer','',NULL),"
                        "('FBaska','Vazgec','&Kapat','&Exit',NULL)"));
    // Collects both tab captions, the two buttons, two labels, the group box title, and the eight
    // output kind buttons in order.
    const auto captions = [](TFFilitre& form) {
        QStringList out{form.PC->tabText(0),
                        form.PC->tabText(1),
                        form.Raporla->text(),
                        form.Vazgec->text(),
                        form.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                        form.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                        form.GroupBox7->title()};
        // Kinds 0 to 7 are the eight output choices. Each caption starts with its own number.
        for (int k = 0; k < 8; ++k)
            out << form.CiktiTuru->button(k)->text();
        return out;
    };
    const QStringList turkish{"Rapor",
                              "&Tasarım",
                              "&Raporla",
                              "&Kapat",
                              "İlk Değer",
                              "Son Değer",
                              "Ek Koşullar",
                              "&1 Ekran I",
                              "&2 Ekran II",
                              "&3 Excele Gönder",
                              "&4 Dosyaya Ekle",
                              "&5 Grafik Çiz",
                              "&6 XML Oluştur",
                              "&7 Tasarım Raporu (FRF)",
                              "&8 Tasarım Raporu (FR3)"};
    {
        TFFilitre form(QStringLiteral("SATIS.RPR"));
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(captions(form), turkish);
    }
    sdm->Language = QStringLiteral("ENGLISH");
    TFFilitre form(QStringLiteral("SATIS.RPR"));
    form.show();
    QApplication::processEvents();
    // A translated choice keeps its numeric prefix: "Screen I" gets "&1", and "&9 - Chart" comes
    // out as "&5 Chart". An empty LANG1 (Label3) keeps the Turkish text.
    EXPECT_EQ(captions(form), (QStringList{"Report", "&Design", "&Report", "&Close", "First Value",
                                           "Son Değer", "Extra Conditions", "&1 Screen I", "&2 Ekran II",
                                           "&3 To Excel", "&4 Dosyaya Ekle", "&5 Chart", "&6 XML Oluştur",
                                           "&7 Tasarım Raporu (FRF)", "&8 Tasarım Raporu (FR3)"}));
    // The translated label is still followed by the file's path.
    EXPECT_EQ(form.NRaporAdi->text(), QStringLiteral("File Name :") + path(QStringLiteral("Rpr/SATIS.RPR")));
    form.PC->setCurrentIndex(1);
    // The page switch picks the translation of the button's current caption: &Save on page 1 and
    // &Report on page 0.
    EXPECT_EQ(form.Raporla->text(), QStringLiteral("&Save"));
    form.PC->setCurrentIndex(0);
    EXPECT_EQ(form.Raporla->text(), QStringLiteral("&Report"));
    // The report's own title is never translated; the screen asked nothing.
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("SATIS LISTESI"));
    EXPECT_TRUE(ui.records().empty());

    // Under GERMAN, Raporla has a LANG2 value, but Vazgec's is NULL and stays Turkish.
    sdm->Language = QStringLiteral("GERMAN");
    TFFilitre german(QStringLiteral("SATIS.RPR"));
    german.show();
    QApplication::processEvents();
    EXPECT_EQ(german.Raporla->text(), QStringLiteral("&Bericht"));
    EXPECT_EQ(german.Vazgec->text(), QStringLiteral("&Kapat"));
}

// A picture of the screen with two conditions filled, for looking at it: written only when
// TAVIO_SHOT_DIR names a folder (run under Xvfb with QT_QPA_PLATFORM=xcb).
TEST_F(FilterScreen, PictureWithTwoConditions) {
    // The test is skipped unless the variable names a folder.
    const QString folder = qEnvironmentVariable("TAVIO_SHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TAVIO_SHOT_DIR is not set";
    TFFilitre form(QStringLiteral("SATIS.RPR"));
    form.show();
    // The waits give the window time to be laid out before the picture is taken.
    QTest::qWait(200);
    form.TableCB[0]->setCurrentText(QStringLiteral("TARIH"));
    form.EDeger[0]->setText(QStringLiteral("06.01.2026"));
    // Up and Down step the two date boxes one day each, to widen the range. ULKE then steps to DE
    // and is copied into the last box, and TUTAR is chosen as the sort.
    QTest::keyClick(form.EDeger[0], Qt::Key_Up);
    form.EDegerS[0]->setText(QStringLiteral("09.01.2026"));
    QTest::keyClick(form.EDegerS[0], Qt::Key_Down);
    form.TableCB[1]->setCurrentText(QStringLiteral("ULKE"));
    form.EDeger[1]->setText(QStringLiteral("A"));
    QTest::keyClick(form.EDeger[1], Qt::Key_Down);
    form.BtnCopy[1]->click();
    form.OrderByEdit->setCurrentText(QStringLiteral("TUTAR"));
    form.setOutputKind(3);
    QTest::qWait(300);
    QDir().mkpath(folder);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("filter-screen.png"))));
    // What the picture shows runs as it reads.
    const ReportStatement st = form.BuildStatement();
    // Only A2 is both DE and inside the date range.
    EXPECT_EQ(codes(st.sql), QStringList{"A2"});

    // The same screen for an English user with some captions translated.
    exec(QStringLiteral(
        "INSERT INTO LANGCAPT (FORMNAME, COMPNAME, CAPTION, LANG1) VALUES "
        "('FFilitre','Raporla','&Raporla','&Report'),('FFilitre','Vazgec','&Kapat','&Close'),"
        "('FFilitre','Rapor','Rapor','Report'),('FFilitre','Tasarim','&Tasarım','&Design'),"
        "('FFilitre','Label1','Alan','Field'),('FFilitre','Label2','İlk Değer','From'),"
        "('FFilitre','Label3','Son Değer','To'),('FFilitre','RGCiktiTuru','Çıktı Şekli','Output'),"
        "('FFilitre','RGCiktiTuru0','&1 Ekran I','Screen I'),"
        "('FFilitre','RGCiktiTuru2','&3 Excele Gönder','To Excel'),"
        "('FFilitre','RGCiktiTuru3','&4 Dosyaya Ekle','To File')"));
    // A second screen is built for an English user, after translated rows are added for several
    // captions.
    sdm->Language = QStringLiteral("ENGLISH");
    TFFilitre english(QStringLiteral("SATIS.RPR"));
    english.show();
    QTest::qWait(300);
    ASSERT_TRUE(english.grab().save(QDir(folder).filePath(QStringLiteral("filter-screen-english.png"))));
}

} // namespace
} // namespace tavio::test
