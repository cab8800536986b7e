/*
 * Exercises session start-up through the SessionFixture's sdm object: a fresh home folder, a
 * prepared database, the status line, database names given as arguments, a missing server name,
 * script batching and an optional live SQL Server connection. The fixture supplies path(), exec(),
 * scalar(), a ui recorder of questions and messages, and a status list. startFresh() starts
 * without prepared data, while startSession() starts on a database that already has a hotel name
 * and a working date. Tests that switch the process-wide SQL dialect to SQL Server set it back to
 * SQLite before returning, because later tests read the same setting.
 */
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/session/Schema.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class SessionStart : public SessionFixture {};

TEST_F(SessionStart, FreshHomeCreatesEmbeddedDatabaseAndResetsWorkingDate) {
    startFresh();
    ASSERT_TRUE(sdm->ConnectionReady);
    EXPECT_FALSE(sdm->IsSqlServer);
    EXPECT_TRUE(QFileInfo::exists(path("DB/KESTROM.db")));
    IniFile ini(path("Database.Ini"));
    // The embedded choice is stored as "0" under the SQL Server 2000 key; the "?" default makes a
    // missing key fail the comparison instead of matching.
    EXPECT_EQ(ini.readString("Database", "SQL Server 2000", "?"), "0");
    EXPECT_EQ(ini.readString("Hotel", QStringLiteral("Veri Tabanı Dosyası"), "?"), "DB/KESTROM.db");
    // Database.Ini may hold a server password: owner only.
    EXPECT_EQ(QFile::permissions(path("Database.Ini")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              0);

    // A new database already holds today's working date: nothing is said about it.
    EXPECT_TRUE(ui.messages(MsgIcon::Information).isEmpty());
    // Exactly one working-date row exists after creation, and ProgramDate() returns it as today.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PTARIH").toInt(), 1);
    EXPECT_EQ(sdm->ProgramDate(), QDate::currentDate());

    // Empty OTEL: asked once, No leaves the name empty.
    EXPECT_EQ(ui.questions(),
              QStringList{QStringLiteral("Otel Adı Belirlenmemiş ; Şimdi Yazmak İster misiniz ?")});
    EXPECT_TRUE(sdm->HotelName.isEmpty());

    // Empty PTARIH: told, retried once, today stored, reported.
    exec(QStringLiteral("DELETE FROM PTARIH"));
    // Clearing the recorded messages and the settings cache makes the next ProgramDate() read the
    // now empty table instead of a cached date, so only the messages from this read are counted.
    ui.clear();
    sdm->ClearSettingsCache();
    EXPECT_EQ(sdm->ProgramDate(), QDate::currentDate());
    const QString today = TFSDM::shortDate(QDate::currentDate());
    const QStringList infos = ui.messages(MsgIcon::Information);
    // The empty-table path gives three information messages in this order: the retry notice, the
    // notice of the value about to be set, and the confirmation. It also gives one error message
    // and creates Errors/ErrorLog.Txt.
    ASSERT_EQ(infos.size(), 3);
    EXPECT_EQ(infos[0], QStringLiteral("Tarih Okunamıyor; Yeniden Denenecek"));
    EXPECT_EQ(infos[1], QStringLiteral("Tarih Programdan Okunmadı; Değeri ") + today +
                            QStringLiteral(" Olarak Ayarlanacak."));
    // Only the text up to the carriage return is fixed, so the rest of the confirmation is not
    // compared.
    EXPECT_TRUE(infos[2].startsWith(QStringLiteral("Tarih Değeri ") + today +
                                    QStringLiteral(" Olarak Ayarlandı. \r")));
    EXPECT_EQ(ui.messages(MsgIcon::Error),
              QStringList{QStringLiteral("Günün Tarihi Okunmadı ve Yeni Tarih ") + today +
                          QStringLiteral(" Olarak Set Edildi.")});
    EXPECT_TRUE(QFileInfo::exists(path("Errors/ErrorLog.Txt")));
    // The retry wrote back a single row, so the table again holds one row with today's date.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PTARIH").toInt(), 1);
    EXPECT_EQ(sdm->ProgramDate(), QDate::currentDate());

    // A fresh database seeds the local currency code TL together with its DOVIZ row.
    EXPECT_EQ(sdm->LocalCurrencyCode, "TL");
    EXPECT_EQ(scalar("SELECT ADI FROM DOVIZ WHERE KODU='TL'").toString(), "TURK LIRASI");
    for (const char* folder : {"RPR", "TSR", "MNU"})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;
    // Without the network-user menu setting, the user menu file is named after the computer.
    EXPECT_TRUE(sdm->UserMenuFile.endsWith(sdm->ComputerName + ".MNU"));
    EXPECT_TRUE(sdm->MdiActive);
    EXPECT_EQ(sdm->ListRecordLimit, "1000");
}

TEST_F(SessionStart, PreparedDatabaseStartsQuietlyAndRewritesCurrencyCode) {
    startSession();
    // Any recorded text is joined into the failure output to show what was said.
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(sdm->HotelName, "Deneme Otel");
    EXPECT_EQ(sdm->ProgramDate(), QDate(2026, 12, 10));
    // In the SQLite dialect the quoted date is year-month-day; the SQL Server dialect writes
    // '12.10.2026' for the same date.
    EXPECT_EQ(sdm->SQLProgramDate(), "'2026-12-10'");
    sdm->WriteConfig("TL", "TL Kodu", "USD");
    sdm->WriteConfig("Menu", QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"), "1");
    // Restarting reads the settings again: the TL code is rewritten to TL whatever was stored, and
    // the menu flag "1" names the menu file after the network user instead.
    sdm->start();
    EXPECT_EQ(sdm->ReadConfig("TL", "TL Kodu", "x"), "TL");
    EXPECT_TRUE(sdm->UserMenuFile.endsWith(sdm->NetUserName + ".MNU"));
}

TEST_F(SessionStart, SessionLine) {
    startSession();
    sdm->UserCode = "S";
    sdm->UserLevel = 7;
    // The line holds the date as dd.MM.yyyy, the user code, the level in parentheses, the full
    // database path, the local currency code and the language.
    EXPECT_EQ(sdm->sessionStatusText(),
              "10.12.2026 : S (7) Giriş Yaptı " + path("DB/KESTROM.db") + " TL TURKISH");
    sdm->ShowSessionStatus();
    ASSERT_FALSE(status.isEmpty());
    // ShowSessionStatus() appends the same text to status, prefixed with "1:".
    EXPECT_TRUE(status.back().startsWith("1:10.12.2026 : S (7) Giriş Yaptı "));
}

TEST_F(SessionStart, CommandLineNamesDatabase) {
    startSession();
    // A file name that exists only under DB/ is taken from there.
    sdm->DatabaseArgs = {"KESTROM.db"};
    // Reset before each call so the assertion sees what ResolveDatabaseSettings() itself decides.
    sdm->ConnectionReady = false;
    sdm->ResolveDatabaseSettings();
    EXPECT_TRUE(sdm->ConnectionReady);
    EXPECT_EQ(sdm->DatabaseName, "DB/KESTROM.db");

    // A name found neither as given nor under DB/ leaves the connection not ready and shows a
    // message.
    sdm->DatabaseArgs = {"YOK.DB"};
    sdm->ConnectionReady = false;
    sdm->ResolveDatabaseSettings();
    EXPECT_FALSE(sdm->ConnectionReady);
    EXPECT_TRUE(ui.texts().back().startsWith("Database db\\kestrom.mdb"));

    // Four arguments are read as database, server, user and password, which switches the session
    // to SQL Server.
    sdm->DatabaseArgs = {"OTEL2026", "10.0.0.5", "sa", "pa;ss"};
    sdm->ResolveDatabaseSettings();
    EXPECT_TRUE(sdm->IsSqlServer);
    EXPECT_TRUE(sdm->ConnectionReady);
    TKestromDB other(QStringLiteral("other"));
    sdm->BuildConnectionString(other, sdm->DatabaseName);
    const QString cs = other.connectionString();
    // The password contains a semicolon, so it is wrapped in braces as ODBC connection strings
    // require; a bare semicolon would end the value.
    EXPECT_TRUE(cs.contains(";SERVER=10.0.0.5;DATABASE=OTEL2026;UID=sa;PWD={pa;ss};")) << cs.toStdString();
    EXPECT_EQ(TFSDM::ConnectionDatabaseName(other), "OTEL2026");
    EXPECT_EQ(currentDialect().kind(), SqlDialect::Kind::SqlServer);
    // The dialect is process-wide; putting SQLite back keeps later tests on the embedded dialect.
    setCurrentDialect(SqlDialect::sqlite());
}

TEST_F(SessionStart, MissingServerNameOpensSelection) {
    // Choosing SQL Server in Database.Ini with no server name stored makes start-up call the
    // selectDatabase hook once and stop without a connection.
    IniFile(path("Database.Ini")).writeString("Database", "SQL Server 2000", "1");
    int shown = 0;
    sdm->selectDatabase = [&] { ++shown; };
    startFresh();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(sdm->ConnectionReady);
    setCurrentDialect(SqlDialect::sqlite());
}

TEST(CompanyScript, BatchesEndAtGoLines) {
    const QString script = "CREATE DATABASE [OTELADI]\r\nGO\r\nUSE [OTELADI]\r\nGO\r\nCREATE TABLE A (X "
                           "INT)\r\nCREATE TABLE B (Y INT)";
    // The OTELADI placeholder is replaced by the given name, and each GO line closes a batch; here
    // the text after the last GO is not returned as a batch.
    const QStringList batches = schema::scriptBatches(script, "ANT01");
    ASSERT_EQ(batches.size(), 2);
    EXPECT_EQ(batches[0], "CREATE DATABASE [ANT01]");
    EXPECT_EQ(batches[1], "USE [ANT01]");
}

TEST(LiveSqlServer, ConnectsWhenConfigured) {
    const QByteArray cs = qgetenv("TAVIO_TEST_MSSQL");
    // Runs only when the environment variable holds a connection string.
    if (cs.isEmpty()) GTEST_SKIP() << "TAVIO_TEST_MSSQL is not set: live SQL Server tests skipped";
    TKestromDB db(QStringLiteral("live"));
    db.setConnectionString(QString::fromUtf8(cs));
    ASSERT_NO_THROW(db.open());
    TDDSet ds;
    ds.connection = &db;
    // One row checks integer, Unicode (N'' literal) and datetime values as they come back from the
    // server.
    ds.commandText = "SELECT 1 AS A, N'Şeker' AS B, CAST('2008-12-31T15:30:00' AS datetime) AS C";
    ds.open();
    EXPECT_EQ(ds.fieldByName(u"A").asInteger(), 1);
    EXPECT_EQ(ds.fieldByName(u"B").asString(), QStringLiteral("Şeker"));
    EXPECT_EQ(ds.fieldByName(u"C").asDateTime(), QDateTime(QDate(2008, 12, 31), QTime(15, 30)));
}

} // namespace
