// Copies of the embedded database: taken while another connection writes, put back with the
// current database kept aside, refused when they are not sound, kept to the newest few, and
// the batch commands that do it, owner-only whatever the umask.
#include "framework/session/Backup.h"

#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using namespace tavio;

namespace {

// A raw connection for filling and reading the databases under test.
class Db {
public:
    // A 60-second busy timeout makes this connection wait for another connection's lock instead of
    // failing at once with SQLITE_BUSY.
    explicit Db(const QString& file) {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &m_db), SQLITE_OK);
        sqlite3_busy_timeout(m_db, 60000);
    }
    ~Db() { sqlite3_close(m_db); }
    void exec(const char* sql) {
        char* error = nullptr;
        // A failing statement fails the test with SQLite's error text; sqlite3_free accepts the
        // null pointer left when there was none.
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // Every row of every table, in order: what "equal" means for two databases.
    std::string dump() {
        std::string all;
        sqlite3_stmt* tables = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1,
                           &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            sqlite3_stmt* rows = nullptr;
            // Ordering by the first column makes the text independent of storage order, so two
            // databases with the same rows dump alike; brackets quote the table name.
            sqlite3_prepare_v2(m_db, ("SELECT * FROM [" + name + "] ORDER BY 1").c_str(), -1, &rows, nullptr);
            all += name + ":";
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                    const unsigned char* v = sqlite3_column_text(rows, i);
                    // NULL cells are written as ~ and every cell ends with |, so neighbouring
                    // values cannot run together.
                    all += v ? reinterpret_cast<const char*>(v) : "~";
                    all += '|';
                }
                all += '\n';
            }
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
        return all;
    }
    long long count(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        // -1 marks a statement that yields no row, for instance one that failed to prepare.
        const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }
    sqlite3* get() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// SHA-256 of the whole file's bytes, used to prove that a refused restore left the database file
// untouched.
QByteArray fileHash(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class Backup : public ::testing::Test {
protected:
    // Each test gets its own home folder with a new embedded database holding 20000 MISAFIR rows,
    // MID 1 to 20000, inserted in one transaction so that setup commits only once.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        setHomeFolder(home.path());
        database = homePath(QStringLiteral("DB/KESTROM.db"));
        TFSDM::CreateEmbeddedDatabase(database);
        Db db(database);
        db.exec("BEGIN");
        for (int i = 1; i <= 20000; ++i) {
            const std::string sql = "INSERT INTO MISAFIR (MID,AD,SOYAD,ADI) VALUES (" + std::to_string(i) +
                                    ",'Ad" + std::to_string(i) + "','Soyad','Soyad Ad')";
            db.exec(sql.c_str());
        }
        db.exec("COMMIT");
    }
    QTemporaryDir home;
    QString database;
};

