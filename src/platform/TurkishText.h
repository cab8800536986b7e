#pragma once
// Letter case with Turkish rules: i <-> İ, ı <-> I.
#include <QString>

namespace tavio {

QString turkishUpper(QStringView s);
QString turkishLower(QStringView s);
// Equal when upper-cased with Turkish rules.
bool turkishEqualsIgnoreCase(QStringView a, QStringView b);
bool turkishStartsWithIgnoreCase(QStringView s, QStringView prefix);

} // namespace tavio
