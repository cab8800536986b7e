// The notification form's list print: output kind dialog, its own template on first use, the
// report; cancelling prints nothing and creates nothing.
#include "framework/data/TDDSet.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "police/PoliceFixture.h"
#include "police/TFPolis.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace tavio;
using tavio::test::PoliceFixture;

namespace {

// One guest staying in room 101 through agency ACN, and a notification form built on the session.
class PolicePrint : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        guest(1, "AHMET YILMAZ");
        stay(1, "101", "ACN", {1});
        form = std::make_unique<TFPolis>(*sdm);
        // A pinned clock keeps every dated part of the prepared list and file the same on each
        // run.
        form->clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); };
    }
    // The output kind dialog answered with a kind ("&Raporla"), or closed.
    void chooseKind(int kind) {
        // A negative kind rejects the dialog without touching it; otherwise the item is chosen and
        // Raporla clicked, and whatever result that click left is returned as the dialog's answer.
        ui.answerDialog([kind](QDialog& d) {
            auto& k = dynamic_cast<TFLCTuru&>(d);
            if (kind < 0) return int(QDialog::Rejected);
            k.setItemIndex(kind);
            k.Raporla->click();
            return k.result();
        });
    }
    void print() { form->findChild<QPushButton*>(QStringLiteral("PrintRec"))->click(); }
    // "Uyarı Listesini Yazdır" chosen with the keys from the warnings box's right-click menu.
    void printWarnings() {
        QString shown;
        // A zero-delay timer fires only when an event loop runs, which here is the menu's own loop
        // started by the signal below; it records the menu's entries and then Down selects the
        // first entry and Return triggers it.
        QTimer::singleShot(0, [&shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no popup open, nothing is recorded and the check on shown fails.
            if (!menu) return;
            for (QAction* a : menu->actions())
                shown += a->text() + u'|';
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        auto* box = form->findChild<QPlainTextEdit*>(QStringLiteral("MMesaj"));
        // Emitting the signal stands in for a right-click; the timer above must already be queued
        // because the menu does not return until it is closed.
        Q_EMIT box->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(shown, QStringLiteral("Uyarı Listesini Yazdır|"));
    }
    // The print dialog answered with a PDF file as the printer.
    void printTo(const QString& pdf) {
        ui.answerDialog([pdf](QDialog& d) {
            // The dialog is never shown: its printer is sent to a PDF file so the output can be
            // read back.
            QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    }
    QString templatePath() const { return homePath(QStringLiteral("Tsr/FPolis.Lst")); }
    QString read(const QString& file) {
        QFile f(file);
        // "?" marks a file that could not be opened, so comparisons fail with a visible value;
        // contents are decoded from code page 1254.
        return f.open(QIODevice::ReadOnly) ? fromCp1254(f.readAll()) : QStringLiteral("?");
    }
    std::unique_ptr<TFPolis> form;
};

TEST_F(PolicePrint, CancelPrintsAndCreatesNothing) {
    // Preparing first ensures a cancelled print is tested with rows present, not an empty list;
    // the clear drops the preparation's messages.
    form->prepare();
    ui.clear();
    chooseKind(-1);
    print();
    EXPECT_FALSE(QFile::exists(templatePath()));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'\n').toStdString();
}

TEST_F(PolicePrint, EmptyListSaysSoBeforeTouchingTheTemplate) {
    // Without prepare the list is empty: the error comes even with a kind chosen, and the template
    // file is still not created.
    chooseKind(3);
    print();
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QStringLiteral("Yazdırılacak Kayıt Yok ! ")});
    EXPECT_FALSE(QFile::exists(templatePath()));
}

