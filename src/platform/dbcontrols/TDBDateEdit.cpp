/*
 * Date edit over TDBEdit. Its fixed dd/mm/yyyy input mask is set in the constructor, so TDBEdit's
 * show never replaces it with the field's mask. parseDate turns the masked text into a QDate or
 * throws, and valueOfText joins that date with the time of the field's old value. keepInputOnError
 * keeps a wrong date on screen after commit shows the error.
 */
#include "platform/dbcontrols/TDBDateEdit.h"

#include "platform/Errors.h"
#include "platform/dbcontrols/FieldLink.h"

#include <QDateTime>
#include <QMouseEvent>

namespace tavio {

TDBDateEdit::TDBDateEdit(QWidget* parent) : TDBEdit(parent) {
    setInputMask(QLatin1String(dateInputMask));
    m_link->keepInputOnError = true;
}

TDBDateEdit::~TDBDateEdit() = default;

QVariant TDBDateEdit::parseDate(const QString& shown) {
    // Positions of the mask: dd/mm/yyyy.
    const auto part = [&](int from, int len) {
        // Blanks are stripped, so a day of "1_" gives "1" and a year of "20__" gives "20", which
        // then fails the four-digit check.
        QString p = shown.mid(from, len);
        p.remove(u'_');
        return p.trimmed();
    };
    const QString d = part(0, 2), m = part(3, 2), y = part(6, 4);
    // All three parts empty means nothing was typed. The result is null, so the field is cleared
    // rather than refused.
    if (d.isEmpty() && m.isEmpty() && y.isEmpty()) return {};
    bool okD = false, okM = false, okY = false;
    // QDate takes year, month and day in that order. Day 31 in month 02 makes it invalid, which
    // throws.
    const QDate date(y.toInt(&okY), m.toInt(&okM), d.toInt(&okD));
    if (!okD || !okM || !okY || y.size() != 4 || !date.isValid())
        throw Error(u'\'' + shown + QStringLiteral("' geçerli bir tarih değil"));
    return date;
}

void TDBDateEdit::mouseReleaseEvent(QMouseEvent* e) {
    TDBEdit::mouseReleaseEvent(e);
    // Typed digits fill the blanks from the cursor on; behind the last blank they would be lost.
    if (e->button() != Qt::LeftButton || hasSelectedText()) return;
    // Index of the first blank: with "12/__/____" it is 3, and a click at position 7 moves the
    // cursor back to 3.
    const int blank = displayText().indexOf(u'_');
    if (blank >= 0 && cursorPosition() > blank)
        setCursorPosition(blank);
    else if (blank < 0 && cursorPosition() >= displayText().size())
        setCursorPosition(0);
}

QString TDBDateEdit::textOfValue() const {
    const QVariant v = m_link->value();
    if (v.isNull()) return {};
    // A date-time value shows only its date.
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QVariant TDBDateEdit::valueOfText() const {
    const QVariant date = parseDate(displayText());
    if (date.isNull()) return {};
    const QVariant old = m_link->value();
    // An old date-time value keeps its time of day; anything else gets midnight.
    const QTime time = old.typeId() == QMetaType::QDateTime ? old.toDateTime().time() : QTime(0, 0);
    return QDateTime(date.toDate(), time);
}

} // namespace tavio
