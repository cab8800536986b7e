// The police notification of a hotel of 2,500 rooms with five guests each (12,500 staying
// guests) inside a register of 1,000,000 guests: preparation, file text, digest and save,
// against the physical floor of the same work: the list statement stepped through SQLite's C
// interface plus MD5 over a buffer of the file's size. Also the peak memory of a --notify run.
#include "BenchSupport.h"
#include "demo/DemoHotel.h"
#include "framework/session/Schema.h"
#include "framework/session/TFSDM.h"
#include "platform/ConsoleInteraction.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <openssl/evp.h>
#include <sqlite3.h>

using namespace tavio;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool small = bench::smoke(argc, argv);
    const int guests = small ? 20000 : 1000000;
    const int rooms = small ? 200 : 2500;
    const int runs = small ? 2 : 7;
    if (int code = 0; bench::generatedHotel(args, guests, rooms, &code)) return code;
    const QString dbPath = bench::hotelDatabase(guests, rooms, small);

    QTemporaryDir home;
    setHomeFolder(home.path());
    IniFile(QDir(home.path()).filePath(QStringLiteral("Database.Ini")))
        .writeString(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"), dbPath);
    // Peak resident memory of a whole --notify run of the program on the same hotel.
    int exitCode = -1;
    const double peak = bench::runMeasuringPeakMiB(
        QStringLiteral(TAVIO_PDKB_BINARY),
        {QStringLiteral("--home"), home.path(), QStringLiteral("--notify"), QStringLiteral("--out"),
         QDir(home.path()).filePath(QStringLiteral("XMLPolis/run.xml"))},
        &exitCode);
    ConsoleInteraction console;
    setInteraction(&console);
    TFSDM sdm;
    sdm.start();
    if (!sdm.ConnectionReady) {
        std::fprintf(stderr, "no database\n");
        return 1;
    }

    const QString out = QDir(home.path()).filePath(QStringLiteral("XMLPolis/bench.xml"));
    int listed = 0;
    qsizetype fileSize = 0;
    const double full = bench::medianMs(runs, [&] {
        NotificationList list(sdm);
        TDDSet qkb;
        QStringList warnings;
        list.prepare(qkb, warnings);
        const QByteArray file =
            notification::buildSignedText(qkb, QStringLiteral("9999"), QDateTime::currentDateTime());
        notification::save(out, file);
        listed = qkb.recordCount();
        fileSize = file.size();
    });

    const QByteArray sql = NotificationList::listStatement(sdm.DB.dialect(), false).toUtf8();
    sqlite3* h = sdm.DB.sqliteHandle();
    QByteArray buffer(fileSize, 'x');
    qint64 sink = 0;
    const double floor = bench::medianMs(runs, [&] {
        sink += bench::stepAll(h, sql);
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_Digest(buffer.constData(), size_t(buffer.size()), md, &len, EVP_md5(), nullptr);
        sink += md[0];
    });
    setInteraction(nullptr);

    std::printf("Police notification: %d staying guests listed, register of %d guests, file %.1f MiB (median "
                "of %d runs)\n",
                listed, guests, double(fileSize) / 1048576.0, runs);
    std::printf("  preparation + file + digest + save  %9.1f ms\n", full);
    std::printf("  list statement (SQLite C) + MD5     %9.1f ms%s\n", floor, sink == 1 ? " " : "");
    std::printf("  ratio %.2f (goal: at most 1.5)\n", full / floor);
    std::printf("  --notify run: exit %d, peak resident memory %.1f MiB (goal: at most 150)\n", exitCode,
                peak);

    return exitCode == 0 ? 0 : 1;
}
