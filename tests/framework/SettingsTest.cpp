/*
 * Tests reading and writing settings through sdm: values in the CONFIG table with an in-memory
 * cache, per-station keys, Database.Ini, other ini files and form definition files, trimmed
 * service settings, run-once upgrades, counters in SAYACLAR and the collection of form names into
 * Users.Cfg. The Settings fixture starts a session after the server fixture's own set-up. Each
 * case is parameterised and instantiated through INSTANTIATE_SERVER_TESTS at the end of the file.
 */
#include "common/SessionFixture.h"
#include "framework/session/SettingsHelpers.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QFile>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class Settings : public tavio::test::ServerFixture {
protected:
    void SetUp() override {
        // The base SetUp() runs first, and only then is the session started that every case relies
        // on.
        tavio::test::ServerFixture::SetUp();
        startSession();
    }
};

TEST_P(Settings, MissingSettingIsCreatedWithFirstDefault) {
    // Reading a missing key returns the default and also stores it in CONFIG, as the query below
    // shows.
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "9999");
    EXPECT_EQ(scalar("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='TavioPDKB' AND SECTIONSTR='Polis Raporu' "
                     "AND KEYNAME='Tesis Kodu'")
                  .toString(),
              "9999");
    sdm->ClearSettingsCache();
    // With the cache cleared the value comes from CONFIG, so the stored 9999 wins over the new
    // default 1234.
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "1234"), "9999");
    // An empty stored value is a value.
    sdm->WriteConfig("Sistem", "Bos", "");
    EXPECT_EQ(sdm->ReadConfig("Sistem", "Bos", "dolu"), "");
}

TEST_P(Settings, CacheServesUntilWriteOrClear) {
    EXPECT_TRUE(sdm->KeepSettingsInMemory);
    EXPECT_EQ(sdm->ReadConfig("A", "B", "1"), "1");
    exec("UPDATE CONFIG SET VALUESTR='2' WHERE SECTIONSTR='A' AND KEYNAME='B'");
    // The direct UPDATE bypasses the cache, so the cached 1 is still returned.
    EXPECT_EQ(sdm->ReadConfig("A", "B", "1"), "1");
    sdm->ClearSettingsCache();
    EXPECT_EQ(sdm->ReadConfig("A", "B", "1"), "2");
    sdm->WriteConfig("A", "B", "3");
    // WriteConfig updates the cache as well as the table.
    EXPECT_EQ(sdm->ReadConfig("A", "B", "1"), "3");
    sdm->KeepSettingsInMemory = false;
    exec("UPDATE CONFIG SET VALUESTR='4' WHERE SECTIONSTR='A' AND KEYNAME='B'");
    // With caching turned off, each read goes to the table and sees the 4.
    EXPECT_EQ(sdm->ReadConfig("A", "B", "1"), "4");
}

