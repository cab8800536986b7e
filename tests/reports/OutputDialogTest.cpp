// The output kind dialog, the output dialog with its keys and the printer settings, driven as
// widgets; Windows printing goes to a PDF file that poppler reads back.
#include "framework/reports/TFCikti.h"
#include "framework/reports/TFLCTuru.h"
#include "framework/reports/TFPrnSetup.h"
#include "framework/reports/TextReport.h"
#include "platform/CodePage.h"
#include "reports/ReportFixture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

using namespace tavio;
using tavio::test::ReportFixture;

namespace {

class OutputDialogs : public ReportFixture {};

TEST_F(OutputDialogs, OutputKindDialogStoresTheChosenKind) {
    const struct {
        int start;
        int choose; // -1: "&Kapat"
        int result, kind;
    } cases[] = {{0, 3, QDialog::Accepted, 3}, {2, -1, QDialog::Rejected, 2}, {9, 5, QDialog::Accepted, 5}};
    for (const auto& c : cases) {
        sdm->DefaultOutputKind = c.start;
        TFLCTuru d;
        d.show();
        EXPECT_EQ(d.itemIndex(), c.start <= 5 ? c.start : -1);
        if (c.choose >= 0) {
            d.Items->button(c.choose)->click();
            d.Raporla->click();
        } else {
            d.Vazgec->click();
        }
        EXPECT_EQ(d.result(), c.result);
        EXPECT_EQ(sdm->DefaultOutputKind, c.kind);
    }
}

TEST_F(OutputDialogs, PreviewShowsTheReportAndSavesItWithF1) {
    exec(QStringLiteral("INSERT INTO RT (NO, AD, ADET) VALUES (1, 'Çiğdem', 2)"));
    writeTemplate(QStringLiteral("P.Lst"),
                  {QStringLiteral("Başlık"), QStringLiteral("Ad"), QStringLiteral("{[AD    ] [+ADET]}")});
    open(QStringLiteral("SELECT * FROM RT"));
    sdm->DefaultOutputKind = 0;
    QStringList seen;
    ui.answerDialog([&](QDialog& d) {
        auto& out = dynamic_cast<TFCikti&>(d);
        seen = out.lines();
        EXPECT_EQ(out.caption(), QStringLiteral("P.Lst"));
        EXPECT_TRUE(out.M->font().fixedPitch());
        EXPECT_TRUE(out.M->isReadOnly());
        EXPECT_EQ(out.ESS->text(), QStringLiteral("75"));
        EXPECT_EQ(out.EFB->text(), QStringLiteral("9"));
        ui.answerFile(path(QStringLiteral("kayit.txt")));
        ui.answerYes();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&out, &f1);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(RunTextReport(QStringLiteral("P.Lst"), list.get(), list.get()));
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen[2], QStringLiteral(" Çiğdem         2 "));
    QFile saved(path(QStringLiteral("kayit.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(fromCp1254(saved.readAll()), seen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(ui.questions().last().endsWith(QStringLiteral("kayit.txt Kaydedilsin mi ?")));
}

TEST_F(OutputDialogs, WindowsPrintPagesWithHeaderAndPageFooters) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TFCikti out;
    QStringList lines = {QStringLiteral("Rapor"), QStringLiteral(" Ad        Tutar"),
                         QStringLiteral(" --------- -----")};
    for (int i = 3; i < 100; ++i)
        lines << QStringLiteral(" Satır %1").arg(i);
    out.setLines(lines);
    out.ESS->setText(QStringLiteral("40"));
    const QString pdf = path(QStringLiteral("baski.pdf"));
    ui.answerDialog([&](QDialog& d) {
        QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(out.printWindows());
    EXPECT_TRUE(ui.questions().isEmpty()); // 105 characters or less: portrait without a question
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList pages = text.split(QChar(12), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("Sayfa : %1").arg(n))) << n;
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Ad        Tutar"))); // the page header again
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Satır 40")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Satır 99")));
}

TEST_F(OutputDialogs, PrinterSettingsAreSavedAndReachTheOpenOutputDialog) {
    TFCikti out;
    TFPrnSetup setup;
    setup.show();
    EXPECT_EQ(setup.WinSatS->currentText(), QStringLiteral("75"));
    EXPECT_EQ(setup.DosKoyu->text(), QStringLiteral("027014"));
    setup.WinSatS->setCurrentText(QStringLiteral("60"));
    setup.WinFontSize->setText(QStringLiteral("11"));
    setup.DosDar->clear();
    setup.RGCikti->button(3)->click();
    setup.BtnPost->click();
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_EQ(sdm->ReadStationConfig(QStringLiteral("Printer"),
                                     QStringLiteral("Windows Çıktısında Satır Sayısı"), QString()),
              QStringLiteral("60"));
    EXPECT_EQ(sdm->ReadStationConfig(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Dar Yazı Modu"),
                                     QStringLiteral("x")),
              QString());
    EXPECT_EQ(sdm->DefaultOutputKind, 3);
    EXPECT_EQ(out.ESS->text(), QStringLiteral("60"));
    EXPECT_EQ(out.EFB->text(), QStringLiteral("11"));
}

} // namespace
