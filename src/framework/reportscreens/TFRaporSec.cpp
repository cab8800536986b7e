/*
 * Lists the designed report files of RPRTSR/<form object name> under the home path and shows or
 * prints the selected one for the form's current or selected grid rows. At level 5 and up, users
 * can also copy, delete, rename, design and create reports, and fix this computer's printer. Every
 * file action ends in refill, so the list follows the file it produced. forEachRecord loads the
 * design, binds the form's datasets under their frDB names and renders once per row.
 */
#include "framework/reportscreens/TFRaporSec.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/NamedButton.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutput.h"
#include "framework/reportscreens/TFReportDesigner.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/RawPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

namespace {

// The first name of the series that no file has, n from 1.
QString freeName(const std::function<QString(int)>& nameOf) {
    // There is no upper bound; counting goes on until a name with no file is found.
    for (int n = 1;; ++n) {
        const QString candidate = nameOf(n);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

// The key carries ComputerName, so each computer keeps its own fixed printer.
QString stationPrinterKey() { return FSDM->ComputerName + QStringLiteral(" Std Yazıcı"); }

} // namespace

// A replaceable hook. By default it opens the designer with the report folder as the target for
// new reports.
std::function<void(const QString&)> TFRaporSec::designNewReport = [](const QString& folder) {
    TFReportDesigner designer;
    designer.newFolder = folder;
    interaction().execDialog(designer);
};

QString copyReportFile(const QString& path) {
    const QString target =
        freeName([&path](int n) -> QString { return path + QStringLiteral(" Kopya ") + QString::number(n); });
    if (!QFile::copy(path, target)) throw Error(path + QStringLiteral(" kopyalanamadı."));
    return target;
}

QString moveReportToBin(const QString& path) {
    const QFileInfo info(path);
    // ".../Fatura" moves to ".../SIL/Fatura Sil-1". The list shows only files, so the SIL folder
    // and its contents stay out of it.
    const QString bin = info.absolutePath() + QStringLiteral("/SIL");
    ensureFolder(bin);
    const QString target = freeName([&](int n) -> QString {
        return bin + u'/' + info.fileName() + QStringLiteral(" Sil-") + QString::number(n);
    });
    if (!QFile::rename(path, target)) throw Error(path + QStringLiteral(" silinemedi."));
    return target;
}

QString renameReportFile(const QString& path, const QString& newName) {
    const QString name = newName.trimmed();
    // Blank names, slashes, "." and ".." are refused, so the new name stays a plain file in the
    // same folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        throw Error(QStringLiteral("Geçersiz rapor adı: ") + newName);
    const QString target = QFileInfo(path).absolutePath() + u'/' + name;
    // An existing target is refused before renaming, so no report is overwritten.
    if (QFileInfo::exists(target)) throw Error(target + QStringLiteral(" zaten var."));
    if (!QFile::rename(path, target)) throw Error(path + QStringLiteral(" adı değiştirilemedi."));
    return target;
}

TFRaporSec::TFRaporSec(TFStdAdo& form, QWidget* parent)
    : TForm(parent), m_form(form), m_folder(homePath(QStringLiteral("RPRTSR/") + form.objectName())),
      m_branches(std::make_unique<TDDSet>()) {
    setObjectName(QStringLiteral("FRaporSec"));
    setCaption(QStringLiteral("Rapor Seç"));
    resize(560, 420);
    ensureFolder(m_folder);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    LB = new QListWidget(this);
    LB->setObjectName(QStringLiteral("LB"));
    left->addWidget(LB, 1);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Yazıcı :"), this));
    CBYazici = new QComboBox(this);
    CBYazici->setObjectName(QStringLiteral("CBYazici"));
    // The blank first entry means no fixed printer. A stored name that is no longer installed
    // gives -1, which falls back to the blank entry.
    CBYazici->addItem(QString());
    CBYazici->addItems(rawPrinterNames());
    const int stored = CBYazici->findText(
        FSDM->ReadStationConfig(QStringLiteral("StdPrinter"), stationPrinterKey(), QString()));
    CBYazici->setCurrentIndex(std::max(stored, 0));
    printerRow->addWidget(CBYazici, 1);
    left->addLayout(printerRow);

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    const auto button = [this](QVBoxLayout* box, const QString& text, const char* name,
                               void (TFRaporSec::*slot)()) {
        QPushButton* b = namedButton(this, box, name, text);
        // Each button calls its member function through guarded.
        connect(b, &QPushButton::clicked, this, [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
        return b;
    };
    BtnEkran = button(right, QStringLiteral("&Ekran"), "BtnEkran", &TFRaporSec::ShowOnScreen);
    BtnYazici = button(right, QStringLiteral("&Yazıcı"), "BtnYazici", &TFRaporSec::PrintReports);
    PDosya = new QWidget(this);
    PDosya->setObjectName(QStringLiteral("PDosya"));
    auto* files = new QVBoxLayout(PDosya);
    files->setContentsMargins(0, 8, 0, 8);
    BtnKopyala = button(files, QStringLiteral("Kopyala"), "BtnKopyala", &TFRaporSec::CopyReport);
    BtnSil = button(files, QStringLiteral("Rapor Sil"), "BtnSil", &TFRaporSec::DeleteReport);
    BtnAdDegistir = button(files, QStringLiteral("Ad Değiştir"), "BtnAdDegistir", &TFRaporSec::RenameReport);
    BtnTasarla = button(files, QStringLiteral("Tasarla"), "BtnTasarla", &TFRaporSec::DesignReport);
    BtnYeni = button(files, QStringLiteral("Yeni Rapor"), "BtnYeni", &TFRaporSec::NewReport);
    BtnSabitle =
        button(files, QStringLiteral("Seçilen Yazıcıyı Sabitle"), "BtnSabitle", &TFRaporSec::FixPrinter);
    right->addWidget(PDosya);
    right->addStretch();
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    BtnKapat->setAutoDefault(false);
    right->addWidget(BtnKapat);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(LB, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { ShowOnScreen(); }); });
    // The file actions are hidden below user level 5.
    PDosya->setVisible(FSDM->UserLevel >= 5);
    OpenBranchTable(*m_branches);
    refill();
}

TFRaporSec::~TFRaporSec() = default;

void TFRaporSec::refill(const QString& select) {
    LB->clear();
    const QStringList files = QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    LB->addItems(files);
    // The selection is matched by file name. A file that has gone gives -1, which selects row 0.
    const int row = select.isEmpty() ? 0 : int(files.indexOf(QFileInfo(select).fileName()));
    if (!files.isEmpty()) LB->setCurrentRow(std::max(row, 0));
}

QString TFRaporSec::currentFile() const {
    const QListWidgetItem* item = LB->currentItem();
    return item ? m_folder + u'/' + item->text() : QString();
}

void TFRaporSec::forEachRecord(const std::function<void(const RenderedReport&)>& use) {
    const QString file = currentFile();
    if (file.isEmpty()) return;
    ReportDesign design = ReportDesign::load(file);
    FillNamedObjects(design, false);
    // A LOGO picture object is pointed at LOGO/LOGO.JPG, and its embedded picture data is dropped.
    if (ReportObject* logo = design.findObject(u"LOGO"); logo && logo->kind == ObjectKind::Picture) {
        logo->pictureFile = homePath(QStringLiteral("LOGO/LOGO.JPG"));
        logo->pictureData.clear();
    }
    TDDSet& list = *m_form.tDBG;
    const auto detail = [](TDataSource* ds) { return ds ? ds->dataSet() : nullptr; };
    // Datasets the form lacks are bound as null under their names.
    const std::vector<std::pair<QString, TDDSet*>> bound{
        {QStringLiteral("frDB"), &list},
        {QStringLiteral("frDB2"), detail(m_form.dsRDBD)},
        {QStringLiteral("frDB3"), detail(m_form.dsDBD)},
        {QStringLiteral("frDB4"), m_form.findChild<TDDSet*>(QStringLiteral("QBAKIYE"))},
        {QStringLiteral("frDB6"), m_branches.get()}};
    QList<int> rows = m_form.DBG ? m_form.DBG->selectedRows() : QList<int>();
    // With at most one selected grid row, only the current record is rendered.
    if (rows.size() <= 1) rows = {list.recNo()};
    const int current = list.recNo();
    for (int row : rows) {
        // A negative row renders whatever record is current. The original position is restored
        // after the loop.
        if (row >= 0) list.setRecNo(row);
        use(LayOutDesign(design, bound));
    }
    if (current >= 0) list.setRecNo(current);
}

void TFRaporSec::ShowOnScreen() {
    const QString caption = LB->currentItem() ? LB->currentItem()->text() : QString();
    forEachRecord([&caption](const RenderedReport& r) { DesignedReportHooks::preview(r, caption); });
}

void TFRaporSec::PrintReports() {
    const QString printer = CBYazici->currentText();
    // A blank printer choice asks for the printer through the dialog; a chosen one is used
    // directly.
    forEachRecord(
        [&printer](const RenderedReport& r) { printReportWithDialog(r, printer.isEmpty(), printer); });
}

void TFRaporSec::CopyReport() {
    const QString file = currentFile();
    if (file.isEmpty()) return;
    refill(copyReportFile(file));
}

void TFRaporSec::DeleteReport() {
    const QString file = currentFile();
    if (file.isEmpty()) return;
    if (!FSDM->AskYesNo(file + QStringLiteral(" Silinecektir ; Emin misiniz"))) return;
    moveReportToBin(file);
    refill();
}

void TFRaporSec::RenameReport() {
    const QString file = currentFile();
    if (file.isEmpty()) return;
    const std::optional<QString> name = interaction().inputText(
        QStringLiteral("Kestrom"), QStringLiteral("Yeni adı"), QFileInfo(file).fileName());
    // Cancelling or entering a blank name leaves the file as it is.
    if (!name || name->trimmed().isEmpty()) return;
    refill(renameReportFile(file, *name));
}

void TFRaporSec::DesignReport() {
    const QString file = currentFile();
    if (file.isEmpty()) return;
    if (DesignedReportHooks::openDesigner) DesignedReportHooks::openDesigner(file);
    // Refilled after the designer closes, keeping the same file selected.
    refill(file);
}

void TFRaporSec::NewReport() {
    if (designNewReport) designNewReport(m_folder + u'/');
    // The file selected before the new design stays selected, not the new report.
    refill(currentFile());
}

void TFRaporSec::FixPrinter() {
    FSDM->WriteStationConfig(QStringLiteral("StdPrinter"), stationPrinterKey(), CBYazici->currentText());
}

void PickDesignedReport(TFStdAdo& form) {
    TFRaporSec picker(form);
    interaction().execDialog(picker);
}

} // namespace tavio
