#include "framework/forms/RightsDialogs.h"

#include "framework/forms/TFLCSecim.h"
#include "framework/forms/TFSifreGir.h"
#include "framework/rights/PasswordHash.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/QtInteraction.h"

#include <QLineEdit>

namespace tavio {

namespace {

// Asks for the system password stored under Sistem / key. One still stored in clear by the
// suite is kept as a hash from its first match on.
bool askPassword(const QString& caption, const QString& key, const QString& stored) {
    TFSifreGir dialog(dialogParent());
    dialog.setCaption(caption);
    const bool confirmed = interaction().execDialog(dialog) == QDialog::Accepted;
    const QString typed = dialog.ESifre->text();
    dialog.ESifre->clear();
    const bool ok = confirmed && verifyPassword(stored, typed);
    if (ok && !stored.isEmpty() && !isPasswordHash(stored)) {
        const QString hashed = hashPassword(typed);
        if (!hashed.isEmpty()) FSDM->WriteConfig(QStringLiteral("Sistem"), key, hashed);
    }
    if (!ok) FSDM->ShowInfo(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    return ok;
}

} // namespace

bool AskSystemPassword(const QString& purpose) {
    // An empty text, not NULL, is stored for a purpose without password.
    const QString stored = FSDM->ReadConfig(QStringLiteral("Sistem"), purpose, QStringLiteral(""));
    if (stored.isEmpty()) return true;
    return askPassword(purpose + QStringLiteral(" Giriniz"), purpose, stored);
}

bool AskMasterPassword() {
    const QString key = QStringLiteral("Sistem Şifresi");
    const QString stored = FSDM->ReadConfig(QStringLiteral("Sistem"), key, QStringLiteral(""));
    return askPassword(QStringLiteral("Lütfen Sistem Şifresini Giriniz"), key, stored);
}

QString PickBranches(const QString& codes) { return MultipleSelection(BranchListSql(), codes); }

} // namespace tavio
