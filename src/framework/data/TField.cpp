/*
 * Converts between the variants a database returns and the typed values forms show and store.
 * fieldTypeFromDeclared maps a declared SQL type to a FieldType and size. The variant* helpers
 * read any stored value as text, number, flag or date-time. A TField keeps no value itself: it
 * reads and writes the current record through its owning TDDSet. It uses convert to bring input
 * into its type and displayText to format values with Turkish conventions.
 */
#include "framework/data/TField.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "platform/Errors.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string_view>

namespace tavio {

namespace {

// Every byte up to and including space counts as blank, so tabs and line ends are cut as well.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && uchar(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && uchar(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

} // namespace

// Names longer than the 64-byte buffer are cut. Only the first number inside parentheses counts,
// so DECIMAL(18,2) gives size 18. Examples: NVARCHAR(30) gives String with 30, NVARCHAR(MAX) gives
// Memo, and a blank name gives Unknown.
FieldType fieldTypeFromDeclared(QByteArrayView declared, int* size) {
    // Declared types are short ASCII words; they are matched upper-cased, in place.
    char buffer[64];
    size_t length = 0;
    for (const char ch : declared) {
        if (length == sizeof buffer) break;
        buffer[length++] = ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
    }
    const std::string_view d = trimmed(std::string_view(buffer, length));
    *size = 0;
    const size_t open = d.find('(');
    if (open != std::string_view::npos) {
        const size_t close = d.find(')', open);
        std::string_view inner =
            d.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        inner = trimmed(inner.substr(0, inner.find(',')));
        int n = 0;
        const auto [end, error] = std::from_chars(inner.data(), inner.data() + inner.size(), n);
        // A size is taken only when the whole inner text is a number; any other text, MAX aside,
        // leaves it 0.
        if (error == std::errc() && end == inner.data() + inner.size() && !inner.empty())
            *size = n;
        else if (inner == "MAX")
            return FieldType::Memo;
    }
    const std::string_view base = open != std::string_view::npos ? trimmed(d.substr(0, open)) : d;
    if (base.empty()) return FieldType::Unknown;
    // These long-text types count as String when given a length, as in TEXT(50), and as Memo
    // without one.
    if (base == "NTEXT" || base == "TEXT" || base == "MEMO" || base == "CLOB" || base == "LONGCHAR")
        return *size > 0 ? FieldType::String : FieldType::Memo;
    // Order matters here. CHAR and TEXT are tested before the integer words, TINYINT, SMALLINT and
    // BIGINT before the general INT test, and any word not recognised ends as String.
    if (has(base, "CHAR") || has(base, "TEXT") || base == "STRING") return FieldType::String;
    if (has(base, "DATETIME") || has(base, "TIMESTAMP")) return FieldType::DateTime;
    if (base == "DATE") return FieldType::Date;
    if (base == "TIME") return FieldType::Time;
    // The four-letter prefix takes BOOL and BOOLEAN alike.
    if (base == "BIT" || base.substr(0, 4) == "BOOL" || base == "YESNO") return FieldType::Boolean;
    if (base == "COUNTER" || base == "AUTOINCREMENT") return FieldType::AutoInc;
    if (base == "TINYINT" || base == "SMALLINT" || base == "BYTE") return FieldType::SmallInt;
    if (base == "BIGINT") return FieldType::LargeInt;
    if (has(base, "INT") || base == "LONG") return FieldType::Integer;
    if (has(base, "MONEY") || base == "CURRENCY") return FieldType::Currency;
    if (has(base, "FLOA") || has(base, "REAL") || has(base, "DOUB") || base == "NUMERIC" || base == "DECIMAL")
        return FieldType::Float;
    if (has(base, "BLOB") || base == "IMAGE" || has(base, "BINARY")) return FieldType::Blob;
    return FieldType::String;
}

bool isIntegerType(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt ||
           t == FieldType::AutoInc;
}

bool isNumericType(FieldType t) {
    return isIntegerType(t) || t == FieldType::Float || t == FieldType::Currency || t == FieldType::Boolean;
}

bool isDateType(FieldType t) {
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}
bool isBlobType(FieldType t) { return t == FieldType::Memo || t == FieldType::Blob; }

TField::TField(TDDSet* owner, QString name, FieldType type, int size, FieldKind kind)
    : m_owner(owner), m_name(std::move(name)), m_type(type), m_size(size), m_kind(kind) {}

// Each call asks the owning dataset for the value in its current record.
QVariant TField::value() const { return m_owner->currentValue(*this); }
QVariant TField::oldValue() const { return m_owner->oldValueOf(*this); }

// Date-times at exactly midnight lose their time part. Byte arrays are read as UTF-8, and other
// types use QVariant's own text.
QString variantText(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return SqlDialect::number(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString TField::asString() const { return variantText(value()); }

int TField::asInteger() const { return int(asLargeInt()); }

qint64 TField::asLargeInt() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    // Doubles are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3. NULL and text that
    // is no number give 0.
    if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

double variantFloat(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    // Falls back to a decimal comma: "3,5" fails the first conversion and then reads as 3.5. Text
    // that still fails gives 0.
    return QString(v.toString()).replace(u',', u'.').toDouble();
}

bool variantBool(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("1") || s == QLatin1String("-1") ||
               s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    // Only text is matched by its words; other types are true when non-zero or when QVariant reads
    // them as true.
    return v.toLongLong() != 0 || v.toBool();
}

QDateTime variantDateTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A bare time is placed on the same fixed base date that convert uses, so time-only values
        // share one day.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString:
        return parseStorageDateTime(v.toString());
    default:
        return {};
    }
}

double TField::asFloat() const { return variantFloat(value()); }
bool TField::asBoolean() const { return variantBool(value()); }
QDateTime TField::asDateTime() const { return variantDateTime(value()); }
QString TField::displayText() const { return displayText(value()); }

QString TField::displayText(const QVariant& v) const {
    if (v.isNull()) return {};
    switch (m_type) {
    case FieldType::Boolean:
        return variantBool(v) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case FieldType::Float:
    case FieldType::Currency: {
        // A format containing 0.00 gives two decimals in Turkish notation, 1234.5 as 1.234,50.
        // Otherwise up to 15 significant digits are shown with a decimal comma, so 2.5 shows as
        // 2,5.
        if (displayFormat.contains(QLatin1String("0.00")))
            return QLocale(QLocale::Turkish, QLocale::Turkey).toString(variantFloat(v), 'f', 2);
        QString s = QString::number(variantFloat(v), 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    case FieldType::DateTime:
    case FieldType::Date: {
        const QDateTime dt = variantDateTime(v);
        // Stored text that does not parse as a date-time is shown as it is rather than hidden.
        if (!dt.isValid()) return v.toString();
        if (!displayFormat.isEmpty()) return dt.toString(displayFormat);
        return (m_type == FieldType::Date || dt.time() == QTime(0, 0))
                   ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                   : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    // Time fields also land here and show as HH:mm:ss through variantText.
    default:
        return variantText(v);
    }
}

void TField::setValue(const QVariant& v) { m_owner->setFieldValue(*this, v); }

namespace {

// Tries the storage form first, then the listed forms in order, longest of each separator first;
// the first pattern that parses wins.
QDateTime parseUserDateTime(const QString& s) {
    QDateTime dt = parseStorageDateTime(s);
    if (dt.isValid()) return dt;
    static const char* const formats[] = {
        "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "dd/MM/yyyy HH:mm:ss",
        "dd/MM/yyyy HH:mm",    "dd/MM/yyyy",       "d.M.yyyy",   "d/M/yyyy"};
    for (const char* f : formats) {
        dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    return {};
}

} // namespace

QVariant TField::convert(const QVariant& v) const {
    // Invalid values, NULL and empty text all become NULL, so clearing an entry stores no value.
    if (!v.isValid() || v.isNull()) return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    if (isText && text.isEmpty()) return {}; // an empty entry is no value
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown: {
        // Booleans become True/False and dates the storage text. String fields are then cut to
        // their size, and text that ends empty becomes NULL.
        QString s = v.typeId() == QMetaType::Bool
                        ? (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                        : v.toString();
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            s = storageDateTime(v.toDateTime());
        if (m_type == FieldType::String && m_size > 0 && s.size() > m_size) s.truncate(m_size);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt: {
        // Example: " 42 " gives 42 and the double 2.6 gives 3; text that is no whole number throws
        // with the field's label. Every type but LargeInt comes back as int.
        qint64 n = 0;
        bool ok = true;
        if (isText) {
            n = text.trimmed().toLongLong(&ok);
        } else if (v.typeId() == QMetaType::Double) {
            n = qint64(std::llround(v.toDouble()));
        } else {
            n = v.toLongLong(&ok);
        }
        if (!ok)
            throw Error(u'\'' + text + QStringLiteral("' geçerli bir tam sayı değil (") + label() + u')');
        if (m_type == FieldType::LargeInt) return QVariant(qlonglong(n));
        return QVariant(int(n));
    }
    case FieldType::Float:
    case FieldType::Currency: {
        // Non-text values go straight through QVariant's conversion with no check.
        if (!isText) return QVariant(v.toDouble());
        QString t = text.trimmed();
        // A comma marks the decimal, so dots are taken as group separators: "1.234,56" becomes
        // 1234.56. "1.5" has no comma and stays 1.5.
        if (t.contains(u',')) {
            t.remove(u'.');
            t.replace(u',', u'.');
        }
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok) throw Error(u'\'' + text + QStringLiteral("' geçerli bir sayı değil (") + label() + u')');
        return QVariant(d);
    }
    case FieldType::Boolean: {
        if (isText) {
            const QString t = text.trimmed().toLower();
            // Text is matched case-insensitively against the listed words; anything else is false
            // rather than an error.
            return QVariant(t == QLatin1String("1") || t == QLatin1String("-1") ||
                            t == QLatin1String("true") || t == QLatin1String("evet"));
        }
        return QVariant(v.toLongLong() != 0 || v.toBool());
    }
    case FieldType::DateTime:
    case FieldType::Date:
    case FieldType::Time: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), v.toTime());
        else if (m_type == FieldType::Time) {
            // Time fields read only the storage time form; Date and DateTime fields accept any
            // form that parseUserDateTime knows.
            const QTime t = parseStorageTime(text);
            if (t.isValid()) dt = QDateTime(QDate(1899, 12, 30), t);
        } else
            dt = parseUserDateTime(text.trimmed());
        if (!dt.isValid())
            throw Error(u'\'' + (isText ? text : v.toString()) +
                        QStringLiteral("' geçerli bir tarih değil (") + label() + u')');
        // Date and Time fields keep only their part of the parsed value.
        if (m_type == FieldType::Date) return QVariant(dt.date());
        if (m_type == FieldType::Time) return QVariant(dt.time());
        return QVariant(dt);
    }
    case FieldType::Blob:
        // Blob values are passed on as bytes without any check.
        return QVariant(v.toByteArray());
    }
    return v;
}

} // namespace tavio
