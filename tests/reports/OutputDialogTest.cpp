// The output kind dialog, the output dialog with its keys and the printer settings, driven as
// widgets; Windows printing goes to a PDF file that poppler reads back.
#include "framework/reportscreens/TFCikti.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "framework/reportscreens/TFPrnSetup.h"
#include "framework/reportscreens/TFRPFSec.h"
#include "framework/reportscreens/TextReport.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "reports/ReportFixture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

// All the helpers used below (sdm, ui, exec, open, writeTemplate, path, list) come from
// ReportFixture.
class OutputDialogs : public ReportFixture {};

TEST_F(OutputDialogs, OutputKindDialogStoresTheChosenKind) {
    const struct {
        int start;
        int choose; // -1: "&Kapat"
        int result, kind;
    } cases[] = {{0, 3, QDialog::Accepted, 3}, {2, -1, QDialog::Rejected, 2}, {9, 5, QDialog::Accepted, 5}};
    for (const auto& c : cases) {
        // This is set before the dialog is constructed and shown, because the test expects the
        // dialog to preselect this value.
        sdm->DefaultOutputKind = c.start;
        TFLCTuru d;
        d.show();
        EXPECT_EQ(d.itemIndex(), c.start <= 5 ? c.start : -1);
        if (c.choose >= 0) {
            // Checking a button alone stores nothing; the value is stored only once Raporla
            // accepts the dialog.
            d.Items->button(c.choose)->click();
            d.Raporla->click();
        } else {
            d.Vazgec->click();
        }
        EXPECT_EQ(d.result(), c.result);
        EXPECT_EQ(sdm->DefaultOutputKind, c.kind);
    }
}

// Output kind 0 sends the report to the TFCikti dialog. The ui fixture hands the modal dialog to
// the callback below, which inspects it, saves it with F1, and then closes it.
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
        // ESS and EFB start at 75 and 9. Later tests show that ESS is the line count per Windows
        // page and EFB the font size.
        EXPECT_EQ(out.ESS->text(), QStringLiteral("75"));
        EXPECT_EQ(out.EFB->text(), QStringLiteral("9"));
        ui.answerFile(path(QStringLiteral("kayit.txt")));
        ui.answerYes();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&out, &f1);
        return int(QDialog::Rejected);
    });
    // RunTextReport still succeeds even though the preview was closed with Rejected.
    EXPECT_TRUE(RunTextReport(QStringLiteral("P.Lst"), list.get(), list.get()));
    ASSERT_GE(seen.size(), 3);
    // Index 2 is the first row after the title and column header lines. The leading space and the
    // padding come from the widths of the template fields.
    EXPECT_EQ(seen[2], QStringLiteral(" Çiğdem         2 "));
    QFile saved(path(QStringLiteral("kayit.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file is Windows-1254, with CRLF after every line, the last one included.
    EXPECT_EQ(fromCp1254(saved.readAll()), seen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(ui.questions().last().endsWith(QStringLiteral("kayit.txt Kaydedilsin mi ?")));
}

TEST_F(OutputDialogs, WindowsPrintPagesWithHeaderAndPageFooters) {
    // pdftotext reads the printed PDF back as text, so without it the test cannot check anything.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TFCikti out;
    QStringList lines = {QStringLiteral("Rapor"), QStringLiteral(" Ad        Tutar"),
                         QStringLiteral(" --------- -----")};
    for (int i = 3; i < 100; ++i)
        lines << QStringLiteral(" Satır %1").arg(i);
    out.setLines(lines);
    // At 40 lines per page, the 100 lines need three sheets, even with the two header lines
    // repeated on each later page.
    out.ESS->setText(QStringLiteral("40"));
    const QString pdf = path(QStringLiteral("baski.pdf"));
    // The print dialog's printer is redirected into a PDF file instead of a device.
    ui.answerDialog([&](QDialog& d) {
        QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(out.printWindows());
    EXPECT_TRUE(ui.questions().isEmpty()); // 105 characters or less: portrait without a question
    QProcess p;
    // -layout keeps the columns in place, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed (character 12). SkipEmptyParts drops the empty
    // piece after the last one.
    const QStringList pages = text.split(QChar(12), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(pages[n - 1].contains(QStringLiteral("Sayfa : %1").arg(n))) << n;
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Ad        Tutar"))); // the page header again
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Satır 40")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Satır 99")));
}

// A page length longer than the sheet holds: the pages follow the sheet, so a short report
// prints on one sheet with its footer, not on a second nearly blank one.
TEST_F(OutputDialogs, WindowsPrintKeepsEachPageOnItsSheet) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TFCikti out;
    QStringList lines = {QStringLiteral("Rapor"), QStringLiteral(" Ad        Tutar"),
                         QStringLiteral(" --------- -----")};
    // 40 lines, which is under the 75-line page length and also under what one A5 sheet holds.
    for (int i = 3; i < 40; ++i)
        lines << QStringLiteral(" Satır %1").arg(i);
    out.setLines(lines);
    EXPECT_EQ(out.ESS->text(), QStringLiteral("75"));
    const QString pdf = path(QStringLiteral("kisa.pdf"));
    ui.answerDialog([&](QDialog& d) {
        QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A5)); // room for about 50 lines
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(out.printWindows());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList pages = text.split(QChar(12), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Satır 39")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayfa : 1")));
}

