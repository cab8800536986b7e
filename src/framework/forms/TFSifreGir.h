#pragma once
// The password dialog of protected actions: one hidden-text edit, "&Tamam" and "&Vazgeç".
#include "framework/forms/TFSimple.h"

class QLineEdit;

namespace tavio {

class TFSifreGir : public TFSimple {
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;    // "Sistem Şifrenizi Giriniz."
    QLineEdit* ESifre = nullptr; // the typed password

    void FormShow() override;
};

} // namespace tavio
