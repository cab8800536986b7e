#pragma once
// Data-aware radio group: a titled box with one button per choice; choosing a button writes its
// value to the field at once, and the field's value ticks its button (none for other values).
#include <QGroupBox>
#include <QList>
#include <QString>

class QButtonGroup;

namespace tavio {

class DataSource;
class FieldLink;

class TDBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TDBRadioGroup(const QString& title, QWidget* parent = nullptr);
    ~TDBRadioGroup() override;

    // One button for each choice, in order: its caption and the value it writes.
    void setItems(const QList<std::pair<QString, QString>>& items);
    void setDataSource(DataSource* ds);
    void setDataField(const QString& field);
    // The ticked button's index; -1 when none is ticked.
    int itemIndex() const;

private:
    FieldLink* m_link;
    QButtonGroup* m_buttons;
    QStringList m_values;
};

} // namespace tavio
