/*
 * Presents a TDDSet as a ReportCursor. Until first() or next() is called, the cursor follows the
 * dataset's current record. After that it walks its own row number, and values are read by row
 * through the dataset's At methods. Walking therefore never moves the dataset's record; only
 * first() also moves it to the first record. Field numbers are passed straight to the dataset's
 * field list.
 */
#include "framework/reports/DataSetCursor.h"

#include "framework/data/TDDSet.h"

#include <QStringDecoder>

namespace tavio {

DataSetCursor::DataSetCursor(TDDSet& dataset) : m_ds(dataset) {}

int DataSetCursor::row() const { return m_walking ? m_row : m_ds.recNo(); }

const TField& DataSetCursor::f(int field) const { return m_ds.field(field); }

int DataSetCursor::fieldCount() const { return m_ds.fieldCount(); }

QString DataSetCursor::fieldName(int field) const { return f(field).fieldName(); }

// Unknown and Blob fields give Other, as does any type the switch does not list.
ReportFieldKind DataSetCursor::fieldKind(int field) const {
    switch (f(field).dataType()) {
    case FieldType::String:
    case FieldType::Memo:
        return ReportFieldKind::Text;
    case FieldType::SmallInt:
        return ReportFieldKind::SmallInt;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return ReportFieldKind::Integer;
    case FieldType::LargeInt:
        return ReportFieldKind::LargeInt;
    case FieldType::Float:
        return ReportFieldKind::Float;
    case FieldType::Currency:
        return ReportFieldKind::Currency;
    case FieldType::Boolean:
        return ReportFieldKind::Boolean;
    case FieldType::Date:
        return ReportFieldKind::Date;
    case FieldType::Time:
        return ReportFieldKind::Time;
    case FieldType::DateTime:
        return ReportFieldKind::DateTime;
    case FieldType::Unknown:
    case FieldType::Blob:
        break;
    }
    return ReportFieldKind::Other;
}

int DataSetCursor::fieldIndex(QStringView name) const {
    const TField* field = m_ds.findField(name);
    return field ? field->index() : -1;
}

// An inactive dataset counts as empty, so eof() is true at once.
int DataSetCursor::recordCount() const { return m_ds.active() ? m_ds.recordCount() : 0; }

void DataSetCursor::first() {
    m_row = 0;
    m_walking = true;
    if (m_ds.active()) m_ds.first();
}

void DataSetCursor::next() {
    if (!m_walking) {
        // A next() with no first() before it starts from the dataset's current record, with a
        // negative recNo counting as 0. With recNo 3, the cursor moves to row 4.
        m_row = std::max(0, m_ds.recNo());
        m_walking = true;
    }
    // Stops at recordCount, so eof stays true once the end is reached.
    if (m_row < recordCount()) ++m_row;
}

bool DataSetCursor::eof() const {
    const int r = row();
    // The row is negative while the cursor follows a dataset that has no current record.
    return r < 0 || r >= recordCount();
}

bool DataSetCursor::isNull(int field) const { return m_ds.isNullAt(row(), f(field)); }

QString DataSetCursor::text(int field) const {
    QByteArrayView bytes;
    // Text kept as UTF-8 bytes is decoded directly; any other value goes through variantText.
    if (m_ds.storedText(row(), f(field), &bytes)) return QString::fromUtf8(bytes);
    return variantText(m_ds.valueAt(row(), f(field)));
}

void DataSetCursor::appendText(int field, QString& out) const {
    QByteArrayView bytes;
    if (!m_ds.storedText(row(), f(field), &bytes)) {
        out += variantText(m_ds.valueAt(row(), f(field)));
        return;
    }
    // Decoded in place behind what out holds, as QString::fromUtf8 decodes it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype at = out.size();
    // requiredSpace is an upper bound, so truncate then cuts the string back to where the decoded
    // text ends. This appends without building a temporary QString for each field.
    out.resize(at + decoder.requiredSpace(bytes.size()));
    const QChar* end = decoder.appendToBuffer(out.data() + at, bytes);
    out.truncate(end - out.constData());
}

double DataSetCursor::number(int field) const { return m_ds.numberAt(row(), f(field)); }

QDateTime DataSetCursor::dateTime(int field) const { return variantDateTime(m_ds.valueAt(row(), f(field))); }

void DataSetCursor::disableControls() { m_ds.disableControls(); }

void DataSetCursor::enableControls() { m_ds.enableControls(); }

} // namespace tavio
