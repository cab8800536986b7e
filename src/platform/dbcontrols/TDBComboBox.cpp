/*
 * Data-aware combos built on FieldLink. DBComboBase routes the data source, field and read-only
 * flag to the link. While read-only, it blocks the popup, the wheel and the keys that would change
 * the choice. TDBComboBox shows the field's display text as the chosen item or as edit text. A
 * fixed list writes the choice at once on activation; an editable combo goes through the link's
 * pending-input path and commits on Enter and on focus loss.
 */
#include "platform/dbcontrols/TDBComboBox.h"

#include "platform/dbcontrols/FieldLink.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace tavio {

DBComboBase::DBComboBase(QWidget* parent) : QComboBox(parent), m_link(new FieldLink(this)) {
    // Only an editable combo has a line edit. A fixed list is kept read-only by showPopup,
    // keyPressEvent and wheelEvent instead.
    m_link->applyReadOnly = [this](bool ro) {
        if (QLineEdit* le = lineEdit()) le->setReadOnly(ro);
    };
}

DBComboBase::~DBComboBase() = default;

void DBComboBase::setDataSource(DataSource* ds) { m_link->setDataSource(ds); }
DataSource* DBComboBase::dataSource() const { return m_link->dataSource(); }
void DBComboBase::setDataField(const QString& field) { m_link->setDataField(field); }
QString DBComboBase::dataField() const { return m_link->dataField(); }
void DBComboBase::setReadOnly(bool on) { m_link->setReadOnly(on); }
bool DBComboBase::isReadOnly() const { return m_link->readOnly(); }

void DBComboBase::showPopup() {
    if (!m_link->readOnly()) QComboBox::showPopup();
}

void DBComboBase::keyPressEvent(QKeyEvent* e) {
    if (m_link->readOnly()) {
        // Navigation and dialog keys are ignored so they pass on to the parent. Every other key is
        // swallowed.
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            e->ignore();
            break;
        default:
            e->accept(); // nothing may change the choice
        }
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DBComboBase::wheelEvent(QWheelEvent* e) {
    if (m_link->readOnly()) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

// --- TDBComboBox ------------------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget* parent) : DBComboBase(parent) {
    m_link->show = [this] {
        const QString text = m_link->displayText();
        int i = findText(text, Qt::MatchExactly);
        // The exact match is tried first, then a case-insensitive one, so a field holding "abc"
        // selects the item "ABC".
        if (i < 0 && !text.isEmpty()) i = findText(text, Qt::MatchFixedString); // letter case aside
        if (isEditable())
            setEditText(text);
        else
            setCurrentIndex(text.isEmpty() ? -1 : i);
    };
    m_link->input = [this] {
        const QString t = currentText();
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_link->loading() || m_link->readOnly()) return;
        if (isEditable()) {
            // Activation may come without any typing, so the change is begun here before commit
            // writes currentText. If beginChange is refused, the link has already reloaded.
            if (!m_link->modified() && !m_link->beginChange()) return;
            m_link->commit();
        } else {
            m_link->writeNow(index < 0 ? QVariant() : QVariant(itemText(index)));
        }
    });
}

TDBComboBox::~TDBComboBox() = default;

void TDBComboBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
    // The items changed, so the field's value is matched against them again.
    m_link->reload();
}

void TDBComboBox::setEditable(bool on) {
    if (on == isEditable()) return;
    QComboBox::setEditable(on);
    if (QLineEdit* le = lineEdit()) {
        connect(le, &QLineEdit::textEdited, this, [this] {
            // Only the first keystroke after a show begins the change. Later ones find modified
            // already set.
            if (!m_link->loading() && !m_link->modified()) m_link->beginChange();
        });
    }
    m_link->reload();
}

void TDBComboBox::focusOutEvent(QFocusEvent* e) {
    DBComboBase::focusOutEvent(e);
    // Focus moving to the combo's own popup does not leave the control, so the input stays
    // pending.
    if (e->reason() != Qt::PopupFocusReason) m_link->commit();
}

void TDBComboBox::keyPressEvent(QKeyEvent* e) {
    // With an editable combo, Enter commits the typed text before the base key handling runs.
    if (isEditable() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) m_link->commit();
    DBComboBase::keyPressEvent(e);
}

} // namespace tavio
