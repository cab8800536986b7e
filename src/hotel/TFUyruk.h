#pragma once
// Nationalities (table UYRUK): a standard list and record form on code and name.
#include "framework/forms/TFStdAdo.h"

namespace tavio {

class TDBEdit;

class TFUyruk : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFUyruk(QWidget* parent = nullptr);
    ~TFUyruk() override;

    TDBEdit* EKodu = nullptr;
    TDBEdit* EAdi = nullptr;
};

} // namespace tavio
