#pragma once
// The output kind dialog "Çıktı Türünü Seçiniz", shown before every list print.
#include "framework/forms/TForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace tavio {

class TFLCTuru : public TForm {
    Q_OBJECT
public:
    explicit TFLCTuru(QWidget* parent = nullptr);

    QGroupBox* RGCiktiTuru = nullptr; // "Çıktı Şekli": items 0 to 5 are the output kinds
    QButtonGroup* Items = nullptr;
    QPushButton* Raporla = nullptr; // "&Raporla": stores the kind, OK
    QPushButton* Vazgec = nullptr;  // "&Kapat": Cancel

    int itemIndex() const;        // -1 when nothing is selected
    void setItemIndex(int index); // other values select nothing

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavio
