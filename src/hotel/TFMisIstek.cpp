#include "hotel/TFMisIstek.h"

#include "framework/data/TDDSet.h"

namespace tavio {

TFMisIstek::TFMisIstek(QWidget* parent) : TFStdAdo(parent) {
    setCaption(QStringLiteral("Misafir Ek İstekleri"));
    tDBG->eTableName = QStringLiteral("MISISTEK");
}

TFMisIstek::~TFMisIstek() = default;

} // namespace tavio
