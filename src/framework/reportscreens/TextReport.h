#pragma once
// The text report engine's entry points: RunTextReport fills a template of Tsr/ from the header and
// line datasets and delivers the lines by the session's output kind (ReportOutputs.h); the
// default list template written from a grid's columns; editing a template; the dataset as XML.
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

namespace tavio {

struct ReportContext;
struct ReportFile;

class TDBGrid;
class TDDSet;
class TFSDM;

struct TextReportOptions {
    // Batch mode: the file the output goes to (kind 3: the text; kinds 1 and 2: the designed
    // report or spreadsheet), with no window and no question about the file.
    QString outputFile;
    // The computer's clock; the current time unless set.
    std::function<QDateTime()> clock;
};

// The context a report runs on in this session: its user, hotel, working date, connection,
// settings, translation and dialogs.
ReportContext SessionReportContext(TFSDM& session);

// Fills Tsr/templateName and delivers it by DefaultOutputKind. False when nothing was delivered
// (cancelled, an output that is not available). A missing template, a failing SQL line or an
// aborted field question throws Error or Abort; the datasets are left where they were.
bool RunTextReport(const QString& templateName, TDDSet* headerDataset, TDDSet* lineDataset,
                   const QString& printerName = {}, const TextReportOptions& options = {});

// Lines of Tsr/templateName (Windows-1254, found whatever its letter case); throws Error with the
// "Form Dosyasi Bulunamadi" message when it cannot be read.
QStringList ReadTemplate(const QString& templateName);
// A column of a list as the default template sees it.
struct ListColumn {
    QString fieldName;
    QString title;
    int pixelWidth = 0;
    bool numeric = false;
    bool date = false;
};
// The default list template: heading, title, column titles, dashes and the detail line.
// brandLine is the first heading line's text before the date, without its padding.
QStringList ListTemplateLines(const QList<ListColumn>& columns, const QString& title, const QString& language,
                              bool translationOn, const QString& brandLine = {});
QList<ListColumn> GridColumns(const TDBGrid& grid);
// Writes the default template as Tsr/templateName unless that file exists.
void BuildListTemplate(const TDBGrid& grid, const QString& templateName, const QString& title);
void WriteListTemplate(const QList<ListColumn>& columns, const QString& templateName, const QString& title,
                       const QString& brandLine = {});

// Opens a template in the editor of the per-computer setting, else the desktop's handler.
void EditTemplateFile(const QString& path);
// Writes the dataset as XML into the home folder ("XMLDosya.XML"); the path written, empty on failure.
QString SaveDatasetAsXml(TDDSet& dataset);
// The same into the given file.
QString SaveDatasetAsXml(TDDSet& dataset, const QString& path);

// The text outputs of a user report's rows: kind becomes the session's DefaultOutputKind; a
// template report is filled once per row, for the template printer ("Şablon Standart Printer").
void RunReportText(const ReportFile& report, TDDSet& rows, int kind);

} // namespace tavio
