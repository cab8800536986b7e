/*
 * Line edit wired to a FieldLink. The link's show function picks the mask and length limit from
 * the field, aligns numbers right and fills in textOfValue; its input function returns
 * valueOfText. The first edit calls beginChange, Enter and focus loss commit, and Esc with pending
 * input reloads. Subclasses override textOfValue and valueOfText to change the conversion.
 */
#include "platform/dbcontrols/TDBEdit.h"

#include "platform/dbcontrols/EditMask.h"
#include "platform/dbcontrols/FieldLink.h"

#include <QKeyEvent>

namespace tavio {

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), m_link(new FieldLink(this)) {
    m_link->show = [this] {
        const FieldInfo info = m_link->fieldInfo();
        // An edit without a mask of its own takes its field's.
        if (inputMask().isEmpty() || m_maskFromField) {
            const QString mask = inputMaskOf(info.editMask);
            m_maskFromField = !mask.isEmpty();
            if (mask != inputMask()) setInputMask(mask);
        }
        if (inputMask().isEmpty())
            setMaxLength(info.type == FieldValueType::Text && info.size > 0 ? info.size : 32767);
        const bool number = info.type == FieldValueType::Integer || info.type == FieldValueType::Float;
        setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        setText(textOfValue());
        // The cursor goes to the start so that long text shows its beginning.
        setCursorPosition(0);
    };
    m_link->input = [this] { return valueOfText(); };
    m_link->applyReadOnly = [this](bool ro) { QLineEdit::setReadOnly(ro); };
    // The edit stays read-only until the link decides, which matches the link's effective
    // read-only flag starting true.
    QLineEdit::setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::onTextEdited);
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::setDataSource(DataSource* ds) { m_link->setDataSource(ds); }
DataSource* TDBEdit::dataSource() const { return m_link->dataSource(); }
void TDBEdit::setDataField(const QString& field) { m_link->setDataField(field); }
QString TDBEdit::dataField() const { return m_link->dataField(); }
void TDBEdit::setReadOnly(bool on) { m_link->setReadOnly(on); }
bool TDBEdit::isDataModified() const { return m_link->modified(); }
bool TDBEdit::commit() { return m_link->commit(); }

void TDBEdit::setCharCase(CharCase c) {
    m_charCase = c;
    setTypedCase(this, c);
    // Pending input is left alone; otherwise the shown text is redone in the new case.
    if (!m_link->modified()) m_link->reload();
}

QString TDBEdit::cased(const QString& s) const { return applyLetterCase(s, m_charCase); }

QString TDBEdit::textOfValue() const { return cased(m_link->displayText()); }

QVariant TDBEdit::valueOfText() const {
    // With the field's mask, maskedText drops blanks and separators, so an unfilled mask gives
    // null. With the edit's own mask the raw text() is used.
    const QString t = cased(m_maskFromField ? maskedText(*this) : text());
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void TDBEdit::onTextEdited() {
    if (m_link->loading()) return;
    // Only the first edit begins the change. If beginChange is refused, the reload clears modified
    // again.
    if (!m_link->modified()) m_link->beginChange();
}

void TDBEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) m_link->commit();
}

void TDBEdit::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_link->commit();
        break;
    case Qt::Key_Escape:
        if (m_link->modified()) {
            // Esc with pending input restores the field's value and is consumed. Without pending
            // input, Esc goes on to the base handler.
            m_link->reload();
            selectAll();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace tavio
