#pragma once
// A data-aware picker of a guest for a guest-number field (MID1, MID2 ...): shows the guest's
// name, finds guests while the user types the beginning of a name (Turkish letter rules, as
// the standard form's filters), and writes the chosen guest's number into the field. Delete on
// an empty text clears the field.
#include <QLineEdit>

class QCompleter;
class QStandardItemModel;

namespace tavio {

class DataSource;
class FieldLink;
class GuestNames;

class GuestPicker : public QLineEdit {
    Q_OBJECT
public:
    GuestPicker(GuestNames& names, QWidget* parent = nullptr);
    ~GuestPicker() override;

    void setDataSource(DataSource* ds);
    void setDataField(const QString& field); // the guest-number field
    QString dataField() const;

    // Guests offered for a text (what typing it shows); choosing one writes its number.
    int findGuests(const QString& text);
    int offeredCount() const;
    QString offeredText(int row) const;
    void chooseOffered(int row);
    // Text typed and left without choosing: the one guest of exactly that name is chosen;
    // otherwise the reason the record cannot be saved, and the text stays. Empty when the field
    // shows its guest.
    QString resolveTyped(const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void choose(qint64 mid);
    GuestNames& m_names;
    FieldLink* m_link;
    QCompleter* m_completer;
    QStandardItemModel* m_offered;
};

} // namespace tavio
