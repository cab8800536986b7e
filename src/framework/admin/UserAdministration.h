#pragma once
// How the rest of the program reaches the user administration: the standard forms' "Yetki
// Tanımları", the login's offer of unread messages, and the main window's menu.
#include <QString>
#include <functional>

class QMenu;
class QMenuBar;

namespace tavio {

// The rights form "TFYetkiT" in list mode on a filter (the standard forms' "Yetki Tanımları"); its
// banded twin "TFYetkiTDev" for the database-defined forms.
void openRightsForm(const QString& filter, bool banded);
// The message list on a condition (the login's offer of unread messages).
void openMessages(const QString& where);

// Adds the menu "&Kullanıcılar" to a main window's menu bar: "Kullanıcı &Tanımları" and "&Grup
// Tanımları" (level 5 and above), "&Mesaj Listesi" (the logged-in user's messages), "Şifremi &Değiştir",
// "Kimlik &Erişim Kayıtları" (level 7) and, when the window gives one, "Kullanıcı De&ğiştir".
QMenu* addUserMenu(QMenuBar* bar, std::function<void()> changeUser = {});

// The commands of that menu.
void openUserDefinitions();
// The group definitions with their rights, from level 5 on.
void openGroupDefinitions();
void openMessageList();
// Asks the present password and the new one twice, and stores it.
void openOwnPassword();
// The logged-in user has no password: asks a new one twice until it is stored (true) or the
// user gives up (false).
bool AskFirstPassword();
// "Veri Tabanını Yedekle": a supervisor's checked copy of the embedded database into Yedek/,
// with a progress bar, the oldest copies beyond the setting removed.
void backupDatabaseNow();
// "Kimlik Erişim Kayıtları": a supervisor's read-only list of who looked at identity data.
void openIdentityAccessList();

} // namespace tavio
