/*
 * Turns laid-out report pages into paint calls and sends them to a printer, a PDF file or the
 * print preview. layoutOf derives a QPageLayout from a page's millimetre size. drawPages walks the
 * pages and switches the layout before each new sheet. paintReportPage draws one page's items
 * after scaling report units to the device. The preview and printReportWithDialog both end in
 * printReport, while exportReportPdf runs the same drawPages on a QPdfWriter inside a QSaveFile.
 */
#include "framework/reportscreens/ReportOutput.h"

#include "framework/reports/ReportEngine.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace tavio {

namespace {

// Report coordinates are pixels at this resolution and every target scales from it; a 1200 dpi
// printer, for example, gets a painter scale of 12.5.
constexpr double ReportDpi = 96.0;

// The size is kept exact, with no rounding to a standard paper. Orientation comes from comparing
// the sides: 297×210 mm becomes a 210×297 portrait sheet turned to landscape, and a square page
// stays portrait.
QPageLayout layoutOf(const RenderedPage& page) {
    const QPageSize size(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    const bool landscape = page.widthMm > page.heightMm;
    // A landscape sheet is the portrait size turned.
    const QPageSize portrait = landscape ? QPageSize(QSizeF(page.heightMm, page.widthMm),
                                                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                                         : size;
    return QPageLayout(portrait, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// The first page's layout must already be on the device before the painter began. Each later page
// gets its own layout before newPage, so pages of different sizes or orientations can follow one
// another.
void drawPages(const RenderedReport& report, QPagedPaintDevice& device, QPainter& painter, double dpi) {
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutOf(report.pages[i]));
            device.newPage();
        }
        paintReportPage(painter, report.pages[i], dpi);
    }
}

} // namespace

void paintReportPage(QPainter& painter, const RenderedPage& page, double deviceDpi) {
    // restore at the end undoes the scale and the render hint, so the caller's painter is left as
    // it was.
    painter.save();
    const double scale = deviceDpi / ReportDpi;
    painter.scale(scale, scale);
    // Fonts are sized by the device's resolution before the painter's scale applies.
    const double fontScale = ReportDpi / deviceDpi;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const RenderedItem& it : page.items) {
        const ReportObject& o = *it.object;
        QPen pen(o.color);
        pen.setWidthF(o.lineWidth);
        switch (o.kind) {
        case ObjectKind::Line:
            painter.setPen(pen);
            // A line runs along its rect's diagonal, so a zero-height rect gives a horizontal
            // line.
            painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case ObjectKind::Rect:
            painter.setPen(pen);
            painter.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(it.rect);
            break;
        case ObjectKind::Picture:
            if (!it.picture.isNull()) {
                // The picture keeps its aspect ratio and is fitted into the rect, anchored at its
                // top-left; a frame, when set, still follows the whole rect.
                const QSizeF fitted = QSizeF(it.picture.size()).scaled(it.rect.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(it.rect.topLeft(), fitted), it.picture);
            }
            if (o.frame) {
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(it.rect);
            }
            break;
        case ObjectKind::CheckBox: {
            // The box is a square of the rect's shorter side at its top-left, and a checked box
            // gets an X across it.
            const double side = std::min(it.rect.width(), it.rect.height());
            const QRectF box(it.rect.topLeft(), QSizeF(side, side));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            if (it.checked) {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.bottomLeft(), box.topRight());
            }
            break;
        }
        case ObjectKind::Text: {
            // Fill and frame are drawn even when the text is empty.
            if (o.fill.isValid()) painter.fillRect(it.rect, o.fill);
            if (o.frame) {
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(it.rect);
            }
            if (it.text.isEmpty()) break;
            QFont font(o.fontFamily);
            // Worked: a 10 pt font on a 1200 dpi device is set to 0.8 pt, which the painter's 12.5
            // scale brings back to 10 pt on paper.
            font.setPointSizeF(o.fontSize * fontScale);
            font.setBold(o.bold);
            font.setItalic(o.italic);
            painter.setFont(font);
            painter.setPen(o.color);
            // Two report units of padding on each side keep the text off the frame.
            const QRectF inner = it.rect.adjusted(2, 0, -2, 0);
            int flags = int(o.align);
            if (o.wordWrap) flags |= Qt::TextWordWrap;
            painter.drawText(inner, flags, it.text);
            break;
        }
        }
    }
    painter.restore();
}

void printReport(const RenderedReport& report, QPrinter& printer) {
    // An empty report prints nothing and never opens a painter.
    if (report.pages.empty()) return;
    // The first page's layout has to be set before begin(); drawPages sets the layouts of the
    // rest.
    printer.setPageLayout(layoutOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("Yazıcı açılamadı."));
    drawPages(report, printer, painter, printer.resolution());
    painter.end();
    // The desktop's print dialog may have printed into a file (PDF): the owner's alone.
    if (!printer.outputFileName().isEmpty()) makePrivateFile(printer.outputFileName());
}

void exportReportPdf(const RenderedReport& report, const QString& path) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so a throw before
    // commit leaves no file behind.
    QSaveFile file(path);
    if (!openOwnerOnly(file)) throw Error(path + QStringLiteral(" yazılamadı: ") + file.errorString());
    {
        QPdfWriter pdf(&file);
        // The PDF is drawn at 288 dpi, three times the report resolution.
        pdf.setResolution(int(ReportDpi) * 3);
        pdf.setCreator(applicationTitle());
        if (!report.pages.empty()) pdf.setPageLayout(layoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&pdf)) throw Error(path + QStringLiteral(" yazılamadı."));
        drawPages(report, pdf, painter, pdf.resolution());
        painter.end();
    }
    if (!file.commit()) throw Error(path + QStringLiteral(" yazılamadı: ") + file.errorString());
}

void previewReport(const RenderedReport& report, const QString& caption, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (!report.pages.empty()) printer.setPageLayout(layoutOf(report.pages.front()));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(caption.isEmpty() ? QStringLiteral("Önizleme") : caption);
    dialog.resize(1000, 760);
    // The preview calls this whenever it needs the pages again. Capturing the report by reference
    // holds because the modal dialog is done before this function returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) { printReport(report, *p); });
    interaction().execDialog(dialog);
}

void printReportWithDialog(const RenderedReport& report, bool withDialog, const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    if (!report.pages.empty()) printer.setPageLayout(layoutOf(report.pages.front()));
    // The dialog is forced when no printer name is set, given or default. Cancelling it prints
    // nothing and raises no error.
    if (withDialog || printer.printerName().isEmpty()) {
        QPrintDialog dialog(&printer);
        dialog.setObjectName(QStringLiteral("ReportPrintDialog"));
        if (interaction().execDialog(dialog) != QDialog::Accepted) return;
    }
    printReport(report, printer);
}

} // namespace tavio
