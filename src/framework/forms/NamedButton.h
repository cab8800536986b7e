#pragma once
// A push button known by its component name, that never takes Enter as the dialog's default.
#include <QString>

class QLayout;
class QPushButton;
class QWidget;

namespace tavio {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text);
// The same button added to a row or column of buttons.
QPushButton* namedButton(QWidget* parent, QLayout* layout, const char* name, const QString& text);

} // namespace tavio
