// The report windows as the user sees them: the designer with a list design open, its print
// preview and the chart form. With TAVIO_SCREENSHOT_DIR set, each is saved there as a picture.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/reports/ChartData.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutput.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFGrafik.h"
#include "framework/reportscreens/TFReportDesigner.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// Saves a grab of the widget under the given file name in the folder named by
// TAVIO_SCREENSHOT_DIR. When that variable is unset or empty, nothing is written and the test runs
// the same way.
void keep(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("TAVIO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(dir).filePath(QLatin1String(name)));
}

class ReportScreens : public test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("CREATE TABLE KONAK (ODANO NVARCHAR(5), ADI NVARCHAR(30), GTARIH DATETIME, KISI "
                            "INTEGER, TUTAR FLOAT)"));
        const char* const names[] = {"Ayşe Yılmaz", "Mehmet Demir", "Zeynep Kaya",
                                     "Ali Çelik",   "Elif Şahin",   "Can Öztürk"};
        // The 60 rows cycle through 4 room numbers, 6 names, 12 days, 1 to 3 guests and 7 amounts.
        // For example, i = 7 gives room 104, "Mehmet Demir", day 08, 2 guests and 250 + 0 * 35.5 =
        // 250.
        for (int i = 0; i < 60; ++i)
            exec(QStringLiteral("INSERT INTO KONAK VALUES ('%1', '%2', '2026-12-%3', %4, %5)")
                     .arg(101 + i % 4)
                     .arg(QString::fromUtf8(names[i % 6]))
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 3)
                     .arg(250 + (i % 7) * 35.5));
        // The list layout and the chart form both read this one data set.
        rows.commandText = QStringLiteral("SELECT * FROM KONAK ORDER BY ODANO, ADI");
        rows.open();
        QDir().mkpath(path(QStringLiteral("Tsr")));
        QFile t(path(QStringLiteral("Tsr/KONAK.LST")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The list template is stored in code page 1254 under Tsr. The test then expects the
        // layout step to have produced FR3/KONAK.FR3 for the designer to open.
        t.write(toCp1254(
            QStringLiteral("Kestrom\n\n                 KONAKLAMA LİSTESİ\n\n"
                           " Oda      Adı Soyadı           Giriş        Kişi    Tutar\n"
                           " -------- -------------------- ------------ ------- -----------\n"
                           "{[^ODANO] [ADI               ] [GTARIH    ] [+KISI] [$TUTAR   ]}\n>>>>>>>>>\n")));
    }
    TDDSet rows;
};

TEST_F(ReportScreens, DesignerPreviewAndChart) {
    reportSession().ReportConditions = QStringLiteral("Giriş Tarihi 01.12.2026 - 12.12.2026");
    const RenderedReport report = LayOutListAsDesignedReport(QStringLiteral("KONAK.LST"), &rows);
    // The 60 rows of this template must fill exactly two pages.
    ASSERT_EQ(report.pages.size(), 2u);

    TFReportDesigner designer;
    ASSERT_TRUE(designer.openFile(path(QStringLiteral("FR3/KONAK.FR3"))));
    // Selecting object 1 of band 3 makes the text editor show that object's expression, which the
    // check below expects to be the ADI field reference.
    designer.editor.band = 3;
    designer.editor.object = 1;
    designer.refresh();
    designer.resize(1280, 800);
    designer.show();
    // Processing events lets the shown window lay out and paint before it is checked and grabbed.
    QApplication::processEvents();
    EXPECT_EQ(designer.edText->toPlainText(), QStringLiteral("[frDB.\"ADI\"]"));
    keep(designer, "designer.png");
    designer.hide();

    int previewPages = -1;
    // The handler answers the dialog that previewReport opens. It sizes and shows the dialog, fits
    // the pages to its width, records the page count, saves a picture and accepts.
    ui.answerDialog([&previewPages](QDialog& d) {
        d.resize(1100, 800);
        d.show();
        auto* widget = d.findChild<QPrintPreviewWidget*>();
        widget->setZoomMode(QPrintPreviewWidget::FitToWidth);
        QApplication::processEvents();
        previewPages = widget->pageCount();
        keep(d, "preview.png");
        return int(QDialog::Accepted);
    });
    previewReport(report, QStringLiteral("KONAKLAMA LİSTESİ"));
    EXPECT_EQ(previewPages, 2);

    TFGrafik chart(&rows);
    chart.resize(1100, 700);
    chart.show();
    QApplication::processEvents();
    // With GTARIH on the x axis and TUTAR on the y axis, the chart data must be drawn as bars.
    chart.cbXFields->setCurrentText(QStringLiteral("GTARIH"));
    chart.cbYFields->setCurrentText(QStringLiteral("TUTAR"));
    QApplication::processEvents();
    EXPECT_TRUE(chart.chartData().bars);
    keep(chart, "chart-bars.png");
    chart.cbXFields->setCurrentText(QStringLiteral("ODANO"));
    // With ODANO on the x axis and tab 1 selected, the 60 rows group into their 4 room numbers,
    // hence 4 points.
    chart.tcDetayOzet->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(chart.chartData().points.size(), 4u);
    keep(chart, "chart-pie.png");
    // Leaves the designer's editor holding an empty design with no file before the test ends.
    designer.editor.reset(ReportDesign(), QString());
}

} // namespace
