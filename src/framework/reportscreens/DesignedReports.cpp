/*
 * Runs reports made in two designer formats, kept in the FR3 and FRF folders under the home path.
 * A run finds the design file, or saves an empty one and opens the designer. Users of level 6 and
 * up may get the question dialog first. The run then fills the named objects, binds datasets as
 * frDB, frDB2 and so on, and lays the report out with ReportEngine. The result goes to the
 * replaceable static DesignedReportHooks for preview or printing. Each run clears the session's
 * report conditions and title on exit through RunEnd. A list template turned into a design is
 * saved once, the first time.
 */
#include "framework/reportscreens/DesignedReports.h"

#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/reports/ListDesign.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/ReportOutput.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFRSor.h"
#include "framework/reportscreens/TFRaporSec.h"
#include "framework/reportscreens/TFRaporTas.h"
#include "framework/reportscreens/TFReportDesigner.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <memory>
#include <vector>

namespace tavio {

// By default no filter screen counts as open, so newer list runs ask the question whenever the
// user level allows.
std::function<bool()> DesignedReportHooks::filterScreenOpen = [] { return false; };
// Empty unless DesignListReport sets it for as long as its designer is open.
std::function<RenderedReport(const ReportDesign&)> DesignedReportHooks::designerPreview;
// The preview source is copied when the designer is built, so a designerPreview set before this
// call is the one the designer uses.
std::function<void(const QString&)> DesignedReportHooks::openDesigner = [](const QString& path) {
    TFReportDesigner designer;
    designer.previewSource = DesignedReportHooks::designerPreview;
    if (designer.openFile(path)) interaction().execDialog(designer);
};
std::function<void(const RenderedReport&, const QString&)> DesignedReportHooks::preview =
    [](const RenderedReport& r, const QString& caption) { previewReport(r, caption); };
std::function<void(const RenderedReport&, bool)> DesignedReportHooks::print =
    [](const RenderedReport& r, bool withDialog) { printReportWithDialog(r, withDialog); };

namespace {

// newer picks which report gets the branch table as frDB6 and the YetkiliAdi text. Older reports
// instead get the extra values and per-branch logos.
struct Designer {
    const char* folder; // "FR3" or "FRF"
    bool newer;
};
constexpr Designer Newer{"FR3", true};
constexpr Designer Older{"FRF", false};

// For example, Newer and "FATURA" give homePath("FR3/FATURA"), with no extension added.
QString designPath(const Designer& d, const QString& name) {
    return homePath(QLatin1String(d.folder) + u'/' + name);
}

// Ends every run the same way, also when it fails.
struct RunEnd {
    TDDSet* list;
    // Runs on return and on throw alike. A null list only clears the session texts.
    ~RunEnd() {
        reportSession().ReportConditions.clear();
        reportSession().ReportTitle.clear();
        if (list && list->controlsDisabled()) list->enableControls();
    }
};

// Cursors over the bound datasets, kept while the report is laid out.
struct Binding {
    // The engine keeps raw cursor pointers, so each cursor is heap-owned here and must live until
    // engine.run() returns. The unique_ptr keeps its address stable while the vector grows.
    std::vector<std::unique_ptr<DataSetCursor>> cursors;
    void bind(ReportEngine& engine, const QString& name, TDDSet* ds) {
        // A null or closed dataset is not bound at all, so its name is simply absent in the
        // report.
        if (!ds || !ds->active()) return;
        cursors.push_back(std::make_unique<DataSetCursor>(*ds));
        engine.bind(name, cursors.back().get());
    }
};

void openDesigner(const QString& path) {
    if (DesignedReportHooks::openDesigner) DesignedReportHooks::openDesigner(path);
}

// The question dialog; "&Dizayn Et" needs the design password and opens the designer.
// Returns the answer.
int askQuestion(const QString& path, DesignedRun& run) {
    // A refused password throws before the designer opens. Busy state is cleared first because the
    // designer is modal.
    TFRSor dialog;
    const int answer = interaction().execDialog(dialog);
    if (answer == RSorDesign) {
        if (!AskSystemPassword(QStringLiteral("FR Rapor Tasarım")))
            throw Error(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
        interaction().setBusy(false);
        openDesigner(path);
        run.outcome = DesignedOutcome::Designed;
    }
    return answer;
}

using Bound = std::vector<std::pair<QString, TDDSet*>>;

// Link fields of a detail query: names separated by ";".
struct DetailLink {
    QStringList masterFields, detailFields;
};

// "A; B;;" gives ["A", "B"]: empty and blank parts are dropped and the names are trimmed.
QStringList linkFieldNames(const QString& value) {
    QStringList names;
    for (const QString& n : value.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) names << n.trimmed();
    return names;
}

// Values the older designer's reports find besides their data: the two settings its add-ons read
// and the two entries of its dictionary.
using Values = std::vector<std::pair<QString, QString>>;
Values olderDesignerValues() {
    return {{QStringLiteral("Bilgi Font Size"),
             FSDM->ReadConfig(QStringLiteral("Fast Report"), QStringLiteral("Bilgi Font Size"),
                              QStringLiteral("8"))},
            {QStringLiteral("Font-Alan Genislik Katsayisi"),
             FSDM->ReadConfig(QStringLiteral("Fast Report"), QStringLiteral("Font-Alan Genislik Katsayisi"),
                              QStringLiteral("10"))},
            {QStringLiteral("hesaplar"), QString()},
            {QStringLiteral("100B"), QStringLiteral("1111")}};
}

// Values are set before the datasets are bound and the detail link is applied. binding stays in
// scope until run() has used its cursors.
RenderedReport layOut(ReportDesign design, const Bound& datasets, const DetailLink& link,
                      const Values& values = {}) {
    ReportEngine engine(std::move(design));
    engine.setPictureFolder(homeFolder());
    for (const auto& [name, value] : values)
        engine.setValue(name, value);
    Binding binding;
    for (const auto& [name, ds] : datasets)
        binding.bind(engine, name, ds);
    engine.linkDetail(link.masterFields, link.detailFields);
    return engine.run();
}

// The named objects are filled and the report laid out; the record runners ignore failures of
// the filling.
RenderedReport prepare(ReportDesign design, const Designer& d, const Bound& datasets, bool ignoreFillErrors,
                       const DetailLink& link = {}) {
    // The design arrives by value, so filling changes only this copy, never the file. Only Error
    // is caught; other exceptions always propagate.
    try {
        FillNamedObjects(design, d.newer);
    } catch (const Error&) {
        if (!ignoreFillErrors) throw;
    }
    return layOut(std::move(design), datasets, link, d.newer ? Values() : olderDesignerValues());
}

// The "SQLD" detail query of a list design, bound as frDB2 and followed by the master band: the
// detail band prints the rows whose "DFIELD" fields hold the master row's "MFIELD" values. A
// missing link field is told and the query runs unlinked.
DetailLink openDetailQuery(const ReportDesign& design, TDDSet& qFRD) {
    DetailLink link;
    const QString sql = design.variables.value(QStringLiteral("SQLD")).trimmed();
    // Without SQLD, qFRD is never opened, so Binding skips frDB2 and the link stays empty.
    if (sql.isEmpty()) return link;
    // The design's statement is the user's: a query that reads nothing the guard refuses.
    const StatementCheck check = FSDM->DB.checkStatement(sql, StatementPolicy::readOnly());
    // A statement the database cannot read passes here and fails when qFRD opens.
    if (!check.allowed && !check.notUnderstood)
        throw Error(QStringLiteral("Detay SQL (SQLD) çalıştırılamadı: ") + check.why);
    // Closed before its command text changes, so the new statement is the one that opens.
    qFRD.close();
    qFRD.commandText = sql;
    link.masterFields = linkFieldNames(design.variables.value(QStringLiteral("MFIELD")));
    link.detailFields = linkFieldNames(design.variables.value(QStringLiteral("DFIELD")));
    if (link.masterFields.isEmpty())
        FSDM->ShowInfo(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
    if (link.detailFields.isEmpty())
        FSDM->ShowInfo(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
    // One missing side clears both lists, so the detail runs unlinked rather than half-linked.
    if (link.masterFields.isEmpty() || link.detailFields.isEmpty()) link = {};
    qFRD.open();
    return link;
}

DesignedRun runList(const Designer& d, const QString& reportName, TDDSet* dataset) {
    RunEnd end{dataset};
    // The list right is checked only when this setting is "1". Any other value runs the report for
    // everyone.
    if (FSDM->ReadConfig(QStringLiteral("Raporlar"),
                         QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                         QStringLiteral("0")) == QLatin1String("1") &&
        !CanList(FSDM->RightsCode, reportName))
        throw Error(reportName + QStringLiteral(" raporunu almaya yetkili degilsiniz."));

    DesignedRun run;
    const QString path = designPath(d, reportName);
    if (!QFileInfo::exists(path)) {
        if (!FSDM->AskYesNo(QLatin1String(d.folder) +
                            QStringLiteral(" dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? "))) {
            run.outcome = DesignedOutcome::NotCreated;
            return run;
        }
        ensureFolder(QFileInfo(path).absolutePath());
        ReportDesign().save(path);
        // The empty design is reloaded, but the result is discarded. The run ends with the
        // designer and no report is made.
        ReportDesign::load(path);
        FSDM->ShowInfo(
            QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
        openDesigner(path);
        run.outcome = DesignedOutcome::Designed;
        return run;
    }
    const ReportDesign design = ReportDesign::load(path);
    TDDSet qFRD;
    const DetailLink link = openDetailQuery(design, qFRD);
    const bool ask =
        d.newer ? !DesignedReportHooks::filterScreenOpen() && FSDM->UserLevel >= 6 : FSDM->UserLevel >= 6;
    if (ask) {
        const int answer = askQuestion(path, run);
        // Cancel and Design end the run. Any other answer goes on to preview, because list runs
        // never print.
        if (answer == RSorCancel || answer == RSorDesign) return run;
    }
    TDDSet branches;
    // qFRD is listed even when it was never opened; Binding leaves it out then.
    Bound bound{{QStringLiteral("frDB"), dataset}, {QStringLiteral("frDB2"), &qFRD}};
    if (d.newer) {
        OpenBranchTable(branches);
        bound.emplace_back(QStringLiteral("frDB6"), &branches);
    }
    run.report = prepare(design, d, bound, false, link);
    DesignedReportHooks::preview(run.report, reportName);
    run.outcome = DesignedOutcome::Previewed;
    return run;
}

// Unlike list runs, a missing design is created and opened in the designer without asking.
DesignedRun runRecord(const Designer& d, const QString& reportName, const std::vector<TDDSet*>& datasets,
                      bool printDirect) {
    RunEnd end{nullptr};
    DesignedRun run;
    const QString path = designPath(d, reportName);
    if (!QFileInfo::exists(path)) {
        ensureFolder(QFileInfo(path).absolutePath());
        ReportDesign().save(path);
        openDesigner(path);
        run.outcome = DesignedOutcome::Designed;
        return run;
    }
    const ReportDesign design = ReportDesign::load(path);
    bool print = printDirect;
    // printDirect skips the dialog and prints. Otherwise only the RSorPrint answer prints.
    if (!printDirect && FSDM->UserLevel >= 6) {
        const int answer = askQuestion(path, run);
        if (answer == RSorCancel || answer == RSorDesign) return run;
        print = answer == RSorPrint;
    }
    Bound bound;
    for (size_t i = 0; i < datasets.size(); ++i)
        bound.emplace_back(i == 0 ? QStringLiteral("frDB") : QStringLiteral("frDB") + QString::number(i + 1),
                           datasets[i]);
    // The newer designer finds the branch table as frDB6 unless the caller gave one.
    TDDSet branches;
    // A null sixth entry leaves a null frDB6 that Binding skips, so the branch table added here is
    // the one bound. Older runs pass four datasets and never get it.
    if (d.newer && (datasets.size() < 6 || !datasets[5])) {
        OpenBranchTable(branches);
        bound.emplace_back(QStringLiteral("frDB6"), &branches);
    }
    run.report = prepare(design, d, bound, true);
    if (print) {
        // The print dialog is offered only for newer designs.
        DesignedReportHooks::print(run.report, d.newer);
        run.outcome = DesignedOutcome::Printed;
    } else {
        DesignedReportHooks::preview(run.report, reportName);
        run.outcome = DesignedOutcome::Previewed;
    }
    return run;
}

// The list template's design, and the path its generated design is kept under.
ReportDesign listDesign(const QString& templateName, const ReportCursor* cursor, QString* savePath) {
    // Session conditions and title are written into the design and then cleared. Example:
    // "liste.txt" gives "FR3/LISTE.FR3"; completeBaseName keeps inner dots, so "a.b.txt" gives
    // "A.B.FR3".
    const ListTemplateInfo info = parseListTemplate(ReadTemplate(templateName), cursor);
    ReportDesign design = LoadBaseDesign();
    applyListTemplate(design, info, cursor,
                      ListDesignTexts{FSDM->UserCode, reportSession().ReportConditions, FSDM->HotelName});
    reportSession().ReportConditions.clear();
    reportSession().ReportTitle.clear();
    const QString stem = QFileInfo(templateName).completeBaseName();
    *savePath = homePath(QStringLiteral("FR3/") + (stem + QStringLiteral(".FR3")).toUpper());
    return design;
}

} // namespace

void OpenBranchTable(TDDSet& branches) {
    // Any Error, from the query or the locate, leaves the table closed, so it is simply not bound.
    try {
        branches.commandText = QStringLiteral("SELECT * FROM SUBELER ORDER BY SUBEID");
        branches.open();
        const int id = FSDM->DB.eSUBEID.toInt();
        // An empty, zero or non-numeric branch id leaves the cursor on the first branch.
        if (id) branches.locate(QStringLiteral("SUBEID"), {id});
    } catch (const Error&) {
        branches.close();
    }
}

// Binds and lays out as given: no named objects are filled, no extra values are set and no detail
// link is used.
RenderedReport LayOutDesign(ReportDesign design, const Bound& datasets) {
    return layOut(std::move(design), datasets, {});
}

void FillNamedObjects(ReportDesign& design, bool newer) {
    if (ReportObject* o = design.findObject(u"Picture1")) {
        QString logo;
        // Older designs try LOGO<branch id>.JPG first. Both formats fall back to LOGO.JPG, and the
        // picture is left unchanged if neither file exists.
        if (!newer && FSDM->DB.eSUBEID.size())
            logo = homePath(QStringLiteral("LOGO/LOGO") + FSDM->DB.eSUBEID + QStringLiteral(".JPG"));
        if (logo.isEmpty() || !QFileInfo::exists(logo)) logo = homePath(QStringLiteral("LOGO/LOGO.JPG"));
        if (QFileInfo::exists(logo)) {
            o->pictureFile = logo;
            // Embedded data is cleared so the file is what the engine shows.
            o->pictureData.clear();
        }
    }
    if (ReportObject* o = design.findObject(u"Unvan1")) o->text = FSDM->HotelName;
    if (ReportObject* o = design.findObject(u"Unvan2")) o->text = FSDM->StandardTitle2;
    // The conditions of this run, none when it has none: a design keeps whatever text it was
    // saved with, the conditions of an earlier run among them.
    if (ReportObject* o = design.findObject(u"Kosullar")) o->text = reportSession().ReportConditions;
    // An empty session title keeps the title saved in the design. YetkiliAdi changes only for
    // newer designs with a known user name.
    if (ReportObject* o = design.findObject(u"Baslik"); o && !reportSession().ReportTitle.isEmpty())
        o->text = reportSession().ReportTitle;
    if (ReportObject* o = design.findObject(u"YetkiliAdi"); o && newer && !FSDM->UserFullName.isEmpty())
        o->text = FSDM->UserFullName;
}

ReportDesign LoadBaseDesign() {
    const QString path = homePath(QStringLiteral("FR3/Sablon.FR3"));
    // The built-in design is written only once. After that the file is always what loads, so edits
    // to Sablon.FR3 take effect.
    if (!QFileInfo::exists(path)) {
        ensureFolder(QFileInfo(path).absolutePath());
        builtInBaseDesign().save(path);
    }
    return ReportDesign::load(path);
}

DesignedRun RunDesignedReport(const QString& reportName, TDDSet* dataset) {
    return runList(Newer, reportName, dataset);
}

DesignedRun RunOldDesignedReport(const QString& reportName, TDDSet* dataset) {
    return runList(Older, reportName, dataset);
}

DesignedRun RunDesignedRecordReport(const QString& reportName, const std::array<TDDSet*, 6>& datasets,
                                    bool printDirect) {
    // Newer record reports take six datasets and older ones four; the array is copied into a
    // vector.
    return runRecord(Newer, reportName, {datasets.begin(), datasets.end()}, printDirect);
}

DesignedRun RunOldDesignedRecordReport(const QString& reportName, const std::array<TDDSet*, 4>& datasets,
                                       bool printDirect) {
    return runRecord(Older, reportName, {datasets.begin(), datasets.end()}, printDirect);
}

RenderedReport LayOutListAsDesignedReport(const QString& templateName, TDDSet* dataset) {
    RunEnd end{dataset};
    const std::unique_ptr<DataSetCursor> cursor =
        dataset ? std::make_unique<DataSetCursor>(*dataset) : nullptr;
    QString savePath;
    ReportDesign design = listDesign(templateName, cursor.get(), &savePath);
    ReportEngine engine(design);
    engine.setPictureFolder(homeFolder());
    engine.bind(QStringLiteral("frDB"), cursor.get());
    RenderedReport report = engine.run();
    // The report is laid out before the design is saved. An existing file is never overwritten,
    // and a save failure is only shown, not thrown.
    if (!QFileInfo::exists(savePath)) {
        try {
            ensureFolder(QFileInfo(savePath).absolutePath());
            design.save(savePath);
        } catch (const Error&) {
            FSDM->ShowInfo(savePath + QStringLiteral(" Tasarımı Kaydedilemedi"));
        }
    }
    return report;
}

void DesignListReport(const QString& path, TDDSet* rows) {
    TDDSet qFRD;
    const DetailLink link = openDetailQuery(ReportDesign::load(path), qFRD);
    // qFRD is captured by reference. This holds only because the designer runs modally inside
    // openDesigner below, before qFRD goes out of scope.
    DesignedReportHooks::designerPreview = [rows, &qFRD, link](const ReportDesign& design) {
        if (rows && !rows->active()) rows->open();
        return prepare(design, Newer, {{QStringLiteral("frDB"), rows}, {QStringLiteral("frDB2"), &qFRD}},
                       false, link);
    };
    // Clears the hook on every exit, a throw from the designer included, so later designers never
    // call a lambda with a dangling capture.
    struct Reset {
        ~Reset() { DesignedReportHooks::designerPreview = nullptr; }
    } reset;
    openDesigner(path);
}

DesignedRun PreviewListAsDesignedReport(const QString& templateName, TDDSet* dataset) {
    DesignedRun run;
    run.report = LayOutListAsDesignedReport(templateName, dataset);
    DesignedReportHooks::preview(run.report, templateName);
    run.outcome = DesignedOutcome::Previewed;
    return run;
}

namespace {

// The outputs the text report engine hands list reports to.
class Outputs : public DesignedOutputs {
public:
    bool previewListAsDesignedReport(const ReportJob& job) override {
        // The header dataset wins when both are set. A non-empty output file writes a PDF instead
        // of opening a preview.
        TDDSet* rows = job.headerDataset ? job.headerDataset : job.lineDataset;
        if (!job.outputFile.isEmpty())
            exportReportPdf(LayOutListAsDesignedReport(job.templateName, rows), job.outputFile);
        else
            PreviewListAsDesignedReport(job.templateName, rows);
        return true;
    }
    bool runDesignedReport(const QString& reportName, const ReportJob& job) override {
        RunDesignedReport(reportName, job.lineDataset);
        return true;
    }
    bool exportReportToExcel(const ReportJob& job) override {
        ExportReportToExcel(job.lineDataset, job.templateName, job.outputFile);
        return true;
    }
};

} // namespace

DesignedOutputs& designedReportOutputs() {
    // One instance serves every caller for the life of the program.
    static Outputs outputs;
    return outputs;
}

void OpenReportWorkbench(const QString& sql) {
    // Without the statement right the user is told and nothing opens. A refused password returns
    // silently.
    if (!CanRunStatements()) {
        FSDM->ShowInfo(QStringLiteral("Rapor Tasarımı'nda kendi sorgularınızı çalıştırma yetkiniz yok; "
                                      "yöneticinize başvurunuz."));
        return;
    }
    if (!AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi"))) return;
    TFRaporTas workbench;
    workbench.MM->setPlainText(sql);
    interaction().execDialog(workbench);
}

} // namespace tavio
