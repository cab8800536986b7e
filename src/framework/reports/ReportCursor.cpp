/*
 * Holds the column lookup shared by every ReportCursor, plus row access for the dataset and
 * in-memory cursors.
 */
#include "framework/reports/ReportCursor.h"

#include "framework/data/TDDSet.h"

namespace tavio {

// A linear scan; with repeated names the first column wins.
int ReportCursor::columnOf(QStringView name) const {
    const int n = columnCount();
    for (int c = 0; c < n; ++c)
        if (name.compare(columnName(c), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The field list is fixed here, so fields the dataset gains later stay unseen. The cursor keeps a
// reference to the dataset.
DataSetCursor::DataSetCursor(const TDDSet& ds, bool visibleOnly) : m_ds(ds) {
    for (const TField* f : ds.fields())
        if (!visibleOnly || f->visible)
            m_fields.push_back(f);
}

// An inactive dataset reads as empty.
int DataSetCursor::rowCount() const { return m_ds.active() ? m_ds.recordCount() : 0; }

QString DataSetCursor::columnName(int column) const { return m_fields[size_t(column)]->fieldName(); }

QString DataSetCursor::columnTitle(int column) const { return m_fields[size_t(column)]->label(); }

FieldType DataSetCursor::columnType(int column) const { return m_fields[size_t(column)]->dataType(); }

QVariant DataSetCursor::value(int row, int column) const { return m_ds.valueAt(row, *m_fields[size_t(column)]); }

// Columns beyond a short row read as NULL.
QVariant TableCursor::value(int row, int column) const {
    const QVariantList& r = m_rows[size_t(row)];
    return column < r.size() ? r[column] : QVariant();
}

} // namespace tavio