TEST_P(Settings, QuotesInSettingsWork) {
    // Apostrophes in the section, the key and the value are quoted correctly both when written and
    // when read back, and no message is shown.
    sdm->WriteConfig("Otel'in", "Kod'u", "D'Angelo");
    sdm->ClearSettingsCache();
    EXPECT_EQ(sdm->ReadConfig("Otel'in", "Kod'u", "x"), "D'Angelo");
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_P(Settings, StationSettingsCarryComputerName) {
    sdm->ComputerName = "RESEPSIYON1";
    sdm->WriteStationConfig("Printer", "Font", "Courier");
    // Station settings live in CONFIG under a section prefixed with the computer name and a dash,
    // for example RESEPSIYON1-Printer.
    EXPECT_EQ(scalar("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='RESEPSIYON1-Printer' AND KEYNAME='Font'")
                  .toString(),
              "Courier");
    EXPECT_EQ(sdm->ReadStationConfig("Printer", "Font", "x"), "Courier");
}

TEST_P(Settings, IniFilesAndFormDefinitions) {
    // The marker value counts as missing and is replaced by the default.
    sdm->WriteDatabaseIni("Rapor Tasarim", "Raporda Standart Unvan2", "xyz123");
    // The marker xyz123 is treated as missing, so the default Unvan is returned and also written
    // back to the file.
    EXPECT_EQ(sdm->ReadDatabaseIni("Rapor Tasarim", "Raporda Standart Unvan2", "Unvan"), "Unvan");
    EXPECT_EQ(IniFile(path("Database.Ini")).readString("Rapor Tasarim", "Raporda Standart Unvan2", ""),
              "Unvan");
    // Database.Ini is read from disk every time.
    IniFile(path("Database.Ini")).writeString("Rapor Tasarim", "Raporda Standart Unvan2", "Yeni");
    EXPECT_EQ(sdm->ReadDatabaseIni("Rapor Tasarim", "Raporda Standart Unvan2", "Unvan"), "Yeni");
    // An empty section or key becomes XXX, in reading and writing alike.
    sdm->WriteIni("Genel", "", "", "v");
    EXPECT_EQ(IniFile(path("Genel.Ini")).readString("XXX", "XXX", ""), "v");
    // Reading with an empty section and the key "XXX" finds the entry written with both empty,
    // because both map to XXX.
    EXPECT_EQ(sdm->ReadIni("Genel", "", "XXX", "d"), "v");
    // ReadTnm writes the default into Tnm/FBos.Tnm when the entry is missing.
    EXPECT_EQ(sdm->ReadTnm("FBos", "", "", "t"), "t");
    EXPECT_EQ(IniFile(path("Tnm/FBos.Tnm")).readString("XXX", "XXX", ""), "t");
    // The cache is keyed by section and key only: CONFIG and other ini files share it.
    EXPECT_EQ(sdm->ReadConfig("Ortak", "Anahtar", "veritabani"), "veritabani");
    // ReadIni for Genel returns the value that ReadConfig cached under the same section and key,
    // not the file default.
    EXPECT_EQ(sdm->ReadIni("Genel", "Ortak", "Anahtar", "dosya"), "veritabani");
    // A form definition value that is empty counts as missing.
    IniFile(path("Tnm/FMisafir.Tnm")).writeString("Gorunum", "Ilk Form Buyuklugu (1:Normal,2:Max)", "");
    // The empty value is replaced by 2, both in the result and in the file.
    EXPECT_EQ(sdm->ReadTnm("FMisafir", "Gorunum", "Ilk Form Buyuklugu (1:Normal,2:Max)", "2"), "2");
    EXPECT_EQ(
        IniFile(path("Tnm/FMisafir.Tnm")).readString("Gorunum", "Ilk Form Buyuklugu (1:Normal,2:Max)", ""),
        "2");
}

TEST_P(Settings, ServiceSettingsTrimmedAndEmptyMeansDefault) {
    EXPECT_EQ(ReadConfigOrDefault(*sdm, "Servis", "Adres", "https://a.test"), "https://a.test");
    sdm->WriteConfig("Servis", "Adres", "  https://b.test ");
    EXPECT_EQ(ReadConfigOrDefault(*sdm, "Servis", "Adres", "https://a.test"), "https://b.test");
    sdm->WriteConfig("Servis", "Adres", "   ");
    EXPECT_EQ(ReadConfigOrDefault(*sdm, "Servis", "Adres", "https://a.test"), "https://a.test");
}

TEST_P(Settings, AnUpgradeRunsOncePerDatabase) {
    int runs = 0;
    const auto upgrade = [&] { ++runs; };
    RunOnce(*sdm, "Guncelleme", "Deneme Tablosu", upgrade);
    // The second call finds the guard and skips the upgrade.
    RunOnce(*sdm, "Guncelleme", "Deneme Tablosu", upgrade);
    EXPECT_EQ(runs, 1);
    // A finished upgrade leaves VALUESTR 1 under its section and key.
    EXPECT_EQ(scalar("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Guncelleme' AND KEYNAME='Deneme Tablosu'")
                  .toString(),
              "1");
    // The guard is kept in the database, not only in memory.
    sdm->ClearSettingsCache();
    RunOnce(*sdm, "Guncelleme", "Deneme Tablosu", upgrade);
    EXPECT_EQ(runs, 1);
    // An upgrade that fails is tried again next time.
    EXPECT_THROW(RunOnce(*sdm, "Guncelleme", "Bozuk", [] { throw Error(QStringLiteral("olmadı")); }), Error);
    RunOnce(*sdm, "Guncelleme", "Bozuk", upgrade);
    EXPECT_EQ(runs, 2);
}

TEST_P(Settings, CountersHandOutSequentialNumbers) {
    EXPECT_EQ(sdm->NextCounter("FATURA"), 1);
    // SAYACLAR holds the next number to hand out: after handing out 1 it holds 2.
    EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FATURA'").toInt(), 2);
    EXPECT_EQ(sdm->NextCounter("FATURA"), 2);
    EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FATURA'").toInt(), 3);
    // A new table name starts at 1, and a quote in the name does not break the statement.
    EXPECT_EQ(sdm->NextCounter("O'NEIL"), 1);
}

TEST_P(Settings, FormNamesCollectedOnlyInRecordMode) {
    sdm->NoteFormName("Misafir Listesi");
    // Outside record mode nothing is written, so the file is never created.
    EXPECT_FALSE(QFile::exists(path("Users.Cfg")));
    sdm->FormNameRecordMode = true;
    sdm->NoteFormName("Misafir Listesi");
    sdm->NoteFormName("Polis Listesi");
    sdm->NoteFormName("Misafir Listesi");
    QFile f(path("Users.Cfg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each name is written once, in the order first seen, and every line ends with CRLF; the
    // repeated name is skipped.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "Misafir Listesi\r\nPolis Listesi\r\n");
}

INSTANTIATE_SERVER_TESTS(Settings);

} // namespace
