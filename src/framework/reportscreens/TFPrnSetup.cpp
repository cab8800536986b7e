/*
 * Edits this computer's screen font, Windows printer and DOS printer settings, kept as station
 * config under the "Printer" section, plus FSDM->DefaultOutputKind. FormShow loads each field,
 * falling back to a default when nothing is stored. BtnPostClick writes the fields back, clears
 * the settings cache and runs the base post. It then pushes the screen font and the Windows line
 * count and size into the open output dialog, if there is one. Both Font buttons start from that
 * output dialog's font and do nothing when no output dialog is open.
 */
#include "framework/reportscreens/TFPrnSetup.h"

#include "framework/reportscreens/TFCikti.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavio {
namespace {

// These texts are the stored key names; renaming one makes the values already saved under it
// unreachable.
const QString section = QStringLiteral("Printer");
const QString kWinLines = QStringLiteral("Windows Çıktısında Satır Sayısı");
const QString kWinSize = QStringLiteral("Windows Çıktısındaki Font Büyüklüğü");
const QString kWinName = QStringLiteral("Windows Çıktısındaki Font Adı");
const QString kScreenName = QStringLiteral("Ekran Çıktı Font Adı");
const QString kScreenSize = QStringLiteral("Ekran Çıktı Font Büyüklüğü");
const QString kDosLines = QStringLiteral("DOS Çıktı Satır Sayısı");
const QString kDosBold = QStringLiteral("DOS Çıktı Koyu Yazı Komutu");
const QString kDosNarrow = QStringLiteral("DOS Çıktı Dar Yazı Modu");

// Editable, so values missing from the list can be typed, for example 62 lines.
QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(items);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The output dialog's font dialog; only while an output dialog is open.
bool pickFont(QString* name, QString* size) {
    // Returns false and leaves name and size untouched when no output dialog is open or the font
    // dialog is cancelled. The starting font is the output dialog's M widget font.
    TFCikti* out = TFCikti::current();
    if (!out) return false;
    QFontDialog dialog(out->M->font(), out);
    if (interaction().execDialog(dialog) != QDialog::Accepted) return false;
    *name = dialog.selectedFont().family();
    *size = QString::number(dialog.selectedFont().pointSize());
    return true;
}

} // namespace

TFPrnSetup::TFPrnSetup(QWidget* parent) : TFSimple(parent) {
    setObjectName(QStringLiteral("FPrnSetup"));
    setCaption(QStringLiteral("Ekran ve Yazici Ayarlari"));
    LCaption->setText(caption());
    auto* layout = new QVBoxLayout(Panel3);

    auto* screen = new QGroupBox(QStringLiteral("Ekran Ayarlari"), Panel3);
    auto* sf = new QFormLayout(screen);
    EkranFontName = editableCombo(screen, "EkranFontName", {});
    EkranFontSize = editableCombo(screen, "EkranFontSize",
                                  {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                   QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                                   QStringLiteral("14"), QStringLiteral("16")});
    sf->addRow(QStringLiteral("Font Adı"), EkranFontName);
    sf->addRow(QStringLiteral("Büyüklük"), EkranFontSize);
    auto* screenFont = new QPushButton(QStringLiteral("Font"), screen);
    sf->addRow(screenFont);
    layout->addWidget(screen);

    auto* win = new QGroupBox(QStringLiteral("Windows Yazici Çiktisi"), Panel3);
    auto* wf = new QFormLayout(win);
    QStringList lines;
    // Gives the nine entries 45, 50, 55 and so on up to 85.
    for (int n = 45; n <= 85; n += 5)
        lines << QString::number(n);
    WinSatS = editableCombo(win, "WinSatS", lines);
    WinFontName = edit(win, "WinFontName");
    WinFontSize = edit(win, "WinFontSize");
    wf->addRow(QStringLiteral("Satır Sayısı"), WinSatS);
    wf->addRow(QStringLiteral("Font Adı"), WinFontName);
    wf->addRow(QStringLiteral("Büyüklük"), WinFontSize);
    auto* winFont = new QPushButton(QStringLiteral("Font"), win);
    wf->addRow(winFont);
    layout->addWidget(win);

    auto* dos = new QGroupBox(QStringLiteral("Dos Yazici Çiktisi"), Panel3);
    auto* df = new QFormLayout(dos);
    DosSatS =
        editableCombo(dos, "DosSatS",
                      {QStringLiteral("45"), QStringLiteral("47"), QStringLiteral("50"), QStringLiteral("52"),
                       QStringLiteral("55"), QStringLiteral("57"), QStringLiteral("60")});
    DosDar = edit(dos, "DosDar");
    DosKoyu = edit(dos, "DosKoyu");
    df->addRow(QStringLiteral("Satır Sayısı"), DosSatS);
    df->addRow(QStringLiteral("Dar Yazi"), DosDar);
    df->addRow(QStringLiteral("Koyu Yazi"), DosKoyu);
    layout->addWidget(dos);

    auto* kind = new QGroupBox(QStringLiteral("Standart Çikti Türü"), Panel3);
    kind->setObjectName(QStringLiteral("RGCikti"));
    auto* kl = new QVBoxLayout(kind);
    // Only ids 0 to 3 exist here, while the output kind dialog offers 0 to 5, so stored kinds 4
    // and 5 show no button on this screen.
    RGCikti = new QButtonGroup(this);
    const QStringList kinds = {QStringLiteral("Ekran I"), QStringLiteral("Ekran II"), QStringLiteral("Excel"),
                               QStringLiteral("Dosya")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* b = new QRadioButton(kinds[i], kind);
        kl->addWidget(b);
        RGCikti->addButton(b, i);
    }
    layout->addWidget(kind);

    connect(screenFont, &QPushButton::clicked, this, [this] {
        QString name, size;
        if (pickFont(&name, &size)) {
            EkranFontName->setCurrentText(name);
            EkranFontSize->setCurrentText(size);
        }
    });
    connect(winFont, &QPushButton::clicked, this, [this] {
        QString name, size;
        if (pickFont(&name, &size)) {
            WinFontName->setText(name);
            WinFontSize->setText(size);
        }
    });
}

