#include "framework/reportscreens/ExcelExport.h"

#include "framework/data/TDDSet.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/reports/FilterReport.h"
#include "framework/reports/ReportSession.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/file.h>
#include <xlsxwriter.h>

namespace tavio {

std::function<void(const QString&)> openSpreadsheet = openWithDesktop;

QString ExcelColumnLetters(int n) {
    if (n <= 0) return QStringLiteral("A");
    if (n >= 703) return QStringLiteral("ZZ");
    const auto letter = [](int i) { return QChar(u'A' + i - 1); };
    if (n <= 26) return letter(n);
    const int rest = n % 26;
    QString s;
    s += letter(rest == 0 ? n / 26 - 1 : n / 26);
    s += rest == 0 ? QChar(u'Z') : letter(rest);
    return s;
}

namespace {

lxw_datetime toLxw(const QDateTime& dt) {
    int year = 0, month = 0, day = 0;
    dt.date().getDate(&year, &month, &day); // one calendar conversion for the three
    const QTime t = dt.time();
    return lxw_datetime{year, month, day, t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

QString safeSheetName(const QString& name) {
    QString s = name.left(31);
    for (QChar& c : s)
        if (QStringView(u"[]:*?/\\").contains(c)) c = u'_';
    if (s.startsWith(u'\'')) s[0] = u'_';
    return s.trimmed().isEmpty() ? QStringLiteral("Sayfa1") : s;
}

// At least as many characters as QString::number(d, 'f', decimals) gives, found without printing
// it: a sign, the digits of the whole part plus one, and the decimals. INT_MAX when the number is
// too large (or no number) to bound this way.
int numberWidthBound(double d, int decimals) {
    const double magnitude = std::fabs(d);
    if (!(magnitude < 1e15)) return INT_MAX;
    int digits = 1;
    for (quint64 n = quint64(magnitude) + 1; n >= 10; n /= 10)
        ++digits;
    return (std::signbit(d) ? 1 : 0) + digits + (decimals > 0 ? decimals + 1 : 0);
}

// The text in UTF-8, NUL-terminated, as QString::toUtf8 gives it, written into a buffer that is
// kept from cell to cell. Text with a lone surrogate is left to QString::toUtf8, which writes
// "?" for it.
const char* utf8(const QString& text, QByteArray& buffer) {
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    buffer.resize(encoder.requiredSpace(text.size()) + 1);
    char* end = encoder.appendToBuffer(buffer.data(), text);
    if (encoder.hasError()) {
        buffer = text.toUtf8();
        return buffer.constData();
    }
    *end = '\0';
    return buffer.constData();
}

void check(lxw_error e, const QString& path) {
    if (e != LXW_NO_ERROR)
        throw Error(path + QStringLiteral(" yazılamadı: ") + QString::fromUtf8(lxw_strerror(e)));
}

// Removes the unfinished file unless it was put in place.
struct PartialFile {
    QString path;
    bool placed = false;
    ~PartialFile() {
        if (!placed) QFile::remove(path);
    }
};

// Closes the workbook when a write fails.
struct Workbook {
    lxw_workbook* wb = nullptr;
    // The buffer of the sheet's streamed rows; the library closes that file only when the
    // workbook is closed.
    std::unique_ptr<char[]> rowBuffer;
    ~Workbook() {
        if (wb) workbook_close(wb);
    }
    lxw_error close() {
        lxw_error e = workbook_close(wb);
        wb = nullptr;
        return e;
    }
};

} // namespace

void RemoveSpreadsheetLeftovers(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
        QFile part(dir.filePath(name));
        if (!part.open(QIODevice::ReadOnly)) continue;
        // A file an export is still writing is locked by it.
        if (::flock(part.handle(), LOCK_EX | LOCK_NB) == 0) part.remove();
    }
}

void writeExcelFile(const QString& path, ReportCursor& rows, const ExcelSheet& sheet, std::vector<int> fields,
                    const QStringList& titles) {
    // The rows go into a file of this run beside the old one, readable by its owner only, locked
    // while it is written (so a start of the program removes it only when its writer is gone), and
    // then renamed over the old file in one step.
    const QString partial =
        path + u'.' + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".part");
    PartialFile unfinished{partial};
    QFile lock(partial);
    if (!openOwnerOnly(lock, QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(path + QStringLiteral(" yazılamadı: ") + lock.errorString());
    ::flock(lock.handle(), LOCK_EX | LOCK_NB);
    const QByteArray partialName = QFile::encodeName(partial);
    const QByteArray tmpDir = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // Rows are streamed rather than kept for a shared-string table: far less memory, and fewer
    // instructions too.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    Workbook book;
    book.wb = workbook_new_opt(partialName.constData(), &options);
    if (!book.wb) throw Error(path + QStringLiteral(" yazılamadı."));
    lxw_workbook* wb = book.wb;
    lxw_worksheet* ws = workbook_add_worksheet(wb, safeSheetName(sheet.sheetName).toUtf8().constData());
    if (!ws) throw Error(path + QStringLiteral(" yazılamadı: sayfa adı geçersiz."));
    // The rows go to a temporary file that is copied into the package at the end; a large buffer
    // writes and reads it back in a few calls in place of thousands.
    if (ws->optimize_tmpfile) {
        constexpr size_t size = 256 << 10;
        book.rowBuffer = std::make_unique_for_overwrite<char[]>(size);
        setvbuf(ws->optimize_tmpfile, book.rowBuffer.get(), _IOFBF, size);
    }

    lxw_format* small = workbook_add_format(wb);
    format_set_font_size(small, 8);
    lxw_format* smallDate = workbook_add_format(wb);
    format_set_font_size(smallDate, 8);
    format_set_align(smallDate, LXW_ALIGN_RIGHT);
    format_set_num_format(smallDate, "dd.mm.yyyy");
    lxw_format* smallTime = workbook_add_format(wb);
    format_set_font_size(smallTime, 8);
    format_set_align(smallTime, LXW_ALIGN_RIGHT);
    format_set_num_format(smallTime, "hh:mm:ss");
    lxw_format* titleFormat = workbook_add_format(wb);
    format_set_font_size(titleFormat, 14);
    format_set_font_color(titleFormat, 0x000080);
    format_set_align(titleFormat, LXW_ALIGN_CENTER);
    format_set_align(titleFormat, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* columnTitle = workbook_add_format(wb);
    format_set_bold(columnTitle);
    format_set_bottom(columnTitle, LXW_BORDER_THIN);
    if (sheet.backgroundColours) {
        // The colours of the list screens: the filter row's yellow and the grid's grey.
        format_set_bg_color(titleFormat, 0xFCFDC8);
        format_set_bg_color(columnTitle, 0xE6E6E6);
    }
    lxw_format* dateCell = workbook_add_format(wb);
    format_set_num_format(dateCell, "dd.mm.yyyy");
    lxw_format* dateTimeCell = workbook_add_format(wb);
    format_set_num_format(dateTimeCell, "dd.mm.yyyy hh:mm:ss");
    lxw_format* timeCell = workbook_add_format(wb);
    format_set_num_format(timeCell, "hh:mm:ss");

    // The heading block: rows 1 to 3.
    const int last = std::max(1, sheet.lastColumn) - 1;
    // Rows are written in order: the file is streamed row by row.
    lxw_datetime now = toLxw(sheet.now);
    check(worksheet_set_row(ws, 0, LXW_DEF_ROW_HEIGHT, small), path);
    if (last > 0) check(worksheet_write_string(ws, 0, 0, "Kestrom", small), path);
    check(worksheet_write_datetime(ws, 0, lxw_col_t(last), &now, smallDate), path);
    check(worksheet_set_row(ws, 1, LXW_DEF_ROW_HEIGHT, small), path);
    if (last > 0) check(worksheet_write_string(ws, 1, 0, sheet.hotelName.toUtf8().constData(), small), path);
    check(worksheet_write_datetime(ws, 1, lxw_col_t(last), &now, smallTime), path);
    check(worksheet_set_row(ws, 2, 20, titleFormat), path);
    const QByteArray title = sheet.title.trimmed().toUtf8();
    if (last > 0)
        check(worksheet_merge_range(ws, 2, 0, 2, lxw_col_t(last), title.constData(), titleFormat), path);
    else
        check(worksheet_write_string(ws, 2, 0, title.constData(), titleFormat), path);

    // Column titles and rows.
    if (fields.empty())
        for (int f = 0; f < rows.fieldCount(); ++f)
            fields.push_back(f);
    const int columns = int(fields.size());
    std::vector<int> widths(fields.size(), 0);
    std::vector<ReportFieldKind> kinds;
    const lxw_row_t titleRow = ExcelTitleRow - 1;
    for (int c = 0; c < columns; ++c) {
        const QString t = c < titles.size() ? titles[c] : rows.fieldName(fields[size_t(c)]);
        widths[size_t(c)] = int(t.size());
        kinds.push_back(rows.fieldKind(fields[size_t(c)]));
        check(worksheet_write_string(ws, titleRow, lxw_col_t(c), t.toUtf8().constData(), columnTitle), path);
    }
    rows.disableControls();
    struct Enable {
        ReportCursor& rows;
        ~Enable() { rows.enableControls(); }
    } enable{rows};
    QByteArray encoded;
    lxw_row_t row = titleRow;
    for (rows.first(); !rows.eof(); rows.next()) {
        ++row;
        for (int c = 0; c < columns; ++c) {
            const int f = fields[size_t(c)];
            if (rows.isNull(f)) continue;
            const ReportFieldKind k = kinds[size_t(c)];
            int width = 0;
            lxw_error e = LXW_NO_ERROR;
            if (isNumericKind(k)) {
                const double d = rows.number(f);
                e = worksheet_write_number(ws, row, lxw_col_t(c), d, nullptr);
                const int decimals = k != ReportFieldKind::Float && k != ReportFieldKind::Currency ? 0 : 2;
                // Only a number that might be wider than the column so far is printed to measure it.
                if (numberWidthBound(d, decimals) > widths[size_t(c)])
                    width = int(QString::number(d, 'f', decimals).size());
            } else if (k == ReportFieldKind::Boolean) {
                const QString t = rows.text(f);
                e = worksheet_write_boolean(ws, row, lxw_col_t(c),
                                            t == QLatin1String("1") || t == QLatin1String("-1") ||
                                                t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0,
                                            nullptr);
                width = 5;
            } else if (k == ReportFieldKind::Date || k == ReportFieldKind::DateTime ||
                       k == ReportFieldKind::Time) {
                const QDateTime dt = rows.dateTime(f);
                if (!dt.isValid()) continue;
                lxw_datetime x = toLxw(dt);
                lxw_format* fmt = k == ReportFieldKind::Time ? timeCell
                                  : dt.time() == QTime(0, 0) ? dateCell
                                                             : dateTimeCell;
                e = worksheet_write_datetime(ws, row, lxw_col_t(c), &x, fmt);
                width = fmt == dateTimeCell ? 19 : 10;
            } else {
                const QString t = rows.text(f);
                e = worksheet_write_string(ws, row, lxw_col_t(c), utf8(t, encoded), nullptr);
                width = int(t.size());
            }
            check(e, path);
            if (width > widths[size_t(c)]) widths[size_t(c)] = width;
        }
    }
    for (int c = 0; c < columns; ++c)
        check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(widths[size_t(c)], 80) + 2,
                                   nullptr),
              path);
    check(book.close(), path);
    if (::rename(partialName.constData(), QFile::encodeName(path).constData()) != 0)
        throw Error(path + QStringLiteral(" yazılamadı: ") + fileErrorText(errno));
    unfinished.placed = true;
}

namespace {

QString defaultPath(const QString& name) {
    QString stem = QFileInfo(name).completeBaseName();
    for (QChar& c : stem)
        if (c == u'/' || c == u'\\' || c == u':') c = u'_';
    if (stem.trimmed().isEmpty()) stem = QStringLiteral("Kestrom");
    const QString folder = homePath(QStringLiteral("Excel"));
    ensurePrivateFolder(folder);
    return folder + u'/' + stem + QStringLiteral(".xlsx");
}

} // namespace

QString ExportReportToExcel(TDDSet* dataset, const QString& templateName, const QString& path) {
    BusyScope busy;
    if (!dataset) throw Error(QStringLiteral("Aktarılacak liste yok."));
    DataSetCursor rows(*dataset);
    // The sheet is headed as the printed report: its title and the column titles of its layout.
    LayoutHeadings headings;
    try {
        headings = ReadLayoutHeadings(ReadTemplate(templateName));
    } catch (const Error&) {
    }
    QString title = reportSession().ReportTitle.trimmed();
    if (title.isEmpty()) title = headings.title;
    if (title.isEmpty()) title = QFileInfo(templateName).completeBaseName();
    std::vector<int> visible;
    QStringList titles;
    for (const TField* f : dataset->fields())
        if (f->visible) {
            visible.push_back(f->index());
            titles << headings.columns.value(f->fieldName().toUpper(), f->label());
        }
    const QString file = path.isEmpty() ? defaultPath(templateName) : path;
    writeExcelFile(file, rows,
                   ExcelSheet{title.left(30), title, FSDM->HotelName, QDateTime::currentDateTime(),
                              int(visible.size()), FSDM->ExcelBackgroundColours},
                   visible, titles);
    if (path.isEmpty()) openSpreadsheet(file);
    return file;
}

QString ExportGridToExcel(TDDSet* dataset, const QString& title, const QString& path) {
    BusyScope busy;
    if (!dataset) throw Error(QStringLiteral("Aktarılacak liste yok."));
    struct CloseShared {
        ~CloseShared() { FSDM->q.close(); }
    } closeShared;
    DataSetCursor rows(*dataset);
    QStringList titles;
    for (const TField* f : dataset->fields())
        titles << f->label();
    const QString file = path.isEmpty() ? defaultPath(title) : path;
    writeExcelFile(file, rows,
                   ExcelSheet{QStringLiteral("Kestrom"), title, FSDM->HotelName, QDateTime::currentDateTime(),
                              dataset->fieldCount(), FSDM->ExcelBackgroundColours},
                   {}, titles);
    if (FSDM->ReadConfig(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"),
                         QStringLiteral("0")) == QLatin1String("0"))
        openSpreadsheet(file);
    return file;
}

} // namespace tavio
