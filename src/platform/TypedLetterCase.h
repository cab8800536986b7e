#pragma once
// Letters typed or pasted into a line edit turn to upper or lower case at once (Turkish rules).
// A typed key is cased before the edit sees it, so cursor keys, selection, Delete and undo work
// as in any other edit; pasted text is cased when it arrives.
#include <QString>

class QLineEdit;

namespace tavio {

enum class TypedCase { Normal, Upper, Lower };

void setTypedCase(QLineEdit* edit, TypedCase letterCase);
// The text in that letter case.
QString applyLetterCase(QStringView text, TypedCase letterCase);

} // namespace tavio
