/*
 * Creates push buttons known by their object name, with autoDefault off so Enter in a dialog never
 * presses them. The second overload also adds the button to a layout.
 */
#include "framework/forms/NamedButton.h"

#include <QLayout>
#include <QPushButton>

namespace tavio {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QPushButton* namedButton(QWidget* parent, QLayout* layout, const char* name, const QString& text) {
    QPushButton* b = namedButton(parent, name, text);
    layout->addWidget(b);
    return b;
}

} // namespace tavio
