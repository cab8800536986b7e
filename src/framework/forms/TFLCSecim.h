#pragma once
// The check-list chooser "Liste": lines from a query, ticked when their key is in the current
// selection text ",KEY,KEY,"; "Seçili Olanları &Aktar" gives the new selection text.
#include "framework/forms/TForm.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tavio {

class TFLCSecim : public TForm {
    Q_OBJECT
public:
    explicit TFLCSecim(QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr;       // "Listeden Seçip Aktar Tuşuna Basınız..."
    QListWidget* CLB = nullptr;     // the check list
    QPushButton* SB1 = nullptr;     // "Seçili Olanları &Aktar": OK result
    QPushButton* BtnPost = nullptr; // "&Kapat": cancel
    QCheckBox* CBTumu = nullptr;    // "&Tümünü Seç"

    // Fills the list; lines whose key is in the selection text are ticked.
    void setLines(const QStringList& lines, const QString& selection);
    QStringList lines() const;
    QStringList checkedLines() const;
    void setChecked(int row, bool checked);
    // Ticks or clears every line.
    void checkAll(bool checked);
    // Selection text of the ticked lines.
    QString selectionText() const;
};

// Key of a line: its text up to the first blank (the whole text without a blank).
QString selectionKey(const QString& line);
// True when ","+key+"," occurs in the selection text.
bool inSelection(const QString& key, const QString& selection);
// "," + keys joined by "," + ","; empty without keys.
QString selectionTextOf(const QStringList& keys);

// Multiple selection: the first column of each row of the statement becomes a line of the check
// list; returns the new selection text, or the current one when the list is closed.
QString MultipleSelection(const QString& sql, const QString& current);

} // namespace tavio
