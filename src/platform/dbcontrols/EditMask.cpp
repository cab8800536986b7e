/*
 * Translates an edit mask of the form pattern;save-literals;blank-character into a QLineEdit input
 * mask, and reads a masked edit's text back. Mask characters that have a counterpart are mapped,
 * with required and optional kinds swapped where the two notations differ. Literals that Qt would
 * read as mask characters are escaped.
 */
#include "platform/dbcontrols/EditMask.h"

#include <QLineEdit>
#include <QStringList>

namespace tavio {

QString inputMaskOf(const QString& editMask) {
    const QStringList parts = editMask.split(u';');
    const QString& pattern = parts.first();
    if (pattern.isEmpty()) return {};
    // Characters that mean something to an input mask are escaped when they stand for themselves.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
    QString mask;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        switch (c.unicode()) {
        case '!': // leading blanks are kept as typed anyway
            break;
        // Here 0 is a required digit and 9 an optional one, the reverse of Qt's letters; e.g.
        // "!99/99/0000;1;_" becomes "00.00.9999;_".
        case '0':
            mask += u'9';
            break;
        case '9':
            mask += u'0';
            break;
        case 'L':
            mask += u'A';
            break;
        case 'l':
            mask += u'a';
            break;
        case 'A':
            mask += u'N';
            break;
        case 'a':
            mask += u'n';
            break;
        case 'C':
            mask += u'X';
            break;
        case 'c':
            mask += u'x';
            break;
        case '#':
        case '>':
        case '<':
            mask += c;
            break;
        case '/':
            mask += u'.';
            break; // the date separator
        case '\\':
            if (i + 1 < pattern.size()) {
                const QChar next = pattern[++i];
                if (special.contains(next)) mask += u'\\';
                mask += next;
            }
            break;
        default:
            // A literal such as H would be a hex placeholder to Qt, so it gets a backslash.
            if (special.contains(c)) mask += u'\\';
            mask += c;
        }
    }
    const QString blank = parts.value(2);
    // Only the first character of the third part is used; without one, the blank character is _.
    return mask + u';' + (blank.isEmpty() ? QChar(u'_') : blank.front());
}

QString maskedText(const QLineEdit& edit) {
    const QString text = edit.text();
    // An edit holding only blanks and separators, such as an untouched date mask, reads as empty.
    for (const QChar c : text)
        if (c.isLetterOrNumber()) return text.trimmed();
    return {};
}

} // namespace tavio
