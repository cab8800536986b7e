/*
 * Drives the login dialog and the Login class against a session database: tests add user rows,
 * fill the dialog's code and password or press keys, and check the session's user fields, the
 * recorded messages and questions, and what the user table holds afterwards. The fixture records
 * every statement the database is about to run and passes each one on to the monitor that was
 * there before. This lets tests check that a typed password never appears in SQL. TearDown
 * restores that monitor and clears the message-list hook, so nothing carries over into the next
 * test.
 */
#include "framework/rights/Login.h"
#include "common/Keys.h"
#include "common/SessionFixture.h"
#include "framework/admin/TFLogin.h"
#include "framework/data/SqlDialect.h"
#include "framework/rights/PasswordHash.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

using namespace tavio;
using tavio::test::SessionFixture;
using tavio::test::typeText;

namespace {

class Login : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
        status.clear();
        // A fixed host name makes the log user code read like "S (kasa1)".
        sdm->HostName = "kasa1";
        previousMonitor = sdm->DB.willExecute;
        // Chains onto the previous monitor instead of replacing it, so other watchers keep working
        // during the test.
        sdm->DB.willExecute = [this](const QString& sql) {
            statements << sql;
            if (previousMonitor) previousMonitor(sql);
        };
    }
    void TearDown() override {
        sdm->DB.willExecute = previousMonitor;
        TFLogin::openMessageList = nullptr;
        SessionFixture::TearDown();
    }
    void addUser(const QString& code, const QString& password, int level, const QString& group = {},
                 bool isGroup = false, const QString& language = {}) {
        // All nine values are bound as parameters, so none enter the SQL text. A null password is
        // stored as SQL NULL, the name is the code plus " Adı", and every user gets the branch
        // codes ",01,".
        sdm->DB.execute("INSERT INTO [USER] (KODU,ADI,GOREVI,SIFRESI,YETKISI,GRUBU,YGRUBU,DIL,SKODU) VALUES "
                        "(?,?,?,?,?,?,?,?,?)",
                        QVariantList{code, QString(code + QStringLiteral(" Adı")),
                                     QStringLiteral("Resepsiyon"),
                                     password.isNull() ? QVariant() : QVariant(password), level, group,
                                     isGroup ? 1 : 0, language, QStringLiteral(",01,")});
    }
    // Fills the dialog as a user would with the mouse: code, password, "&Ok".
    void enter(TFLogin& login, const QString& code, const QString& password) {
        login.EUserKodu->setText(code);
        login.ESifre->setText(password);
        // Focus goes to Ok first, because clicking Ok while focus is still in the code field only
        // moves on to the password.
        login.BtnOk->setFocus();
        login.BtnOk->click();
    }

    QStringList statements;
    std::function<void(const QString&)> previousMonitor;
};

TEST_F(Login, EmptyUserTableCreatesSupervisor) {
    TFLogin login;
    login.show();
    login.EUserKodu->setText("S");
    login.BtnOk->click(); // focus still in the code: only moves on
    EXPECT_EQ(login.focusWidget(), login.ESifre);
    EXPECT_FALSE(sdm->LoggedIn);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [USER]").toInt(), 0);
    // The new supervisor sets a password before going on.
    answerNewPassword(QStringLiteral("Yönetici 1"));
    login.BtnOk->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")});
    EXPECT_TRUE(sdm->LoggedIn);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(sdm->UserCode, "S");
    EXPECT_EQ(sdm->RightsCode, "GENEL");
    EXPECT_EQ(sdm->UserLevel, 7);
    EXPECT_EQ(sdm->UserFullName, "Supervisor");
    // GENEL is created as a group (YGRUBU 1) at level 7 and becomes the new supervisor's rights
    // code.
    EXPECT_EQ(scalar("SELECT YGRUBU FROM [USER] WHERE KODU='GENEL'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='GENEL'").toInt(), 7);
    EXPECT_EQ(scalar("SELECT SATINALMA+POLIS+ONBURO FROM [USER] WHERE KODU='GENEL'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT ONBURO+PERSONEL+POLIS FROM [USER] WHERE KODU='S'").toInt(), 3);
    EXPECT_TRUE(verifyPassword(scalar("SELECT SIFRESI FROM [USER] WHERE KODU='S'").toString(),
                               QStringLiteral("Yönetici 1")));
    EXPECT_EQ(sdm->DB.eUserCode, "S (kasa1)");
    ASSERT_FALSE(status.isEmpty());
    // Only the prefix is compared: sequence number, date, user and level in parentheses.
    EXPECT_TRUE(status.back().startsWith("1:10.12.2026 : S (7) Giriş Yaptı ")) << status.back().toStdString();
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(" | ").toStdString();
}

