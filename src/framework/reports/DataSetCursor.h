#pragma once
// A dataset seen through the report cursor. Until it is walked the cursor reads the dataset's
// current record (a report's heading). A walk keeps its own position, so a large result is not
// moved record by record; first() also puts the dataset on its first record, as a report leaves it.
#include "platform/ReportCursor.h"

#include <vector>

namespace tavio {

class TDDSet;
class TField;

class DataSetCursor : public ReportCursor {
public:
    explicit DataSetCursor(TDDSet& dataset);

    TDDSet& dataSet() const { return m_ds; }

    int fieldCount() const override;
    QString fieldName(int field) const override;
    ReportFieldKind fieldKind(int field) const override;
    int fieldIndex(QStringView name) const override;

    int recordCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;

    bool isNull(int field) const override;
    QString text(int field) const override;
    void appendText(int field, QString& out) const override;
    double number(int field) const override;
    QDateTime dateTime(int field) const override;

    void disableControls() override;
    void enableControls() override;

private:
    const TField& f(int field) const;
    int row() const;
    TDDSet& m_ds;
    int m_row = 0;
    bool m_walking = false;
};

} // namespace tavio
