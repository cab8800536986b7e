#pragma once
// The field chooser "Alan Seçimi": fields move between "Alan Seçenekleri" and "Seçilenler",
// whose order "^" and "v" change. For the report designer it lists a table's fields and builds
// the SELECT of the chosen ones. Its variant "Kolon Dizayn" (TFKolonD) chooses the list columns
// of a standard form.
#include "framework/forms/TForm.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tavio {

class FormDefinition;

class TFAlanSec : public TForm {
    Q_OBJECT
public:
    explicit TFAlanSec(QWidget* parent = nullptr);

    QListWidget* SrcList = nullptr;    // "Alan Seçenekleri"
    QListWidget* DstList = nullptr;    // "Seçilenler"
    QPushButton* IncludeBtn = nullptr; // ">"
    QPushButton* IncAllBtn = nullptr;  // ">>"
    QPushButton* ExcludeBtn = nullptr; // "<"
    QPushButton* ExAllBtn = nullptr;   // "<<"
    QPushButton* UpBtn = nullptr;      // "^"
    QPushButton* DownBtn = nullptr;    // "v"
    QLabel* LSiralama = nullptr;       // "Sıralama"
    QComboBox* cbSiralama = nullptr;   // sort field
    QCheckBox* Hepsi = nullptr;        // "Tüm Alanları Seç (*)"
    QPushButton* OkBtn = nullptr;      // "&Aktar": OK result
    QPushButton* BtnVazgec = nullptr;  // "&Vazgeç": Cancel result

    // The report designer's table: the show lists its fields; "&Aktar" builds Statement.
    QString TableName;
    QString Statement;

    // Fills both lists (and the sort choices with the left list) and sets the buttons.
    void setLists(const QStringList& left, const QStringList& right);
    QStringList sourceItems() const;
    QStringList chosenItems() const;

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void SrcListDblClick() { IncludeBtnClick(); }
    void DstListDblClick() { ExcludeBtnClick(); }
    // Lists the fields of TableName (opened without rows).
    virtual void FormShow();
    // Builds Statement from the chosen fields; the dialog then closes with the OK result.
    virtual void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void moveSelected(QListWidget* from, QListWidget* to, bool all);
    void updateButtons();
};

class TFKolonD : public TFAlanSec {
    Q_OBJECT
public:
    explicit TFKolonD(QWidget* parent = nullptr);
    void FormShow() override {}
    void OKBtnClick() override {}
};

// "SELECT " + fields joined by "," + "  FROM " + table + " WHERE 1=1 " (+ " ORDER BY " + sort);
// every field ("*") when all is set or no field is chosen.
QString fieldSelectStatement(const QStringList& fields, const QString& table, const QString& sortField,
                             bool all);
// The text with its first line replaced (the line added when the text is empty).
QString replaceFirstLine(const QString& text, const QString& line);

// "Formda Gözükecek Alanları Seç": the column chooser on a form's definition file. The left list
// holds the fields without a column, the right one the columns; after "&Aktar" the columns are
// written with their widths on a list grid of gridWidth pixels. True when the user chose.
bool ChooseListColumns(FormDefinition& definition, const QStringList& allFields, int gridWidth,
                       const std::function<QString(const QString& field)>& labelOf);

} // namespace tavio