TEST_F(Login, NobodyGoesOnWithoutAPassword) {
    addUser("ALI", QString(), 3);
    TFLogin login;
    login.show();
    // Given up: not logged in, the dialog stays for another try.
    ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    enter(login, "ALI", "");
    EXPECT_FALSE(sdm->LoggedIn);
    EXPECT_EQ(sdm->UserLevel, 0);
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(ui.messages(MsgIcon::Error).value(0), QStringLiteral("Şifre belirlenmeden giriş yapılamaz."));
    // An empty or mistyped new password is said and asked again; then the login goes on.
    ui.clear();
    answerNewPassword(QString());
    // The two fields differ by one space, so this answer counts as mistyped. With the empty first
    // answer, that makes the two errors checked below, and the third answer succeeds.
    ui.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("ESifreYeni")->setText("a b");
        d.findChild<QLineEdit*>("ESifreTekrar")->setText("a  b");
        return int(QDialog::Accepted);
    });
    answerNewPassword(QStringLiteral("Şifre 2"));
    enter(login, "ALI", "");
    EXPECT_EQ(ui.messages(MsgIcon::Error).size(), 2) << ui.texts().join(" | ").toStdString();
    EXPECT_TRUE(sdm->LoggedIn);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(verifyPassword(scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString(),
                               QStringLiteral("Şifre 2")));
}

TEST_F(Login, GroupLevelWinsAndUserWithoutGroupIsHisOwnSubject) {
    // RESEPSIYON is a group (isGroup true) at level 2; ALI belongs to it with his own level 7.
    addUser("RESEPSIYON", QString(), 2, {}, true);
    addUser("ALI", "1234", 7, "RESEPSIYON");
    addUser("VELI", "99", 4);
    {
        TFLogin login;
        login.show();
        enter(login, "ALI", "1234");
        EXPECT_TRUE(sdm->LoggedIn);
        // The group's level replaces the member's own (7 becomes 2), and the rights code is the
        // group's code.
        EXPECT_EQ(sdm->UserLevel, 2);
        EXPECT_EQ(sdm->RightsCode, "RESEPSIYON");
        // The stored value: the plain "1234" is a hash from this login on.
        EXPECT_EQ(sdm->UserPassword, scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString());
        EXPECT_TRUE(verifyPassword(sdm->UserPassword, "1234"));
        EXPECT_EQ(sdm->UserDuty, "Resepsiyon");
        EXPECT_EQ(sdm->UserFullName, QStringLiteral("ALI Adı"));
        EXPECT_EQ(sdm->UserBranchCodes, ",01,");
        EXPECT_EQ(sdm->Language, "TURKISH");
    }
    {
        // A second login offers the previous code and logs the session out first.
        TFLogin login;
        login.show();
        EXPECT_EQ(login.EUserKodu->text(), "ALI");
        EXPECT_FALSE(sdm->LoggedIn);
        EXPECT_TRUE(sdm->UserCode.isEmpty());
        EXPECT_TRUE(sdm->RightsCode.isEmpty());
        EXPECT_EQ(sdm->UserLevel, 0);
        enter(login, "VELI", "99");
        // VELI has no group, so his own code is the rights code and his own level applies.
        EXPECT_EQ(sdm->RightsCode, "VELI");
        EXPECT_EQ(sdm->UserLevel, 4);
    }
    // A group is no person: it cannot log in.
    TFLogin login;
    login.show();
    enter(login, "RESEPSIYON", "");
    EXPECT_FALSE(sdm->LoggedIn);
    EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QStringLiteral("Kullanıcı Kodunuz Bulunamadı.")});
}

