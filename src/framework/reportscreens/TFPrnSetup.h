#pragma once
// Screen and printer settings of this computer, "Ekran ve Yazici Ayarlari".
#include "framework/forms/TFSimple.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace tavio {

class TFPrnSetup : public TFSimple {
    Q_OBJECT
public:
    explicit TFPrnSetup(QWidget* parent = nullptr);

    QComboBox* EkranFontName = nullptr;
    QComboBox* EkranFontSize = nullptr;
    QComboBox* WinSatS = nullptr;
    QLineEdit* WinFontName = nullptr;
    QLineEdit* WinFontSize = nullptr;
    QComboBox* DosSatS = nullptr;
    QLineEdit* DosDar = nullptr;     // "Dar Yazi"
    QLineEdit* DosKoyu = nullptr;    // "Koyu Yazi"
    QButtonGroup* RGCikti = nullptr; // "Standart Çikti Türü"

    void FormShow() override;
    void BtnPostClick() override;
};

} // namespace tavio
