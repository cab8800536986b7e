/*
 * Shows a small dialog that lists the raw printers, preselects the default one and closes with
 * accept from "Ya&zdir" or reject from "&Vazgeç". The constructor lays out the list, a progress
 * bar starting at zero and the two buttons, then calls refill to load the names and pick the
 * default. A caller can override that pick afterwards with selectPrinter, by exact or partial
 * name.
 */
#include "framework/reportscreens/TFDosCikti.h"

#include "platform/RawPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

TFDosCikti::TFDosCikti(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FDosCikti"));
    setCaption(QStringLiteral("Yazici Seçimi"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"), this);
    layout->addWidget(label);
    PCB = new QComboBox(this);
    PCB->setObjectName(QStringLiteral("PCB"));
    PCB->setMinimumWidth(280);
    label->setBuddy(PCB);
    layout->addWidget(PCB);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setValue(0);
    layout->addWidget(PB);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnYazdir = new QPushButton(QStringLiteral("Ya&zdir"), this);
    BtnYazdir->setObjectName(QStringLiteral("BtnYazdir"));
    BtnYazdir->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    buttons->addWidget(BtnYazdir);
    buttons->addWidget(BtnVazgec);
    layout->addLayout(buttons);
    connect(BtnYazdir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    refill();
}

void TFDosCikti::refill() {
    PCB->clear();
    PCB->addItems(rawPrinterNames());
    const int def = PCB->findText(defaultRawPrinter());
    // When the default printer is not in the list, the first entry is chosen; an empty list gets
    // index -1, so nothing is selected.
    PCB->setCurrentIndex(def >= 0 ? def : (PCB->count() > 0 ? 0 : -1));
}

bool TFDosCikti::selectPrinter(const QString& name) {
    // An empty name is refused up front, because QString::contains with an empty string is true
    // for every entry.
    if (name.isEmpty()) return false;
    // An exact match wins. Otherwise the loop runs from the end and stops at the first hit, so the
    // last name containing the text is kept; e.g. "HP" in ["HP A", "HP B"] picks index 1.
    int found = PCB->findText(name, Qt::MatchExactly);
    for (int i = PCB->count() - 1; found < 0 && i >= 0; --i)
        if (PCB->itemText(i).contains(name)) found = i;
    if (found < 0) return false;
    PCB->setCurrentIndex(found);
    return true;
}

} // namespace tavio
