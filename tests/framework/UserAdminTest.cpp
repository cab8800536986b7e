/*
 * Exercises the user-administration functions against a fresh embedded-database session for each
 * test. The fixture seeds three groups and three persons in [USER], logs in as supervisor S, and
 * offers helpers that read USERD rights rows back as text. The tests cover adding form rights from
 * the program's forms or Users.Cfg, copying rights, switching a whole row's rights, adding missing
 * groups or persons, the level rules of the user dataset, password storage and messages to
 * everybody. The ui object records dialog texts and gives scripted Yes/No answers. sdm holds the
 * login state and settings the functions read.
 */
#include "framework/rights/UserAdmin.h"
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/rights/InternalMessages.h"
#include "framework/rights/PasswordHash.h"
#include "platform/Errors.h"

#include <QFile>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

// Rows with YGRUBU=1 are groups and rows with 0 are persons: AddMissingSubjects with true adds
// only YONETIM and ONBURO, and with false only S, ALI and AYSE.
class UserAdmin : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        // Drops dialog texts recorded so far, so that checks on ui see only what this test caused.
        ui.clear();
        // Group levels are 7, 2 and 4; AddAllModules is later called with these same levels.
        exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('YONETIM','Yönetim',7,1),"
             "('KAT','Kat Hizmetleri',2,1),('ONBURO','Ön Büro',4,1)");
        // AYSE has an empty group, which makes her the case of a user without group in
        // NobodyLocksThemselvesOut.
        exec("INSERT INTO [USER] (KODU,ADI,YETKISI,GRUBU,YGRUBU) VALUES ('S','Supervisor',7,'YONETIM',0),"
             "('ALI','Ali Can',3,'KAT',0),('AYSE','Ayşe Ak',6,'',0)");
        // Supervisor at level 7 whose rights code is its group YONETIM, so editing the YONETIM row
        // counts as editing one's own group.
        logInAs("S", "YONETIM", 7);
    }
    // Sets the session fields directly without any password check, so a test can switch the acting
    // user partway through.
    void logInAs(const QString& code, const QString& rightsCode, int level) {
        sdm->LoggedIn = true;
        sdm->UserCode = code;
        sdm->RightsCode = rightsCode;
        sdm->UserLevel = level;
    }
    void writeUsersCfg(const QString& text) {
        // Opened WriteOnly, which truncates in Qt, so each call replaces the whole file.
        QFile f(path("Users.Cfg"));
        // In a void helper a failed ASSERT returns only from the helper; the test itself goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    int count(const QString& where) {
        // The where text is pasted in raw, so callers double any quote themselves.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM USERD WHERE ") + where).toInt();
    }
    QString rightsOf(const QString& code, const QString& form) {
        // Joins the nine rights in column order, so "110011111" means LISTE and EKLE on, YENILE
        // and SIL off, SEC through RAPOR on.
        return scalar(QStringLiteral(
                          "SELECT LISTE||EKLE||YENILE||SIL||SEC||COGALT||YAZDIR||DETAY||RAPOR FROM USERD "
                          "WHERE KODU=") +
                      QuoteSQL(code) + QStringLiteral(" AND FORM=") + QuoteSQL(form))
            .toString();
    }
    // The USER table as the forms open it: every column but the password.
    void openUsers(TDDSet& users, const QString& where = {}) {
        users.eTableName = QStringLiteral("USER");
        users.eColumns = userColumnsWithoutPassword();
        users.eFilter = where;
        users.eOrder = QStringLiteral("KODU");
        // Runs after the e-fields are set and before open, so the setup sees the table, columns,
        // filter and order.
        SetupUserDataSet(users);
        users.open();
    }
};

