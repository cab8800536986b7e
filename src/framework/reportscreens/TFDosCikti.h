#pragma once
// Printer choice for plain-text printing, "Yazici Seçimi".
#include "framework/forms/TForm.h"

class QComboBox;
class QProgressBar;
class QPushButton;

namespace tavio {

class TFDosCikti : public TForm {
    Q_OBJECT
public:
    explicit TFDosCikti(QWidget* parent = nullptr);

    QComboBox* PCB = nullptr;         // the printers, the default one selected
    QPushButton* BtnYazdir = nullptr; // "Ya&zdir"
    QPushButton* BtnVazgec = nullptr; // "&Vazgeç"
    QProgressBar* PB = nullptr;

    // Fills the printer list again (CUPS destinations) and selects the default printer.
    void refill();
    // Selects the printer of that name, else the last one whose name contains it; false when none.
    bool selectPrinter(const QString& name);
};

} // namespace tavio
