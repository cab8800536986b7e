#include "platform/dbcontrols/FieldLink.h"

#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QEvent>
#include <QWidget>

namespace tavio {

namespace {

struct Counter {
    int& n;
    explicit Counter(int& c) : n(c) { ++n; }
    ~Counter() { --n; }
};

} // namespace

FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control) {
    control->installEventFilter(this);
}

FieldLink::~FieldLink() {
    if (m_ds) m_ds->removeEditor(this);
}

void FieldLink::setDataSource(DataSource* ds) {
    if (ds == m_ds) return;
    detach();
    m_ds = ds;
    attach();
    reload();
}

void FieldLink::setDataField(const QString& field) {
    m_field = field;
    reload();
}

void FieldLink::attach() {
    if (!m_ds) return;
    connect(m_ds, &DataSource::recordChanged, this, [this] {
        if (!m_starting) reload();
    });
    connect(m_ds, &DataSource::fieldChanged, this, [this](const QString& field) {
        // Another field's change may alter what this control shows (lookups, calculations),
        // but never overwrites input the user has not finished.
        if (m_starting) return;
        if (field.compare(m_field, Qt::CaseInsensitive) == 0 || !m_modified) reload();
    });
    connect(m_ds, &DataSource::stateChanged, this, [this] { refreshReadOnly(); });
    connect(m_ds, &QObject::destroyed, this, [this] { reload(); });
    m_ds->addEditor(this, [this] { updateData(); });
}

void FieldLink::detach() {
    if (!m_ds) return;
    disconnect(m_ds, nullptr, this, nullptr);
    m_ds->removeEditor(this);
}

FieldInfo FieldLink::fieldInfo() const { return m_ds ? m_ds->fieldInfo(m_field) : FieldInfo(); }
QVariant FieldLink::value() const { return m_ds ? m_ds->value(m_field) : QVariant(); }
QString FieldLink::displayText() const { return m_ds ? m_ds->displayText(m_field) : QString(); }

void FieldLink::setReadOnly(bool on) {
    m_readOnly = on;
    refreshReadOnly();
}

// A control on a hidden page of a shown window (the record page behind the list) shows the
// record only when it appears: a list is opened without every control of the record page
// formatting and laying out its text each time. Controls hidden on their own, and every control
// before its window is first shown, always follow, so they may be read while hidden.
bool FieldLink::deferred() {
    if (m_control->isVisible() || m_control->isHidden() || !m_control->window()->isVisible()) return false;
    m_stale = true;
    return true;
}

bool FieldLink::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_control && e->type() == QEvent::Show && m_stale) reload();
    return false;
}

void FieldLink::refreshReadOnly() {
    if (m_stale || deferred()) return;
    bool ro = m_readOnly || !m_ds || !m_ds->isActive();
    if (!ro) {
        const FieldInfo info = m_ds->fieldInfo(m_field);
        ro = !info.exists || info.readOnly || !m_ds->canModify();
    }
    m_effectiveReadOnly = ro;
    if (applyReadOnly) applyReadOnly(ro);
}

void FieldLink::reload() {
    m_modified = false;
    if (deferred()) return;
    m_stale = false;
    {
        Counter c(m_loading);
        if (show) show();
    }
    refreshReadOnly();
}

void FieldLink::showError(const QString& text) { interaction().message(MsgIcon::Error, text); }

bool FieldLink::beginChange() {
    if (loading()) return false;
    if (m_effectiveReadOnly || !m_ds) {
        reload();
        return false;
    }
    if (!m_ds->editing()) {
        m_starting = true;
        try {
            m_ds->edit();
        } catch (const Error& e) {
            m_starting = false;
            showError(e.message());
            reload();
            return false;
        } catch (const Abort&) {
            m_starting = false;
            reload();
            return false;
        }
        m_starting = false;
    }
    m_modified = true;
    return true;
}

void FieldLink::updateData() {
    if (!m_modified || !m_ds) return;
    const QVariant v = input ? input() : QVariant();
    m_ds->setValue(m_field, v);
    reload();
}

bool FieldLink::commit() {
    if (!m_modified) return true;
    try {
        updateData();
        return true;
    } catch (const Error& e) {
        showError(e.message());
        if (!keepInputOnError) reload();
    } catch (const Abort&) {
        reload();
    }
    return false;
}

bool FieldLink::writeNow(const QVariant& value) {
    if (!beginChange()) return false;
    try {
        m_ds->setValue(m_field, value);
        reload();
        return true;
    } catch (const Error& e) {
        showError(e.message());
    } catch (const Abort&) {
    }
    reload();
    return false;
}

} // namespace tavio