TEST_F(UserAdmin, AllModulesFollowTheGroupLevelAndAreAddedOnce) {
    // Without Users.Cfg the program's own forms are offered.
    ProgramFormCaptions() = {QStringLiteral("Misafir Listesi")};
    // One program form caption, so one form is added.
    EXPECT_EQ(AddAllModules("YONETIM", 7), 1);
    EXPECT_EQ(rightsOf("YONETIM", "Misafir Listesi"), "111111111");
    // The blank line and the quote in O'Neil check that empty lines are skipped and names are
    // quoted.
    writeUsersCfg(QStringLiteral("Misafir Listesi\r\nPolis Listesi\r\n\r\nO'Neil Formu\r\n"));
    // The upper-case POLIS LISTESI row must match Polis Listesi, so KAT gets only Misafir Listesi
    // and O'Neil Formu.
    exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('KAT','POLIS LISTESI',0)");
    EXPECT_EQ(AddAllModules("KAT", 2), 2); // the program's form is among Users.Cfg's
    // Level 2 with the default setting: list and add, not change and delete, the rest on.
    EXPECT_EQ(rightsOf("KAT", "Misafir Listesi"), "110011111");
    EXPECT_EQ(rightsOf("KAT", "O'Neil Formu"), "110011111");
    // Each added form gets a companion Menu row with every right on, whatever the level.
    EXPECT_EQ(rightsOf("KAT", "Misafir Listesi Menu"), "111111111");
    EXPECT_EQ(rightsOf("KAT", "O'Neil Formu Menu"), "111111111");
    // The row the group had (in other letter case) is left alone, and gets no menu row.
    EXPECT_EQ(count("KODU='KAT' AND FORM='Polis Listesi'"), 1);
    // Five rows: two added forms, their two Menu rows and the existing Polis row.
    EXPECT_EQ(count("KODU='KAT'"), 5);
    // A second run adds nothing and returns 0.
    EXPECT_EQ(AddAllModules("KAT", 2), 0);
    EXPECT_EQ(count("KODU='KAT'"), 5);

    // With this setting at "0", level 4 gets every form right off, while Menu rows stay all on.
    sdm->WriteConfig("Yetkilendirme", QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), "0");
    // ONBURO has no rows, so all three Users.Cfg forms are added.
    EXPECT_EQ(AddAllModules("ONBURO", 4), 3);
    EXPECT_EQ(rightsOf("ONBURO", "Polis Listesi"), "000000000");
    EXPECT_EQ(rightsOf("ONBURO", "Polis Listesi Menu"), "111111111");
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(" | ").toStdString();
    // The caption list is shared state, so it is emptied for the tests that follow.
    ProgramFormCaptions().clear();
}

TEST_F(UserAdmin, CopyingRightsQuotesTheCodeAndCopiesOnlyMissingForms) {
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) VALUES "
         "('ALI','Misafir Listesi',1,1,1,1,1,1,1,1,1),('ALI','Polis Listesi',1,0,0,0,0,0,0,0,0),"
         "('KAT','Polis Listesi',0,0,0,0,0,0,0,0,0)");
    // Three seeded rows; every failed copy must leave this count unchanged.
    const int before = count("1=1");

    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"YOK", "YOK kodlu kullanıcı veya grup bulunamadı; hiçbir yetki kopyalanmadı."},
        {"ALI' OR '1'='1", "ALI' OR '1'='1 kodlu kullanıcı veya grup bulunamadı; hiçbir yetki kopyalanmadı."},
        {"X');DELETE FROM USERD;--",
         "X');DELETE FROM USERD;-- kodlu kullanıcı veya grup bulunamadı; hiçbir yetki kopyalanmadı."},
    };
    for (const Case& c : cases) {
        ui.clear();
        // Codes carrying quotes or statement text find no source, return 0, and are echoed in the
        // warning as typed.
        EXPECT_EQ(CopyRights("KAT", QString::fromUtf8(c.source)), 0) << c.source;
        EXPECT_EQ(ui.messages(MsgIcon::Warning), QStringList{QString::fromUtf8(c.message)});
        // An unchanged total shows that the code text was not run as SQL.
        EXPECT_EQ(count("1=1"), before) << c.source;
    }
    // An empty answer copies nothing and says nothing.
    ui.clear();
    // A blank code is taken as no answer: 0 and no dialog.
    EXPECT_EQ(CopyRights("KAT", "  "), 0);
    EXPECT_TRUE(ui.texts().isEmpty());

    // Only the form the group lacks is copied; its own row for the other form stays as it was.
    EXPECT_EQ(CopyRights("KAT", "ALI"), 1);
    EXPECT_EQ(rightsOf("KAT", "Misafir Listesi"), "111111111");
    // KAT's own Polis row keeps its zeros rather than ALI's 100000000.
    EXPECT_EQ(rightsOf("KAT", "Polis Listesi"), "000000000");
    EXPECT_EQ(count("KODU='KAT'"), 2);
    // Again: nothing is left to copy, and the user is told.
    ui.clear();
    EXPECT_EQ(CopyRights("KAT", "ALI"), 0);
    // The repeat copies nothing and shows exactly one information message.
    EXPECT_EQ(ui.messages(MsgIcon::Information).size(), 1);
    EXPECT_EQ(count("KODU='KAT'"), 2);
}

