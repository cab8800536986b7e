#pragma once
// Where a finished report goes: the output kinds and the outputs that the designed-report and
// spreadsheet engine supplies to the text report engine.
//
// Summary
// - The session's DefaultOutputKind (TFSDM) picks the output of a list print; OutputKind names the
//   values: 0 text preview, 1 designed report built from the list template, 2 spreadsheet,
//   3 text file, 4 edit the template, 5 designed report file (list templates) or XML (others),
//   9 plain-text printer.
// - RunTextReport (TextReport.h) delivers the text outputs itself (0, 3, 4, 9 and the XML of 5).
//   Kinds 1, 2 and 5 of list templates go through DesignedOutputs, which the designed-report
//   runners implement and app/Wiring.cpp installs with setDesignedOutputs(). Until then each
//   call tells the user in Turkish that the output is not available yet and returns false.
// - Every call gets a ReportJob: the template name, the header and line datasets (read them
//   through DataSetCursor), and in batch mode the file to write instead of showing a window.
// - reportSession() holds the values a report run shares with its outputs: ReportTitle,
//   ReportConditions (set by the callers, printed in headings) and the page header lines the
//   engine remembered for plain-text printing.
#include "framework/reports/OutputKind.h"
#include "framework/reports/ReportSession.h"

#include <QString>

namespace tavio {

class TDDSet;

struct ReportJob {
    QString templateName;            // as given to RunTextReport, relative to Tsr/ ("FPolis.Lst")
    TDDSet* headerDataset = nullptr; // its current record fills the heading
    TDDSet* lineDataset = nullptr;   // the listed rows (the query of an SQL line when there was one)
    QString outputFile;              // batch mode: write this file (.pdf, .xlsx) and show nothing
};

class DesignedOutputs {
public:
    virtual ~DesignedOutputs() = default;
    // Kind 1: a designed report built from the list template job.templateName, previewed.
    virtual bool previewListAsDesignedReport(const ReportJob& job) = 0;
    // Kind 5 of list templates: the designed report file FR3/reportName (the template name in upper
    // case with ".LST" replaced by ".FR3") run on job.lineDataset.
    virtual bool runDesignedReport(const QString& reportName, const ReportJob& job) = 0;
    // Kind 2: job.lineDataset as a spreadsheet with the standard heading.
    virtual bool exportReportToExcel(const ReportJob& job) = 0;
};

// Installs the engine (not owned; nullptr removes it).
void setDesignedOutputs(DesignedOutputs* outputs);
// The installed engine, or one that says the output is not available yet.
DesignedOutputs& designedOutputs();

} // namespace tavio
