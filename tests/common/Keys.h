#pragma once
// Keys as a clerk types them.
#include <QString>

class QWidget;

namespace tavio::test {

// Types text into a widget key by key; letters outside ASCII come as keys with their text, as a
// Turkish keyboard sends them.
void typeText(QWidget* w, const QString& text);

} // namespace tavio::test
