#pragma once
// The change-log list "Log Listesi": the rows of the view LOGLISTESI, newest first, read-only;
// its record page shows one row with the record image. "SQL Rapor Tasarıma Gönder" sends the
// statement of an "SQL" row to the report workbench.
#include "framework/forms/TFStdDev.h"

namespace tavio {

class TDBEdit;
class TDBMemo;
class TDBNavigator;

class TFLog : public TFStdDev {
    Q_OBJECT
public:
    explicit TFLog(QWidget* parent = nullptr);
    ~TFLog() override;

    TDBEdit *ETarih = nullptr, *ESaat = nullptr, *EDosya = nullptr, *EKullanici = nullptr,
            *EDegisiklik = nullptr;
    TDBMemo* MIcerik = nullptr;
    TDBNavigator* Navigator = nullptr;
    QAction* ASQLRapor = nullptr; // "SQL Rapor Tasarıma Gönder"

    void FormShow() override;
    void EditRecClick() override;
    void NewRecClick() override;
    void CloneRecClick() override;
    void KayitSil() override;
    // Sends the current "SQL" row's statement to the report workbench; other rows do nothing.
    void SendSqlToWorkbench();
};

// Opens the change-log list with a where text (list mode, through the guarded opening).
void OpenChangeLog(const QString& where);

} // namespace tavio