TEST_F(UserAdmin, GivingAndTakingAllRightsOfARowMovesOn) {
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) VALUES "
         "('KAT','A Formu',0,1,0,1,0,1,0,1,0),('KAT','B Formu',1,1,1,1,1,1,1,1,1)");
    TDDSet rights;
    // ORDER BY FORM puts A Formu first, so the first call works on A and the second on B.
    rights.commandText = QStringLiteral("SELECT  * FROM [USERD] WHERE KODU='KAT' ORDER BY FORM");
    rights.eTableName = QStringLiteral("USERD");
    rights.open();
    ASSERT_EQ(rights.recordCount(), 2);
    EXPECT_TRUE(SetAllRightsOfRow(rights, true));
    // recNo counts from zero here: the call posted A Formu and moved to B Formu, which the second
    // call then clears.
    EXPECT_EQ(rights.recNo(), 1);
    EXPECT_TRUE(SetAllRightsOfRow(rights, false));
    EXPECT_EQ(rightsOf("KAT", "A Formu"), "111111111");
    EXPECT_EQ(rightsOf("KAT", "B Formu"), "000000000");

    TDDSet none;
    none.commandText = QStringLiteral("SELECT  * FROM [USERD] WHERE KODU='YOK'");
    none.eTableName = QStringLiteral("USERD");
    none.open();
    // An empty dataset gives false.
    EXPECT_FALSE(SetAllRightsOfRow(none, true));
}

