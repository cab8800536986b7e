// The change-log list opened from the stays list's right-click menu sits in the main window's
// tab strip: the window keeps its size on the screen and the list fits in it whole.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/TFLog.h"
#include "hotel/TFCin.h"
#include "tools/PhoneBook.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class ChangeLogTab : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        sdm->MdiActive = true;
        exec("INSERT INTO CIN (KNO,ODANO,ACENTA) VALUES (7,'101','ACN')");
        exec("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
             "('2026-12-10','10:00:00','S','YENILE','CIN','7','BP : ODANO:100->101 / ','ODANO : 101')");
        ui.clear();
    }
};

TEST_F(ChangeLogTab, OpeningItKeepsTheMainWindowOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TFCin w;
    w.login = [] { return true; };
    // As tall as the screen has room for; the width is the window's own.
    w.move(screen.topLeft());
    w.resize(w.width(), screen.height() - 60);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    const QSize before = w.size();

    QAction* command = nullptr;
    for (QAction* a : w.PupM->actions())
        if (a->text() == QStringLiteral("Kayıt Tarihçesi (Log)")) command = a;
    ASSERT_NE(command, nullptr);
    w.tDBG->first();
    command->trigger();
    QTest::qWait(50);

    auto* log = qobject_cast<TFLog*>(findOpenForm(QStringLiteral("FLog")));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->hostTabs(), w.PCForms);
    EXPECT_EQ(log->tDBG->recordCount(), 1);
    EXPECT_EQ(w.size(), before);
    EXPECT_LE(w.frameGeometry().bottom(), screen.bottom());
    // Nothing of the list is cut off: what does not fit the window scrolls.
    EXPECT_GE(log->height(), log->minimumSizeHint().height());
    EXPECT_GE(log->width(), log->minimumSizeHint().width());

    // Its record page, and closing it, leave the window as it was too.
    log->EditRecClick();
    QTest::qWait(20);
    EXPECT_EQ(w.size(), before);
    log->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.PCForms->count(), 0);
    EXPECT_EQ(w.size(), before);
}

TEST_F(ChangeLogTab, OpeningThePhoneBookKeepsTheMainWindowOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TFCin w;
    w.login = [] { return true; };
    // As wide and as tall as the screen has room for.
    w.move(screen.topLeft());
    w.resize(screen.width() - 40, screen.height() - 60);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    const QSize before = w.size();
    openPhoneBook();
    QTest::qWait(50);
    auto* book = qobject_cast<TFStdAdo*>(findOpenForm(QStringLiteral("FRehber")));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(w.PCForms->count(), 1);
    EXPECT_EQ(w.size(), before);
    EXPECT_LE(w.frameGeometry().bottom(), screen.bottom());
    book->NewRecClick();
    QTest::qWait(20);
    EXPECT_EQ(w.size(), before);
    book->BtnVazgecClick();
    book->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.size(), before);
}

} // namespace