TEST_F(Login, FailuresKeepTheDialogOpen) {
    addUser("ALI", "1234", 3);
    TFLogin login;
    login.show();
    struct Case {
        const char* code;
        const char* password;
        const char* text;
        // A pointer to the member that must hold focus after the error: code errors send focus to
        // the code field, password errors to the password field.
        QLineEdit* TFLogin::*focus;
    } cases[] = {
        {"", "1234", "Kullanıcı Kodunu Giriniz", &TFLogin::EUserKodu},
        {"YOK", "1234", "Kullanıcı Kodunuz Bulunamadı.", &TFLogin::EUserKodu},
        {"ALI", "4321", "Şifreniz Hatalı", &TFLogin::ESifre},
        {"ALI", "", "Şifreniz Hatalı", &TFLogin::ESifre},
        {"X' OR '1'='1", "", "Kullanıcı Kodunuz Bulunamadı.", &TFLogin::EUserKodu},
    };
    for (const Case& c : cases) {
        ui.clear();
        enter(login, QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        EXPECT_EQ(ui.messages(MsgIcon::Error), QStringList{QString::fromUtf8(c.text)})
            << c.code << "/" << c.password;
        EXPECT_TRUE(login.isVisible());
        EXPECT_FALSE(sdm->LoggedIn);
        EXPECT_EQ(sdm->UserLevel, 0);
        EXPECT_EQ(login.focusWidget(), login.*c.focus) << c.code;
    }
    // The wrong password is selected for typing again.
    enter(login, "ALI", "4321");
    // After a wrong password the text is left selected, so typing replaces it.
    EXPECT_EQ(login.ESifre->selectedText(), "4321");
    enter(login, "ALI", "1234");
    EXPECT_TRUE(sdm->LoggedIn);
}

TEST_F(Login, EnterMovesFromCodeToPasswordThenLogsIn) {
    // The code contains a Turkish dotted capital, and the password is stored already hashed.
    addUser(QStringLiteral("ALİ"), hashPassword(QStringLiteral("Giz li.123"), 1000), 3);
    TFLogin login;
    login.show();
    // Typed letters of the code become upper case with Turkish rules; the password stays as typed.
    QTest::keyClicks(login.EUserKodu, "ali");
    EXPECT_EQ(login.EUserKodu->text(), QStringLiteral("ALİ"));
    QTest::keyClick(login.EUserKodu, Qt::Key_Return);
    EXPECT_EQ(login.focusWidget(), login.ESifre);
    EXPECT_FALSE(sdm->LoggedIn);
    QTest::keyClicks(login.ESifre, "Giz li.123");
    EXPECT_EQ(login.ESifre->text(), QStringLiteral("Giz li.123"));
    QTest::keyClick(login.ESifre, Qt::Key_Return);
    EXPECT_TRUE(sdm->LoggedIn);
    EXPECT_EQ(sdm->UserCode, QStringLiteral("ALİ"));
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(" | ").toStdString();
}

TEST_F(Login, EditingKeysWorkWhileTypedLettersTurnUpperCase) {
    // The keys are copied: an initializer_list's array does not outlive the table's initialisation.
    const auto keys = [](std::initializer_list<QKeyCombination> list) {
        // Each entry is clicked with its own modifiers.
        return [list = std::vector<QKeyCombination>(list)](QLineEdit* e) {
            for (QKeyCombination k : list)
                QTest::keyClick(e, k.key(), k.keyboardModifiers());
        };
    };
    struct Case {
        const char* name;
        const char* before;
        std::function<void(QLineEdit*)> keys;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"left arrow", "ab", keys({Qt::Key_Left}), "c", "ACB"},
        {"home and delete", "abc", keys({Qt::Key_Home, Qt::Key_Delete}), "", "BC"},
        {"end after moving", "abc", keys({Qt::Key_Home, Qt::Key_End}), "d", "ABCD"},
        {"shift selection replaced", "abc",
         keys({Qt::Key_Home, Qt::Key_Right, Qt::ShiftModifier | Qt::Key_End}), "ş", "AŞ"},
        {"select all", "abc", keys({Qt::ControlModifier | Qt::Key_A}), "i", "İ"},
        {"typed in the middle", "alı", keys({Qt::Key_Left, Qt::Key_Left}), "ğ", "AĞLI"},
        {"backspace", "abc", keys({Qt::Key_Left, Qt::Key_Backspace}), "", "AC"},
        {"function keys discarded", "ab", keys({Qt::Key_F1, Qt::Key_F4, Qt::AltModifier | Qt::Key_F4}), "c",
         "ABC"},
    };
    TFLogin login;
    login.show();
    // The loop covers only the code field; the password is checked separately below, since its
    // letters stay as typed.
    for (QLineEdit* edit : {login.EUserKodu}) {
        for (const Case& c : cases) {
            edit->clear();
            typeText(edit, QString::fromUtf8(c.before));
            c.keys(edit);
            typeText(edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected))
                << c.name << " in " << edit->objectName().toStdString();
        }
    }
    // The password keeps every letter as typed, with the same editing keys.
    login.ESifre->clear();
    typeText(login.ESifre, QStringLiteral("abı"));
    QTest::keyClick(login.ESifre, Qt::Key_Left);
    typeText(login.ESifre, QStringLiteral("Ş i"));
    QTest::keyClick(login.ESifre, Qt::Key_F4);
    // "abı", then Left places the cursor before ı, so "Ş i" lands between b and ı. F4 adds
    // nothing.
    EXPECT_EQ(login.ESifre->text(), QStringLiteral("abŞ iı"));
    // Pasted text turns upper case too.
    QGuiApplication::clipboard()->setText(QStringLiteral("çiğ"));
    login.EUserKodu->clear();
    QTest::keyClick(login.EUserKodu, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+V inserts the clipboard's "çiğ" as ÇİĞ.
    EXPECT_EQ(login.EUserKodu->text(), QStringLiteral("ÇİĞ"));
    EXPECT_TRUE(login.isVisible());
}