// A writer thread inserts rows from MID 100000 upward until the copy returns, timing each insert;
// the test expects at least one row written, no single insert taking 5 s or more, progress calls
// with done never above total, and a copy that passes checkCopy with at least the 20000 seeded
// rows.
TEST_F(Backup, ACopyTakenWhileAnotherConnectionWritesIsWholeAndTheWriterWaitsLittle) {
    std::atomic<bool> stop{false};
    std::atomic<long long> longestWait{0}, written{0};
    std::thread writer([&] {
        Db db(database);
        for (int i = 100000; !stop; ++i) {
            QElapsedTimer t;
            t.start();
            const std::string sql = "INSERT INTO MISAFIR (MID,AD,SOYAD,ADI) VALUES (" + std::to_string(i) +
                                    ",'Yeni','Misafir','Misafir Yeni')";
            db.exec(sql.c_str());
            longestWait = std::max<long long>(longestWait, t.elapsed());
            ++written;
        }
    });
    // defaultTarget builds the name from the database's base name plus the given date and time to
    // the second, as the file-name check below expects.
    const QString copy = backup::defaultTarget(database, QDateTime(QDate(2026, 12, 13), QTime(3, 0)));
    int calls = 0;
    backup::copyDatabase(database, copy, [&](int done, int total) {
        ++calls;
        EXPECT_LE(done, total);
    });
    // Stop is raised only after copyDatabase returns, so the writer kept writing for the whole
    // copy.
    stop = true;
    writer.join();
    EXPECT_GT(written.load(), 0);
    EXPECT_LT(longestWait.load(), 5000);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(backup::checkCopy(copy).toStdString(), "");
    Db taken(copy);
    EXPECT_GE(taken.count("SELECT COUNT(*) FROM MISAFIR"), 20000);
    EXPECT_EQ(QFileInfo(copy).fileName().toStdString(), "KESTROM_2026-12-13_030000.db");
    // The copy must not be readable by group or others, nor writable by others.
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

// After the copy, the live database loses every MISAFIR row above MID 100 and gains a CIN row; the
// restore must bring back the earlier dump, and the file set aside, named with _onceki_ and the
// restore time, must hold the changed dump.
TEST_F(Backup, ARestoreBringsEveryTableBackAndKeepsTheCurrentOneAside) {
    const QString copy = backup::defaultTarget(database, QDateTime(QDate(2026, 12, 13), QTime(3, 0)));
    backup::copyDatabase(database, copy);
    const std::string before = Db(database).dump();
    {
        Db db(database);
        db.exec("DELETE FROM MISAFIR WHERE MID>100");
        db.exec("INSERT INTO CIN (KNO,ODANO,MID1) VALUES (1,'101',5)");
    }
    const std::string changed = Db(database).dump();
    const QString aside =
        backup::restoreDatabase(copy, database, QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    EXPECT_EQ(Db(database).dump(), before);
    EXPECT_EQ(QFileInfo(aside).fileName().toStdString(), "KESTROM_onceki_2026-12-14_093000.db");
    EXPECT_EQ(Db(aside).dump(), changed);
}

// Four sources are tried: a text file, a SQLite file with only a foreign table, the first half of
// the real database's bytes, and a file that does not exist; each must throw an Error with the
// refusal prefix, leave the database hash unchanged, and never create the Yedek folder.
TEST_F(Backup, WhatIsNotASoundCopyOfThisProgramIsRefusedAndNothingChanges) {
    const QString text = home.filePath(QStringLiteral("notlar.db"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("bu bir veri tabanı değil");
    }
    const QString foreign = home.filePath(QStringLiteral("baska.db"));
    Db(foreign).exec("CREATE TABLE T (A INTEGER)");
    const QString torn = home.filePath(QStringLiteral("yarim.db"));
    {
        QFile from(database), to(torn);
        from.open(QIODevice::ReadOnly);
        to.open(QIODevice::WriteOnly);
        to.write(from.read(QFileInfo(database).size() / 2));
    }
    const QByteArray hash = fileHash(database);
    for (const QString& file : {text, foreign, torn, home.filePath(QStringLiteral("yok.db"))}) {
        std::string message;
        try {
            backup::restoreDatabase(file, database, QDateTime::currentDateTime());
        } catch (const Error& e) {
            message = e.message().toStdString();
        }
        // rfind with position 0 matches the prefix only at the start; an empty message from a
        // restore that did not throw fails here.
        EXPECT_EQ(message.rfind("Yedek geri yüklenmedi", 0), 0u) << file.toStdString() << ": " << message;
        EXPECT_EQ(fileHash(database), hash);
    }
    EXPECT_FALSE(QDir(homePath(QStringLiteral("Yedek"))).exists());
}

// With three KESTROM copies and a limit of 2, only the oldest plain copy goes and 1 is returned;
// the _onceki_ file, another database's copy and the non-database file stay.
TEST_F(Backup, OnlyTheNewestCopiesAreKept) {
    QDir().mkpath(homePath(QStringLiteral("Yedek")));
    const QStringList names = {"KESTROM_2026-12-01_003000.db", "KESTROM_2026-12-02_003000.db",
                               "KESTROM_2026-12-03_003000.db", "KESTROM_onceki_2026-12-01_003000.db",
                               "BASKA_2026-12-01_003000.db",   "notlar.txt"};
    for (const QString& name : names) {
        QFile f(homePath(QStringLiteral("Yedek/") + name));
        f.open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(backup::pruneCopies(homePath(QStringLiteral("Yedek")), database, 2), 1);
    QStringList left = QDir(homePath(QStringLiteral("Yedek"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left.join(u' ').toStdString(),
              "BASKA_2026-12-01_003000.db KESTROM_2026-12-02_003000.db KESTROM_2026-12-03_003000.db "
              "KESTROM_onceki_2026-12-01_003000.db notlar.txt");
}

// Runs the program's binary on the test home: --backup must leave the Yedek folder at 0700 and the
// copy at 0600 even under umask 022; --restore of a file holding only the SQLite header text must
// exit with 2 and the refusal text; --restore of the real copy must exit with 0.
TEST_F(Backup, TheBatchCommandsWriteOwnerOnlyCopiesAndRefuseABadOne) {
    const auto run = [&](const QStringList& args) {
        QProcess p;
        // A permissive umask, as on a shared desk.
        p.setChildProcessModifier([] { ::umask(022); });
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        // Standard output and standard error are joined so that a message is found on either
        // stream.
        return std::pair{p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const auto [code, said] = run({QStringLiteral("--backup")});
    ASSERT_EQ(code, 0) << said.toStdString();
    const QStringList copies = QDir(homePath(QStringLiteral("Yedek"))).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // Both stat buffers start zeroed, so a failed stat leaves mode 0 and fails the mode checks.
    struct stat folder {
    }, file{};
    ::stat(QFile::encodeName(homePath(QStringLiteral("Yedek"))).constData(), &folder);
    ::stat(QFile::encodeName(homePath(QStringLiteral("Yedek/") + copies[0])).constData(), &file);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    const QString garbage = home.filePath(QStringLiteral("bozuk.db"));
    {
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        f.write("SQLite format 3");
    }
    const auto [refused, why] = run({QStringLiteral("--restore"), garbage});
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(why.startsWith(QStringLiteral("Yedek geri yüklenmedi"))) << why.toStdString();
    const auto [restored, told] =
        run({QStringLiteral("--restore"), homePath(QStringLiteral("Yedek/") + copies[0])});
    EXPECT_EQ(restored, 0) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Önceki veri tabanı saklandı"))) << told.toStdString();
}

} // namespace
