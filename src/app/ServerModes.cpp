/*
 * Implements the command-line modes that work on the shared PostgreSQL server. serverTarget turns
 * a --copy-db argument into a connection string, either from an ini file's [PostgreSQL] section or
 * from key=value pairs. copyDatabaseToServer finds the home folder's embedded database file and
 * copies it with servercopy::copyToServer. It then prints a per-table check through report and
 * turns the outcome into an exit code. fillDemoHotelOnServer builds the demo hotel in a throwaway
 * embedded file first and copies that over.
 */
#include "app/ServerModes.h"

#include "app/BatchModes.h"
#include "demo/DemoHotel.h"
#include "framework/session/ServerCopy.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

namespace tavio {

// Port starts at 5432, so an ini file without a Port key, or pairs without port=, keep that value.
QString serverTarget(const QString& target) {
    QString host, port = QStringLiteral("5432"), database, user, password;
    // A target naming an existing file is always read as an ini file; anything else is parsed as
    // pairs, so a mistyped file path falls through to the pair parser.
    if (QFileInfo(target).isFile()) {
        IniFile ini(target);
        const QString section = QStringLiteral("PostgreSQL");
        host = ini.readString(section, QStringLiteral("Sunucu"), QString());
        port = ini.readString(section, QStringLiteral("Port"), port);
        database = ini.readString(section, QStringLiteral("Veri Tabanı"), QString());
        user = ini.readString(section, QStringLiteral("Kullanıcı"), QString());
        password = ini.readString(section, QStringLiteral("Şifre"), QString());
    } else {
        static const QRegularExpression pair(QStringLiteral("(\\w+)=(\\S*)"));
        // Each match is one key=value with no spaces in the value. For "host=db1 dbname=otel
        // user=kat" this sets host db1, database otel and user kat, leaving port 5432. Keys are
        // compared in lower case, so "DBNAME=" also works.
        for (const QRegularExpressionMatch& m : pair.globalMatch(target)) {
            const QString key = m.captured(1).toLower();
            if (key == u"host")
                host = m.captured(2);
            else if (key == u"port")
                port = m.captured(2);
            else if (key == u"dbname")
                database = m.captured(2);
            else if (key == u"user")
                user = m.captured(2);
            else if (key == u"password")
                throw Error(
                    QStringLiteral("Şifre komut satırında verilmez (başka kullanıcılar görebilir); bir ini "
                                   "dosyasına ya da ~/.pgpass dosyasına yazınız."));
            else
                throw Error(QStringLiteral("--copy-db hedefinde bilinmeyen anahtar: ") + m.captured(1));
        }
        // Text with no '=' yields no matches, so the loop above did nothing and this reports the
        // target as not found rather than as incomplete.
        if (!target.contains(u'='))
            throw Error(
                QStringLiteral("--copy-db hedefi bulunamadı: ") + target +
                QStringLiteral(" (bir ini dosyası ya da \"host=... dbname=... user=...\" bekleniyor)"));
    }
    // Both routes end here. An empty "dbname=" or a missing Veri Tabanı key both throw, while
    // host, user and password may stay empty.
    if (database.isEmpty())
        throw Error(QStringLiteral(
            "--copy-db hedefinde veri tabanı adı yok ([PostgreSQL] Veri Tabanı ya da dbname=)."));
    return TFSDM::postgresConnectionString(host, port, database, user, password);
}

namespace {

// Sets *allMatch to false if any table differs and prints each differing table's row counts and
// checksums to stderr. Only non-empty matching tables are listed on stdout. An empty list leaves
// *allMatch true.
void report(const QList<servercopy::TableCopy>& tables, qint64 ms, bool* allMatch) {
    qint64 rows = 0;
    *allMatch = true;
    for (const servercopy::TableCopy& t : tables) {
        // The total counts target rows of every table, matching or not, and is used in the summary
        // line.
        rows += t.targetRows;
        if (t.matches()) continue;
        *allMatch = false;
        printErr(t.table + QStringLiteral(": dosyada ") + QString::number(t.sourceRows) +
                 QStringLiteral(" kayıt (") + t.sourceChecksum + QStringLiteral("), sunucuda ") +
                 QString::number(t.targetRows) + QStringLiteral(" kayıt (") + t.targetChecksum + u')');
    }
    for (const servercopy::TableCopy& t : tables)
        if (t.sourceRows > 0 && t.matches())
            printOut(t.table.leftJustified(20) + QString::number(t.targetRows).rightJustified(10) +
                     QStringLiteral(" kayıt, denetim toplamı ") + t.targetChecksum);
    // Clamping to at least 1 ms keeps the rate division away from zero. For 120000 rows in 2500
    // ms: 2.5 s and 48000 rows per second.
    const double seconds = qMax<qint64>(ms, 1) / 1000.0;
    printOut(QString::number(tables.size()) + QStringLiteral(" tablo, ") + QString::number(rows) +
             QStringLiteral(" kayıt aktarıldı (") + QString::number(seconds, 'f', 1) +
             QStringLiteral(" sn, saniyede ") + QString::number(qint64(rows / seconds)) +
             QStringLiteral(" kayıt)."));
}

} // namespace

// Exit codes: 2 when there is nothing to copy, the file is missing or an Error is thrown; 1 when
// the copy's checks do not all match; 0 when every table matches.
int copyDatabaseToServer(const CommandLine& cl) {
    TFSDM sdm;
    // A home folder set to SQL Server 2000 or PostgreSQL has no embedded file to copy; either flag
    // set to "1" stops the mode.
    if (sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                            QStringLiteral("0")) == QLatin1String("1") ||
        sdm.ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("PostgreSQL"), QStringLiteral("0")) ==
            QLatin1String("1")) {
        printErr(
            QStringLiteral("Bu ev klasörü gömülü veri tabanını kullanmıyor; aktarılacak bir dosya yok."));
        return 2;
    }
    // The file name comes from the access section, defaulting to DB/KESTROM.db, and is resolved by
    // embeddedDatabasePath.
    const QString file = sdm.embeddedDatabasePath(
        sdm.ReadDatabaseIni(QString::fromLatin1(TFSDM::AccessSection), QStringLiteral("Veri Tabanı Dosyası"),
                            QStringLiteral("DB/KESTROM.db")));
    if (!QFileInfo(file).isFile()) {
        printErr(QStringLiteral("Veri tabanı dosyası bulunamadı: ") + file);
        return 2;
    }
    try {
        const QString target = serverTarget(cl.copyTarget);
        // The clock starts after the target is parsed, so the reported time covers only
        // copyToServer.
        QElapsedTimer clock;
        clock.start();
        const auto tables = servercopy::copyToServer(file, target);
        bool allMatch = false;
        report(tables, clock.elapsed(), &allMatch);
        if (!allMatch) {
            printErr(QStringLiteral("Denetim tutmadı: sunucudaki kopya dosyayla aynı değil."));
            return 1;
        }
        printOut(QStringLiteral("Denetim tuttu: her tablonun kayıt sayısı ve denetim toplamı aynı. Dosya "
                                "değiştirilmedi."));
    } catch (const Error& e) {
        printErr(e.message());
        return 2;
    }
    return 0;
}

// Throws Error if the temporary folder, the local database or any table's copy fails.
void fillDemoHotelOnServer(const QString& connectionString, int rooms) {
    // The temporary folder and the demo.db inside it are removed when dir goes out of scope at the
    // end of the function.
    QTemporaryDir dir;
    if (!dir.isValid()) throw Error(QStringLiteral("Geçici klasör oluşturulamadı."));
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    TFSDM::CreateEmbeddedDatabase(file);
    // A UUID in the connection name keeps each call's named Qt connection distinct from any other
    // open connection.
    const QString conn = QStringLiteral("tavio-demo-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(file);
        if (!db.open()) throw Error(QStringLiteral("Veri tabanı açılamadı: ") + file);
        fillDemoHotel(db, rooms);
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    // Every copied table is checked; the first mismatch throws, naming that table.
    for (const servercopy::TableCopy& t : servercopy::copyToServer(file, connectionString))
        if (!t.matches()) throw Error(t.table + QStringLiteral(" tablosu sunucuya eksik aktarıldı."));
}

} // namespace tavio
