// The reports a new installation's menu offers, run on each database with a date condition.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/ReportContext.h"
#include "framework/reportscreens/TFFilitre.h"
#include "framework/reportscreens/TextReport.h"

#include <QMenu>

namespace tavio::test {
namespace {

class ShippedReports : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // When the server fixture skips this database, no session is started and no rows are
        // inserted.
        if (IsSkipped()) return;
        startSession();
        exec("INSERT INTO UYRUK (KODU, ADI) VALUES ('DE', 'ALMANYA'), ('TC', 'TÜRKİYE CUMHURİYETİ')");
        exec("INSERT INTO ACENTA (ACENTAID, KODU, ADI) VALUES (1, 'ACN', 'ACENTA BİR')");
        exec("INSERT INTO MISAFIR (MID, ADI, UYRUK) VALUES (1, 'ALİ VELİ', 'TC'), (2, 'HANS MÜLLER', 'DE')");
        // One stay in progress since the 10th, one that arrived on the 5th and left on the 10th.
        exec("INSERT INTO CIN (KNO, ODANO, ACENTA, CITARIHI, COUTTARIHI, MID1, MID2) VALUES "
             "(1, '101', 'ACN', '2026-12-10 00:00:00', '2026-12-12 00:00:00', 1, 2)");
        exec("INSERT INTO COUT (KNO, ODANO, CITARIHI, COUTTARIHI, MID1) VALUES "
             "(2, '102', '2026-12-05 00:00:00', '2026-12-10 00:00:00', 2)");
    }
};

TEST_P(ShippedReports, TheMenuOffersReportsThatRunOnTheDatabase) {
    struct Case {
        const char* title;
        const char* field; // the date the condition is on
        const char* from;
        const char* column;
        QStringList rows;
    };
    // The cases follow the menu's order one to one. Each gives the date field the condition
    // applies to, its start date (the end is always 10.12.2026), the column to read and the values
    // expected in row order.
    const Case cases[] = {
        {"Uyruklara Göre Misafirler", "CITARIHI", "10.12.2026", "ADI", {"HANS MÜLLER", "ALİ VELİ"}},
        {"Acentalara Göre Konaklamalar", "CITARIHI", "10.12.2026", "KISI", {"2"}},
        {"Günün Gelişleri ve Ayrılışları", "TARIH", "10.12.2026", "HAREKET", {"GELİŞ", "AYRILIŞ"}},
        {"Yabancı Misafir İstatistiği", "CITARIHI", "05.12.2026", "ODANO", {"102", "101"}},
    };
    // The menu is read as data here and also built into a real QMenu, whose action must be
    // visible.
    const QList<MenuReport> menu = ReadReportMenus();
    QMenu shown;
    FillReportsMenu(&shown);
    EXPECT_TRUE(shown.menuAction()->isVisible());
    // There must be exactly as many menu reports as cases, since the two are matched by index.
    ASSERT_EQ(menu.size(), int(std::size(cases)));
    for (int i = 0; i < menu.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title);
        EXPECT_EQ(menu[i].title, QString::fromUtf8(c.title));
        // Kept by name, so the home folder can move.
        EXPECT_FALSE(menu[i].report.contains(u'/'));
        const ReportFile file = LoadReportFile(menu[i].report, false);
        EXPECT_FALSE(file.title.isEmpty());
        ReportRequest request;
        request.rows = {
            {QString::fromLatin1(c.field), QString::fromLatin1(c.from), QStringLiteral("10.12.2026")}};
        // The statement is built for the session database's dialect, with 10 December 2026 passed
        // as the date.
        const ReportStatement st =
            BuildReportStatement(file, request, sdm->DB.dialect(), QDate(2026, 12, 10));
        QStringList rows;
        // The callback receives the opened result set and collects the chosen column from every
        // row in order.
        RunReportStatement(SessionReportContext(*sdm), file, st, [&](TDDSet& ds) {
            for (ds.first(); !ds.eof(); ds.next())
                rows << ds.fieldByName(QString::fromLatin1(c.column)).asString();
        });
        // On a mismatch, the generated SQL is printed to help locate the difference.
        EXPECT_EQ(rows, c.rows) << st.sql.toStdString();
    }
}

// Instantiates the parameterised test for the servers the macro provides, so each case runs on
// each database.
INSTANTIATE_SERVER_TESTS(ShippedReports);

} // namespace
} // namespace tavio::test
