#pragma once
// "T.C. Kimlik No Bul": finds a Turkish citizen's identity number and civil-registry data at the
// registry's public identity service, from personal data or from registry data. The guest
// register fills its inputs, shows it modally and reads the results back ("&Forma Aktar"
// accepts, "&Kapat" cancels).
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavio {

class KpsClient;
class KpsLists;

class TFTcKimlikNo : public QDialog {
    Q_OBJECT
public:
    // Loads the province and district lists from the home folder and reads the service
    // settings.
    explicit TFTcKimlikNo(QWidget* parent = nullptr);
    ~TFTcKimlikNo() override;

    // Text of an input by its name: ADI, SOYADI, BABAADI, ANNEADI, DOGUMYILI, CILTNO,
    // AILESIRANO, SIRANO, MAHALLE, KIMLIKNO; for CINSIYETI "Erkek", "Kadın" or "" when none is
    // chosen; for IL and ILCE the chosen name. Unknown names give "".
    QString text(const QString& control) const;
    // Sets an input by its name; for the pickers (CINSIYETI, IL, ILCE) the entry with that text
    // is chosen, an empty text chooses none.
    void setText(const QString& control, const QString& value);
    // Chooses the province or district with the code; false when the list has none.
    bool selectProvince(int kod);
    bool selectDistrict(int kod);
    // Code of the chosen province or district, 0 when none.
    int provinceCode() const;
    int districtCode() const;

    const KpsLists& lists() const { return *m_lists; }

    // The guest the lookup is made for (0: a guest not saved yet); each query to the service is
    // written into the identity access log with it.
    qint64 guestNumber = 0;

    // The buttons' actions. Each shows its own error and returns false on failure; the dialog
    // stays open. While a call waits for the service the buttons do nothing.
    bool updateLists();          // "İl/İlçe &Güncelle"
    bool searchByPersonalData(); // "Yukarıdaki Bilgilerle Bul" beside parents, birth year, gender
    bool searchByRegistryData(); // "Yukarıdaki Bilgilerle Bul" beside volume and numbers

    // True while a call to the service is in progress.
    bool busy() const { return m_busy; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillProvinces();
    void fillDistricts();
    bool run(const std::function<void()>& action);
    void noteQuery(const QString& what);
    void showError(const QString& text);

    std::unique_ptr<KpsLists> m_lists;
    std::unique_ptr<KpsClient> m_client;
    bool m_busy = false;

    QLineEdit *m_adi = nullptr, *m_soyadi = nullptr, *m_babaAdi = nullptr, *m_anneAdi = nullptr,
              *m_dogumYili = nullptr, *m_ciltNo = nullptr, *m_aileSiraNo = nullptr, *m_siraNo = nullptr,
              *m_mahalle = nullptr, *m_kimlikNo = nullptr;
    QComboBox *m_il = nullptr, *m_ilce = nullptr, *m_cinsiyet = nullptr;
};

} // namespace tavio
