#pragma once
// Edit masks as the form definitions write them ("!99/99/0000;1;_": 0 a digit that must be typed,
// 9 one that may be, "/" the date and ":" the time separator, the blank after the last ";") turned
// into the input masks of line edits, and what such an edit holds.
#include <QString>

class QLineEdit;

namespace tavio {

// The input mask for an edit mask; empty for an empty mask.
QString inputMaskOf(const QString& editMask);
// The text of an edit under an input mask; empty when it holds nothing but blanks and separators.
QString maskedText(const QLineEdit& edit);

} // namespace tavio