TEST_F(Login, PasswordsCompareExactlyAsTypedAndOldCapitalsMoveOnce) {
    struct Case {
        const char* stored; // plain, or hashed when it starts with '#'
        const char* typed;
        bool logsIn;
    } cases[] = {
        {"#Gizli.123", "Gizli.123", true},    {"#Gizli.123", "GIZLI.123", false},
        {"#Gizli.123", "gizli.123", false},   {"#Şifre ğüİı", "Şifre ğüİı", true},
        {"#Şifre ğüİı", "şifre ğüİı", false}, {"iki kelime", "iki kelime", true},
        {"iki kelime", "iki  kelime", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a fresh code (U1, U2, ...) so its stored password stands alone.
        const QString code = QStringLiteral("U") + QString::number(++n);
        const QString stored = QString::fromUtf8(c.stored);
        // A leading '#' marks a case stored as a hash of the rest; the others are stored plain.
        addUser(code, stored.startsWith(u'#') ? hashPassword(stored.mid(1), 1000) : stored, 3);
        // The Login class is called directly, without the dialog.
        EXPECT_EQ(tavio::Login(*sdm).logIn(code, QString::fromUtf8(c.typed)) ==
                      tavio::Login::Result::LoggedIn,
                  c.logsIn)
            << c.stored << " / " << c.typed;
    }
    // A password stored in capitals by the old login is taken once from the same letters typed in
    // any case, and from then on it is the typed one, stored hashed.
    addUser(QStringLiteral("ESKI"), QStringLiteral("GİZLİ.123"), 3);
    // The capitals "GİZLİ.123" accept "Gizli.123" once; the row then holds a hash of "Gizli.123",
    // so the capital form is rejected afterwards.
    EXPECT_EQ(tavio::Login(*sdm).logIn("ESKI", "Gizli.123"), tavio::Login::Result::LoggedIn);
    const QString now = scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ESKI'").toString();
    EXPECT_TRUE(isPasswordHash(now));
    EXPECT_TRUE(verifyPassword(now, "Gizli.123"));
    EXPECT_EQ(tavio::Login(*sdm).logIn("ESKI", "GİZLİ.123"), tavio::Login::Result::WrongPassword);
    EXPECT_EQ(tavio::Login(*sdm).logIn("ESKI", "Gizli.123"), tavio::Login::Result::LoggedIn);
}

TEST_F(Login, CancelAsksAndEndsOnlyOnYes) {
    TFLogin login;
    login.show();
    ui.answerNo();
    // Answered No, so the dialog stays open.
    login.BtnCancel->click();
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")});
    // Escape is the same as "&Cancel".
    ui.answerNo();
    QTest::keyClick(login.EUserKodu, Qt::Key_Escape);
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(ui.questions().size(), 2);
    ui.answerYes();
    login.BtnCancel->click();
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_FALSE(sdm->LoggedIn);
    EXPECT_TRUE(ui.unexpected().isEmpty());

    // Through the opening of the main window: cancelled means no login.
    ui.answerDialog([this](QDialog& d) {
        auto& dialog = dynamic_cast<TFLogin&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Kestrom Login");
        dialog.FormShow();
        ui.answerYes();
        dialog.BtnCancelClick();
        return dialog.result();
    });
    EXPECT_FALSE(RunLogin());
    // And a successful one.
    addUser("ALI", "1234", 3);
    ui.answerDialog([](QDialog& d) {
        auto& dialog = dynamic_cast<TFLogin&>(d);
        dialog.FormShow();
        dialog.EUserKodu->setText("ALI");
        dialog.ESifre->setText("1234");
        dialog.BtnOk->setFocus();
        dialog.BtnOkClick();
        return dialog.result();
    });
    EXPECT_TRUE(RunLogin());
    EXPECT_EQ(sdm->UserCode, "ALI");
}

TEST_F(Login, PasswordsOfBothKindsAndNeverInStatements) {
    // One password stored hashed and one plain, with Turkish capitals in both; the ASCII
    // lookalikes must fail.
    addUser("HASH", hashPassword(QStringLiteral("GÜÇLÜ"), 1000), 3);
    addUser("DUZ", QStringLiteral("ŞİFRE9"), 3);
    struct Case {
        const char* code;
        const char* password;
        bool ok;
    } cases[] = {
        {"HASH", "GÜÇLÜ", true}, {"HASH", "GUCLU", false}, {"DUZ", "ŞİFRE9", true}, {"DUZ", "SIFRE9", false}};
    for (const Case& c : cases) {
        TFLogin login;
        login.show();
        statements.clear();
        enter(login, QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        EXPECT_EQ(sdm->LoggedIn, c.ok) << c.code << "/" << c.password;
        for (const QString& sql : statements)
            EXPECT_FALSE(sql.contains(QString::fromUtf8(c.password))) << sql.toStdString();
        // After a successful login the password field is cleared.
        EXPECT_TRUE(login.ESifre->text().isEmpty() || !c.ok);
        // The stored value is kept for the re-validation after a change of database.
        if (c.ok) {
            EXPECT_EQ(
                sdm->UserPassword,
                scalar(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='") + c.code + "'").toString());
        }
    }
    // The LOG table's DEGISIKLIK and ICERIK1 columns must not hold the plain password either.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG WHERE DEGISIKLIK LIKE '%ŞİFRE9%' OR ICERIK1 LIKE '%ŞİFRE9%'")
                  .toInt(),
              0);
}

// A password the suite stored in clear is hashed by the next successful login, never by a
// failed one; the session keeps the new value for its re-validation.
TEST_F(Login, APlainPasswordIsHashedAtItsNextSuccessfulLogin) {
    addUser("DUZ", QStringLiteral("ŞİFRE9"), 3);
    const auto stored = [&] { return scalar("SELECT SIFRESI FROM [USER] WHERE KODU='DUZ'").toString(); };
    {
        TFLogin login;
        login.show();
        enter(login, QStringLiteral("DUZ"), QStringLiteral("YANLIŞ"));
        EXPECT_FALSE(sdm->LoggedIn);
        // A failed login leaves the plain value as it was.
        EXPECT_EQ(stored(), QStringLiteral("ŞİFRE9"));
    }
    TFLogin login;
    login.show();
    statements.clear();
    enter(login, QStringLiteral("DUZ"), QStringLiteral("ŞİFRE9"));
    ASSERT_TRUE(sdm->LoggedIn);
    const QString hash = stored();
    EXPECT_TRUE(isPasswordHash(hash)) << hash.toStdString();
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("ŞİFRE9")));
    // The session keeps the new hash, so a later check against the table still matches.
    EXPECT_EQ(sdm->UserPassword, hash);
    for (const QString& sql : statements)
        EXPECT_FALSE(sql.contains(QStringLiteral("ŞİFRE9")) || sql.contains(hash)) << sql.toStdString();
    // The user is still the same one after a change of database.
    bool loginAsked = false;
    sdm->openLogin = [&] { loginAsked = true; };
    // RevalidateUser compares the session's stored value with the table. Because both hold the
    // same hash, no new login is asked for.
    sdm->RevalidateUser();
    EXPECT_FALSE(loginAsked);
    sdm->openLogin = nullptr;
}

TEST_F(Login, ChangeLogUserAndLanguage) {
    addUser("EN", "en", 3, {}, false, "ENGLISH");
    {
        TFLogin login;
        login.show();
        enter(login, "EN", "en");
        // With logging on, the log user code is the code plus the host.
        EXPECT_EQ(sdm->DB.eUserCode, "EN (kasa1)");
        EXPECT_EQ(sdm->Language, "ENGLISH");
        // The user's language is taken, but translation stays off until the per-user language
        // setting is 1.
        EXPECT_FALSE(sdm->TranslationOn);
    }
    sdm->WriteConfig("Log", "Database LogTut Aktif", "0");
    sdm->WriteConfig("DIL", QStringLiteral("Program Dili Kullanıcıya Göre Değişsin"), "1");
    TFLogin login;
    login.show();
    enter(login, "EN", "en");
    EXPECT_TRUE(sdm->LoggedIn);
    // With database logging switched off, the log user code is left empty.
    EXPECT_TRUE(sdm->DB.eUserCode.isEmpty());
    EXPECT_EQ(sdm->Language, "ENGLISH");
    EXPECT_TRUE(sdm->TranslationOn);
}

TEST_F(Login, UnreadMessagesAreOffered) {
    addUser("ALI", "1234", 3);
    sdm->WriteConfig("Mesaj", QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), "1");
    // ALI has two unread messages (OKUNDU 0) and one read one; VELI's message does not count.
    exec("INSERT INTO MESAJ (ALAN,MESAJ,OKUNDU) VALUES "
         "('ALI','a',0),('ALI','b',0),('ALI','c',1),('VELI','d',0)");
    QString where;
    TFLogin::openMessageList = [&where](const QString& w) { where = w; };
    ui.answerYes();
    TFLogin login;
    login.show();
    enter(login, "ALI", "1234");
    EXPECT_TRUE(sdm->LoggedIn);
    EXPECT_EQ(ui.questions(),
              QStringList{QStringLiteral("2 Adet Okunmamış Mesajınız Var; Görmek İster misiniz ?")});
    // The hook receives the condition that limits the message list to ALI.
    EXPECT_EQ(where, "ALAN = 'ALI'");
}

