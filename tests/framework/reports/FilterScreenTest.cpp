// The filter and report screen on a real embedded database: report files, condition rows, sort
// and group, hostile values, the extra condition, the reports menu, and the screen's text file
// against the batch report with the same conditions.
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/ReportOutputs.h"
#include "framework/reports/TFFilitre.h"
#include "framework/reports/TextReport.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace tavio::test {
namespace {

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
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(30), TUTAR FLOAT, "
                            "TARIH DATETIME, ULKE NVARCHAR(3))"));
        exec(QStringLiteral("CREATE TABLE ULKELER (KODU NVARCHAR(3), ADI NVARCHAR(30))"));
        exec(QStringLiteral("INSERT INTO ULKELER VALUES ('TR','Türkiye'),('DE','Almanya'),('FR','Fransa')"));
        exec(QStringLiteral("INSERT INTO SATIS VALUES "
                            "('A1','Ahmet',100,'2026-01-05','TR'),('A2','Ayşe',250,'2026-01-10','DE'),"
                            "('B1','Bora',75.5,'2026-01-15','TR'),('C1','O''Brien',400,'2026-02-01','FR'),"
                            "('C2','Cem',40,'2026-02-03','DE')"));
        writeReport(QStringLiteral("SATIS.RPR"), QString::fromUtf8(kReport));
    }
    void writeReport(const QString& name, const QString& text) {
        QDir().mkpath(path(QStringLiteral("Rpr")));
        QFile f(path(QStringLiteral("Rpr/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    ReportStatement build(const ReportRequest& r, const QString& name = QStringLiteral("SATIS.RPR")) {
        return BuildReportStatement(LoadReportFile(name, false), r, SqlDialect::sqlite(), QDate(2026, 1, 12));
    }
    QStringList codes(const QString& sql) {
        TDDSet ds;
        ds.commandText = sql;
        ds.open();
        QStringList r;
        for (ds.first(); !ds.eof(); ds.next())
            r << ds.fieldByName(u"KODU").asString();
        return r;
    }
    int runBatch(const QStringList& args, QString* err) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
};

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
    text.insert(text.indexOf(u'\n') + 1, QStringLiteral(" 3 \n"));
    writeReport(QStringLiteral("KINDS.RPR"), text);
    const ReportFile kinded = LoadReportFile(QStringLiteral("KINDS.RPR"), false);
    EXPECT_EQ(kinded.outputKind, 3);
    EXPECT_EQ(kinded.layout, plain.layout);

    // Kind 7 without its FR3 design falls back to the spreadsheet.
    text.replace(QStringLiteral(" 3 \n"), QStringLiteral("7\n"));
    writeReport(QStringLiteral("FR.RPR"), text);
    EXPECT_EQ(LoadReportFile(QStringLiteral("FR.RPR"), false).outputKind, 2);

    try {
        LoadReportFile(QStringLiteral("YOK.RPR"), false);
        FAIL() << "a missing report must fail";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Rpr/YOK.RPR Rapor Dosyasi Bulunamadi")))
            << e.message().toStdString();
    }
}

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
         "TARIH   BETWEEN '2026-01-10' AND '2026-02-01'  ",
         {"A2", "B1", "C1"}},
        {{"TARIH", "", "bugun"}, "TARIH   <= '2026-01-12'  ", {"A1", "A2"}},
        {{"CIFT", "500", ""}, "TUTAR*2   >= 500  ", {"A2", "C1"}},
        {{"ULKE", "TR", "TR"}, "ULKE   BETWEEN 'TR' AND 'TR'  ", {"A1", "B1"}},
    };
    for (const Case& c : cases) {
        const ReportStatement st = build({{c.row}, {}, {}, {}});
        EXPECT_EQ(st.condition, QString::fromUtf8(c.condition)) << c.row.field.toStdString();
        EXPECT_TRUE(st.sql.contains(QStringLiteral("WHERE ") + st.condition + QStringLiteral(" AND 1=1")))
            << st.sql.toStdString();
        EXPECT_EQ(codes(st.sql), c.codes) << st.sql.toStdString();
    }
    // Two rows are joined, described in order; rows without a value are skipped.
    const ReportStatement two =
        build({{{"ULKE", "DE", "DE"}, {"KODU", "", ""}, {"TUTAR", "50", ""}}, {}, {}, {}});
    EXPECT_EQ(two.condition, QStringLiteral("ULKE   BETWEEN 'DE' AND 'DE'    AND  TUTAR   >= 50  "));
    EXPECT_EQ(two.description, QStringLiteral(" Koşullar : ULKE: DE .. DE, TUTAR: 50 .. , "));
    EXPECT_EQ(codes(two.sql), QStringList{"A2"});
}

