/*
 * Tests for the spreadsheet export. They cover column letters, the layout of a written workbook,
 * column widths for number kinds, text round trips, wide sheets, failure on an unwritable path,
 * and the grid export from an open dataset. Each file test writes a workbook with writeExcelFile
 * or ExportGridToExcel. It then runs a Python script through test::runPython with the variable
 * path set to the file, and compares the printed lines with the expected ones. The grid tests
 * replace the openSpreadsheet hook so that no program is started, and put it back at the end.
 */
#include "framework/reportscreens/ExcelExport.h"
#include "ReportFiles.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/reports/TableCursor.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// Inputs below 1 give A and inputs above 702 give ZZ, so the letters never exceed two. In between:
// 26 is Z, 27 wraps to AA, 52 is AZ and 53 is BA.
TEST(ExcelExport, ColumnLetters) {
    const std::pair<int, const char*> cases[] = {{-5, "A"},   {0, "A"},    {1, "A"},   {26, "Z"},
                                                 {27, "AA"},  {52, "AZ"},  {53, "BA"}, {78, "BZ"},
                                                 {702, "ZZ"}, {703, "ZZ"}, {800, "ZZ"}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(ExcelColumnLetters(n), QLatin1String(letters)) << n;
}

// show() adds half a second and drops the microseconds, so a date stored as a fraction of a day
// prints as the nearest whole second. For each listed cell the script prints the value, number
// format, font size and horizontal alignment. It then prints the font colour of A3 and the widths
// of columns A to D.
const char* const ReadBack = R"(
import datetime, openpyxl
def show(x):
    if isinstance(x, datetime.datetime):
        return (x + datetime.timedelta(microseconds=500000)).replace(microsecond=0).isoformat(' ')
    return repr(x)
wb = openpyxl.load_workbook(path)
ws = wb.active
print(ws.title)
print([str(r) for r in ws.merged_cells.ranges])
for ref in ('A1', 'A2', 'A3', 'D1', 'D2', 'A5', 'B5', 'A6', 'B6', 'C6', 'D6', 'C7', 'D7', 'B8'):
    c = ws[ref]
    print(ref, show(c.value), c.number_format, c.font.sz, c.alignment.horizontal)
print(ws['A3'].font.color.rgb)
for col in 'ABCD':
    print(col, int(ws.column_dimensions[col].width))
)";

