#include "police/PoliceReport.h"

#include "framework/session/TFSDM.h"

#include <QFileInfo>
#include <QProcess>

namespace tavio {

QString facilityCode(TFSDM& session) {
    return session.ReadConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Tesis Kodu"), QStringLiteral("9999"));
}

QString sendingClientPath(TFSDM& session) {
    return session.ReadConfig(QStringLiteral("Polis Raporu"), QStringLiteral("Gönderen Program"),
                              QStringLiteral("C:\\AKBS\\AKBSClient.exe"));
}

bool startSendingClient(TFSDM& session) {
    const QString path = sendingClientPath(session);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isExecutable() || !QProcess::startDetached(path, {})) {
        session.ShowError(QStringLiteral("Gönderen program başlatılamadı: ") + path);
        return false;
    }
    return true;
}

} // namespace tavio
