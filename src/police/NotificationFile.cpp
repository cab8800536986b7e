#include "police/NotificationFile.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TField.h"
#include "framework/data/SqlDialect.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "police/NotificationList.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <openssl/evp.h>

namespace tavio::notification {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QDateTime kZeroDate(QDate(1899, 12, 30), QTime(0, 0));

// Appends UTF-8 text as Windows-1254 bytes ("?" for what the code page cannot hold). Attribute
// values are escaped so the file stays well-formed XML; with clean, control bytes and the bytes
// 0x81..0x9E become "-".
void appendValue(QByteArray& out, QByteArrayView text, bool clean) {
    const qsizetype start = out.size();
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
                *w++ = char(clean && c < 0x1F ? '-' : c);
                continue;
            }
        }
        char32_t cp = 0xFFFD;
        int len = 1;
        if ((c & 0xE0) == 0xC0 && e - p >= 2 && (p[1] & 0xC0) == 0x80) {
            cp = char32_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && e - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            cp = char32_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && e - p >= 4) {
            cp = 0x10000;  // outside the code page
            len = 4;
        }
        p += len;
        const int b = cp1254ByteOf(cp);
        unsigned char o = b < 0 ? '?' : static_cast<unsigned char>(b);
        if (clean && (o < 0x1F || (o > 0x80 && o < 0x9F)))
            o = '-';
        *w++ = char(o);
    }
    out.resize(w - out.data());
}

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
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(i))
            return false;
    if (!QDate::isValid(number(0, 4), number(5, 2), number(8, 2)))
        return false;
    if (!withTime) {
        out.append(t.data(), 10);
        return true;
    }
    if (t.size() == 10) {
        out.append(t.data(), 10);
        out.append(" 00:00:00");
        return true;
    }
    if (t.size() < 19 || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    for (int i : {11, 12, 14, 15, 17, 18})
        if (!digit(i))
            return false;
    if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59)
        return false;
    out.append(t.data(), 19);
    return true;
}

// A date value as written: NULL or not a date gives the zero date.
QDateTime asDateTime(const QVariant& v) {
    const QDateTime dt = variantDateTime(v);
    return dt.isValid() ? dt : kZeroDate;
}

QByteArray buildFile(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now, bool withDigest) {
    QByteArray out;
    out.reserve(qsizetype(qkb.recordCount()) * 1024 + 512);
    out.append("<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r\n");
    const qsizetype digestAt = out.size() + 7;
    if (withDigest)
        out.append("<?hash 00000000000000000000000000000000?>\r\n");
    const qsizetype body = out.size();
    out.append("<Konaklama\r\n");
    appendAttribute(out, 4, "TesisKodu", QStringView(facilityCode), true);
    appendAttribute(out, 4, "Tarih", QStringView(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))), true);
    appendAttribute(out, 4, "GonderenProgram", QByteArrayView("Kestrom Otel Otomasyonu"), true);
    appendAttribute(out, 4, "GonderenProgramVersiyon", QByteArrayView("9.12"), true, ">");
    const int columns = std::min(qkb.fieldCount(), 25);
    char number[16];
    for (int r = 0; r < qkb.recordCount(); ++r) {
        out.append("    <Kisi\r\n");
        const int n = std::snprintf(number, sizeof number, "%d", r + 1);
        appendAttribute(out, 8, "SiraNo", QByteArrayView(number, n), true);
        for (int c = 1; c < 25; ++c) {
            const char* name = kNotificationColumns[c];
            const bool last = c == colAracPlakaNo;
            const char* close = last ? "/>" : "";
            const bool isDate = c == colDogumTarihi || c == colGelisTarihi || c == colAyrilisTarihi;
            if (c >= columns || qkb.isNullAt(r, qkb.field(c))) {
                if (isDate)
                    appendAttribute(out, 8, name, c == colDogumTarihi ? QByteArrayView("1899-12-30") : QByteArrayView("1899-12-30 00:00:00"), false);
                else
                    appendAttribute(out, 8, name, QByteArrayView(), !last, close);
                continue;
            }
            const TField& f = qkb.field(c);
            QByteArrayView stored;
            const bool text = qkb.storedText(r, f, &stored);
            if (isDate) {
                out.append(8, ' ');
                out.append(name);
                out.append("=\"");
                if (!text || !appendStoredDate(out, stored, c != colDogumTarihi))
                    out.append(asDateTime(qkb.valueAt(r, f))
                                   .toString(c == colDogumTarihi ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   .toLatin1());
                out.append("\"\r\n");
            } else if (text) {
                appendAttribute(out, 8, name, stored, !last, close);
            } else {
                appendAttribute(out, 8, name, variantText(qkb.valueAt(r, f)), !last, close);
            }
        }
    }
    out.append("</Konaklama>\r\n");
    if (withDigest) {
        const QByteArray d = digest(QByteArrayView(out).sliced(body));
        std::memcpy(out.data() + digestAt, d.constData(), size_t(d.size()));
    }
    return out;
}

} // namespace

QByteArray buildText(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now) {
    return buildFile(qkb, facilityCode, now, false);
}

QByteArray buildSignedText(const TDDSet& qkb, const QString& facilityCode, const QDateTime& now) {
    return buildFile(qkb, facilityCode, now, true);
}

QByteArray digest(QByteArrayView bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), size_t(bytes.size()), md, &len, EVP_md5(), nullptr) != 1)
        throw Error(QStringLiteral("MD5 özeti hesaplanamadı"));
    return QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex().toUpper();
}

QByteArray sign(const QByteArray& text) {
    const qsizetype at = text.indexOf("<Konaklama");
    if (at < 0)
        return text;
    QByteArray out;
    out.reserve(text.size() + 48);
    out.append(text.constData(), at);
    out.append("<?hash ");
    out.append(digest(QByteArrayView(text).sliced(at)));
    out.append("?>\r\n");
    out.append(text.constData() + at, text.size() - at);
    return out;
}

Check verify(const QByteArray& file, QByteArray* stated, QByteArray* computed) {
    const qsizetype hash = file.indexOf("<?hash ");
    const qsizetype body = file.indexOf("<Konaklama");
    if (hash < 0 || body < 0 || hash > body)
        return Check::NoDigest;
    const qsizetype end = file.indexOf("?>", hash);
    if (end < 0 || end > body)
        return Check::NoDigest;
    const QByteArray s = file.mid(hash + 7, end - hash - 7).trimmed();
    const QByteArray c = digest(QByteArrayView(file).sliced(body));
    if (stated)
        *stated = s;
    if (computed)
        *computed = c;
    return s == c ? Check::Matches : Check::Differs;
}

QString defaultFileName(const QDate& programDate) {
    return QStringLiteral("XMLPolis/") + QString::number(QDate(1899, 12, 30).daysTo(programDate)) + QStringLiteral(".xml");
}

void save(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (!ensureFolder(info.absolutePath()))
        throw Error(QStringLiteral("Klasör oluşturulamadı: ") + info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(" (") + file.errorString() + u')');
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(" (") + file.errorString() + u')');
}

} // namespace tavio::notification
