/*
 * Sends the lines of a filled text report to one of three places: the output dialog, a plain-text
 * printer, or a text file under the home Text folder. The functions share no state; cancelling
 * gives false, and a failed file write is thrown as an Error.
 */
#include "framework/reportscreens/TextOutputs.h"

#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/PlainTextPrint.h"
#include "framework/reportscreens/TFCikti.h"
#include "framework/reportscreens/TFDosCikti.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QFileInfo>

namespace tavio {

void ShowReportPreview(const QStringList& lines, const QString& caption) {
    TFCikti dialog;
    dialog.setCaption(caption);
    dialog.setLines(lines);
    interaction().execDialog(dialog);
}

bool PrintLinesToDosPrinter(const QStringList& lines, const QString& pageHeader1, const QString& pageHeader2,
                            const QString& printerName) {
    TFDosCikti dialog;
    // The printer dialog opens only when printerName selects no printer; cancelling it ends the
    // job with false before anything is printed.
    if (!dialog.selectPrinter(printerName) && interaction().execDialog(dialog) != QDialog::Accepted)
        return false;
    const QString printer = dialog.PCB->currentText();
    // An accepted dialog can still leave the printer box empty, so this stops with a warning
    // instead of printing to no printer.
    if (printer.isEmpty()) {
        FSDM->ShowWarning(QStringLiteral("Yazıcı seçilmedi; yazdırılmadı."));
        return false;
    }
    return PrintPlainText(lines, pageHeader1, pageHeader2, printer);
}

bool SaveLinesAsTextFile(const QStringList& lines) {
    const QString folder = homePath(QStringLiteral("Text"));
    ensurePrivateFolder(folder);
    const QString path = interaction().saveFileName(QStringLiteral("Kaydet"), folder,
                                                    QStringLiteral("Text (*.txt)"), QStringLiteral("Txt"));
    if (path.isEmpty()) return false;
    // "Dosyaya Ekle": the report goes after what the file already holds.
    const QStringList held = QFileInfo::exists(path) ? ReadCp1254Lines(path) : QStringList();
    // A failed write is thrown, not returned, so false from here means only that no file name was
    // chosen.
    if (!WriteCp1254Lines(path, held + lines)) throw Error(QStringLiteral("Dosya yazılamadı: ") + path);
    return true;
}

} // namespace tavio
