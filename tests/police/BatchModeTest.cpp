// The program's batch modes, run as a process on a real home folder.
#include "platform/IniFile.h"
#include "police/NotificationFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavio;

namespace {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

class BatchMode : public ::testing::Test {
protected:
    Outcome run(const QStringList& args) {
        QProcess p;
        QStringList all{QStringLiteral("--home"), home.path()};
        all += args;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), all);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    void sql(const QString& statement) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch"));
            db.setDatabaseName(QDir(home.path()).filePath(QStringLiteral("DB/KESTROM.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(statement));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("batch"));
    }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }

    QTemporaryDir home;
};

TEST_F(BatchMode, NotifyWritesSignedFileAndReportsWarningsAndChecks) {
    ASSERT_EQ(run({"--init-db", "--demo", "30"}).exitCode, 0);
    sql("UPDATE PTARIH SET TARIH='2024-01-01'");
    const Outcome r = run({"--notify", "--now", "2026-12-12 10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Warning lines on standard output, the checks' questions and guests on standard error.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith("UYARI : ") || l.startsWith("DİKKAT : ")) << l.toStdString();
    EXPECT_TRUE(r.err.contains("Kayıtlar Var; Şimdi Düzeltmek İster misiniz ?")) << r.err.toStdString();
    // Default name from the working date's day number.
    QFile saved(file("XMLPolis/45292.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("    Tarih=\"2026-12-12 10:00:00\"\r\n"));
    EXPECT_EQ(notification::verify(bytes), notification::Check::Matches);

    const Outcome ok = run({"--verify", file("XMLPolis/45292.xml")});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.out.startsWith("Özet doğru"));
    QByteArray tampered = bytes;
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
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome r = run({"--notify", "--out", file("engel/bildirim.xml")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("Hata: ")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("engel/bildirim.xml")));
    // A broken list leaves no file either.
    sql("DROP TABLE CIN");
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
    ASSERT_TRUE(QFile::remove(file("DB/KESTROM.db")));
    struct Case {
        QStringList args;
        QString named;
    } cases[] = {{{"--notify"}, file("DB/KESTROM.db")},
                 {{"--notify", file("DB/YOK.db")}, file("DB/YOK.db")}};
    for (const Case& c : cases) {
        const Outcome r = run(c.args + QStringList{"--out", file("bildirim.xml")});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("Veri tabanı dosyası bulunamadı: " + c.named)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(c.named));
        EXPECT_FALSE(QFile::exists(file("bildirim.xml")));
    }
}

TEST_F(BatchMode, PathsReachTheDatabaseWhole) {
    const QString odd = file("yarı;noktalı");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QStringList inOdd{"--home", odd};
    QProcess p;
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
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"yarı;noktalı"});
}

TEST_F(BatchMode, LockHeldByAnotherProgramEndsAfterOneDeadlineKeepingTheDate) {
    ASSERT_EQ(run({"--init-db", "--demo", "3"}).exitCode, 0);
    sql("UPDATE PTARIH SET TARIH='2024-01-01'");
    IniFile(file("Database.Ini")).writeString("Database", "Kilit Bekleme Süresi (sn)", "2");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(file("DB/KESTROM.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(q.exec("UPDATE OTEL SET OTEL=OTEL"));
        QElapsedTimer t;
        t.start();
        const Outcome r = run({"--notify", "--now", "2026-12-12 00:30:00"});
        EXPECT_LT(t.elapsed(), 20000);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("kilitli")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("database is locked")) << r.err.toStdString();
        q.exec("ROLLBACK");
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    EXPECT_TRUE(QDir(file("XMLPolis")).entryList(QDir::Files).isEmpty());
    // The working date is the hotel's still, and the next run saves under its day number.
    ASSERT_EQ(run({"--notify"}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(file("XMLPolis/45292.xml")));
}

TEST_F(BatchMode, DataFoldersAndFilesAreOwnerOnlyWhateverTheUmask) {
    const mode_t old = ::umask(0);
    ASSERT_EQ(run({"--init-db", "--demo", "3"}).exitCode, 0);
    ASSERT_EQ(run({"--notify"}).exitCode, 0);
    ::umask(old);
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
    ASSERT_EQ(run({"--notify"}).exitCode, 0);
    EXPECT_EQ(mode("DB"), 0700u);
    EXPECT_EQ(mode("DB/KESTROM.db"), 0600u);
    EXPECT_EQ(mode("XMLPolis"), 0700u);
}

TEST_F(BatchMode, VerifyRefusesFifosAndForeignFiles) {
    const QString fifo = file("boru");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Outcome r = run({"--verify", fifo});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("olağan bir dosya değil")) << r.err.toStdString();
    QFile f(file("yabanci.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<a/>");
    f.close();
    const Outcome foreign = run({"--verify", file("yabanci.xml")});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_TRUE(foreign.out.startsWith("Bildirim dosyası değil")) << foreign.out.toStdString();
}

} // namespace
