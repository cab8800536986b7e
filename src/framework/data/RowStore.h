#pragma once
// Compact client-side storage of a result: one byte block per row holding a fixed cell table
// followed by the row's text bytes. Values are kept as the database delivered them (text as
// UTF-8) and decoded only when read, so opening a large result costs little more than stepping
// through it.
#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tavio {

enum class FieldType;

class RowStore {
public:
    enum Tag : std::uint32_t { Null = 0, Int = 1, Float = 2, Text = 3, Blob = 4 };

    void reset(int columns);
    int columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }
    void reserve(int rows) { m_rows.reserve(rows); }

    // Appending a row: begin, one put per column in order, end.
    void beginRow();
    void putNull() { putWord(Null); }
    void putInt(qint64 v) {
        if (v >= -kInlineLimit && v < kInlineLimit)
            putWord((quint64(v) << 3) | Int);
        else
            putBytes(kBigInt, reinterpret_cast<const char*>(&v), sizeof v);
    }
    void putDouble(double v) { putBytes(Float, reinterpret_cast<const char*>(&v), sizeof v); }
    void putText(const char* utf8, int len) { putBytes(Text, utf8, len); }
    void putBlob(const char* data, int len) { putBytes(Blob, data, len); }
    void endRow();

    Tag tag(int row, int col) const {
        const unsigned t = unsigned(word(row, col) & 7);
        return t == kBigInt ? Int : Tag(t);
    }
    bool isNull(int row, int col) const { return (word(row, col) & 7) == Null; }
    qint64 intAt(int row, int col) const;
    double doubleAt(int row, int col) const;
    QByteArrayView bytesAt(int row, int col) const;

    // Encodes a whole row from values: null, integers and booleans, floating numbers, text;
    // dates and times as their storage text; byte arrays as blobs.
    QByteArray encode(const QVector<QVariant>& values) const;
    // A cell as a value of a field of the given type (text converted to numbers, dates and flags
    // where the type asks for them); NULL for NULL.
    QVariant value(int row, int col, FieldType type) const;
    // A stored number as a field of a numeric type reads it (the number value() gives), without
    // a QVariant; false for other cells and other types.
    bool numberAt(int row, int col, FieldType type, double* out) const;
    // Type of a column without a declared one, from its first value present (text when none).
    FieldType typeOfFirstValue(int col) const;

    // Row order that sorts keys (one per row): NULL first, text by Turkish collation ignoring case
    // with numbers in numeric order, other values by value; equal keys keep their order.
    static std::vector<int> sortedOrder(const std::vector<QVariant>& keys, bool ascending);
    // Puts the rows in an order: row i becomes the old row order[i].
    void reorder(const std::vector<int>& order);
    const QByteArray& rawRow(int row) const { return m_rows[size_t(row)]; }
    void setRow(int row, QByteArray data) { m_rows[size_t(row)] = std::move(data); }
    void insertRow(int row, QByteArray data) { m_rows.insert(m_rows.begin() + row, std::move(data)); }
    void appendRow(QByteArray data) { m_rows.push_back(std::move(data)); }
    void removeRow(int row) { m_rows.erase(m_rows.begin() + row); }
    void clear();

private:
    // A cell is one 64-bit word with the tag in its low three bits. Above them: a whole number
    // that fits in 61 bits; or, for text, blobs, floating numbers and larger whole numbers, the
    // offset of their bytes in the row (29 bits) and their length (32 bits).
    using Word = std::uint64_t;
    static constexpr unsigned kBigInt = 5; // a whole number kept in the row's bytes
    static constexpr qint64 kInlineLimit = qint64(1) << 60;
    static constexpr size_t kMaxOffset = size_t(1) << 29;

    Word word(int row, int col) const {
        Word w;
        std::memcpy(&w, m_rows[size_t(row)].constData() + size_t(col) * sizeof(Word), sizeof w);
        return w;
    }
    void putWord(Word w) {
        std::memcpy(m_row + size_t(m_putCol) * sizeof(Word), &w, sizeof w);
        ++m_putCol;
    }
    void putBytes(unsigned t, const char* data, int len) {
        const size_t offset = m_rowLen;
        if (offset + size_t(len) > m_rowRoom) growRow(offset + size_t(len));
        if (offset >= kMaxOffset) tooLarge();
        copyBytes(m_row + offset, data, size_t(len));
        m_rowLen += size_t(len);
        putWord(Word(t) | (Word(offset) << 3) | (Word(std::uint32_t(len)) << 32));
    }
    // Most cells hold a few bytes; copying them inline saves a library call for each.
    static void copyBytes(char* to, const char* from, size_t len) {
        if (len > 32) {
            std::memcpy(to, from, len);
        } else if (len >= 16) {
            copyEnds<16>(to, from, len);
        } else if (len >= 8) {
            copyEnds<8>(to, from, len);
        } else if (len >= 4) {
            copyEnds<4>(to, from, len);
        } else {
            for (size_t i = 0; i < len; ++i)
                to[i] = from[i];
        }
    }
    // n <= len <= 2n bytes as two n-byte pieces from both ends, which may overlap.
    template <size_t n> static void copyEnds(char* to, const char* from, size_t len) {
        char head[n], tail[n];
        std::memcpy(head, from, n);
        std::memcpy(tail, from + len - n, n);
        std::memcpy(to, head, n);
        std::memcpy(to + len - n, tail, n);
    }
    [[noreturn]] static void tooLarge();

    // Rows read from a result live in large blocks (the row's QByteArray only points there), so
    // reading costs no allocation per row; the first blocks are kept for the next result.
    char* blockSpace(size_t bytes, size_t* room);
    void startRow(bool inBlock);
    void growRow(size_t need);
    void releaseBlocks();

    int m_columns = 0;
    std::vector<QByteArray> m_rows;
    struct Block {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };
    std::vector<Block> m_blocks;
    size_t m_block = 0; // block being filled
    size_t m_used = 0;  // bytes used in it
    // Row under construction: at m_row, m_rowLen bytes written, m_rowRoom available.
    std::vector<char> m_scratch;
    char* m_row = nullptr;
    size_t m_rowLen = 0;
    size_t m_rowRoom = 0;
    bool m_inBlock = false;
    int m_putCol = 0;
};

} // namespace tavio
