#pragma once
// "Otel Bilgileri": the hotel's name, room count and bed count (the only row of OTEL). Start-up
// opens it when the hotel has no details yet.
#include "framework/forms/TFSimple.h"

#include <memory>

namespace tavio {

class TDataSource;
class TDBEdit;
class TDDSet;

class TFOtel : public TFSimple {
    Q_OBJECT
public:
    explicit TFOtel(QWidget* parent = nullptr);
    ~TFOtel() override;

    std::unique_ptr<TDDSet> tOtel;
    TDataSource* dsOtel = nullptr;
    TDBEdit *EOtelAdi = nullptr, *EOdaSayisi = nullptr, *EYatakSayisi = nullptr;

    void FormShow() override;
    void BtnPostClick() override;
    void BtnVazgecClick() override;
};

} // namespace tavio
