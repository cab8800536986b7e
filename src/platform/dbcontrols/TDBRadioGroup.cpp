/*
 * Binds a group of radio buttons to one field through a FieldLink. setItems makes one button per
 * choice, using the choice's list index as the button id, and keeps the values in m_values at the
 * same index. The show callback ticks the button whose value matches the field, and a click writes
 * that index's value back. Read-only state disables every button.
 */
#include "platform/dbcontrols/TDBRadioGroup.h"

#include "platform/dbcontrols/FieldLink.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tavio {

TDBRadioGroup::TDBRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_link(new FieldLink(this)), m_buttons(new QButtonGroup(this)) {
    new QHBoxLayout(this);
    m_link->show = [this] {
        // The trimmed field text must match a value exactly; with no match the index is -1, which
        // equals no button id.
        const int index = m_values.indexOf(m_link->value().toString().trimmed());
        // No button of the group stays ticked for a value that has none.
        m_buttons->setExclusive(false);
        for (QAbstractButton* b : m_buttons->buttons())
            b->setChecked(m_buttons->id(b) == index);
        m_buttons->setExclusive(true);
    };
    m_link->applyReadOnly = [this](bool ro) {
        for (QAbstractButton* b : m_buttons->buttons())
            b->setEnabled(!ro);
    };
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) {
        // Ids are indexes into m_values as given out by setItems; clicks during a load, in
        // read-only mode or with an id outside the list write nothing.
        if (m_link->loading() || m_link->readOnly() || id < 0 || id >= m_values.size()) return;
        m_link->writeNow(m_values[id]);
    });
}

TDBRadioGroup::~TDBRadioGroup() = default;

void TDBRadioGroup::setItems(const QList<std::pair<QString, QString>>& items) {
    // Old buttons are deleted before new ids are given out from 0, so each id stays equal to its
    // value's index.
    for (QAbstractButton* b : m_buttons->buttons())
        delete b;
    m_values.clear();
    for (const auto& [caption, value] : items) {
        auto* b = new QRadioButton(caption, this);
        m_buttons->addButton(b, int(m_values.size()));
        layout()->addWidget(b);
        m_values << value;
    }
    // Reload so the field's current value ticks one of the new buttons.
    m_link->reload();
}

void TDBRadioGroup::setDataSource(DataSource* ds) { m_link->setDataSource(ds); }
void TDBRadioGroup::setDataField(const QString& field) { m_link->setDataField(field); }
int TDBRadioGroup::itemIndex() const { return m_buttons->checkedId(); }

} // namespace tavio
