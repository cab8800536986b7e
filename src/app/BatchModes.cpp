#include "app/BatchModes.h"
#include "app/ServerModes.h"

#include "framework/data/SqlDialect.h"
#include "framework/reports/FilterReport.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TextReport.h"

#include "demo/DemoHotel.h"
#include "framework/session/Backup.h"
#include "framework/session/TFSDM.h"
#include "hotel/Retention.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "police/Mrz.h"
#include "police/NotificationArchive.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"
#include "police/PoliceReport.h"
#include "police/RetentionSetting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QUuid>
#include <cstdio>

namespace tavio {

void printOut(const QString& s) { std::fputs((s + u'\n').toUtf8().constData(), stdout); }
void printErr(const QString& s) { std::fputs((s + u'\n').toUtf8().constData(), stderr); }

namespace {

// The moment "--now" stands for, when given; false (after saying why) when it is malformed.
bool nowArgument(const CommandLine& cl, QDateTime* now) {
    if (cl.now.isEmpty()) return true;
    *now = QDateTime::fromString(cl.now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (now->isValid()) return true;
    printErr(QStringLiteral("--now \"YYYY-AA-GG SS:DD:SS\" biçiminde olmalıdır: ") + cl.now);
    return false;
}

// Creates the embedded database named in Database.Ini, optionally with the demo hotel.
int initDatabase(const CommandLine& cl) {
    TFSDM sdm;
    if (sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("PostgreSQL"), QStringLiteral("0")) ==
        QLatin1String("1")) {
        sdm.ResolveDatabaseSettings();
        sdm.BuildConnectionString(sdm.DB, sdm.DatabaseName);
        // The demo hotel is built in a temporary embedded database and copied over, schema and all.
        if (cl.demoRooms >= 0)
            fillDemoHotelOnServer(sdm.DB.connectionString(), cl.demoRooms);
        else
            TFSDM::CreatePostgresSchema(sdm.DB.connectionString());
        printOut(QStringLiteral("Veri tabanı kuruldu: ") + sdm.DatabaseName +
                 QStringLiteral(" (PostgreSQL, ") +
                 (sdm.ServerName.isEmpty() ? QStringLiteral("yerel sunucu") : sdm.ServerName) + u')');
        return 0;
    }
    if (sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                            QStringLiteral("0")) == QLatin1String("1")) {
        printErr(QStringLiteral("Database.Ini SQL Server'ı gösteriyor; gömülü veri tabanı kurulmadı."));
        return 2;
    }
    const QString name =
        sdm.ReadDatabaseIni(QString::fromLatin1(TFSDM::AccessSection), QStringLiteral("Veri Tabanı Dosyası"),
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
            if (!db.open()) throw Error(QStringLiteral("Veri tabanı açılamadı: ") + path);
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

// Starts the session on the command line's database. A batch run never creates a missing
// database: false, with the reason on standard error.
bool startSession(TFSDM& sdm, const CommandLine& cl) {
    sdm.CreateMissingDatabase = false;
    sdm.start(cl.databaseArgs);
    if (sdm.ConnectionReady) return true;
    if (!sdm.IsSqlServer && !sdm.IsPostgres) {
        const QString name = cl.databaseArgs.isEmpty() ? sdm.DatabaseName : cl.databaseArgs.front();
        printErr(QStringLiteral("Veri tabanı dosyası bulunamadı: ") + sdm.embeddedDatabasePath(name));
    } else {
        printErr(QStringLiteral("Veri tabanı bağlantısı kurulamadı."));
    }
    return false;
}

// Prepares, signs and saves the police notification without windows, records it in the
// archive and, with --send, starts the sending client. Check questions are answered no (console
// interaction); the guests they found go to standard error, the warning lines to standard
// output. With --check nothing is written and the database is opened read-only: exit 3 when
// there is something to warn about.
int notify(const CommandLine& cl) {
    QDateTime now = QDateTime::currentDateTime();
    if (!nowArgument(cl, &now)) return 2;
    TFSDM sdm;
    sdm.DB.setReadOnly(cl.check);
    // One deadline for every lock wait of the run, reported on standard error.
    TKestromDB::LockWaitScope lockWait(sdm.DB);
    sdm.DB.lockWaiting = [](int waited, int limit) {
        if (waited == 1 || waited % 10 == 0)
            printErr(QStringLiteral("Veri tabanı başka bir program tarafından kilitli; bekleniyor (") +
                     QString::number(waited) + QStringLiteral(" / ") + QString::number(limit) +
                     QStringLiteral(" sn)"));
    };
    if (!startSession(sdm, cl)) return 1;
    // A file named with --out is not replaced unless asked; refused before anything is prepared.
    if (!cl.check && !cl.out.isEmpty() && !cl.replace && QFileInfo(cl.out).isFile()) {
        printErr(
            QStringLiteral("Dosya zaten var: ") + cl.out +
            QStringLiteral("; kaydedilmiş bir dosyanın üzerine yazılmaz. Başka bir --out adı verin ya da "
                           "üzerine yazmak için --replace ekleyin."));
        return 2;
    }
    NotificationList list(sdm);
    list.dryRun = cl.check;
    int found = 0;
    list.checkFound = [&found](const QString& question, const QList<CheckedGuest>& guests) {
        printErr(question.trimmed());
        for (const CheckedGuest& g : guests)
            printErr(QStringLiteral("  ") + QString::number(g.first) + u' ' + g.second);
        found += int(guests.size());
    };
    TDDSet qkb;
    qkb.setObjectName(QStringLiteral("QKB"));
    QStringList warnings;
    list.prepare(qkb, warnings);
    if (cl.check) {
        for (const QString& w : warnings)
            printOut(w);
        printErr(QStringLiteral("Denetim: ") + QString::number(qkb.recordCount()) +
                 QStringLiteral(" kişi, ") + QString::number(warnings.size()) +
                 QStringLiteral(" uyarı, denetimlere takılan ") + QString::number(found) +
                 QStringLiteral(" misafir; dosya yazılmadı."));
        return warnings.isEmpty() && found == 0 ? 0 : 3;
    }
    const QByteArray file = notification::buildSignedText(qkb, facilityCode(sdm), now);
    // The day's file, or its next free name when the day has one (the form's, an earlier run's).
    QString path;
    if (cl.out.isEmpty()) {
        path = notification::saveNew(homePath(notification::defaultFileName(sdm.ProgramDate())), file, true);
    } else if (cl.replace) {
        notification::save(cl.out, file);
        path = cl.out;
    } else {
        path = notification::saveNew(cl.out, file, false);
    }
    for (const QString& w : warnings)
        printOut(w);
    printErr(QStringLiteral("Bildirim dosyası kaydedildi: ") + path + QStringLiteral(" (") +
             QString::number(qkb.recordCount()) + QStringLiteral(" kişi, ") +
             QString::number(warnings.size()) + QStringLiteral(" uyarı)"));
    NotificationArchive archive(sdm);
    const int id = archive.record(QFileInfo(path).absoluteFilePath(), file, qkb, int(warnings.size()),
                                  QDateTime::currentDateTime());
    if (cl.send) {
        if (!startSendingClient(sdm)) return 4;
        archive.markSent(id, QDateTime::currentDateTime());
        printErr(QStringLiteral("Gönderen program başlatıldı: ") + sendingClientPath(sdm));
    }
    return 0;
}

// The systemd user units of the nightly runs: the notification at 00:30 (then the backup) and the
// evening check at 23:00.
constexpr const char* timerUnits[] = {"tavio-pdkb-notify.service", "tavio-pdkb-notify.timer",
                                      "tavio-pdkb-check.service", "tavio-pdkb-check.timer"};

// A value for a unit file in double quotes: "\" and "\"" escaped, "%" doubled (specifiers).
QString unitQuoted(QString v) {
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'"', QStringLiteral("\\\""));
    v.replace(u'%', QStringLiteral("%%"));
    return u'"' + v + u'"';
}

// Writes a unit file or drop-in, replacing the old one in one step; false after saying why.
bool writeUnitFile(const QString& path, const QString& text) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        printErr(QStringLiteral("Dosya yazılamadı: ") + path);
        return false;
    }
    printOut(QStringLiteral("Yazıldı: ") + path);
    return true;
}

