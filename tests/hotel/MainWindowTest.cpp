/*
 * Tests of the front desk's main window, TFCin: its object names, menu actions and status panels,
 * the login asked once on first show, and the stays list that reads guest names by number. Other
 * tests cover forms opened as tabs when MdiActive is set, the SQL monitor memo and its order, and
 * F1/F2 on the desk's own main window opening the police notification and the guest register. The
 * fixture starts a session and clears recorded dialogs before each test; tests that need the list
 * loaded give the window a login hook returning true and call showAndSettle.
 */
#include "app/FrontDesk.h"
#include "app/TFDM.h"
#include "common/DeskFixture.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/TForm.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/TFCin.h"
#include "hotel/TFUyruk.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tavio;
using tavio::test::DeskFixture;
using tavio::test::SessionFixture;

namespace {

// A minimal form whose title the tab test expects as the tab text.
class TFKasa : public TForm {
    Q_OBJECT
public:
    TFKasa() { setWindowTitle(QStringLiteral("Kasa Defteri")); }
};

// A guarded pointer, so it turns null once OpenForm's form is deleted, which the tab test checks.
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
        // The wait lets work queued by the first show, such as the login, run before the test goes
        // on.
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
    const QList<QAction*> actions = w.StdMenu->actions();
    // Exactly five actions in this order; the last three open submenus.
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
    // The session line goes to the second panel and carries the user code and level as "S (7)".
    EXPECT_TRUE(w.statusText(1).startsWith("10.12.2026 : S (7) Giriş Yaptı "))
        << w.statusText(1).toStdString();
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
        // Hiding and showing again must not ask for login a second time.
        w.show();
        QTest::qWait(20);
    }
    // A login returning false ends the program exactly once.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(ends, 1);

    // After the login the stays are listed with the names of their guests, read by number; the
    // shared guest dataset is not read whole.
    TFDM dm;
    exec("INSERT INTO MISAFIR (MID,ADI) VALUES (1,'Ayşe Kaya'), (2,'Ali Kaya')");
    exec("INSERT INTO CIN (KNO,ODANO,ACENTA,MID1,MID2,MID3) VALUES (1,'101','ACN',1,77,2)");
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
    // The shared guest dataset stays closed: names come from reading each guest number, not from
    // the whole table.
    EXPECT_FALSE(dm.tMisafir.active());
    ASSERT_EQ(w.tDBG->recordCount(), 1);
    EXPECT_EQ(w.tDBG->fieldByName(u"LMISAFIR1").asString(), QStringLiteral("Ayşe Kaya"));
    // A number with no guest shows an empty name.
    EXPECT_TRUE(w.tDBG->fieldByName(u"LMISAFIR2").isNull());
    EXPECT_EQ(w.tDBG->fieldByName(u"LMISAFIR3").asString(), QStringLiteral("Ali Kaya"));
    EXPECT_EQ(w.tDBG->fieldByName(u"LMISAFIR1").displayLabel, QStringLiteral("1. Misafir"));
}

TEST_F(MainWindow, GuestNamesAreReadAgainAfterTheRegisterCloses) {
    TFCin w;
    w.login = [] { return true; };
    showAndSettle(w);
    exec("INSERT INTO MISAFIR (MID,ADI) VALUES (1,'Ayşe Kaya')");
    exec("INSERT INTO CIN (KNO,ODANO,ACENTA,MID1) VALUES (1,'101','ACN',1)");
    // The list is closed and reread so it picks up the rows inserted after the first show.
    w.tDBG->close();
    w.Filitrele();
    EXPECT_EQ(w.tDBG->fieldByName(u"LMISAFIR1").asString(), QStringLiteral("Ayşe Kaya"));
    // The register opener is replaced with an update, so triggering the menu renames the guest as
    // if the register had been used and closed.
    w.openMisafir = [this] { exec("UPDATE MISAFIR SET ADI='Ayşe Yıldız' WHERE MID=1"); };
    w.MnMisafir->trigger();
    EXPECT_EQ(w.tDBG->fieldByName(u"LMISAFIR1").asString(), QStringLiteral("Ayşe Yıldız"));
    // The grid's model must show the new name too, not only the dataset.
    const int column = w.DBG->dataModel()->columnOfField(u"LMISAFIR1");
    ASSERT_GE(column, 0);
    EXPECT_EQ(w.DBG->dataModel()->index(0, column).data().toString(), QStringLiteral("Ayşe Yıldız"));
}

// F1 and F2 pressed on the desk's own main window open the notification and the guest register.
class MainWindowKeys : public DeskFixture {};

