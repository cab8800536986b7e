#include "police/NotificationFile.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TField.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "police/NotificationList.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio::notification {

namespace {

// Every line of the file ends with CR LF, including the attribute lines written by
// appendAttribute.
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Length of the well-formed UTF-8 sequence at p (0 when it is not one: a stray continuation
// byte, an overlong form, a surrogate, a value above U+10FFFF or a cut-off sequence) and its
// code point.
int decodeUtf8(const unsigned char* p, const unsigned char* e, char32_t* cp) {
    const unsigned char c = *p;
    // True when byte i exists before e and is a continuation byte (10xxxxxx); this keeps cut-off
    // sequences at the end of the text from reading past it.
    const auto cont = [&](int i) { return e - p > i && (p[i] & 0xC0) == 0x80; };
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start an overlong form of an
    // ASCII character.
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        *cp = char32_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        // E0 followed by a byte below A0 is an overlong form, and ED followed by a byte above 9F
        // would encode a UTF-16 surrogate; both are rejected.
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F)) return 0;
        *cp = char32_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        // F0 followed by a byte below 90 is overlong, and F4 followed by a byte above 8F would
        // exceed U+10FFFF.
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F)) return 0;
        *cp = 0x10000; // outside the code page
        return 4;
    }
    return 0;
}

// Appends UTF-8 text as Windows-1254 bytes ("?" for what the code page cannot hold and for
// bytes that are not well-formed UTF-8). Attribute values are escaped after decoding so the
// file stays well-formed XML; with clean, control characters (C0 up to 0x1F, C1) and the bytes
// 0x81..0x9E become "-".
void appendValue(QByteArray& out, QByteArrayView text, bool clean) {
    const qsizetype start = out.size();
    // Worst case per input byte is six output bytes ("&quot;"); a multi-byte sequence yields a
    // single byte, so this size is never exceeded. The excess is trimmed at the end.
    out.resize(start + text.size() * 6);
    char* w = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* e = p + text.size();
    const auto put = [&w](const char* s, int n) {
        std::memcpy(w, s, size_t(n));
        w += n;
    };
    while (p < e) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            switch (c) {
            case '&':
                put("&amp;", 5);
                continue;
            case '<':
                put("&lt;", 4);
                continue;
            case '>':
                put("&gt;", 4);
                continue;
            case '"':
                put("&quot;", 6);
                continue;
            default:
                *w++ = char(clean && c <= 0x1F ? '-' : c);
                continue;
            }
        }
        char32_t cp = 0;
        const int len = decodeUtf8(p, e, &cp);
        // A malformed lead or continuation byte costs one "?" and decoding resumes at the next
        // byte, so one bad sequence may produce several "?".
        if (len == 0) {
            ++p;
            *w++ = '?';
            continue;
        }
        p += len;
        // The two-byte forms start at U+0080, so this catches exactly U+0080..U+009F.
        if (cp <= 0x9F) { // C1 control characters
            *w++ = clean ? '-' : '?';
            continue;
        }
        const int b = cp1254ByteOf(cp);
        unsigned char o = b < 0 ? '?' : static_cast<unsigned char>(b);
        // This also catches characters that map to 0x81..0x9E in the code page, not only raw
        // control values. 0x80 and 0x9F are kept.
        if (clean && (o <= 0x1F || (o > 0x80 && o < 0x9F))) o = '-';
        *w++ = char(o);
    }
    // Shrinks the buffer to what was actually written.
    out.resize(w - out.data());
}

// Writes `<indent spaces>name="value"close` CR LF. For example, indent 4, "TesisKodu" and value
// 123 give `    TesisKodu="123"` CR LF. With close ">" or "/>" the element is ended on the same
// line.
void appendAttribute(QByteArray& out, int indent, const char* name, QByteArrayView utf8, bool clean,
                     const char* close = "") {
    const size_t nameLength = std::strlen(name);
    const size_t closeLength = std::strlen(close);
    qsizetype at = out.size();
    out.resize(at + indent + qsizetype(nameLength) + 2);
    char* w = out.data() + at;
    std::memset(w, ' ', size_t(indent));
    std::memcpy(w + indent, name, nameLength);
    std::memcpy(w + indent + nameLength, "=\"", 2);
    // appendValue may reallocate out, so w is taken again afterwards.
    appendValue(out, utf8, clean);
    at = out.size();
    out.resize(at + 1 + qsizetype(closeLength) + 2);
    w = out.data() + at;
    *w++ = '"';
    std::memcpy(w, close, closeLength);
    std::memcpy(w + closeLength, "\r\n", 2);
}

