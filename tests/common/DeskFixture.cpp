/*
 * Builds the front desk on a session and drives its real login dialog through scripted answers and
 * simulated keys. SetUp runs the session fixture's set-up, then wires the program's hooks.
 * startDesk creates the desk and queues the login answer before the main window is shown. It then
 * waits until the window is exposed and active. TearDown destroys the desk before the session.
 */
#include "common/DeskFixture.h"

#include "app/FrontDesk.h"
#include "app/Wiring.h"
#include "common/Keys.h"
#include "framework/admin/TFLogin.h"
#include "hotel/TFCin.h"

#include <QLineEdit>
#include <QTest>

namespace tavio::test {

DeskFixture::DeskFixture() = default;
DeskFixture::~DeskFixture() = default;

void DeskFixture::SetUp() {
    SessionFixture::SetUp();
    wireProgram();
}

void DeskFixture::TearDown() {
    // The desk was built from *sdm, so it is destroyed before SessionFixture::TearDown resets sdm.
    desk.reset();
    SessionFixture::TearDown();
}

void DeskFixture::answerLogin(const QString& code, const QString& password) {
    // The answer is queued before the dialog exists. When the desk shows its login, the lambda
    // types the code and the password, each followed by Enter, and returns the dialog's result.
    ui.answerDialog([code, password](QDialog& d) {
        auto& login = static_cast<TFLogin&>(d);
        login.show();
        login.FormShow();
        typeText(login.EUserKodu, code);
        QTest::keyClick(login.EUserKodu, Qt::Key_Return);
        typeText(login.ESifre, password);
        QTest::keyClick(login.ESifre, Qt::Key_Return);
        return login.result();
    });
    // An empty password means a user without one, so a second answer is queued for the
    // password-setting dialog that follows.
    if (password.isEmpty()) answerNewPassword(kFirstPassword);
}

void DeskFixture::startDesk(const QString& code, const QString& password) {
    desk = std::make_unique<FrontDesk>(*sdm);
    answerLogin(code, password);
    main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    QTest::qWait(50);
    activateMain();
    ASSERT_TRUE(main().loggedIn());
}

void DeskFixture::activateMain() {
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
}

TFCin& DeskFixture::main() { return desk->mainWindow(); }

} // namespace tavio::test
