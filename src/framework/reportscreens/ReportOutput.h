#pragma once
// Drawing laid-out pages: on any painter, into a PDF file, on a printer, in the print preview.
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace tavio {

struct RenderedPage;
struct RenderedReport;

// Draws a page with the painter's origin at the paper's corner; deviceDpi is the resolution of
// the painter's device (the painter is scaled from report units to it).
void paintReportPage(QPainter& painter, const RenderedPage& page, double deviceDpi);
// Draws every page on an open printer, one page per sheet, each in its own paper size.
void printReport(const RenderedReport& report, QPrinter& printer);
// Writes the report as a PDF file; a failure leaves no file and throws Error.
void exportReportPdf(const RenderedReport& report, const QString& path);
// The print preview window, modal, through the program's interaction.
void previewReport(const RenderedReport& report, const QString& caption, QWidget* parent = nullptr);
// Printing with the print dialog (withDialog) or at once on the default printer.
void printReportWithDialog(const RenderedReport& report, bool withDialog, const QString& printerName = {});

} // namespace tavio
