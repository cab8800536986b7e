#pragma once
// The designed-report picker of the database-defined standard form ("Rapor Seç"): the designs kept
// under "RPRTSR/<form name>/", shown or printed once for each selected record of the form's list
// with the form's datasets bound (frDB list, frDB2 record detail, frDB3 detail, frDB4 "QBAKIYE",
// frDB6 branches), and the file commands of authorised users.
#include "framework/forms/TForm.h"

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;

namespace tavio {

class TDDSet;
class TFStdAdo;
struct RenderedReport;

// File commands of the picker, without a screen. Each returns the new path and throws Error with a
// Turkish text when the file cannot be copied, moved or renamed.
// "Kopyala": file + " Kopya " + n, with the first free n from 1.
QString copyReportFile(const QString& path);
// "Rapor Sil": into the sub-folder "SIL/" as file name + " Sil-" + n, with the first free n.
QString moveReportToBin(const QString& path);
// "Ad Değiştir": a new name in the same folder (no folders in it).
QString renameReportFile(const QString& path, const QString& newName);

class TFRaporSec : public TForm {
    Q_OBJECT
public:
    explicit TFRaporSec(TFStdAdo& form, QWidget* parent = nullptr);
    ~TFRaporSec() override;

    QListWidget* LB = nullptr;     // the design files of the folder
    QComboBox* CBYazici = nullptr; // the printers
    QWidget* PDosya = nullptr;     // the file commands (levels 5 and up)
    QPushButton *BtnEkran = nullptr, *BtnYazici = nullptr, *BtnKopyala = nullptr, *BtnSil = nullptr,
                *BtnAdDegistir = nullptr, *BtnTasarla = nullptr, *BtnYeni = nullptr, *BtnSabitle = nullptr,
                *BtnKapat = nullptr;

    QString folder() const { return m_folder; }
    QString currentFile() const;
    void refill(const QString& select = {});

    void ShowOnScreen(); // "&Ekran"
    void PrintReports(); // "&Yazıcı"
    void CopyReport();   // "Kopyala"
    void DeleteReport(); // "Rapor Sil"
    void RenameReport(); // "Ad Değiştir"
    void DesignReport(); // "Tasarla"
    void NewReport();    // "Yeni Rapor"
    void FixPrinter();   // "Seçilen Yazıcıyı Sabitle"

    // Opens the designer on a new design saved first into folder (the desktop's designer unless
    // replaced).
    static std::function<void(const QString& folder)> designNewReport;

private:
    // The loaded design laid out once for each selected record (the current one when at most one
    // is selected); the callback gets each.
    void forEachRecord(const std::function<void(const RenderedReport&)>& use);

    TFStdAdo& m_form;
    QString m_folder;
    std::unique_ptr<TDDSet> m_branches;
};

// The print action of the database-defined form: the picker on that form.
void PickDesignedReport(TFStdAdo& form);

} // namespace tavio
