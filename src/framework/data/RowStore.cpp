#include "framework/data/RowStore.h"

#include "framework/session/SqlDialect.h"

#include <QDateTime>
#include <cstring>

namespace tavio {

void RowStore::reset(int columns) {
    m_columns = columns;
    m_rows.clear();
    m_scratch.clear();
}

void RowStore::beginRow() {
    m_scratch.assign(size_t(m_columns) * sizeof(Cell), 0);
    m_putCol = 0;
}

void RowStore::putCell(Tag t, std::uint32_t len, qint64 payload) {
    Cell c{t, len, payload};
    std::memcpy(m_scratch.data() + size_t(m_putCol) * sizeof(Cell), &c, sizeof c);
    ++m_putCol;
}

void RowStore::putDouble(double v) {
    qint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    putCell(Float, 0, bits);
}

void RowStore::putBytes(Tag t, const char* data, int len) {
    const qint64 offset = qint64(m_scratch.size());
    m_scratch.insert(m_scratch.end(), data, data + len);
    putCell(t, std::uint32_t(len), offset);
}

void RowStore::endRow() { m_rows.emplace_back(m_scratch.data(), qsizetype(m_scratch.size())); }

double RowStore::doubleAt(int row, int col) const {
    const Cell& c = cell(row, col);
    if (c.tag == Int)
        return double(c.payload);
    double v;
    std::memcpy(&v, &c.payload, sizeof v);
    return v;
}

QByteArrayView RowStore::bytesAt(int row, int col) const {
    const Cell& c = cell(row, col);
    if (c.tag != Text && c.tag != Blob)
        return {};
    return QByteArrayView(m_rows[size_t(row)].constData() + c.payload, qsizetype(c.len));
}

QByteArray RowStore::encode(const QVector<QVariant>& values) const {
    RowStore& self = const_cast<RowStore&>(*this);
    std::vector<char> saved;
    saved.swap(self.m_scratch);
    const int savedCol = self.m_putCol;
    self.beginRow();
    for (int i = 0; i < m_columns; ++i) {
        const QVariant& v = i < values.size() ? values[i] : QVariant();
        if (v.isNull() || !v.isValid()) {
            self.putNull();
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            self.putInt(v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::UChar:
            self.putInt(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            self.putDouble(v.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray t = storageDate(v.toDate()).toUtf8();
            self.putText(t.constData(), int(t.size()));
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = storageDateTime(v.toDateTime()).toUtf8();
            self.putText(t.constData(), int(t.size()));
            break;
        }
        case QMetaType::QTime: {
            const QByteArray t = storageTime(v.toTime()).toUtf8();
            self.putText(t.constData(), int(t.size()));
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            self.putBlob(b.constData(), int(b.size()));
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            self.putText(t.constData(), int(t.size()));
        }
        }
    }
    QByteArray row(self.m_scratch.data(), qsizetype(self.m_scratch.size()));
    self.m_scratch.swap(saved);
    self.m_putCol = savedCol;
    return row;
}

} // namespace tavio
