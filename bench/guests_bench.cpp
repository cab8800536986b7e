// The main window and the guest register over a register of 1,000,000 guests with 2,500
// occupied rooms (five guests each): the stays list opened with its three guest-name columns,
// and the guest register opened with its default statement, each measured to the first page
// painted, against the same statements stepped through SQLite's C interface (the stays'
// names fetched by key); and the pickers' look-up of guests by the start of any word of their
// names, against the same look-up statement stepped through SQLite's C interface. Peak memory
// is measured per part in a child run of this program.
#include "BenchSupport.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/GuestNames.h"
#include "hotel/GuestWords.h"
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
    sqlite3_prepare_v2(db, "SELECT AD, SOYAD, ADI FROM MISAFIR WHERE MID=?", -1, &name, nullptr);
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
            if (sqlite3_step(name) == SQLITE_ROW)
                sum += sqlite3_column_bytes(name, 0) + sqlite3_column_bytes(name, 1) +
                       sqlite3_column_bytes(name, 2);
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

// What a clerk types into a picker, taken from guests of the register: a surname's start, a
// whole first name, first and last name's starts together, a short prefix of a common word.
QStringList typedTexts(sqlite3* db) {
    QStringList typed;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(MID) FROM MISAFIR", -1, &st, nullptr);
    const qint64 guests = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT AD, SOYAD FROM MISAFIR WHERE MID=?", -1, &st, nullptr);
    for (const qint64 mid : {guests / 2, guests / 3, guests / 5}) {
        sqlite3_bind_int64(st, 1, mid);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const QString ad = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString soyad =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            typed << soyad.left(3).toLower() << ad << ad.left(2) + u' ' + soyad.left(3);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    typed << QStringLiteral("me");
    return typed;
}

// The look-ups, each through the program's picker look-up.
qint64 findAll(GuestNames& names, const QStringList& typed) {
    qint64 found = 0;
    for (const QString& t : typed)
        found += names.find(t).size();
    return found;
}

// One part alone, for its peak memory: open the form and paint its first page, or run the
// look-ups.
int runPart(const QString& part, const QString& dbPath) {
    Session s;
    if (!s.start(dbPath)) return 1;
    if (part == QLatin1String("find")) {
        GuestNames names;
        return findAll(names, typedTexts(s.sdm->DB.sqliteHandle())) > 0 ? 0 : 2;
    }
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
    {
        GuestNames names;
        const QStringList typed = typedTexts(raw);
        // A database made before the word index gets it at its first look-up.
        qint64 found = 0;
        const double first_ms = bench::elapsedMs([&] { found = findAll(names, typed); });
        QList<QByteArray> statements;
        for (const QString& t : typed)
            statements
                << guestwords::findStatement(SqlDialect::sqlite(), guestwords::wordsOf({t}), 50).toUtf8();
        const auto program = [&] { found = findAll(names, typed); };
        const auto direct = [&] {
            for (const QByteArray& sql : statements)
                (void)bench::stepAll(raw, sql);
        };
        const int runs = bench::listRuns(small, program);
        const auto [form_ms, c_ms] = bench::pairedMedianMs(runs, program, direct);
        std::printf("  guest look-up by the start of any word of the name (%lld guests shown for %lld texts:",
                    found, qlonglong(typed.size()));
        for (const QString& t : typed)
            std::printf(" \"%s\"", qPrintable(t));
        std::printf(
            ")\n    %s\n    first look-up %8.2f ms (with the word index built when the database lacks it)\n"
            "    look-ups %8.3f ms  C interface %8.3f ms  ratio %.2f (goal: at most 1.5; medians of %d "
            "runs)\n"
            "    peak %.1f MiB (goal: under 200)\n",
            statements.front().constData(), first_ms, form_ms, c_ms, form_ms / c_ms, runs, peak("find"));
    }
    return 0;
}
