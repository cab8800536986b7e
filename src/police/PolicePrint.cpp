/*
 * Prints the police notification form's two outputs. PrintPoliceList asks for the output kind and
 * refuses a closed or empty list. It rebuilds the list template from the grid's columns when
 * reading the stored one throws, asks the user to confirm, then runs the text report over the list
 * with the list's controls disabled. The one-argument PrintWarnings checks that there is text,
 * shows the print dialog and hands the chosen printer to the two-argument overload, which paints a
 * clone of the warnings document page by page.
 */
#include "police/PolicePrint.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/FormOpening.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <memory>

namespace tavio {

namespace {
const QString templateName = QStringLiteral("FPolis.Lst");
}

bool PrintPoliceList(TDDSet& list, const TDBGrid& grid) {
    TFSDM& s = *FSDM;
    QPointer<TFLCTuru> kind;
    // The output kind dialog comes first, so cancelling it returns false before the list is even
    // checked.
    if (OpenModal(kind) == QDialog::Rejected) return false;
    if (!list.active() || list.isEmpty())
        throw Error(s.Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    try {
        ReadTemplate(templateName);
    } catch (const Error&) {
        // A template that cannot be read is written from the grid's current columns under the same
        // name, so the report below has one to run.
        WriteListTemplate(GridColumns(grid), templateName, QStringLiteral("Polis Listesi"),
                          QStringLiteral(" Kestrom"));
    }
    if (!s.AskYesNoCancel(u' ' + s.Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return false;
    // Controls stay disabled while the report walks the list; both the normal path and the
    // exception path re-enable them before leaving.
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

bool PrintWarnings(const QPlainTextEdit& warnings) {
    if (warnings.document()->isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Yazdırılacak uyarı yok."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, warnings.window());
    dialog.setObjectName(QStringLiteral("UyariYazdir"));
    dialog.setWindowTitle(QStringLiteral("Uyarı Listesini Yazdır"));
    if (interaction().execDialog(dialog) != QDialog::Accepted) return false;
    PrintWarnings(warnings, printer);
    return true;
}

void PrintWarnings(const QPlainTextEdit& warnings, QPrinter& printer) {
    printer.setDocName(QStringLiteral("Uyari Listesi"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The causes are told apart in order: a PDF file that could not be written, then a machine
        // with no printers at all, then a named printer that would not open.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            throw Error(QStringLiteral("PDF dosyası yazılamadı: ") + printer.outputFileName() +
                        QStringLiteral("; uyarı listesi yazdırılamadı."));
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            throw Error(QStringLiteral("Bu bilgisayarda tanımlı bir yazıcı yok; uyarı listesi yazdırılamadı. "
                                       "Yazdırma penceresinde bir PDF dosyası seçerek yazdırabilirsiniz."));
        throw Error(QStringLiteral("Yazıcı açılamadı: ") + printer.printerName() +
                    QStringLiteral("; uyarı listesi yazdırılamadı."));
    }
    // The text laid out on the printer's page, one page after another.
    std::unique_ptr<QTextDocument> doc(warnings.document()->clone());
    // Laying out the clone against the printer sizes its pages for the printer's resolution and
    // leaves the shown widget's own document untouched.
    doc->documentLayout()->setPaintDevice(&printer);
    const QRect page = painter.viewport();
    doc->setPageSize(page.size());
    for (int i = 0; i < doc->pageCount(); ++i) {
        if (i > 0) printer.newPage();
        painter.save();
        // Each page is drawn by shifting the painter up by i page heights and clipping to that
        // band; e.g. with a 6000-unit-high viewport, i=1 draws document y 6000 to 12000 at the top
        // of the second sheet.
        painter.translate(0, -i * page.height());
        doc->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    painter.end();
}

} // namespace tavio
