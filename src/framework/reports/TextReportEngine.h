#pragma once
// The text report engine's core: fills the lines of a template from a header record and a list
// of records (group and subgroup headers and totals, computed columns, grand totals) without any
// window. RunTextReport (TextReport.h) loads the template and delivers the result.
#include "framework/reports/ReportContext.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace tavio {

class ReportCursor;

class TextReportEngine {
public:
    explicit TextReportEngine(ReportContext context);
    ~TextReportEngine();

    // The computer's clock ("GTARIH", "BUSAAT"); the current time unless set.
    std::function<QDateTime()> clock;
    // Runs the statement of an SQL line and gives the cursor over its result, which becomes the
    // line data; throws Error when the statement fails.
    std::function<ReportCursor*(const QString& statement)> openStatement;
    // The filter screen's condition, inserted after every WHERE of an SQL line when not empty.
    QString filterCondition;
    QString reportConditions;
    // When set, the lines of detail sections and the lines above them go here as they are made,
    // except the last two, and fill returns only the lines not given yet.
    std::function<void(const QString& line)> sink;

    // Fills templateLines; the template name decides the kind (".Lst", ".Rpf", ".Rpr"). Throws
    // Error (the Turkish message) when the report is aborted.
    QStringList fill(const QString& templateName, QStringList templateLines, ReportCursor* header,
                     ReportCursor* lineData);

    // The line data at the end (the result of the last SQL line, else the one given).
    ReportCursor* lineData() const { return m_lines; }
    // The two lines above the last detail line: the page header of plain-text printing.
    QString pageHeader1, pageHeader2;

private:
    struct Section;
    struct Token;
    class SectionWriter;
    QString convertPrinterCodes(QString line);
    QString fillFixed(QString line);
    QString headerValue(const QString& token);
    // A detail line ("{...}" with an optional section length) replaced by its section's lines:
    // the line's tokens read, the conditions put above the column titles, the records written.
    void expandDetail(QStringList& lines, int& i);
    static Token parseToken(const QString& line, int open, int end, const ReportCursor& data);
    static Section parseSection(QString line, const ReportCursor& data);
    void insertConditions(QStringList& lines, int& i, int width) const;
    QString statementOf(QString sql);
    QDateTime now() const;
    QString kestromTitle();

    const ReportContext m_context;
    ReportCursor* m_header = nullptr;
    ReportCursor* m_lines = nullptr;
    QString m_upperName;
};

// Value placed into a token of the given width: cut keeping its beginning, right-aligned or
// centred when asked, then padded behind; "[" and "]" become spaces.
QString fitToken(const QString& value, int width, bool right, bool centred);
// The same, appended to a line.
void appendFitted(QString& out, QStringView value, int width, bool right, bool centred);

} // namespace tavio
