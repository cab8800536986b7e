/*
 * Decides which record form to print for a data form. The definition file is Tnm/ plus the first
 * eight characters of the form name plus ".tnm", under the home path. Keys of its "Raporlar"
 * section are offered in the TFRPFSec list, and their values are template stems. The list dialog
 * opens only when there are two or more keys. The design flag is read from the same file, and a
 * default is written back when it is missing.
 */
#include "framework/reportscreens/TFRPFSec.h"

#include "framework/forms/RightsDialogs.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/rights/Rights.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

TFRPFSec::TFRPFSec(QWidget* parent) : TFSimple(parent) {
    setObjectName(QStringLiteral("FRPFSec"));
    setCaption(QStringLiteral("Formu Seçiniz"));
    LCaption->setText(caption());
    auto* layout = new QVBoxLayout(Panel3);
    LB = new QListWidget(Panel3);
    LB->setObjectName(QStringLiteral("LB"));
    layout->addWidget(LB);
    auto* row = new QHBoxLayout;
    BtnHazirla = new QPushButton(QStringLiteral("Seçili Olanı &Hazırla"), Panel3);
    BtnHazirla->setObjectName(QStringLiteral("BtnHazirla"));
    BtnEkle = new QPushButton(QStringLiteral("+"), Panel3);
    BtnEkle->setObjectName(QStringLiteral("BtnEkle"));
    BtnEkle->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    LDosya = new QLabel(Panel3);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    row->addWidget(BtnHazirla);
    row->addWidget(BtnEkle);
    row->addWidget(LDosya, 1);
    layout->addLayout(row);
    connect(BtnHazirla, &QPushButton::clicked, this, &QDialog::accept);
    connect(LB, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(BtnEkle, &QPushButton::clicked, this, [this] {
        // Editing the definition file shown in LDosya is allowed only after the master password is
        // given.
        if (AskMasterPassword()) EditTemplateFile(LDosya->text());
    });
}

RecordFormChoice ChooseRecordForm(const QString& formName) {
    RecordFormChoice choice;
    // Only eight characters of the name are used, so "FStokKarti" reads "Tnm/FStokKar.tnm".
    const QString path = homePath(QStringLiteral("Tnm/") + formName.left(8) + QStringLiteral(".tnm"));
    if (!QFileInfo(homePath(QStringLiteral("Tnm"))).isDir() || !QFileInfo::exists(path)) return choice;
    IniFile ini(path);
    const QString section = QStringLiteral("Raporlar");
    QStringList keys = ini.keys(section);
    // An empty section is seeded with the single entry "<formName> Formu" = formName, which then
    // takes the one-key path below.
    if (keys.isEmpty()) {
        ini.writeString(section, formName + QStringLiteral(" Formu"), formName);
        keys = ini.keys(section);
    }
    // With a single key the stem is formName itself, whatever value that key holds.
    if (keys.size() < 2) {
        choice.stem = formName;
    } else {
        TFRPFSec dialog;
        dialog.LB->addItems(keys);
        dialog.LB->setCurrentRow(0);
        dialog.LDosya->setText(path);
        if (interaction().execDialog(dialog) != QDialog::Accepted) return choice;
        // A current row of -1 falls back to the first key.
        const int row = std::max(0, dialog.LB->currentRow());
        choice.stem = ini.readString(section, keys[row], formName);
    }
    choice.useDesign =
        ini.readString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), QString());
    // A missing design setting is stored as "1", so the file records the default from then on.
    if (choice.useDesign.isEmpty()) {
        choice.useDesign = QStringLiteral("1");
        ini.writeString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), choice.useDesign);
    }
    choice.chosen = true;
    return choice;
}

} // namespace tavio