// The units an installed program ships (the package puts them in /usr/lib/systemd/user beside
// /usr/bin); empty when the program runs from a build folder.
QString shippedUnitsFolder() {
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/systemd/user"));
    for (const char* name : timerUnits)
        if (!QFileInfo::exists(folder + u'/' + QString::fromLatin1(name))) return {};
    return folder;
}

// Runs "systemctl --user ARGS"; false after saying why.
bool userSystemctl(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + args);
    if (!p.waitForStarted()) {
        printErr(QStringLiteral("systemctl çalıştırılamadı: ") + p.errorString());
        return false;
    }
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        printErr(QStringLiteral("systemctl --user ") + args.join(u' ') + QStringLiteral(" başarısız oldu."));
        return false;
    }
    return true;
}

// Installed from the package: the shipped units get this home folder through a drop-in each
// (Environment=TAVIO_HOME=...) and are enabled for the current user.
int enableShippedTimers(const QString& userUnits, const QString& shipped) {
    const QString setting =
        QStringLiteral("# tavio-pdkb --install-timers: the home folder of the nightly runs.\n"
                       "[Service]\nEnvironment=") +
        unitQuoted(QStringLiteral("TAVIO_HOME=") + homeFolder()) + u'\n';
    for (const char* service : {"tavio-pdkb-notify.service", "tavio-pdkb-check.service"}) {
        const QString folder = userUnits + u'/' + QString::fromLatin1(service) + QStringLiteral(".d");
        if (!ensureFolder(folder)) {
            printErr(QStringLiteral("Klasör oluşturulamadı: ") + folder);
            return 1;
        }
        if (!writeUnitFile(folder + QStringLiteral("/home.conf"), setting)) return 1;
    }
    // Units written by hand earlier (by a program run from a build folder) hide the shipped ones.
    for (const char* name : timerUnits) {
        const QString own = userUnits + u'/' + QString::fromLatin1(name);
        if (QFileInfo::exists(own))
            printErr(QStringLiteral("Uyarı: ") + own + QStringLiteral(" paketle gelen ") + shipped + u'/' +
                     QString::fromLatin1(name) +
                     QStringLiteral(" biriminin yerine geçiyor; paketle geleni kullanmak için silin."));
    }
    if (!userSystemctl({QStringLiteral("daemon-reload")}) ||
        !userSystemctl({QStringLiteral("enable"), QStringLiteral("--now"),
                        QStringLiteral("tavio-pdkb-notify.timer"),
                        QStringLiteral("tavio-pdkb-check.timer")})) {
        printErr(
            QStringLiteral("Zamanlayıcılar etkinleştirilemedi. Kullanıcı oturumunda elle:\n"
                           "  systemctl --user daemon-reload\n"
                           "  systemctl --user enable --now tavio-pdkb-notify.timer tavio-pdkb-check.timer"));
        return 1;
    }
    printOut(QStringLiteral("Paketle gelen zamanlayıcılar bu kullanıcı için etkinleştirildi:\n"
                            "  tavio-pdkb-notify.timer  her gece 00:30: polis bildirimi, ardından yedek\n"
                            "  tavio-pdkb-check.timer   her akşam 23:00: bildirim öncesi denetim\n"
                            "Ev klasörü: ") +
             homeFolder() +
             QStringLiteral("\n"
                            "Oturum kapalıyken de çalışmaları için: loginctl enable-linger $USER\n"
                            "Çıktılar günlükte: journalctl --user -u tavio-pdkb-notify -u tavio-pdkb-check"));
    return 0;
}

