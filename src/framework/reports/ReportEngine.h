#pragma once
// Lays a design out over its data into pages, without a screen: the report title, page headers
// and footers, the column header (again on each page when asked), group headers and footers
// whenever a group's value changes, one master band per row followed by the detail band once for
// each row of the detail dataset that belongs to it, the footer and the summary. A band
// that does not fit on the page starts the next one. Text objects show [expressions]:
//   [frDB."FIELD"]                       a field of a bound dataset (the master or detail band's
//                                        row, else the dataset's current row)
//   [SUM(<frDB."FIELD">,MasterData1)]    SUM, AVG, MIN, MAX over the rows of the group, the page
//   [COUNT(MasterData1)]                 (page footer) or the report (footer, summary)
//   [Page] [Page#] [TotalPages] [TotalPages#] [Date] [Time] [Line] [Line#]
//   [NAME]                               a report variable or a value the program set
// Anything else stays as written.
#include "framework/reports/ReportDesign.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

namespace tavio {

class ReportCursor;

struct RenderedItem {
    const ReportObject* object = nullptr; // style and kind
    QRectF rect;                          // on the page, in report units from the paper's corner
    QString text;
    bool checked = false;
    QImage picture;
};

struct RenderedPage {
    double widthMm = 210, heightMm = 297; // as printed
    std::vector<RenderedItem> items;
    // Texts of the page in reading order, for checks and searches.
    QString plainText() const;
};

struct RenderedReport {
    std::shared_ptr<const ReportDesign> design; // the objects the items point into
    std::vector<RenderedPage> pages;
};

class ReportEngine {
public:
    explicit ReportEngine(ReportDesign design);
    ~ReportEngine();

    // Binds a dataset name ("frDB", "frDB2", ...) to rows; not owned. The master band's dataset
    // (and one summed over) is walked from its first record; any other is read at its current
    // record. Unbound names give empty values.
    void bind(const QString& name, ReportCursor* cursor);
    // Links the detail band's dataset to the master band's: a master row's details are the rows
    // whose detailFields hold the values of its masterFields. Without a link every row of the
    // detail dataset follows every master row.
    void linkDetail(const QStringList& masterFields, const QStringList& detailFields);
    // A value shown by [name]; overrides a design variable of the same name.
    void setValue(const QString& name, const QString& value);
    void setNow(const QDateTime& now) { m_now = now; }
    // Home folder against which relative picture files are found (empty: as given).
    void setPictureFolder(const QString& folder) { m_pictureFolder = folder; }

    const ReportDesign& design() const { return *m_design; }
    RenderedReport run();

private:
    struct Impl;
    std::shared_ptr<ReportDesign> m_design;
    QHash<QString, ReportCursor*> m_cursors;
    QHash<QString, QString> m_values;
    QStringList m_masterLinkFields, m_detailLinkFields;
    QDateTime m_now = QDateTime::currentDateTime();
    QString m_pictureFolder;
};

} // namespace tavio
