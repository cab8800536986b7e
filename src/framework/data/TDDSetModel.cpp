/*
 * Shows a TDDSet's rows as a Qt table model without copying them: data(), headerData() and
 * plainCell() read each cell from the dataset when asked. setDataSet connects the dataset's
 * signals. A data reset or the dataset's destruction runs reset(), which counts the rows again,
 * matches the column definitions to the current fields and rebuilds the lookup watchers.
 * Single-row inserts and removals are passed on as begin/end row pairs, and dataSetRow maps model
 * rows onto the dataset's already-changed numbering while the views are being told. The vertical
 * header marks the current row by the dataset's state, and setData writes an edit by moving the
 * dataset to the row, putting it into edit state and setting the field.
 */
#include "framework/data/TDDSetModel.h"

#include "framework/data/TDDSet.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QBrush>
#include <QDateTime>
#include <algorithm>

namespace tavio {

namespace {

// Counter guard: raises m_updating for its scope so updating() is true while a reset or row change
// is being told to the views; guards nest, and the destructor lowers the counter even when an
// exception leaves the scope.
struct Updating {
    int& n;
    explicit Updating(int& c) : n(c) { ++n; }
    ~Updating() { --n; }
};

// Booleans are numeric but are drawn as centred check boxes, so they are not right-aligned.
bool rightAligned(FieldType t) { return isNumericType(t) && t != FieldType::Boolean; }

} // namespace

TDDSetModel::TDDSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDDSetModel::TDDSetModel(TDDSet* ds, QObject* parent) : QAbstractTableModel(parent) { setDataSet(ds); }

TDDSetModel::~TDDSetModel() = default;

TDDSet* TDDSetModel::dataSet() const { return m_ds; }

void TDDSetModel::setDataSet(TDDSet* ds) {
    // Setting the same dataset again changes nothing and does not reset.
    if (ds == m_ds) return;
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    connectDataSet();
    reset();
}

void TDDSetModel::connectDataSet() {
    if (!m_ds) return;
    connect(m_ds, &TDDSet::dataReset, this, &TDDSetModel::reset);
    connect(m_ds, &TDDSet::rowInserted, this, &TDDSetModel::onRowInserted);
    connect(m_ds, &TDDSet::rowRemoved, this, &TDDSetModel::onRowRemoved);
    connect(m_ds, &TDDSet::rowChanged, this, &TDDSetModel::onRowChanged);
    connect(m_ds, &TDDSet::currentChanged, this, &TDDSetModel::onCurrentChanged);
    // A change of state alone (browse, edit, insert) repaints the current row's header, because
    // onCurrentChanged always repaints the old row even when the row number is unchanged.
    connect(m_ds, &TDDSet::stateChanged, this, [this] { onCurrentChanged(m_ds ? m_ds->recNo() : -1); });
    connect(m_ds, &QObject::destroyed, this, &TDDSetModel::reset);
}

void TDDSetModel::setColumns(const QList<Column>& columns) {
    // Explicit definitions are kept as given; they are matched to fields on each reset, so a field
    // missing now can bind after a later re-open.
    m_explicit = columns;
    reset();
}

QList<TDDSetModel::Column> TDDSetModel::columns() const {
    QList<Column> r;
    for (const Col& c : m_cols)
        r << c.def;
    return r;
}

TDDSetModel::Column TDDSetModel::column(int column) const {
    return column >= 0 && size_t(column) < m_cols.size() ? m_cols[size_t(column)].def : Column();
}

void TDDSetModel::setColumnColour(int column, const QColor& colour) {
    if (column < 0 || size_t(column) >= m_cols.size()) return;
    m_cols[size_t(column)].def.colour = colour;
    // The matching explicit definition gets the colour too, so it survives the next reset, which
    // rebuilds m_cols from m_explicit.
    for (Column& c : m_explicit)
        if (c.field.compare(m_cols[size_t(column)].def.field, Qt::CaseInsensitive) == 0) c.colour = colour;
    if (m_rows > 0) Q_EMIT dataChanged(index(0, column), index(m_rows - 1, column), {Qt::BackgroundRole});
}

TField* TDDSetModel::fieldAt(int column) const {
    if (!m_ds || column < 0 || size_t(column) >= m_cols.size()) return nullptr;
    TField* f = m_cols[size_t(column)].field;
    // Still one of the dataset's fields (a re-open may have dropped it).
    if (!f || f->index() < 0 || f->index() >= m_ds->fieldCount() || &m_ds->field(f->index()) != f)
        return nullptr;
    return f;
}

int TDDSetModel::columnOfField(QStringView name) const {
    for (size_t i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].def.field.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int TDDSetModel::columnWidthChars(int column) const {
    if (column < 0 || size_t(column) >= m_cols.size()) return 0;
    const Col& c = m_cols[size_t(column)];
    const QString title = headerData(column, Qt::Horizontal).toString();
    // Width comes from the first source that gives one: the column's own width, then the field's
    // display width, then its type and size, then 10, and never less than the title's length.
    int w = c.def.width;
    if (w <= 0 && c.field && c.field->displayWidth > 0) w = c.field->displayWidth;
    if (w <= 0 && c.field) {
        // Characters a column of each type needs by default.
        static const std::pair<FieldType, int> kWidths[] = {
            {FieldType::Memo, 30},     {FieldType::Boolean, 5},   {FieldType::Date, 10},
            {FieldType::Time, 8},      {FieldType::DateTime, 16}, {FieldType::Float, 12},
            {FieldType::Currency, 12},
        };
        const FieldType type = c.field->dataType();
        if (type == FieldType::String)
            w = c.field->size() > 0 ? std::clamp(c.field->size(), 4, 40) : 20;
        else
            w = isIntegerType(type) ? 8 : 15;
        // A type in the table overrides the generic 8 or 15. The lookup rule runs last and wins:
        // the default lookup size of 50 clamps to 30. A Date column titled "Arrival Date" gets 10
        // from the table, then 12 from its title.
        for (const auto& [t, chars] : kWidths)
            if (t == type) w = chars;
        if (c.field->kind() == FieldKind::Lookup) w = std::clamp(c.field->size(), 4, 30);
    }
    if (w <= 0) w = 10;
    return std::max(w, int(title.size()));
}

void TDDSetModel::setEditable(bool on) {
    if (on == m_editable) return;
    m_editable = on;
    // Editability feeds flags(), so every cell is reported changed and the views ask for flags
    // again.
    if (m_rows > 0 && !m_cols.empty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_cols.size()) - 1));
}

