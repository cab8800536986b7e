/*
 * Sends each character as its own key click. ASCII goes through keyClick; any other character goes
 * as Key_unknown with the character as the event text.
 */
#include "common/Keys.h"

#include <QTest>

namespace tavio::test {

void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace tavio::test
