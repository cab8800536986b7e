/*
 * Tests drive the user-administration forms: user and group definitions, the per-form rights
 * lists, the message list and the login's unread-message offer. A shared fixture starts a session,
 * seeds two groups and three users in the USER table and marks a level-7 supervisor as logged in
 * without going through the login form. Each test opens a form through shown(), clicks its buttons
 * or menu actions, and then checks the stored rows with scalar and count. Replies to questions,
 * inputs and modal dialogs are queued on the ui recorder before the click that triggers them, in
 * the order the form will ask. TearDown clears the two opening hooks and deletes top-level forms
 * before the session is torn down.
 */
#include "app/Wiring.h"
#include "common/SessionFixture.h"
#include "framework/admin/TFLogin.h"
#include "framework/admin/TFMesaj.h"
#include "framework/admin/TFUser.h"
#include "framework/admin/TFUserGrup.h"
#include "framework/admin/TFYetkiT.h"
#include "framework/admin/UserAdministration.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFSifreGir.h"
#include "framework/rights/PasswordHash.h"
#include "framework/rights/UserAdmin.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/DataSource.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBLookupComboBox.h"
#include "platform/dbcontrols/TDBMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

// Fixture shared by every test below; each test gets fresh seeded rows because SetUp runs again
// for it.
class UserForms : public SessionFixture {
protected:
    // The session is started before the recorder is cleared and the rows are inserted, so the
    // inserts go into this test's database. Group rows carry YGRUBU=1 and user rows YGRUBU=0. S
    // sits in YONETIM at level 7, ALI in KAT with the plain stored password 'eski', and AYSE has
    // an empty group.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
        wireUserAdministration();
        exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('YONETIM','Yönetim',7,1),"
             "('KAT','Kat Hizmetleri',2,1)");
        exec("INSERT INTO [USER] (KODU,ADI,YETKISI,GRUBU,YGRUBU,SIFRESI) VALUES "
             "('S','Supervisor',7,'YONETIM',0,NULL),('ALI','Ali Can',3,'KAT',0,'eski'),"
             "('AYSE','Ayşe Ak',6,'',0,NULL)");
        // Marks S as logged in by setting the session fields directly; the tests that follow treat
        // S as the current user.
        logInAs("S", "YONETIM", 7);
    }
    void TearDown() override {
        // Both hooks are reset so a hook set during one test does not carry into the next.
        stdFormServices().openRights = nullptr;
        TFLogin::openMessageList = nullptr;
        // Forms opened as windows of their own go before the session.
        QList<QPointer<TForm>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TForm*>(w)) open << f;
        for (const QPointer<TForm>& f : open)
            delete f.data();
        SessionFixture::TearDown();
    }
    // Only sets the four session fields; no password is checked and no database row is touched.
    void logInAs(const QString& code, const QString& rightsCode, int level) {
        sdm->LoggedIn = true;
        sdm->UserCode = code;
        sdm->RightsCode = rightsCode;
        sdm->UserLevel = level;
    }
    // The argument is everything after FROM. For example, count("USERD WHERE KODU='ALI'") runs
    // SELECT COUNT(*) FROM USERD WHERE KODU='ALI' and returns the number as an int.
    int count(const QString& sql) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql).toInt(); }
    // Shows a form as the guarded opening would, on the list page.
    template <class F> std::unique_ptr<F> shown() {
        auto f = std::make_unique<F>();
        // The object name comes from the class name; shown<TFYetkiTDev>() gives "FYetkiTDev", as
        // the banded-twin test checks.
        f->setObjectName(TForm::componentName(F::staticMetaObject.className()));
        f->show();
        return f;
    }
    // Returns an empty string when no error was recorded, so tests comparing against a message
    // fail cleanly instead of indexing an empty list.
    QString lastError() const {
        const QStringList errors = ui.messages(MsgIcon::Error);
        return errors.isEmpty() ? QString() : errors.last();
    }
};

