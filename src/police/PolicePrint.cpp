#include "police/PolicePrint.h"

#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/reports/ReportOutputs.h"
#include "framework/reports/TFLCTuru.h"
#include "framework/reports/TextReport.h"
#include "framework/rights/FormOpening.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPrinter>

namespace tavio {

namespace {
const QString templateName = QStringLiteral("FPolis.Lst");
}

bool PrintPoliceList(TDDSet& list, const TDBGrid& grid) {
    TFSDM& s = *FSDM;
    QPointer<TFLCTuru> kind;
    if (OpenModal(kind) == QDialog::Rejected) return false;
    if (!list.active() || list.isEmpty())
        throw Error(s.Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    try {
        ReadTemplate(templateName);
    } catch (const Error&) {
        WriteListTemplate(GridColumns(grid), templateName, QStringLiteral("Polis Listesi"),
                          QStringLiteral(" Kestrom"));
    }
    if (!s.AskYesNoCancel(u' ' + s.Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return false;
    list.disableControls();
    reportSession().ReportTitle.clear();
    try {
        const bool done = RunTextReport(templateName, &list, &list);
        list.enableControls();
        return done;
    } catch (...) {
        list.enableControls();
        throw;
    }
}

void PrintWarnings(const QPlainTextEdit& warnings, QPrinter& printer) {
    printer.setDocName(QStringLiteral("Uyari Listesi"));
    warnings.document()->print(&printer);
}

} // namespace tavio