TEST_F(MainWindowKeys, F1OpensTheNotificationAndF2TheRegister) {
    startSession();
    startDesk(QStringLiteral("S"), QString());
    ui.clear();
    const struct {
        Qt::Key key;
        const char* form;
    } cases[] = {{Qt::Key_F1, "TFPolis"}, {Qt::Key_F2, "TFMisafir"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        QString opened;
        ui.answerDialog([&](QDialog& d) {
            // The class name loses any namespace, so "tavio::TFPolis" is compared as "TFPolis".
            opened = QString::fromLatin1(d.metaObject()->className()).section(u':', -1);
            return int(QDialog::Rejected);
        });
        QTest::keyClick(main().DBG, c.key);
        EXPECT_EQ(opened, QString::fromLatin1(c.form));
        EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
        EXPECT_TRUE(ui.messages(MsgIcon::Information).isEmpty())
            << ui.messages(MsgIcon::Information).join(u'|').toStdString();
        ui.clear();
        // The main window is brought back to the front so the next key press reaches its grid.
        activateMain();
    }
}

TEST_F(MainWindow, FormsOpenAsTabsOfTheWindow) {
    // With MdiActive set, opened forms become tabs of PCForms, which is shown only while it holds
    // a form and hides PC meanwhile.
    sdm->MdiActive = true;
    TFCin w;
    w.login = [] { return true; };
    showAndSettle(w);
    EXPECT_FALSE(w.PCForms->isVisible());
    EXPECT_TRUE(w.PC->isVisible());
    OpenForm(FKasa, 0);
    ASSERT_EQ(w.PCForms->count(), 1);
    EXPECT_EQ(w.PCForms->tabText(0), "Kasa Defteri");
    EXPECT_TRUE(w.PCForms->isVisible());
    EXPECT_FALSE(w.PC->isVisible());
    FKasa->close();
    // Posted deferred deletes are run so the closed form is really deleted and its tab removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.PCForms->count(), 0);
    EXPECT_TRUE(FKasa.isNull());
    EXPECT_TRUE(w.PC->isVisible());
}

TEST_F(MainWindow, TitleBarSqlShowsTheStatementsAndTheOpenedLists) {
    TFCin w;
    w.login = [] { return true; };
    showAndSettle(w);
    sdm->UserLevel = 7;
    ASSERT_NE(w.SBSQL, nullptr);
    EXPECT_EQ(w.SBSQL->text(), QStringLiteral("SQL İzle"));
    EXPECT_TRUE(w.Panel1->isAncestorOf(w.SBSQL));
    EXPECT_FALSE(w.mmoSQL->isVisible());
    // While the memo is hidden, the statement goes to the first status panel instead.
    sdm->RunSQL("UPDATE UYRUK SET ADI=ADI WHERE 1=2"); // the memo is hidden: the status line
    EXPECT_TRUE(w.mmoSQL->toPlainText().isEmpty());
    EXPECT_TRUE(w.statusText(0).endsWith(QStringLiteral("UPDATE UYRUK SET ADI=ADI WHERE 1=2")));

    w.SBSQL->click();
    ASSERT_TRUE(w.mmoSQL->isVisible());
    sdm->RunSQL("DELETE FROM UYRUK WHERE 1=2");
    TDDSet list;
    list.setObjectName(QStringLiteral("tDeneme"));
    list.commandText = QStringLiteral("SELECT * FROM UYRUK");
    list.open();
    const QStringList lines = w.mmoSQL->toPlainText().split(u'\n');
    const auto lineOf = [&lines](const QString& end) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QStringLiteral("/* ")) && lines[i].endsWith(end)) return i;
        return -1;
    };
    // Newest first: the list opened (and its statement run), then the statement before it.
    const int opened = lineOf(QStringLiteral(".tDeneme */ SELECT * FROM UYRUK"));
    const int deleted = lineOf(QStringLiteral(" */ DELETE FROM UYRUK WHERE 1=2"));
    EXPECT_GE(opened, 0) << w.mmoSQL->toPlainText().toStdString();
    EXPECT_GT(deleted, opened) << w.mmoSQL->toPlainText().toStdString();
    w.SBSQL->click();
    EXPECT_FALSE(w.mmoSQL->isVisible());
}

TEST_F(MainWindow, EnterFiltersTheListOfAFormOpenedAsATab) {
    sdm->MdiActive = true;
    exec("DELETE FROM UYRUK");
    exec("INSERT INTO UYRUK (KODU, ADI) VALUES ('TC', 'TÜRKİYE'), ('DE', 'ALMANYA')");
    TFCin w;
    w.login = [] { return true; };
    showAndSettle(w);
    QPointer<TFUyruk> nations;
    OpenForm(nations, 0);
    ASSERT_FALSE(nations.isNull());
    ASSERT_EQ(w.PCForms->count(), 1);
    // The wait lets the tab form load its list of two nationalities.
    QTest::qWait(20);
    EXPECT_EQ(nations->tDBG->recordCount(), 2);
    QLineEdit* box = nations->filterBox(QStringLiteral("KODU"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("T"));
    QTest::keyClick(box, Qt::Key_Return);
    // Only TC contains T, so Return applies the filter and leaves one row.
    EXPECT_EQ(nations->tDBG->recordCount(), 1);
    nations->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

#include "MainWindowTest.moc"
