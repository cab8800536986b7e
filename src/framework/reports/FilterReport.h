#pragma once
// A user-defined report run with conditions, without a screen: the report file (statement,
// optional output-kind line, text layout) read from Rpr/ (RprSS/ first on SQL Server), the
// from-to condition rows, the sort and group fields and the extra condition turned into the
// statement that runs, and the condition description printed above the column titles. The
// filter screen (TFFilitre) and the batch report mode both build their statement here.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavio {

class SqlDialect;
class TDDSet;
class TKestromDB;
struct ReportContext;

// The filter screen's output kinds (line 2 of a report file, the screen's choice): 0 to 3 and 5
// are the list outputs of the same numbers (OutputKind); these are the screen's own.
enum FilterOutputKind : int {
    fkChart = 4,     // "&5 Grafik Çiz": the chart window on the report's rows
    fkOldDesign = 6, // "&7 Tasarım Raporu (FRF)"
    fkDesign = 7,    // "&8 Tasarım Raporu (FR3)"; the last kind
};

struct ReportFile {
    QString name;         // report name as asked ("MUSTERI.RPR")
    QString path;         // the file read
    QString statement;    // line 1
    int outputKind = -1;  // line 2 when it is a number from 0 to fkDesign; -1 without that line
    QStringList layout;   // the text layout: the file without line 1 and a recognised line 2
    QString title;        // the layout's title line, trimmed; empty when none
    QStringList fields;   // the layout's field names, in order, once each
    QString templateName; // name of the layout under Tsr/ (the report name without folders)
    QString text;         // the whole file as read (the design page edits it)

    bool isTemplate() const;                    // ".SBL" in the name: every line is scanned for fields
    bool isNumeric(const QString& field) const; // field + ":N" in the layout
    bool isDate(const QString& field) const;    // field + ":D" in the layout
};

// What a printed layout shows above its rows: the title line (one with "LİSTESİ", "RAPORU",
// "REPORT", ...) and, per field of the detail line, the text of the column-title line (the
// line above the dashes) over the field's place.
struct LayoutHeadings {
    QString title;
    QHash<QString, QString> columns; // field name in upper case -> column title
};
LayoutHeadings ReadLayoutHeadings(const QStringList& layout);

// The file of a report: the name itself when it names a folder ("\" or "/"), else Rpr/ + name, on
// SQL Server RprSS/ + name when that exists.
QString ReportFilePath(const QString& name, bool sqlServer);
// Reads a report file (UTF-8, or Windows-1254 when it is not valid UTF-8), keeps a copy in Rprs/
// and writes the layout to Tsr/. Throws Error "<path> Rapor Dosyasi Bulunamadi" when missing.
// An output kind fkDesign without its FR3/ design becomes okSpreadsheet.
ReportFile LoadReportFile(const QString& name, bool sqlServer);
// The same reading of text already in memory (the design page), without writing any file.
ReportFile ParseReportText(const QString& name, const QString& text);

struct ConditionRow {
    QString field;
    QString first;  // "İlk Değer"
    QString second; // "Son Değer"
};

struct ReportRequest {
    QList<ConditionRow> rows; // up to seven; rows without a field or without values are skipped
    QString orderBy;          // "Göre Sırala"
    QString groupBy;          // "Göre Grupla"
    QString extra;            // "Ek Koşullar": SQL by design, checked by CheckExtraCondition
};

struct ReportStatement {
    QString sql;         // ready to run: conditions inserted, sorted, "BUGUN" replaced
    QString condition;   // the SQL condition inserted after each WHERE
    QString extra;       // the extra condition as it went in (without a leading AND); empty when none
    QString description; // " Koşullar : FIELD: a .. b, ..." (ReportConditions)
    QStringList layout;  // the layout, with the group mark when grouping
};

// Builds the statement the report runs. Values reach SQL quoted, or as checked numbers and dates;
// a value that does not fit its field throws Error naming the row ("3. satır ..."). The extra
// condition must be one expression (TKestromDB::expressionFault), else Error "Ek Koşullar: ...".
// Statements naming the user and settings tables throw "Bu tablolarla rapor alinamaz". today
// replaces "BUGUN".
ReportStatement BuildReportStatement(const ReportFile& report, const ReportRequest& request,
                                     const SqlDialect& dialect, const QDate& today);

// The database's own check of the statement a report runs (TKestromDB::checkStatement): nothing
// of the user and settings tables ("Bu tablolarla rapor alinamaz"); with an extra condition only
// a query. Throws Error.
void CheckReportStatement(TKestromDB& db, const ReportStatement& statement);

// The time limit of a report's statement: setting "Zaman Asimi Suresi" of "Raporlar" (300
// seconds; a value that is no number counts as 300).
int ReportTimeoutSeconds(const ReportContext& context);
// The report's heading in the report session: its title, the conditions' description and the
// condition the engine adds to SQL lines.
void SetReportHeading(const ReportFile& report, const ReportStatement& statement);
// Runs a built statement on the context's connection with its heading (the filter condition
// cleared again afterwards): one that returns no rows is executed; the rows of a query are read
// on a dataset of their own, with the report time limit, and handed to deliver. Throws Error.
void RunReportStatement(const ReportContext& context, const ReportFile& report,
                        const ReportStatement& statement, const std::function<void(TDDSet& rows)>& deliver);

// Inserts condition + " AND " after every "WHERE" of the statement (after the word and the
// character that follows it); the text report engine does the same with SQL lines.
QString InsertAfterWhere(QString sql, const QString& condition);

// The expression a statement selects under a name ("... , A+B AS TOPLAM" gives "A+B"), without
// spaces; the name itself when the statement has no such column.
QString SelectedExpression(const QString& statement, const QString& field);

// The weekday label of a date value box ("Pazar" ... "Cumartesi"); empty for an invalid date.
QString WeekdayName(const QDate& date);
// A date typed into a condition row (dd.MM.yyyy, d.M.yyyy, dd.MM.yy, yyyy-MM-dd); invalid when none.
QDate ParseConditionDate(const QString& text);

// The reports menu files: one "title=report name" line per report.
struct MenuReport {
    QString title;
    QString report;
};
// Every entry of the MNU/*.MNU files, file by file in name order, then line order.
QList<MenuReport> ReadReportMenus();
// Appends title + "=" + report (the report name when the title is empty) to the menu file.
// False when it cannot be written.
bool AddReportToMenu(const QString& menuFile, const QString& title, const QString& report);

} // namespace tavio
