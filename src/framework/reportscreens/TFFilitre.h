#pragma once
// "Sorgu": the run screen of a user-defined report. The first page offers the layout's fields as
// seven from-to condition rows, sort, lines per page and group fields, the extra condition and the
// output kind; "&Raporla" builds the statement (FilterReport) and runs the report through the text
// report engine, the designed-report engines, the chart window or the spreadsheet export. The
// design page edits the report file itself.
#include "framework/forms/TForm.h"
#include "framework/reports/FilterReport.h"

#include <QHash>
#include <functional>

class QButtonGroup;
class QMenu;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tavio {

class TDDSet;

class TFFilitre : public TForm {
    Q_OBJECT
public:
    static constexpr int kRows = 7;

    explicit TFFilitre(const QString& reportName, QWidget* parent = nullptr);
    ~TFFilitre() override;

    QLabel* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "Yetkiler"
    QCheckBox* cb1 = nullptr;            // word wrap of the design page
    QTabWidget* PC = nullptr;
    QWidget *Rapor = nullptr, *Tasarim = nullptr;
    QComboBox* TableCB[kRows] = {};
    QLineEdit* EDeger[kRows] = {};  // "İlk Değer"
    QLineEdit* EDegerS[kRows] = {}; // "Son Değer"
    QToolButton* BtnCopy[kRows] = {};
    QLabel* EDegerAdi[kRows] = {};
    QLabel* EDegerSAdi[kRows] = {};
    QComboBox* OrderByEdit = nullptr;
    QLineEdit* ESS = nullptr;
    QComboBox* GruplaE = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QLineEdit* EkWhere = nullptr;
    QGroupBox* RGCiktiTuru = nullptr;
    QButtonGroup* CiktiTuru = nullptr; // ids 0 to 7
    QLabel* NRaporAdi = nullptr;
    QPlainTextEdit* MMTasarim = nullptr;
    QPushButton *Raporla = nullptr, *Vazgec = nullptr, *BitBtn1 = nullptr, *BDizayn = nullptr;

    const ReportFile& report() const { return m_report; }
    QString reportName() const { return m_name; }
    int outputKind() const;
    void setOutputKind(int kind);

    void FormShow();
    void LoadReport();
    // The request the rows, sort, group and extra boxes describe.
    ReportRequest request() const;
    // Builds the statement from the boxes (checks, rights, password of the extra condition).
    ReportStatement BuildStatement();
    // "&Raporla": builds and runs the report; on the design page saves the file.
    void RaporlaClick();
    void RunReport(const ReportStatement& statement);
    // The chosen output of the report's rows.
    void deliver(TDDSet& rows);
    void SaveDesign();
    void BitBtn1Click(); // "&Menüye Ekle"
    void BDizaynClick();
    void SpeedButton1Click();
    void BtnCopyClick(int row);
    void PCChange();
    void RGCiktiTuruClick();
    // Keys in a value box: stepping dates and values, the labels.
    void valueKey(int row, bool second, int key);

    // The user report menu changed ("&Menüye Ekle"): the main window rebuilds its reports menu
    // (app/Wiring.cpp fills it).
    static std::function<void()> menuChanged;
    // A filter screen exists (designed reports ask no question then).
    static bool isOpen() { return s_open > 0; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildLayout();
    // For a user of another language: the captions of the pages, buttons, labels and the first
    // six output kinds from the caption table.
    void translateCaptions();
    // The text shown for a Turkish caption.
    QString caption(const QString& turkish) const { return m_captions.value(turkish, turkish); }
    void stepValue(int row, bool second, bool up);
    QString runStatementBase() const;

    QString m_name;
    ReportFile m_report;
    QHash<QString, QString> m_captions; // Turkish caption -> the user's language
    bool m_shown = false;
    static int s_open;
};

// Opens the filter screen on a report modally (the report workbench's "F4 Raporu Göster", the
// reports menu).
void OpenFilterScreen(const QString& reportName);
// A report of the reports menu: the subject's list right on the report name (a form of its own
// in the rights table, see "Yetkiler") is checked while the rights system is on, or while
// Raporlar / "Menudeki Raporlar Liste Yetkisi Ile Sinirli" is "1"; then the filter screen opens.
// Throws Error "<report> raporunu almaya yetkili degilsiniz." without the right.
void OpenMenuReport(const QString& reportName);
// Fills the reports menu from the MNU/*.MNU files: one command per report (OpenMenuReport).
void FillReportsMenu(QMenu* menu);

} // namespace tavio
