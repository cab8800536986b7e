#pragma once
// How the rest of the program reaches the user administration: the standard forms' "Yetki
// Tanımları", the login's offer of unread messages, and the main window's menu.
class QMenu;
class QMenuBar;

namespace tavio {

// Fills the standard forms' rights hook and the login's message-list hook.
void installUserAdministration();

// Adds the menu "&Kullanıcılar" to a main window's menu bar: "Kullanıcı &Tanımları" (level 5 and
// above) and "&Mesaj Listesi" (the logged-in user's messages).
QMenu* addUserMenu(QMenuBar* bar);

// The two commands of that menu.
void openUserDefinitions();
void openMessageList();

} // namespace tavio
