#pragma once
// The user definitions "Kullanici Tanimlari": persons (and, read-only marked, the group rows) of
// table USER. Passwords are typed twice on the record page and stored hashed; the list, the
// record page and prints never see a stored password. Opening needs level 5 (the form opening
// checks it).
#include "framework/forms/TFStdAdo.h"

class QCheckBox;
class QLineEdit;

namespace tavio {

class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TDataSource;
class TFUserGrup;

// Record-page pieces the user and group forms share: a bound edit (upper case unless told), and
// the level choice 0 to 7 with its hint beside it (the combo is handed back through combo).
TDBEdit* userFormEdit(QWidget* parent, TDataSource* ds, const char* name, const char* field, int maxLength,
                      bool upper = true);
QWidget* levelChooser(QWidget* parent, TDataSource* ds, const QString& hint, TDBComboBox*& combo);

class TFUser : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFUser(QWidget* parent = nullptr);
    ~TFUser() override;

    TDBEdit* EKodu = nullptr;     // "Kodu"
    QLineEdit* ESifre = nullptr;  // "Şifresi": a new password, never the stored one
    QLineEdit* ESifre2 = nullptr; // "Şifre Tekrar"
    TDBEdit* EGorevi = nullptr;
    TDBEdit* EAdi = nullptr;
    TDBComboBox* CBYetki = nullptr; // "Yetki Seviyesi" 0..7
    TDBComboBox* CBDil = nullptr;
    TDBLookupComboBox* CBGrup = nullptr; // "Yetki Grubu"
    TDBEdit* ESube = nullptr;
    TDBEdit* EDept = nullptr;
    TDBCheckBox* CBGrupKarti = nullptr;  // "Grup Kartı", read-only
    QPushButton* BtnGrupYetki = nullptr; // "Grup Yetki Tanımları"
    QCheckBox* CBGuvenlik = nullptr;     // "Güvenlik Sistemi Devrede", for supervisors

    // The groups offered by "Yetki Grubu".
    TDDSet* tGruplar = nullptr;

    void NewRecClick() override;
    void BtnKaydetClick() override;
    void BtnVazgecClick() override;
    void ReportClick() override;
    void GrupYetkiClick();

private:
    void clearPasswordEdits();
    std::unique_ptr<TDDSet> m_groups;
};

} // namespace tavio