TEST_F(UserAdmin, GroupsOrPersonsWithoutARowForTheFormAreAdded) {
    const QString form = QStringLiteral("O'Neil Formu");
    // KAT already has the form, so it must not be added again.
    exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('KAT','O''Neil Formu',0)");
    ui.answerNo();
    // Answering No adds nothing and returns false.
    EXPECT_FALSE(AddMissingSubjects(form, true));
    EXPECT_EQ(count("1=1"), 1);

    ui.answerYes();
    EXPECT_TRUE(AddMissingSubjects(form, true));
    EXPECT_EQ(ui.questions().last(), QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"));
    // Added groups get all nine rights whatever their level; ONBURO is level 4 and still gets
    // 111111111.
    EXPECT_EQ(rightsOf("YONETIM", form), "111111111");
    EXPECT_EQ(rightsOf("ONBURO", form), "111111111");
    EXPECT_EQ(count("KODU='KAT'"), 1);
    EXPECT_EQ(count("KODU IN ('S','ALI','AYSE')"), 0);
    ui.answerYes();
    // A repeat with every group present still returns true and adds nothing.
    EXPECT_TRUE(AddMissingSubjects(form, true));
    EXPECT_EQ(count("1=1"), 3);

    ui.answerYes();
    // false selects persons: S, ALI and AYSE are added, bringing the total to six.
    EXPECT_TRUE(AddMissingSubjects(form, false));
    EXPECT_EQ(ui.questions().last(),
              QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?"));
    EXPECT_EQ(count("KODU IN ('S','ALI','AYSE')"), 3);
    EXPECT_EQ(count("1=1"), 6);
}

TEST_F(UserAdmin, NewUserStartsAtTheLowestLevelAndDeletingTakesItsRights) {
    // Two persons with rights rows, so deletion can be seen to take only the deleted user's rows.
    exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ALI','Misafir Listesi',1),('AYSE','Misafir "
         "Listesi',1)");
    TDDSet users;
    openUsers(users);
    users.append();
    // A new record starts at level 0 with no group.
    EXPECT_EQ(users.fieldByName(u"YETKISI").asInteger(), 0);
    EXPECT_TRUE(users.fieldByName(u"GRUBU").isNull());
    users.fieldByName(u"KODU").setValue("YENI");
    users.post();
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='YENI'").toInt(), 0);

    // Level 7 is a supervisor's to give: an administrator of level 6 cannot.
    logInAs("AYSE", "AYSE", 6);
    ASSERT_TRUE(users.locate("KODU", {"YENI"}));
    users.edit();
    users.fieldByName(u"YETKISI").setValue(7);
    // A level-6 administrator giving level 7 gets Error on post.
    EXPECT_THROW(users.post(), Error);
    // Cancel drops the refused edit so the next edit starts from the stored row.
    users.cancel();
    users.edit();
    users.fieldByName(u"YETKISI").setValue(6);
    users.post();
    logInAs("S", "YONETIM", 7);
    // YENI is still the current row after the earlier post.
    users.edit();
    users.fieldByName(u"YETKISI").setValue(7);
    users.post();
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='YENI'").toInt(), 7);
    // The password never reaches the dataset.
    EXPECT_EQ(users.findField(u"SIFRESI"), nullptr);

    // No: the deletion is called off and nothing goes.
    ASSERT_TRUE(users.locate("KODU", {"ALI"}));
    ui.answerNo();
    try {
        // After No, deleteRecord throws an Error with the cancel message instead of deleting.
        users.deleteRecord();
        ADD_FAILURE() << "deleted after No";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("İşlem iptal Edildi"));
    }
    // Exactly one question is asked.
    EXPECT_EQ(ui.questions(),
              QStringList{QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [USER] WHERE KODU='ALI'").toInt(), 1);
    EXPECT_EQ(count("KODU='ALI'"), 1);

    // Yes: the user goes with its rights; the other user's rights stay.
    ui.answerYes();
    users.deleteRecord();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [USER] WHERE KODU='ALI'").toInt(), 0);
    // ALI's rights row goes with the user, while AYSE's stays.
    EXPECT_EQ(count("KODU='ALI'"), 0);
    EXPECT_EQ(count("KODU='AYSE'"), 1);
}

TEST_F(UserAdmin, NobodyLocksThemselvesOut) {
    TDDSet users;
    openUsers(users);
    // Every refusal must be an Error naming the level-5 floor; the cancel resets the row for the
    // next edit.
    const auto refused = [&](const char* what) {
        try {
            users.post();
            ADD_FAILURE() << what << ": posted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("5'in altına"))) << e.message().toStdString();
        }
        users.cancel();
    };
    // Own record and own group cannot be deleted, and nothing is asked.
    for (const char* code : {"S", "YONETIM"}) {
        ASSERT_TRUE(users.locate("KODU", {QString::fromLatin1(code)}));
        ui.clear();
        // Deleting one's own record or one's own group throws before any question.
        EXPECT_THROW(users.deleteRecord(), Error) << code;
        EXPECT_TRUE(ui.questions().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [USER] WHERE KODU='") +
                         QString::fromLatin1(code) + u'\'')
                      .toInt(),
                  1);
    }

    // S is in the group YONETIM (level 7): moving to a level-4 group, or lowering the group.
    ASSERT_TRUE(users.locate("KODU", {"S"}));
    users.edit();
    // S's own level is 7, but a move to ONBURO (level 4) is refused, so the group's level counts.
    users.fieldByName(u"GRUBU").setValue("ONBURO");
    refused("own group below 5");
    users.edit();
    // With the group cleared, S's own level 4 is judged and refused.
    users.fieldByName(u"GRUBU").setValue("");
    users.fieldByName(u"YETKISI").setValue(4);
    refused("own level below 5");
    ASSERT_TRUE(users.locate("KODU", {"YONETIM"}));
    users.edit();
    // YONETIM is S's rights code, so lowering that group to 3 is refused too.
    users.fieldByName(u"YETKISI").setValue(3);
    refused("own group's level below 5");
    users.edit();
    // Renaming one's own group is refused with the same level-5 message.
    users.fieldByName(u"KODU").setValue("YONETIM2");
    refused("own group renamed");

    // Level 5 and changes to other rows are fine.
    users.edit();
    // Five is not below 5, so this post succeeds and YONETIM is stored at 5.
    users.fieldByName(u"YETKISI").setValue(5);
    users.post();
    ASSERT_TRUE(users.locate("KODU", {"AYSE"}));
    users.edit();
    users.fieldByName(u"YETKISI").setValue(1);
    // Rows other than one's own take any level, here 1.
    users.post();
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='AYSE'").toInt(), 1);

    // A user without group is refused on their own level.
    logInAs("AYSE", "AYSE", 6);
    // AYSE is still current; logged in as AYSE with no group, her own level counts, and 2 is
    // refused.
    users.edit();
    users.fieldByName(u"YETKISI").setValue(2);
    refused("user without group");
}

TEST_F(UserAdmin, PasswordsAreStoredHashedEvenWhenTheSettingAsksForPlainText) {
    // Both empty means no new password; a mismatch, or an empty first entry with a filled
    // confirmation, throws.
    EXPECT_FALSE(NewPasswordGiven("", ""));
    EXPECT_TRUE(NewPasswordGiven("gizli", "gizli"));
    EXPECT_THROW(NewPasswordGiven("gizli", "gizl"), Error);
    EXPECT_THROW(NewPasswordGiven("", "gizli"), Error);

    // A quote and non-ASCII letters must survive hashing and verification.
    StoreUserPassword("ALI", QStringLiteral("Şifre'1"));
    const QString stored = scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString();
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Şifre")));
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("Şifre'1")));

    // The plain-text setting is on, yet the value stays a hash.
    sdm->WriteConfig("Yetkilendirme", QStringLiteral("Şifreleri Açık Metin Sakla"), "1");
    StoreUserPassword("ALI", "acik");
    const QString again = scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString();
    EXPECT_TRUE(isPasswordHash(again));
    EXPECT_TRUE(verifyPassword(again, "acik"));
    // An empty password stores NULL.
    StoreUserPassword("ALI", "");
    EXPECT_TRUE(scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").isNull());
}

