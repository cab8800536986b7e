/*
 * Checks the session's error, change-log, schema, translation and caption services against a
 * started session whose recorded dialogs are cleared first. Each test changes settings or language
 * on the shared `sdm`, calls one service, and then reads the outcome back in three places. Those
 * places are the recorded UI (`ui`), the error log file and the database tables.
 */
#include "common/SessionFixture.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class LogsMessages : public SessionFixture {
protected:
    // The base `SetUp` runs first and the session is started before `ui.clear()`, so dialogs
    // raised while starting do not count in any test's assertions.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
    }
};

TEST_F(LogsMessages, ErrorsShownAndFiledBySettings) {
    // With display switched off, `ReportError` shows nothing but still files the error. It goes
    // under today's short date, as one key ending in " : S" (the `UserCode`) whose value is the
    // message.
    sdm->WriteConfig("Error Handling", "Error Mesajlarini Goster", "0");
    sdm->UserCode = "S";
    sdm->ReportError("Disk dolu");
    EXPECT_TRUE(ui.texts().isEmpty());
    IniFile log(path("Errors/ErrorLog.Txt"));
    const QString day = TFSDM::shortDate(QDate::currentDate());
    ASSERT_EQ(log.keys(day).size(), 1);
    EXPECT_TRUE(log.keys(day)[0].endsWith(" : S"));
    EXPECT_EQ(log.readString(day, log.keys(day)[0], ""), "Disk dolu");
    // With display on and saving off, the message appears with the Error icon. The log still holds
    // only the first entry, so nothing new was filed.
    sdm->WriteConfig("Error Handling", "Error Mesajlarini Goster", "1");
    sdm->WriteConfig("Error Handling", "Error Mesajlarini Kaydet", "0");
    sdm->ReportError("Ağ yok");
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QStringLiteral("Ağ yok")});
    EXPECT_EQ(IniFile(path("Errors/ErrorLog.Txt")).keys(day).size(), 1);
}

TEST_F(LogsMessages, WriteLogRow) {
    sdm->UserCode = "SUPERVISOR";
    sdm->ComputerName = "RESEPSIYON-PC1";
    sdm->WriteLog("SQL", "", "UPDDEL", "UPDATE \"X\" SET A='1'");
    // The expected value shows the user code cut to five characters and the computer name to
    // eight, in parentheses: "SUPERVISOR" gives "SUPER" and "RESEPSIYON-PC1" gives "RESEPSIY".
    EXPECT_EQ(scalar("SELECT [USER] FROM LOG").toString(), "SUPER(RESEPSIY)");
    // The stored change text has both the double and the single quotes of the statement removed.
    EXPECT_EQ(scalar("SELECT DEGISIKLIK FROM LOG").toString(), "UPDATE X SET A=1");
    EXPECT_EQ(scalar("SELECT ISLEM FROM LOG").toString(), "UPDDEL");
    // The log view of the lists reads it.
    EXPECT_EQ(scalar("SELECT KULLANICI FROM LOGLISTESI").toString(), "SUPER(RESEPSIY)");
}

// On the embedded database, access tracking writes no `ERISIM` row and the schema steps record no
// "Guncelleme" config entry.
TEST_F(LogsMessages, AccessTrackingAndSchemaStepsDoNothingOnEmbeddedDatabase) {
    sdm->TrackAccess("A");
    sdm->CreateTableOnce("YENI", "YENIID", "[YENIID] [int] NOT NULL)");
    sdm->AddColumnOnce("OTEL", "YENIALAN", "INT");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ERISIM").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR LIKE 'Guncelleme%'").toInt(), 0);
}

TEST_F(LogsMessages, EnsureTableFieldsAddsMissingColumns) {
    TDDSet ds;
    ds.eTableName = "MISAFIR";
    ds.defineField("YENISAYI", FieldType::Integer);
    ds.defineField("YENIBAYRAK", FieldType::Boolean);
    ds.defineField("YENIMETIN", FieldType::String, 40);
    // Each defined field missing from `MISAFIR` is added with its mapped type: Integer becomes
    // INTEGER, Boolean becomes BIT, and a 40-long String becomes NVARCHAR (40). The dataset is
    // left open.
    sdm->EnsureTableFields(ds);
    const auto cols = sdm->DB.tableColumns("MISAFIR");
    QHash<QString, QString> types;
    // Names and types are uppercased so the comparison does not depend on the case the database
    // reports them in.
    for (const auto& [n, t] : cols)
        types.insert(n.toUpper(), t.toUpper());
    EXPECT_EQ(types.value("YENISAYI"), "INTEGER");
    EXPECT_EQ(types.value("YENIBAYRAK"), "BIT");
    EXPECT_EQ(types.value("YENIMETIN"), "NVARCHAR (40)");
    EXPECT_TRUE(ds.active());
    // A missing table is created with its key column first.
    TDDSet fresh;
    fresh.eTableName = "YENITABLO";
    fresh.defineField("ACIKLAMA", FieldType::String, 50);
    sdm->EnsureTableFields(fresh);
    // The created table's key column is the table name plus "ID", placed before the defined
    // fields.
    EXPECT_EQ(fresh.fieldNames(), (QStringList{"YENITABLOID", "ACIKLAMA"}));
}

