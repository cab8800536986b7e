/*
 * Opens the user administration forms, asks for passwords and copies the embedded database to a
 * backup file, reading the session's user level and login state from FSDM. The group definitions,
 * the backup and the identity access list check the level themselves and throw Error when it is
 * too low; the menu built by addUserMenu only enables or disables its entries each time it is
 * about to show, and runs every command inside guarded. Changing a password and setting a first
 * one share passwordDialog, and ChangeOwnPassword stores the result.
 */
#include "framework/admin/UserAdministration.h"

#include "framework/admin/TFKimlikErisim.h"
#include "framework/admin/TFMesaj.h"
#include "framework/admin/TFUser.h"
#include "framework/admin/TFUserGrup.h"
#include "framework/admin/TFYetkiT.h"
#include "framework/data/SqlDialect.h"
#include "framework/forms/FormOpening.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/Backup.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace tavio {

namespace {

// Lowest user level that may open the group definitions and, in the menu, the user definitions;
// the error text's "above 4" is the same limit.
constexpr int AdministrationLevel = 5;

} // namespace

void openMessages(const QString& where) {
    // Static, unlike the local pointers of the other openers, so the pointer lives on between
    // calls; a QPointer turns null once its form is deleted.
    static QPointer<TFMesaj> form;
    OpenForm(form, omList, false, where);
}

void openRightsForm(const QString& filter, bool banded) {
    // Heading is a static of TFYetkiT and is set before either branch opens, so the plain and the
    // banded form both see it.
    TFYetkiT::Heading = RightsFilterCaption(filter);
    if (banded) {
        QPointer<TFYetkiTDev> form;
        OpenForm(form, omList, true, filter);
    } else {
        QPointer<TFYetkiT> form;
        OpenForm(form, omList, true, filter);
    }
}

void openUserDefinitions() {
    QPointer<TFUser> form;
    OpenModal(form);
}

