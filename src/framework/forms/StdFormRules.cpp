/*
 * Builds the standard form's texts and field rules from plain values and fields, with no screen.
 * It covers record count lines, which fields a copy takes, the messages for mandatory fields and
 * failed deletes, date stepping and field references in titles. Every function stands alone and
 * keeps no state.
 */
#include "framework/forms/StdFormRules.h"

#include "framework/data/TField.h"
#include "framework/forms/ListStatement.h"

#include <QDate>
#include <cmath>

namespace tavio {

QString countText(int count) {
    double n = count;
    // Digit count from log10. A count of zero or less is taken as one digit, so it is never
    // rounded.
    const int digits = count > 0 ? int(std::floor(std::log10(n))) + 1 : 1;
    // Only counts above 5 digits are rounded. For 123456: 6 digits, factor 10,
    // round(12345.6)=12346, times 10 gives 123460.
    if (digits > 5) {
        const double factor = std::pow(10.0, digits - 5);
        n = std::round(n / factor) * factor;
    }
    QString plain = QString::number(qint64(n));
    // Dots are inserted from the right every three digits, so "123460" becomes "123.460".
    for (qsizetype i = plain.size() - 3; i > 0; i -= 3)
        plain.insert(i, u'.');
    return plain;
}

QString countLineText(int count, const QString& top, bool english) {
    // A zero count never takes the "first n" line, even when top is "0".
    if (count != 0 && QString::number(count) == top.trimmed())
        return QStringLiteral("İlk ") + top.trimmed() +
               QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
    if (english) return QStringLiteral("Total : ") + countText(count) + QStringLiteral(" Records");
    return QStringLiteral("Toplam : ") + countText(count) + QStringLiteral(" Kayıt");
}

bool copiedField(const TField& f, bool first, bool withIdRules) {
    // Non-data, auto-increment and null fields are never copied, whatever withIdRules says.
    if (!f.isData() || f.dataType() == FieldType::AutoInc || f.isNull()) return false;
    if (!withIdRules) return true;
    const QString name = f.fieldName().toUpper();
    if (name == QLatin1String("ID") || name.contains(QLatin1String("OTOID"))) return false;
    // In the first field, any name holding "ID" is left out, not only the exact name "ID".
    return !(first && name.contains(QLatin1String("ID")));
}

QString mandatoryMessage(const QString& field) {
    return field +
           QStringLiteral(" Alanı Doldurulması Zorunludur\nLütfen Kaydetmeden Önce Bu Alanı Doldurunuz");
}

QString deleteFailureText(const QString& error) {
    const QString text = QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor!");
    // The older SQL Server text is matched only in the first 60 characters; the newer one is
    // matched anywhere.
    const bool sqlServer =
        error.left(60).contains(
            QLatin1String("DELETE statement conflicted with COLUMN REFERENCE constraint")) ||
        error.contains(QLatin1String("DELETE statement conflicted with the REFERENCE constraint"));
    if (sqlServer) {
        const qsizetype a = error.indexOf(QLatin1String(", table '"));
        const qsizetype b = error.indexOf(QLatin1String("', column '"));
        // 9 is the length of ", table '". The table name is what lies between that and "', column
        // '", and without both markers in that order the message names no table.
        if (a >= 0 && b > a) return text + QStringLiteral(" İlişkili tablo: ") + error.mid(a + 9, b - a - 9);
        return text;
    }
    if (error.contains(QLatin1String("FOREIGN KEY constraint failed"), Qt::CaseInsensitive)) return text;
    return error;
}

QString stepDateText(const QString& text, int days, const QDate& today) {
    const QDate d = parseUserDate(text);
    // An unreadable text gives today itself, without the step applied.
    return (d.isValid() ? d.addDays(days) : today).toString(QStringLiteral("dd.MM.yyyy"));
}

QString expandFieldReferences(const QString& title, const std::function<QString(const QString&)>& value) {
    QString out;
    qsizetype i = 0;
    while (i < title.size()) {
        if (title[i] != u':') {
            out += title[i++];
            continue;
        }
        // The reference ends at the next space. That space is copied on the next pass, so the
        // words after it stay apart.
        qsizetype end = title.indexOf(u' ', i + 1);
        if (end < 0) end = title.size();
        const QString v = value(title.mid(i + 1, end - i - 1));
        if (!v.isNull()) out += v;
        i = end;
    }
    return out;
}

void setDateEditMask(TField& f) {
    if (f.editMask.isEmpty() && (f.dataType() == FieldType::DateTime || f.dataType() == FieldType::Date) &&
        !f.fieldName().contains(QStringLiteral("SAAT"), Qt::CaseInsensitive))
        f.editMask = QStringLiteral("!99/99/0000;1;_");
}

} // namespace tavio
