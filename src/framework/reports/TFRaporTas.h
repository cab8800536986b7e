#pragma once
// The report workbench: an SQL statement on the first line of the design memo is run and its
// result listed; a text template is written from the result's columns and tried out; designs
// (statement and grid layout) are kept under "Rpr/" and "RprX/".
#include "framework/forms/TForm.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavio {

class TDDSet;
class TDBGrid;

class TFRaporTas : public TForm {
    Q_OBJECT
public:
    explicit TFRaporTas(QWidget* parent = nullptr);
    ~TFRaporTas() override;

    QPlainTextEdit* MM = nullptr;  // design memo; its first line is the statement
    QLineEdit* edBaslik = nullptr; // title of the design
    TDBGrid* DBG = nullptr;
    QLabel* LStatus = nullptr;
    std::unique_ptr<TDDSet> qRapor;

    // Opens the filter screen on a text report (the desktop sets it).
    static std::function<void(const QString& reportFile, const QString& caption)> openFilterScreen;

    void RunSql();         // F2
    void BuildTemplate();  // F3
    void ShowReport();     // F4
    void LoadReport();     // F1
    void SaveReport();     // F5
    void SaveDesign();     // "Tasarımı Kaydet"
    void OpenDesign();     // "Tasarımı Aç"
    void ExportList();     // "Listeyi Excel e Gonder"
    void TableStructure(); // "Tablo Yapısı "

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString firstLine() const;
    void setMemoLines(const QStringList& lines);
};

} // namespace tavio
