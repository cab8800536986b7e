#pragma once
// Data-aware check box: a click writes the field at once. Boolean fields take true/false,
// number fields 1/0, text fields valueChecked/valueUnchecked. A field counts as ticked when it
// holds true, a non-zero number, or (text) valueChecked, "1", "-1", "True" or "Evet".
#include <QCheckBox>

namespace tavio {

class DataSource;
class FieldLink;

class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    explicit TDBCheckBox(const QString& text, QWidget* parent = nullptr);
    ~TDBCheckBox() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const;
    void setReadOnly(bool on);
    bool isReadOnly() const;

    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");

protected:
    void nextCheckState() override;

private:
    void init();
    FieldLink* m_link;
};

} // namespace tavio
