#pragma once
// Client of the civil registry's public identity service (SOAP 1.1, document/literal, UTF-8).
// Calls look synchronous: each waits (HttpExchange) so windows keep painting, until the answer
// comes or the time limit passes. Every failure is thrown as Error with its text.
#include "platform/HttpExchange.h"
#include "police/KpsTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace tavio {

// Where the service is and how long a call may wait; settings of section "Kimlik Sorgulama".
struct KpsSettings : ServiceSettings {
    static constexpr const char* Section = "Kimlik Sorgulama";
    static constexpr const char* AddressKey = "Servis Adresi";
    static constexpr const char* NamespaceKey = "Servis Ad Alanı";
    static constexpr const char* TimeoutKey = "Zaman Aşımı (sn)";
    // The registry's published address and target namespace; both can be changed in the
    // settings. Identity data travels only over https (plain http only to this computer).
    static constexpr const char* DefaultAddress = "https://kpsbasvuru.nvi.gov.tr/kpsPublic.asmx";
    static constexpr const char* DefaultNamespace = "http://kpsbasvuru.nvi.gov.tr/WS/Public";

    KpsSettings() { address = QString::fromUtf8(DefaultAddress); }
    QString serviceNs = QString::fromUtf8(DefaultNamespace);

    // Read with the session's ReadConfig (which stores missing keys with their defaults); an
    // empty or invalid value counts as the default. Without a session: the defaults.
    static KpsSettings fromConfig();
};

class KpsClient {
public:
    explicit KpsClient(KpsSettings settings = KpsSettings::fromConfig());
    ~KpsClient();
    KpsClient(const KpsClient&) = delete;
    KpsClient& operator=(const KpsClient&) = delete;

    const KpsSettings& settings() const { return m_settings; }
    // True while a call waits for its answer.
    bool busy() const { return m_busy; }

    // The service's operations.
    TCKimlikNoDogrulamaSonucu TCKimlikNoDogrula(qint64 tcKimlikNo);
    QList<IlBilgisi> IlListesiGetir();
    QList<IlceBilgisi> IlceListesiGetir();
    QList<IlceBilgisi> IleBagliIlceListesiGetir(int ilKodu);
    KimlikBilgisi KayitYerindenKimlikBilgisiSorgula(const KayitYerindenKimlikBilgisi& be, const QString& ad,
                                                    const QString& soyad);
    KimlikBilgisi KisiBilgisindenKimlikBilgisiSorgula(const TemelBilgilerdenKimlikBilgisi& be);

    // Posts one envelope with the operation's SOAP action and returns the response body.
    // Throws Error for a bad address, plain http to another computer, a transport error, the
    // time limit, or a SOAP fault (its fault text).
    QByteArray call(const QString& operation, const QByteArray& envelope);

private:
    KpsSettings m_settings;
    std::unique_ptr<HttpExchange> m_exchange;
    bool m_busy = false;
};

} // namespace tavio
