#pragma once
// The text outputs of a report: the preview dialog, the plain-text printer and the text file.
#include <QStringList>

namespace tavio {

// Shows the lines in the output dialog, captioned with the template name.
void ShowReportPreview(const QStringList& lines, const QString& caption);
// Chooses the printer (the dialog when printerName names none) and prints the lines as plain
// text. False when cancelled or when the printer refused the job (said in a message).
bool PrintLinesToDosPrinter(const QStringList& lines, const QString& pageHeader1, const QString& pageHeader2,
                            const QString& printerName);
// Asks for a file name under Text/ and saves the lines there. False when cancelled.
bool SaveLinesAsTextFile(const QStringList& lines);

} // namespace tavio
