#pragma once
// The offline check of a T.C. identity number: eleven digits, the first not 0, the tenth digit
// from the sums of the odd and even places of the first nine, the eleventh from the sum of the
// first ten.
#include <QString>

namespace tavio {

// Empty when the number is sound; otherwise a Turkish message naming the rule it breaks.
// Blanks around the number are ignored.
QString tcKimlikNoError(QStringView number);
inline bool validTcKimlikNo(QStringView number) { return tcKimlikNoError(number).isEmpty(); }

} // namespace tavio
