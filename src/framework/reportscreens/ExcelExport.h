#pragma once
// Lists leave the program as .xlsx spreadsheets: the rows with numbers as numbers and dates as
// dates, columns fitted to their contents, and above them the heading block (brand, hotel name,
// date, time and the title merged across the columns). The file is then opened with the
// desktop's handler.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavio {

class ReportCursor;
class TDDSet;

// "A" for n <= 0, "A".."Z" for 1..26, "AA".."ZZ" for 27..702, "ZZ" beyond.
QString ExcelColumnLetters(int n);

struct ExcelSheet {
    QString sheetName; // at most 31 characters; characters Excel refuses become "_"
    QString title;     // merged over row 3
    QString hotelName;
    QDateTime now;
    int lastColumn = 0; // column of the date and time, and the end of the merged title
    // The title and the column titles on coloured backgrounds; off: all white (the setting
    // "Excelde Background Renkleri Kullan").
    bool backgroundColours = true;
};

// First row of the column titles (1-based); the data follow.
constexpr int ExcelTitleRow = 5;

// Writes the rows of the cursor (the fields given, else all) under column titles (else the field
// names); throws Error and leaves no file on failure. The file is readable by its owner only
// (it holds guests' data) and replaces an old one in one step.
void writeExcelFile(const QString& path, ReportCursor& rows, const ExcelSheet& sheet,
                    std::vector<int> fields = {}, const QStringList& titles = {});

// Output kind 2: the report's dataset (visible fields) with the template name as title.
// Returns the file written.
QString ExportReportToExcel(TDDSet* dataset, const QString& templateName, const QString& path = {});
// The "&Excel" button of the standard form: the dataset with the form's title.
QString ExportGridToExcel(TDDSet* dataset, const QString& title, const QString& path = {});

// Removes what exports killed half-way left in the folder (their ".part" files), leaving those
// that a running export still writes. Called at the start of the program on Excel/.
void RemoveSpreadsheetLeftovers(const QString& folder);

// Opens a written file; the desktop's handler unless replaced (tests).
extern std::function<void(const QString& path)> openSpreadsheet;

} // namespace tavio
