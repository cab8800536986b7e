#include "framework/data/TField.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "platform/Errors.h"

#include <QLocale>
#include <cmath>

namespace tavio {

FieldType fieldTypeFromDeclared(QStringView declared, int* size) {
    const QString d = declared.toString().trimmed().toUpper();
    *size = 0;
    const int open = d.indexOf(u'(');
    if (open >= 0) {
        const int close = d.indexOf(u')', open);
        const QString inner =
            d.mid(open + 1, close < 0 ? -1 : close - open - 1).section(u',', 0, 0).trimmed();
        bool ok = false;
        const int n = inner.toInt(&ok);
        if (ok)
            *size = n;
        else if (inner == QLatin1String("MAX"))
            return FieldType::Memo;
    }
    const QString base = open >= 0 ? d.left(open).trimmed() : d;
    if (base.isEmpty()) return FieldType::Unknown;
    if (base == QLatin1String("NTEXT") || base == QLatin1String("TEXT") || base == QLatin1String("MEMO") ||
        base == QLatin1String("CLOB") || base == QLatin1String("LONGCHAR"))
        return *size > 0 ? FieldType::String : FieldType::Memo;
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT")) ||
        base == QLatin1String("STRING"))
        return FieldType::String;
    if (base.contains(QLatin1String("DATETIME")) || base.contains(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (base == QLatin1String("DATE")) return FieldType::Date;
    if (base == QLatin1String("TIME")) return FieldType::Time;
    if (base == QLatin1String("BIT") || base.startsWith(QLatin1String("BOOL")) ||
        base == QLatin1String("YESNO"))
        return FieldType::Boolean;
    if (base == QLatin1String("COUNTER") || base == QLatin1String("AUTOINCREMENT")) return FieldType::AutoInc;
    if (base == QLatin1String("TINYINT") || base == QLatin1String("SMALLINT") ||
        base == QLatin1String("BYTE"))
        return FieldType::SmallInt;
    if (base == QLatin1String("BIGINT")) return FieldType::LargeInt;
    if (base.contains(QLatin1String("INT")) || base == QLatin1String("LONG")) return FieldType::Integer;
    if (base.contains(QLatin1String("MONEY")) || base == QLatin1String("CURRENCY"))
        return FieldType::Currency;
    if (base.contains(QLatin1String("FLOA")) || base.contains(QLatin1String("REAL")) ||
        base.contains(QLatin1String("DOUB")) || base == QLatin1String("NUMERIC") ||
        base == QLatin1String("DECIMAL"))
        return FieldType::Float;
    if (base.contains(QLatin1String("BLOB")) || base == QLatin1String("IMAGE") ||
        base.contains(QLatin1String("BINARY")))
        return FieldType::Blob;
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

QVariant TField::value() const { return m_owner->currentValue(*this); }
QVariant TField::oldValue() const { return m_owner->oldValueOf(*this); }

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
    return QString(v.toString()).replace(u',', u'.').toDouble();
}

bool variantBool(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s == QLatin1String("1") || s == QLatin1String("-1") ||
               s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toLongLong() != 0 || v.toBool();
}

QDateTime variantDateTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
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
        if (displayFormat.contains(QLatin1String("0.00")))
            return QLocale(QLocale::Turkish, QLocale::Turkey).toString(variantFloat(v), 'f', 2);
        QString s = QString::number(variantFloat(v), 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    case FieldType::DateTime:
    case FieldType::Date: {
        const QDateTime dt = variantDateTime(v);
        if (!dt.isValid()) return v.toString();
        if (!displayFormat.isEmpty()) return dt.toString(displayFormat);
        return (m_type == FieldType::Date || dt.time() == QTime(0, 0))
                   ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                   : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    default:
        return variantText(v);
    }
}

void TField::setValue(const QVariant& v) { m_owner->setFieldValue(*this, v); }

namespace {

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
    if (!v.isValid() || v.isNull()) return {};
    const bool isText = v.typeId() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    if (isText && text.isEmpty()) return {}; // an empty entry is no value
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown: {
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
        if (!isText) return QVariant(v.toDouble());
        QString t = text.trimmed();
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
            const QTime t = parseStorageTime(text);
            if (t.isValid()) dt = QDateTime(QDate(1899, 12, 30), t);
        } else
            dt = parseUserDateTime(text.trimmed());
        if (!dt.isValid())
            throw Error(u'\'' + (isText ? text : v.toString()) +
                        QStringLiteral("' geçerli bir tarih değil (") + label() + u')');
        if (m_type == FieldType::Date) return QVariant(dt.date());
        if (m_type == FieldType::Time) return QVariant(dt.time());
        return QVariant(dt);
    }
    case FieldType::Blob:
        return QVariant(v.toByteArray());
    }
    return v;
}

} // namespace tavio
