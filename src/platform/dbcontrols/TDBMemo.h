#pragma once
// Data-aware multi-line text. Typing puts the record into edit state; the text is written
// into the field when the memo loses focus.
#include <QPlainTextEdit>

namespace tavio {

class DataSource;
class FieldLink;

class TDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    ~TDBMemo() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const;
    // The control's own read-only flag; isReadOnly() also reflects the data source and field.
    void setReadOnly(bool on);
    bool isDataModified() const;
    bool commit();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    FieldLink* m_link;
};

} // namespace tavio
