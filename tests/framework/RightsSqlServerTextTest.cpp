// Statements of the login and the rights checks in the SQL Server dialect, checked as text on an
// embedded database with the SQL Server dialect switched on.
#include "common/SessionFixture.h"
#include "framework/admin/TFLogin.h"
#include "framework/data/SqlDialect.h"
#include "framework/rights/Rights.h"

#include <QLineEdit>
#include <QPushButton>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

// The fixture collects the statement texts it sees in `seen`, and the tests compare them as exact
// strings. Trailing blanks in the expected texts therefore matter.
class RightsSqlServerText : public tavio::test::SqlServerTextFixture {};

TEST_F(RightsSqlServerText, LoginUpgradeFirstUserAndMessages) {
    // Turning this setting on is what makes the login look for unread messages, checked as the
    // MESAJ query at the end.
    sdm->WriteConfig("Mesaj", QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), "1");
    TFLogin login;
    login.show();
    // Opening the login already issues the upgrade statements on the user table, before any user
    // is typed.
    for (const char* sql :
         {"ALTER TABLE dbo.[USER] ADD USERID int NOT NULL IDENTITY (1, 1)",
          "ALTER TABLE dbo.[USER] ADD POLIS tinyint", "UPDATE [USER] SET POLIS=1 WHERE POLIS IS NULL ",
          "UPDATE [USER] SET ONBURO=1 WHERE ONBURO IS NULL ",
          "UPDATE [USER] SET PERSONEL=1 WHERE PERSONEL IS NULL ",
          "UPDATE [USER] SET MUHASEBE=1 WHERE MUHASEBE IS NULL "})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(sql))) << sql;
    // Clearing here means the checks below count only statements caused by the OK click.
    seen.clear();
    login.EUserKodu->setText("S");
    login.BtnOk->setFocus();
    // The answer must be queued before the click, because creating the first user 'S' asks for a
    // new password during it.
    answerNewPassword(QStringLiteral("Yönetici 1"));
    login.BtnOk->click();
    EXPECT_TRUE(seen.contains("SELECT * FROM [USER]"));
    // The first-user path writes a GENEL group row with every module flag set, then the S user in
    // group GENEL, and reads both back.
    EXPECT_TRUE(seen.contains(
        "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,STOK,SANTRAL,POS,MUHASEBE,PERSONEL,"
        "RAPORLAR,SATINALMA,POLIS) VALUES ('GENEL','GENEL',7,1,1,1,1,1,1,1,1,1,1,1)"));
    EXPECT_TRUE(seen.contains("INSERT INTO [USER] (KODU,ADI,GRUBU,YETKISI,SUBEID,ONBURO,PERSONEL,POLIS) "
                              "VALUES ('S','Supervisor','GENEL',7,1,1,1,1)"));
    EXPECT_TRUE(seen.contains("SELECT * FROM [USER] WHERE KODU='S'"));
    EXPECT_TRUE(seen.contains("SELECT * FROM [USER] WHERE KODU='GENEL'"));
    EXPECT_TRUE(seen.contains("SELECT * FROM MESAJ WHERE ALAN='S' AND OKUNDU = 0 "));
    EXPECT_TRUE(sdm->LoggedIn);
}

// Switching rights on with subject KAT makes the checks read USERD; their results are ignored and
// only the statement texts are compared.
TEST_F(RightsSqlServerText, RightsQueries) {
    sdm->SecurityOn = true;
    sdm->RightsCode = "KAT";
    exec("INSERT INTO USERD (KODU,FORM,LISTE,YENILE,SEC,SIL) VALUES ('KAT','Misafir Listesi',1,1,1,1)");
    CanList("KAT", "Misafir Listesi");
    CanEdit("KAT", "Misafir Listesi");
    CanSelect("KAT", "Misafir Listesi");
    // CanDelete takes no subject, yet its query uses 'KAT', the RightsCode set above.
    CanDelete("Misafir Listesi");
    // The standard form rights read two rows: the form's own and the one with " MENU" appended.
    StandardFormRights("KAT", "Misafir Listesi");
    const QStringList expected = {
        "SELECT KODU FROM USERD WHERE KODU = 'KAT' AND FORM = 'Misafir Listesi'",
        "SELECT KODU,FORM,LISTE FROM USERD WHERE KODU = 'KAT' AND (LISTE = 1 OR LISTE = -1) AND FORM = "
        "'Misafir Listesi'",
        "SELECT KODU,FORM,YENILE FROM USERD WHERE KODU = 'KAT' AND (YENILE = 1 OR YENILE = -1) AND FORM = "
        "'Misafir Listesi'",
        "SELECT KODU,FORM,SEC FROM USERD WHERE KODU = 'KAT' AND (SEC = 1 OR SEC = -1) AND FORM = 'Misafir "
        "Listesi'",
        "SELECT SIL FROM USERD WHERE KODU = 'KAT' AND FORM = 'Misafir Listesi'",
        "SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY FROM USERD WHERE KODU = 'KAT' "
        "AND FORM = "
        "'Misafir Listesi'",
        "SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY FROM USERD WHERE KODU = 'KAT' "
        "AND FORM = "
        "'Misafir Listesi MENU'",
    };
    for (const QString& sql : expected)
        EXPECT_TRUE(seen.contains(sql)) << sql.toStdString();
}

} // namespace