// F7 hands the report to the desktop's e-mail program; without one the user is told.
TEST_F(OutputDialogs, MailWithoutAnEmailProgramIsSaid) {
    TFCikti out;
    out.setLines({QStringLiteral("Rapor")});
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(&out, &f7); // the offscreen desktop opens nothing
    // Exactly one error message, with no other error alongside it.
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].startsWith(QStringLiteral("E-posta programı açılamadı")));
}

TEST_F(OutputDialogs, PrinterSettingsAreSavedAndReachTheOpenOutputDialog) {
    // The output dialog is created before the settings are saved, so the test checks that an
    // already open dialog picks them up.
    TFCikti out;
    TFPrnSetup setup;
    setup.show();
    EXPECT_EQ(setup.WinSatS->currentText(), QStringLiteral("75"));
    // This is the default shown when no setting has been stored.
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

TEST_F(OutputDialogs, F2ChangesTheFontAndF3OpensAFile) {
    TFCikti out;
    out.setLines({QStringLiteral("eski")});
    const int before = out.M->font().pointSize();
    // F2: the font dialog starts from the text's font; the choice is applied and kept per computer.
    int startSize = 0;
    ui.answerDialog([&](QDialog& d) {
        auto& fonts = dynamic_cast<QFontDialog&>(d);
        startSize = fonts.currentFont().pointSize();
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPointSize(13);
        fonts.setCurrentFont(f);
        fonts.accept();
        return int(QDialog::Accepted);
    });
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&out, &f2);
    EXPECT_EQ(startSize, before);
    EXPECT_EQ(out.M->font().pointSize(), 13);
    EXPECT_EQ(sdm->ReadStationConfig(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                                     QString()),
              QStringLiteral("13"));
    // The stored family name must match the family now in use by the text.
    EXPECT_EQ(
        sdm->ReadStationConfig(QStringLiteral("Printer"), QStringLiteral("Ekran Çıktı Font Adı"), QString()),
        out.M->font().family());
    // A cancelled font dialog changes nothing.
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    QApplication::sendEvent(&out, &f2);
    EXPECT_EQ(out.M->font().pointSize(), 13);

    // F3: the chosen file (Windows-1254) replaces the text; a cancelled choice keeps it.
    QFile f(path(QStringLiteral("Text/eski.txt")));
    // QFile does not create missing folders, so Text is made before the file is opened.
    QDir().mkpath(path(QStringLiteral("Text")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toCp1254(QStringLiteral("Şubat raporu\r\nİkinci satır\r\n")));
    f.close();
    ui.answerFile(f.fileName());
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(&out, &f3);
    // Only the first two lines are compared, so whatever follows the final CRLF does not matter.
    EXPECT_EQ(out.lines().mid(0, 2),
              (QStringList{QStringLiteral("Şubat raporu"), QStringLiteral("İkinci satır")}));
    // An empty answer stands for a cancelled file choice.
    ui.answerFile(QString());
    QApplication::sendEvent(&out, &f3);
    EXPECT_EQ(out.lines().value(0), QStringLiteral("Şubat raporu"));
    // With Alt held the keys do nothing.
    QKeyEvent altF3(QEvent::KeyPress, Qt::Key_F3, Qt::AltModifier);
    QApplication::sendEvent(&out, &altF3);
    // No answer was left unused and no unanswered dialog appeared, so Alt+F3 opened nothing.
    EXPECT_EQ(ui.pendingAnswers(), 0);
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

// An editor named in the per-computer setting gets the template's path; here a script that
// writes its argument into a file.
TEST_F(OutputDialogs, TemplateOpensInTheEditorOfTheSetting) {
    const QString script = path(QStringLiteral("editor.sh"));
    const QString seen = path(QStringLiteral("editor-arg.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(seen).toUtf8());
    f.close();
    // Without the owner's execute bit, the script could not be started directly as the editor.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    sdm->WriteStationConfig(QStringLiteral("Rapor Tasarim"), QStringLiteral("Şablon Düzenleyici"), script);
    const QString templ = path(QStringLiteral("Tsr/Ad Soyad.Lst"));
    EditTemplateFile(templ);
    // The editor runs as a separate process, so the test polls for its output for up to 100 × 50
    // ms = 5 s.
    for (int i = 0; i < 100 && !QFile::exists(seen); ++i)
        QTest::qWait(50);
    QFile arg(seen);
    ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arg.readAll()), templ); // one argument, blanks and all
}

// The record form choice: one entry prints at once, several are offered in "Formu Seçiniz";
// cancelling prints nothing; "+" opens the definition file after the system password.
TEST_F(OutputDialogs, RecordFormChoice) {
    QDir().mkpath(path(QStringLiteral("Tnm")));
    const QString tnm = path(QStringLiteral("Tnm/FMisafir.tnm"));
    RecordFormChoice c = ChooseRecordForm(QStringLiteral("FMisafir"));
    // With no Tnm/FMisafir.tnm file, there is nothing to choose.
    EXPECT_FALSE(c.chosen); // no definition file
    {
        // An empty file is enough. The call below writes a default entry named after the form into
        // it, with the value "1" for useDesign.
        QFile touch(tnm);
        ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    }
    c = ChooseRecordForm(QStringLiteral("FMisafir"));
    EXPECT_TRUE(c.chosen);
    EXPECT_EQ(c.stem, QStringLiteral("FMisafir"));
    EXPECT_EQ(c.useDesign, QStringLiteral("1"));
    EXPECT_EQ(
        IniFile(tnm).readString(QStringLiteral("Raporlar"), QStringLiteral("FMisafir Formu"), QString()),
        QStringLiteral("FMisafir"));
    EXPECT_TRUE(ui.records().empty()); // one entry: no dialog

    // A second entry makes the choice dialog appear. Setting "FRF Dizaynı Kullan" to 0 should
    // carry over into useDesign.
    IniFile(tnm).writeString(QStringLiteral("Raporlar"), QStringLiteral("Giriş Kartı"),
                             QStringLiteral("MKART"));
    IniFile(tnm).writeString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"),
                             QStringLiteral("0"));
    QStringList listed;
    ui.answerDialog([&](QDialog& d) {
        auto& sec = dynamic_cast<TFRPFSec&>(d);
        EXPECT_EQ(sec.caption(), QStringLiteral("Formu Seçiniz"));
        EXPECT_EQ(sec.LB->currentRow(), 0);
        EXPECT_EQ(sec.LDosya->text(), tnm);
        for (int i = 0; i < sec.LB->count(); ++i)
            listed << sec.LB->item(i)->text();
        // Row 1 is "Giriş Kartı", whose value MKART becomes the stem.
        sec.LB->setCurrentRow(1);
        sec.BtnHazirla->click();
        // The dialog's own result is returned, so ChooseRecordForm sees what BtnHazirla set.
        return sec.result();
    });
    c = ChooseRecordForm(QStringLiteral("FMisafir"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("FMisafir Formu"), QStringLiteral("Giriş Kartı")}));
    EXPECT_TRUE(c.chosen);
    EXPECT_EQ(c.stem, QStringLiteral("MKART"));
    EXPECT_EQ(c.useDesign, QStringLiteral("0"));

    // Vazgeç leaves the dialog rejected, so nothing is chosen.
    ui.answerDialog([](QDialog& d) {
        dynamic_cast<TFRPFSec&>(d).BtnVazgec->click();
        return d.result();
    });
    EXPECT_FALSE(ChooseRecordForm(QStringLiteral("FMisafir")).chosen);

    // "+": a wrong system password opens nothing.
    sdm->WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("gizli"));
    const QString script = path(QStringLiteral("editor.sh"));
    const QString seen = path(QStringLiteral("editor-arg.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written under another name and moved into place: the file appears whole or not at all.
    f.write(
        QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(seen).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    sdm->WriteStationConfig(QStringLiteral("Rapor Tasarim"), QStringLiteral("Şablon Düzenleyici"), script);
    // First a wrong password, then the right one. Only the second pass may start the editor, and
    // it must pass the .tnm path as the argument.
    for (const char* typed : {"yanlış", "gizli"}) {
        // The password prompt's answer has to be queued before BtnEkle opens it. Every line edit
        // is filled because the prompt's field has no name to find it by. Returning Rejected ends
        // each ChooseRecordForm call.
        ui.answerDialog([typed, this](QDialog& d) {
            auto& sec = dynamic_cast<TFRPFSec&>(d);
            ui.answerDialog([typed](QDialog& pw) {
                for (auto* e : pw.findChildren<QLineEdit*>())
                    e->setText(QString::fromUtf8(typed));
                return int(QDialog::Accepted);
            });
            sec.BtnEkle->click();
            return int(QDialog::Rejected);
        });
        ChooseRecordForm(QStringLiteral("FMisafir"));
    }
    for (int i = 0; i < 100 && !QFile::exists(seen); ++i)
        QTest::qWait(50);
    QFile arg(seen);
    ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arg.readAll()), tnm);
    // This is the message given for the wrong password on the first pass.
    EXPECT_TRUE(
        ui.messages(MsgIcon::Information).contains(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
}

} // namespace
