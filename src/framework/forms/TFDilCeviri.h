#pragma once
// The caption translation table "Dil Çeviri Tablosu" on LANGCAPT: one row per control caption of
// a form with its translations. "&Detay" gives the current row's translations to every form
// that shows the same Turkish caption.
#include "framework/forms/TFStdDev.h"

namespace tavio {

class TFDilCeviri : public TFStdDev {
    Q_OBJECT
public:
    explicit TFDilCeviri(QWidget* parent = nullptr);
    ~TFDilCeviri() override;

    void FormShow() override;
    void BtnDetayClick() override;
};

// "Dil Çeviri Tablosu" of a form: seeds LANGCAPT with the form's captions the first time,
// then opens the table on that form's rows.
void OpenLanguageTable(QWidget& form);
// The (component name, caption) pairs of a form's controls that have both.
QList<std::pair<QString, QString>> formCaptions(const QWidget& form);

} // namespace tavio
