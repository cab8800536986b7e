#pragma once
// Case-insensitive comparison of names (ini sections and keys, file names) that also holds for
// Turkish text: letters compare by their upper case, and the four I letters (I, ı, İ, i) count
// as one, so "VERİ TABANI", "Veri Tabanı" and "VERI TABANI" are the same name.
#include <QString>
#include <QStringView>

namespace tavio {

// The form names are compared by; equal keys mean equal names.
QString nameKey(QStringView name);
bool sameName(QStringView a, QStringView b);

} // namespace tavio