// Sets up the nightly notification and the evening check for this home folder: installed from
// the package, by enabling the shipped units; run from a build folder, by writing the units for
// this program into the user's unit folder and saying how to enable them.
int installTimers() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config");
    folder += QStringLiteral("/systemd/user");
    if (!ensureFolder(folder)) {
        printErr(QStringLiteral("Klasör oluşturulamadı: ") + folder);
        return 1;
    }
    if (const QString shipped = shippedUnitsFolder(); !shipped.isEmpty())
        return enableShippedTimers(folder, shipped);
    const QString program = unitQuoted(QCoreApplication::applicationFilePath());
    const QString home = unitQuoted(homeFolder());
    for (const char* name : timerUnits) {
        QFile unit(QStringLiteral(":/systemd/") + QString::fromLatin1(name));
        if (!unit.open(QIODevice::ReadOnly)) {
            printErr(QStringLiteral("Birim dosyası programda yok: ") + QString::fromLatin1(name));
            return 1;
        }
        QString text = QString::fromUtf8(unit.readAll());
        text.replace(QStringLiteral("@PROGRAM@"), program);
        text.replace(QStringLiteral("@HOME@"), home);
        if (!writeUnitFile(folder + u'/' + QString::fromLatin1(name), text)) return 1;
    }
    printOut(QStringLiteral("Etkinleştirmek için:\n"
                            "  systemctl --user daemon-reload\n"
                            "  systemctl --user enable --now tavio-pdkb-notify.timer tavio-pdkb-check.timer\n"
                            "Çıktılar günlükte: journalctl --user -u tavio-pdkb-notify -u tavio-pdkb-check"));
    return 0;
}

