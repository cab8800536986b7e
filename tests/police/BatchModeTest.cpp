// The program's batch modes, run as a process on a real home folder.
#include "platform/IniFile.h"
#include "police/NotificationFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavio;

namespace {

// Tests that start the program binary as a separate process, each time with --home set to a fresh
// temporary folder, and then check its exit code, standard output and error, the files it leaves,
// and the rows in its SQLite database. The BatchMode fixture keeps that folder and offers run,
// which starts the program and gathers an Outcome, and sql, which edits the database between runs.
// Most tests first run --init-db, optionally with --demo data, then change the data and try
// --notify, --verify, --check, --send or --install-timers. The exit codes are 0 for success, 1 for
// a verify mismatch, 2 for bad arguments and 3 for a check that found warnings.
struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Google Test builds a new fixture for each test, so every test starts with an empty home folder,
// and the QTemporaryDir deletes it afterwards.
class BatchMode : public ::testing::Test {
protected:
    // Every call puts --home first, so all runs in a test share one home. EXPECT is used rather
    // than ASSERT because Google Test's ASSERT macros cannot be used in a function that returns a
    // value. If the 120 s wait runs out, the test is marked failed and the exit code and output
    // are whatever QProcess has at that point.
    Outcome run(const QStringList& args) {
        QProcess p;
        QStringList all{QStringLiteral("--home"), home.path()};
        all += args;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), all);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // A failing ASSERT here only returns from this helper, not from the test, so the test goes on
    // after a bad statement, with that failure recorded.
    void sql(const QString& statement) {
        {
            // The fixed connection name means calls cannot nest. The inner scope destroys the
            // database handle and the query before removeDatabase, so Qt never removes a
            // connection that is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch"));
            db.setDatabaseName(QDir(home.path()).filePath(QStringLiteral("DB/KESTROM.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(statement));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("batch"));
    }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }

    // The sql helper always opens DB/KESTROM.db under this folder.
    QTemporaryDir home;
};

TEST_F(BatchMode, NotifyWritesSignedFileAndReportsWarningsAndChecks) {
    // The --demo 30 option seeds guests, so the notify run below has records to warn about.
    ASSERT_EQ(run({"--init-db", "--demo", "30"}).exitCode, 0);
    // Moving the working date to 2024-01-01 makes the file name come from that date, while --now
    // only sets the Tarih value written inside the file.
    sql("UPDATE PTARIH SET TARIH='2024-01-01'");
    const Outcome r = run({"--notify", "--now", "2026-12-12 10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Warning lines on standard output, the checks' questions and guests on standard error.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Every non-empty line of standard output must be a warning line. Anything else printed there
    // would break scripts that read it.
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith("UYARI : ") || l.startsWith("DİKKAT : ")) << l.toStdString();
    EXPECT_TRUE(r.err.contains("Kayıtlar Var; Şimdi Düzeltmek İster misiniz ?")) << r.err.toStdString();
    // Default name from the working date's day number.
    QFile saved(file("XMLPolis/45292.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The exact line, with its four-space indent and CRLF ending, shows the layout of the file the
    // program writes.
    EXPECT_TRUE(bytes.contains("    Tarih=\"2026-12-12 10:00:00\"\r\n"));
    // First the file is checked in-process with the library's verify, then through the program's
    // own --verify mode.
    EXPECT_EQ(notification::verify(bytes), notification::Check::Matches);

    const Outcome ok = run({"--verify", file("XMLPolis/45292.xml")});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.out.startsWith("Özet doğru"));
    QByteArray tampered = bytes;
    // Changing one attribute keeps the file well formed but no longer matches its digest, so
    // --verify must end with 1 rather than 2.
    tampered.replace("TesisKodu=\"9999\"", "TesisKodu=\"9998\"");
    QFile t(file("tampered.xml"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(tampered);
    t.close();
    EXPECT_EQ(run({"--verify", file("tampered.xml")}).exitCode, 1);
}

TEST_F(BatchMode, FailuresExitNonZeroAndLeaveNoFile) {
    ASSERT_EQ(run({"--init-db"}).exitCode, 0);
    // The output folder cannot be made: a file stands in its place.
    QFile blocker(file("engel"));
    // An empty plain file named engel means the program cannot make a folder engel/, so writing
    // the output fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome r = run({"--notify", "--out", file("engel/bildirim.xml")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("Hata: ")) << r.err.toStdString();
    // Besides the error exit, no partial output file may be left behind.
    EXPECT_FALSE(QFile::exists(file("engel/bildirim.xml")));
    // A broken list leaves no file either.
    sql("DROP TABLE CIN");
    // With the CIN table gone, reading the list fails during the run, and again no file may
    // appear.
    const Outcome broken = run({"--notify", "--out", file("bildirim.xml")});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_FALSE(QFile::exists(file("bildirim.xml")));
    // Bad arguments.
    EXPECT_EQ(run({"--notify", "--now", "dün"}).exitCode, 2);
    EXPECT_EQ(run({"--verify", file("yok.xml")}).exitCode, 2);
    EXPECT_EQ(run({"--bilinmeyen"}).exitCode, 2);
}

TEST_F(BatchMode, MissingDatabaseIsAnErrorNeverCreated) {
    ASSERT_EQ(run({"--init-db"}).exitCode, 0);
    // The home folder and the ini file still exist, but the database file does not.
    ASSERT_TRUE(QFile::remove(file("DB/KESTROM.db")));
    // Each case gives the arguments and the database path that the error must name and that must
    // not be created afterwards. The second case names its database as an argument after --notify.
    struct Case {
        QStringList args;
        QString named;
    } cases[] = {{{"--notify"}, file("DB/KESTROM.db")}, {{"--notify", file("DB/YOK.db")}, file("DB/YOK.db")}};
    for (const Case& c : cases) {
        const Outcome r = run(c.args + QStringList{"--out", file("bildirim.xml")});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("Veri tabanı dosyası bulunamadı: " + c.named)) << r.err.toStdString();
        // A plain SQLite open would create an empty file at the missing path; the program must not
        // do that.
        EXPECT_FALSE(QFile::exists(c.named));
        EXPECT_FALSE(QFile::exists(file("bildirim.xml")));
    }
}

TEST_F(BatchMode, PathsReachTheDatabaseWhole) {
    const QString odd = file("yarı;noktalı");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QStringList inOdd{"--home", odd};
    // The fixture's run always passes the fixture home, so this test starts its own process for
    // the folder whose name holds ";".
    QProcess p;
    // The lambda uses the outer QProcess, so its standard error can still be read after a failed
    // run.
    const auto runIn = [&](const QStringList& args) {
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), inOdd + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    };
    ASSERT_EQ(runIn({"--init-db", "--demo", "3"}), 0);
    EXPECT_EQ(runIn({"--notify", "--out", odd + "/b.xml"}), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(odd + "/DB/KESTROM.db"));
    EXPECT_TRUE(QFile::exists(odd + "/b.xml"));
    // Nothing was made beside the home folder under the part before ";".
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"yarı;noktalı"});
}

TEST_F(BatchMode, LockHeldByAnotherProgramEndsAfterOneDeadlineKeepingTheDate) {
    ASSERT_EQ(run({"--init-db", "--demo", "3"}).exitCode, 0);
    sql("UPDATE PTARIH SET TARIH='2024-01-01'");
    // Sets a 2 s wait for the lock, which the elapsed-time bound below depends on.
    IniFile(file("Database.Ini")).writeString("Database", "Kilit Bekleme Süresi (sn)", "2");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(file("DB/KESTROM.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // This test's connection keeps the write lock for the whole notify run, until the
        // ROLLBACK.
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(q.exec("UPDATE OTEL SET OTEL=OTEL"));
        QElapsedTimer t;
        t.start();
        const Outcome r = run({"--notify", "--now", "2026-12-12 00:30:00"});
        // The limit is far above 2 s, yet low enough to catch a program that waits the full
        // deadline again at each step.
        EXPECT_LT(t.elapsed(), 20000);
        EXPECT_NE(r.exitCode, 0);
        // The error must be the program's own locked-database message, not SQLite's raw text.
        EXPECT_TRUE(r.err.contains("kilitli")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("database is locked")) << r.err.toStdString();
        // Only what happened: the hotel's name is set, nothing asks for it.
        EXPECT_FALSE(r.err.contains(QStringLiteral("Otel Adı Belirlenmemiş"))) << r.err.toStdString();
        // The rollback leaves the data as it was and releases the lock.
        q.exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    // A failed run saves no notification file.
    EXPECT_TRUE(QDir(file("XMLPolis")).entryList(QDir::Files).isEmpty());
    // The working date is the hotel's still, and the next run saves under its day number.
    ASSERT_EQ(run({"--notify"}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(file("XMLPolis/45292.xml")));
}

TEST_F(BatchMode, DataFoldersAndFilesAreOwnerOnlyWhateverTheUmask) {
    // With umask 0 the default modes would let anyone read or write, so the modes below can only
    // come from the program setting them itself.
    const mode_t old = ::umask(0);
    ASSERT_EQ(run({"--init-db", "--demo", "3"}).exitCode, 0);
    ASSERT_EQ(run({"--notify"}).exitCode, 0);
    ::umask(old);
    // If stat fails, st stays zeroed and the mode is 0, so a missing path fails the checks instead
    // of passing.
    const auto mode = [&](const QString& p) {
        struct stat st {};
        ::stat(QFile::encodeName(file(p)).constData(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode("DB"), 0700u);
    EXPECT_EQ(mode("DB/KESTROM.db"), 0600u);
    EXPECT_EQ(mode("XMLPolis"), 0700u);
    const QStringList saved = QDir(file("XMLPolis")).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(mode("XMLPolis/" + saved[0]), 0600u);
    // Loosened by hand: set right again by the next run.
    ::chmod(QFile::encodeName(file("DB")).constData(), 0755);
    ::chmod(QFile::encodeName(file("DB/KESTROM.db")).constData(), 0644);
    ::chmod(QFile::encodeName(file("XMLPolis")).constData(), 0755);
    // The loosened modes set just above must be tightened again by any later run, not only by the
    // first one.
    ASSERT_EQ(run({"--notify"}).exitCode, 0);
    EXPECT_EQ(mode("DB"), 0700u);
    EXPECT_EQ(mode("DB/KESTROM.db"), 0600u);
    EXPECT_EQ(mode("XMLPolis"), 0700u);
}

TEST_F(BatchMode, VerifyRefusesFifosAndForeignFiles) {
    const QString fifo = file("boru");
    // A FIFO with no writer would block a read. The expected exit 2 and its message show it is
    // refused as not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Outcome r = run({"--verify", fifo});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("olağan bir dosya değil")) << r.err.toStdString();
    QFile f(file("yabanci.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This is well-formed XML but not a notification, so it gets a content verdict (exit 1, told
    // on standard output) rather than an argument error.
    f.write("<a/>");
    f.close();
    const Outcome foreign = run({"--verify", file("yabanci.xml")});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_TRUE(foreign.out.startsWith("Bildirim dosyası değil")) << foreign.out.toStdString();
}

TEST_F(BatchMode, CheckChangesNothingAndTellsByItsExitCode) {
    ASSERT_EQ(run({"--init-db", "--demo", "5"}).exitCode, 0);
    // Values the clean-up would change: the dry run must read them as cleaned, not change them.
    sql("UPDATE MISAFIR SET ADRES1='Cad. 1' WHERE ADRES1 IS NULL");
    sql("UPDATE MISAFIR SET ADRES2=NULL, KIMLIKTURU='pasaport' WHERE MID IN (SELECT MID1 FROM CIN)");
    // Reads the raw database file, so any write, even a clean-up, changes the bytes. It returns
    // empty if the file cannot be opened.
    const auto bytes = [&] {
        QFile f(file("DB/KESTROM.db"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const Outcome warned = run({"--notify", "--check"});
    // Exit 3 means the dry run found warnings. The check unit installed below counts 3 as success.
    EXPECT_EQ(warned.exitCode, 3) << warned.err.toStdString();
    EXPECT_FALSE(warned.out.isEmpty());
    // The check must read the data as the clean-up would leave it, so no warning about the address
    // appears.
    EXPECT_FALSE(warned.out.contains("IkametAdresi Boş")) << warned.out.toStdString();
    EXPECT_TRUE(warned.err.contains("dosya yazılmadı")) << warned.err.toStdString();
    // Identical bytes show that the dry run wrote nothing at all to the database.
    EXPECT_EQ(bytes(), before);
    // The output folder is either absent or empty.
    EXPECT_FALSE(QDir(file("XMLPolis")).exists() && !QDir(file("XMLPolis")).isEmpty());
    // A hotel with nothing to warn about.
    sql("DELETE FROM CIN");
    sql("DELETE FROM MISAFIR");
    sql("INSERT OR IGNORE INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE')");
    sql("INSERT INTO MISAFIR (MID, ADI, UYRUK, CINSIYETI, KIMLIKTURU, KIMLIKNO, DOGUMTARIHI, ADRES1, ADRES2, "
        "SEHIR, "
        "ALANKODU, ULKE, ANNEADI, BABAADI, VATNO, NKOIL, NKOILCE, MHALI) VALUES (1, 'AHMET YILMAZ', 'TC', "
        "'E', 'N', 'A1', "
        "'1980-05-01', 'Cad. 1', ' ', ' ', ' ', ' ', 'AYŞE', 'ALİ', '10000000146', 'ANKARA', 'ÇANKAYA', "
        "'E')");
    sql("INSERT INTO CIN (KNO, ODANO, ACENTA, CITARIHI, GCISAATI, COUTTARIHI, MID1) VALUES (1, '101', 'ACN', "
        "'2026-12-11', '22:00:00', '2026-12-14', 1)");
    // Any existing facility code row is deleted first so that exactly one remains.
    sql("DELETE FROM CONFIG WHERE SECTIONSTR='Polis Raporu' AND KEYNAME='Tesis Kodu'");
    sql("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('TavioPDKB', 'Polis Raporu', "
        "'Tesis Kodu', '1234')");
    const QByteArray clean = bytes();
    const Outcome quiet = run({"--notify", "--check"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.out.toStdString() << quiet.err.toStdString();
    EXPECT_TRUE(quiet.out.isEmpty()) << quiet.out.toStdString();
    EXPECT_EQ(bytes(), clean);
    // Using --check without --notify, or together with --out, is an argument error.
    EXPECT_EQ(run({"--check"}).exitCode, 2);
    EXPECT_EQ(run({"--notify", "--check", "--out", file("x.xml")}).exitCode, 2);
}

TEST_F(BatchMode, NotifyRecordsTheFileAndSendStartsTheClient) {
    ASSERT_EQ(run({"--init-db", "--demo", "3"}).exitCode, 0);
    // A sending client that leaves a mark.
    const QString client = file("istemci.sh");
    {
        QFile f(client);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The client script only creates a marker file, which shows it was started.
        f.write(QByteArray("#!/bin/sh\ntouch '") + QFile::encodeName(file("gonderildi")) + "'\n");
    }
    // The owner must be able to run the script.
    QFile::setPermissions(client, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The client's path is stored in CONFIG, where --send reads it.
    sql("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('TavioPDKB', 'Polis Raporu', "
        "'Gönderen Program', '" +
        client + "')");
    // The first notification is saved without --send, so its archive row must show it as not sent.
    ASSERT_EQ(run({"--notify", "--out", file("a.xml")}).exitCode, 0);
    const Outcome sent = run({"--notify", "--send", "--out", file("b.xml")});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // The client may finish after the program exits, so this polls for up to 100 × 50 ms = 5 s.
    for (int i = 0; i < 100 && !QFile::exists(file("gonderildi")); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(file("gonderildi")));
    // The handle lives outside the scope and is reset before removeDatabase, so the connection is
    // no longer in use when it is removed.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("archive"));
    {
        db.setDatabaseName(file("DB/KESTROM.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Each archive row gives the file, the recorded person count, the send time and the number
        // of linked person rows.
        ASSERT_TRUE(q.exec("SELECT DOSYA, KISISAYI, GONDERIM, (SELECT COUNT(*) FROM BILDIRIMKISI K WHERE "
                           "K.BILDIRIMID=B.BILDIRIMID) "
                           "FROM BILDIRIM B ORDER BY BILDIRIMID"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), file("a.xml"));
        EXPECT_GT(q.value(1).toInt(), 0);
        // The stored count must match the person rows linked to the same archive entry.
        EXPECT_EQ(q.value(3).toInt(), q.value(1).toInt());
        // GONDERIM stays NULL for the unsent file and is set for the file made with --send.
        EXPECT_TRUE(q.value(2).isNull());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), file("b.xml"));
        EXPECT_FALSE(q.value(2).isNull());
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("archive"));
}

// The nightly run writes the names as typed and arrivals without a check-in time at 00:00:00,
// and never replaces a saved file: a later run of the day takes the next name, an existing --out
// FILE is refused unless --replace is given.
TEST_F(BatchMode, NotifyWritesTypedNamesAndKeepsEverySavedFile) {
    // There is no demo data, so the single guest below is the whole list.
    ASSERT_EQ(run({"--init-db"}).exitCode, 0);
    // Leaves exactly one working date row, for 2024-01-01.
    sql("DELETE FROM PTARIH");
    sql("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-01')");
    sql("INSERT OR IGNORE INTO UYRUK (KODU, ADI) VALUES ('DE', 'ALMANYA')");
    // AD and SOYAD hold the name as typed, while ADI holds a joined form in another order. The
    // file must use the typed parts.
    sql("INSERT INTO MISAFIR (MID, AD, SOYAD, ADI, UYRUK, CINSIYETI, KIMLIKTURU, KIMLIKNO, DOGUMTARIHI, "
        "ADRES1) VALUES (1, 'Hans', 'Müller', 'Müller Hans', 'DE', 'E', 'PASAPORT', 'C01', '1980-05-01', "
        "'Berlin')");
    // The NULL check-in time must be written as 00:00:00, with a warning.
    sql("INSERT INTO CIN (KNO, ODANO, ACENTA, CITARIHI, GCISAATI, COUTTARIHI, MID1) VALUES (1, '101', 'ACN', "
        "'2023-12-31', NULL, '2024-01-03', 1)");
    const Outcome first = run({"--notify", "--now", "2024-01-01 00:30:00"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("UYARI : 101 Nolu Odada Giriş saati boş; geliş 00:00:00 olarak yazıldı ;"))
        << first.out.toStdString();
    // A read that fails returns "?" and so never equals real file contents.
    const auto read = [&](const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    };
    const QByteArray day = read("XMLPolis/45292.xml");
    // The ü is stored as the single byte 0xFC, so names are written in a one-byte encoding, not
    // UTF-8.
    EXPECT_TRUE(day.contains("        Adi=\"Hans\"\r\n        Soyadi=\"M\xFCller\"\r\n")) << day.data();
    EXPECT_TRUE(day.contains("        GelisTarihi=\"2023-12-31 00:00:00\"\r\n")) << day.data();
    // A second run of the day: its own name, the first file untouched.
    const Outcome second = run({"--notify", "--now", "2024-01-01 09:00:00"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // The second run of the day gets the _02 suffix and names its file on standard error.
    EXPECT_TRUE(second.err.contains(file("XMLPolis/45292_02.xml"))) << second.err.toStdString();
    EXPECT_EQ(read("XMLPolis/45292.xml"), day);
    EXPECT_TRUE(read("XMLPolis/45292_02.xml").contains("Tarih=\"2024-01-01 09:00:00\""));
    // An existing --out FILE: refused before anything is prepared, unless --replace is given.
    const Outcome refused = run({"--notify", "--out", file("XMLPolis/45292.xml")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("Dosya zaten var: " + file("XMLPolis/45292.xml")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(read("XMLPolis/45292.xml"), day);
    // Using --replace without --out is an argument error.
    EXPECT_EQ(run({"--notify", "--replace"}).exitCode, 2);
    const Outcome replaced =
        run({"--notify", "--now", "2024-01-01 10:00:00", "--out", file("XMLPolis/45292.xml"), "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(read("XMLPolis/45292.xml").contains("Tarih=\"2024-01-01 10:00:00\""));
    QStringList files;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("archive"));
        db.setDatabaseName(file("DB/KESTROM.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT DOSYA FROM BILDIRIM ORDER BY BILDIRIMID"));
        while (q.next())
            files << QFileInfo(q.value(0).toString()).fileName();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("archive"));
    // Each successful run adds an archive row, so the replaced file appears twice.
    EXPECT_EQ(files, (QStringList{"45292.xml", "45292_02.xml", "45292.xml"}));
    // Hidden files are listed too, so a leftover temporary file would fail this check.
    EXPECT_EQ(QDir(file("XMLPolis")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"45292.xml", "45292_02.xml"}));
}

TEST_F(BatchMode, InstallsTheTimersForThisHome) {
    QTemporaryDir config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME at a temporary folder keeps the units out of the real user's
    // configuration.
    env.insert("XDG_CONFIG_HOME", config.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVIO_PDKB_BINARY), {"--home", home.path(), "--install-timers"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("systemctl --user enable --now"));
    const QString units = config.path() + "/systemd/user/";
    QFile notify(units + "tavio-pdkb-notify.service");
    ASSERT_TRUE(notify.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(notify.readAll());
    // The program path and the home folder are both absolute and quoted in ExecStart.
    EXPECT_TRUE(text.contains("ExecStart=\"" + QFileInfo(TAVIO_PDKB_BINARY).absoluteFilePath() +
                              "\" --home \"" + home.path() + "\" --notify\n"))
        << text.toStdString();
    QFile check(units + "tavio-pdkb-check.service");
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    const QByteArray checkText = check.readAll();
    EXPECT_TRUE(checkText.contains("--notify --check\n"));
    // Exit 3 means warnings were found, so systemd must not count it as a failed unit.
    EXPECT_TRUE(checkText.contains("SuccessExitStatus=3"));
    QFile timer(units + "tavio-pdkb-notify.timer");
    ASSERT_TRUE(timer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(timer.readAll().contains("OnCalendar=*-*-* 00:30:00"));
    QFile checkTimer(units + "tavio-pdkb-check.timer");
    ASSERT_TRUE(checkTimer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(checkTimer.readAll().contains("OnCalendar=*-*-* 23:00:00"));
}

// Installed from the package (its units beside the program, in ../lib/systemd/user), the shipped
// units get the home folder through a drop-in each and are enabled with systemctl --user; units
// written earlier by hand are named as hiding them, and a failing systemctl fails the run.
TEST_F(BatchMode, EnablesThePackagedTimersForThisHome) {
    QTemporaryDir root;
    // A fake install prefix, laid out so the copied program finds its units in
    // ../lib/systemd/user.
    const QString bin = root.filePath("usr/bin"), shipped = root.filePath("usr/lib/systemd/user");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(shipped) && QDir().mkpath(root.filePath("fake")));
    const QString program = bin + "/tavio-pdkb";
    ASSERT_TRUE(QFile::copy(TAVIO_PDKB_BINARY, program));
    for (const char* unit : {"tavio-pdkb-notify.service", "tavio-pdkb-notify.timer",
                             "tavio-pdkb-check.service", "tavio-pdkb-check.timer"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVIO_TESTS_DIR "/../resources/systemd/") + unit,
                                shipped + u'/' + unit));
    // A systemctl that notes its arguments and ends with $SYSTEMCTL_EXIT.
    QFile fake(root.filePath("fake/systemctl"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // Each call appends its arguments to $SYSTEMCTL_LOG and ends with $SYSTEMCTL_EXIT.
    fake.write("#!/bin/sh\necho \"$*\" >> \"$SYSTEMCTL_LOG\"\nexit \"$SYSTEMCTL_EXIT\"\n");
    fake.close();
    ASSERT_TRUE(fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner));
    // A home folder whose name needs quoting in a unit file ("%" is a specifier there).
    const QString dir = home.filePath("ev 100%");

    // The cases set the fake systemctl's exit, whether a unit was written earlier by hand, and the
    // expected exit code and call log.
    struct Case {
        const char* systemctlExit;
        bool handWrittenUnit;
        int exitCode;
        const char* calls;
    };
    for (const Case& c : {Case{"0", false, 0,
                               "--user daemon-reload\n--user enable --now tavio-pdkb-notify.timer "
                               "tavio-pdkb-check.timer\n"},
                          Case{"0", true, 0,
                               "--user daemon-reload\n--user enable --now tavio-pdkb-notify.timer "
                               "tavio-pdkb-check.timer\n"},
                          Case{"1", false, 1, "--user daemon-reload\n"}}) {
        SCOPED_TRACE(std::string("systemctl exit ") + c.systemctlExit);
        // Each case gets its own config folder, so drop-ins and the call log start empty.
        QTemporaryDir config;
        const QString units = config.filePath("systemd/user");
        if (c.handWrittenUnit) {
            ASSERT_TRUE(QDir().mkpath(units));
            // Only the file's existence matters, so it is left empty.
            QFile own(units + "/tavio-pdkb-check.timer");
            ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Putting the fake folder first in PATH makes the program call the fake systemctl.
        env.insert("PATH", root.filePath("fake") + u':' + env.value("PATH"));
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("SYSTEMCTL_LOG", config.filePath("calls"));
        env.insert("SYSTEMCTL_EXIT", c.systemctlExit);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {"--home", dir, "--install-timers"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.exitCode) << err.toStdString();
        // The drop-ins are written in every case, even when systemctl fails.
        for (const char* service : {"tavio-pdkb-notify.service", "tavio-pdkb-check.service"}) {
            QFile dropIn(units + u'/' + service + ".d/home.conf");
            ASSERT_TRUE(dropIn.open(QIODevice::ReadOnly)) << service;
            EXPECT_TRUE(
                QString::fromUtf8(dropIn.readAll())
                    .contains("[Service]\nEnvironment=\"TAVIO_HOME=" + home.path() + "/ev 100%%\"\n"));
        }
        // Nothing but the drop-ins (and a unit written earlier) in the user's unit folder.
        EXPECT_FALSE(QFileInfo::exists(units + "/tavio-pdkb-notify.service"));
        QFile calls(config.filePath("calls"));
        ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
        EXPECT_EQ(calls.readAll().toStdString(), c.calls);
        // The warning about hiding the shipped unit appears exactly when a hand-written unit
        // exists.
        EXPECT_EQ(err.contains("Uyarı: " + units + "/tavio-pdkb-check.timer paketle gelen " + shipped +
                               "/tavio-pdkb-check.timer biriminin yerine geçiyor"),
                  c.handWrittenUnit)
            << err.toStdString();
        if (c.exitCode == 0)
            EXPECT_TRUE(out.contains("Paketle gelen zamanlayıcılar bu kullanıcı için etkinleştirildi") &&
                        out.contains("Ev klasörü: " + dir))
                << out.toStdString();
        else
            EXPECT_TRUE(err.contains("Zamanlayıcılar etkinleştirilemedi")) << err.toStdString();
    }
}

} // namespace
