// The guest register in the data grid: what the grid adds to opening the list, painting a
// screen of rows, jumping to the end and sorting by a title click.
#include "BenchSupport.h"
#include "demo/DemoHotel.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/Schema.h"
#include "framework/widgets/TDBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QSqlDatabase>
#include <cstdio>

using namespace tavio;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bool small = bench::smoke(argc, argv);
    const int guests = small ? 2000 : 100000;
    const int runs = small ? 3 : 11;
    const QString path = bench::registerDatabase(guests);

    TKestromDB db(QStringLiteral("bench"));
    db.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=") + path);
    db.open();

    // The datasets load at most this many rows through eTop.
    const int limit = small ? 1000 : 12500;
    std::printf("Guest register in the data grid, %d of %d guests (median of %d runs)\n", limit, guests,
                runs);

    // The same query without a grid gives the baseline; the second dataset, which has a grid
    // attached, shows what the grid adds.
    TDDSet alone;
    alone.connection = &db;
    alone.eTableName = QStringLiteral("MISAFIR");
    alone.eTop = QString::number(limit);
    const double openAlone = bench::medianMs(runs, [&] {
        alone.close();
        alone.open();
    });

    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = QStringLiteral("MISAFIR");
    ds.eTop = QString::number(limit);
    TDBGrid grid;
    // A fixed size and a shown widget give a viewport with a known number of visible rows to
    // paint.
    grid.resize(1200, 800);
    grid.setDataSet(&ds);
    grid.show();
    const double openGrid = bench::medianMs(runs, [&] {
        ds.close();
        ds.open();
    });
    std::printf("  open without grid %8.3f ms  with grid %8.3f ms  ratio %.2f (goal: at most 1.2)\n",
                openAlone, openGrid, openGrid / openAlone);

    // grab renders the viewport into a pixmap, forcing a full paint of the visible rows.
    const double paint = bench::medianMs(runs, [&] { (void)grid.viewport()->grab(); });
    std::printf("  paint one screen (%d columns) %8.3f ms\n", grid.dataModel()->columnCount(), paint);

    const double jump = bench::medianMs(runs, [&] {
        // Each run moves from the top to the end, so every run includes the jump rather than
        // starting already at the end.
        ds.first();
        ds.last();
        (void)grid.viewport()->grab();
    });
    std::printf("  first, last and paint %8.3f ms\n", jump);

    QHeaderView* header = grid.horizontalHeader();
    const int column = grid.dataModel()->columnOfField(u"ADI");
    const double sort = bench::medianMs(runs, [&] {
        // Emitting sectionClicked acts as a title click without mouse events; every run clicks the
        // same column again.
        Q_EMIT header->sectionClicked(column);
        (void)grid.viewport()->grab();
    });
    std::printf("  sort by ADI (title click) and paint %8.3f ms\n", sort);
    // Returns 0 whatever the ratios.
    return 0;
}
