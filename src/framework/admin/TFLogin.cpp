/*
 * Builds the login dialog and drives one login from show to close. Each programmatic show runs
 * FormShow, which logs the session out but keeps the previous code. Ok checks the code and
 * password through Login, makes a user without a password set one, offers unread messages, records
 * the access and accepts. Cancel, Escape and closing the window all ask before the dialog ends as
 * rejected, and RunLogin then reads the session's LoggedIn flag. The event filter lets only
 * typing, editing and navigation keys through.
 */
#include "framework/admin/TFLogin.h"
#include "framework/admin/UserAdministration.h"

#include "framework/data/SqlDialect.h"
#include "framework/forms/FormOpening.h"
#include "framework/rights/InternalMessages.h"
#include "framework/rights/Login.h"
#include "framework/session/TFSDM.h"
#include "platform/TypedLetterCase.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

std::function<void(const QString&)> TFLogin::openMessageList;

namespace {

// Keys that edit text: cursor movement and selection, deleting, and the standard shortcuts.
bool isEditingKey(const QKeyEvent* key) {
    // Alt and Meta combinations never count as editing keys, so eventFilter swallows them.
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    for (QKeySequence::StandardKey k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                        QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(k)) return true;
    return false;
}

} // namespace

TFLogin::TFLogin(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Kestrom Login"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Centred on the screen each time, before anyone is logged in.
    KeepsPlacement = false;

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(12);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(12);
    EUserKodu = new QLineEdit(this);
    EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
    EUserKodu->setMaxLength(15);
    EUserKodu->setMinimumWidth(220);
    ESifre = new QLineEdit(this);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    ESifre->setMaxLength(64);
    ESifre->setMinimumWidth(220);
    // Codes are capitals; a password counts exactly as typed.
    setTypedCase(EUserKodu, TypedCase::Upper);
    LKodu = new QLabel(QStringLiteral("Kodu"), this);
    LKodu->setObjectName(QStringLiteral("LKodu"));
    LKodu->setBuddy(EUserKodu);
    LSifre = new QLabel(QStringLiteral("Şifresi"), this);
    LSifre->setObjectName(QStringLiteral("LSifre"));
    LSifre->setBuddy(ESifre);
    form->addRow(LKodu, EUserKodu);
    form->addRow(LSifre, ESifre);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // Without auto-default, pressing Enter while Cancel has the focus still triggers Ok, the
    // default button.
    BtnCancel->setAutoDefault(false);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    for (QWidget* w : {static_cast<QWidget*>(EUserKodu), static_cast<QWidget*>(ESifre),
                       static_cast<QWidget*>(BtnOk), static_cast<QWidget*>(BtnCancel)})
        w->installEventFilter(this);
    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { guarded([this] { BtnCancelClick(); }); });
}

TFLogin::~TFLogin() = default;

void TFLogin::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Only shows that the program starts, not spontaneous ones from the window system, so a
    // restored window does not log the session out again.
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

void TFLogin::FormShow() {
    Login(*FSDM).upgradeUserTable();
    // Read before the session is cleared below, so the code of the user who was logged in is
    // offered again.
    const QString previous = FSDM->UserCode;
    FSDM->ShowSessionStatus();
    if (!previous.isEmpty()) EUserKodu->setText(previous);
    // Recorded before UserCode is cleared, so the access is written while the previous user is
    // still in the session.
    FSDM->TrackAccess(QStringLiteral("P"));
    EUserKodu->setFocus();
    ESifre->clear();
    FSDM->UserLevel = 0;
    FSDM->UserCode.clear();
    FSDM->RightsCode.clear();
    FSDM->UserFullName.clear();
    FSDM->UserPassword.clear();
    FSDM->LoggedIn = false;
}

void TFLogin::BtnOkClick() {
    FSDM->UserLevel = 0;
    const QString code = EUserKodu->text();
    if (code.isEmpty()) {
        EUserKodu->setFocus();
        throw Error(QStringLiteral("Kullanıcı Kodunu Giriniz"));
    }
    // The first Enter after the code only moves on to the password.
    if (focusWidget() == EUserKodu) {
        ESifre->setFocus();
        return;
    }

    switch (Login(*FSDM).logIn(code, ESifre->text())) {
    case Login::Result::UnknownUser:
        EUserKodu->setFocus();
        throw Error(QStringLiteral("Kullanıcı Kodunuz Bulunamadı."));
    case Login::Result::WrongPassword:
        ESifre->setFocus();
        ESifre->selectAll();
        throw Error(QStringLiteral("Şifreniz Hatalı"));
    case Login::Result::LoggedIn:
        break;
    }
    // Nobody works without a password: a user who has none (the first supervisor of a new
    // database among them) sets one before going on.
    if (ESifre->text().isEmpty() && !AskFirstPassword()) {
        FSDM->LoggedIn = false;
        FSDM->UserLevel = 0;
        ESifre->setFocus();
        throw Error(QStringLiteral("Şifre belirlenmeden giriş yapılamaz."));
    }
    ESifre->clear();
    offerMessages();
    FSDM->TrackAccess(QStringLiteral("A"));
    FSDM->ShowSessionStatus();
    accept();
}

void TFLogin::offerMessages() {
    // Runs only when the setting is exactly "1"; a missing setting reads as "0", which turns the
    // offer off.
    if (FSDM->ReadConfig(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"),
                         QStringLiteral("0")) != QLatin1String("1"))
        return;
    const int unread = UnreadMessageCount(FSDM->UserCode);
    if (unread <= 0) return;
    // With 3 unread messages the question starts with "3 " followed by the translated text. Yes
    // opens the list filtered on ALAN equal to the quoted user code, but only if the hook is set.
    if (FSDM->AskYesNoCancel(
            QString::number(unread) + u' ' +
            FSDM->Translate(QStringLiteral("Adet Okunmamış Mesajınız Var; Görmek İster misiniz ?"))) &&
        openMessageList)
        openMessageList(QStringLiteral("ALAN = ") + QuoteSQL(FSDM->UserCode));
}

void TFLogin::BtnCancelClick() {
    FSDM->UserLevel = 0;
    // On Yes the dialog ends as rejected; LoggedIn was cleared when the dialog was shown, so
    // RunLogin returns false.
    if (FSDM->AskYesNo(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")))
        TForm::done(QDialog::Rejected);
}

// Escape and the window's close both go through the question, so the dialog does not close without
// a Yes.
void TFLogin::reject() {
    guarded([this] { BtnCancelClick(); });
}

void TFLogin::done(int result) {
    ESifre->clear();
    TForm::done(result);
}

// Returning true swallows the key. Enter, Escape and Tab pass, so the default button, reject and
// focus moves keep working, and editing keys pass too. Of the other keys, only printable text
// without Ctrl or Alt passes: F5 has no text and is swallowed, while a typed letter reaches the
// edit.
bool TFLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        if (isEditingKey(key)) return false;
        // Typed characters reach the edits; function keys, Alt combinations and the rest do not.
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        return !typed;
    }
    return TForm::eventFilter(watched, event);
}

bool RunLogin() {
    // FormShow clears LoggedIn each time the dialog opens, so a value left over from an earlier
    // session cannot count.
    QPointer<TFLogin> login;
    OpenModal(login);
    return FSDM->LoggedIn;
}

} // namespace tavio
