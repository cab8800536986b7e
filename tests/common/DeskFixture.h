#pragma once
// The desk as the program wires it (app/Wiring.h), on a session fixture: the login answered as a clerk types
// it, the main window shown and active so that keys reach it as at the desk.
#include "common/SessionFixture.h"

#include <memory>

namespace tavio {
class FrontDesk;
class TFCin;
} // namespace tavio

namespace tavio::test {

class DeskFixture : public SessionFixture {
protected:
    DeskFixture();
    ~DeskFixture() override;
    // Every hook filled as the program fills them.
    void SetUp() override;
    void TearDown() override;

    // The password a user without one sets at the login (answerLogin with an empty password).
    static inline const QString kFirstPassword = QStringLiteral("İlk.Şifre1");
    // The real login dialog, filled as typed: code, Enter, password, Enter. An empty password
    // logs in a user who has none, who then sets kFirstPassword.
    void answerLogin(const QString& code, const QString& password);
    // Builds the desk, logs in and shows the main window.
    void startDesk(const QString& code, const QString& password);
    // Makes the main window the active one again after a dialog.
    void activateMain();
    TFCin& main();

    std::unique_ptr<FrontDesk> desk;
};

} // namespace tavio::test
