#include "app/BatchModes.h"

#include "framework/reports/DesignedReports.h"
#include "framework/reports/ExcelExport.h"
#include "framework/reports/ReportOutput.h"
#include "framework/session/TFSDM.h"
#include "hotel/DemoHotel.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"
#include "police/PoliceReport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUuid>
#include <cstdio>

namespace tavio {

void printOut(const QString& s) { std::fputs((s + u'\n').toUtf8().constData(), stdout); }
void printErr(const QString& s) { std::fputs((s + u'\n').toUtf8().constData(), stderr); }

namespace {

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

// Starts the session on the command line's database; false (and says so) without a connection.
bool startSession(TFSDM& sdm, const CommandLine& cl) {
    sdm.start(cl.databaseArgs);
    if (!sdm.ConnectionReady)
        printErr(QStringLiteral("Veri tabanı bağlantısı kurulamadı."));
    return sdm.ConnectionReady;
}

// Prepares, signs and saves the police notification without windows. Check questions are
// answered no (console interaction); the guests they found go to standard error, the warning
// lines to standard output.
int notify(const CommandLine& cl) {
    QDateTime now = QDateTime::currentDateTime();
    if (!cl.now.isEmpty()) {
        now = QDateTime::fromString(cl.now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!now.isValid()) {
            printErr(QStringLiteral("--now \"YYYY-AA-GG SS:DD:SS\" biçiminde olmalıdır: ") + cl.now);
            return 2;
        }
    }
    TFSDM sdm;
    if (!startSession(sdm, cl))
        return 1;
    NotificationList list(sdm);
    list.checkFound = [](const QString& question, const QList<CheckedGuest>& guests) {
        printErr(question.trimmed());
        for (const CheckedGuest& g : guests)
            printErr(QStringLiteral("  ") + QString::number(g.first) + u' ' + g.second);
    };
    TDDSet qkb;
    qkb.setObjectName(QStringLiteral("QKB"));
    QStringList warnings;
    list.prepare(qkb, warnings);
    const QByteArray file = notification::buildSignedText(qkb, facilityCode(sdm), now);
    const QString path = cl.out.isEmpty() ? homePath(notification::defaultFileName(sdm.ProgramDate())) : cl.out;
    notification::save(path, file);
    for (const QString& w : warnings)
        printOut(w);
    printErr(QStringLiteral("Bildirim dosyası kaydedildi: ") + path + QStringLiteral(" (") +
             QString::number(qkb.recordCount()) + QStringLiteral(" kişi, ") + QString::number(warnings.size()) +
             QStringLiteral(" uyarı)"));
    return 0;
}

// The designed list report of a template as PDF, or its rows as a spreadsheet.
int designedReport(const CommandLine& cl) {
    const QString suffix = QFileInfo(cl.out).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("xlsx")) {
        printErr(QStringLiteral("--report için --out DOSYA.pdf ya da DOSYA.xlsx verilmelidir."));
        return 2;
    }
    if (cl.sql.trimmed().isEmpty()) {
        printErr(QStringLiteral("--report için raporun satırlarını veren --sql verilmelidir."));
        return 2;
    }
    TFSDM sdm;
    if (!startSession(sdm, cl))
        return 1;
    TDDSet rows;
    rows.commandText = cl.sql;
    rows.open();
    if (suffix == QLatin1String("pdf"))
        exportReportPdf(LayOutListAsDesignedReport(cl.report, &rows), cl.out);
    else
        ExportReportToExcel(&rows, cl.report, cl.out);
    printErr(QStringLiteral("Rapor yazıldı: ") + cl.out + QStringLiteral(" (") + QString::number(rows.recordCount()) +
             QStringLiteral(" satır)"));
    return 0;
}

int verify(const CommandLine& cl) {
    QFile f(cl.verifyFile);
    if (!f.open(QIODevice::ReadOnly)) {
        printErr(QStringLiteral("Dosya okunamadı: ") + cl.verifyFile);
        return 2;
    }
    QByteArray stated, computed;
    switch (notification::verify(f.readAll(), &stated, &computed)) {
    case notification::Check::Matches:
        printOut(QStringLiteral("Özet doğru: ") + QString::fromLatin1(computed));
        return 0;
    case notification::Check::Differs:
        printOut(QStringLiteral("Özet uyuşmuyor: dosyada ") + QString::fromLatin1(stated) + QStringLiteral(", hesaplanan ") +
                 QString::fromLatin1(computed));
        return 1;
    case notification::Check::NoDigest:
        printOut(QStringLiteral("Dosyada özet satırı yok."));
        return 1;
    }
    return 1;
}

} // namespace

int runBatch(const CommandLine& cl) {
    if (cl.help) {
        printOut(usageText());
        return 0;
    }
    if (cl.initDb)
        return initDatabase(cl);
    if (cl.notify)
        return notify(cl);
    if (!cl.report.isEmpty())
        return designedReport(cl);
    return verify(cl);
}

// SIGTERM and SIGINT end the program through its event loop, so it shuts down as on a close.
} // namespace tavio
