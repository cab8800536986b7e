// The session under a lock held by another program, on a read-only database, and the error log
// and private files it keeps.
#include "common/SessionFixture.h"
#include "common/WriteLock.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>

using namespace tavio;
using tavio::test::errorLogToday;
using tavio::test::SessionFixture;
using tavio::test::WriteLock;

namespace {

// Each test starts from a started session with the recorded messages cleared.
class LocksAndErrors : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
    }
    // Keeps only the permission bits; if stat fails, the zeroed struct gives 0.
    static mode_t mode(const QString& p) {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(LocksAndErrors, LockWaitsShareOneDeadlineAndEndInTurkish) {
    // A lock wait of one second; lockWaiting collects each waited value as it is reported.
    sdm->DB.setLockWait(1);
    QList<int> progress;
    sdm->DB.lockWaiting = [&](int waited, int) { progress << waited; };
    WriteLock lock(path("DB/KESTROM.db"), QStringLiteral("UPDATE OTEL SET OTEL=OTEL"));
    QElapsedTimer t;
    t.start();
    // The scope makes the statements below share one deadline. Three failures must take at least
    // 0.9 s in total, yet under 2.5 s, not a second each.
    TKestromDB::LockWaitScope oneWait(sdm->DB);
    for (int i = 0; i < 3; ++i) {
        try {
            sdm->DB.execute(QStringLiteral("UPDATE PTARIH SET TARIH='2020-01-01'"));
            ADD_FAILURE() << "a statement ran under another program's lock";
        } catch (const Error& e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Veri tabanı başka bir program tarafından kilitli")))
                << e.message().toStdString();
        }
    }
    // Three statements, one deadline of one second, not one each.
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_GE(t.elapsed(), 900);
}

TEST_F(LocksAndErrors, UnreadableWorkingDateIsAnErrorAndKeepsTheTable) {
    // Reconnecting reads the wait from the settings.
    sdm->WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("Kilit Bekleme Süresi (sn)"),
                          QStringLiteral("1"));
    {
        WriteLock lock(path("DB/KESTROM.db"), QStringLiteral("UPDATE OTEL SET OTEL=OTEL"));
        sdm->DB.close();
        // With the lock held and the connection closed, reading the working date throws instead of
        // giving a default. Once the block ends and the lock is released, the stored date is read
        // and the single row stays.
        EXPECT_THROW(sdm->ProgramDate(), Error);
    }
    EXPECT_EQ(sdm->ProgramDate(), QDate(2026, 12, 10));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PTARIH").toInt(), 1);
    // An empty table is still set to today, as before.
    exec("DELETE FROM PTARIH");
    // An empty table gives today's date and gets one row written.
    EXPECT_EQ(sdm->ProgramDate(), QDate::currentDate());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PTARIH").toInt(), 1);
}

TEST_F(LocksAndErrors, ReadOnlyDatabaseSaysSoInTurkish) {
    // query_only makes this connection refuse writes. It is reset at the end so the fixture can
    // write again.
    exec("PRAGMA query_only=1");
    try {
        sdm->DB.execute(QStringLiteral("UPDATE PTARIH SET TARIH='2020-01-01'"));
        ADD_FAILURE() << "a read-only database took a change";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Veri tabanı yalnız okunabilir")))
            << e.message().toStdString();
    }
    exec("PRAGMA query_only=0");
}

TEST_F(LocksAndErrors, EveryErrorReachesTheLogWhichIsOwnerOnly) {
    sdm->WriteConfig("Error Handling", "Error Mesajlarini Goster", "0");
    sdm->UserCode = "S";
    // A zero umask means the modes checked below come from the code itself and not from the
    // process mask; the old mask is restored right after.
    const mode_t old = ::umask(0);
    for (const char* text : {"birinci", "ikinci", "üçüncü"})
        sdm->ReportError(QString::fromUtf8(text));
    ::umask(old);
    QStringList texts = errorLogToday(path("Errors/ErrorLog.Txt"));
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"birinci", "ikinci", "üçüncü"}));
    // The directory must be 0700 and the log 0600, owner only.
    EXPECT_EQ(mode(path("Errors")), 0700u);
    EXPECT_EQ(mode(path("Errors/ErrorLog.Txt")), 0600u);
}

TEST_F(LocksAndErrors, DatabaseIniWithAPasswordIsOwnerOnly) {
    IniFile ini(path("Database.Ini"));
    ini.writeString("SQL Server Params", "Numeric Pswd Encrypted", "gizli");
    ::chmod(QFile::encodeName(path("Database.Ini")).constData(), 0644);
    sdm->ResolveDatabaseSettings();
    EXPECT_EQ(mode(path("Database.Ini")), 0600u);
}

} // namespace