// Runs a text report template into a file: text (output kind 3), or through the designed-report
// engine a PDF (.pdf) or a spreadsheet (.xlsx). Questions are answered no.
int report(const CommandLine& cl) {
    QDateTime now;
    if (!nowArgument(cl, &now)) return 2;
    TFSDM sdm;
    if (!startSession(sdm, cl)) return 1;
    const QString out = cl.out.toLower();
    sdm.DefaultOutputKind = out.endsWith(QLatin1String(".pdf"))    ? okDesignedList
                            : out.endsWith(QLatin1String(".xlsx")) ? okSpreadsheet
                                                                   : okTextFile;
    TDDSet rows;
    rows.setObjectName(QStringLiteral("qRapor"));
    QString templateName = cl.report;
    QString statement = cl.sql;
    if (!cl.conditions.isEmpty()) {
        // A user report of Rpr/ with the filter screen's conditions.
        ReportRequest request;
        for (const QString& c : cl.conditions) {
            const int eq = c.indexOf(u'=');
            const int dots = c.indexOf(QLatin1String(".."), eq + 1);
            if (eq <= 0 || dots < 0) {
                printErr(QStringLiteral("--kosul ALAN=İLK..SON biçiminde olmalı: ") + c);
                return 2;
            }
            request.rows.append({c.left(eq), c.mid(eq + 1, dots - eq - 1), c.mid(dots + 2)});
        }
        try {
            const ReportFile file = LoadReportFile(cl.report, sdm.IsSqlServer);
            const ReportStatement st = BuildReportStatement(
                file, request, sdm.SessionDialect(), now.isValid() ? now.date() : QDate::currentDate());
            templateName = file.templateName;
            statement = st.sql;
            SetReportHeading(file, st);
        } catch (const Error& e) {
            printErr(e.message());
            return 1;
        }
    }
    if (!statement.isEmpty()) {
        try {
            rows.commandText = statement;
            rows.open();
        } catch (const Error& e) {
            printErr(sdm.Translate(QStringLiteral("Sorgu Çalışmadı")) + QStringLiteral(" : ") + e.message());
            return 1;
        }
    }
    TextReportOptions options;
    options.outputFile = cl.out;
    if (now.isValid()) options.clock = [now] { return now; };
    TDDSet* data = statement.isEmpty() ? nullptr : &rows;
    try {
        if (!RunTextReport(templateName, data, data, QString(), options)) {
            printErr(QStringLiteral("Rapor yazılamadı: ") + cl.out);
            return 1;
        }
    } catch (const Error& e) {
        printErr(e.message());
        return 1;
    } catch (const Abort&) {
        printErr(QStringLiteral("Rapor durduruldu."));
        return 1;
    }
    return 0;
}