// --- following the dataset ------------------------------------------------------------

bool TDDSetModel::resolveColumns() {
    // Builds the new column list, then reports a change only when the count, a field name (case
    // ignored), a title, a width or a bound field differs; colour changes do not count.
    std::vector<Col> cols;
    cols.reserve(m_explicit.isEmpty() && m_ds ? size_t(m_ds->fieldCount()) : size_t(m_explicit.size()));
    if (!m_explicit.isEmpty()) {
        // Columns mostly follow the fields' order: the field after the last one found is tried first.
        const std::vector<TField*> none;
        const std::vector<TField*>& fields = m_ds ? m_ds->fields() : none;
        size_t next = 0;
        for (const Column& def : m_explicit) {
            TField* f = nullptr;
            // The length test is a cheap check before the case-insensitive compare. An unmatched
            // definition keeps a null field and still shows as an empty column.
            if (next < fields.size() && fields[next]->fieldName().size() == def.field.size() &&
                fields[next]->fieldName().compare(def.field, Qt::CaseInsensitive) == 0)
                f = fields[next];
            else if (m_ds)
                f = m_ds->findField(def.field);
            // Matching resumes after the field just found: definitions A, B, C over fields 0, 1, 2
            // each match on the first try, with no search.
            if (f) next = size_t(f->index()) + 1;
            cols.push_back({def, f});
        }
    } else if (m_ds) {
        // Without explicit columns, hidden fields are left out, and the columns have no title,
        // width or colour of their own.
        for (TField* f : m_ds->fields())
            if (f->visible) cols.push_back({Column{f->fieldName(), {}, 0, {}}, f});
    }
    bool changed = cols.size() != m_cols.size();
    for (size_t i = 0; !changed && i < cols.size(); ++i)
        changed = cols[i].def.field.compare(m_cols[i].def.field, Qt::CaseInsensitive) != 0 ||
                  cols[i].def.title != m_cols[i].def.title || cols[i].def.width != m_cols[i].def.width ||
                  cols[i].field != m_cols[i].field;
    m_cols = std::move(cols);
    return changed;
}

