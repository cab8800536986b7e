#pragma once
// The guest register "Misafir Listesi": the standard form on MISAFIR with the record page of a
// guest (identity, billing, contact and home address; extras, stay statistics and notes), the
// marks of the fields the police notification requires, the stay history and CRM pages, the
// identity lookup, the billing copy and the merge of duplicate guests on the list page.
#include "framework/forms/TFStdAdo.h"
#include "police/Mrz.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tavio {

class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TFTcKimlikNo;

class TFMisafir : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFMisafir(QWidget* parent = nullptr);
    ~TFMisafir() override;

    // Further datasets: lookups, stay history, CRM answers, the two records of a merge.
    std::unique_ptr<TDDSet> tUyruk, tGrup, tCari, tCRMSoru, tREZISIM, tCRMCevap, tANA, tEk;
    TDataSource *dsUyruk = nullptr, *dsGrup = nullptr, *dsCari = nullptr, *dsREZISIM = nullptr,
                *dsCRMCevap = nullptr, *dsANA = nullptr, *dsEk = nullptr;

    // Pages of the form and of the record page.
    QWidget *TSKonaklama = nullptr, *TSCRM = nullptr;
    QTabWidget* PCKayit = nullptr;
    QWidget *TSAdres = nullptr, *TSEk = nullptr;
    TDBGrid *DBGKonaklama = nullptr, *DBGCRM = nullptr;

    // Record page controls (the ones the program's rules touch).
    TDBComboBox *CBKimlikTuru = nullptr, *CBUnvan = nullptr, *CBCinsiyet = nullptr, *CBMedeniHal = nullptr;
    TDBEdit *EKimlikNo = nullptr, *EDogumYeri = nullptr, *EBabaAdi = nullptr, *EAnneAdi = nullptr,
            *EVatNo = nullptr, *EIl = nullptr, *EIlce = nullptr, *EMahalle = nullptr, *ECilt = nullptr,
            *EAileSira = nullptr, *ESiraNo = nullptr, *EIsi = nullptr, *EPlaka = nullptr, *EAd = nullptr,
            *ESoyad = nullptr, *EAdres1 = nullptr, *EAdres2 = nullptr, *ESehir = nullptr, *EUlke = nullptr,
            *EFAdres1 = nullptr, *EFAdres2 = nullptr, *EFUnvan = nullptr, *EEmail = nullptr, *EEk2 = nullptr,
            *EAdi = nullptr;
    TDBDateEdit* EDogumTarihi = nullptr;
    TDBLookupComboBox *CBUyruk = nullptr, *CBGrup = nullptr;
    TDBCheckBox *CBKaraListe = nullptr, *CBPklc = nullptr;
    QLabel *LPlaka = nullptr, *LEk2 = nullptr, *LZorunlu = nullptr;
    QPushButton *BtnInternet = nullptr, *BtnFaturaKopya = nullptr, *BtnIstekler = nullptr,
                *BtnBelgeOku = nullptr, *BtnAnonim = nullptr;

    // The merge controls of the list page.
    QCheckBox* CBBirlestir = nullptr;
    QGroupBox* GBBirlestir = nullptr;
    QPushButton *BtnAnaSec = nullptr, *BtnHataliSec = nullptr, *BtnBirlestir = nullptr;
    QProgressBar* PBBirlestir = nullptr;
    QLabel* LBirlestirDurum = nullptr;

    void FormShow() override;
    void FormClose() override;
    void PCChange() override;
    void Filitrele() override;
    void NewRecClick() override;
    void BtnKaydetClick() override;
    void PrintRecClick() override;

    void FaturaKopyaClick();   // "Aynıysa Adres Bilgilerini &Buraya Kopyala"
    void InternettenAlClick(); // "Internetten Al"
    void BelgedenOkuClick();   // "Belgeden Oku (F6)": a passport's or identity card's zone
    // Puts a document's fields onto the guest being edited and says what is left to the clerk.
    void fillFromDocument(const mrz::Document& document);
    // A document read at check-in: the register opened for a new guest starts from it.
    static inline std::optional<mrz::Document> documentOfNextGuest;
    void IsteklerClick(); // "İstekler"
    // "Misafiri Anonimleştir": the guest's identity data ended, behind its own right and two
    // questions; never for a guest staying now.
    void AnonimClick();
    static constexpr const char* AnonymiseRight = "Misafiri Anonimleştir";
    void AnaSecClick();    // "Ana Kaydı Seç"
    void HataliSecClick(); // "Hatalı Kaydı Seç"
    void BirlestirClick(); // "Birleştir"

    // Runs the jump to a guest of the same name or identity number that a check queued (also
    // done by the event loop).
    void runPendingJump();

    // The identity lookup dialog is created by this (tests give their own).
    std::function<std::unique_ptr<TFTcKimlikNo>()> createLookup;

protected:
    // The list shows the guests' names in the register's order (ADSOYAD) where ADI would stand.
    FormSettings readFormSettings() override;
    // A name typed into the name column's filter finds the start of any word of the name.
    QString ownFilterCondition(const TField& field, const QString& text) const override;

private:
    void buildRecordPage();
    void buildOwnPages();
    void buildMergeControls();
    void checkDuplicateName();
    void checkDuplicateIdentity();
    // Asks whether to leave the typed record for a guest, and queues the jump on yes.
    void offerJump(qint64 mid, const QString& question);
    // Says once that an input took no more than its column holds.
    void watchLength(QLineEdit* edit);
    void refoldWords(qint64 mid);
    // Writes the identity access row when the record page comes to show another guest.
    void noteIdentityPage();
    void choose(TDDSet& ds);
    void onPageChanged(int index);
    qint64 m_pendingJump = 0;
    bool m_composing = false;   // the save composes the name: no duplicate question
    bool m_surnameFirst = true; // the register's name order (read on show)
    const QLineEdit* m_toldTooLong = nullptr;
    // The two fields the row colours read, found again whenever the list's rows change.
    const TField* m_blackField = nullptr;
    const TField* m_groupField = nullptr;
    quint64 m_lookGeneration = ~0ull;
    int m_lastPage = 0;
    qint64 m_shownGuest = 0; // the guest the record page shows, as last logged
};

} // namespace tavio
