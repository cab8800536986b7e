#pragma once
// What a report reads its rows through: a fixed set of rows with named, typed columns. Layouts
// and exports never see the database; a dataset, a list in a test or anything else with rows
// can stand behind a cursor.
#include "framework/data/TField.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tavio {

class TDDSet;

class ReportCursor {
public:
    virtual ~ReportCursor() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual FieldType columnType(int column) const = 0;
    // Null QVariant for NULL.
    virtual QVariant value(int row, int column) const = 0;
    // Title of a column as lists show it; the name unless the source knows better.
    virtual QString columnTitle(int column) const { return columnName(column); }
    // Column of a name (case-insensitive), -1 when there is none.
    int columnOf(QStringView name) const;
};

// A cursor over a dataset's rows (its visible fields only when visibleOnly is set).
class DataSetCursor : public ReportCursor {
public:
    explicit DataSetCursor(const TDDSet& ds, bool visibleOnly = false);
    int rowCount() const override;
    int columnCount() const override { return int(m_fields.size()); }
    QString columnName(int column) const override;
    QString columnTitle(int column) const override;
    FieldType columnType(int column) const override;
    QVariant value(int row, int column) const override;

private:
    const TDDSet& m_ds;
    std::vector<const TField*> m_fields;
};

// Rows held in memory: tests, summaries built by the program.
class TableCursor : public ReportCursor {
public:
    struct Column {
        QString name;
        FieldType type = FieldType::String;
    };
    TableCursor() = default;
    explicit TableCursor(std::vector<Column> columns) : m_columns(std::move(columns)) {}
    void addRow(QVariantList row) { m_rows.push_back(std::move(row)); }
    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns[size_t(column)].name; }
    FieldType columnType(int column) const override { return m_columns[size_t(column)].type; }
    QVariant value(int row, int column) const override;

private:
    std::vector<Column> m_columns;
    std::vector<QVariantList> m_rows;
};

} // namespace tavio
