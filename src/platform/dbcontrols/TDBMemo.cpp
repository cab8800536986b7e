/*
 * Multi-line text bound to a FieldLink. The field's display text is shown as plain text, and the
 * input is the whole text, with empty text written as null. Losing focus commits. The memo starts
 * read-only and then follows the link.
 */
#include "platform/dbcontrols/TDBMemo.h"

#include "platform/dbcontrols/FieldLink.h"

#include <QFocusEvent>

namespace tavio {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(new FieldLink(this)) {
    m_link->show = [this] { setPlainText(m_link->displayText()); };
    m_link->input = [this] {
        const QString t = toPlainText();
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    m_link->applyReadOnly = [this](bool ro) { QPlainTextEdit::setReadOnly(ro); };
    QPlainTextEdit::setReadOnly(true);
    // textChanged also fires on setPlainText from show. loading() tells those calls apart, so only
    // the user's first change begins the edit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_link->loading() && !m_link->modified()) m_link->beginChange();
    });
}

TDBMemo::~TDBMemo() = default;

void TDBMemo::setDataSource(DataSource* ds) { m_link->setDataSource(ds); }
DataSource* TDBMemo::dataSource() const { return m_link->dataSource(); }
void TDBMemo::setDataField(const QString& field) { m_link->setDataField(field); }
QString TDBMemo::dataField() const { return m_link->dataField(); }
void TDBMemo::setReadOnly(bool on) { m_link->setReadOnly(on); }
bool TDBMemo::isDataModified() const { return m_link->modified(); }
bool TDBMemo::commit() { return m_link->commit(); }

void TDBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // Focus moving to a popup keeps the input pending.
    if (e->reason() != Qt::PopupFocusReason) m_link->commit();
}

} // namespace tavio
