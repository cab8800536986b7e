/*
 * Sets up the shared guest dataset on table MISAFIR with only the ADI field, and publishes the
 * module through the global FDM while it lives.
 */
#include "app/TFDM.h"

namespace tavio {

TFDM* FDM = nullptr;

TFDM::TFDM(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FDM"));
    tMisafir.setObjectName(QStringLiteral("tMisafir"));
    tMisafir.eTableName = QStringLiteral("MISAFIR");
    tMisafir.defineField(QStringLiteral("ADI"));
    FDM = this;
}

TFDM::~TFDM() {
    tMisafir.close();
    if (FDM == this) FDM = nullptr;
}

} // namespace tavio
