#include "framework/reports/StdFormPrinting.h"

#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reports/DesignedReports.h"
#include "framework/reports/ReportOutputs.h"
#include "framework/reports/TFLCTuru.h"
#include "framework/reports/TFRPFSec.h"
#include "framework/reports/TextReport.h"
#include "framework/rights/FormOpening.h"
#include "framework/session/TFSDM.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace tavio {

bool PrintStdFormList(TFStdAdo& form) {
    TFSDM& s = *FSDM;
    QPointer<TFLCTuru> kind;
    if (OpenModal(kind) == QDialog::Rejected) return false;
    TDDSet& list = *form.tDBG;
    if (!list.active() || list.isEmpty())
        throw Error(s.Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    const QString templateName = form.objectName().left(8) + QStringLiteral(".Lst");
    const QString title = form.Panel1Caption->text();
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
    for (TField* f : list.fields())
        f->visible = model->columnOfField(f->fieldName()) >= 0;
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

// A detail dataset opened for a print with its controls disabled; closed again afterwards when
// it was not open before, so a detail the user is looking at stays as it is.
class PrintDetail {
public:
    explicit PrintDetail(TDataSource* source) : m_ds(source ? source->dataSet() : nullptr) {
        if (!m_ds) return;
        m_wasOpen = m_ds->active();
        m_ds->disableControls();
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

bool PrintStdFormRecord(TFStdAdo& form) {
    const RecordFormChoice choice = ChooseRecordForm(form.objectName());
    if (!choice.chosen) return false;
    TDDSet& master = *form.tDBG;
    master.disableControls();
    struct Restore {
        TDDSet& master;
        ~Restore() { master.enableControls(); }
    } restore{master};
    const PrintDetail detail1(form.dsRDBD);
    const PrintDetail detail2(form.dsDBD);
    if (choice.useDesign == QLatin1String("1")) {
        if (QFileInfo::exists(homePath(QStringLiteral("FRF/") + choice.stem + QStringLiteral(".FRF"))))
            RunOldDesignedRecordReport(choice.stem + QStringLiteral(".FRF"),
                                       {&master, detail1.dataSet(), detail2.dataSet(), nullptr}, false);
        else
            RunDesignedRecordReport(
                choice.stem + QStringLiteral(".FR3"),
                {&master, detail1.dataSet(), detail2.dataSet(), nullptr, nullptr, nullptr}, false);
        return true;
    }
    TDDSet* lines = detail2.dataSet() ? detail2.dataSet() : detail1.dataSet() ? detail1.dataSet() : &master;
    return RunTextReport(choice.stem + QStringLiteral(".Rpf"), &master, lines);
}

} // namespace tavio
