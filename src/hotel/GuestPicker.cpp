/*
 * Turns a line edit into a guest chooser bound to a number field through FieldLink. Typing never
 * writes the field: textEdited calls findGuests, which fills the completer's model with
 * GuestNames::find results, and each result carries its number in kMidRole. Only choose writes the
 * field, after which reload shows the stored guest's name again. resolveTyped settles text that
 * was typed but not chosen when the record is saved.
 */
#include "hotel/GuestPicker.h"

#include "hotel/GuestNames.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"
#include "platform/dbcontrols/FieldLink.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStandardItemModel>

namespace tavio {

namespace {
// The role that holds each offered row's guest number next to its display text.
constexpr int kMidRole = Qt::UserRole + 1;
}

GuestPicker::GuestPicker(GuestNames& names, QWidget* parent)
    : QLineEdit(parent), m_names(names), m_link(new FieldLink(this)), m_completer(new QCompleter(this)),
      m_offered(new QStandardItemModel(this)) {
    m_link->show = [this] {
        const QVariant v = m_link->value();
        setText(v.isNull() ? QString() : m_names.name(v.toLongLong()));
        setCursorPosition(0);
    };
    // The picker writes only by choosing; typed text is a search.
    m_link->input = [this] { return m_link->value(); };
    m_link->applyReadOnly = [this](bool ro) { QLineEdit::setReadOnly(ro); };
    // The picker starts read-only; applyReadOnly lets the link change this to match its field.
    QLineEdit::setReadOnly(true);
    setPlaceholderText(QStringLiteral("Aramak için adın başını yazınız..."));
    m_completer->setModel(m_offered);
    // The model already holds only matches, so the completer shows it as is, without filtering it
    // again.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(this);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { choose(index.data(kMidRole).toLongLong()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text set by the link while loading a value is not treated as a search.
        if (m_link->loading()) return;
        if (findGuests(text) > 0) m_completer->complete();
    });
}

GuestPicker::~GuestPicker() = default;

void GuestPicker::setDataSource(DataSource* ds) { m_link->setDataSource(ds); }
void GuestPicker::setDataField(const QString& field) { m_link->setDataField(field); }
QString GuestPicker::dataField() const { return m_link->dataField(); }

int GuestPicker::findGuests(const QString& text) {
    // The old offers are cleared first, so a failed search leaves an empty list and returns 0.
    m_offered->clear();
    QList<GuestNames::Match> found;
    try {
        found = m_names.find(text);
    } catch (const Error&) {
        return 0;
    }
    for (const GuestNames::Match& m : found) {
        // The number is added to the text, so guests with the same name can be told apart, for
        // example "KAYA Ali  (1234)".
        auto* item = new QStandardItem(m.name + QStringLiteral("  (") + QString::number(m.mid) + u')');
        item->setData(m.mid, kMidRole);
        m_offered->appendRow(item);
    }
    return m_offered->rowCount();
}

int GuestPicker::offeredCount() const { return m_offered->rowCount(); }

QString GuestPicker::offeredText(int row) const {
    return m_offered->item(row) ? m_offered->item(row)->text() : QString();
}

void GuestPicker::chooseOffered(int row) {
    if (QStandardItem* item = m_offered->item(row)) choose(item->data(kMidRole).toLongLong());
}

void GuestPicker::choose(qint64 mid) {
    // A read-only link writes nothing. Number 0 writes NULL, and reload then shows an empty text.
    if (m_link->readOnly()) return;
    m_link->writeNow(mid == 0 ? QVariant() : QVariant(mid));
    m_link->reload();
}

QString GuestPicker::resolveTyped(const QString& caption) {
    const QVariant v = m_link->value();
    const QString shown = v.isNull() ? QString() : m_names.name(v.toLongLong());
    const QString typed = text().trimmed();
    // Text that still matches the shown name once trimmed, including both being empty, needs
    // nothing.
    if (typed == shown.trimmed()) return {};
    if (typed.isEmpty())
        return caption + QStringLiteral(" alanı boşaltıldı; misafiri çıkarmak için Delete tuşuna basınız.");
    findGuests(typed);
    QList<qint64> exact;
    for (int row = 0; row < m_offered->rowCount(); ++row) {
        const qint64 mid = m_offered->item(row)->data(kMidRole).toLongLong();
        // Only offers whose whole name equals the typed text under Turkish case rules count.
        // Typing "kaya ali" matches "KAYA Ali", but a prefix alone does not.
        if (turkishEqualsIgnoreCase(m_names.name(mid).trimmed(), typed)) exact << mid;
    }
    // Two or more exact names give the "birden çok" message instead of a guess.
    if (exact.size() == 1) {
        choose(exact.front());
        return {};
    }
    return caption + QStringLiteral(" alanına yazılan \"") + typed +
           (exact.isEmpty() ? QStringLiteral("\" adında bir misafir bulunamadı.")
                            : QStringLiteral("\" adında birden çok misafir var.")) +
           QStringLiteral(" Misafiri, adının başını yazıp açılan listeden seçiniz.");
}

void GuestPicker::keyPressEvent(QKeyEvent* e) {
    // Delete on an empty text clears the field and does not reach QLineEdit.
    if (e->key() == Qt::Key_Delete && text().isEmpty()) {
        choose(0);
        e->accept();
        return;
    }
    // Escape with no popup open restores the guest's name and drops the typed search. Escape with
    // a popup open only closes the popup.
    if (e->key() == Qt::Key_Escape && !m_completer->popup()->isVisible()) m_link->reload();
    QLineEdit::keyPressEvent(e);
}

void GuestPicker::focusOutEvent(QFocusEvent* e) {
    // Typed text that chose no guest stays: saving the record resolves it or says why not.
    QLineEdit::focusOutEvent(e);
}

} // namespace tavio
