/*
 * Serves the report cursor's reads from rows held in memory. Fields are found by name without
 * regard to case, and every typed read goes through value, which returns one shared NULL outside
 * the rows.
 */
#include "framework/reports/TableCursor.h"

#include "framework/data/TField.h"

namespace tavio {

int TableCursor::fieldIndex(QStringView name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (name.compare(m_columns[i].name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const QVariant& TableCursor::value(int field) const {
    static const QVariant null;
    if (m_row < 0 || m_row >= recordCount()) return null;
    const QVariantList& r = m_rows[size_t(m_row)];
    // A row shorter than the column list reads NULL for the columns it lacks.
    return field < r.size() ? r[field] : null;
}

QString TableCursor::text(int field) const { return variantText(value(field)); }

double TableCursor::number(int field) const { return variantFloat(value(field)); }

QDateTime TableCursor::dateTime(int field) const { return variantDateTime(value(field)); }

} // namespace tavio
