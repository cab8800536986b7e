#include "framework/reports/StdFormPrinting.h"

#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/TFStdAdo.h"
#include "framework/reports/ReportOutputs.h"
#include "framework/reports/TFLCTuru.h"
#include "framework/reports/TextReport.h"
#include "framework/rights/FormOpening.h"
#include "framework/session/TFSDM.h"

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

} // namespace tavio