void appendAttribute(QByteArray& out, int indent, const char* name, QStringView value, bool clean,
                     const char* close = "") {
    // Converts to UTF-8 first so both overloads share one encoding path.
    appendAttribute(out, indent, name, QByteArrayView(value.toUtf8()), clean, close);
}

// A stored date-time text in its storage form, written directly: "yyyy-mm-dd" (withTime false)
// or "yyyy-mm-dd hh:mm:ss". False when the text is not in that form.
bool appendStoredDate(QByteArray& out, QByteArrayView t, bool withTime) {
    const auto digit = [&](int i) { return t[i] >= '0' && t[i] <= '9'; };
    const auto number = [&](int i, int n) {
        int v = 0;
        for (int k = 0; k < n; ++k)
            v = v * 10 + (t[i + k] - '0');
        return v;
    };
    // The separators and digits are checked before number() reads them, so non-digit bytes never
    // take part in the arithmetic.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(i)) return false;
    // QDate::isValid rejects impossible days such as the 30th of February and month 13, not only
    // wrongly formed text.
    if (!QDate::isValid(number(0, 4), number(5, 2), number(8, 2))) return false;
    if (!withTime) {
        out.append(t.data(), 10);
        return true;
    }
    // A date-only text where a date-time is expected gets midnight appended.
    if (t.size() == 10) {
        out.append(t.data(), 10);
        out.append(" 00:00:00");
        return true;
    }
    if (t.size() < 19 || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    for (int i : {11, 12, 14, 15, 17, 18})
        if (!digit(i)) return false;
    // Hour 24 and second 60 are refused. Characters after position 19 (such as fractional seconds)
    // are dropped by copying only 19 bytes.
    if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59) return false;
    out.append(t.data(), 19);
    return true;
}

// Whether a non-NULL date value of the list is written as it is stored (else the file gets the
// zero date, or nothing for the arrival).
bool dateWritable(const TDDSet& qkb, int r, int c) {
    // Follows the same two steps as the date branch of buildFile (stored text first, then the
    // variant value), so a warning is given exactly for the values that file writes as zero or
    // empty.
    const TField& f = qkb.field(c);
    QByteArrayView stored;
    if (qkb.storedText(r, f, &stored)) {
        QByteArray scratch;
        // Only the birth date is date-only; the other date columns are checked with the time part.
        if (appendStoredDate(scratch, stored, c != colDogumTarihi)) return true;
    }
    return variantDateTime(qkb.valueAt(r, f)).isValid();
}

// What a date column carries when it holds no date: the zero date of the date-time type, but
// never for the arrival, which is left empty (its stay gets a warning line instead).
QByteArrayView zeroDate(int column) {
    switch (column) {
    case colDogumTarihi:
        return "1899-12-30";
    case colAyrilisTarihi:
        return "1899-12-30 00:00:00";
    default:
        // The arrival (and any other column) gets an empty value.
        return {};
    }
}

