#include "framework/admin/UserAdministration.h"

#include "framework/admin/TFMesaj.h"
#include "framework/admin/TFUser.h"
#include "framework/admin/TFUserGrup.h"
#include "framework/admin/TFYetkiT.h"
#include "framework/data/SqlDialect.h"
#include "framework/forms/FormOpening.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace tavio {

namespace {

constexpr int AdministrationLevel = 5;

} // namespace

void openMessages(const QString& where) {
    static QPointer<TFMesaj> form;
    OpenForm(form, omList, false, where);
}

void openRightsForm(const QString& filter) {
    TFYetkiT::Heading = RightsFilterCaption(filter);
    QPointer<TFYetkiT> form;
    OpenForm(form, omList, true, filter);
}

void openUserDefinitions() {
    QPointer<TFUser> form;
    OpenModal(form);
}

void openGroupDefinitions() {
    if (!FSDM || FSDM->UserLevel < AdministrationLevel)
        throw Error(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
    QPointer<TFUserGrup> form;
    OpenForm(form, omList, true);
}

void openMessageList() { openMessages(QStringLiteral("ALAN = ") + QuoteSQL(FSDM->UserCode)); }

void openOwnPassword() {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FSifreDegistir"));
    dialog.setWindowTitle(QStringLiteral("Şifremi Değiştir"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(FSDM->UserCode + QStringLiteral(" kullanıcısının şifresi"), &dialog));
    auto* form = new QFormLayout;
    const auto field = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(&dialog);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(64);
        form->addRow(label, e);
        return e;
    };
    QLineEdit* present = field("ESifreEski", QStringLiteral("Şu Anki Şifre"));
    QLineEdit* typed = field("ESifreYeni", QStringLiteral("Yeni Şifre"));
    QLineEdit* repeated = field("ESifreTekrar", QStringLiteral("Yeni Şifre (Tekrar)"));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (interaction().execDialog(dialog) != QDialog::Accepted) return;
    ChangeOwnPassword(present->text(), typed->text(), repeated->text());
    FSDM->ShowInfo(QStringLiteral("Şifreniz değiştirildi."));
}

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
    QAction* change = nullptr;
    if (changeUser) {
        change = menu->addAction(QStringLiteral("Kullanıcı De&ğiştir"));
        change->setObjectName(QStringLiteral("MnKullaniciDegistir"));
        QObject::connect(change, &QAction::triggered, menu, [changeUser] { guarded([&] { changeUser(); }); });
    }
    // The user definitions need level 5; the rest is checked when a form opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [users, groups, messages, password] {
        users->setEnabled(FSDM && FSDM->UserLevel >= AdministrationLevel);
        groups->setEnabled(FSDM && FSDM->UserLevel >= AdministrationLevel);
        messages->setEnabled(FSDM && FSDM->LoggedIn);
        password->setEnabled(FSDM && FSDM->LoggedIn);
    });
    return menu;
}

} // namespace tavio
