/*
 * Stores result rows compactly and decodes them on demand. Rows appended with beginRow, one put
 * per column and endRow are written in place inside pooled blocks, and m_rows only points at them.
 * Rows made by encode are built in a scratch buffer and copied out, so they own their bytes.
 * startRow, the put methods, growRow and endRow share the row under construction, so one row must
 * end before another begins. value() and numberAt() convert cells for a field type, and
 * sortedOrder() with reorder() sort whole rows without copying their bytes.
 */
#include "framework/data/RowStore.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TField.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace tavio {

namespace {
// A row longer than this gets a block of its own, sized to fit it.
constexpr size_t kBlockSize = 256 * 1024;
constexpr size_t kKeptBlocks = 16; // up to 4 MB stay for the next result
} // namespace

void RowStore::reset(int columns) {
    m_columns = columns;
    clear();
}

// Rows are dropped before blocks are released, because rows read from a result point into block
// memory they do not own.
void RowStore::clear() {
    m_rows.clear();
    releaseBlocks();
}

// Kept blocks stay allocated and are refilled from the first one; only blocks beyond kKeptBlocks
// are freed.
void RowStore::releaseBlocks() {
    if (m_blocks.size() > kKeptBlocks) m_blocks.resize(kKeptBlocks);
    m_block = 0;
    m_used = 0;
}

// Moves on through later blocks until one has bytes free past its used mark; if none does, a block
// of at least kBlockSize is added. room receives all the space left, which may exceed bytes.
// Nothing is marked used here: endRow advances m_used once the row is complete.
char* RowStore::blockSpace(size_t bytes, size_t* room) {
    while (m_block < m_blocks.size() && m_used + bytes > m_blocks[m_block].size) {
        ++m_block;
        m_used = 0;
    }
    if (m_block == m_blocks.size()) {
        const size_t size = std::max(kBlockSize, bytes);
        m_blocks.push_back({std::unique_ptr<char[]>(new char[size]), size});
        m_used = 0;
    }
    *room = m_blocks[m_block].size - m_used;
    return m_blocks[m_block].data.get() + m_used;
}

// A row is built where it will stay: in the current block, or for encode() in the scratch
// buffer. Text that does not fit moves the row begun so far to a larger place.
void RowStore::startRow(bool inBlock) {
    // The cell table comes first, so a row starts m_columns * 8 bytes long; with 3 columns, the
    // first text byte lands at offset 24.
    m_inBlock = inBlock;
    m_rowLen = size_t(m_columns) * sizeof(Word);
    m_putCol = 0;
    if (inBlock) {
        m_row = blockSpace(m_rowLen, &m_rowRoom);
    } else {
        if (m_scratch.size() < m_rowLen) m_scratch.resize(m_rowLen);
        m_row = m_scratch.data();
        m_rowRoom = m_scratch.size();
    }
}

// Gives the row begun so far at least need bytes. In a block, the bytes written so far are copied
// into the next block with room; in scratch, the buffer at least doubles. Cell offsets count from
// the row's start, so they stay valid after the move.
void RowStore::growRow(size_t need) {
    if (m_inBlock) {
        ++m_block; // the partial row is left behind in a block no row will point into
        m_used = 0;
        char* p = blockSpace(need, &m_rowRoom);
        std::memcpy(p, m_row, m_rowLen);
        m_row = p;
    } else {
        m_scratch.resize(std::max(need, m_scratch.size() * 2));
        m_row = m_scratch.data();
        m_rowRoom = m_scratch.size();
    }
}

void RowStore::beginRow() { startRow(true); }

// Pads the row to a multiple of 8 before advancing the block mark: 3 columns plus 5 text bytes
// make 29 bytes and take 32. fromRawData does not copy, so the block must outlive the row.
void RowStore::endRow() {
    for (; m_putCol < m_columns; ++m_putCol) // columns not put are NULL
        std::memset(m_row + size_t(m_putCol) * sizeof(Word), 0, sizeof(Word));
    m_used += (m_rowLen + 7) & ~size_t(7); // cells hold 8-byte numbers
    m_rows.push_back(QByteArray::fromRawData(m_row, qsizetype(m_rowLen)));
}

