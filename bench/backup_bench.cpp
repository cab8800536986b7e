// A checked copy of the register of 1,000,000 guests (a hotel of 2,500 occupied rooms): the
// whole "tavio-pdkb --backup FILE" process against "sqlite3 DB .backup FILE", run in turns,
// medians.
#include "BenchSupport.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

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
    // Writes the generated database's path into Database.Ini inside the temporary home that the
    // tool receives with --home.
    IniFile(QDir(home.path()).filePath(QStringLiteral("Database.Ini")))
        .writeString(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"), dbPath);
    const QString ours = home.filePath(QStringLiteral("ours.db"));
    const QString theirs = home.filePath(QStringLiteral("theirs.db"));
    int failures = 0;
    const auto run = [&](const QString& program, const QStringList& arguments, const QString& target) {
        // Removing the target first lets the existence check below prove that this run made it.
        QFile::remove(target);
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, arguments);
        // Waits with no time limit. A crash, a non-zero exit or a missing target counts as a
        // failure, but the run's time is still taken into the median.
        if (!p.waitForFinished(-1) || p.exitCode() != 0 || !QFile::exists(target)) ++failures;
    };
    const std::vector<double> ms = bench::interleavedMediansMs(
        runs,
        {[&] {
             run(QStringLiteral(TAVIO_PDKB_BINARY),
                 {QStringLiteral("--home"), home.path(), QStringLiteral("--backup"), ours}, ours);
         },
         [&] {
             // The dot command goes to sqlite3 as one argument, with the target single-quoted so a
             // path containing spaces stays whole.
             run(QStringLiteral("sqlite3"), {dbPath, QStringLiteral(".backup '") + theirs + u'\''}, theirs);
         }});
    std::printf("Backup of a register of %d guests, database %.1f MiB (median of %d runs in turns)\n", guests,
                double(QFile(dbPath).size()) / 1048576.0, runs);
    std::printf("  tavio-pdkb --backup FILE (copy + integrity check)  %9.1f ms\n", ms[0]);
    std::printf("  sqlite3 DB \".backup FILE\"                         %9.1f ms\n", ms[1]);
    // Above 1 means the tool is slower than sqlite3's own backup: 1200 ms against 1000 ms gives
    // 1.20.
    std::printf("  ratio %.2f (goal: at most 1.2)%s\n", ms[0] / ms[1], failures ? "  FAILED RUNS" : "");
    // Any failed run fails the benchmark, whatever the ratio.
    return failures == 0 ? 0 : 1;
}
