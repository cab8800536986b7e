// Designed reports and spreadsheets: a grouped list report of 10,000 rows laid out and written
// as PDF, and 100,000 rows written as xlsx, each against writing the same rows as plain CSV.
// Peak memory is measured per part in a child run of this program. To show how much of the xlsx
// time is the spreadsheet library's own, the same cells, made ready in memory beforehand, are
// also written straight through the library, as the export sets it up.
#include "BenchSupport.h"
#include "framework/reports/ListDesign.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reports/ReportEngine.h"
#include "framework/reports/TableCursor.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/ReportOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <xlsxwriter.h>

using namespace tavio;

namespace {

// Builds n rows in memory. The group changes every 250 rows (i = 600 gives "Grup 002"), rooms
// cycle from 100 to 399, each row is one hour after the last, persons run 1 to 4, and amounts run
// 100.00 to 220.00 in steps of 1.25.
TableCursor makeRows(int n) {
    TableCursor rows({{QStringLiteral("GRUP"), ReportFieldKind::Text},
                      {QStringLiteral("ADI"), ReportFieldKind::Text},
                      {QStringLiteral("ODANO"), ReportFieldKind::Text},
                      {QStringLiteral("GTARIH"), ReportFieldKind::DateTime},
                      {QStringLiteral("KISI"), ReportFieldKind::Integer},
                      {QStringLiteral("TUTAR"), ReportFieldKind::Float}});
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int i = 0; i < n; ++i)
        rows.addRow({QStringLiteral("Grup %1").arg(i / 250, 3, 10, QLatin1Char('0')),
                     QStringLiteral("Misafir Adı %1").arg(i), QString::number(100 + i % 300),
                     start.addSecs(qint64(i) * 3600), 1 + i % 4, 100.0 + (i % 97) * 1.25});
    return rows;
}

ReportDesign listDesign(const ReportCursor& rows) {
    const QStringList lines = {
        QStringLiteral("Kestrom"),
        QString(),
        QStringLiteral("        KONAKLAMA LİSTESİ"),
        QString(),
        QStringLiteral(" Grup       Adı                  Oda   Giriş      Kişi   Tutar      "),
        QStringLiteral(" ---------- -------------------- ----- ---------- ------ -----------"),
        QStringLiteral("{[^GRUP    ] [ADI               ] [ODA] [GTARIH  ] [+KISI] [$TUTAR   ]}"),
        QStringLiteral(">>>>>>>>>")};
    // The template lines are parsed against the cursor's fields, then applied onto the built-in
    // base design along with the given texts.
    ReportDesign d = builtInBaseDesign();
    applyListTemplate(d, parseListTemplate(lines, &rows), &rows,
                      ListDesignTexts{QStringLiteral("BENCH"), QString(), QStringLiteral("Deneme Otel")});
    return d;
}

// Writes each row as semicolon-joined field texts, with no header or quoting. Output is batched
// and flushed whenever the buffer passes 64 KiB, with the rest written at the end. An unopenable
// file ends the process with 2.
void writeCsv(ReportCursor& rows, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) std::exit(2);
    QByteArray buffer;
    // Rewinds the cursor first, so the same cursor can be written again on every run.
    for (rows.first(); !rows.eof(); rows.next()) {
        QString line;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            if (c) line += u';';
            line += rows.text(c);
        }
        line += u'\n';
        buffer += line.toUtf8();
        if (buffer.size() > (1 << 16)) {
            f.write(buffer);
            buffer.clear();
        }
    }
    f.write(buffer);
}

void writePdf(ReportCursor& rows, const QString& path, int* pages) {
    ReportEngine engine(listDesign(rows));
    engine.bind(QStringLiteral("frDB"), &rows);
    // The whole report is laid out in memory before export; its page count goes into the summary.
    const RenderedReport report = engine.run();
    *pages = int(report.pages.size());
    exportReportPdf(report, path);
}

void writeXlsx(ReportCursor& rows, const QString& path) {
    writeExcelFile(path, rows,
                   ExcelSheet{QStringLiteral("Kestrom"), QStringLiteral("Konaklama Listesi"),
                              QStringLiteral("Deneme Otel"), QDateTime::currentDateTime(),
                              rows.fieldCount()});
}

// The rows' cells as the library takes them: texts in UTF-8, numbers, and dates as spreadsheet
// day numbers.
struct ReadyCells {
    int rows = 0, columns = 0;
    // One kind per column. texts holds the Text cells and numbers holds all other cells, each in
    // row-major order, so readers must walk rows and columns in that same order to pair them up.
    std::vector<ReportFieldKind> kinds;
    std::vector<QByteArray> texts;
    std::vector<double> numbers;
};

