/*
 * Applies Turkish letter case and ordering. The dotted and dotless i pairs are first swapped for
 * their Turkish partners, and then Qt's general case mapping handles the rest.
 */
#include "platform/TurkishText.h"

#include <QCollator>

namespace tavio {

QString turkishUpper(QStringView s) {
    QString r = s.toString();
    for (QChar& c : r) {
        // Plain toUpper would turn both i and ı into I, so i becomes İ first; e.g. "ılık iş" gives
        // "ILIK İŞ".
        if (c == u'i')
            c = QChar(0x130);
        else if (c == QChar(0x131))
            c = u'I';
    }
    return r.toUpper();
}

QString turkishLower(QStringView s) {
    QString r = s.toString();
    for (QChar& c : r) {
        if (c == u'I')
            c = QChar(0x131);
        else if (c == QChar(0x130))
            c = u'i';
    }
    return r.toLower();
}

bool turkishEqualsIgnoreCase(QStringView a, QStringView b) {
    return a.size() == b.size() && turkishUpper(a) == turkishUpper(b);
}

bool turkishStartsWithIgnoreCase(QStringView s, QStringView prefix) {
    return s.size() >= prefix.size() && turkishUpper(s.left(prefix.size())) == turkishUpper(prefix);
}

QString nameKey(QStringView name) {
    QString key = name.toString().toUpper();
    for (QChar& c : key)
        if (c.unicode() == 0x0130) // İ; ı and i are already I
            c = QLatin1Char('I');
    return key;
}

bool sameName(QStringView a, QStringView b) {
    // A plain case-insensitive comparison settles most names without building two keys.
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    return nameKey(a) == nameKey(b);
}

int turkishCompare(QStringView a, QStringView b) {
    // The collator is built once per thread and then kept, so calls do not each construct a
    // Turkish collator. Numeric mode puts "Poliçe2" before "Poliçe10".
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}

} // namespace tavio
