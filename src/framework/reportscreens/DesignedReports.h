#pragma once
// Designed reports as the program runs them: finding the design under "FR3/" or "FRF/",
// binding datasets as frDB ... frDB6, filling the named heading objects, the question to an
// authorised user (preview, print or redesign), creating an empty design when none exists, and
// the list template turned into a designed report.
#include "framework/reports/ReportEngine.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace tavio {

class DesignedOutputs;

class TDDSet;
class ReportDesign;

enum class DesignedOutcome { Previewed, Printed, Designed, Cancelled, NotCreated };

struct DesignedRun {
    DesignedOutcome outcome = DesignedOutcome::Cancelled;
    RenderedReport report; // the pages shown or printed
};

// What the desktop does with a design or a laid-out report; tests replace them.
struct DesignedReportHooks {
    // Whether the filter screen is open (no question then).
    static std::function<bool()> filterScreenOpen;
    // Opens the designer on a design file (modal).
    static std::function<void(const QString& path)> openDesigner;
    static std::function<void(const RenderedReport&, const QString& caption)> preview;
    // Prints with the print dialog, or at once on the default printer.
    static std::function<void(const RenderedReport&, bool withDialog)> print;
    // While set, the designer opened by openDesigner previews its design laid out by it.
    static std::function<RenderedReport(const ReportDesign&)> designerPreview;
};

// Results of the question dialog TFRSor.
enum RSorResult { RSorPreview = 11, RSorCancel = 12, RSorDesign = 13, RSorPrint = 14 };

DesignedRun RunDesignedReport(const QString& reportName, TDDSet* dataset);
DesignedRun RunOldDesignedReport(const QString& reportName, TDDSet* dataset);
DesignedRun RunDesignedRecordReport(const QString& reportName, const std::array<TDDSet*, 6>& datasets,
                                    bool printDirect);
DesignedRun RunOldDesignedRecordReport(const QString& reportName, const std::array<TDDSet*, 4>& datasets,
                                       bool printDirect);
// The designer on a list design (the filter screen's "&Dizayn"): its preview lays the design out
// over rows (frDB, opened when closed) and the detail query of the design's "SQLD" variable
// (frDB2), prepared before the designer opens.
void DesignListReport(const QString& path, TDDSet* rows);
// Output kind "Ekran II": the list template "Tsr/<templateName>" as a designed report.
DesignedRun PreviewListAsDesignedReport(const QString& templateName, TDDSet* dataset);
// The same without showing it (batch mode): the laid-out report of the list.
RenderedReport LayOutListAsDesignedReport(const QString& templateName, TDDSet* dataset);

// Fills "Picture1", "Unvan1", "Unvan2", "Kosullar", "Baslik" and, for the newer designer,
// "YetkiliAdi" from the session, each only when the design has it.
void FillNamedObjects(ReportDesign& design, bool newer);

// Lays a design out over datasets bound by name ("frDB" ... "frDB6"); closed ones stay unbound.
RenderedReport LayOutDesign(ReportDesign design, const std::vector<std::pair<QString, TDDSet*>>& datasets);
// The branch table as reports find it in frDB6: every branch, standing on the session's own;
// left closed when the database has no such table.
void OpenBranchTable(TDDSet& branches);

// "FR3/Sablon.FR3", created from the built-in base design when missing.
ReportDesign LoadBaseDesign();

// The runners of output kinds 1, 2 and 5 of the text report engine and its spreadsheet export
// (installed with setDesignedOutputs).
DesignedOutputs& designedReportOutputs();
// The report workbench on a statement ("Rapor Tasarımı"), for users who may run their own.
void OpenReportWorkbench(const QString& sql);

} // namespace tavio