// This test shows the sheet layout. Rows 1 and 2 hold the heading lines in column A, with the
// stamp's date and time right-aligned in the last column (D). Row 3 holds the title, merged over
// all columns. Row 5 holds the field names, and the data starts in row 6.
TEST(ExcelExport, HeadingBlockTypedCellsAndWidths) {
    QTemporaryDir dir;
    TableCursor rows({{QStringLiteral("ADI"), ReportFieldKind::Text},
                      {QStringLiteral("ADET"), ReportFieldKind::Integer},
                      {QStringLiteral("TUTAR"), ReportFieldKind::Float},
                      {QStringLiteral("GTARIH"), ReportFieldKind::DateTime}});
    rows.addRow({QStringLiteral("Ayşe Yılmaz"), 3, 1250.5, QStringLiteral("2026-12-10")});
    rows.addRow({QStringLiteral("Uzun bir misafir adı, tam otuz üç"), 12, 0.25,
                 QStringLiteral("2026-12-11 14:30:00")});
    // This row has only a text value, so the number and date cells of row 8 must come back empty
    // (None).
    rows.addRow({QStringLiteral("Boş"), QVariant(), QVariant(), QVariant()});
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    // The sheet name contains a colon and a slash, and the title has surrounding spaces. The
    // expected output shows both being cleaned up. The last field is the column count.
    writeExcelFile(path, rows,
                   ExcelSheet{QStringLiteral("Misafir: Liste/2026"), QStringLiteral("  Misafir Listesi  "),
                              QStringLiteral("Deneme Otel"), QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)),
                              4});
    // After a successful write, no file with the .part suffix is left beside the target.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    const QStringList out = test::runPython(QLatin1String(ReadBack), path).split(u'\n');
    // The expected list below has 21 lines, so at least that many must be printed.
    ASSERT_GE(out.size(), 21);
    // The colon and the slash of the sheet name become underscores, and the title is trimmed and
    // merged over A3:D3. A value with a time of day gets a date-and-time format, while a date
    // alone gets the date format.
    const QStringList expected = {
        QStringLiteral("Misafir_ Liste_2026"),
        QStringLiteral("['A3:D3']"),
        QStringLiteral("A1 'Kestrom' General 8.0 None"),
        QStringLiteral("A2 'Deneme Otel' General 8.0 None"),
        QStringLiteral("A3 'Misafir Listesi' General 14.0 center"),
        QStringLiteral("D1 2026-12-13 09:05:07 dd.mm.yyyy 8.0 right"),
        QStringLiteral("D2 2026-12-13 09:05:07 hh:mm:ss 8.0 right"),
        QStringLiteral("A5 'ADI' General 11.0 None"),
        QStringLiteral("B5 'ADET' General 11.0 None"),
        QStringLiteral("A6 'Ayşe Yılmaz' General 11.0 None"),
        QStringLiteral("B6 3 General 11.0 None"),
        QStringLiteral("C6 1250.5 General 11.0 None"),
        QStringLiteral("D6 2026-12-10 00:00:00 dd.mm.yyyy 11.0 None"),
        QStringLiteral("C7 0.25 General 11.0 None"),
        QStringLiteral("D7 2026-12-11 14:30:00 dd.mm.yyyy hh:mm:ss 11.0 None"),
        QStringLiteral("B8 None General 11.0 None"),
        QStringLiteral("FF000080"),
        // Widths follow the longest text of each column (title or value) plus a little room.
        QStringLiteral("A 35"),
        QStringLiteral("B 6"),
        QStringLiteral("C 9"),
        QStringLiteral("D 21"),
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out.value(i), expected[i]);
}

// Widths in this test are the printed length plus 2. For example, 9.996 prints rounded as "10.00",
// which is 5 characters, so the width is 7. For 1e300 the length is capped at 80, which gives 82.
TEST(ExcelExport, NumberColumnsAreAsWideAsTheirWidestPrintedValue) {
    // Whole kinds print without decimals, the others with two, rounded; the widest value of a
    // column decides wherever it stands, and very wide columns stop at 80 characters.
    struct Case {
        // The kind decides the decimals: whole kinds print without decimals and the others with
        // two.
        ReportFieldKind kind;
        QVariantList values;
        int width;
    };
    // Each case becomes one column, in the same order, so case i is read back as column letter i.
    const Case cases[] = {
        {ReportFieldKind::Integer, {5, 99.6, 7}, 5},        // "100"
        {ReportFieldKind::Float, {9.996}, 7},               // "10.00"
        {ReportFieldKind::Float, {123.456, 7, 0.5}, 8},     // "123.46"
        {ReportFieldKind::Float, {-0.001}, 7},              // "-0.00"
        {ReportFieldKind::Currency, {0.5, 99999.999}, 11},  // "100000.00"
        {ReportFieldKind::LargeInt, {-123456789012.0}, 15}, // "-123456789012"
        {ReportFieldKind::SmallInt, {-9.5, 9}, 5},          // "-10"
        {ReportFieldKind::Float, {1e20}, 26},               // "100000000000000000000.00"
        {ReportFieldKind::Float, {1e300}, 82},
        {ReportFieldKind::Integer, {1, 2}, 3}, // the title
    };
    std::vector<TableCursor::Column> cols;
    for (const Case& c : cases)
        cols.push_back({QStringLiteral("N"), c.kind});
    TableCursor rows(cols);
    // All ten columns get three rows. value(r) past the end of a case's list gives an invalid
    // QVariant, so shorter cases leave empty cells below.
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        for (const Case& c : cases)
            row << c.values.value(r);
        rows.addRow(row);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sayilar.xlsx"));
    // The last argument is 10, the column count. The printed title is "T" and the field names are
    // all "N".
    writeExcelFile(path, rows,
                   ExcelSheet{QStringLiteral("S"), QStringLiteral("T"), QString(),
                              QDateTime::currentDateTime(), int(std::size(cases))});
    const QStringList out =
        test::runPython(QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(path).active\n"
                                       "for col in 'ABCDEFGHIJ':\n"
                                       "    print(int(ws.column_dimensions[col].width))"),
                        path)
            .split(u'\n');
    // out.value() returns an empty string when a line is missing, which converts to 0 and fails
    // the check rather than crashing.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(out.value(qsizetype(i)).toInt(), cases[i].width) << i;
}

