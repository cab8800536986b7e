#pragma once
// What every data-aware control does with its field: follows the data source, shows the
// current record's value, tracks the user's pending input, writes it into the record, and
// keeps the control read-only while the record or the field cannot be changed.
#include "platform/DataSource.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace tavio {

class Error;

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control); // owned by the control
    ~FieldLink() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const { return m_ds; }
    void setDataField(const QString& field);
    const QString& dataField() const { return m_field; }

    FieldInfo fieldInfo() const;
    QVariant value() const;
    QString displayText() const;

    // The control's own read-only flag; the effective state also follows the data source.
    void setReadOnly(bool on);
    bool ownReadOnly() const { return m_readOnly; }
    bool readOnly() const { return m_effectiveReadOnly; }

    // The control holds input not yet written into the record.
    bool modified() const { return m_modified; }
    // Showing a value (the control's show function runs): changes made now are not the user's.
    bool loading() const { return m_loading > 0; }

    // The user started changing the control: puts the record into edit state (a typed key on
    // an empty list adds a record). False when that is refused; the control then shows the
    // record's value again.
    bool beginChange();
    // Writes pending input now (the control lost focus, was toggled or chosen). Errors are
    // shown; afterwards the record's value is shown again, unless keepInputOnError.
    bool commit();
    // Writes pending input; errors propagate (a post in progress stops).
    void updateData();
    // Shows the current record's value, forgetting pending input.
    void reload();
    // Writes a value into the field at once (check boxes, combos); shows errors like commit.
    bool writeNow(const QVariant& value);

    bool keepInputOnError = false;

    // Set by the control.
    std::function<void()> show;      // show value() in the control
    std::function<QVariant()> input; // the control's input; may throw Error
    std::function<void(bool readOnly)> applyReadOnly;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool deferred();
    void attach();
    void detach();
    void refreshReadOnly();
    void showError(const QString& text);

    QWidget* m_control;
    bool m_stale = false; // the record changed while the control was hidden
    QPointer<DataSource> m_ds;
    QString m_field;
    bool m_readOnly = false;
    bool m_effectiveReadOnly = true;
    bool m_modified = false;
    int m_loading = 0;
    bool m_starting = false; // inside beginChange: the new record is not shown over the typed key
};

} // namespace tavio
