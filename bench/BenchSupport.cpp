/*
 * Builds and caches the generated SQLite databases the benchmarks run on, measures a child
 * process's peak memory, and times a form's list against raw SQLite stepping. hotelDatabase makes
 * its file by running this same program again with --generate and a path. Each benchmark's main
 * must therefore call generatedHotel first and return its exit code when it returns true; in that
 * child, makeHotelDatabase fills the file. runMeasuringPeakMiB and writeOwnPeak share the
 * TAVIO_BENCH_PEAK_FILE variable: the parent points it at a temporary file, and a child built from
 * this code writes its VmHWM there when it exits.
 */
#include "BenchSupport.h"

#include "demo/DemoHotel.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/session/Schema.h"
#include "framework/widgets/TDBGrid.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>

// The parent's environment, passed on to the spawned child without any peak-file entry it already
// holds.
extern char** environ;

namespace tavio::bench {

QString cachedDatabase(const QString& name, const std::function<void(const QString&)>& make) {
    QString dir = qEnvironmentVariable("TAVIO_BENCH_DIR");
    // TAVIO_BENCH_DIR overrides the cache folder; otherwise a tavio-bench folder under the system
    // temp folder is used, and it is made if missing.
    if (dir.isEmpty()) dir = QDir::temp().filePath(QStringLiteral("tavio-bench"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);
    // A file already at `path` is returned as it is, and its contents are not checked.
    if (!QFileInfo::exists(path)) {
        // Benchmarks run side by side may make the same database: each makes its own and the
        // first one finished is kept.
        const QString temp =
            path + QStringLiteral(".yeni-") + QString::number(QCoreApplication::applicationPid());
        // Clears a leftover from an earlier run that had the same pid.
        QFile::remove(temp);
        make(temp);
        // QFile::rename fails when the target already exists, for example when another maker
        // finished first; the temporary copy is then dropped and the existing file is used.
        if (!QFile::rename(temp, path)) QFile::remove(temp);
    }
    return path;
}

QString registerDatabase(int guests) {
    const QString path = cachedDatabase(QStringLiteral("register-%1.db").arg(guests), [&](const QString& p) {
        // The connection is closed inside the maker, so no open handle remains when it is removed
        // by name after the lambda returns.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(p);
        db.open();
        schema::createSqliteSchema(db);
        generateRegister(db, guests, 0, 1);
        db.close();
    });
    // Runs whether or not the maker was called.
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return path;
}

QString hotelDatabase(int guests, int rooms, bool smoke) {
    return cachedDatabase(QStringLiteral("hotel-%1-%2.db").arg(guests).arg(rooms), [&](const QString& p) {
        QStringList childArgs{QStringLiteral("--generate"), p};
        if (smoke) childArgs << QStringLiteral("--smoke");
        // The parent waits for the child through QProcess::execute and ignores its exit code; the
        // result is whatever file the rename left at the path.
        QProcess::execute(QCoreApplication::applicationFilePath(), childArgs);
    });
}

bool generatedHotel(const QStringList& args, int guests, int rooms, int* exitCode) {
    // Expects the arguments as program, --generate, path and so on; any other shape returns false,
    // so main carries on as the benchmark. exitCode is written only when true is returned.
    if (args.size() <= 2 || args[1] != QLatin1String("--generate")) return false;
    *exitCode = makeHotelDatabase(args[2], guests, rooms);
    return true;
}

int makeHotelDatabase(const QString& path, int guests, int rooms) {
    {
        // Kept in an inner block, so the QSqlDatabase handle is destroyed before removeDatabase
        // below; Qt warns when a connection is removed while a handle still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        // An unopenable file returns 1 before any table is made.
        if (!db.open()) return 1;
        schema::createSqliteSchema(db);
        generateRegister(db, guests, rooms, 5);
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Benchmark Otel')"));
        q.exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2026-12-12')"));
        // Nationality codes are copied from the guests just generated, so this must follow
        // generateRegister; each distinct non-null UYRUK becomes both KODU and ADI.
        q.exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) SELECT DISTINCT UYRUK, UYRUK FROM MISAFIR WHERE "
                              "UYRUK IS NOT NULL"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return 0;
}

namespace {

const char* const kPeakFileVariable = "TAVIO_BENCH_PEAK_FILE";

// A spawned process's own peak as the kernel keeps it (wait4's ru_maxrss) also counts the memory
// of the process it was spawned from, which is the whole benchmark here. A benchmark run as a
// child therefore writes the high-water mark of its own memory (VmHWM) to the file its parent
// names, when it ends.
void writeOwnPeak() {
    // Reads the resident high-water mark from /proc; when /proc cannot be opened nothing is
    // written, and the parent falls back to wait4's figure.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:")) continue;
        QFile out(QString::fromLocal8Bit(qgetenv(kPeakFileVariable)));
        // Writes what follows the tag, trimmed: "VmHWM:   123456 kB" becomes "123456 kB", which
        // the parent reads as KiB.
        if (out.open(QIODevice::WriteOnly)) out.write(line.mid(6).trimmed());
        return;
    }
}

// Runs during static initialisation and registers the exit hook only in a process started with the
// variable set; only the side effect matters, not the bool.
const bool peakReported = [] {
    if (qEnvironmentVariableIsSet(kPeakFileVariable)) std::atexit(writeOwnPeak);
    return true;
}();

} // namespace

double runMeasuringPeakMiB(const QString& program, const QStringList& args, int* exitCode) {
    // The byte arrays must stay alive until posix_spawn returns, because argv points into their
    // buffers. argv[0] is spawned directly with posix_spawn, with no PATH search.
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : storage)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QTemporaryDir dir;
    const QString peakFile = dir.filePath(QStringLiteral("peak"));
    const QByteArray prefix = QByteArray(kPeakFileVariable) + '=';
    QByteArray peakVariable = prefix + peakFile.toLocal8Bit();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (!QByteArrayView(*e).startsWith(prefix)) env.push_back(*e);
    env.push_back(peakVariable.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout and stderr go to /dev/null; stdin is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    *exitCode = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage, whose ru_maxrss is in KiB on Linux.
    if (wait4(pid, &status, 0, &usage) != pid) return 0;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // "123456 kB" from a child that reports its own peak; the kernel's figure otherwise (a
    // program that is not a benchmark, started while this process was still small).
    QFile reported(peakFile);
    if (reported.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // Takes the number before the first space: "204800 kB" gives 204800 KiB, returned as 200.0
        // MiB. An empty or unparsable file falls through to ru_maxrss.
        const double kib = reported.readAll().split(' ').value(0).toDouble(&ok);
        if (ok) return kib / 1024.0;
    }
    return double(usage.ru_maxrss) / 1024.0;
}

qint64 stepAll(sqlite3* h, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
    const int n = sqlite3_column_count(st);
    qint64 sum = 0;
    // Every column of every row is read, so the cost matches a client that fetches all values. The
    // sum adds integers, truncated floats, and for text or blobs the first byte plus the length.
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                sum += qint64(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                sum += reinterpret_cast<const char*>(sqlite3_column_text(st, c))[0] +
                       sqlite3_column_bytes(st, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    return sum;
}

FormListTimes timeFormList(TFStdAdo& form, sqlite3* raw, const QString& sql, bool smoke) {
    FormListTimes t;
    const QByteArray utf8 = sql.toUtf8();
    const auto toFirstPage = [&] {
        // Closing first makes every run reopen the dataset through Filitrele; grabbing the
        // viewport forces the grid to paint its first page.
        form.tDBG->close();
        form.Filitrele();
        (void)form.DBG->viewport()->grab();
        t.rows = form.tDBG->recordCount();
    };
    // listRuns calls toFirstPage once to judge its cost, which also sets t.rows and leaves the
    // form open before the timed runs.
    const int runs = t.runs = listRuns(smoke, toFirstPage);
    std::tie(t.formMs, t.rawMs) = pairedMedianMs(runs, toFirstPage, [&] { (void)stepAll(raw, utf8); });
    t.openMs = medianMs(runs, [&] {
        form.tDBG->close();
        // Opened with `sql` as the command text and without Filitrele, to separate the dataset's
        // own cost from the form's.
        form.tDBG->commandText = sql;
        form.tDBG->open();
    });
    // Runs after the last open, so it repaints the rows loaded from `sql`.
    t.paintMs = medianMs(runs, [&] { (void)form.DBG->viewport()->grab(); });
    return t;
}

} // namespace tavio::bench
