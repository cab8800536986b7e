/*
 * Runs the standard form's list and detail prints and exports on its grids and datasets. List
 * outputs use a layout named after the form's first eight letters under Tsr/, written again from
 * the grid's columns when reading it throws. Detail outputs use "D" plus seven letters. Prints set
 * reportSession().ReportTitle before calling RunTextReport.
 */
#include "framework/reports/StdFormPrinting.h"

#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/reports/ExcelExport.h"
#include "framework/reports/ReportOutputs.h"
#include "framework/reports/TFLCTuru.h"
#include "framework/reports/TableFiles.h"
#include "framework/reports/TextReport.h"
#include "framework/rights/FormOpening.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace tavio {

namespace {

// The form name is cut to 8 letters: "FCariKartlar" gives "FCariKar.Lst".
QString listLayout(const TFStdAdo& form) { return form.objectName().left(8) + QStringLiteral(".Lst"); }

} // namespace

// The existing template is removed first so the layout is written fresh; if removal fails, Error
// is thrown before anything is written.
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
    // Cancelling the output-kind dialog returns false before the list is even checked.
    if (OpenModal(kind) == QDialog::Rejected) return false;
    TDDSet& list = *form.tDBG;
    if (!list.active() || list.isEmpty())
        throw Error(s.Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    const QString templateName = listLayout(form);
    const QString title = form.Panel1Caption->text();
    // Any Error while reading the template is taken to mean it is missing, and it is rebuilt from
    // the grid's columns under the panel title.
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
    // A field stays visible only when the grid's model has a column for it.
    for (TField* f : list.fields())
        f->visible = model->columnOfField(f->fieldName()) >= 0;
    // The destructor runs on return or on an exception from RunTextReport. It makes every field
    // visible and enables controls again.
    struct Restore {
        TDDSet& list;
        ~Restore() {
            for (TField* f : list.fields())
                f->visible = true;
            list.enableControls();
        }
    } restore{list};
    return RunTextReport(templateName, &list, &list);
}

namespace {

// Null when the form has no detail data source.
TDDSet* detailDataSet(TFStdAdo& form) { return form.dsDBD ? form.dsDBD->dataSet() : nullptr; }

// Layout names of the detail page: "D" and the first 7 letters of the form name.
QString detailLayout(const TFStdAdo& form, const char* extension) {
    // "FCariKartlar" with ".Rpf" gives "DFCariKa.Rpf".
    return u'D' + form.objectName().left(7) + QLatin1String(extension);
}

} // namespace

QString ExportStdFormList(TFStdAdo& form, const QString& kind, const QString& path) {
    TDDSet& list = *form.tDBG;
    if (!list.active() || list.isEmpty())
        throw Error(FSDM->Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    // A blank panel caption falls back to the form's caption.
    const QString title =
        form.Panel1Caption->text().trimmed().isEmpty() ? form.caption() : form.Panel1Caption->text();
    if (kind == QLatin1String("AExceleGonder")) return ExportGridToExcel(&list, title, path);
    const QString extension = kind == QLatin1String("ATextGonder")   ? QStringLiteral(".txt")
                              : kind == QLatin1String("AHTMLGonder") ? QStringLiteral(".html")
                              : kind == QLatin1String("AXMLGonder")  ? QStringLiteral(".xml")
                                                                     : QString();
    // An unknown kind throws before any file is chosen or written.
    if (extension.isEmpty()) throw Error(QStringLiteral("Bilinmeyen aktarma türü: ") + kind);
    BusyScope busy;
    // With no path, the file goes in the home folder, named from the title, and is opened at the
    // end.
    const QString file = path.isEmpty() ? homePath(safeFileStem(title) + extension) : path;
    if (kind == QLatin1String("AXMLGonder")) {
        if (SaveDatasetAsXml(list, file).isEmpty()) throw Error(file + QStringLiteral(" yazılamadı."));
    } else {
        DataSetCursor rows(list);
        std::vector<int> fields;
        QStringList titles;
        // Grid columns whose field the dataset lacks are skipped, so fields and titles stay paired
        // in grid order.
        for (const ListColumn& c : GridColumns(*form.DBG)) {
            const int field = rows.fieldIndex(c.fieldName);
            if (field < 0) continue;
            fields.push_back(field);
            titles << c.title;
        }
        if (kind == QLatin1String("ATextGonder"))
            writeTextTable(file, rows, fields, titles);
        else
            writeHtmlTable(file, rows, fields, titles, title);
    }
    // Only files the function named itself are opened.
    if (path.isEmpty()) openSpreadsheet(file);
    return file;
}

void ExportStdFormDetail(TFStdAdo& form) {
    TDDSet* detail = detailDataSet(form);
    if (!detail || !detail->active() || detail->isEmpty())
        throw Error(FSDM->Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    const QString caption = form.Panel1Caption->text();
    // The default "1" means a spreadsheet unless the setting is exactly "0".
    if (FSDM->ReadConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"),
                         QStringLiteral("1")) != QLatin1String("0")) {
        ExportGridToExcel(detail, caption);
        return;
    }
    const QString title = caption + QStringLiteral(" Raporu");
    const QString layout = detailLayout(form, ".Lst");
    // The list layout is rebuilt from the detail grid on every print.
    BuildListTemplate(*form.DBD, layout, title);
    if (!FSDM->AskYesNoCancel(title + u' ' +
                              FSDM->Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    reportSession().ReportTitle = title;
    RunTextReport(layout, detail, detail);
}

void PrintStdFormDetail(TFStdAdo& form) {
    TDDSet* detail = detailDataSet(form);
    // Returns quietly when there is no detail source or the list dataset is closed or empty.
    if (!detail || !form.tDBG->active() || form.tDBG->isEmpty()) return;
    const QString layout = detailLayout(form, ".Rpf");
    const QString path = homePath(QStringLiteral("Tsr/") + layout);
    // The layout is written only when missing, so an existing file is used as it stands.
    if (!QFileInfo::exists(path)) {
        // One line per field of the detail: its name and its value.
        QStringList lines;
        for (const TField* f : detail->fields())
            lines << f->fieldName().leftJustified(20) + QStringLiteral(" : [") + f->fieldName() + u']';
        ensureFolder(homePath(QStringLiteral("Tsr")));
        if (!WriteCp1254Lines(path, lines)) throw Error(QStringLiteral("Rapor şablonu yazılamadı: ") + path);
    }
    if (!FSDM->AskYesNo(FSDM->Translate(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")))) return;
    RunTextReport(layout, detail, detail);
}

} // namespace tavio