void TDDSetModel::reset() {
    bool changed = false;
    {
        // While the guard holds, setData refuses edits and lookup refreshes emit nothing, so views
        // cannot act on a half-built model.
        Updating u(m_updating);
        beginResetModel();
        m_pending = Pending::None;
        m_rows = m_ds ? m_ds->recordCount() : 0;
        m_indicatorRow = m_ds ? m_ds->recNo() : -1;
        changed = resolveColumns();
        endResetModel();
    }
    // Watchers are rebuilt after the reset because the columns, and with them the lookup fields,
    // may have changed.
    watchLookups();
    if (changed) Q_EMIT columnsChanged();
}

// Looked-up values change with their lookup dataset.
void TDDSetModel::watchLookups() {
    // Deleting the old watcher object drops all its connections to lookup datasets at once.
    delete m_lookupWatch;
    m_lookupWatch = nullptr;
    std::vector<std::pair<TDDSet*, int>> watched;
    for (size_t i = 0; i < m_cols.size(); ++i) {
        const TField* f = m_cols[i].field;
        if (f && f->kind() == FieldKind::Lookup && f->lookupDataSet)
            watched.emplace_back(f->lookupDataSet, int(i));
    }
    if (watched.empty()) return;
    m_lookupWatch = new QObject(this);
    for (const auto& [lds, col] : watched) {
        // Each refresh repaints only its own column over all rows; col is captured by value.
        const auto refresh = [this, col = col] {
            if (m_rows > 0 && !updating()) Q_EMIT dataChanged(index(0, col), index(m_rows - 1, col));
        };
        connect(lds, &TDDSet::dataReset, m_lookupWatch, refresh);
        connect(lds, &TDDSet::rowChanged, m_lookupWatch, refresh);
        connect(lds, &TDDSet::rowInserted, m_lookupWatch, refresh);
        connect(lds, &TDDSet::rowRemoved, m_lookupWatch, refresh);
    }
}

// The dataset has already changed when it signals; while the views are told the rows that
// are about to come or go, model rows are mapped onto the dataset's new numbering.
int TDDSetModel::dataSetRow(int modelRow) const {
    // Insert pending at 3: model rows 0..2 map unchanged, and model row 3 (the old row 3) is now
    // dataset row 4. Remove pending at 3: model row 3 is gone (-1), and model row 5 is dataset row
    // 4.
    switch (m_pending) {
    case Pending::Insert:
        return modelRow < m_pendingRow ? modelRow : modelRow + 1;
    case Pending::Remove:
        return modelRow < m_pendingRow ? modelRow : modelRow == m_pendingRow ? -1 : modelRow - 1;
    case Pending::None:
        break;
    }
    return modelRow;
}

bool TDDSetModel::followsRowChange(int row, int lastRow, int newCount) {
    // Row-by-row following needs the row to be in range and the dataset's count to equal the
    // expected one. With 10 rows, an insert at 10 (an append) with 11 records follows; with 12
    // records a signal was missed and the model resets.
    if (m_ds && row >= 0 && row <= lastRow && m_ds->recordCount() == newCount) return true;
    reset();
    return false;
}

