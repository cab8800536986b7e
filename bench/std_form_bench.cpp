// The guest list on the standard form over a register of 1,000,000 guests: the list opened with
// its default statement, and name prefixes typed into the name filter box, each measured from
// Filitrele to the first page painted in the grid, against the same statement stepped through
// SQLite's C interface in the same run. Also prints the query plans of the filtered statements.
#include "BenchSupport.h"
#include "demo/DemoHotel.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/forms/TFStdDev.h"
#include "framework/session/Schema.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace tavio;

namespace {

template <class Base> class GuestList : public Base {
public:
    explicit GuestList(const QString& name) {
        this->setCaption(QStringLiteral("Misafir Listesi"));
        this->setObjectName(name);
        this->tDBG->eTableName = QStringLiteral("MISAFIR");
    }
};

QString planOf(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    QStringList lines;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            lines << QStringLiteral("    ") +
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines.join(u'\n');
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bool small = bench::smoke(argc, argv);
    const int guests = small ? 20000 : 1000000;
    const QString dbPath =
        bench::cachedDatabase(QStringLiteral("stdform-%1.db").arg(guests), [&](const QString& p) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(p);
            db.open();
            schema::createSqliteSchema(db);
            generateRegister(db, guests, 0, 1);
            QSqlQuery q(db);
            q.exec(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Benchmark Otel')"));
            q.exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2026-12-12')"));
            db.close();
        });
    QSqlDatabase::removeDatabase(QStringLiteral("make"));

    QTemporaryDir home;
    setHomeFolder(home.path());
    IniFile(QDir(home.path()).filePath(QStringLiteral("Database.Ini")))
        .writeString(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"), dbPath);
    ScriptedInteraction ui;
    ScopedInteraction scope(ui);
    TFSDM sdm;
    FSDM = &sdm;
    sdm.start();
    sqlite3* raw = sdm.DB.sqliteHandle();
    if (!sdm.ConnectionReady || !raw) {
        std::fprintf(stderr, "no session on %s\n", qPrintable(dbPath));
        return 1;
    }

    const auto run = [&](TFStdAdo& form, const char* title) {
        form.resize(1200, 800);
        form.show();
        QApplication::processEvents();
        std::printf("Guest list on %s, %d guests\n", title, guests);

        const auto measure = [&](const char* what) {
            const QString sql = form.buildStatement();
            const bench::FormListTimes t = bench::timeFormList(form, raw, sql, small);
            std::printf("    (dataset open %8.2f ms, painting the page %8.2f ms)\n", t.openMs, t.paintMs);
            std::printf(
                "  %s: %lld rows\n    %s\n    to first page %8.2f ms  C interface %8.2f ms  ratio %.2f "
                "(goal: at most 1.5; medians of %d runs)\n",
                what, t.rows, sql.toUtf8().constData(), t.formMs, t.rawMs, t.formMs / t.rawMs, t.runs);
            return sql;
        };
        measure("default statement");
        QLineEdit* box = form.filterBox(QStringLiteral("ADI"));
        if (!box) {
            std::fprintf(stderr, "no ADI filter box\n");
            return 1;
        }
        // Three capitals with a Turkish first letter, as the box turns typed letters to upper case:
        // the prefix of some 7,000 guests' names.
        box->setText(QStringLiteral("ŞEB"));
        const QString filtered = measure("\"ŞEB\" in the ADI filter box");
        std::printf("  query plan:\n%s\n", qPrintable(planOf(raw, filtered)));
        // A prefix no guest's name has: the form's fixed cost against an empty index probe.
        box->setText(QStringLiteral("ŞEN"));
        measure("\"ŞEN\" (no guest's name) in the ADI filter box");
        // Four lower-case letters: index probes over the first three, the exact check on the fourth.
        box->setText(QStringLiteral("şeri"));
        const QString longer = measure("\"şeri\" in the ADI filter box");
        std::printf("  query plan:\n%s\n", qPrintable(planOf(raw, longer)));
        return 0;
    };
    GuestList<TFStdAdo> plain(QStringLiteral("FMisafir"));
    if (run(plain, "the standard form") != 0) return 1;
    plain.close();
    GuestList<TFStdDev> defined(QStringLiteral("FMisafirDev"));
    if (run(defined, "the database-defined standard form") != 0) return 1;
    FSDM = nullptr;
    return 0;
}