void RowStore::tooLarge() {
    throw Error(QStringLiteral("Kayıt okunamadı: bir satırın verisi 512 MB'tan büyük"));
}

// The arithmetic shift of the signed word restores the sign, so -2, stored as (-2 << 3) | 1, reads
// back as -2. Floating cells are truncated toward zero, and text, blobs and NULL read as 0.
qint64 RowStore::intAt(int row, int col) const {
    const Word w = word(row, col);
    switch (unsigned(w & 7)) {
    case Int:
        return qint64(w) >> 3;
    case kBigInt: {
        qint64 v;
        std::memcpy(&v, m_rows[size_t(row)].constData() + ((w >> 3) & (kMaxOffset - 1)), sizeof v);
        return v;
    }
    case Float:
        return qint64(doubleAt(row, col));
    default:
        return 0;
    }
}

double RowStore::doubleAt(int row, int col) const {
    const Word w = word(row, col);
    if ((w & 7) != Float) return double(intAt(row, col));
    double v;
    std::memcpy(&v, m_rows[size_t(row)].constData() + ((w >> 3) & (kMaxOffset - 1)), sizeof v);
    return v;
}

// The offset sits in bits 3 to 31 and the length in the top 32 bits. Any cell other than text or
// blob gives an empty view.
QByteArrayView RowStore::bytesAt(int row, int col) const {
    const Word w = word(row, col);
    if ((w & 7) != Text && (w & 7) != Blob) return {};
    return QByteArrayView(m_rows[size_t(row)].constData() + ((w >> 3) & (kMaxOffset - 1)),
                          qsizetype(w >> 32));
}

// Values missing past the end of values are stored as NULL. The result is a copy, so the scratch
// buffer can be reused for the next row.
QByteArray RowStore::encode(const QVector<QVariant>& values) const {
    // Built in the scratch buffer; a row being read is never in progress meanwhile.
    RowStore& self = const_cast<RowStore&>(*this);
    const auto putString = [&self](const QString& text) {
        const QByteArray t = text.toUtf8();
        self.putText(t.constData(), int(t.size()));
    };
    self.startRow(false);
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
        case QMetaType::QDate:
            putString(storageDate(v.toDate()));
            break;
        case QMetaType::QDateTime:
            putString(storageDateTime(v.toDateTime()));
            break;
        case QMetaType::QTime:
            putString(storageTime(v.toTime()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            self.putBlob(b.constData(), int(b.size()));
            break;
        }
        default:
            putString(v.toString());
        }
    }
    return QByteArray(self.m_row, qsizetype(self.m_rowLen));
}

namespace {

// A stored number as a whole number: floating ones rounded.
qint64 wholeOf(bool integer, qint64 i, double d) { return integer ? i : std::llround(d); }

// A stored number (an integer i, or a floating number d) as a value of a field type: flags,
// text, whole numbers (floating ones rounded) or floating numbers.
QVariant numberAs(FieldType type, bool integer, qint64 i, double d) {
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; SmallInt, Integer
    // and AutoInc then narrow to int. An integer cell read for an Unknown field comes back as
    // text.
    switch (type) {
    case FieldType::Boolean:
        return QVariant(integer ? i != 0 : d != 0);
    case FieldType::String:
    case FieldType::Memo:
        return QVariant(integer ? QString::number(i) : SqlDialect::number(d));
    case FieldType::Unknown:
        return integer ? QVariant(QString::number(i)) : QVariant(d);
    case FieldType::Float:
    case FieldType::Currency:
        return QVariant(integer ? double(i) : d);
    case FieldType::LargeInt:
        return QVariant(qlonglong(wholeOf(integer, i, d)));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QVariant(int(wholeOf(integer, i, d)));
    default:
        return integer ? QVariant(int(i)) : QVariant(d);
    }
}

} // namespace

