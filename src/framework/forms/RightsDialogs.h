#pragma once
// The questions of the rights that need a dialog: system passwords of protected actions and the
// branches a user ticks.
#include <QString>

namespace tavio {

// Asks for the password of a protected action (setting Sistem / purpose, a hash; a value still in
// clear is replaced by its hash once it has matched). A purpose without a stored password needs
// none. A wrong or cancelled entry says so and gives false.
bool AskSystemPassword(const QString& purpose);
// Asks for the general system password (Sistem / "Sistem Şifresi"); always shows the dialog.
bool AskMasterPassword();

// Lets the user tick branches; returns the new comma list, or the given one when cancelled.
QString PickBranches(const QString& codes);

} // namespace tavio
