// The main window and the guest register over a register of 1,000,000 guests with 2,500
// occupied rooms (five guests each): the stays list opened with its three guest-name columns,
// and the guest register opened with its default statement, each measured to the first page
// painted, against the same statements stepped through SQLite's C interface (the stays'
// names fetched by key). Peak memory is measured per part in a child run of this program.
#include "BenchSupport.h"
#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "hotel/GuestNames.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace tavio;

namespace {

constexpr int kRooms = 2500;

// The statement's rows stepped, and for every row the names of its first three guests read by
// key with one prepared statement.
qint64 stepStaysWithNames(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_stmt* name = nullptr;
    qint64 sum = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return -1;
    sqlite3_prepare_v2(db, "SELECT ADI FROM MISAFIR WHERE MID=?", -1, &name, nullptr);
    int mid[3] = {-1, -1, -1};
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c)
        for (int slot = 0; slot < 3; ++slot)
            if (QByteArray(sqlite3_column_name(st, c)) == "MID" + QByteArray::number(slot + 1)) mid[slot] = c;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sum += sqlite3_column_bytes(st, c);
        for (int slot = 0; slot < 3; ++slot) {
            if (mid[slot] < 0 || sqlite3_column_type(st, mid[slot]) == SQLITE_NULL) continue;
            sqlite3_bind_int64(name, 1, sqlite3_column_int64(st, mid[slot]));
            if (sqlite3_step(name) == SQLITE_ROW) sum += sqlite3_column_bytes(name, 0);
            sqlite3_reset(name);
        }
    }
    sqlite3_finalize(name);
    sqlite3_finalize(st);
    return sum;
}

struct Session {
    QTemporaryDir home;
    ScriptedInteraction ui;
    std::unique_ptr<ScopedInteraction> scope;
    std::unique_ptr<TFSDM> sdm;
    bool start(const QString& dbPath) {
        setHomeFolder(home.path());
        IniFile(QDir(home.path()).filePath(QStringLiteral("Database.Ini")))
            .writeString(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"), dbPath);
        scope = std::make_unique<ScopedInteraction>(ui);
        sdm = std::make_unique<TFSDM>();
        FSDM = sdm.get();
        sdm->start();
        return sdm->ConnectionReady && sdm->DB.sqliteHandle();
    }
    ~Session() {
        sdm.reset();
        FSDM = nullptr;
    }
};

void showMain(TFCin& main) {
    main.login = [] { return true; };
    main.resize(1200, 800);
    main.show();
    QApplication::processEvents();
}

// One part alone, for its peak memory: open the form and paint its first page.
int runPart(const QString& part, const QString& dbPath) {
    Session s;
    if (!s.start(dbPath)) return 1;
    if (part == QLatin1String("cin")) {
        TFCin main;
        showMain(main);
        (void)main.DBG->viewport()->grab();
        return main.tDBG->recordCount() > 0 ? 0 : 2;
    }
    TFMisafir form;
    form.resize(1200, 800);
    form.show();
    QApplication::processEvents();
    (void)form.DBG->viewport()->grab();
    return form.tDBG->recordCount() > 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--part")) return runPart(args[2], args[3]);

    const bool small = bench::smoke(argc, argv);
    const int guests = small ? 20000 : 1000000;
    const int rooms = small ? 200 : kRooms;
    // The hotel of the notification benchmark (five guests a room), shared with it.
    const QString dbPath =
        bench::cachedDatabase(QStringLiteral("hotel-%1-%2.db").arg(guests).arg(rooms),
                              [&](const QString& p) { bench::makeHotelDatabase(p, guests, rooms); });
    const auto peak = [&](const char* part) {
        int code = 0;
        const double mib =
            bench::runMeasuringPeakMiB(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--part"), QLatin1String(part), dbPath}, &code);
        return code == 0 ? mib : -1.0;
    };

    Session s;
    if (!s.start(dbPath)) {
        std::fprintf(stderr, "no session on %s\n", qPrintable(dbPath));
        return 1;
    }
    sqlite3* raw = s.sdm->DB.sqliteHandle();
    std::printf("Stays list and guest register, %d guests, %d occupied rooms\n", guests, rooms);

    {
        TFCin main;
        showMain(main);
        const QByteArray sql = main.buildStatement().toUtf8();
        qint64 rows = 0;
        const auto toFirstPage = [&] {
            main.tDBG->close();
            main.guestNames().clear();
            main.Filitrele();
            (void)main.DBG->viewport()->grab();
            rows = main.tDBG->recordCount();
        };
        const int runs = bench::listRuns(small, toFirstPage);
        const auto [form_ms, c_ms] =
            bench::pairedMedianMs(runs, toFirstPage, [&] { (void)stepStaysWithNames(raw, sql); });
        const double open_ms = bench::medianMs(runs, [&] {
            main.tDBG->close();
            main.tDBG->commandText = QString::fromUtf8(sql);
            main.tDBG->open();
        });
        const double paint_ms = bench::medianMs(runs, [&] {
            main.guestNames().clear();
            (void)main.DBG->viewport()->grab();
        });
        std::printf("    (dataset open %8.2f ms, painting the page with its names %8.2f ms)\n", open_ms,
                    paint_ms);
        const int statements = main.guestNames().statementCount();
        std::printf(
            "  stays list with three names: %lld rows\n    %s\n    to first page %8.2f ms  C interface "
            "(names by key) %8.2f ms  ratio %.2f (goal: at most 1.5; medians of %d runs)\n    peak %.1f MiB "
            "(goal: under 200)  name statements so far %d\n",
            rows, sql.constData(), form_ms, c_ms, form_ms / c_ms, runs, peak("cin"), statements);
    }
    {
        TFMisafir form;
        form.resize(1200, 800);
        form.show();
        QApplication::processEvents();
        const QString sql = form.buildStatement();
        const bench::FormListTimes t = bench::timeFormList(form, raw, sql, small);
        std::printf("    (dataset open %8.2f ms, painting the page %8.2f ms)\n", t.openMs, t.paintMs);
        std::printf(
            "  guest register, default statement: %lld rows\n    %s\n    to first page %8.2f ms  C "
            "interface %8.2f ms  ratio %.2f (goal: at most 1.5; medians of %d runs)\n    peak %.1f MiB "
            "(goal: under 200)\n",
            t.rows, sql.toUtf8().constData(), t.formMs, t.rawMs, t.formMs / t.rawMs, t.runs, peak("misafir"));
    }
    return 0;
}
