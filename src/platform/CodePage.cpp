#include "platform/CodePage.h"

#include <QtGlobal>
#include <array>
#include <iconv.h>
#include <memory>

namespace tavio {
namespace {

// One code page as two tables: byte -> UTF-16 unit and UTF-16 unit -> byte (0 = not held, except
// for U+0000 itself). Both code pages have only BMP characters, so one unit per byte is enough.
struct CodePageTable {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, 0x10000> fromUnicode{};
};

// Decodes each byte once with iconv. Bytes the code page leaves undefined decode as the C1 control
// of the same value when they are in 0x80-0x9F (so a file read and written again keeps them, as
// Windows does), otherwise as U+FFFD.
std::unique_ptr<CodePageTable> buildTable(const char* iconvName) {
    auto table = std::make_unique<CodePageTable>();
    iconv_t cd = iconv_open("UTF-16LE", iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1))
        qWarning("iconv cannot convert from %s; only ASCII is available", iconvName);
    for (int b = 0; b < 256; ++b) {
        char16_t unit = b < 0x80 ? char16_t(b) : char16_t(0xFFFD);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char in = char(b);
            char out[8];
            char* inPtr = &in;
            char* outPtr = out;
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            if (rc != size_t(-1) && inLeft == 0 && sizeof out - outLeft == 2)
                unit = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
            else if (b >= 0x80 && b <= 0x9F)
                unit = char16_t(b);
        }
        table->toUnicode[b] = unit;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    // Reverse lookup; the first byte wins when two bytes decode alike (U+FFFD is never encoded).
    for (int b = 255; b >= 0; --b) {
        char16_t unit = table->toUnicode[b];
        if (unit != 0xFFFD) table->fromUnicode[unit] = uchar(b);
    }
    return table;
}

const CodePageTable& cp1254() {
    static const std::unique_ptr<CodePageTable> table = buildTable("CP1254");
    return *table;
}

const CodePageTable& oem857() {
    static const std::unique_ptr<CodePageTable> table = buildTable("IBM857");
    return *table;
}

// Writes the bytes of s at dst (room for s.size() bytes); the number written.
qsizetype encodeInto(const CodePageTable& table, QStringView s, char* dst) {
    const qsizetype n = s.size();
    const char16_t* src = s.utf16();
    qsizetype len = 0;
    for (qsizetype i = 0; i < n;) {
        // Eight ASCII characters in a row are copied as they are (loops the compiler vectorises).
        if (i + 8 <= n) {
            char16_t any = 0;
            for (int k = 0; k < 8; ++k)
                any |= src[i + k];
            if (any < 0x80) {
                for (int k = 0; k < 8; ++k)
                    dst[len + k] = char(src[i + k]);
                i += 8;
                len += 8;
                continue;
            }
        }
        const char16_t c = src[i++];
        if (c < 0x80) {
            dst[len++] = char(c);
        } else if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(src[i])) {
            ++i; // a character outside the BMP is one '?'
            dst[len++] = '?';
        } else {
            const unsigned char b = table.fromUnicode[c];
            dst[len++] = b ? char(b) : '?';
        }
    }
    return len;
}

QByteArray encode(const CodePageTable& table, QStringView s) {
    QByteArray out(s.size(), Qt::Uninitialized);
    out.truncate(encodeInto(table, s, out.data()));
    return out;
}

QString decode(const CodePageTable& table, QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char* src = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = table.toUnicode[uchar(src[i])];
    return out;
}

} // namespace

int cp1254ByteOf(char32_t c) {
    if (c < 0x80) return int(c);
    if (c > 0xFFFF) return -1;
    const unsigned char b = cp1254().fromUnicode[c];
    return b ? int(b) : -1;
}

QByteArray toCp1254(QStringView s) { return encode(cp1254(), s); }
QString fromCp1254(QByteArrayView bytes) { return decode(cp1254(), bytes); }
void appendCp1254(QByteArray& out, QStringView s) {
    const qsizetype at = out.size();
    out.resize(at + s.size());
    out.truncate(at + encodeInto(cp1254(), s, out.data() + at));
}
QByteArray toOem857(QStringView s) { return encode(oem857(), s); }
QString fromOem857(QByteArrayView bytes) { return decode(oem857(), bytes); }

} // namespace tavio