int verify(const CommandLine& cl) {
    QByteArray stated, computed;
    notification::Check check;
    try {
        check = notification::verifyFile(cl.verifyFile, &stated, &computed);
    } catch (const Error& e) {
        printErr(e.message());
        return 2;
    }
    switch (check) {
    case notification::Check::Matches:
        printOut(QStringLiteral("Özet doğru: ") + QString::fromLatin1(computed));
        return 0;
    case notification::Check::Differs:
        printOut(QStringLiteral("Özet uyuşmuyor: dosyada ") + QString::fromLatin1(stated) +
                 QStringLiteral(", hesaplanan ") + QString::fromLatin1(computed));
        return 1;
    case notification::Check::NoDigest:
        printOut(QStringLiteral("Dosyada özet satırı yok."));
        return 1;
    case notification::Check::NotNotification:
        printOut(
            QStringLiteral("Bildirim dosyası değil: dosya bildirim başlığı ve özet satırıyla başlamıyor."));
        return 1;
    }
    return 1;
}

// The embedded database's file; empty (after saying why) when the home folder uses SQL Server.
QString embeddedFile(TFSDM& sdm, const CommandLine& cl) {
    if (sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                            QStringLiteral("0")) == QLatin1String("1")) {
        printErr(QStringLiteral(
            "Veri tabanı SQL Server'da; onu sunucunun kendi yedekleme araçlarıyla yedekleyiniz."));
        return {};
    }
    if (sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("PostgreSQL"), QStringLiteral("0")) ==
        QLatin1String("1")) {
        printErr(QStringLiteral("Veri tabanı PostgreSQL sunucusunda; onu sunucuda pg_dump ile yedekleyiniz "
                                "(README, \"Birden çok masa\")."));
        return {};
    }
    const QString name =
        !cl.databaseArgs.isEmpty()
            ? cl.databaseArgs.front()
            : sdm.ReadDatabaseIni(QString::fromLatin1(TFSDM::AccessSection),
                                  QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/KESTROM.db"));
    return sdm.embeddedDatabasePath(name);
}

// A checked copy of the embedded database, the oldest copies beyond the setting removed.
int backupDatabase(const CommandLine& cl) {
    TFSDM sdm;
    const QString file = embeddedFile(sdm, cl);
    if (file.isEmpty()) return 2;
    const QString target = cl.backupFile.isEmpty() ? backup::defaultTarget(file, QDateTime::currentDateTime())
                                                   : QFileInfo(cl.backupFile).absoluteFilePath();
    try {
        backup::copyDatabase(file, target);
    } catch (const Error& e) {
        printErr(e.message());
        return 2;
    }
    printOut(QStringLiteral("Yedek alındı: ") + target);
    if (cl.backupFile.isEmpty()) {
        const int removed = backup::pruneBySetting(sdm, target, file);
        if (removed > 0) printOut(QString::number(removed) + QStringLiteral(" eski yedek silindi."));
    }
    return 0;
}

// A checked copy put back; the database it replaces is kept aside.
int restoreDatabase(const CommandLine& cl) {
    TFSDM sdm;
    const QString file = embeddedFile(sdm, cl);
    if (file.isEmpty()) return 2;
    try {
        const QString aside = backup::restoreDatabase(QFileInfo(cl.restoreFile).absoluteFilePath(), file,
                                                      QDateTime::currentDateTime());
        printOut(QStringLiteral("Yedek geri yüklendi: ") + file);
        if (QFileInfo::exists(aside)) printOut(QStringLiteral("Önceki veri tabanı saklandı: ") + aside);
    } catch (const Error& e) {
        printErr(e.message());
        return 2;
    }
    return 0;
}

