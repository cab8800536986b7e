// Switching the rights on at a real desk without locking anybody out: the supervisor gives
// themselves a password, defines a reception group and a clerk, turns the security system on and
// hands the desk to the clerk, whose screens then follow the group's rights. A table of subjects
// shows what each may reach once the rights are on.
#include "app/FrontDesk.h"
#include "common/DeskFixture.h"
#include "common/Keys.h"
#include "framework/admin/TFLogin.h"
#include "framework/admin/TFUser.h"
#include "framework/admin/TFUserGrup.h"
#include "framework/admin/UserAdministration.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "framework/rights/PasswordHash.h"
#include "framework/session/Backup.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBLookupComboBox.h"
#include "police/TFPolis.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

class RightsDesk : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        startSession();
        ui.clear();
    }

    // "Kullanıcılar / Kullanıcı Değiştir" and the login of the next user.
    void changeUser(const QString& code, const QString& password) {
        answerLogin(code, password);
        action("MnKullaniciDegistir")->trigger();
        ASSERT_TRUE(main().loggedIn()) << ui.texts().join('\n').toStdString();
        ASSERT_EQ(sdm->UserCode, code);
        activateMain();
    }
    QAction* action(const char* name) {
        auto* a = main().findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Whether a command of the "Kullanıcılar" menu is offered, as the opened menu shows it.
    bool offered(const char* name) {
        auto* menu = main().findChild<QMenu*>(QStringLiteral("MnKullanicilar"));
        menu->popup(main().mapToGlobal(QPoint(10, 10)));
        const bool enabled = action(name)->isEnabled();
        menu->hide();
        return enabled;
    }
    QAction* popupItem(const QString& text) {
        for (QAction* a : main().PupM->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // What a subject can reach at the desk.
    struct Reach {
        bool add, change, remove, checkOut; // on the stays list
        bool police, registerAdd, registerRemove;
        bool users, statements;
        bool operator==(const Reach&) const = default;
        friend void PrintTo(const Reach& r, std::ostream* os) {
            *os << "stays " << r.add << r.change << r.remove << r.checkOut << " police " << r.police
                << " register " << r.registerAdd << r.registerRemove << " users " << r.users << " statements "
                << r.statements;
        }
    };
    // Does what opens a form, answering whatever form opens by noting what it offers; keeps
    // what the desk said and drops an answer no form took.
    void tryOpening(const std::function<void()>& act, Reach& r) {
        ui.answerDialog([&](QDialog& d) {
            d.show();
            if (qobject_cast<TFPolis*>(&d)) r.police = true;
            if (auto* reg = qobject_cast<TFMisafir*>(&d)) {
                r.registerAdd = reg->NewRec->isEnabled();
                r.registerRemove = reg->DeleteRec->isEnabled();
            }
            if (qobject_cast<TFRaporTas*>(&d)) r.statements = true;
            return int(QDialog::Rejected);
        });
        act();
        EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
        said += ui.texts();
        ui.clear();
    }
    Reach reach() {
        ui.clear();
        said.clear();
        Reach r{};
        r.add = main().NewRec->isEnabled();
        r.change = main().EditRec->isEnabled();
        r.remove = main().DeleteRec->isEnabled();
        r.checkOut = main().BtnCikis->isEnabled();
        tryOpening([this] { QTest::keyClick(main().DBG, Qt::Key_F1); }, r);
        tryOpening([this] { QTest::keyClick(main().DBG, Qt::Key_F2); }, r);
        tryOpening([this] { popupItem(QStringLiteral("Rapor Tasarımı"))->trigger(); }, r);
        r.users = offered("MnKullaniciTanimlari");
        return r;
    }

    QStringList said; // what the desk said during the last reach()
};

TEST_F(RightsDesk, SupervisorSwitchesTheRightsOnAndHandsTheDeskToAClerk) {
    startDesk("S", "");

    // The supervisor's own password, typed twice.
    ui.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("ESifreEski")->setText(kFirstPassword);
        typeText(d.findChild<QLineEdit*>("ESifreYeni"), QStringLiteral("Müdür.2026"));
        typeText(d.findChild<QLineEdit*>("ESifreTekrar"), QStringLiteral("Müdür.2026"));
        return int(QDialog::Accepted);
    });
    action("MnSifremiDegistir")->trigger();
    EXPECT_TRUE(verifyPassword(scalar("SELECT SIFRESI FROM [USER] WHERE KODU='S'").toString(),
                               QStringLiteral("Müdür.2026")));

    // The reception group: level 3, all the program's forms, no new guests at the register.
    ui.answerDialog([this](QDialog& d) {
        auto& g = static_cast<TFUserGrup&>(d);
        g.show();
        QTest::mouseClick(g.NewRec, Qt::LeftButton);
        typeText(g.EKodu, QStringLiteral("ONBURO"));
        g.EAdi->setFocus();
        typeText(g.EAdi, QStringLiteral("Ön Büro"));
        g.CBYetki->setFocus();
        typeText(g.CBYetki, QStringLiteral("3"));
        QTest::mouseClick(g.BtnTumModuller, Qt::LeftButton);
        EXPECT_TRUE(g.tYetkiler->locate(QStringLiteral("FORM"), {QStringLiteral("Misafir Listesi")}));
        TDDSetModel* model = g.RDBD->dataModel();
        const QModelIndex add = model->index(g.tYetkiler->recNo(), model->columnOfField(u"EKLE"));
        g.RDBD->scrollTo(add);
        const QRect cell = g.RDBD->visualRect(add);
        EXPECT_TRUE(g.RDBD->isVisible());
        EXPECT_TRUE(g.RDBD->viewport()->rect().contains(cell.center())) << cell.x() << "," << cell.y();
        QTest::mouseClick(g.RDBD->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseClick(g.BtnKaydet, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    action("MnGrupTanimlari")->trigger();
    ASSERT_EQ(scalar("SELECT EKLE FROM USERD WHERE KODU='ONBURO' AND FORM='Misafir Listesi'").toInt(), 0)
        << ui.texts().join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='ONBURO'").toInt(), 3);

    // The clerk in that group, and the security system switched on from the user list.
    ui.answerDialog([this](QDialog& d) {
        auto& u = static_cast<TFUser&>(d);
        u.show();
        QTest::mouseClick(u.NewRec, Qt::LeftButton);
        typeText(u.EKodu, QStringLiteral("AYSE"));
        typeText(u.ESifre, QStringLiteral("Gizli.123"));
        typeText(u.ESifre2, QStringLiteral("Gizli.123"));
        u.CBGrup->setFocus();
        typeText(u.CBGrup, QStringLiteral("Ön"));
        QTest::mouseClick(u.BtnKaydet, Qt::LeftButton);
        EXPECT_EQ(u.PC->currentWidget(), u.TSG);
        QTest::mouseClick(u.CBGuvenlik, Qt::LeftButton);
        EXPECT_TRUE(u.CBGuvenlik->isChecked()) << ui.texts().join('\n').toStdString();
        return int(QDialog::Accepted);
    });
    action("MnKullaniciTanimlari")->trigger();
    EXPECT_EQ(scalar("SELECT GRUBU FROM [USER] WHERE KODU='AYSE'").toString(), QStringLiteral("ONBURO"));
    EXPECT_EQ(scalar("SELECT YETKISI FROM [USER] WHERE KODU='AYSE'").toInt(), 0);
    ASSERT_TRUE(sdm->SecurityOn);

    // The desk changes hands; the clerk mistypes the password once.
    ui.answerDialog([this](QDialog& d) {
        auto& login = static_cast<TFLogin&>(d);
        login.show();
        login.FormShow();
        typeText(login.EUserKodu, QStringLiteral("ayse"));
        QTest::keyClick(login.EUserKodu, Qt::Key_Return);
        typeText(login.ESifre, QStringLiteral("gizli.123"));
        QTest::keyClick(login.ESifre, Qt::Key_Return);
        EXPECT_EQ(ui.messages(MsgIcon::Error).value(0), QStringLiteral("Şifreniz Hatalı"));
        EXPECT_EQ(login.result(), QDialog::Rejected);
        typeText(login.ESifre, QStringLiteral("Gizli.123"));
        QTest::keyClick(login.ESifre, Qt::Key_Return);
        return login.result();
    });
    action("MnKullaniciDegistir")->trigger();
    ASSERT_TRUE(main().loggedIn());
    ASSERT_EQ(sdm->UserCode, QStringLiteral("AYSE"));
    const Reach clerk = reach();
    EXPECT_TRUE(clerk.add && clerk.change && clerk.checkOut && clerk.police);
    EXPECT_FALSE(clerk.remove);
    EXPECT_FALSE(clerk.registerAdd);
    EXPECT_FALSE(clerk.registerRemove);
    EXPECT_FALSE(clerk.users);
    EXPECT_FALSE(clerk.statements);

    // And back: the supervisor has everything, with the new password only.
    changeUser("S", "Müdür.2026");
    EXPECT_EQ(reach(), (Reach{true, true, true, true, true, true, true, true, true}));
}

// With the rights on: a supervisor, a group at level 2 without rows of its own for the police
// list, a group member whose group took away the police list, and a person at level 1 without
// group.
TEST_F(RightsDesk, EachSubjectReachesWhatItsRightsGive) {
    const QString pw = hashPassword(QStringLiteral("x"));
    exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SIFRESI,GRUBU) VALUES "
         "('S','Yönetici',7,0,'" +
         pw +
         "',NULL),('KAT','Kat',2,1,NULL,NULL),"
         "('GECE','Gece',4,1,NULL,NULL),('ALI','Ali',0,0,'" +
         pw +
         "','KAT'),"
         "('VELI','Veli',0,0,'" +
         pw + "','GECE'),('CAN','Can',1,0,'" + pw + "',NULL)");
    exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) VALUES "
         "('GECE','Polis Listesi',0,0,0,0,0,0,0,0,0),('GECE','Rapor Tasarımı',1,0,0,0,0,0,0,0,0)");
    sdm->WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Güvenlik Sistemi Devrede"),
                     QStringLiteral("1"));
    sdm.reset();
    sdm = std::make_unique<TFSDM>();
    sdm->start();
    ASSERT_TRUE(sdm->SecurityOn);

    struct Row {
        const char* user;
        Reach expected;
    };
    const Row rows[] = {
        // add change remove checkOut police regAdd regRemove users statements
        {"S", {true, true, true, true, true, true, true, true, true}},
        // Level 2 lists and adds; the police list, a form without a list of its own, needs the
        // change right.
        {"ALI", {true, false, false, false, false, true, false, false, false}},
        {"VELI", {true, true, true, true, false, true, true, false, true}},
        // Level 1 only looks: the menu's commands are closed to it.
        {"CAN", {false, false, false, false, false, false, false, false, false}},
    };
    startDesk("S", "x");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user);
        changeUser(QString::fromLatin1(row.user), QStringLiteral("x"));
        EXPECT_EQ(reach(), row.expected) << said.join('\n').toStdString();
    }
}

// "Tanımlar / Veri Tabanını Yedekle" is a supervisor's: a checked copy in Yedek/.
TEST_F(RightsDesk, TheSupervisorBacksTheDatabaseUpFromTheMenu) {
    startDesk("S", "");
    action("MnYedekle")->trigger();
    const QStringList infos = ui.messages(MsgIcon::Information);
    ASSERT_FALSE(infos.isEmpty());
    EXPECT_TRUE(infos.last().startsWith(QStringLiteral("Veri tabanının yedeği alındı: ")))
        << infos.last().toStdString();
    const QStringList copies = QDir(path(QStringLiteral("Yedek"))).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(backup::checkCopy(path(QStringLiteral("Yedek/")) + copies[0]).isEmpty());
}

} // namespace
