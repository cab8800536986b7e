#pragma once
// Choice among the record forms of a data form ("Formu Seçiniz"), listed in section "Raporlar"
// of the form's definition file.
#include "framework/forms/TFSimple.h"

class QLabel;
class QListWidget;

namespace tavio {

class TFRPFSec : public TFSimple {
    Q_OBJECT
public:
    explicit TFRPFSec(QWidget* parent = nullptr);

    QListWidget* LB = nullptr;
    QPushButton* BtnHazirla = nullptr; // "Seçili Olanı &Hazırla"
    QPushButton* BtnEkle = nullptr;    // "+": edits the definition file
    QLabel* LDosya = nullptr;          // the definition file
};

struct RecordFormChoice {
    bool chosen = false;
    QString stem;      // template stem (".Rpf" added for text prints)
    QString useDesign; // "1": print as a designed report
};

// The record form to print for a data form (its component name); chosen is false when the form has
// no definition file or the user cancelled.
RecordFormChoice ChooseRecordForm(const QString& formName);

} // namespace tavio
