#pragma once
// "Misafir Ek İstekleri": the guests' extra requests (table MISISTEK) on the standard form; its
// columns, captions and layout come from the table and the form's definition file.
#include "framework/forms/TFStdAdo.h"

namespace tavio {

class TFMisIstek : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFMisIstek(QWidget* parent = nullptr);
    ~TFMisIstek() override;
};

} // namespace tavio
