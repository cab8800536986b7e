#include "framework/reports/DataSetCursor.h"

#include "framework/data/TDDSet.h"

namespace tavio {
namespace {

// Decodes well-formed UTF-8 at d; false at the first byte that QString::fromUtf8 might read
// otherwise (a malformed sequence, a byte order mark, a noncharacter), which then decides.
bool decodeUtf8(QByteArrayView bytes, char16_t*& d) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    const auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            *d++ = char16_t(c);
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && cont(p[1])) {
            *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF && end - p >= 3 && cont(p[1]) && cont(p[2])) {
            const char16_t u = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF || (u >= 0xFDD0 && u <= 0xFDEF) ||
                u >= 0xFFFE)
                return false;
            *d++ = u;
            p += 3;
        } else {
            return false; // four-byte sequences are rare in this data; fromUtf8 reads them
        }
    }
    return true;
}

} // namespace

DataSetCursor::DataSetCursor(TDDSet& dataset) : m_ds(dataset) {}

int DataSetCursor::row() const { return m_walking ? m_row : m_ds.recNo(); }

const TField& DataSetCursor::f(int field) const { return m_ds.field(field); }

int DataSetCursor::fieldCount() const { return m_ds.fieldCount(); }

QString DataSetCursor::fieldName(int field) const { return f(field).fieldName(); }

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

int DataSetCursor::recordCount() const { return m_ds.active() ? m_ds.recordCount() : 0; }

void DataSetCursor::first() {
    m_row = 0;
    m_walking = true;
    if (m_ds.active()) m_ds.first();
}

void DataSetCursor::next() {
    if (!m_walking) {
        m_row = std::max(0, m_ds.recNo());
        m_walking = true;
    }
    if (m_row < recordCount()) ++m_row;
}

bool DataSetCursor::eof() const {
    const int r = row();
    return r < 0 || r >= recordCount();
}

bool DataSetCursor::isNull(int field) const { return m_ds.isNullAt(row(), f(field)); }

QString DataSetCursor::text(int field) const {
    QByteArrayView bytes;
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
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    char16_t* d = reinterpret_cast<char16_t*>(out.data()) + at;
    if (decodeUtf8(bytes, d)) {
        out.truncate(d - reinterpret_cast<const char16_t*>(out.constData()));
    } else {
        out.truncate(at);
        out += QString::fromUtf8(bytes);
    }
}

double DataSetCursor::number(int field) const { return m_ds.numberAt(row(), f(field)); }

QDateTime DataSetCursor::dateTime(int field) const { return variantDateTime(m_ds.valueAt(row(), f(field))); }

void DataSetCursor::disableControls() { m_ds.disableControls(); }

void DataSetCursor::enableControls() { m_ds.enableControls(); }

} // namespace tavio
