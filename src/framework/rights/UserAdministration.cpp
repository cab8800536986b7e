/*
 * Connects the user administration to the rest of the program. It fills the standard forms' rights
 * hook and the login's message-list hook. It opens the user definitions modally and the message
 * list filtered on the logged-in user. It builds the Kullanıcılar menu, whose items are enabled
 * from the session each time it opens.
 */
#include "framework/rights/UserAdministration.h"

#include "framework/data/SqlDialect.h"
#include "framework/forms/StdFormServices.h"
#include "framework/rights/FormOpening.h"
#include "framework/rights/TFLogin.h"
#include "framework/rights/TFMesaj.h"
#include "framework/rights/TFUser.h"
#include "framework/rights/TFYetkiT.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"

#include <QMenu>
#include <QMenuBar>

namespace tavio {

namespace {

constexpr int AdministrationLevel = 5;

void openMessages(const QString& where) {
    // The pointer is static, so every call passes the same one to OpenForm, while the rights and
    // user forms get a fresh pointer each time.
    static QPointer<TFMesaj> form;
    OpenForm(form, omList, false, where);
}

} // namespace

void installUserAdministration() {
    stdFormServices().openRights = [](const QString& filter) {
        // Set before the form opens; empty when the filter is not one RightsFilter made.
        TFYetkiT::Heading = RightsFilterCaption(filter);
        QPointer<TFYetkiT> form;
        OpenForm(form, omList, true, filter);
    };
    TFLogin::openMessageList = [](const QString& where) { openMessages(where); };
}

void openUserDefinitions() {
    QPointer<TFUser> form;
    OpenModal(form);
}

// Only messages whose ALAN is the logged-in user's code.
void openMessageList() { openMessages(QStringLiteral("ALAN = ") + QuoteSQL(FSDM->UserCode)); }

QMenu* addUserMenu(QMenuBar* bar) {
    QMenu* menu = bar->addMenu(QStringLiteral("&Kullanıcılar"));
    menu->setObjectName(QStringLiteral("MnKullanicilar"));
    QAction* users = menu->addAction(QStringLiteral("Kullanıcı &Tanımları"));
    users->setObjectName(QStringLiteral("MnKullaniciTanimlari"));
    QAction* messages = menu->addAction(QStringLiteral("&Mesaj Listesi"));
    messages->setObjectName(QStringLiteral("MnMesajListesi"));
    QObject::connect(users, &QAction::triggered, menu, [] { guarded([] { openUserDefinitions(); }); });
    QObject::connect(messages, &QAction::triggered, menu, [] { guarded([] { openMessageList(); }); });
    // The user definitions need level 5; the rest is checked when a form opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [users, messages] {
        users->setEnabled(FSDM && FSDM->UserLevel >= AdministrationLevel);
        messages->setEnabled(FSDM && FSDM->LoggedIn);
    });
    return menu;
}

} // namespace tavio
