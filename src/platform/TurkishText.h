#pragma once
// Letter case with Turkish rules: i <-> İ, ı <-> I.
#include <QString>

namespace tavio {

QString turkishUpper(QStringView s);
QString turkishLower(QStringView s);
// Equal when upper-cased with Turkish rules.
bool turkishEqualsIgnoreCase(QStringView a, QStringView b);
bool turkishStartsWithIgnoreCase(QStringView s, QStringView prefix);
// Order of the Turkish alphabet (a b c ç d ... ö p r s ş t u ü v y z), letter case ignored and
// numbers inside the text by their value: negative, zero or positive as a sorts before, with or
// after b.
int turkishCompare(QStringView a, QStringView b);

// Names (ini sections and keys, file names) compared by their upper case with the four I
// letters (I, ı, İ, i) counting as one, so "VERİ TABANI", "Veri Tabanı" and "VERI TABANI" are
// the same name. Equal keys mean equal names.
QString nameKey(QStringView name);
bool sameName(QStringView a, QStringView b);

} // namespace tavio
