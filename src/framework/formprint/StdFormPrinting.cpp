/*
 * Runs the print and export actions of a standard form: printing its list, printing one record
 * through designed or text reports, printing or exporting its detail grid, and exporting the list
 * to Excel, HTML, text or XML. Text reports use templates named after the form, and a missing
 * template is created from the grid's columns. Datasets have their controls disabled while
 * printing, and scope guards restore them on every exit. Each output of a table holding identity
 * data is logged through noteOutput before it runs.
 */
#include "framework/formprint/StdFormPrinting.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/GridExport.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "framework/reportscreens/TFRPFSec.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/IdentityAccess.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace tavio {

namespace {

// The template name is the first 8 letters of the form's name plus ".Lst", so "FMisafirListe"
// gives "FMisafir.Lst".
QString listLayout(const TFStdAdo& form) { return form.objectName().left(8) + QStringLiteral(".Lst"); }

// A print or export of a form that shows guests goes into the identity access log, with the
// guest's number for the record of the register.
void noteOutput(TFStdAdo& form, const QString& what, bool oneRecord) {
    const QString table = form.tDBG->eTableName;
    if (!identityaccess::holdsIdentityData(table)) return;
    // A guest number is logged only for single-record outputs of the MISAFIR table (compared after
    // SqlDialect::unbracketed). Every other output logs 0.
    const TField* mid = oneRecord && SqlDialect::unbracketed(table).compare(QLatin1String("MISAFIR"),
                                                                            Qt::CaseInsensitive) == 0
                            ? form.tDBG->findField(QStringLiteral("MID"))
                            : nullptr;
    identityaccess::record(*FSDM, identityaccess::Kind::ListOutput, mid ? mid->asLargeInt() : 0,
                           form.caption().trimmed() + QStringLiteral(" - ") + what);
}

} // namespace