TEST_F(UserForms, UserListNeverShowsPasswordsAndSavesThemHashed) {
    auto f = shown<TFUser>();
    EXPECT_EQ(f->caption(), "Kullanici Tanimlari");
    // The grid's dataset must not expose the password column at all, and its query text must name
    // its columns rather than select all of them.
    EXPECT_EQ(f->tDBG->findField(u"SIFRESI"), nullptr);
    EXPECT_FALSE(f->tDBG->commandText.contains(QStringLiteral("*")));
    ASSERT_TRUE(f->tDBG->locate("KODU", {"ALI"}));
    f->EditRec->click();
    ASSERT_EQ(f->PC->currentWidget(), f->TSR);
    EXPECT_TRUE(f->ESifre->text().isEmpty());
    EXPECT_EQ(f->ESifre->echoMode(), QLineEdit::Password);

    // Two different entries: nothing is saved, the record stays in edit.
    f->ESifre->setText("Yeni'Sifre");
    f->ESifre2->setText("Yeni'Sifr");
    f->BtnKaydet->click();
    // After the mismatch the record must still be in edit mode and the stored value must still be
    // the seeded plain 'eski'.
    EXPECT_TRUE(lastError().startsWith(QStringLiteral("Girdiğiniz iki şifre birbirini tutmuyor")));
    EXPECT_TRUE(f->tDBG->editing());
    EXPECT_EQ(scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString(), "eski");

    f->ESifre2->setText("Yeni'Sifre");
    f->tDBG->fieldByName(u"ADI").setValue(QStringLiteral("Ali Can Yılmaz"));
    f->BtnKaydet->click();
    EXPECT_FALSE(f->tDBG->editing());
    EXPECT_EQ(f->PC->currentWidget(), f->TSG);
    // The stored value must now be a hash that verifies against the typed text, not the text
    // itself.
    const QString stored = scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString();
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword(stored, "Yeni'Sifre"));
    EXPECT_EQ(scalar("SELECT ADI FROM [USER] WHERE KODU='ALI'").toString(), QStringLiteral("Ali Can Yılmaz"));
    // The password box is emptied after a save, so opening the record again starts with an empty
    // entry.
    EXPECT_TRUE(f->ESifre->text().isEmpty());

    // Saving without typing a password leaves the stored one alone.
    f->EditRec->click();
    // No password was typed this time, so the stored hash must match the earlier one exactly.
    f->BtnKaydet->click();
    EXPECT_EQ(scalar("SELECT SIFRESI FROM [USER] WHERE KODU='ALI'").toString(), stored);

    // A new user: the lowest level, not a group, the focus on the code.
    f->NewRec->click();
    // A new record starts at level 0 and as a user rather than a group, with the focus already on
    // the code box.
    EXPECT_EQ(f->tDBG->fieldByName(u"YETKISI").asInteger(), 0);
    EXPECT_FALSE(f->tDBG->fieldByName(u"YGRUBU").asBoolean());
    EXPECT_EQ(f->focusWidget(), f->EKodu);
    QTest::keyClicks(f->EKodu, "veli");
    // Not without a password.
    f->BtnKaydet->click();
    EXPECT_EQ(lastError(), QStringLiteral("Yeni kullanıcıya bir şifre veriniz; şifresiz giriş yapılamaz."));
    EXPECT_EQ(f->tDBG->state(), TDDSet::State::Insert);
    f->ESifre->setText("v1");
    f->ESifre2->setText("v1");
    // The code typed as "veli" is stored upper-cased with the Turkish dotted capital, which is why
    // the next query looks for 'VELİ'.
    f->BtnKaydet->click();
    // Typed letters become upper case by Turkish rules.
    EXPECT_TRUE(verifyPassword(
        scalar(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='VELİ'")).toString(), "v1"));

    // The list report is refused.
    ui.clear();
    // The recorder is cleared first, so the single information message checked next belongs to
    // this click.
    f->Report->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz")});
}

TEST_F(UserForms, DeletingAUserAsksAndCancelKeepsItsRights) {
    // A rights row for ALI lets the test see whether deleting the user also deletes the user's
    // rights.
    exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ALI','Misafir Listesi',1)");
    auto f = shown<TFUser>();
    ASSERT_TRUE(f->tDBG->locate("KODU", {"ALI"}));
    ui.answerYes(); // the standard form's question
    ui.answerNo();  // the user's rights go too?
    // Both queued answers are used, in order: yes to the standard question and no to the rights
    // question, which cancels the whole delete.
    f->DeleteRec->click();
    EXPECT_EQ(ui.questions(),
              (QStringList{QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "),
                           QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")}));
    EXPECT_EQ(lastError(), QStringLiteral("İşlem iptal Edildi"));
    EXPECT_EQ(count("[USER] WHERE KODU='ALI'"), 1);
    EXPECT_EQ(count("USERD WHERE KODU='ALI'"), 1);

    // Two yes answers are queued for the second attempt, so the user and the user's rights row are
    // both removed.
    ui.answerYes();
    ui.answerYes();
    f->DeleteRec->click();
    EXPECT_EQ(count("[USER] WHERE KODU='ALI'"), 0);
    EXPECT_EQ(count("USERD WHERE KODU='ALI'"), 0);

    // The logged-in user's own record is refused with a reason, before the rights question.
    ASSERT_TRUE(f->tDBG->locate("KODU", {"S"}));
    // The recorder is cleared so the size check counts only this attempt. A single question shows
    // that the refusal comes before the rights question.
    ui.clear();
    ui.answerYes();
    f->DeleteRec->click();
    EXPECT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(lastError().contains(QStringLiteral("kendi kullanıcı kaydınızı silemezsiniz")));
    EXPECT_EQ(count("[USER] WHERE KODU='S'"), 1);
}

TEST_F(UserForms, OwnLevelCannotDropBelowFive) {
    auto f = shown<TFUser>();
    ASSERT_TRUE(f->tDBG->locate("KODU", {"S"}));
    f->EditRec->click();
    // Moving S into KAT, a group seeded at level 2, is refused. The stored group stays YONETIM.
    f->tDBG->fieldByName(u"GRUBU").setValue("KAT");
    f->BtnKaydet->click();
    EXPECT_TRUE(lastError().contains(QStringLiteral("5'in altına"))) << lastError().toStdString();
    EXPECT_EQ(scalar("SELECT GRUBU FROM [USER] WHERE KODU='S'").toString(), "YONETIM");
    // Cancelling leaves edit mode, so the next locate and edit work on another record.
    f->BtnVazgec->click();
    // Another user may be lowered.
    ASSERT_TRUE(f->tDBG->locate("KODU", {"AYSE"}));
    f->EditRec->click();
    // AYSE is not the logged-in user, so lowering her level to 1 is saved.
    f->tDBG->fieldByName(u"YETKISI").setValue(1);
    f->BtnKaydet->click();
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='AYSE'").toInt(), 1);
}

TEST_F(UserForms, MenuReachesUserDefinitionsFromLevelFiveAndTheMessageList) {
    QMenuBar bar;
    QMenu* menu = addUserMenu(&bar);
    // Six actions, with a separator at index 3, which is why the actions used here are taken from
    // indexes 0, 1, 2, 4 and 5.
    ASSERT_EQ(menu->actions().size(), 6); // and a separator, "Şifremi Değiştir", the access log
    QAction* users = menu->actions()[0];
    QAction* groups = menu->actions()[1];
    QAction* messages = menu->actions()[2];
    EXPECT_EQ(groups->text(), QStringLiteral("&Grup Tanımları"));
    EXPECT_EQ(menu->actions()[4]->text(), QStringLiteral("Şifremi &Değiştir"));
    EXPECT_EQ(menu->title(), QStringLiteral("&Kullanıcılar"));
    EXPECT_EQ(users->text(), QStringLiteral("Kullanıcı &Tanımları"));
    EXPECT_EQ(messages->text(), QStringLiteral("&Mesaj Listesi"));
    QAction* access = menu->actions()[5];
    EXPECT_EQ(access->text(), QStringLiteral("Kimlik &Erişim Kayıtları"));

    // Each case gives a level and the enabled state it should produce. Levels 4 and 5 split the
    // user and group entries, and only level 7 enables the access log. The message list stays
    // enabled at every level.
    struct Case {
        int level;
        bool usersEnabled;
        bool accessEnabled;
    } cases[] = {{4, false, false}, {5, true, false}, {7, true, true}};
    for (const Case& c : cases) {
        sdm->UserLevel = c.level;
        // Enabling is checked after aboutToShow is emitted for each level, so the menu is expected
        // to work out its state when it is about to show.
        Q_EMIT menu->aboutToShow();
        EXPECT_EQ(users->isEnabled(), c.usersEnabled) << c.level;
        EXPECT_EQ(access->isEnabled(), c.accessEnabled) << c.level;
        EXPECT_EQ(groups->isEnabled(), c.usersEnabled) << c.level;
        EXPECT_TRUE(messages->isEnabled());
    }

    // Level 4 is refused by the opening itself as well.
    sdm->UserLevel = 4;
    // Even with the action triggered directly at level 4, the opening refuses with an error and
    // makes no other interaction.
    users->trigger();
    EXPECT_EQ(lastError(), QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
    EXPECT_TRUE(ui.unexpected().isEmpty());

    sdm->UserLevel = 5;
    QString opened;
    // The callback records which dialog was opened and rejects it, so the modal opening returns at
    // once.
    ui.answerDialog([&](QDialog& d) {
        opened = d.objectName();
        return int(QDialog::Rejected);
    });
    users->trigger();
    EXPECT_EQ(opened, "FUser");

    // One unread message to S, so the list that opens must hold exactly that row.
    exec("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) VALUES ('2026-12-10 "
         "10:00:00','ALI','S','a',0)");
    messages->trigger();
    // The message list opens as a window of its own, so it is found among the top-level widgets by
    // its object name.
    auto* list = qobject_cast<TFMesaj*>([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FMesaj")) return w;
        return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tDBG->recordCount(), 1);
}

TEST_F(UserForms, GroupRightsAreFilledCopiedGivenAndTaken) {
    {
        // The inner block closes the file before the form reads it, so both lines are on disk.
        QFile cfg(path("Users.Cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QStringLiteral("Misafir Listesi\r\nPolis Listesi\r\n").toUtf8());
    }
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) VALUES "
         "('ALI','Uyruk Listesi',1,1,1,1,1,1,1,1,1)");
    auto f = shown<TFUserGrup>();
    EXPECT_EQ(f->caption(), QStringLiteral("Grup Tanımları"));
    EXPECT_EQ(f->tDBG->recordCount(), 2); // groups only
    ASSERT_TRUE(f->tDBG->locate("KODU", {"KAT"}));
    f->EditRec->click();
    ASSERT_EQ(f->PC->currentWidget(), f->TSR);
    EXPECT_TRUE(f->RDBD->isVisible());
    EXPECT_EQ(f->tYetkiler->recordCount(), 0);

    // Filling from the configured list gives KAT four rows in the test's expectation. The second
    // click leaves the count at four, so no duplicate rows are created.
    f->BtnTumModuller->click();
    EXPECT_EQ(f->tYetkiler->recordCount(), 4);
    // The columns are joined in the order LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY,
    // RAPOR. So "110011111" means every right is given except YENILE and SIL.
    EXPECT_EQ(scalar("SELECT LISTE||EKLE||YENILE||SIL||SEC||COGALT||YAZDIR||DETAY||RAPOR FROM USERD "
                     "WHERE KODU='KAT' AND FORM='Polis Listesi'")
                  .toString(),
              "110011111");
    f->BtnTumModuller->click();
    EXPECT_EQ(f->tYetkiler->recordCount(), 4);
    EXPECT_EQ(count("USERD WHERE KODU='KAT'"), 4);

    // Copying: an unknown code, a hostile code, then a real one.
    for (const char* code : {"YOK", "ALI' OR KODU<>'"}) {
        ui.answerInput(QString::fromUtf8(code));
        f->BtnYetkiKopyala->click();
        EXPECT_TRUE(ui.messages(MsgIcon::Warning).last().startsWith(QString::fromUtf8(code) + u' '));
        EXPECT_EQ(count("USERD WHERE KODU='KAT'"), 4) << code;
    }
    // The last recorded interaction is the warning, so nothing further was asked after the refused
    // copy.
    EXPECT_EQ(ui.records().back().kind, ScriptedInteraction::Record::Message);
    ui.answerInput(QStringLiteral("ALI"));
    f->BtnYetkiKopyala->click();
    // Copying from ALI adds ALI's single 'Uyruk Listesi' row, taking KAT from four rows to five.
    EXPECT_EQ(f->tYetkiler->recordCount(), 5);
    bool asked = false;
    // Every input prompt recorded so far must carry the same caption and text; asked confirms at
    // least one prompt was seen.
    for (const auto& r : ui.records())
        if (r.kind == ScriptedInteraction::Record::Input) {
            asked = true;
            EXPECT_EQ(r.caption, QStringLiteral("Kullanıcı Haklarını Kopyala"));
            EXPECT_EQ(r.text, QStringLiteral("Yetkilerini Kopyalayacağınız Kullanıcı Kodunu Giriniz"));
        }
    EXPECT_TRUE(asked);

    // Taking all rights of the current row moves on to the next.
    f->tYetkiler->first();
    const QString form = f->tYetkiler->fieldByName(u"FORM").asString();
    // recNo is zero-based, as its use as a model row further down shows. So after taking the first
    // row's rights the cursor is on the second row.
    f->BtnYetkiKaldir->click();
    EXPECT_EQ(f->tYetkiler->recNo(), 1);
    // The rights are integer columns, so their sum is zero only when every right on that row was
    // taken.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LISTE+EKLE+YENILE+SIL+SEC+COGALT+YAZDIR+DETAY+RAPOR FROM USERD "
                                    "WHERE KODU='KAT' AND FORM=") +
                     QuoteSQL(form))
                  .toInt(),
              0);
    // Giving rights also advances the cursor, here from row 1 to row 2.
    f->BtnYetkiVer->click();
    EXPECT_EQ(f->tYetkiler->recNo(), 2);
    f->BtnKaydet->click();
    EXPECT_EQ(f->PC->currentWidget(), f->TSG);

    // Another group shows its own rows.
    ASSERT_TRUE(f->tDBG->locate("KODU", {"YONETIM"}));
    f->EditRec->click();
    EXPECT_EQ(f->tYetkiler->recordCount(), 0);
}

TEST_F(UserForms, NewGroupTakesTheProgramsFormsAndSingleRightsAreSaved) {
    // The global caption list is the fallback source of forms when no Users.Cfg exists. It is
    // cleared at the end of the test.
    ProgramFormCaptions() = {QStringLiteral("Misafir Listesi"), QStringLiteral("Polis Listesi")};
    auto f = shown<TFUserGrup>();
    f->NewRec->click();
    EXPECT_TRUE(f->tDBG->fieldByName(u"YGRUBU").asBoolean());
    // Without a code the commands ask for one first.
    f->BtnTumModuller->click();
    EXPECT_EQ(lastError(), QStringLiteral("Önce Grup Kodunu Giriniz."));
    f->EKodu->setFocus();
    QTest::keyClicks(f->EKodu, "kasa");
    f->CBYetki->setCurrentText("2");
    // No Users.Cfg: the program's own forms come in.
    f->BtnTumModuller->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USERD WHERE KODU='KASA'").toInt(), 4);
    // The group was saved on the way and is still being edited.
    EXPECT_EQ(scalar("SELECT YGRUBU FROM [USER] WHERE KODU='KASA'").toInt(), 1);
    EXPECT_TRUE(f->tDBG->editing());
    // The rights grid speaks Turkish and a click on one right saves it.
    TDDSetModel* model = f->RDBD->dataModel();
    // A negative column means the field is not shown, as the hidden USERDID check further down
    // relies on, hence the assertion.
    const int del = model->columnOfField(u"SIL");
    ASSERT_GE(del, 0);
    EXPECT_EQ(model->headerData(del, Qt::Horizontal).toString(), QStringLiteral("Sil"));
    ASSERT_TRUE(f->tYetkiler->locate("FORM", {QStringLiteral("Misafir Listesi")}));
    const int row = f->tYetkiler->recNo();
    const QString before =
        scalar("SELECT SIL FROM USERD WHERE KODU='KASA' AND FORM='Misafir Listesi'").toString();
    // The target cell must lie inside the visible viewport, otherwise the simulated click would
    // land elsewhere.
    const QRect cell = f->RDBD->visualRect(model->index(row, del));
    ASSERT_TRUE(f->RDBD->isVisible());
    ASSERT_TRUE(f->RDBD->viewport()->rect().contains(cell.center()))
        << cell.x() << "," << cell.y() << " row " << row;
    const auto stored = [this] {
        return scalar("SELECT SIL FROM USERD WHERE KODU='KASA' AND FORM='Misafir Listesi'").toString();
    };
    // On the check box itself, twice; then beside it in the cell.
    QTest::mouseClick(f->RDBD->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_NE(stored(), before);
    QTest::mouseClick(f->RDBD->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(stored(), before);
    QTest::mouseClick(f->RDBD->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 2, cell.center().y()));
    EXPECT_NE(stored(), before);
    ProgramFormCaptions().clear();
}

TEST_F(UserForms, GroupFormFromUserDefinitionsNeedsAGroup) {
    auto f = shown<TFUser>();
    ASSERT_TRUE(f->tDBG->locate("KODU", {"AYSE"}));
    f->BtnGrupYetki->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information).last(),
              QStringLiteral("Lütfen Önce Bir Yetki Grubu Seçiniz"));
    ASSERT_TRUE(f->tDBG->locate("KODU", {"ALI"}));
    QString group;
    ui.answerDialog([&](QDialog& d) {
        auto& g = static_cast<TFUserGrup&>(d);
        g.show();
        group = g.tDBG->fieldByName(u"KODU").asString();
        EXPECT_EQ(g.PC->currentWidget(), g.TSR);
        return int(QDialog::Rejected);
    });
    f->BtnGrupYetki->click();
    EXPECT_EQ(group, "KAT");
}

TEST_F(UserForms, RightsFormOfAStandardFormIsBehindTheMasterPassword) {
    // Sets the master password that the rights form asks for.
    sdm->WriteConfig("Sistem", QStringLiteral("Sistem Şifresi"), "usta");
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) VALUES "
         "('KAT','Kullanici Tanimlari',1,1,1,1,1,1,1,1,1),('KAT','Kullanici Tanimlari "
         "Menu',1,1,1,1,1,1,1,1,1),"
         "('KAT','Mesaj Listesi',1,1,1,1,1,1,1,1,1)");
    auto users = shown<TFUser>();
    // Queues a dialog answer that checks the prompt title, types the given text and accepts.
    const auto password = [this](const QString& typed) {
        ui.answerDialog([typed](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Lütfen Sistem Şifresini Giriniz"));
            static_cast<TFSifreGir&>(d).ESifre->setText(typed);
            return int(QDialog::Accepted);
        });
    };
    password("yanlis");
    // A wrong master password ends with the no-permission message and no rights form.
    users->GuvenlikImage->click();
    EXPECT_EQ(ui.messages(MsgIcon::Information).last(),
              QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));

    password("usta");
    QStringList seen;
    ui.answerDialog([&](QDialog& d) {
        auto& r = static_cast<TFYetkiT&>(d);
        r.show();
        EXPECT_EQ(r.objectName(), "FYetkiT");
        EXPECT_EQ(r.LFormAdi->text(), "Kullanici Tanimlari");
        EXPECT_EQ(r.Panel1Caption->text(), "Kullanici Tanimlari Yetkileri");
        // Collects KODU:FORM:ADI for each row. The sorted list checked after the dialog shows the
        // form's own row and its Menu row, but not the Mesaj Listesi row.
        for (int i = 0; i < r.tDBG->recordCount(); ++i)
            seen << r.tDBG->valueAt(i, r.tDBG->fieldByName(u"KODU")).toString() + u':' +
                        r.tDBG->valueAt(i, r.tDBG->fieldByName(u"FORM")).toString() + u':' +
                        r.tDBG->valueAt(i, r.tDBG->fieldByName(u"ADI")).toString();

        // "Grupları Ekle": every group without a row gets all rights; asked again, nothing more.
        ui.answerYes();
        r.MnGruplariEkle->trigger();
        EXPECT_EQ(r.tDBG->recordCount(), 3);
        ui.answerYes();
        r.MnGruplariEkle->trigger();
        EXPECT_EQ(r.tDBG->recordCount(), 3);
        ui.answerYes();
        r.MnKullanicilariEkle->trigger();
        EXPECT_EQ(r.tDBG->recordCount(), 6);
        EXPECT_FALSE(r.MnKullanicilariEkle->isVisible());

        // A click on a right inverts it on every selected row, once, and saves it; the titles
        // are Turkish and the bookkeeping columns hidden.
        const int sil = r.DBG->dataModel()->columnOfField(u"SIL");
        EXPECT_GE(sil, 0);
        EXPECT_EQ(r.DBG->dataModel()->headerData(sil, Qt::Horizontal).toString(), QStringLiteral("Sil"));
        EXPECT_LT(r.DBG->dataModel()->columnOfField(u"USERDID"), 0);
        r.tDBG->first();
        // The first two rows are selected and the SIL cell of row 0 is control-clicked, so SIL is
        // inverted on both selected rows and saved.
        r.DBG->selectRows(0, 1);
        QTest::mouseClick(r.DBG->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          r.DBG->visualRect(r.DBG->model()->index(0, sil)).center());
        r.tDBG->first();
        // Taking all rights clears LISTE and the others on the first row and moves the cursor to
        // row 1.
        r.MnTumYetkileriAl->trigger();
        EXPECT_EQ(r.tDBG->recNo(), 1);

        // A new row belongs to the form.
        r.NewRec->click();
        EXPECT_EQ(r.tDBG->fieldByName(u"FORM").asString(), "Kullanici Tanimlari");
        r.BtnVazgec->click();
        return int(QDialog::Rejected);
    });
    users->GuvenlikImage->click();
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("KAT:Kullanici Tanimlari Menu:Kat Hizmetleri"),
                                 QStringLiteral("KAT:Kullanici Tanimlari:Kat Hizmetleri")}));
    // After the dialog closes, two rows of the form have SIL 0 and one has LISTE 0, and the other
    // form's row is untouched.
    EXPECT_EQ(count("USERD WHERE FORM='Kullanici Tanimlari' AND SIL=0"), 2);
    EXPECT_EQ(count("USERD WHERE FORM='Kullanici Tanimlari' AND LISTE=0"), 1);
    EXPECT_EQ(count("USERD WHERE FORM='Mesaj Listesi'"), 1);
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(" | ").toStdString();
}