QByteArray buildFile(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now, bool withDigest) {
    QByteArray out;
    // An estimate of about 1 KB per guest, plus the header, to avoid repeated growth.
    out.reserve(qsizetype(qkb.recordCount()) * 1024 + 512);
    out.append("<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n");
    // Offset of the 32 zero digits in the placeholder line: after the declaration and the 7 bytes
    // of "<?hash ".
    const qsizetype digestAt = out.size() + 7;
    if (withDigest) out.append("<?hash 00000000000000000000000000000000?>\r\n");
    // The digest covers everything from here to the end, which is the same span sign() and
    // verify() use.
    const qsizetype body = out.size();
    out.append("<Konaklama\r\n");
    appendAttribute(out, 4, "TesisKodu", QStringView(facilityCode), true);
    appendAttribute(out, 4, "Tarih", QStringView(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))), true);
    appendAttribute(out, 4, "GonderenProgram", QByteArrayView("Kestrom Otel Otomasyonu"), true);
    // The ">" closes the Konaklama start tag after its last attribute.
    appendAttribute(out, 4, "GonderenProgramVersiyon", QByteArrayView("9.12"), true, ">");
    // Columns that the set lacks are still written, with an empty or zero value, so every Kisi
    // element has the full attribute list.
    const int columns = std::min(qkb.fieldCount(), 25);
    char number[16];
    for (int r = 0; r < qkb.recordCount(); ++r) {
        out.append("    <Kisi\r\n");
        // SiraNo is the 1-based record position rather than column 0, which is why the column loop
        // starts at 1.
        const int n = std::snprintf(number, sizeof number, "%d", r + 1);
        appendAttribute(out, 8, "SiraNo", QByteArrayView(number, n), true);
        for (int c = 1; c < 25; ++c) {
            const char* name = kNotificationColumns[c];
            const bool last = c == colAracPlakaNo;
            const char* close = last ? "/>" : "";
            const bool isDate = c == colDogumTarihi || c == colGelisTarihi || c == colAyrilisTarihi;
            // A NULL value, or a missing column, carries no text, so clean makes no difference
            // here.
            if (c >= columns || qkb.isNullAt(r, qkb.field(c))) {
                appendAttribute(out, 8, name, isDate ? zeroDate(c) : QByteArrayView(), false, close);
                continue;
            }
            const TField& f = qkb.field(c);
            QByteArrayView stored;
            const bool text = qkb.storedText(r, f, &stored);
            if (isDate) {
                // Date text consists only of digits, "-", " " and ":", so it is written without
                // the escaping of appendValue.
                out.append(8, ' ');
                out.append(name);
                out.append("=\"");
                // A stored text that is not in storage form falls back to the converted value; if
                // that is invalid too, the zero date is written (or nothing, for the arrival).
                if (!text || !appendStoredDate(out, stored, c != colDogumTarihi)) {
                    const QDateTime dt = variantDateTime(qkb.valueAt(r, f));
                    if (dt.isValid())
                        out.append(dt.toString(c == colDogumTarihi ? QStringLiteral("yyyy-MM-dd")
                                                                   : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                       .toLatin1());
                    else
                        out.append(zeroDate(c));
                }
                out.append("\"\r\n");
            } else if (text) {
                // The stored UTF-8 bytes are used directly, which avoids converting through a
                // QString.
                appendAttribute(out, 8, name, stored, true, close);
            } else {
                appendAttribute(out, 8, name, variantText(qkb.valueAt(r, f)), true, close);
            }
        }
    }
    out.append("</Konaklama>\r\n");
    if (withDigest) {
        // Overwrites the 32 placeholder zeros in place. The digest is always 32 characters, so no
        // offsets shift.
        const QByteArray d = digest(QByteArrayView(out).sliced(body));
        std::memcpy(out.data() + digestAt, d.constData(), size_t(d.size()));
    }
    return out;
}

} // namespace

QStringList valueWarnings(const TDDSet& qkb) {
    QStringList lines;
    // A list with fewer than 25 columns gets no warnings at all.
    if (qkb.fieldCount() < 25) return lines;
    for (int r = 0; r < qkb.recordCount(); ++r) {
        QString items;
        const QString first = qkb.valueAt(r, colAdi).toString();
        const QString last = qkb.valueAt(r, colSoyadi).toString();
        // simplified() collapses the space when either part is empty, so a missing surname leaves
        // no trailing blank.
        const QString name = QString(first + u' ' + last).simplified();
        // A NULL name is not reported; only a present name that is blank after trimming is.
        for (int c : {int(colAdi), int(colSoyadi)})
            if (!qkb.isNullAt(r, qkb.field(c)) && qkb.valueAt(r, c).toString().trimmed().isEmpty())
                items += QString::fromLatin1(kNotificationColumns[c]) +
                         QStringLiteral(" boş (adı soyadı \"") + name + QStringLiteral("\") ;");
        for (int c : {int(colDogumTarihi), int(colGelisTarihi), int(colAyrilisTarihi)})
            if (!qkb.isNullAt(r, qkb.field(c)) && !dateWritable(qkb, r, c)) {
                QByteArrayView stored;
                const QString value = qkb.storedText(r, qkb.field(c), &stored)
                                          ? QString::fromUtf8(stored)
                                          : variantText(qkb.valueAt(r, c));
                items += QString::fromLatin1(kNotificationColumns[c]) + QStringLiteral(" \"") + value +
                         QStringLiteral("\" tarih değil, dosyaya ") +
                         (c == colGelisTarihi ? QStringLiteral("boş") : QStringLiteral("1899-12-30")) +
                         QStringLiteral(" yazıldı ;");
            }
        // Each guest gets at most one line, with all of its problems joined by " ;".
        if (!items.isEmpty())
            lines << QStringLiteral("DİKKAT : ") + qkb.valueAt(r, colVerilenOdaNo).toString() +
                         QStringLiteral(" Nolu Odada ") + name + QStringLiteral(" : ") + items;
    }
    return lines;
}