TEST_F(Login, UserTableUpgradeRunsOnce) {
    // A user row with only code and level.
    exec("INSERT INTO [USER] (KODU,YETKISI) VALUES ('ESKI',3)");
    {
        TFLogin login;
        login.show();
    }
    // The first showing of the dialog fills these four columns so they add up to 4, leaves STOK
    // null, and records the upgrade in the config.
    EXPECT_EQ(scalar("SELECT ONBURO+PERSONEL+MUHASEBE+POLIS FROM [USER] WHERE KODU='ESKI'").toInt(), 4);
    EXPECT_TRUE(scalar("SELECT STOK FROM [USER] WHERE KODU='ESKI'").isNull());
    EXPECT_EQ(sdm->ReadConfig("User Guncelleme", "User Tablosu 4Guncellendi", "?"), "1");
    // The column is emptied after the upgrade. The next showing must not refill it, because the
    // config flag is already set.
    exec("UPDATE [USER] SET ONBURO=NULL");
    {
        TFLogin login;
        login.show();
    }
    EXPECT_TRUE(scalar("SELECT ONBURO FROM [USER] WHERE KODU='ESKI'").isNull());
    EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(" | ").toStdString();
}

TEST_F(Login, UpgradeAddsMissingColumnsOfAnOlderUserTable) {
    exec("DROP TABLE [USER]");
    // An older table lacking several columns. Showing the dialog adds each missing column, and the
    // existing row then gets POLIS 1.
    exec(
        "CREATE TABLE [USER] (USERID INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(15), ADI NVARCHAR(30), "
        "SIFRESI NVARCHAR(15), YETKISI SMALLINT, GRUBU NVARCHAR(15), ONBURO SMALLINT)");
    exec("INSERT INTO [USER] (KODU,ADI,YETKISI,SIFRESI) VALUES ('ESKI','Eski Kullanıcı',3,'eski')");
    TFLogin login;
    login.show();
    for (const char* column : {"POLIS", "SKODU", "DIL", "YGRUBU", "MUHASEBE", "SATINALMA"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('USER') WHERE name='") +
                         column + "'")
                      .toInt(),
                  1)
            << column;
    EXPECT_EQ(scalar("SELECT POLIS FROM [USER] WHERE KODU='ESKI'").toInt(), 1);
    // The old row's plain stored password still logs in, with its level kept.
    enter(login, "ESKI", "eski");
    EXPECT_TRUE(sdm->LoggedIn);
    EXPECT_EQ(sdm->UserLevel, 3);
}

TEST_F(Login, TheUserTableIsUpgradedOncePerDatabaseWithoutTheDialog) {
    exec("DROP TABLE [USER]");
    exec("CREATE TABLE [USER] (USERID INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(15), ADI "
         "NVARCHAR(30))");
    exec("INSERT INTO [USER] (KODU,ADI) VALUES ('ESKI','Eski Kullanıcı')");
    // The upgrade runs directly on the Login class, without showing the dialog.
    tavio::Login(*sdm).upgradeUserTable();
    EXPECT_EQ(scalar("SELECT POLIS FROM [USER] WHERE KODU='ESKI'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT ONBURO FROM [USER] WHERE KODU='ESKI'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM pragma_table_info('USER') WHERE name='SATINALMA'").toInt(), 1);
    // Done once: a column emptied later stays empty.
    exec("UPDATE [USER] SET POLIS=NULL");
    // The second call leaves the emptied column null, so the upgrade ran only once for this
    // database.
    tavio::Login(*sdm).upgradeUserTable();
    EXPECT_TRUE(scalar("SELECT POLIS FROM [USER] WHERE KODU='ESKI'").isNull());
}

} // namespace
