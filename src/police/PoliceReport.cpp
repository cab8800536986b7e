/*
 * Reads the police report settings from section "Polis Raporu" of the session config, checks the
 * facility code and launches the sending client they name. startSendingClient reports each failure
 * to the user itself, so callers only need its boolean.
 */
#include "police/PoliceReport.h"

#include "framework/session/TFSDM.h"

#include <QFileInfo>
#include <QProcess>

namespace tavio {

QString facilityCode(TFSDM& session) {
    return session.ReadConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Tesis Kodu"),
                              QStringLiteral("9999"));
}

bool validFacilityCode(const QString& code) {
    if (code.isEmpty()) return false;
    // Only ASCII digits 0 to 9 pass, so " 12" fails unless trimmed first, and other Unicode digits
    // are refused too.
    for (QChar c : code)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString sendingClientPath(TFSDM& session) {
    // Trimmed so stray spaces around the path do not matter and a blank value counts as unset.
    return session.ReadConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Gönderen Program"), QString())
        .trimmed();
}

bool startSendingClient(TFSDM& session) {
    const QString path = sendingClientPath(session);
    if (path.isEmpty()) {
        session.ShowError(QStringLiteral("Gönderen program henüz seçilmedi. Polis bildirim sisteminin "
                                         "istemci programının yolunu bildirim formundaki \"Ayarlar\" "
                                         "düğmesiyle Gönderen Program alanına yazınız."));
        return false;
    }
    const QFileInfo info(path);
    // The checks run left to right, so startDetached is tried only on an existing executable file;
    // a failed launch gets the same message as a bad path.
    if (!info.exists() || !info.isFile() || !info.isExecutable() || !QProcess::startDetached(path, {})) {
        session.ShowError(
            QStringLiteral("Gönderen program başlatılamadı: ") + path +
            QStringLiteral("\nProgramın yolunu Polis Raporu / Gönderen Program ayarında düzeltiniz "
                           "(bildirim formunda \"Ayarlar\")."));
        return false;
    }
    return true;
}

} // namespace tavio
