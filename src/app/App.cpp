#include "app/App.h"

#include "app/CommandLine.h"
#include "framework/session/TFSDM.h"
#include "hotel/DemoHotel.h"
#include "platform/ConsoleInteraction.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUuid>
#include <cstdio>

namespace tavio {

namespace {

void printOut(const QString& s) { std::fputs((s + u'\n').toUtf8().constData(), stdout); }
void printErr(const QString& s) { std::fputs((s + u'\n').toUtf8().constData(), stderr); }

// Creates the embedded database named in Database.Ini, optionally with the demo hotel.
int initDatabase(const CommandLine& cl) {
    TFSDM sdm;
    if (sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0")) ==
        QLatin1String("1")) {
        printErr(QStringLiteral("Database.Ini SQL Server'ı gösteriyor; gömülü veri tabanı kurulmadı."));
        return 2;
    }
    const QString name = sdm.ReadDatabaseIni(QString::fromLatin1(TFSDM::AccessSection), QStringLiteral("Veri Tabanı Dosyası"),
                                             QStringLiteral("DB/KESTROM.db"));
    const QString path = sdm.embeddedDatabasePath(name);
    if (QFileInfo::exists(path)) {
        printErr(QStringLiteral("Veri tabanı zaten var: ") + path);
        return 2;
    }
    TFSDM::CreateEmbeddedDatabase(path);
    if (cl.demoRooms >= 0) {
        const QString conn = QStringLiteral("tavio-demo-") + QUuid::createUuid().toString();
        try {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(path);
            if (!db.open())
                throw Error(QStringLiteral("Veri tabanı açılamadı: ") + path);
            fillDemoHotel(db, cl.demoRooms);
            db.close();
        } catch (...) {
            QSqlDatabase::removeDatabase(conn);
            QFile::remove(path);
            throw;
        }
        QSqlDatabase::removeDatabase(conn);
    }
    printOut(QStringLiteral("Veri tabanı kuruldu: ") + path);
    return 0;
}

int runBatch(const CommandLine& cl) {
    if (cl.help) {
        printOut(usageText());
        return 0;
    }
    if (cl.initDb)
        return initDatabase(cl);
    printErr(QStringLiteral("Bu sürümde desteklenmeyen kip."));
    return 2;
}

int runDesktop(const CommandLine& cl) {
    TFSDM sdm;
    sdm.start(cl.databaseArgs);
    if (!sdm.ConnectionReady) {
        printErr(QStringLiteral("Veri tabanı bağlantısı kurulamadı."));
        return 1;
    }
    printOut(QStringLiteral("Tavio Polis Kimlik Bildirimi: ") + sdm.sessionStatusText());
    return 0;
}

} // namespace

int runProgram(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = parseCommandLine(args);
    if (!cl.error.isEmpty()) {
        printErr(cl.error);
        printErr(usageText());
        return 2;
    }
    QStringList homeArgs;
    if (!cl.home.isEmpty())
        homeArgs << QStringLiteral("--home") << cl.home;
    const QString home = resolveHomeFolder(homeArgs);
    ensureFolder(home);
    setHomeFolder(home);
    try {
        if (cl.batch()) {
            QCoreApplication app(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Tavio Polis Kimlik Bildirimi"));
            return runBatch(cl);
        }
        // Until the main window is built the start-up runs without a screen.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Tavio Polis Kimlik Bildirimi"));
        return runDesktop(cl);
    } catch (const Error& e) {
        printErr(QStringLiteral("Hata: ") + e.message());
        return 1;
    }
}

} // namespace tavio
