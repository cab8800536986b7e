#pragma once
// The message list "Mesaj Listesi": the logged-in user's messages (unread ones, or all with
// "Okundu Olanları Göster"), marking one as read with "&Okudum", and writing new ones to a user
// or to everybody with "&Gönder". Message texts are plain text everywhere. A database-defined
// form.
#include "framework/forms/TFStdDev.h"

class QCheckBox;

namespace tavio {

class TDBCheckBox;
class TDBLookupComboBox;
class TDBMemo;

class TFMesaj : public TFStdDev {
    Q_OBJECT
public:
    explicit TFMesaj(QWidget* parent = nullptr);
    ~TFMesaj() override;

    QCheckBox* cbOkunanlar = nullptr;    // "Okundu Olanları Göster"
    TDBLookupComboBox* CBAlan = nullptr; // "Alan": the recipient
    QCheckBox* cbHerkese = nullptr;      // "Herkese Gönder"
    TDBMemo* MMesaj = nullptr;
    TDBCheckBox* CBOkundu = nullptr; // "&Okundu", hidden while writing

    void FormShow() override;
    void Filitrele() override;
    void NewRecClick() override;
    void BtnKaydetClick() override;

private:
    void setListFilter();
    void followState();
    void reopenList();
    std::unique_ptr<TDDSet> m_users;
};

} // namespace tavio
