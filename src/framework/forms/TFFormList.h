#pragma once
// The form list "Form Listesi": the rows of FORMLAR, one per database-defined form, with the
// form's designed fields (FORMDETAY) in the record page's grid.
#include "framework/forms/TFStdDev.h"

#include <memory>

namespace tavio {

class TFFormList : public TFStdDev {
    Q_OBJECT
public:
    explicit TFFormList(QWidget* parent = nullptr);
    ~TFFormList() override;

    // Designed fields of the current form.
    std::unique_ptr<TDDSet> tFormDetay;

    void PCChange() override;
    // Opens the designed fields of the current form (a click on the record page's bottom bar).
    void OpenDesignedFields();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString designedFieldsFilter() const;
    QWidget* m_panel5 = nullptr;
};

// Opens the form list with a where text (list mode, modal).
void OpenFormList(const QString& where);

} // namespace tavio
