#pragma once
// Data-aware line edit. Typing puts the record into edit state at once; the text is written
// into the field when the edit loses focus or Enter is pressed; Esc brings the field's value
// back.
#include "platform/TypedLetterCase.h"

#include <QLineEdit>

namespace tavio {

class DataSource;
class FieldLink;

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    using CharCase = TypedCase;

    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    void setDataSource(DataSource* ds);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const;
    // Letter case of what is typed and shown (Turkish rules).
    void setCharCase(CharCase c);
    CharCase charCase() const { return m_charCase; }
    // The control's own read-only flag; isReadOnly() also reflects the data source and field.
    void setReadOnly(bool on);
    // Input typed but not yet written into the record.
    bool isDataModified() const;
    // Writes pending input now; false (after a message) when the field refused it.
    bool commit();

protected:
    // Text shown for the current value, and the value of the text (may throw Error).
    virtual QString textOfValue() const;
    virtual QVariant valueOfText() const;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    FieldLink* m_link;

private:
    void onTextEdited();
    QString cased(const QString& s) const;

    CharCase m_charCase = CharCase::Normal;
    bool m_maskFromField = false; // the input mask is the field's edit mask, not the edit's own
};

} // namespace tavio