TEST_F(PolicePrint, FirstPrintWritesTheTemplateLaterPrintsUseTheEditedOne) {
    form->prepare();
    ui.clear();
    // Answers in order: kind 3, Yes to the confirmation, then the file name for the saved text.
    chooseKind(3);
    ui.answerYes();
    ui.answerFile(path(QStringLiteral("Text/polis1.txt")));
    print();
    ASSERT_TRUE(QFile::exists(templatePath()))
        << ui.texts().join(u'\n').toStdString() << ui.unexpected().join(u'\n').toStdString();
    const QString templ = read(templatePath());
    // 71 spaces of padding put the date field at the right-hand end of the header line.
    EXPECT_TRUE(templ.startsWith(QStringLiteral("\r\n Kestrom Bilisim") + QString(71, u' ') +
                                 QStringLiteral("Tarih : [BUGUN   ]\r\n")));
    EXPECT_TRUE(templ.contains(QStringLiteral("\r\n Polis Listesi\r\n")));
    EXPECT_TRUE(templ.contains(QStringLiteral("{[>MNO")));
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral(" Yazdırılacaktır. Emin misiniz ? ")});
    const QString first = read(path(QStringLiteral("Text/polis1.txt")));
    EXPECT_TRUE(first.contains(QStringLiteral("AHMET"))) << first.toStdString();
    // Saved texts carry guests' data: the owner's alone.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Text"))).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Text/polis1.txt"))).permissions() & 0x0077,
              QFileDevice::Permissions());
    EXPECT_TRUE(first.contains(QStringLiteral(" Listelenen    1")));
    // The kind chosen is kept as the session's default for the next print.
    EXPECT_EQ(sdm->DefaultOutputKind, 3);

    // The user edits the template; the next print uses it as it is.
    QFile f(templatePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This template has no header at all, so the second output starting with its first line shows
    // the edited file was used rather than regenerated.
    f.write("Kendi Listem\r\n\r\n\r\n{[ADI      ]}\r\n");
    f.close();
    chooseKind(3);
    ui.answerYes();
    ui.answerFile(path(QStringLiteral("Text/polis2.txt")));
    print();
    const QString second = read(path(QStringLiteral("Text/polis2.txt")));
    EXPECT_TRUE(second.startsWith(QStringLiteral("Kendi Listem\r\n"))) << second.toStdString();
    // The print leaves the edited template byte for byte as written.
    EXPECT_EQ(read(templatePath()), QStringLiteral("Kendi Listem\r\n\r\n\r\n{[ADI      ]}\r\n"));
}

// The warnings box prints what it shows through the desktop's print dialog.
TEST_F(PolicePrint, WarningsPrintFromTheWarningsBoxThroughThePrintDialog) {
    // Emptying every mother's name makes prepare produce a warning, so the warnings box has
    // something to print.
    exec("UPDATE MISAFIR SET ANNEADI=NULL");
    form->prepare();
    ui.clear();
    const QString pdf = path(QStringLiteral("uyarilar.pdf"));
    printTo(pdf);
    printWarnings();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'\n').toStdString();
    // Exactly one recorded interaction, whose text is UyariYazdir.
    ASSERT_EQ(ui.records().size(), 1u);
    EXPECT_EQ(ui.records()[0].text, QStringLiteral("UyariYazdir"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file always begins with the bytes "%PDF-".
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // When the variable is set, the PDF is kept for inspection.
    if (qEnvironmentVariableIsSet("TAVIO_SCREENSHOT_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("TAVIO_SCREENSHOT_DIR") + QStringLiteral("/uyari-listesi.pdf"));
    // The header check above has already run; only the text check needs pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Waits at most 30 seconds for the converter.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("AnaAdi Boş ;"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tesis Kodunu Tanımlayınız"))) << text.toStdString();
}

// Nothing to print, a cancelled dialog and a printer that cannot be opened: said in Turkish,
// never silently dropped.
TEST_F(PolicePrint, WarningsThatCannotBePrintedSaySo) {
    // Without prepare the box is empty: an information message and no print dialog.
    printWarnings();
    EXPECT_EQ(ui.messages(MsgIcon::Information), QStringList{QStringLiteral("Yazdırılacak uyarı yok.")});
    form->prepare();
    ui.clear();
    // A rejected print dialog ends the print with no message of any kind.
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    printWarnings();
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
    const QString unwritable = path(QStringLiteral("yok/klasor/uyarilar.pdf"));
    // A path inside folders that do not exist: the PDF cannot be written, the error names the path
    // and no file appears.
    printTo(unwritable);
    printWarnings();
    EXPECT_EQ(ui.messages(MsgIcon::Error),
              QStringList{QStringLiteral("PDF dosyası yazılamadı: ") + unwritable +
                          QStringLiteral("; uyarı listesi yazdırılamadı.")});
    EXPECT_FALSE(QFile::exists(unwritable));
    // The no-printer message can only be seen on a machine without printers.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this computer has printers; the message for none is not tested";
    ui.clear();
    // An empty output file name leaves the printer as a real device, which fails when none is
    // defined.
    printTo(QString());
    printWarnings();
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].startsWith(
        QStringLiteral("Bu bilgisayarda tanımlı bir yazıcı yok; uyarı listesi yazdırılamadı.")))
        << ui.messages(MsgIcon::Error)[0].toStdString();
}

} // namespace
