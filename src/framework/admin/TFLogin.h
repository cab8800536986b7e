#pragma once
// The login dialog "Kestrom Login": checks a user code and password against table USER, fills
// the logged-in part of the session, switches the change log, chooses the message language,
// offers unread messages and records the access. On an empty user table the first attempt
// creates the group GENEL and the supervisor S.
#include "framework/forms/TForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavio {

class TFLogin : public TForm {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);
    ~TFLogin() override;

    QLabel* LKodu = nullptr;
    QLineEdit* EUserKodu = nullptr; // "Kodu"
    QLabel* LSifre = nullptr;
    QLineEdit* ESifre = nullptr;      // "Şifresi"
    QPushButton* BtnOk = nullptr;     // "&Ok", default
    QPushButton* BtnCancel = nullptr; // "&Cancel"

    // Runs when the dialog is shown: one-time upgrade of the user table, the previous code offered,
    // the session logged out.
    void FormShow();
    // "&Ok"; throws Error with the text to show when the login cannot go on.
    void BtnOkClick();
    // "&Cancel": asks whether the program should end; closes the dialog on Yes.
    void BtnCancelClick();

    // Escape and closing the window count as "&Cancel".
    void reject() override;
    void done(int result) override;

    // Opens the list of the user's unread messages with a where text (app/Wiring.cpp fills it).
    static std::function<void(const QString& where)> openMessageList;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerMessages();
};

// Shows the login modally; true when a user logged in. The caller ends the program otherwise.
bool RunLogin();

} // namespace tavio
