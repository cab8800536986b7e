#pragma once
// Data-aware combo boxes. TDBComboBox offers fixed items and writes the chosen item's text;
// editable, it also takes typed text, written when it loses focus. Read-only, a combo neither
// opens nor changes.
#include <QComboBox>

namespace tavio {

class DataSource;
class FieldLink;

// What the data-aware combos share: the field link and the read-only behaviour.
class DBComboBase : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBase(QWidget* parent = nullptr);
    ~DBComboBase() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const;
    void setReadOnly(bool on);
    bool isReadOnly() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

    FieldLink* m_link;
};

class TDBComboBox : public DBComboBase {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    ~TDBComboBox() override;

    void setItems(const QStringList& items);
    // Editable: typed text is taken as well (hides QComboBox::setEditable to follow the typing).
    void setEditable(bool on);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace tavio
