// Plain-text printing: page breaks of the print lines, and raw jobs sent to a private CUPS
// scheduler whose queue writes what reaches it into a file.
#include "framework/reportscreens/PlainTextPrint.h"
#include "framework/reportscreens/TextOutputs.h"
#include "platform/RawPrinter.h"
#include "reports/ReportFixture.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace tavio;
using tavio::test::ReportFixture;

namespace {

// 300 lines, not condensed, and without a final form feed. Each page ends with a form feed added
// to its last line, and is followed by the two header lines.
TEST(PlainTextLines, PageBreaksRepeatTheHeader) {
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("satır %1").arg(i);
    PlainTextSettings settings;
    settings.condensed = false;
    settings.formFeedAtEnd = false;
    const QStringList out = PlainTextLines(lines, QStringLiteral("Ad"), QStringLiteral("--"), settings);
    QList<int> feeds;
    for (int i = 0; i < out.size(); ++i)
        if (out[i].endsWith(QChar(12))) {
            feeds << i;
            EXPECT_EQ(out[i + 1], QStringLiteral("Ad"));
            EXPECT_EQ(out[i + 2], QStringLiteral("--"));
        }
    ASSERT_GE(feeds.size(), 3);
    // The breaks fall 54 output lines apart.
    EXPECT_EQ(feeds.mid(0, 3), (QList<int>{54, 108, 162}));

    settings.pageLength = 0; // "abc" in the setting reads as 0: no page breaks
    EXPECT_EQ(PlainTextLines(lines, QStringLiteral("Ad"), QStringLiteral("--"), settings), lines);
    // 530 / 55 is about 9.6, which is reported as 10 pages.
    EXPECT_EQ(PageCountText(530, QStringLiteral("55")),
              QStringLiteral("Satir Sayisi:530  Yaklaşık Sayfa Sayısı:10"));
}

// A private cupsd listening on a socket of its own folder, with the queue "Nokta" whose backend
// appends every job to a file.
class PrivateCups : public ReportFixture {
protected:
    // The base fixture is set up first, so the base TearDown finds it ready even when the test is
    // skipped.
    void SetUp() override {
        ReportFixture::SetUp();
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")))
            GTEST_SKIP() << "cupsd is not installed; raw printing is not tested";
        const QString d = cups.path();
        // These folders are the ones cups-files.conf points to below.
        for (const char* sub : {"spool", "tmp", "cache", "state", "out", "logs", "serverbin/backend"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(d + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
        // The system's server programs are linked in, except for backend, so the private backend
        // folder holds only capture.
        for (const QFileInfo& fi :
             QDir(QStringLiteral("/usr/lib/cups")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (fi.fileName() != QLatin1String("backend"))
                QFile::link(fi.absoluteFilePath(), d + QStringLiteral("/serverbin/") + fi.fileName());
        // With no arguments, the backend announces itself the way CUPS backends do when the
        // scheduler lists devices. Otherwise it appends the job file ($6), or standard input when
        // no file is given, to the path that follows "capture:" in DEVICE_URI.
        write(d + QStringLiteral("/serverbin/backend/capture"),
              "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
              "out=\"${DEVICE_URI#capture:}\"\nif [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> "
              "\"$out\"; fi\n");
        QFile::setPermissions(d + QStringLiteral("/serverbin/backend/capture"),
                              QFileDevice::Permissions(0x7555));
        // The scheduler listens only on a socket inside the temporary folder, with no web
        // interface and no browsing.
        write(d + QStringLiteral("/cupsd.conf"),
              "Listen " + QFile::encodeName(d) +
                  "/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        const QByteArray root = QFile::encodeName(d);
        // Every path except DataDir points into the temporary folder, so nothing touches the
        // system's own spool or logs.
        write(d + QStringLiteral("/cups-files.conf"),
              "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root + "/tmp\nCacheDir " +
                  root + "/cache\nStateDir " + root + "/state\nDataDir /usr/share/cups\nServerBin " + root +
                  "/serverbin\nAccessLog " + root + "/logs/access_log\nErrorLog " + root +
                  "/logs/error_log\nPageLog " + root + "/logs/page_log\nFileDevice Yes\n");
        // -f keeps cupsd in the foreground, so QProcess owns it and TearDown can stop it.
        daemon.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                      QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        socket = d + QStringLiteral("/cups.sock");
        QElapsedTimer t;
        t.start();
        // The socket file appears once cupsd is listening; the wait lasts up to 10 s.
        while (!QFileInfo::exists(socket) && t.elapsed() < 10000)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket))
            GTEST_SKIP() << "cupsd could not be started here; raw printing is not tested";
        output = d + QStringLiteral("/out/job.prn");
        // Adds the queue Nokta, enabled with -E, whose device URI sends jobs to the output file.
        const int rc = QProcess::execute(QStringLiteral("lpadmin"),
                                         {QStringLiteral("-h"), socket, QStringLiteral("-p"),
                                          QStringLiteral("Nokta"), QStringLiteral("-E"), QStringLiteral("-v"),
                                          QStringLiteral("capture:") + output});
        if (rc != 0) GTEST_SKIP() << "lpadmin could not add the test queue; raw printing is not tested";
        // Points the program's raw printing at this scheduler. TearDown clears it before the
        // daemon is stopped.
        setRawPrintServer(socket);
    }
    void TearDown() override {
        setRawPrintServer({});
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(5000);
        }
        ReportFixture::TearDown();
    }
    // ASSERT is allowed here because the function returns void.
    static void write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // What reached the queue's file once it stops growing.
    QByteArray printed() {
        QElapsedTimer t;
        t.start();
        QByteArray last;
        // The file is read every 200 ms for up to 15 s, and returned once two reads match and are
        // non-empty. Otherwise the last read is returned, which may be empty.
        while (t.elapsed() < 15000) {
            QFile f(output);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray now = f.readAll();
                if (!now.isEmpty() && now == last) return now;
                last = now;
            }
            QThread::msleep(200);
        }
        return last;
    }
    QTemporaryDir cups;
    QProcess daemon;
    QString socket, output;
};

TEST_F(PrivateCups, PlainTextReachesThePrinterInOem857WithPageBreaks) {
    ASSERT_TRUE(rawPrinterNames().contains(QStringLiteral("Nokta")));
    // A page length of 5 lines forces a break inside these six lines.
    sdm->WriteStationConfig(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"),
                            QStringLiteral("5"));
    const QStringList lines = {QStringLiteral("Rapor"),  QStringLiteral("Ad   No"), QStringLiteral("---- --"),
                               QStringLiteral("Şık  1"), QStringLiteral("Işık 2"),  QStringLiteral("Gül  3")};
    ASSERT_TRUE(PrintLinesToDosPrinter(lines, QStringLiteral("Ad   No"), QStringLiteral("---- --"),
                                       QStringLiteral("Nokta")));
    EXPECT_TRUE(ui.records().empty()); // the printer was named: no dialog
    // The expected bytes show the break after the fifth line, followed by the two header lines
    // again, with every line ending in CRLF.
    const QByteArray expected = QByteArray("Rapor\x0f\r\nAd   No\r\n---- --\r\n"
                                           "\x9e\x8dk  1\r\n"
                                           "I\x9f\x8dk 2\x0c\r\n"
                                           "Ad   No\r\n---- --\r\n"
                                           "G\x81l  3\r\n"
                                           "\x0c\r\n");
    EXPECT_EQ(printed(), expected);
    EXPECT_TRUE(
        QDir(path(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty()); // the print file is gone
}

TEST_F(PrivateCups, UnknownPrinterAsksAndCancelPrintsNothing) {
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    // Yok is not a known printer, so the FDosCikti dialog is offered. Cancelling it returns false.
    EXPECT_FALSE(PrintLinesToDosPrinter({QStringLiteral("x")}, {}, {}, QStringLiteral("Yok")));
    ASSERT_EQ(ui.records().size(), 1u);
    EXPECT_EQ(ui.records()[0].text, QStringLiteral("FDosCikti"));

    TTranPrn raw;
    raw.PrinterName = QStringLiteral("Yok");
    raw.FileName = path(QStringLiteral("none.txt"));
    EXPECT_FALSE(raw.print());
    raw.PrinterName = QStringLiteral("Nokta");
    EXPECT_FALSE(raw.print());
    EXPECT_EQ(ui.messages(MsgIcon::None),
              (QStringList{QStringLiteral("Error:OpenPrinter!"), QStringLiteral("Error:OpenFile!")}));
    // None of these attempts sent anything to the queue.
    EXPECT_FALSE(QFile::exists(output));
}

} // namespace
