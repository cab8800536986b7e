#pragma once
// The group definitions "Grup Tanımları": rights groups (USER rows with YGRUBU set) with their
// per-form rights (USERD rows) in a grid on the record page, filled by "Tüm Modülleri Ekle",
// copied from another user, or given and taken a row at a time. A database-defined form.
#include "framework/forms/TFStdDev.h"

namespace tavio {

class TDBCheckBox;
class TDBComboBox;
class TDBEdit;

class TFUserGrup : public TFStdDev {
    Q_OBJECT
public:
    explicit TFUserGrup(QWidget* parent = nullptr);
    ~TFUserGrup() override;

    TDBEdit* EKodu = nullptr;               // "Grup Kodu"
    TDBEdit* EAdi = nullptr;                // "Grup Adı"
    TDBComboBox* CBYetki = nullptr;         // "Yetki Seviyesi"
    TDBCheckBox* CBYGrubu = nullptr;        // "Yetki Grubudur", read-only
    QPushButton* BtnTumModuller = nullptr;  // "Tüm Modülleri Ekle"
    QPushButton* BtnYetkiKopyala = nullptr; // "Başka Kullanıcının Yetkilerini Al"
    QPushButton* BtnYetkiVer = nullptr;     // "Seçili Satıdaki Tüm  Yetkileri Ver"
    QPushButton* BtnYetkiKaldir = nullptr;  // "Seçili Satıdaki Tüm Yetkileri Kaldır"

    // The group's rights rows, shown by the record page's grid RDBD.
    TDDSet* tYetkiler = nullptr;

    void TumModulleriEkleClick();
    void YetkiKopyalaClick();
    void SatirYetkileriClick(bool granted);

    void PCChange() override;
    void BtnKaydetClick() override;

private:
    // The group code of the record, saved first when it is new or changed; throws Error when the
    // group has no code yet.
    QString savedGroupCode();
    void reopenRights();
    std::unique_ptr<TDDSet> m_rights;
};

} // namespace tavio
