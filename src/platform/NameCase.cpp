#include "platform/NameCase.h"

namespace tavio {

QString nameKey(QStringView name) {
    QString key = name.toString().toUpper();
    for (QChar& c : key)
        if (c.unicode() == 0x0130) // İ; ı and i are already I
            c = QLatin1Char('I');
    return key;
}

bool sameName(QStringView a, QStringView b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    return nameKey(a) == nameKey(b);
}

} // namespace tavio