TEST(ExcelExport, TextCellsKeepEveryCharacter) {
    // The texts cover Turkish letters, markup and entity characters, byte-range edge cases,
    // characters outside the basic plane, an unpaired surrogate, and leading and trailing spaces.
    const QString texts[] = {
        QStringLiteral("İĞÜŞÖÇ ığüşöç"),
        QStringLiteral("₺ 100 € <b>&amp;</b> \"x\""),
        QString::fromUtf8("\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd"), // ends of the 1-3 byte forms
        QStringLiteral("Misafir 😀 𝄞"),
        QStringLiteral("yarım ") + QChar(0xd800) + QStringLiteral(" vekil"),
        QStringLiteral(" boşluklu "),
    };
    TableCursor rows({{QStringLiteral("ADI"), ReportFieldKind::Text}});
    for (const QString& t : texts)
        rows.addRow({t});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("metin.xlsx"));
    writeExcelFile(
        path, rows,
        ExcelSheet{QStringLiteral("S"), QStringLiteral("T"), QString(), QDateTime::currentDateTime(), 1});
    // The data starts in row 6, so rows 6 to 11 hold the six texts.
    const QStringList out =
        test::runPython(QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(path).active\n"
                                       "for r in range(6, 12):\n"
                                       "    print(ws.cell(r, 1).value.encode('utf-8').hex())"),
                        path)
            .split(u'\n');
    // Each cell must encode to the same UTF-8 bytes that Qt's own conversion of the input gives.
    // Comparing in hex makes every space and invisible character count.
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(out.value(qsizetype(i)), QString::fromLatin1(texts[i].toUtf8().toHex())) << i;
}

// 28 columns end at letter AB. The merged title therefore spans A3:AB3, the date goes into AB1,
// and AB6 holds the last value, 28.
TEST(ExcelExport, WideListPutsTheDateInItsLastColumn) {
    QTemporaryDir dir;
    std::vector<TableCursor::Column> cols;
    for (int i = 1; i <= 28; ++i)
        cols.push_back({QStringLiteral("K") + QString::number(i), ReportFieldKind::Integer});
    TableCursor rows(cols);
    QVariantList row;
    for (int i = 1; i <= 28; ++i)
        row << i;
    rows.addRow(row);
    const QString path = dir.filePath(QStringLiteral("genis.xlsx"));
    writeExcelFile(path, rows,
                   ExcelSheet{QStringLiteral("Kestrom"), QStringLiteral("Geniş"), QString(),
                              QDateTime::currentDateTime(), 28});
    const QString out = test::runPython(
        QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(path).active\n"
                       "print([str(r) for r in ws.merged_cells.ranges], ws['AB1'].is_date, ws['AB6'].value)"),
        path);
    EXPECT_EQ(out.trimmed(), QStringLiteral("['A3:AB3'] True 28"));
}

TEST(ExcelExport, UnwritableFileLeavesNothing) {
    QTemporaryDir dir;
    TableCursor rows({{QStringLiteral("A"), ReportFieldKind::Text}});
    // The folder "yok" does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("yok/x.xlsx"));
    EXPECT_THROW(writeExcelFile(path, rows,
                                ExcelSheet{QStringLiteral("S"), QStringLiteral("T"), QString(),
                                           QDateTime::currentDateTime(), 1}),
                 Error);
    // After the throw, neither the target nor anything else is left at the path.
    EXPECT_FALSE(QFile::exists(path));
}

