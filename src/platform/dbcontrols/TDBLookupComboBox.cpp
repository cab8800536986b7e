/*
 * Lookup combo filled from a second data source. rebuild reads every list row, shows the list
 * field and stores the key field as item data. It then reloads the link so the shown entry matches
 * the key in the data field. Keys are matched through keyText, and a chosen or cleared entry is
 * written at once through writeNow. rebuild runs whenever the list source, its fields, its rows or
 * its active state change.
 */
#include "platform/dbcontrols/TDBLookupComboBox.h"

#include "platform/dbcontrols/FieldLink.h"

#include <QKeyEvent>
#include <cmath>

namespace tavio {

namespace {

// Keys compare by their text, so 7, 7.0 and "7" are the same key.
QString keyText(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole doubles below 1e15 print without a fraction, so 7.0 gives "7" and matches an
        // integer key 7. A value like 7.5 falls through to toString.
        if (d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
    }
    return v.toString().trimmed();
}

} // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : DBComboBase(parent) {
    // A plain list: no text can be typed.
    setEditable(false);
    m_link->show = [this] {
        const QVariant v = m_link->value();
        // A key that is not in the list gives -1, so no entry is shown.
        setCurrentIndex(v.isNull() ? -1 : indexOfKey(v));
    };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_link->loading() || m_link->readOnly()) return;
        m_link->writeNow(index < 0 ? QVariant() : itemData(index));
    });
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

DataSource* TDBLookupComboBox::listSource() const { return m_list; }

void TDBLookupComboBox::setListSource(DataSource* ds) {
    if (ds == m_list) return;
    // Signals from the old list no longer rebuild this combo.
    if (m_list) disconnect(m_list, nullptr, this, nullptr);
    m_list = ds;
    if (ds) {
        connect(ds, &DataSource::rowsChanged, this, &TDBLookupComboBox::rebuild);
        connect(ds, &DataSource::activeChanged, this, &TDBLookupComboBox::rebuild);
        connect(ds, &QObject::destroyed, this, &TDBLookupComboBox::rebuild);
    }
    rebuild();
}

void TDBLookupComboBox::setListField(const QString& field) {
    m_listField = field;
    rebuild();
}

void TDBLookupComboBox::setKeyField(const QString& field) {
    m_keyField = field;
    rebuild();
}

void TDBLookupComboBox::rebuild() {
    {
        // Signals are blocked so that clear and addItem, which move the current index, emit
        // nothing while the items are replaced.
        const QSignalBlocker block(this);
        clear();
        if (m_list && m_list->isActive() && !m_keyField.isEmpty()) {
            const QString shown =
                (m_listField.isEmpty() ? m_keyField : m_listField).section(u';', 0, 0).trimmed();
            const int n = m_list->recordCount();
            for (int r = 0; r < n; ++r)
                addItem(m_list->displayTextAt(r, shown), m_list->valueAt(r, m_keyField));
        }
    }
    // The reload runs after the signal blocker ends and picks the data field's entry among the new
    // items.
    m_link->reload();
}

int TDBLookupComboBox::indexOfKey(const QVariant& key) const {
    const QString k = keyText(key);
    for (int i = 0; i < count(); ++i)
        if (keyText(itemData(i)) == k) return i;
    return -1;
}

QVariant TDBLookupComboBox::keyValue() const {
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* e) {
    if (!m_link->readOnly() && e->modifiers() == Qt::NoModifier) {
        if (e->key() == Qt::Key_Delete) {
            // Delete writes null only when the field holds something, so it does not start an edit
            // for nothing.
            if (!m_link->value().isNull()) m_link->writeNow(QVariant());
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            // Up and Down open the list instead of stepping to the neighbouring item.
            showPopup();
            e->accept();
            return;
        }
    }
    DBComboBase::keyPressEvent(e);
}

} // namespace tavio