void TDDSetModel::beginRowChange(Pending kind, int row) {
    // The pending mapping holds only during the begin call, when views may still read cells under
    // the old row count. It is cleared before m_rows changes, after which model and dataset
    // numbering agree.
    m_pending = kind;
    m_pendingRow = row;
    if (kind == Pending::Insert)
        beginInsertRows({}, row, row);
    else
        beginRemoveRows({}, row, row);
    m_pending = Pending::None;
}

void TDDSetModel::onRowInserted(int row) {
    // lastRow is m_rows so that a row appended after the last one is accepted.
    if (!followsRowChange(row, m_rows, m_rows + 1)) return;
    Updating u(m_updating);
    beginRowChange(Pending::Insert, row);
    ++m_rows;
    // The indicator moves with its row. Removing the indicated row clears it until the dataset
    // reports its current row.
    if (m_indicatorRow >= row) ++m_indicatorRow;
    endInsertRows();
}

void TDDSetModel::onRowRemoved(int row) {
    if (!followsRowChange(row, m_rows - 1, m_rows - 1)) return;
    Updating u(m_updating);
    beginRowChange(Pending::Remove, row);
    --m_rows;
    if (m_indicatorRow == row)
        m_indicatorRow = -1;
    else if (m_indicatorRow > row)
        --m_indicatorRow;
    endRemoveRows();
}

void TDDSetModel::onRowChanged(int row) {
    // The row number is the dataset's; outside a pending change it equals the model's. All columns
    // repaint.
    if (row < 0 || row >= m_rows || m_cols.empty()) return;
    Q_EMIT dataChanged(index(row, 0), index(row, int(m_cols.size()) - 1));
}

void TDDSetModel::onCurrentChanged(int row) {
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    if (old >= 0 && old < m_rows) Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < m_rows && row != old) Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

// --- reading --------------------------------------------------------------------------

int TDDSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }
int TDDSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cols.size());
}

// Date and time values are shown through variantText instead of the field's display text; NULL
// gives an empty string. setData compares against this text to spot editors closed without a
// change.
QString TDDSetModel::editText(int row, const TField& f) const {
    const QVariant v = m_ds->valueAt(row, f);
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return variantText(v);
    default:
        return m_ds->displayTextAt(row, f);
    }
}

