// The text report engine run as `--report` over a list of 100,000 rows with a group, a subgroup
// and three totalled columns, against stepping the same statement through SQLite's C interface.
#include "BenchSupport.h"
#include "framework/data/TDDSet.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/Schema.h"
#include "framework/session/TFSDM.h"
#include "platform/ConsoleInteraction.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace tavio;

namespace {

// Sorted by group, then subgroup, then row number, so each group's rows and each subgroup's rows
// come together. The same text is passed to the --report process through --sql, opened in the
// program's own dataset and stepped through the C interface, so all three timings cover one
// statement.
const char* statement = "SELECT GRUP, ALT, AD, ADET, TUTAR, BORC FROM HAREKET ORDER BY GRUP, ALT, NO";

// Builds the report database at path: the program's schema, one OTEL row, one PTARIH row, and a
// HAREKET table holding rows rows.
void generate(const QString& path, int rows) {
    {
        // A named connection, so the default connection is left alone. The inner block destroys db
        // before removeDatabase, because Qt expects no live handle when a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        db.open();
        schema::createSqliteSchema(db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Benchmark Otel')"));
        q.exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2026-12-12')"));
        q.exec(QStringLiteral(
            "CREATE TABLE HAREKET (NO INT, GRUP NVARCHAR(10), ALT NVARCHAR(10), AD NVARCHAR(30), ADET INT, "
            "TUTAR FLOAT, BORC MONEY)"));
        // One transaction around all the inserts, so the rows are committed once rather than once
        // each.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO HAREKET VALUES (?,?,?,?,?,?,?)"));
        for (int i = 0; i < rows; ++i) {
            q.addBindValue(i);
            // Row i gets group i%20, subgroup i%7 and a name of its own. For i = 45 that is "Grup
            // 5", "Alt 3", ADET 1, TUTAR 56.25 and BORC 472.5. This gives 20 groups, each holding
            // up to 7 subgroups.
            q.addBindValue(QStringLiteral("Grup %1").arg(i % 20));
            q.addBindValue(QStringLiteral("Alt %1").arg(i % 7));
            q.addBindValue(QStringLiteral("Misafir Adı Soyadı %1").arg(i));
            q.addBindValue(i % 5 + 1);
            q.addBindValue(i * 1.25);
            q.addBindValue((i % 1000) * 10.5);
            q.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool small = bench::smoke(argc, argv);
    const int rows = small ? 2000 : 100000;
    const int runs = small ? 1 : 5;
    // Built once for each row count and reused by later runs; smoke runs get their own 2,000-row
    // file.
    const QString dbPath = bench::cachedDatabase(QStringLiteral("report-%1.db").arg(rows),
                                                 [&](const QString& p) { generate(p, rows); });

    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Tsr"));
    QDir(home.path()).mkpath(QStringLiteral("DB"));
    // The --report process and the in-program session both work on this copy in the temporary
    // home. The C-interface floor below opens the cached file itself, read-only.
    QFile::copy(dbPath, QDir(home.path()).filePath(QStringLiteral("DB/KESTROM.db")));
    {
        // The template named on the command line, written with CRLF line endings: a title, a
        // header line, a rule line, then one field line between braces.
        QFile t(QDir(home.path()).filePath(QStringLiteral("Tsr/HAREKET.LST")));
        t.open(QIODevice::WriteOnly);
        t.write(
            " Hareket Listesi\r\n"
            " Grup       Alt        Ad                     Adet      Tutar           Borc\r\n"
            " ---------- ---------- -------------------- -------- -------------- --------------\r\n"
            "{[^GRUP    ] [_ALT     ] [AD                  ] [+ADET   ] [~2TUTAR     ] [$BORC       ]}\r\n");
    }
    const QString out = QDir(home.path()).filePath(QStringLiteral("out.txt"));
    const QStringList args{
        QStringLiteral("--home"), home.path(), QStringLiteral("--report"), QStringLiteral("hareket.lst"),
        QStringLiteral("--out"),  out,         QStringLiteral("--sql"),    QString::fromLatin1(statement)};
    int exitCode = 0;
    // Each run starts a fresh process, so start-up falls inside the time. Exit codes are OR-ed
    // together, so a single failing run makes the benchmark exit 1.
    const double report = bench::medianMs(runs, [&] {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), args);
        p.waitForFinished(-1);
        exitCode |= p.exitCode();
    });

    // The same report inside a running program: statement opened into a dataset, template
    // filled, file written.
    setHomeFolder(home.path());
    ConsoleInteraction console;
    setInteraction(&console);
    TFSDM sdm;
    sdm.start();
    const QString inside = QDir(home.path()).filePath(QStringLiteral("inside.txt"));
    // The dataset is opened inside the timed lambda, so the median covers the statement as well as
    // filling the template and writing the file.
    const double engine = bench::medianMs(runs, [&] {
        TDDSet data;
        data.commandText = QString::fromLatin1(statement);
        data.open();
        sdm.DefaultOutputKind = 3;
        TextReportOptions options;
        options.outputFile = inside;
        if (!RunTextReport(QStringLiteral("hareket.lst"), &data, &data, {}, options)) exitCode = 1;
    });
    setInteraction(nullptr);

    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    qint64 sink = 0;
    // Every step result is added to sink, and sink is read when printing, so the stepping work
    // counts as used.
    const double floor = bench::medianMs(runs, [&] { sink += bench::stepAll(h, QByteArray(statement)); });
    sqlite3_close(h);

    std::printf("Text report: %d rows, group, subgroup, three totalled columns (median of %d runs), output "
                "%.1f MiB\n",
                rows, runs, double(QFile(out).size()) / 1048576.0);
    // Whole-process time over the floor, with start-up included; the stated goal applies only to
    // the in-program ratio printed below.
    std::printf("  --report run (whole process)   %9.1f ms  (ratio %.2f, start-up included)\n", report,
                report / floor);
    std::printf("  report in the program          %9.1f ms\n", engine);
    std::printf("  statement (SQLite C)           %9.1f ms%s\n", floor, sink == 1 ? " " : "");
    std::printf("  ratio %.2f (report in the program to statement; goal: at most 2)\n", engine / floor);
    // Nonzero when any --report run exited nonzero or when RunTextReport failed in any run.
    return exitCode == 0 ? 0 : 1;
}
