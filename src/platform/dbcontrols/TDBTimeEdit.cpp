/*
 * Converts between a masked hh:mm text and a time string for the field, through TDBEdit's text and
 * value hooks.
 */
#include "platform/dbcontrols/TDBTimeEdit.h"

#include "platform/Errors.h"
#include "platform/dbcontrols/FieldLink.h"

#include <QDateTime>

namespace tavio {

TDBTimeEdit::TDBTimeEdit(QWidget* parent) : TDBEdit(parent) {
    setInputMask(QStringLiteral("99:99;_"));
    m_link->keepInputOnError = true;
}

TDBTimeEdit::~TDBTimeEdit() = default;

QVariant TDBTimeEdit::parseTime(const QString& shown) {
    // Each part is two characters with the mask blanks removed: "9_:3_" gives "9" and "3", which
    // is written as "09:03:00".
    const auto part = [&](int from) {
        QString p = shown.mid(from, 2);
        p.remove(u'_');
        return p.trimmed();
    };
    const QString h = part(0), m = part(3);
    if (h.isEmpty() && m.isEmpty()) return {};
    bool okH = false, okM = false;
    // A missing minute counts as 0, so "12:__" gives "12:00:00"; a missing hour fails the toInt
    // check and throws, as does an hour of 25.
    const QTime time(h.toInt(&okH), m.isEmpty() ? 0 : m.toInt(&okM));
    if (!okH || (!m.isEmpty() && !okM) || !time.isValid())
        throw Error(u'\'' + shown + QStringLiteral("' geçerli bir saat değil"));
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString TDBTimeEdit::textOfValue() const {
    const QVariant v = m_link->value();
    if (v.isNull()) return {};
    QTime t;
    // A QDateTime or QTime value gives its time directly. Any other value is read as text by its
    // last eight characters, so a stored text ending in 14:30:00 shows as 14:30. An unparsable
    // value shows blank.
    if (v.typeId() == QMetaType::QDateTime)
        t = v.toDateTime().time();
    else if (v.typeId() == QMetaType::QTime)
        t = v.toTime();
    else
        t = QTime::fromString(v.toString().trimmed().right(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

QVariant TDBTimeEdit::valueOfText() const { return parseTime(displayText()); }

} // namespace tavio