QByteArray buildText(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now) {
    return buildFile(qkb, facilityCode, now, false);
}

QByteArray buildSignedText(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now) {
    return buildFile(qkb, facilityCode, now, true);
}

QByteArray digest(QByteArrayView bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // Failure of the library call becomes an Error rather than returning a wrong digest.
    if (EVP_Digest(bytes.data(), size_t(bytes.size()), md, &len, EVP_md5(), nullptr) != 1)
        throw Error(QStringLiteral("MD5 özeti hesaplanamadı"));
    // 16 MD5 bytes become 32 upper-case hex digits, the width the placeholder in buildFile and the
    // check in verify expect.
    return QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex().toUpper();
}

QByteArray sign(const QByteArray& text) {
    const qsizetype at = text.indexOf("<Konaklama");
    // Text without a body has nothing to sign.
    if (at < 0) return text;
    QByteArray out;
    // The inserted line is 43 bytes: 7 for "<?hash ", 32 digits and 4 for "?>" CR LF.
    out.reserve(text.size() + 48);
    out.append(text.constData(), at);
    out.append("<?hash ");
    out.append(digest(QByteArrayView(text).sliced(at)));
    out.append("?>\r\n");
    out.append(text.constData() + at, text.size() - at);
    return out;
}

QByteArray resign(const QByteArray& file) {
    const qsizetype body = file.indexOf("<Konaklama");
    if (body < 0) return file;
    QByteArray text = file;
    // Only a hash line before the body is looked for, so "<?hash " text inside the body is never
    // removed.
    const qsizetype hash = QByteArrayView(file).first(body).indexOf("<?hash ");
    if (hash >= 0) {
        // The line ends before the body; a line end inside the body is the body's.
        const qsizetype end = QByteArrayView(file).first(body).indexOf('\n', hash);
        // Without a line end before the body, everything from the hash line up to the body is
        // removed.
        text.remove(hash, (end >= 0 ? end + 1 : body) - hash);
    }
    return sign(text);
}

Check verify(const QByteArray& file, QByteArray* stated, QByteArray* computed) {
    // QBuffer needs a non-const pointer, but the buffer is opened read-only, so the file is only
    // read.
    QBuffer buffer(const_cast<QByteArray*>(&file));
    buffer.open(QIODevice::ReadOnly);
    return verify(buffer, stated, computed);
}

Check verify(QIODevice& in, QByteArray* stated, QByteArray* computed) {
    // Nothing may stand before the body but these two lines: bytes there are not covered by the
    // digest.
    static const QByteArray declaration =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n");
    static const QByteArray body = QByteArrayLiteral("<Konaklama");
    // The declaration must match byte for byte; a short read also fails this test.
    if (in.read(declaration.size()) != declaration) return Check::NotNotification;
    QByteArray head = in.read(body.size());
    // The body starting directly after the declaration means the file was never signed.
    if (head == body) return Check::NoDigest;
    // Completes the 43-byte digest line; the 10 bytes already read count toward it.
    head += in.read(7 + 32 + 4 - head.size());
    if (head.size() != 43 || !head.startsWith("<?hash ") || !head.endsWith("?>\r\n"))
        return Check::NotNotification;
    const QByteArray s = head.mid(7, 32);
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return Check::NotNotification;
    QByteArray chunk = in.read(body.size());
    // The body must follow the digest line directly, so no unhashed bytes can sit between them.
    if (chunk != body) return Check::NotNotification;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw Error(QStringLiteral("MD5 özeti hesaplanamadı"));
    // The first 10 body bytes already read are hashed first; the rest is read in 1 MiB pieces, so
    // a large file is never held whole.
    do {
        EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(chunk.size()));
        chunk = in.read(1 << 20);
    } while (!chunk.isEmpty());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1) throw Error(QStringLiteral("MD5 özeti hesaplanamadı"));
    const QByteArray c = QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex().toUpper();
    // stated and computed are filled only when the comparison is reached, not for NoDigest or
    // NotNotification.
    if (stated) *stated = s;
    if (computed) *computed = c;
    return s.toUpper() == c ? Check::Matches : Check::Differs;
}

