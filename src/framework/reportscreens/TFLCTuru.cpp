/*
 * Builds the output kind dialog: six radio buttons in one exclusive group whose ids 0 to 5 follow
 * the listed order. The selection is loaded from FSDM->DefaultOutputKind at construction and again
 * at every show. It is written back only when Raporla accepts.
 */
#include "framework/reportscreens/TFLCTuru.h"

#include "framework/session/TFSDM.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavio {

TFLCTuru::TFLCTuru(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FLCTuru"));
    setCaption(QStringLiteral("Çıktı Türünü Seçiniz"));
    auto* layout = new QVBoxLayout(this);
    RGCiktiTuru = new QGroupBox(QStringLiteral("Çıktı Şekli"), this);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    auto* items = new QVBoxLayout(RGCiktiTuru);
    Items = new QButtonGroup(this);
    const QStringList texts = {
        QStringLiteral("&1-Ekran I"),         QStringLiteral("&2-Ekran II"),
        QStringLiteral("&3-Excel Çıktısı"),   QStringLiteral("&4-Dosyaya Ekle"),
        QStringLiteral("&5-Tasarımı Göster"), QStringLiteral("&6-Tasarım Raporu (FR3)")};
    // The id equals the text's position, so "&3-Excel Çıktısı" has id 2.
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i], RGCiktiTuru);
        items->addWidget(b);
        Items->addButton(b, i);
    }
    layout->addWidget(RGCiktiTuru);
    auto* buttons = new QHBoxLayout;
    Raporla = new QPushButton(QStringLiteral("&Raporla"), this);
    Raporla->setObjectName(QStringLiteral("Raporla"));
    Raporla->setDefault(true);
    Vazgec = new QPushButton(QStringLiteral("&Kapat"), this);
    Vazgec->setObjectName(QStringLiteral("Vazgec"));
    buttons->addWidget(Raporla);
    buttons->addWidget(Vazgec);
    layout->addLayout(buttons);
    connect(Raporla, &QPushButton::clicked, this, [this] {
        // checkedId is -1 when no button is checked, and that -1 is stored as the kind.
        FSDM->DefaultOutputKind = itemIndex();
        accept();
    });
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
    // At construction a null FSDM falls back to kind 0.
    setItemIndex(FSDM ? FSDM->DefaultOutputKind : 0);
}

int TFLCTuru::itemIndex() const { return Items->checkedId(); }

void TFLCTuru::setItemIndex(int index) {
    if (QAbstractButton* b = Items->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted to clear
    // them all and then restored. A stored kind of 9, for example, shows no selection.
    Items->setExclusive(false);
    for (QAbstractButton* b : Items->buttons())
        b->setChecked(false);
    Items->setExclusive(true);
}

void TFLCTuru::showEvent(QShowEvent* event) {
    // Re-read at every show, since the stored kind may have changed after this dialog was built.
    setItemIndex(FSDM->DefaultOutputKind);
    TForm::showEvent(event);
}

} // namespace tavio