// After confirmation, removes the old template and writes a new one from the grid. If the old file
// cannot be removed, it throws before anything is written.
void RedesignStdFormListLayout(TFStdAdo& form) {
    if (!FSDM->AskYesNo(
            FSDM->Translate(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak"))))
        return;
    const QString layout = listLayout(form);
    const QString path = homePath(QStringLiteral("Tsr/") + layout);
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw Error(QStringLiteral("Rapor şablonu silinemedi: ") + path);
    WriteListTemplate(GridColumns(*form.DBG), layout, form.Panel1Caption->text());
    FSDM->ShowInfo(FSDM->Translate(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı")));
}

bool PrintStdFormList(TFStdAdo& form) {
    TFSDM& s = *FSDM;
    QPointer<TFLCTuru> kind;
    // Returns false when the report-kind dialog is cancelled, just as when the later confirmation
    // is refused.
    if (OpenModal(kind) == QDialog::Rejected) return false;
    TDDSet& list = *form.tDBG;
    if (!list.active() || list.isEmpty())
        throw Error(s.Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    const QString templateName = listLayout(form);
    const QString title = form.Panel1Caption->text();
    // A template that ReadTemplate cannot read (it throws Error) is rebuilt from the grid's
    // columns.
    try {
        ReadTemplate(templateName);
    } catch (const Error&) {
        WriteListTemplate(GridColumns(*form.DBG), templateName, title);
    }
    if (!s.AskYesNoCancel(title + u' ' + s.Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return false;
    list.disableControls();
    reportSession().ReportTitle = title;
    // Only the fields the list shows are printed.
    const TDDSetModel* model = form.DBG->dataModel();
    // A field without a column in the grid's model is hidden, so only the shown columns are
    // printed.
    for (TField* f : list.fields())
        f->visible = model->columnOfField(f->fieldName()) >= 0;
    // Makes every field visible again and re-enables the controls, even when RunTextReport throws.
    struct Restore {
        TDDSet& list;
        ~Restore() {
            for (TField* f : list.fields())
                f->visible = true;
            list.enableControls();
        }
    } restore{list};
    noteOutput(form, QStringLiteral("Liste"), false);
    return RunTextReport(templateName, &list, &list);
}

namespace {

// A detail dataset opened for a print with its controls disabled; closed again afterwards when
// it was not open before, so a detail the user is looking at stays as it is.
class PrintDetail {
public:
    // A null source or a source without a dataset makes the guard do nothing.
    explicit PrintDetail(TDataSource* source) : m_ds(source ? source->dataSet() : nullptr) {
        if (!m_ds) return;
        m_wasOpen = m_ds->active();
        m_ds->disableControls();
        // If the open fails, the destructor of this partly built object never runs, so the
        // controls are re-enabled here before rethrowing.
        try {
            if (!m_wasOpen) m_ds->open();
        } catch (...) {
            m_ds->enableControls();
            throw;
        }
    }
    ~PrintDetail() {
        if (!m_ds) return;
        if (!m_wasOpen) m_ds->close();
        m_ds->enableControls();
    }
    PrintDetail(const PrintDetail&) = delete;
    PrintDetail& operator=(const PrintDetail&) = delete;
    TDDSet* dataSet() const { return m_ds; }

private:
    TDDSet* m_ds;
    bool m_wasOpen = false;
};

} // namespace

// Returns false only when no form is chosen. A designed report always returns true.
bool PrintStdFormRecord(TFStdAdo& form) {
    const RecordFormChoice choice = ChooseRecordForm(form.objectName());
    if (!choice.chosen) return false;
    TDDSet& master = *form.tDBG;
    master.disableControls();
    struct Restore {
        TDDSet& master;
        ~Restore() { master.enableControls(); }
    } restore{master};
    // Both details are opened before the log entry and the report run, and each is restored when
    // the function returns.
    const PrintDetail detail1(form.dsRDBD);
    const PrintDetail detail2(form.dsDBD);
    noteOutput(form, QStringLiteral("Kayıt ") + choice.stem, true);
    if (choice.useDesign == QLatin1String("1")) {
        // An old ".FRF" design is used when one exists; otherwise the ".FR3" design runs.
        if (QFileInfo::exists(homePath(QStringLiteral("FRF/") + choice.stem + QStringLiteral(".FRF"))))
            RunOldDesignedRecordReport(choice.stem + QStringLiteral(".FRF"),
                                       {&master, detail1.dataSet(), detail2.dataSet(), nullptr}, false);
        else
            RunDesignedRecordReport(
                choice.stem + QStringLiteral(".FR3"),
                {&master, detail1.dataSet(), detail2.dataSet(), nullptr, nullptr, nullptr}, false);
        return true;
    }
    // The text report takes its lines from dsDBD if present, else from dsRDBD, else from the
    // master itself.
    TDDSet* lines = detail2.dataSet() ? detail2.dataSet() : detail1.dataSet() ? detail1.dataSet() : &master;
    return RunTextReport(choice.stem + QStringLiteral(".Rpf"), &master, lines);
}

namespace {

TDDSet* detailDataSet(TFStdAdo& form) { return form.dsDBD ? form.dsDBD->dataSet() : nullptr; }

// Layout names of the detail page: "D" and the first 7 letters of the form name.
QString detailLayout(const TFStdAdo& form, const char* extension) {
    // Example: "FMisafirKart" gives "DFMisafi.Lst", because only 7 letters of the form name are
    // kept.
    return u'D' + form.objectName().left(7) + QLatin1String(extension);
}

} // namespace

void ExportStdFormDetail(TFStdAdo& form) {
    TDDSet* detail = detailDataSet(form);
    if (!detail || !detail->active() || detail->isEmpty())
        throw Error(FSDM->Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    const QString caption = form.Panel1Caption->text();
    // Any configured value other than "0", including the default "1", exports the detail to Excel
    // instead of printing it.
    if (FSDM->ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"),
                         QStringLiteral("1")) != QLatin1String("0")) {
        noteOutput(form, QStringLiteral("Detay Excel"), true);
        ExportGridToExcel(detail, caption);
        return;
    }
    const QString title = caption + QStringLiteral(" Raporu");
    const QString layout = detailLayout(form, ".Lst");
    // The template is rebuilt from the detail grid on every call, before the confirmation
    // question.
    BuildListTemplate(*form.DBD, layout, title);
    if (!FSDM->AskYesNoCancel(title + u' ' +
                              FSDM->Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    reportSession().ReportTitle = title;
    noteOutput(form, QStringLiteral("Detay Listesi"), true);
    RunTextReport(layout, detail, detail);
}

void PrintStdFormDetail(TFStdAdo& form) {
    TDDSet* detail = detailDataSet(form);
    // Returns without a message when there is no detail dataset or the master has no records.
    if (!detail || !form.tDBG->active() || form.tDBG->isEmpty()) return;
    const QString layout = detailLayout(form, ".Rpf");
    const QString path = homePath(QStringLiteral("Tsr/") + layout);
    if (!QFileInfo::exists(path)) {
        // One line per field of the detail: its name and its value.
        QStringList lines;
        for (const TField* f : detail->fields())
            lines << f->fieldName().leftJustified(20) + QStringLiteral(" : [") + f->fieldName() + u']';
        ensureFolder(homePath(QStringLiteral("Tsr")));
        if (!WriteCp1254Lines(path, lines)) throw Error(QStringLiteral("Rapor şablonu yazılamadı: ") + path);
    }
    if (!FSDM->AskYesNo(FSDM->Translate(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")))) return;
    noteOutput(form, QStringLiteral("Detay Kaydı"), true);
    RunTextReport(layout, detail, detail);
}

void ExportStdFormList(TFStdAdo& form, const QString& kind) {
    TDDSet& list = *form.tDBG;
    if (!list.active() || list.isEmpty())
        throw Error(FSDM->Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    QString title = form.caption().trimmed();
    // Slashes in the caption would be read as folders in the home path, so they are replaced
    // before the caption becomes the file name.
    title.replace(u'/', u'_');
    title.replace(u'\\', u'_');
    noteOutput(form, kind, false);
    if (kind == QLatin1String("AExceleGonder")) {
        ExportGridToExcel(&list, form.caption());
    } else if (kind == QLatin1String("AHTMLGonder")) {
        openExportedFile(ExportRowsAsHtml(list, ShownGridColumns(*form.DBG), form.caption(),
                                          homePath(title + QStringLiteral(".html"))));
    } else if (kind == QLatin1String("ATextGonder")) {
        openExportedFile(
            ExportRowsAsText(list, ShownGridColumns(*form.DBG), homePath(title + QStringLiteral(".txt"))));
    } else if (kind == QLatin1String("AXMLGonder")) {
        const QString path = homePath(title + QStringLiteral(".XML"));
        // An empty result from SaveDatasetAsXml is treated as a failed write.
        if (SaveDatasetAsXml(list, path).isEmpty())
            throw Error(path + QStringLiteral(" dosyası yazılamadı."));
        openExportedFile(path);
    }
}

} // namespace tavio
