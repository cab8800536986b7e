/*
 * Four buttons each end the dialog with done and their RSor value, so exec returns which button
 * was pressed. Enter picks the preview button.
 */
#include "framework/reportscreens/TFRSor.h"

#include "framework/reportscreens/DesignedReports.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavio {

TFRSor::TFRSor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRSor"));
    setWindowTitle(QStringLiteral("Rapor"));
    auto* row = new QHBoxLayout(this);
    const struct {
        const char* name;
        const char* text;
        int result;
    } buttons[] = {{"BtnDizayn", "&Dizayn Et", RSorDesign},
                   {"BtnVazgec", "&Vazgeç", RSorCancel},
                   {"BtnYazdir", "&Yazdır", RSorPrint},
                   {"BtnEkran", "Raporu Ekranda &Göster", RSorPreview}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QLatin1String(b.name));
        // The result is copied into the lambda because b belongs to this loop pass.
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
        if (b.result == RSorPreview) button->setDefault(true);
    }
}

} // namespace tavio
