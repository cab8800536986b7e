// "tavio-pdkb --anonymise" on a register of 100,000 guests whose retention period has run out:
// the whole process timed on a fresh copy each run (guests anonymised per second), and its peak
// resident memory.
#include "BenchSupport.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace tavio;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool small = bench::smoke(argc, argv);
    const int guests = small ? 2000 : 100000;
    const int runs = small ? 1 : 3;
    // A child started by hotelDatabase only makes the database and exits with its code; 0 rooms
    // gives a register with no occupied rooms.
    if (int code = 0; bench::generatedHotel(args, guests, 0, &code)) return code;
    const QString source = bench::hotelDatabase(guests, 0, small);

    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("DB"));
    // Each run's copy lives under the temporary home that is passed to the tool with --home.
    const QString db = home.filePath(QStringLiteral("DB/KESTROM.db"));
    // A fresh copy with a five-year period; the moment given is far enough ahead for every guest.
    const auto prepare = [&] {
        QFile::remove(db);
        // QFile::copy does not overwrite, hence the remove first; the copy is then made readable
        // and writable by its owner.
        QFile::copy(source, db);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
            c.setDatabaseName(db);
            c.open();
            QSqlQuery(c).exec(
                QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                               "('TavioPDKB','Misafir','Kimlik Bilgisi Saklama Süresi (Yıl)','5')"));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
    };
    const QStringList arguments{QStringLiteral("--home"), home.path(), QStringLiteral("--anonymise"),
                                QStringLiteral("--now"), QStringLiteral("2099-01-01 00:00:00")};
    std::vector<double> times;
    double peak = 0;
    int exitCode = 0;
    for (int i = 0; i < runs; ++i) {
        prepare();
        int code = -1;
        // Only the child run is timed, because prepare happens before elapsedMs; the peak kept is
        // the highest over all runs.
        times.push_back(bench::elapsedMs([&] {
            peak = std::max(peak,
                            bench::runMeasuringPeakMiB(QStringLiteral(TAVIO_PDKB_BINARY), arguments, &code));
        }));
        // Any non-zero exit is kept, and the last such code wins.
        if (code != 0) exitCode = code;
    }
    qint64 anonymised = 0;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        c.setDatabaseName(db);
        c.open();
        QSqlQuery q(c);
        // Counts on the copy left by the last run only.
        q.exec(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE ADI='ANONİM'"));
        if (q.next()) anonymised = q.value(0).toLongLong();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    // With 3 runs the median is the middle value after sorting.
    const double ms = bench::median(times);
    std::printf("--anonymise of a register of %d guests (median of %d runs, each on a fresh copy)\n", guests,
                runs);
    std::printf("  %lld guests anonymised, whole run %9.1f ms: %.0f guests per second\n",
                static_cast<long long>(anonymised), ms, double(anonymised) / (ms / 1000.0));
    std::printf("  exit %d, peak resident memory %.1f MiB (goal: under 200)\n", exitCode, peak);
    // Success needs every run to exit 0 and every generated guest anonymised, for example 100000
    // of 100000.
    return exitCode == 0 && anonymised == guests ? 0 : 1;
}