void TFPrnSetup::FormShow() {
    TFSimple::FormShow();
    TFSDM& s = *FSDM;
    WinSatS->setCurrentText(s.ReadStationConfig(section, kWinLines, QStringLiteral("75")));
    WinFontSize->setText(s.ReadStationConfig(section, kWinSize, QStringLiteral("8")));
    WinFontName->setText(s.ReadStationConfig(section, kWinName, QStringLiteral("Courier New")));
    // A kind with no button clears every radio button. Exclusivity must be lifted for that,
    // because an exclusive group will not uncheck its checked button.
    if (QAbstractButton* b = RGCikti->button(s.DefaultOutputKind)) {
        b->setChecked(true);
    } else {
        RGCikti->setExclusive(false);
        for (QAbstractButton* other : RGCikti->buttons())
            other->setChecked(false);
        RGCikti->setExclusive(true);
    }
    EkranFontName->setCurrentText(s.ReadStationConfig(section, kScreenName, QStringLiteral("Courier New")));
    EkranFontSize->setCurrentText(s.ReadStationConfig(section, kScreenSize, QStringLiteral("9")));
    DosSatS->setCurrentText(s.ReadStationConfig(section, kDosLines, QStringLiteral("55")));
    DosKoyu->setText(s.ReadStationConfig(section, kDosBold, QStringLiteral("027014")));
    DosDar->setText(s.ReadStationConfig(section, kDosNarrow, QStringLiteral("027015")));
}

void TFPrnSetup::BtnPostClick() {
    TFSDM& s = *FSDM;
    // Values are trimmed, and blank ones are skipped unless evenEmpty is set, so clearing a font
    // or line field keeps the old stored value.
    const auto put = [&](const QString& key, const QString& value, bool evenEmpty = false) {
        if (evenEmpty || !value.trimmed().isEmpty()) s.WriteStationConfig(section, key, value.trimmed());
    };
    put(kWinLines, WinSatS->currentText());
    put(kWinSize, WinFontSize->text());
    put(kWinName, WinFontName->text());
    put(kScreenName, EkranFontName->currentText());
    put(kScreenSize, EkranFontSize->currentText());
    put(kDosLines, DosSatS->currentText());
    // The DOS bold and narrow commands are written even when empty, so they are the only fields a
    // user can blank out.
    put(kDosBold, DosKoyu->text(), true);
    put(kDosNarrow, DosDar->text(), true);
    // checkedId is -1 when nothing is checked, which happens on FormShow for kinds 4 and up, so
    // the stored kind is kept.
    if (RGCikti->checkedId() >= 0) // a kind the group does not show (9) stays
        s.DefaultOutputKind = RGCikti->checkedId();
    // Runs after all writes and before the reads below, which take the values back from station
    // config.
    s.ClearSettingsCache();
    TFSimple::BtnPostClick();
    if (TFCikti* out = TFCikti::current()) {
        // toInt yields 0 for a size that is not a number.
        out->applyScreenFont(EkranFontName->currentText(), EkranFontSize->currentText().toInt());
        out->ESS->setText(s.ReadStationConfig(section, kWinLines, QStringLiteral("75")));
        // When no Windows size is stored, the output dialog gets "9", while FormShow shows "8" for
        // the same case.
        out->EFB->setText(s.ReadStationConfig(section, kWinSize, QStringLiteral("9")));
    }
}

} // namespace tavio