// Anonymises the guests whose retention period has run out and removes the saved police files
// older than it; with --dry-run the database is opened read-only and only the plan is printed.
int anonymise(const CommandLine& cl) {
    QDateTime now = QDateTime::currentDateTime();
    if (!nowArgument(cl, &now)) return 2;
    TFSDM sdm;
    sdm.DB.setReadOnly(cl.dryRun);
    if (!startSession(sdm, cl)) return 1;
    const int years = retention::years(sdm);
    if (years == 0) {
        printOut(QStringLiteral("Saklama süresi kapalı (0): kimlik bilgileri süresiz saklanıyor; hiçbir şey "
                                "değiştirilmedi."));
        return 0;
    }
    Retention retention(sdm);
    try {
        const Retention::Plan plan = retention.plan(years, now.date());
        const QString before = TFSDM::shortDate(plan.cutoff);
        if (cl.dryRun) {
            printOut(QString::number(plan.guests.size()) + QStringLiteral(" misafirin ") + before +
                     QStringLiteral(" tarihinden beri konaklaması, rezervasyonu ya da bildirimi yok; kimlik "
                                    "bilgileri silinecek:"));
            QStringList numbers;
            for (qint64 mid : plan.guests)
                numbers << QString::number(mid);
            for (qsizetype i = 0; i < numbers.size(); i += 20)
                printOut(QStringLiteral("  ") + numbers.mid(i, 20).join(u' '));
            printOut(QString::number(plan.files.size()) +
                     QStringLiteral(" eski bildirim dosyası silinecek:"));
            for (const ArchivedFile& f : plan.files)
                printOut(QStringLiteral("  ") + f.path);
            printOut(QStringLiteral("Deneme: hiçbir şey değiştirilmedi."));
            return 0;
        }
        const Retention::Outcome done = retention.apply(plan);
        printOut(QString::number(done.guests) + QStringLiteral(" misafirin kimlik bilgileri silindi, ") +
                 QString::number(done.files) + QStringLiteral(" eski bildirim dosyası silindi."));
        for (const QString& left : done.filesLeft)
            printErr(QStringLiteral("Dosya silinemedi: ") + left);
        return done.filesLeft.isEmpty() ? 0 : 1;
    } catch (const Error& e) {
        printErr(e.message());
        return 1;
    }
}

// The fields of a document's machine-readable zone, from the arguments or standard input.
int readMrz(const CommandLine& cl) {
    QString text = cl.databaseArgs.join(u'\n');
    if (cl.databaseArgs.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            printErr(QStringLiteral("Standart girdi okunamadı."));
            return 2;
        }
        text = QString::fromUtf8(in.read(64 * 1024));
    }
    try {
        printOut(mrz::keyValueLines(mrz::parse(text)).join(u'\n'));
    } catch (const Error& e) {
        printErr(e.message());
        return 2;
    }
    return 0;
}

} // namespace

int runBatch(const CommandLine& cl) {
    if (cl.help) {
        printOut(usageText());
        return 0;
    }
    if (cl.version) {
        printOut(versionText());
        return 0;
    }
    if (cl.mrz) return readMrz(cl);
    if (!cl.copyTarget.isEmpty()) return copyDatabaseToServer(cl);
    if (cl.backup) return backupDatabase(cl);
    if (!cl.restoreFile.isEmpty()) return restoreDatabase(cl);
    if (cl.anonymise) return anonymise(cl);
    if (cl.initDb) return initDatabase(cl);
    if (cl.notify) return notify(cl);
    if (cl.installTimers) return installTimers();
    if (!cl.report.isEmpty()) return report(cl);
    return verify(cl);
}

// SIGTERM and SIGINT end the program through its event loop, so it shuts down as on a close.
} // namespace tavio