TEST_F(UserForms, DatabaseDefinedFormsOpenTheBandedRightsList) {
    auto groups = shown<TFUserGrup>();
    // The first queued answer accepts the master-password prompt with nothing typed, and the
    // second catches the rights dialog.
    ui.answerDialog([](QDialog&) { return int(QDialog::Accepted); }); // the master password (none set)
    QString opened;
    ui.answerDialog([&](QDialog& d) {
        opened = QString::fromLatin1(d.metaObject()->className());
        EXPECT_EQ(static_cast<TFYetkiT&>(d).LFormAdi->text(), groups->caption());
        return int(QDialog::Rejected);
    });
    groups->GuvenlikImage->click();
    // For the group form the banded TFYetkiTDev class opens, and its label shows the group form's
    // caption.
    EXPECT_EQ(opened, QStringLiteral("tavio::TFYetkiTDev"));
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(" | ").toStdString();
}

TEST_F(UserForms, BandedTwinLeavesCellClicksAlone) {
    exec("INSERT INTO USERD (KODU,FORM,SIL) VALUES ('KAT','Grup Tanımları',1)");
    // The static heading is set before the form is shown, so it applies to this form.
    TFYetkiT::Heading = QStringLiteral("Grup Tanımları");
    auto r = shown<TFYetkiTDev>();
    EXPECT_EQ(r->objectName(), "FYetkiTDev");
    const int sil = r->DBG->dataModel()->columnOfField(u"SIL");
    // A cell click on the banded twin must leave the stored SIL value at 1.
    r->CellClick(0, sil);
    EXPECT_EQ(scalar("SELECT SIL FROM USERD WHERE KODU='KAT'").toInt(), 1);
    // On an empty list the all-rights commands say what is missing.
    exec("DELETE FROM USERD");
    // The dataset is closed and filtered again so it reflects the emptied table before the command
    // runs.
    r->tDBG->close();
    r->Filitrele();
    r->MnTumYetkileriVer->trigger();
    EXPECT_EQ(lastError(), QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."));
}

TEST_F(UserForms, MessagesAreWrittenReadAndSentToEverybody) {
    auto f = shown<TFMesaj>();
    EXPECT_EQ(f->caption(), "Mesaj Listesi");
    // The list shows only unread messages addressed to the logged-in user S.
    EXPECT_EQ(f->tDBG->eFilter, "ALAN = 'S' AND OKUNDU=0");
    EXPECT_EQ(f->tDBG->recordCount(), 0);

    // A new message: recipient first, "&Gönder", no "&Okundu".
    f->NewRec->click();
    EXPECT_EQ(f->BtnKaydet->text(), QStringLiteral("&Gönder"));
    EXPECT_FALSE(f->CBOkundu->isVisible());
    EXPECT_EQ(f->focusWidget(), f->CBAlan);
    EXPECT_EQ(f->tDBG->fieldByName(u"GONDEREN").asString(), "S");
    f->MMesaj->setFocus();
    // Return inserts a line break and the markup is kept as plain text, not rendered.
    QTest::keyClicks(f->MMesaj, "ilk");
    QTest::keyClick(f->MMesaj, Qt::Key_Return);
    QTest::keyClicks(f->MMesaj, "<b>ikinci</b>");
    EXPECT_EQ(f->MMesaj->toPlainText(), QStringLiteral("ilk\n<b>ikinci</b>"));
    f->BtnKaydet->click();
    // Saving with no recipient is refused and nothing is written.
    EXPECT_EQ(lastError(), QStringLiteral("Lütfen Mesajı ALacak Olanın Adını Giriniz."));
    EXPECT_EQ(count("MESAJ"), 0);
    f->tDBG->fieldByName(u"ALAN").setValue("S");
    // The leading and trailing blank lines and spaces are trimmed on save, leaving the inner line
    // break.
    f->tDBG->fieldByName(u"MESAJ").setValue(QStringLiteral("\n\n  ilk\n<b>ikinci</b>  \n\n"));
    f->BtnKaydet->click();
    EXPECT_EQ(scalar("SELECT MESAJ FROM MESAJ").toString(), QStringLiteral("ilk\n<b>ikinci</b>"));
    EXPECT_EQ(f->PC->currentWidget(), f->TSG);
    ASSERT_EQ(f->tDBG->recordCount(), 1);
    // Both lookup names resolve to S's ADI, since S sent the message to S.
    EXPECT_EQ(f->tDBG->fieldByName(u"ALANADI").asString(), "Supervisor");
    EXPECT_EQ(f->tDBG->fieldByName(u"GONDERENADI").asString(), "Supervisor");

    // Reading it: "&Okudum" marks it read and the unread list empties; the box shows it again.
    f->EditRec->click();
    // An existing message opens read-only with the save button relabelled. Saving marks it read,
    // so the unread list becomes empty.
    EXPECT_EQ(f->BtnKaydet->text(), QStringLiteral("&Okudum"));
    EXPECT_TRUE(f->MMesaj->isReadOnly());
    f->BtnKaydet->click();
    EXPECT_EQ(scalar("SELECT OKUNDU FROM MESAJ").toInt(), 1);
    EXPECT_EQ(f->tDBG->recordCount(), 0);
    // Checking the read-messages box shows the read message again; unchecking restores the unread
    // filter.
    f->cbOkunanlar->setChecked(true);
    EXPECT_EQ(f->tDBG->recordCount(), 1);
    f->cbOkunanlar->setChecked(false);

    // To everybody: once per person, the sender too, no group.
    f->NewRec->click();
    // Sending to everybody writes one row per user: three users here, the sender included, and no
    // rows for the two groups.
    f->cbHerkese->setChecked(true);
    f->MMesaj->setFocus();
    QTest::keyClicks(f->MMesaj, "Toplanti 10:00");
    f->BtnKaydet->click();
    EXPECT_EQ(count("MESAJ WHERE MESAJ='Toplanti 10:00'"), 3);
    EXPECT_EQ(count("MESAJ WHERE ALAN IN ('YONETIM','KAT')"), 0);
    EXPECT_EQ(f->PC->currentWidget(), f->TSG);
    // Only S's own copy is unread for S, so the list shows one row.
    EXPECT_EQ(f->tDBG->recordCount(), 1);
}

TEST_F(UserForms, LoginOffersUnreadMessagesAndOpensTheList) {
    // Turns on the check for unread messages at login.
    sdm->WriteConfig("Mesaj", QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), "1");
    // ALI has two unread messages and one read; AYSE's unread message is not ALI's. So the
    // question must say 2, and the list that opens holds two rows.
    exec("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) VALUES "
         "('2026-12-10 09:00:00','S','ALI','a',0),('2026-12-10 10:00:00','S','ALI','b',0),"
         "('2026-12-10 11:00:00','S','ALI','c',1),('2026-12-10 11:00:00','S','AYSE','d',0)");
    // A plain stored password, so logging in with 'ali' succeeds through the form.
    exec("UPDATE [USER] SET SIFRESI='ali' WHERE KODU='ALI'");
    sdm->LoggedIn = false;
    // The yes answer is queued before login, for the unread-messages question asked once the login
    // succeeds.
    ui.answerYes();
    TFLogin login;
    login.show();
    login.EUserKodu->setText("ALI");
    login.ESifre->setText("ali");
    login.BtnOk->setFocus();
    login.BtnOk->click();
    ASSERT_TRUE(sdm->LoggedIn);
    EXPECT_EQ(ui.questions(),
              QStringList{QStringLiteral("2 Adet Okunmamış Mesajınız Var; Görmek İster misiniz ?")});
    TFMesaj* list = nullptr;
    // The message list opened by the yes answer is a top-level window, found here by its class.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TFMesaj*>(w)) list = m;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tDBG->recordCount(), 2);
}

} // namespace