TEST_F(UserAdmin, MessagesToEverybodyReachEveryPersonOnce) {
    logInAs("ALI", "KAT", 2);
    // Sent by ALI and returns 3: one row per person, the sender included, and none for the three
    // groups.
    EXPECT_EQ(SendToEverybody(QStringLiteral("\n\n  <b>Toplantı</b> 'saat' 10:00 \n \n")), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MESAJ").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ALAN) FROM MESAJ WHERE ALAN IN ('S','ALI','AYSE')").toInt(), 3);
    // Leading and trailing blank lines and spaces are trimmed; HTML tags and quotes are kept.
    EXPECT_EQ(scalar("SELECT MESAJ FROM MESAJ WHERE ALAN='AYSE'").toString(),
              QStringLiteral("<b>Toplantı</b> 'saat' 10:00"));
    EXPECT_EQ(scalar("SELECT GONDEREN FROM MESAJ WHERE ALAN='S'").toString(), "ALI");
    // TARIH is stored as a 19-character date-time text.
    EXPECT_EQ(scalar("SELECT LENGTH(TARIH) FROM MESAJ WHERE ALAN='S'").toInt(), 19);
    EXPECT_EQ(UnreadMessageCount("S"), 1);
    exec("UPDATE MESAJ SET OKUNDU=1 WHERE ALAN='S'");
    EXPECT_EQ(UnreadMessageCount("S"), 0);
    // A code containing a quote matches no recipient, so it is compared as a value.
    EXPECT_EQ(UnreadMessageCount(QStringLiteral("S' OR '1'='1")), 0);

    // false adds OKUNDU=0 to show unread messages only; the quote in O'N is doubled.
    EXPECT_EQ(MessageListFilter(QStringLiteral("O'N"), false), QStringLiteral("ALAN = 'O''N' AND OKUNDU=0"));
    EXPECT_EQ(MessageListFilter("ALI", true), QStringLiteral("ALAN = 'ALI'"));
}

} // namespace
