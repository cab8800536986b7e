#pragma once
// What the text report engine's files share: characters of the templates and the helpers that
// read a token's name and write a value into its place.
#include <QString>

namespace tavio {

class ReportCursor;
enum class ReportFieldKind;

namespace textreport {

inline constexpr char16_t euroChar = 0x20AC; // "€" (code 128)

bool isDigit(QChar c);
// Removes every ":" together with the character after it, then all spaces.
QString nameOf(QString work);
// "*M" and "/M" anywhere in the working text: blanked, the scale returned.
double takeScale(QString& work);
bool containsNoCase(const QString& s, QLatin1String what);
bool isTimeName(const QString& name);
bool isDateTimeKind(ReportFieldKind k);
// The fitted value written over the width characters at d.
void writeFitted(QChar* d, QStringView value, int width, bool right, bool centred);

} // namespace textreport
} // namespace tavio