ReadyCells readyCells(ReportCursor& rows) {
    ReadyCells cells;
    cells.rows = rows.recordCount();
    cells.columns = rows.fieldCount();
    for (int c = 0; c < cells.columns; ++c)
        cells.kinds.push_back(rows.fieldKind(c));
    for (rows.first(); !rows.eof(); rows.next())
        for (int c = 0; c < cells.columns; ++c) {
            if (cells.kinds[size_t(c)] == ReportFieldKind::Text) {
                cells.texts.push_back(rows.text(c).toUtf8());
            } else if (cells.kinds[size_t(c)] == ReportFieldKind::DateTime) {
                const QDateTime dt = rows.dateTime(c);
                // Only whole seconds are kept; lxw_datetime_to_excel_datetime turns the parts into
                // a day number, with the time of day as the fraction.
                lxw_datetime x{dt.date().year(), dt.date().month(),  dt.date().day(),
                               dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                cells.numbers.push_back(lxw_datetime_to_excel_datetime(&x));
            } else {
                cells.numbers.push_back(rows.number(c));
            }
        }
    return cells;
}

// The cells written with the library alone, in the export's mode: rows streamed through a
// 256 KiB buffer, dates with a date format.
void writeXlsxLibraryAlone(const ReadyCells& cells, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Kept in a variable that lives until the workbook is closed, because options.tmpdir only
    // points at its buffer.
    QByteArray tmpDir = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // Constant-memory mode flushes each row as it is written, so rows must arrive in ascending
    // order, as the loop below gives them.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir.data();
    lxw_workbook* wb = workbook_new_opt(name.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Kestrom");
    constexpr size_t size = 256 << 10;
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    // Gives the worksheet's temporary file a 256 KiB stdio buffer; the buffer is freed only at
    // function end, after workbook_close has finished writing through it.
    setvbuf(ws->optimize_tmpfile, buffer.get(), _IOFBF, size);
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
    size_t text = 0, number = 0;
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.columns; ++c) {
            // Zero-based index 5, so the first data row lands on the sixth sheet row.
            const auto row = lxw_row_t(r + 5);
            switch (cells.kinds[size_t(c)]) {
            case ReportFieldKind::Text:
                worksheet_write_string(ws, row, lxw_col_t(c), cells.texts[text++].constData(), nullptr);
                break;
            case ReportFieldKind::DateTime:
                worksheet_write_number(ws, row, lxw_col_t(c), cells.numbers[number++], dateTime);
                break;
            default:
                worksheet_write_number(ws, row, lxw_col_t(c), cells.numbers[number++], nullptr);
            }
        }
    // workbook_close writes the file out; an error ends the process with 2.
    if (workbook_close(wb) != LXW_NO_ERROR) std::exit(2);
}

// One part alone, for its peak memory.
int runPart(const QString& part, int n, const QString& out) {
    // The rows are built inside the child, so its peak includes them; any part name other than pdf
    // or xlsx writes CSV.
    TableCursor rows = makeRows(n);
    int pages = 0;
    if (part == QLatin1String("pdf"))
        writePdf(rows, out, &pages);
    else if (part == QLatin1String("xlsx"))
        writeXlsx(rows, out);
    else
        writeCsv(rows, out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform when none is set, so QGuiApplication can start without
    // a display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The child form used by peak: --part, a name, a row count and a file; it returns before any
    // timing.
    if (args.size() >= 5 && args[1] == QLatin1String("--part"))
        return runPart(args[2], args[3].toInt(), args[4]);

    const bool small = bench::smoke(argc, argv);
    const int pdfRows = small ? 500 : 10000;
    const int xlsxRows = small ? 5000 : 100000;
    const int runs = small ? 1 : 5;
    QTemporaryDir dir;
    const auto file = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    // A child that exits non-zero is printed as a peak of -1 MiB.
    const auto peak = [&](const char* part, int n, const char* out) {
        int code = 0;
        const double mib = bench::runMeasuringPeakMiB(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--part"), QLatin1String(part), QString::number(n), file(out)}, &code);
        return code == 0 ? mib : -1.0;
    };

    TableCursor pdfSet = makeRows(pdfRows);
    int pages = 0;
    // The same cursor is reused across runs, and each writer rewinds it.
    const double pdfMs = bench::medianMs(runs, [&] { writePdf(pdfSet, file("list.pdf"), &pages); });
    const double pdfCsvMs = bench::medianMs(runs, [&] { writeCsv(pdfSet, file("list.csv")); });
    std::printf("Grouped designed list report, %d rows, %d pages (median of %d runs)\n", pdfRows, pages,
                runs);
    std::printf("  layout + PDF %9.1f ms  peak %6.1f MiB  (%lld bytes)  goal: under 3000 ms\n", pdfMs,
                peak("pdf", pdfRows, "p.pdf"), qint64(QFileInfo(file("list.pdf")).size()));
    std::printf("  plain CSV    %9.1f ms  peak %6.1f MiB  ratio PDF/CSV %.1f\n", pdfCsvMs,
                peak("csv", pdfRows, "p.csv"), pdfMs / pdfCsvMs);

    TableCursor xlsxSet = makeRows(xlsxRows);
    // Converted once in advance, so the library-alone run times only the writing.
    const ReadyCells ready = readyCells(xlsxSet);
    const std::vector<double> ms =
        bench::interleavedMediansMs(runs, {[&] { writeXlsx(xlsxSet, file("list.xlsx")); },
                                           [&] { writeXlsxLibraryAlone(ready, file("alone.xlsx")); },
                                           [&] { writeCsv(xlsxSet, file("big.csv")); }});
    const double xlsxMs = ms[0], aloneMs = ms[1], csvMs = ms[2];
    const double xlsxPeak = peak("xlsx", xlsxRows, "x.xlsx");
    const double csvPeak = peak("csv", xlsxRows, "x.csv");
    std::printf("Spreadsheet export, %d rows x %d columns\n", xlsxRows, xlsxSet.fieldCount());
    std::printf("  xlsx      %9.1f ms  peak %6.1f MiB\n", xlsxMs, xlsxPeak);
    std::printf("  plain CSV %9.1f ms  peak %6.1f MiB\n", csvMs, csvPeak);
    std::printf("  ratio xlsx/CSV time %.2f (goal: at most 3)  memory %.2f\n", xlsxMs / csvMs,
                xlsxPeak / csvPeak);
    std::printf("  the library alone, cells ready in memory %9.1f ms: ratio to CSV %.2f\n", aloneMs,
                aloneMs / csvMs);
    return 0;
}