// Gives the same number value() would, but for numeric field types only; Boolean, text and date
// fields return false even for numeric cells.
bool RowStore::numberAt(int row, int c, FieldType type, double* out) const {
    const Tag t = tag(row, c);
    if (t != Int && t != Float) return false;
    const bool integer = t == Int;
    const qint64 i = integer ? intAt(row, c) : 0;
    const double d = integer ? 0 : doubleAt(row, c);
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency:
        *out = integer ? double(i) : d;
        return true;
    case FieldType::LargeInt:
        *out = double(wholeOf(integer, i, d));
        return true;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        *out = double(int(wholeOf(integer, i, d)));
        return true;
    default:
        return false;
    }
}

// Text is parsed for date, time, numeric and Boolean fields. When parsing fails, the raw text is
// returned instead of a null.
QVariant RowStore::value(int row, int c, FieldType type) const {
    switch (tag(row, c)) {
    case RowStore::Null:
        return {};
    case RowStore::Int:
        return numberAs(type, true, intAt(row, c), 0);
    case RowStore::Float:
        return numberAs(type, false, 0, doubleAt(row, c));
    case RowStore::Text: {
        const QByteArrayView b = bytesAt(row, c);
        switch (type) {
        case FieldType::DateTime:
        case FieldType::Date: {
            const QString s = QString::fromUtf8(b);
            const QDateTime dt = parseStorageDateTime(s);
            if (!dt.isValid()) return QVariant(s);
            return type == FieldType::Date ? QVariant(dt.date()) : QVariant(dt);
        }
        case FieldType::Time: {
            const QString s = QString::fromUtf8(b);
            const QTime t = parseStorageTime(s);
            return t.isValid() ? QVariant(t) : QVariant(s);
        }
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::LargeInt: {
            bool ok = false;
            const qint64 v = QString::fromUtf8(b).trimmed().toLongLong(&ok);
            if (!ok) return QVariant(QString::fromUtf8(b));
            return type == FieldType::LargeInt ? QVariant(qlonglong(v)) : QVariant(int(v));
        }
        case FieldType::Float:
        case FieldType::Currency: {
            bool ok = false;
            const double v = QString::fromUtf8(b).trimmed().toDouble(&ok);
            return ok ? QVariant(v) : QVariant(QString::fromUtf8(b));
        }
        case FieldType::Boolean: {
            // Only 1, -1 and true, in any case, count as true; any other text gives false.
            const QString s = QString::fromUtf8(b).trimmed();
            return QVariant(s == QLatin1String("1") || s == QLatin1String("-1") ||
                            s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        }
        case FieldType::Blob:
            return QVariant(b.toByteArray());
        default:
            return QVariant(QString::fromUtf8(b));
        }
    }
    case RowStore::Blob: {
        const QByteArrayView b = bytesAt(row, c);
        if (type == FieldType::String || type == FieldType::Memo) return QVariant(QString::fromUtf8(b));
        return QVariant(b.toByteArray());
    }
    }
    return {};
}

// Whole numbers give LargeInt so any 64-bit value fits. A column that is NULL in every row, or a
// store with no rows, gives String.
FieldType RowStore::typeOfFirstValue(int col) const {
    for (int r = 0; r < size(); ++r) {
        switch (tag(r, col)) {
        case Null:
            continue;
        case Int:
            return FieldType::LargeInt;
        case Float:
            return FieldType::Float;
        case Blob:
            return FieldType::Blob;
        case Text:
            return FieldType::String;
        }
    }
    return FieldType::String;
}

// Returns row indices, not keys. Descending applies the same test with the arguments swapped, so
// NULL keys come first ascending and last descending. stable_sort keeps equal keys in their old
// order both ways. A text key is compared with the other key's string form.
std::vector<int> RowStore::sortedOrder(const std::vector<QVariant>& keys, bool ascending) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&](int a, int b) {
        const QVariant& x = keys[size_t(a)];
        const QVariant& y = keys[size_t(b)];
        if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
        if (x.typeId() == QMetaType::QString) return turkishCompare(x.toString(), y.toString()) < 0;
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    return order;
}

// order must name each old row exactly once. Rows are moved out, so a repeated index receives an
// emptied row and an index left out is dropped.
void RowStore::reorder(const std::vector<int>& order) {
    std::vector<QByteArray> rows(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rows[i] = std::move(m_rows[size_t(order[i])]);
    m_rows = std::move(rows);
}

} // namespace tavio
