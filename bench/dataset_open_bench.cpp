// Opening the guest list through the dataset layer against the same statement stepped through
// SQLite's own interface, on a register of 1,000,000 guests.
#include "BenchSupport.h"
#include "demo/DemoHotel.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/Schema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <cstdio>
#include <sqlite3.h>

using namespace tavio;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool small = bench::smoke(argc, argv);
    const int guests = small ? 20000 : 1000000;
    const int runs = small ? 3 : 15;
    const QString path = bench::registerDatabase(guests);

    // The raw handle comes from this same open connection, so TDDSet and the C-interface runs read
    // the same database.
    TKestromDB db(QStringLiteral("bench"));
    db.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=") + path);
    db.open();
    sqlite3* h = db.sqliteHandle();

    struct Case {
        const char* name;
        QString filter;
    } cases[] = {{"first 1000 guests", QString()},
                 {"ADI LIKE 'AH%' (first 1000)", QStringLiteral("ADI LIKE 'AH%'")}};
    std::printf("TDDSet opening MISAFIR on a register of %d guests (median of %d runs)\n", guests, runs);
    double worst = 0;
    for (const Case& c : cases) {
        TDDSet ds;
        ds.connection = &db;
        ds.eTableName = QStringLiteral("MISAFIR");
        ds.eTop = QStringLiteral("1000");
        ds.eFilter = c.filter;
        // The statement TDDSet builds is the one stepAll runs, so both paths execute the same
        // query.
        const QByteArray sql = ds.buildSelect().toUtf8();
        int rows = 0;
        const double tds = bench::medianMs(runs, [&] {
            // Closing before opening makes every timed run a full reopen.
            ds.close();
            ds.open();
            rows = ds.recordCount();
        });
        qint64 sink = 0;
        const double raw = bench::medianMs(runs, [&] { sink += bench::stepAll(h, sql); });
        const double ratio = tds / raw;
        worst = std::max(worst, ratio);
        std::printf("  %-30s rows %5d  TDDSet %8.3f ms  SQLite C %8.3f ms  ratio %.2f%s\n", c.name, rows, tds,
                    raw, ratio, sink == 42 ? " " : "");
        std::printf("    statement: %s\n", sql.constData());
    }
    std::printf("worst ratio %.2f (goal: at most 1.5)\n", worst);
    // Returns 0 whatever the worst ratio.
    return 0;
}