void openGroupDefinitions() {
    // A missing session counts as too low a level; the null test must come before UserLevel is
    // read.
    if (!FSDM || FSDM->UserLevel < AdministrationLevel)
        throw Error(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
    QPointer<TFUserGrup> form;
    OpenForm(form, omList, true);
}

// Lists the messages whose ALAN is the logged-in user's code, quoted by QuoteSQL; FSDM is used
// without a null test, so a session must exist, which the menu ensures by enabling this entry only
// when logged in.
void openMessageList() { openMessages(QStringLiteral("ALAN = ") + QuoteSQL(FSDM->UserCode)); }

namespace {

// The password dialog: the present password (when asked), the new one twice. Accepted or not.
bool passwordDialog(const QString& title, const QString& heading, bool askPresent, QString* present,
                    QString* typed, QString* repeated) {
    QDialog dialog;
    // The object names tell the change dialog from the first-password dialog, and the fields below
    // carry their own names.
    dialog.setObjectName(askPresent ? QStringLiteral("FSifreDegistir") : QStringLiteral("FSifreBelirle"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(heading, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* form = new QFormLayout;
    const auto field = [&](const char* name, const QString& text) {
        auto* e = new QLineEdit(&dialog);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        // Each field accepts at most 64 characters.
        e->setMaxLength(64);
        form->addRow(text, e);
        return e;
    };
    // Without the present-password field this stays null, so present may be null (AskFirstPassword
    // passes nullptr) and is only written when the field exists.
    QLineEdit* presentEdit = askPresent ? field("ESifreEski", QStringLiteral("Şu Anki Şifre")) : nullptr;
    QLineEdit* typedEdit = field("ESifreYeni", QStringLiteral("Yeni Şifre"));
    QLineEdit* repeatedEdit = field("ESifreTekrar", QStringLiteral("Yeni Şifre (Tekrar)"));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On cancel the output strings are left as they were; the widgets belong to the dialog and go
    // with it when the function returns.
    if (interaction().execDialog(dialog) != QDialog::Accepted) return false;
    if (presentEdit) *present = presentEdit->text();
    *typed = typedEdit->text();
    *repeated = repeatedEdit->text();
    return true;
}

} // namespace

void openOwnPassword() {
    QString present, typed, repeated;
    if (!passwordDialog(QStringLiteral("Şifremi Değiştir"),
                        FSDM->UserCode + QStringLiteral(" kullanıcısının şifresi"), true, &present, &typed,
                        &repeated))
        return;
    // Any Error from ChangeOwnPassword leaves this function before the confirmation, so the
    // message appears only after the password was stored.
    ChangeOwnPassword(present, typed, repeated);
    FSDM->ShowInfo(QStringLiteral("Şifreniz değiştirildi."));
}

void backupDatabaseNow() {
    // The message names level 7 as the one SupervisorLevel stands for here.
    if (!FSDM || FSDM->UserLevel < SupervisorLevel)
        throw Error(QStringLiteral("Veri tabanının yedeğini yalnızca 7. seviyedeki bir yönetici alabilir."));
    // A SQL Server database is not copied as a file: the user is told so and nothing else happens.
    if (FSDM->IsSqlServer) {
        FSDM->ShowInfo(QStringLiteral("Veri tabanı SQL Server'da; onu sunucunun kendi yedekleme araçlarıyla "
                                      "yedekleyiniz."));
        return;
    }
    // The connection is opened first, and its database name is then taken as the file to copy.
    FSDM->DB.open();
    const QString file = FSDM->DB.database().databaseName();
    // backup::defaultTarget derives the target from the source file and the present time.
    const QString target = backup::defaultTarget(file, QDateTime::currentDateTime());
    QProgressDialog progress(QStringLiteral("Veri tabanının yedeği alınıyor…"), QString(), 0, 100);
    progress.setObjectName(QStringLiteral("PBYedek"));
    progress.setWindowTitle(QStringLiteral("Veri Tabanını Yedekle"));
    progress.setWindowModality(Qt::ApplicationModal);
    // The dialog appears only if the copy lasts over 500 ms; the null cancel text gives it no
    // cancel button, so the copy cannot be stopped.
    progress.setMinimumDuration(500);
    FSDM->BusyCursor();
    try {
        backup::copyDatabase(file, target, [&progress](int done, int total) {
            // Keeps the range above zero when the copy reports a total of 0.
            progress.setMaximum(std::max(total, 1));
            progress.setValue(done);
        });
    } catch (const Error&) {
        // Puts the cursor back before the Error goes on to the caller, so a failed copy does not
        // leave the busy cursor.
        FSDM->NormalCursor();
        throw;
    }
    FSDM->NormalCursor();
    // Older copies are pruned only after the copy succeeded; target and source are both passed on.
    backup::pruneBySetting(*FSDM, target, file);
    FSDM->ShowInfo(QStringLiteral("Veri tabanının yedeği alındı: ") + target);
}

void openIdentityAccessList() {
    // Same supervisor check as the backup.
    if (!FSDM || FSDM->UserLevel < SupervisorLevel)
        throw Error(
            QStringLiteral("Kimlik erişim kayıtlarını yalnızca 7. seviyedeki bir yönetici görebilir."));
    // Shown modally from the stack, so the list exists only while the dialog is open.
    TFKimlikErisim list;
    interaction().execDialog(list);
}

// Loops until a password is stored (true) or the dialog is cancelled (false); an Error from
// ChangeOwnPassword, such as two texts that differ, is shown and the dialog opens again.
bool AskFirstPassword() {
    for (;;) {
        QString typed, repeated;
        if (!passwordDialog(QStringLiteral("Şifre Belirleyiniz"),
                            FSDM->UserCode + QStringLiteral(" kullanıcısının şifresi yok. Devam etmeden önce "
                                                            "bir şifre belirleyiniz."),
                            false, nullptr, &typed, &repeated))
            return false;
        try {
            // An empty present password, since this user has none yet.
            ChangeOwnPassword(QString(), typed, repeated);
            return true;
        } catch (const Error& e) {
            ShowException(e);
        }
    }
}

// Entries are added in menu order; every command lambda captures nothing except the optional
// changeUser.
QMenu* addUserMenu(QMenuBar* bar, std::function<void()> changeUser) {
    QMenu* menu = bar->addMenu(QStringLiteral("&Kullanıcılar"));
    menu->setObjectName(QStringLiteral("MnKullanicilar"));
    QAction* users = menu->addAction(QStringLiteral("Kullanıcı &Tanımları"));
    users->setObjectName(QStringLiteral("MnKullaniciTanimlari"));
    QAction* groups = menu->addAction(QStringLiteral("&Grup Tanımları"));
    groups->setObjectName(QStringLiteral("MnGrupTanimlari"));
    QAction* messages = menu->addAction(QStringLiteral("&Mesaj Listesi"));
    messages->setObjectName(QStringLiteral("MnMesajListesi"));
    menu->addSeparator();
    QAction* password = menu->addAction(QStringLiteral("Şifremi &Değiştir"));
    password->setObjectName(QStringLiteral("MnSifremiDegistir"));
    QObject::connect(users, &QAction::triggered, menu, [] { guarded([] { openUserDefinitions(); }); });
    QObject::connect(groups, &QAction::triggered, menu, [] { guarded([] { openGroupDefinitions(); }); });
    QObject::connect(messages, &QAction::triggered, menu, [] { guarded([] { openMessageList(); }); });
    QObject::connect(password, &QAction::triggered, menu, [] { guarded([] { openOwnPassword(); }); });
    QAction* access = menu->addAction(QStringLiteral("Kimlik &Erişim Kayıtları"));
    access->setObjectName(QStringLiteral("MnKimlikErisim"));
    QObject::connect(access, &QAction::triggered, menu, [] { guarded([] { openIdentityAccessList(); }); });
    // Stays null when the window gives no changeUser; this entry is never enabled or disabled by
    // the aboutToShow handler below.
    QAction* change = nullptr;
    if (changeUser) {
        change = menu->addAction(QStringLiteral("Kullanıcı De&ğiştir"));
        change->setObjectName(QStringLiteral("MnKullaniciDegistir"));
        // changeUser is copied into the outer lambda so it outlives this call; the inner lambda
        // only refers to that copy.
        QObject::connect(change, &QAction::triggered, menu, [changeUser] { guarded([&] { changeUser(); }); });
    }
    // The user definitions need level 5; the rest is checked when a form opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [users, groups, messages, password, access] {
        // Evaluated on every opening of the menu, so a change of user or level shows the next time
        // the menu opens.
        users->setEnabled(FSDM && FSDM->UserLevel >= AdministrationLevel);
        access->setEnabled(FSDM && FSDM->UserLevel >= SupervisorLevel);
        groups->setEnabled(FSDM && FSDM->UserLevel >= AdministrationLevel);
        // The message list and the password change need only a logged-in user, whatever the level.
        messages->setEnabled(FSDM && FSDM->LoggedIn);
        password->setEnabled(FSDM && FSDM->LoggedIn);
    });
    return menu;
}

} // namespace tavio