using ExcelSession = test::SessionFixture;

// With no path given, ExportGridToExcel writes into an Excel folder under a file named after the
// title and returns that path. It then passes the path to openSpreadsheet unless the configuration
// says not to.
TEST_F(ExcelSession, GridExportOpensTheFileUnlessTheSettingSaysNot) {
    startSession();
    exec(QStringLiteral("CREATE TABLE TX (ADI NVARCHAR(20), ADET INTEGER)"));
    exec(QStringLiteral("INSERT INTO TX VALUES ('Bir', 1)"));
    QStringList opened;
    const auto saved = openSpreadsheet;
    // The recording hook replaces the real opener, so the test sees which files would have been
    // opened.
    openSpreadsheet = [&opened](const QString& p) { opened << p; };
    TDDSet ds;
    ds.commandText = QStringLiteral("SELECT * FROM TX");
    ds.open();
    const QString file = ExportGridToExcel(&ds, QStringLiteral("Deneme"));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_TRUE(file.endsWith(QStringLiteral("/Excel/Deneme.xlsx")));
    const QString out = test::runPython(
        QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(path).active\n"
                       "print(ws.title, ws['A2'].value, ws['A3'].value, ws['A6'].value, ws['B6'].value)"),
        file);
    // The sheet title and the two heading lines come from the session. The title "Deneme" is in
    // A3, and the first row's values are in A6 and B6.
    EXPECT_EQ(out.trimmed(), QStringLiteral("Kestrom Deneme Otel Deneme Bir 1"));

    // Setting this configuration value to "1" suppresses the call to openSpreadsheet; the file is
    // still written.
    sdm->WriteConfig(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"), QStringLiteral("1"));
    opened.clear();
    ExportGridToExcel(&ds, QStringLiteral("Deneme"));
    EXPECT_TRUE(opened.isEmpty());
    openSpreadsheet = saved;
}

// While ExcelBackgroundColours is set, the title cell A3 and the field name cell A5 get solid
// fills. Data cells such as A6 never get a fill. Clearing the flag removes both fills.
TEST_F(ExcelSession, HeadingColoursFollowTheBackgroundSetting) {
    startSession();
    exec(QStringLiteral("CREATE TABLE TX (ADI NVARCHAR(20), ADET INTEGER)"));
    exec(QStringLiteral("INSERT INTO TX VALUES ('Bir', 1)"));
    const auto saved = openSpreadsheet;
    // The hook does nothing, so no spreadsheet program is started for the two exports.
    openSpreadsheet = [](const QString&) {};
    TDDSet ds;
    ds.commandText = QStringLiteral("SELECT * FROM TX");
    ds.open();
    const QString fills = QStringLiteral(
        "import openpyxl\nws = openpyxl.load_workbook(path).active\n"
        "print(*[(ws[c].fill.fill_type, ws[c].fill.fgColor.rgb) for c in ('A3', 'A5', 'A6')])");
    ASSERT_TRUE(sdm->ExcelBackgroundColours); // the setting's default
    // Here the third argument names the output file inside the test's home folder, and the
    // returned path is read back.
    EXPECT_EQ(test::runPython(fills, ExportGridToExcel(&ds, QStringLiteral("Renkli"), path("renkli.xlsx")))
                  .trimmed(),
              QStringLiteral("('solid', 'FFFCFDC8') ('solid', 'FFE6E6E6') (None, '00000000')"));
    sdm->ExcelBackgroundColours = false;
    EXPECT_EQ(
        test::runPython(fills, ExportGridToExcel(&ds, QStringLiteral("Beyaz"), path("beyaz.xlsx"))).trimmed(),
        QStringLiteral("(None, '00000000') (None, '00000000') (None, '00000000')"));
    openSpreadsheet = saved;
}

} // namespace