Check verifyFile(const QString& path, QByteArray* stated, QByteArray* computed) {
    struct stat st {};
    // stat follows links, so a link is judged by the file it names.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw Error(QStringLiteral("Dosya okunamadı: ") + path + QStringLiteral(" (") + fileErrorText(errno) +
                    u')');
    if (!S_ISREG(st.st_mode)) throw Error(QStringLiteral("Bildirim dosyası olağan bir dosya değil: ") + path);
    // The size is reported in whole MB, rounded down; a 300 MB file shows as 300.
    if (st.st_size > maxFileSize)
        throw Error(QStringLiteral("Dosya bir bildirim için fazla büyük (") +
                    QString::number(st.st_size / (1024 * 1024)) + QStringLiteral(" MB): ") + path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Dosya okunamadı: ") + path);
    return verify(f, stated, computed);
}

QString defaultFileName(const QDate& programDate) {
    // The number is the count of days from 30 December 1899 to the working date; ten days later
    // gives "XMLPolis/10.xml".
    return QStringLiteral("XMLPolis/") + QString::number(QDate(1899, 12, 30).daysTo(programDate)) +
           QStringLiteral(".xml");
}

namespace {

// Writes all bytes to an open descriptor; false with errno set on failure.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked; the loop continues from where it stopped.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            // A write interrupted by a signal is retried rather than treated as failure.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

Error writeError(const QString& path, int err) {
    return Error(QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(" (") + fileErrorText(err) +
                 u')');
}

// A device or a FIFO takes the bytes as they are; a FIFO that nobody reads is refused rather
// than waited for.
void writeInPlace(const QString& path, const QByteArray& bytes) {
    // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of blocking.
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw writeError(path, errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = writeAll(fd, bytes);
    // errno is saved before close, which could change it.
    const int err = errno;
    ::close(fd);
    if (!ok) throw writeError(path, err);
}

const QLatin1String kTempMark(".tavio-");

// Temporary files of saves whose process is gone: ".<name>.tavio-<pid>-XXXXXX".
void removeStrayTemporaries(const QString& folder) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".*") + kTempMark + QStringLiteral("*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
        const qsizetype at = n.lastIndexOf(kTempMark);
        const qsizetype dash = n.indexOf(u'-', at + kTempMark.size());
        // The part after the pid must be exactly the six characters that mkstemp fills in.
        if (dash < 0 || n.size() - dash - 1 != 6) continue;
        bool ok = false;
        const qint64 pid = n.mid(at + kTempMark.size(), dash - at - kTempMark.size()).toLongLong(&ok);
        // Temporaries of this process are left alone, as are names whose pid part is not a
        // positive number.
        if (!ok || pid <= 0 || pid == qint64(::getpid())) continue;
        // A file is removed only when no process with that pid exists (ESRCH). A live process, or
        // one this user may not signal (EPERM), keeps its file.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        QFile::remove(dir.filePath(n));
    }
}

// An existing name that is not a regular file: a folder is refused, a device or a FIFO takes the
// bytes in place (true). False when nothing stands at the name or it is a regular file or a link
// to one.
bool writtenInPlace(const QString& path, const QByteArray& bytes) {
    struct stat st {};
    // A failed stat, such as nothing at the name or a dangling link, falls through to the normal
    // save path.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return false;
    if (S_ISDIR(st.st_mode))
        throw Error(QStringLiteral("Bu ad bir klasörün: ") + path +
                    QStringLiteral("; bir dosya adı seçiniz."));
    writeInPlace(path, bytes);
    return true;
}

