#pragma once
// Rows held in memory, read through the report cursor: summaries the program builds, tests and
// benchmarks.
#include "platform/ReportCursor.h"

#include <QVariant>
#include <vector>

namespace tavio {

class TableCursor : public ReportCursor {
public:
    struct Column {
        QString name;
        ReportFieldKind kind = ReportFieldKind::Text;
    };
    TableCursor() = default;
    explicit TableCursor(std::vector<Column> columns) : m_columns(std::move(columns)) {}
    // A row of values in column order; missing values are NULL.
    void addRow(QVariantList row) { m_rows.push_back(std::move(row)); }

    int fieldCount() const override { return int(m_columns.size()); }
    QString fieldName(int field) const override { return m_columns[size_t(field)].name; }
    ReportFieldKind fieldKind(int field) const override { return m_columns[size_t(field)].kind; }
    int fieldIndex(QStringView name) const override;

    int recordCount() const override { return int(m_rows.size()); }
    void first() override { m_row = 0; }
    void next() override {
        if (m_row < recordCount()) ++m_row;
    }
    bool eof() const override { return m_row >= recordCount(); }

    bool isNull(int field) const override { return value(field).isNull(); }
    QString text(int field) const override;
    double number(int field) const override;
    QDateTime dateTime(int field) const override;

private:
    // The value in the current row; NULL past the end or beyond the row's values.
    const QVariant& value(int field) const;
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
    int m_row = 0;
};

} // namespace tavio
