/*
 * Turns report values into display text. formatReportValue chooses by format kind: numbers go
 * through numberFormatDecimals and turkishNumber, dates through qtDateFormat and the C locale, and
 * anything that does not suit the format falls back to reportValueText.
 */
#include "framework/reports/ReportFormat.h"

#include "framework/data/TField.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tavio {

namespace {

// Digits with "." between thousands and "," before the decimals.
QString turkishNumber(double v, int decimals, bool groups) {
    // The absolute value is formatted and the sign is added afterwards, so -1234.5 with 2 decimals
    // starts as "1234.50".
    QString s = QString::number(std::abs(v), 'f', decimals);
    QString intPart = s, frac;
    const qsizetype dot = s.indexOf(u'.');
    if (dot >= 0) {
        intPart = s.left(dot);
        frac = s.mid(dot + 1);
    }
    // Dots go in every three digits from the right, and i > 0 keeps one off the front: "1234567"
    // becomes "1.234.567".
    if (groups)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u'.');
    // The minus appears only when some digit of the rounded text is non-zero, so -0.001 at 2
    // decimals shows "0,00", not "-0,00".
    QString out = (v < 0 && (intPart != QLatin1String("0") ||
                             frac.contains(QRegularExpression(QStringLiteral("[1-9]"))))
                       ? QStringLiteral("-")
                       : QString()) +
                  intPart;
    if (!frac.isEmpty()) out += u',' + frac;
    return out;
}

// Only numeric types and strings that parse as numbers count; a string is trimmed and read with
// "." as the decimal point, so " 12.5" gives 12.5.
bool isNumberVariant(const QVariant& v, double* out) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        *out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

} // namespace

QString reportValueText(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Six fixed decimals with trailing zeros and a bare point trimmed: 2.5 gives "2.500000",
        // then "2,5"; 3.0 gives "3". Digits past the sixth are rounded away.
        QString s = QString::number(d, 'f', 6);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
        return s.replace(u'.', u',');
    }
    return variantText(v);
}

QString qtDateFormat(const QString& f) {
    QString out;
    bool afterHour = false;
    // Runs of the same letter, in either case, are handled as one. An "m" run of one or two right
    // after an hour run is minutes, otherwise months. "dd.mm.yyyy hh:nn" becomes "dd.MM.yyyy
    // HH:mm", and other letters are quoted as literal text.
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        if (c == u'h') {
            out += QString(n, u'H');
            afterHour = true;
        } else if (c == u'n') {
            out += QString(n, u'm');
        } else if (c == u'm') {
            out += afterHour && n <= 2 ? QString(n, u'm') : QString(n, u'M');
            afterHour = false;
        } else if (c == u'd' || c == u'y' || c == u's') {
            out += QString(n, c);
        } else if (c.isLetter()) {
            out += u'\'' + f.mid(i, n) + u'\'';
        } else {
            out += f.mid(i, n);
        }
        i += n;
    }
    return out;
}

int numberFormatDecimals(const QString& format) {
    const qsizetype dot = format.indexOf(u'.');
    if (dot < 0) return 0;
    // Without "%", every character after the dot counts, so "###,###.##" gives 2.
    if (!format.startsWith(u'%')) return int(std::min<qsizetype>(format.size() - dot - 1, INT_MAX));
    // %W.Pf: the digits of P.
    qint64 p = 0;
    // Digits after the dot are read up to the first non-digit, so "%2.2f" gives 2. The running
    // value is capped at INT_MAX so a long digit run cannot overflow.
    for (qsizetype i = dot + 1; i < format.size() && format[i].isDigit(); ++i)
        p = std::min<qint64>(p * 10 + format[i].digitValue(), INT_MAX);
    return int(p);
}

QString formatReportValue(const QVariant& v, const QString& formatKind, const QString& format) {
    if (v.isNull()) return {};
    if (formatKind == QLatin1String("number")) {
        double d = 0;
        if (!isNumberVariant(v, &d)) return reportValueText(v);
        const qsizetype dot = format.indexOf(u'.');
        const int decimals = std::min(numberFormatDecimals(format), MaxNumberDecimals);
        // %W.Pf: P decimals, no thousands groups.
        if (format.startsWith(u'%')) return turkishNumber(d, decimals, false);
        // Thousands groups appear only when the format has a ",".
        QString s = turkishNumber(d, decimals, format.contains(u','));
        // "#" places do not show trailing zeros; "0" places do.
        if (dot >= 0 && !format.endsWith(u'0')) {
            while (s.endsWith(u'0') && s.contains(u','))
                s.chop(1);
            if (s.endsWith(u',')) s.chop(1);
        }
        return s;
    }
    if (formatKind == QLatin1String("datetime")) {
        const QDateTime dt = variantDateTime(v);
        if (!dt.isValid()) return reportValueText(v);
        // QLocale::c() keeps the output independent of the system locale.
        return QLocale::c().toString(dt, qtDateFormat(format));
    }
    return reportValueText(v);
}

} // namespace tavio