// The bytes in a new temporary file beside path (its folder created when missing, owner-only),
// written and synced; returns its name. Throws Error and leaves nothing on failure.
QByteArray writeTemporary(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const bool existed = QFileInfo(folder).isDir();
    if (!ensureFolder(folder)) throw Error(QStringLiteral("Klasör oluşturulamadı: ") + folder);
    // Permissions are narrowed only on a folder just created or on the home XMLPolis folder, so an
    // existing folder the user chose keeps its own mode.
    if (!existed || QFileInfo(folder) == QFileInfo(homePath(QStringLiteral("XMLPolis"))))
        ensurePrivateFolder(folder);
    removeStrayTemporaries(folder);
    // The temporary name follows the pattern removeStrayTemporaries looks for, with this process's
    // pid, so a later save can recognize it once this process is gone.
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + kTempMark +
                                        QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    // mkstemp replaces the XXXXXX in temp.data() and creates the file exclusively, readable and
    // writable by the owner only.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw writeError(path, errno);
    // fsync before the rename ensures the content is on disk before any name points to it.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    // A close error counts only when everything before it succeeded, so the first error is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        throw writeError(path, err);
    }
    return temp;
}

void syncFolder(const QString& path) {
    // Syncing the folder makes the new directory entry from the rename durable. Errors here are
    // ignored, because the file is already in place.
    const int dirFd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Gives the temporary file the name only if no file has it, in one step; -1 with errno EEXIST
// when the name is taken.
int renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the file system or kernel lacks RENAME_NOREPLACE; any other error,
    // such as EEXIST, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without it: a hard link fails the same way on a taken name.
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

Error existsError(const QString& path) {
    return Error(QStringLiteral("Bu adla bir dosya zaten var: ") + path +
                 QStringLiteral("\nKaydedilmiş bir dosyanın üzerine yazılmaz; başka bir ad seçiniz."));
}

} // namespace

void save(const QString& requested, const QByteArray& bytes) {
    // Devices and FIFOs are written directly and folders are refused; only regular files, or
    // nothing at the name, continue below.
    if (writtenInPlace(requested, bytes)) return;
    // A link is followed, so the file it names is replaced, not the link.
    const QString target = QFileInfo(requested).canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist yet, and then the requested name is
    // used.
    const QString path = target.isEmpty() ? requested : target;
    const QByteArray temp = writeTemporary(path, bytes);
    // rename replaces the target in one step, so readers see either the old file or the whole new
    // one.
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        throw writeError(path, err);
    }
    syncFolder(path);
}

QString numberedName(const QString& path, int n) {
    if (n <= 1) return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name, or one that starts the file name (such as ".x"), is not treated as
    // an extension, and the number is appended at the end.
    if (dot <= slash + 1) dot = path.size();
    // Numbers are padded to two digits; n = 2 turns "XMLPolis/45292.xml" into
    // "XMLPolis/45292_02.xml", while 100 and above get three digits.
    return path.left(dot) + u'_' + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + path.mid(dot);
}

QString freeName(const QString& path) {
    for (int n = 1; n < maxSeries; ++n) {
        const QString name = numberedName(path, n);
        struct stat st {};
        // lstat is used so that a link, even a dangling one, counts as a taken name.
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0) return name;
    }
    // When every name is taken, the last name of the series is returned even though it exists.
    return numberedName(path, maxSeries);
}

QString saveNew(const QString& path, const QByteArray& bytes, bool nextFree) {
    if (!nextFree && writtenInPlace(path, bytes)) return path;
    // Refuses early, before anything is written. renameNoReplace still guards against a file that
    // appears in the meantime.
    if (!nextFree && QFileInfo(path).isFile()) throw existsError(path);
    const QByteArray temp = writeTemporary(path, bytes);
    for (int n = 1;; ++n) {
        const QString name = numberedName(path, n);
        if (renameNoReplace(temp.constData(), QFile::encodeName(name).constData()) == 0) {
            syncFolder(name);
            return name;
        }
        const int err = errno;
        // Without nextFree the first taken name fails. With it, names up to maxSeries are tried.
        // Any error other than EEXIST stops the loop.
        if (err != EEXIST || !nextFree || n >= maxSeries) {
            ::unlink(temp.constData());
            // The temporary file is removed on every failure path, so nothing is left behind.
            throw err == EEXIST ? existsError(name) : writeError(name, err);
        }
    }
}

} // namespace tavio::notification
