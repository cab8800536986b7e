#pragma once
// Rules of the database-defined standard form (TFStdDev) that need no screen: the date bar's
// opening range, the state text of the list, the grid filter's criteria turned into SQL, the
// sort order of the grid, and the form's row of FORMLAR.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace tavio {

class SqlDialect;
class TDDSet;

// --- date bar --------------------------------------------------------------------------------

struct DateRange {
    QDate from, to; // null: the box is empty
};
// Opening range of the date bar by the tag of its first box: 2 the current month, 3 the current
// year, 1 today in both, anything else both empty.
DateRange dateBarRange(int tag, const QDate& today);

// The first status panel: "Aktif Değil", "" (browsing), "Düzelt", "Yeni Kayıt".
QString dataStateText(int state);

// --- grid filter -------------------------------------------------------------------------------

enum class FilterOp {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    Between,
    NotBetween
};

struct GridCriterion {
    QString field;
    FilterOp op = FilterOp::Equal;
    QVariant value;  // empty (null or "") with = and <>: blank / not blank
    QVariant value2; // second value of a range
};

// A list of criteria and nested lists joined by AND or OR, optionally negated.
struct GridFilterList {
    bool orList = false;
    bool negated = false;
    std::vector<GridCriterion> criteria;
    std::vector<GridFilterList> lists;
    bool isEmpty() const { return criteria.empty() && lists.empty(); }
};

// The SQL condition of the grid's filter. Fields are looked up in ds for their kind and type:
// a lookup field compares in its lookup table, dates go through the dialect's date literal,
// booleans compare with zero, numbers must be numbers, and every text value is quoted (with
// the dialect's Turkish-aware matching on text columns). Throws Error with a Turkish message
// for a value that does not fit its column; an unknown field gives no condition.
QString gridFilterSql(const GridFilterList& filter, const TDDSet& ds, const SqlDialect& dialect);

// --- sorting -----------------------------------------------------------------------------------

struct SortColumn {
    QString field;
    bool descending = false;
};
// "A,B DESC" over the sorted data columns; calculated and lookup columns (and unknown ones)
// are skipped. Empty when none is left.
QString sortOrderText(const QList<SortColumn>& columns, const TDDSet& ds);

// --- form definition (FORMLAR) -------------------------------------------------------------------

struct FormRecord {
    QString name;
    QString caption;
    int windowState = 0; // 2 maximized
    int maxRows = 0;
    QString listTitle, cardTitle, detailTitle;
    bool listEditable = false;   // LGIRIS = 1
    bool detailEditable = false; // DGIRIS = 1
    QString tableName, filter, columns, order;
    int width = 0, height = 0;
    QString dateField;
    QString tabField;
    int tabWidth = 0;
    QString tabSql;
    QString tabs;
    QString mandatory; // "A,B,"
    QString labels;    // "Comp=Caption;..."
    bool labelsOff = false;
    QString recordGridLayout, detailGridLayout; // RDBDDIZAYN, DBDDIZAYN (gridLayoutText)
};

// On SQL Server, the tables FORMLAR, FORMDETAY and LANGCAPT and their later columns, each step
// once per database (settings of section "Sistem"). Nothing on the embedded database, whose
// schema has them.
void ensureFormDefinitionTables();

// The form's state as built, which its first row of FORMLAR is made from.
struct FormState {
    QString name, caption;
    bool maximized = false;
    int width = 0, height = 0;
    bool listEditable = false, detailEditable = false;
    QString dateField; // the date bar's field
};
// The first row: the caption as every title, the list's table, filter, columns and order, the
// session's row limit.
FormRecord firstFormRecord(const FormState& form, const TDDSet& list, int rowLimit);
// The form's row of FORMLAR. At the first opening first is written and read back; without a
// table to keep it in, first without its date field.
FormRecord loadFormRecord(const FormRecord& first);

// Changed labels (ETIKETLER, unless ETIKETPASIF) onto the titles of the list's fields; the
// labels of other components are returned, for their captions.
QList<std::pair<QString, QString>> applyFieldLabels(const FormRecord& r, TDDSet& list);

// The statement that changes one column of a form's row.
QString formRecordUpdate(const QString& formName, const char* column, const QString& value);

// The statement that reads a form's row.
QString formRecordSelect(const QString& formName);
// The INSERT of a form's first row, from its state at the first opening.
QString formRecordInsert(const FormRecord& r);
// The row of a dataset opened by formRecordSelect (its current record).
FormRecord formRecordOf(const TDDSet& row);
// Whether a field is mandatory by ZORUNLUALAN (its name followed by "," occurs in it).
bool mandatoryByList(const QString& field, const QString& list);
// ETIKETLER: "Comp=Caption;Comp2=Caption2;" as (component, caption) pairs; entries without "="
// are skipped.
QList<std::pair<QString, QString>> parseLabelList(const QString& text);
// A grid's stored column layout: one line per column in order, field "=" title "," width.
QString gridLayoutText(const QList<std::pair<QString, QString>>& entries);
// The (field, value) pairs of a stored layout; lines without "=" are skipped.
QList<std::pair<QString, QString>> parseGridLayout(const QString& text);
// Fixed tabs of "TABS" (separated by "," or ";"), with "&0 HEPSI" put first.
QStringList fixedTabCaptions(const QString& tabs);

} // namespace tavio