TEST_F(FilterScreen, SortGroupAndExtraCondition) {
    const ReportStatement sorted = build({{}, QStringLiteral("TUTAR DESC"), {}, {}});
    EXPECT_TRUE(sorted.sql.endsWith(QStringLiteral("WHERE 1=1  ORDER BY TUTAR DESC")))
        << sorted.sql.toStdString();
    EXPECT_EQ(codes(sorted.sql), (QStringList{"C1", "A2", "A1", "B1", "C2"}));

    // Grouping sorts by the group field first and marks its token on the detail line.
    const ReportStatement grouped = build({{}, QStringLiteral("KODU"), QStringLiteral("ULKE"), {}});
    EXPECT_TRUE(grouped.sql.endsWith(QStringLiteral(" ORDER BY ULKE,KODU"))) << grouped.sql.toStdString();
    EXPECT_TRUE(grouped.layout.last().contains(QStringLiteral("[^ULKE]")));
    EXPECT_EQ(codes(grouped.sql), (QStringList{"A2", "C2", "C1", "A1", "B1"}));

    // The extra condition follows the rows; an asterisk before a quote is the SQL wildcard.
    const ReportStatement extra =
        build({{{"TUTAR", "50", ""}}, {}, {}, QStringLiteral("AND ADI LIKE \"A*\"")});
    EXPECT_EQ(codes(extra.sql), (QStringList{"A1", "A2"}));
    const ReportStatement alone = build({{}, {}, {}, QStringLiteral("AND ULKE='TR'")});
    EXPECT_EQ(codes(alone.sql), (QStringList{"A1", "B1"}));

    // A second statement behind the condition is refused, and so is writing through the report.
    EXPECT_THROW(build({{}, {}, {}, QStringLiteral("AND 1=1; DELETE FROM SATIS")}), Error);
    EXPECT_NO_THROW(build({{}, {}, {}, QStringLiteral("AND 1=1;")}));
    QString why;
    EXPECT_TRUE(sdm->DB.isReadOnlyQuery(alone.sql, &why)) << why.toStdString();
    EXPECT_FALSE(sdm->DB.isReadOnlyQuery(QStringLiteral("SELECT 1; DELETE FROM SATIS"), &why));
    EXPECT_FALSE(sdm->DB.isReadOnlyQuery(QStringLiteral("DELETE FROM SATIS WHERE 1=1"), &why));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SATIS")).toInt(), 5);
}

TEST_F(FilterScreen, HostileValuesReachSqlQuotedOrAreRefused) {
    struct Case {
        ConditionRow row;
        QString orderBy;
        bool refused;
        QStringList codes;
    };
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
    for (const Case& c : cases) {
        const QString what = c.row.first + c.orderBy;
        try {
            const ReportStatement st = build({{c.row}, c.orderBy, {}, {}});
            EXPECT_FALSE(c.refused) << what.toStdString();
            EXPECT_EQ(codes(st.sql), c.codes) << st.sql.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(c.refused) << what.toStdString() << ": " << e.message().toStdString();
            if (!c.row.field.isEmpty()) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("1. satır"))) << e.message().toStdString();
            }
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SATIS")).toInt(), 5);
    // A statement on the user tables is refused.
    writeReport(QStringLiteral("USR.RPR"), QStringLiteral("SELECT * FROM USERD WHERE 1=1\n{[KODU]}\n"));
    EXPECT_THROW(build({}, QStringLiteral("USR.RPR")), Error);
}

TEST_F(FilterScreen, ScreenLabelsMenuAndTextFileMatchingTheBatchReport) {
    TFFilitre form(QStringLiteral("SATIS.RPR"));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("SATIS LISTESI"));
    EXPECT_EQ(form.TableCB[0]->count(), 7); // an empty choice and the six fields
    EXPECT_EQ(form.outputKind(), 0);

    // A date row: Up from a date steps to the day before and names its weekday.
    form.TableCB[0]->setCurrentText(QStringLiteral("TARIH"));
    form.EDeger[0]->setText(QStringLiteral("06.01.2026"));
    QTest::keyClick(form.EDeger[0], Qt::Key_Up);
    EXPECT_EQ(form.EDeger[0]->text(), QStringLiteral("05.01.2026"));
    EXPECT_EQ(form.EDegerAdi[0]->text(), QStringLiteral("Pazartesi"));
    QTest::keyClick(form.EDeger[0], Qt::Key_A);
    EXPECT_TRUE(form.EDegerAdi[0]->text().isEmpty());
    form.EDeger[0]->setText(QStringLiteral("05.01.2026"));
    form.EDegerS[0]->setText(QStringLiteral("10.01.2026"));
    // Any other row: Down finds the next value in the report's data and its name.
    form.TableCB[1]->setCurrentText(QStringLiteral("ULKE"));
    form.EDeger[1]->setText(QStringLiteral("A"));
    QTest::keyClick(form.EDeger[1], Qt::Key_Down);
    EXPECT_EQ(form.EDeger[1]->text(), QStringLiteral("DE"));
    EXPECT_EQ(form.EDegerAdi[1]->text(), QStringLiteral("Almanya"));
    form.BtnCopy[1]->click();
    EXPECT_EQ(form.EDegerS[1]->text(), QStringLiteral("DE"));
    EXPECT_EQ(form.EDegerSAdi[1]->text(), QStringLiteral("Almanya"));

    // "&4 Dosyaya Ekle" writes the text file the user names.
    form.setOutputKind(3);
    const QString screenFile = path(QStringLiteral("ekran.txt"));
    ui.answerFile(screenFile);
    form.Raporla->click();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    const QStringList lines = ReadCp1254Lines(screenFile);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.join(u'\n').contains(
        QStringLiteral("Koşullar : TARIH: 05.01.2026 .. 10.01.2026, ULKE: DE .. DE")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("Ayşe")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Ahmet")));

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
    form.BitBtn1->click();
    QFile menu(sdm->UserMenuFile);
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(menu.readAll()), QStringLiteral("SATIS LISTESI=SATIS.RPR\r\n"));
    const QList<MenuReport> entries = ReadReportMenus();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].report, QStringLiteral("SATIS.RPR"));
    QMenu reports;
    FillReportsMenu(&reports);
    ASSERT_EQ(reports.actions().size(), 1);
    EXPECT_EQ(reports.actions()[0]->text(), QStringLiteral("SATIS LISTESI"));

    // A hostile value is refused with the row named, and nothing runs.
    form.TableCB[2]->setCurrentText(QStringLiteral("TUTAR"));
    form.EDeger[2]->setText(QStringLiteral("1 OR 1=1"));
    ui.clear();
    form.Raporla->click();
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].startsWith(QStringLiteral("3. satır")));
}

} // namespace
} // namespace tavio::test