TEST_F(LogsMessages, TranslationTableFillsItself) {
    sdm->Language = "ENGLISH";
    // First showing: recorded untranslated, nothing asked.
    EXPECT_EQ(sdm->Translate("Kayıt Silinsin mi?"), "Kayıt Silinsin mi?");
    EXPECT_EQ(scalar("SELECT TRANSLATION FROM LANG WHERE LANG='ENGLISH'").toString(), "Kayıt Silinsin mi?");
    EXPECT_TRUE(ui.records().empty());
    // Cancelled or unchanged: still untranslated, asked again next time.
    ui.answerInput(std::nullopt);
    EXPECT_EQ(sdm->Translate("Kayıt Silinsin mi?"), "Kayıt Silinsin mi?");
    ui.answerInput(QStringLiteral("Kayıt Silinsin mi?"));
    EXPECT_EQ(sdm->Translate("Kayıt Silinsin mi?"), "Kayıt Silinsin mi?");
    ui.answerInput(QStringLiteral("Delete record?"));
    EXPECT_EQ(sdm->Translate("Kayıt Silinsin mi?"), "Delete record?");
    EXPECT_EQ(ui.records().back().caption, "Please Enter ENGLISH Translation :");
    EXPECT_EQ(sdm->Translate("Kayıt Silinsin mi?"), "Delete record?");
    // A text with a quote works.
    EXPECT_EQ(sdm->Translate("Otel'in adı"), "Otel'in adı");
    EXPECT_TRUE(ui.unexpected().isEmpty());
    // Questions follow the language; Yes/No/Cancel questions never translate.
    ui.clear();
    // Two "yes" replies are queued, one for each question below. The recorded questions show only
    // `AskYesNo` using the stored translation.
    ui.answerYes();
    ui.answerYes();
    sdm->AskYesNo("Kayıt Silinsin mi?");
    sdm->AskYesNoCancel("Kayıt Silinsin mi?");
    EXPECT_EQ(ui.questions(), (QStringList{"Delete record?", "Kayıt Silinsin mi?"}));
    // Messages translate only with TranslationOn.
    sdm->ShowInfo("Kayıt Silinsin mi?");
    sdm->TranslationOn = true;
    sdm->ShowInfo("Kayıt Silinsin mi?");
    EXPECT_EQ(ui.messages(MsgIcon::Information), (QStringList{"Kayıt Silinsin mi?", "Delete record?"}));
}

TEST_F(LogsMessages, CaptionsFromTranslationTable) {
    QWidget form;
    form.setObjectName("FMisafir");
    auto* label = new QLabel("Adı", &form);
    label->setObjectName("LblAdi");
    auto* button = new QPushButton("&Kaydet", &form);
    button->setObjectName("BtnKaydet");
    // Rows are matched by form object name and component object name. The 'Eski' row has no
    // matching child and must leave the other two captions intact.
    exec("INSERT INTO LANGCAPT (FORMNAME, COMPNAME, CAPTION, LANG1) VALUES "
         "('FMisafir','LblAdi','Adı','Name'), ('FMisafir','BtnKaydet','&Kaydet','&Save'), "
         "('FMisafir','Eski','X','Old')");
    // "1" selects the `LANG1` column; "0" restores the `CAPTION` column's text.
    sdm->TranslateCaptions(&form, "1");
    EXPECT_EQ(label->text(), "Name");
    EXPECT_EQ(button->text(), "&Save");
    sdm->TranslateCaptions(&form, "0");
    EXPECT_EQ(label->text(), "Adı");
    EXPECT_EQ(button->text(), "&Kaydet");
}

} // namespace
