#include "app/TFDM.h"
#include "common/SessionFixture.h"
#include "framework/forms/TForm.h"
#include "framework/rights/FormOpening.h"
#include "hotel/TFCin.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class TFKasa : public TForm {
    Q_OBJECT
public:
    TFKasa() { setWindowTitle(QStringLiteral("Kasa Defteri")); }
};

QPointer<TFKasa> FKasa;

class MainWindow : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        ui.clear();
    }
    // Shows the window and lets its first-show work run.
    void showAndSettle(TFCin& w) {
        w.show();
        QTest::qWait(50);
    }
};

TEST_F(MainWindow, ShellNamesMenuAndStatusBar) {
    TFCin w;
    EXPECT_EQ(w.objectName(), "FMain");
    EXPECT_EQ(w.windowTitle(), "Konaklayanlar Listesi");
    EXPECT_EQ(w.SB->objectName(), "SB");
    EXPECT_EQ(w.PCForms->objectName(), "PCForms");
    EXPECT_EQ(w.PCForms->tabPosition(), QTabWidget::South);
    const QList<QAction*> actions = w.menuBar()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "F1- Polis Kimlik Bildirim Listesi");
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(actions[1]->text(), "F2- Misafir Listesi");
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&Tanımlar"));     // the nationalities form's menu
    EXPECT_EQ(actions[3]->text(), QStringLiteral("&Kullanıcılar")); // user definitions, messages
    EXPECT_EQ(actions[4]->text(), QStringLiteral("&Raporlar"));     // user reports from the menu files

    // Status texts and the session line go to the window's panels.
    sdm->ShowStatus("Kayıt bulundu", 0);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Kayıt bulundu"));
    sdm->UserCode = "S";
    sdm->UserLevel = 7;
    sdm->ShowSessionStatus();
    EXPECT_TRUE(w.statusText(1).startsWith("10.12.2026 : S (7) Logged In ")) << w.statusText(1).toStdString();
    EXPECT_NE(w.SB->findChild<QLabel*>("SBPanel1"), nullptr);
}

TEST_F(MainWindow, FirstShowAsksForLoginOnceAndEndsWithout) {
    int logins = 0, ends = 0;
    {
        TFCin w;
        w.login = [&] {
            ++logins;
            return false;
        };
        w.endProgram = [&] { ++ends; };
        showAndSettle(w);
        w.hide();
        w.show();
        QTest::qWait(20);
    }
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(ends, 1);

    // A login opens the shared guest dataset.
    TFDM dm;
    exec("INSERT INTO MISAFIR (MID,ADI) VALUES (1,'Ayşe Kaya')");
    TFCin w;
    w.tMisafir = &dm.tMisafir;
    w.login = [&] {
        ++logins;
        return true;
    };
    w.endProgram = [&] { ++ends; };
    showAndSettle(w);
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(dm.tMisafir.active());
    EXPECT_EQ(dm.tMisafir.recordCount(), 1);
}

TEST_F(MainWindow, CommandsNotYetAvailableSaySo) {
    TFCin w;
    w.login = [] { return true; };
    showAndSettle(w);
    w.MnPolis->trigger();
    w.MnMisafir->trigger();
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              (QStringList{QStringLiteral("Polis Kimlik Bildirim Listesi bu sürümde henüz hazır değil."),
                           QStringLiteral("Misafir Listesi bu sürümde henüz hazır değil.")}));
    // Once the register exists, the guest names are read again after it closes.
    TFDM dm;
    w.tMisafir = &dm.tMisafir;
    int reads = 0;
    dm.tMisafir.AfterOpen = [&reads](TDDSet&) { ++reads; };
    w.openMisafir = [] {};
    w.MnMisafir->trigger();
    EXPECT_EQ(reads, 1);
}

TEST_F(MainWindow, FormsOpenAsTabsOfTheWindow) {
    sdm->MdiActive = true;
    TFCin w;
    w.login = [] { return true; };
    showAndSettle(w);
    EXPECT_FALSE(w.PCForms->isVisible());
    EXPECT_TRUE(w.LBaslik->isVisible());
    EXPECT_TRUE(w.LBaslik->text().contains("Deneme Otel"));
    OpenForm(FKasa, 0);
    ASSERT_EQ(w.PCForms->count(), 1);
    EXPECT_EQ(w.PCForms->tabText(0), "Kasa Defteri");
    EXPECT_TRUE(w.PCForms->isVisible());
    EXPECT_FALSE(w.LBaslik->isVisible());
    FKasa->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.PCForms->count(), 0);
    EXPECT_TRUE(FKasa.isNull());
    EXPECT_TRUE(w.LBaslik->isVisible());
}

} // namespace

#include "MainWindowTest.moc"
