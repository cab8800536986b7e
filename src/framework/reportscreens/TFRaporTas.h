#pragma once
// The report workbench: an SQL statement on the first line of the design memo is run and its
// result listed; a text template is written from the result's columns and tried out; designs
// (statement and grid layout) are kept under "Rpr/" and "RprX/". The tab "SQL Sihirbazı" builds a
// statement from a table's fields and sends it to the design memo.
#include "framework/forms/TForm.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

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
    QTabWidget* PC = nullptr;        // "Tasarım" and "SQL Sihirbazı"
    QComboBox* cbTablolar = nullptr; // "Tablo :" of "SQL Olustur"
    // The wizard: table, fields (checked), condition, sort field and the statement it prepared.
    QComboBox* cbTablo = nullptr;
    QListWidget* lbAlanlar = nullptr;
    QLineEdit* edKosul = nullptr;
    QComboBox* cbSiralama = nullptr;
    QPlainTextEdit* MSihirbaz = nullptr;
    std::unique_ptr<TDDSet> qRapor;

    // Opens the filter screen on a text report (app/Wiring.cpp fills it).
    static std::function<void(const QString& reportFile, const QString& caption)> openFilterScreen;

    void RunSql();             // F2
    void BuildTemplate();      // F3
    void ShowReport();         // F4
    void LoadReport();         // F1
    void SaveReport();         // F5
    void SaveDesign();         // "Tasarımı Kaydet"
    void OpenDesign();         // "Tasarımı Aç"
    void ExportList();         // "Listeyi Excel e Gonder"
    void TableStructure();     // "Tablo Yapısı "
    void ExportHtml();         // "Listeyi HTML Gönder"
    void ExportText();         // "Listeyi Text Olarak Gönder"
    void SaveXml();            // "XML Olarak Kaydet"
    void FillWizardTables();   // the tables of the connection, once, in both table choices
    void PrepareWizardSql();   // "Sql Hazırla"
    void SendWizardToDesign(); // "Tasarıma Gönder"
    // "SQL Olustur": the field picker writes the statement of the chosen table, then, each after a
    // question, it is run, its template written and the report shown.
    void CreateSql();
    void JoinSelectedLines();   // "Seçili Satirlari Birlestir"
    void UpperSelectedLines();  // "Seçili Satirlari Büyük Harfe Çevir"
    void OutputsOnScreen();     // "Çiktilari Ekranda Göster": lists go to the screen on this computer
    void OutputsToDosPrinter(); // "Çiktilari DOS Modunda Yazdir": to the plain-text printer

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString firstLine() const;
    void fillWizardFields();
    // The selected lines of the design memo (whole lines) replaced by change(them).
    void changeSelectedLines(QString (*change)(const QString&));
    void setDefaultOutput(int kind);
    // The listed result's file beside the program: the window caption + extension.
    QString exportPath(const QString& extension) const;
    void setMemoLines(const QStringList& lines);
};

} // namespace tavio
