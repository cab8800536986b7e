#pragma once
// Data-aware lookup combo: its list comes from another data source (listField shown, keyField
// kept); choosing an entry writes its key into the data field. Delete clears the field; Up or
// Down on the closed combo opens the list.
#include "platform/dbcontrols/TDBComboBox.h"

#include <QPointer>

namespace tavio {

class TDBLookupComboBox : public DBComboBase {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    void setListSource(DataSource* ds);
    DataSource* listSource() const;
    void setListField(const QString& field); // empty: the key field
    QString listField() const { return m_listField; }
    void setKeyField(const QString& field);
    QString keyField() const { return m_keyField; }

    // Key of the entry shown (null when none).
    QVariant keyValue() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void rebuild();
    int indexOfKey(const QVariant& key) const;

    QPointer<DataSource> m_list;
    QString m_listField;
    QString m_keyField;
};

} // namespace tavio