QVariant TDDSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_ds || index.row() >= m_rows) return {};
    // The row is mapped because views may read cells during a pending insert or removal.
    const int row = dataSetRow(index.row());
    if (row < 0 || row >= m_ds->recordCount()) return {};
    const TField* f = fieldAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Booleans give no display text; their value comes through CheckStateRole.
        if (!f || f->dataType() == FieldType::Boolean) return {};
        return m_ds->displayTextAt(row, *f);
    case Qt::EditRole:
        if (!f) return {};
        if (f->dataType() == FieldType::Boolean) return m_ds->valueAt(row, *f).toBool();
        return editText(row, *f);
    case Qt::CheckStateRole:
        if (!f || f->dataType() != FieldType::Boolean) return {};
        return m_ds->valueAt(row, *f).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (!f) return {};
        if (f->dataType() == FieldType::Boolean) return int(Qt::AlignCenter);
        return int((rightAligned(f->dataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor c = backgroundOf(row, index.column());
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = textColourOf(row);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    default:
        return {};
    }
}

// The row's colour wins over the column's.
QColor TDDSetModel::backgroundOf(int row, int column) const {
    // rowColour gets the dataset row; only an invalid result falls back to the column's colour.
    const QColor c = rowColour ? rowColour(row) : QColor();
    return c.isValid() ? c : m_cols[size_t(column)].def.colour;
}

QColor TDDSetModel::textColourOf(int row) const { return rowTextColour ? rowTextColour(row) : QColor(); }

bool TDDSetModel::plainCell(int modelRow, int column, QString* text, int* alignment, QColor* background,
                            QColor* foreground) const {
    // Gives the same text, alignment and colours as data() without building variants. It is false
    // for booleans and unbound columns, so the caller draws those cells fully.
    if (!m_ds || modelRow < 0 || modelRow >= m_rows) return false;
    const int row = dataSetRow(modelRow);
    if (row < 0 || row >= m_ds->recordCount()) return false;
    const TField* f = fieldAt(column);
    if (!f || f->dataType() == FieldType::Boolean) return false;
    *text = m_ds->displayTextAt(row, *f);
    *alignment = int((rightAligned(f->dataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    *background = backgroundOf(row, column);
    *foreground = textColourOf(row);
    return true;
}

QVariant TDDSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Only the indicated row has a header text, and its marker differs for insert, edit and
        // browse.
        if (role != Qt::DisplayRole || section != m_indicatorRow || !m_ds) return {};
        switch (m_ds->state()) {
        case TDDSet::State::Insert:
            return QStringLiteral("\u2731");
        case TDDSet::State::Edit:
            return QStringLiteral("\u270E");
        default:
            return QStringLiteral("\u25B6");
        }
    }
    if (section < 0 || size_t(section) >= m_cols.size()) return {};
    const Col& c = m_cols[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        if (!c.def.title.isEmpty()) return c.def.title;
        // An unbound column shows its definition's field name.
        return c.field ? c.field->label() : c.def.field;
    case Qt::TextAlignmentRole:
        return int(((c.field && rightAligned(c.field->dataType())) ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    default:
        return {};
    }
}

bool TDDSetModel::writable(const TField& f, int row) const {
    // Read-only, calculated and auto-increment fields are never writable. The record being
    // inserted is writable even when ukModify is not allowed; other rows need ukModify.
    if (f.readOnly || f.kind() == FieldKind::Calculated || f.dataType() == FieldType::AutoInc) return false;
    if (m_ds->state() == TDDSet::State::Insert && row == m_ds->recNo()) return true;
    return (m_ds->eAllowedUpdateKinds & TDDSet::ukModify) != 0;
}

Qt::ItemFlags TDDSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // With editing off, no dataset or a closed dataset, cells are only selectable.
    if (!m_editable || !m_ds || !m_ds->active()) return fl;
    const TField* f = fieldAt(index.column());
    const int row = dataSetRow(index.row());
    if (f && row >= 0 && row < m_ds->recordCount() && writable(*f, row))
        fl |= f->dataType() == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return fl;
}

bool TDDSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !m_ds || updating()) return false;
    // flags() grants the edit bits only when fieldAt found a field, so f is not null below.
    // Outside updating() no change is pending, so the model row is the dataset row.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const int row = index.row();
    TField* f = fieldAt(index.column());
    QVariant v;
    if (f->dataType() == FieldType::Boolean) {
        if (role == Qt::CheckStateRole)
            v = value.toInt() == Qt::Checked;
        else if (role == Qt::EditRole)
            v = value.toBool();
        else
            return false;
        // Ticking a box to the value it already holds puts nothing into edit state; a NULL box is
        // always written.
        if (!m_ds->valueAt(row, *f).isNull() && m_ds->valueAt(row, *f).toBool() == v.toBool()) return true;
    } else {
        if (role != Qt::EditRole) return false;
        v = value;
        // An editor closed without a change puts nothing into edit state.
        if (value.typeId() == QMetaType::QString && value.toString() == editText(row, *f)) return true;
    }
    try {
        if (m_ds->recNo() != row) {
            // Leaving the edited record may drop an empty new row and shift this one.
            const QPersistentModelIndex target(index);
            m_ds->checkBrowseMode();
            // The persistent index follows rows removed by the post; it turns invalid when the
            // edited row itself was the one dropped.
            if (!target.isValid()) return false;
            m_ds->setRecNo(target.row());
            if (m_ds->recNo() != target.row()) return false;
        }
        // An Error from posting, editing or setting the value is shown in a message box; an Abort
        // is silent. Both return false, so the view does not take the value.
        if (!m_ds->editing()) m_ds->edit();
        f->setValue(v);
        return true;
    } catch (const Error& e) {
        interaction().message(MsgIcon::Error, e.message());
    } catch (const Abort&) {
    }
    return false;
}

} // namespace tavio
