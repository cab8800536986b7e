#pragma once
// Helpers shared by the benchmark programs: a cached generated database, timing, printing.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

struct sqlite3;

namespace tavio {
class TFStdAdo;
}

namespace tavio::bench {

// Path of a generated database kept between runs (under $TAVIO_BENCH_DIR or the temp folder),
// made by `make` when missing.
QString cachedDatabase(const QString& name, const std::function<void(const QString& path)>& make);

// A cached database with the schema and a generated register of `guests` guests.
QString registerDatabase(int guests);

// Fills a new database file with the schema, a register of `guests` guests and `rooms` occupied
// rooms of five guests each, the hotel row, a working date and the guests' nationalities (the
// hotel of the notification and stays benchmarks, cached as "hotel-<guests>-<rooms>.db").
// Returns 0, or 1 when the file cannot be opened.
int makeHotelDatabase(const QString& path, int guests, int rooms);

// Milliseconds one call of `f` takes.
inline double elapsedMs(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// How many runs to time a list's `f` with: 3 for a smoke run, else as many as fill about 400 ms
// (judged from one call), from 9 to 101. Lists that open in a few milliseconds are timed more
// often, so that their medians hold still from one run of a benchmark to the next.
inline int listRuns(bool smoke, const std::function<void()>& f) {
    return smoke ? 3 : std::clamp(int(400 / std::max(elapsedMs(f), 0.001)), 9, 101);
}

inline double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Median milliseconds of `runs` calls (after one warm-up call).
inline double medianMs(int runs, const std::function<void()>& f) {
    f();
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(elapsedMs(f));
    return median(std::move(t));
}

// Median milliseconds of `runs` calls of each of `fs`, called in turns (after one warm-up call
// each), so that all see the same state of the machine: a busy spell slows all, not one.
inline std::vector<double> interleavedMediansMs(int runs, const std::vector<std::function<void()>>& fs) {
    std::vector<std::vector<double>> times(fs.size());
    for (const auto& f : fs)
        f();
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < fs.size(); ++k)
            times[k].push_back(elapsedMs(fs[k]));
    std::vector<double> medians;
    for (auto& t : times)
        medians.push_back(median(std::move(t)));
    return medians;
}

// The same for two: `f` and `g` in turns.
inline std::pair<double, double> pairedMedianMs(int runs, const std::function<void()>& f,
                                                const std::function<void()>& g) {
    const std::vector<double> m = interleavedMediansMs(runs, {f, g});
    return {m[0], m[1]};
}

// Prepares, steps and reads every column of a statement through SQLite's own interface, as
// cheaply as SQLite allows; returns a checksum so the work is not optimised away.
qint64 stepAll(sqlite3* db, const QByteArray& sql);

// A standard form's list timed from Filitrele to the first page painted in its grid, against
// `sql` stepped through SQLite's C interface on `raw`; and, to show where the time goes, the
// dataset opened alone and the page painted alone. Medians of listRuns runs.
struct FormListTimes {
    qint64 rows = 0;
    int runs = 0;
    double formMs = 0, rawMs = 0, openMs = 0, paintMs = 0;
};
FormListTimes timeFormList(TFStdAdo& form, sqlite3* raw, const QString& sql, bool smoke);

// Runs a program to its end with its output discarded; returns its own peak resident memory
// in MiB (as a benchmark run as a child reports it, else from wait4), and its exit code
// through exitCode.
double runMeasuringPeakMiB(const QString& program, const QStringList& args, int* exitCode);

inline bool smoke(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--smoke")) return true;
    return false;
}

} // namespace tavio::bench
