/*
 * Ties a check box to one field through a FieldLink. The link's show function turns the field's
 * value into the tick, and a click writes the new state back at once through writeNow. The value
 * written depends on the field's type, so the same control serves boolean, number and text
 * columns. nextCheckState keeps a read-only box from toggling at all.
 */
#include "platform/dbcontrols/TDBCheckBox.h"

#include "platform/dbcontrols/FieldLink.h"

namespace tavio {

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), m_link(new FieldLink(this)) { init(); }

TDBCheckBox::TDBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(new FieldLink(this)) {
    init();
}

TDBCheckBox::~TDBCheckBox() = default;

void TDBCheckBox::init() {
    m_link->show = [this] {
        const QVariant v = m_link->value();
        bool on = false;
        // Null shows unticked. Strings are trimmed and compared against valueChecked and the fixed
        // spellings without regard to case, so with valueChecked "J" a field holding " j " ticks
        // the box.
        if (v.isNull()) {
            on = false;
        } else if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            on = s.compare(valueChecked, Qt::CaseInsensitive) == 0 || s == QLatin1String("1") ||
                 s == QLatin1String("-1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                 s.compare(QLatin1String("evet"), Qt::CaseInsensitive) == 0;
        } else if (v.typeId() == QMetaType::Bool) {
            on = v.toBool();
        } else {
            on = v.toDouble() != 0;
        }
        setChecked(on);
    };
    // clicked is not emitted by setChecked in show, and the loading check keeps any write out
    // while a value is being shown.
    connect(this, &QAbstractButton::clicked, this, [this](bool on) {
        if (m_link->loading() || m_link->readOnly()) return;
        QVariant v;
        switch (m_link->fieldInfo().type) {
        case FieldValueType::Boolean:
            v = on;
            break;
        case FieldValueType::Integer:
        case FieldValueType::Float:
            v = on ? 1 : 0;
            break;
        default:
            // Text and other fields store the control's own spellings. With the defaults that is
            // "1" or "0", which show reads back as ticked and unticked.
            v = on ? valueChecked : valueUnchecked;
        }
        m_link->writeNow(v);
    });
}

void TDBCheckBox::setDataSource(DataSource* ds) { m_link->setDataSource(ds); }
DataSource* TDBCheckBox::dataSource() const { return m_link->dataSource(); }
void TDBCheckBox::setDataField(const QString& field) { m_link->setDataField(field); }
QString TDBCheckBox::dataField() const { return m_link->dataField(); }
void TDBCheckBox::setReadOnly(bool on) { m_link->setReadOnly(on); }
bool TDBCheckBox::isReadOnly() const { return m_link->readOnly(); }

// A read-only box keeps its state, so the tick never disagrees with the field. clicked still
// fires, but its handler returns on readOnly.
void TDBCheckBox::nextCheckState() {
    if (!m_link->readOnly()) QCheckBox::nextCheckState();
}

} // namespace tavio
