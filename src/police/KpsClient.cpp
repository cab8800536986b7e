/*
 * Sends SOAP envelopes to the identity service and turns each outcome into a response body or a
 * thrown Error. Each operation method builds its request with a kps function, posts it through
 * call, and parses the answer with the matching kps reader. call checks the address, refuses a
 * second call while one is in flight, and maps every HttpExchange outcome to a message. Settings
 * come from the session config or the built-in defaults.
 */
#include "police/KpsClient.h"

#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/HttpExchange.h"
#include "police/KpsSoap.h"

#include <QUrl>

namespace tavio {

namespace {

const QString kTransportPrefix = QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: ");

QString configText(const char* key, const char* def) {
    return ReadConfigOrDefault(*FSDM, QString::fromUtf8(KpsSettings::Section), QString::fromUtf8(key),
                               QString::fromUtf8(def));
}

} // namespace

KpsSettings KpsSettings::fromConfig() {
    KpsSettings s;
    // With no session object, the defaults from the constructor and member initialisers stay.
    if (!FSDM) return s;
    s.address = configText(AddressKey, DefaultAddress);
    s.serviceNs = configText(NamespaceKey, DefaultNamespace);
    s.timeoutSeconds = serviceTimeoutSeconds(configText(TimeoutKey, "30"));
    return s;
}

KpsClient::KpsClient(KpsSettings settings)
    : m_settings(std::move(settings)), m_exchange(std::make_unique<HttpExchange>()) {}

KpsClient::~KpsClient() = default;

QByteArray KpsClient::call(const QString& operation, const QByteArray& envelope) {
    const QString address = m_settings.address.trimmed();
    // StrictMode makes QUrl report malformed addresses instead of correcting them, and
    // checkServiceUrl then classifies the result.
    const QUrl url(address, QUrl::StrictMode);
    switch (checkServiceUrl(url)) {
    case ServiceUrlCheck::Invalid:
        throw Error(QStringLiteral("Kimlik sorgulama servis adresi geçersiz: ") + address);
    case ServiceUrlCheck::PlainHttpToOtherHost:
        throw Error(QStringLiteral("Kimlik bilgileri şifresiz (http) bağlantıyla gönderilmez; servis adresi "
                                   "https:// ile başlamalıdır: ") +
                    address);
    case ServiceUrlCheck::Ok:
        break;
    }
    // The address is checked before the busy test, so an address error leaves the flag untouched.
    // Because the wait lets other events run, a handler may try to call again; that second call is
    // refused here.
    if (m_busy) throw Error(QStringLiteral("Önceki kimlik sorgusu henüz bitmedi."));

    m_busy = true;
    // Release clears m_busy when the scope ends, on the return and on every throw below, so a
    // failed call never leaves the client busy.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{m_busy};

    // The limit goes through serviceTimeoutSeconds before use, and this value is the one reported
    // in the time-out message.
    const int seconds = serviceTimeoutSeconds(m_settings.timeoutSeconds);
    // The SOAPAction header carries the action in double quotes: the namespace, a slash and the
    // operation name.
    const HttpExchangeResult answer =
        m_exchange->run(QByteArrayLiteral("POST"), url, envelope,
                        {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/xml; charset=utf-8")},
                         {QByteArrayLiteral("SOAPAction"),
                          '"' + kps::soapAction(m_settings.serviceNs, operation).toUtf8() + '"'}},
                        seconds);
    switch (answer.outcome) {
    case HttpExchangeResult::Answered:
        return answer.body;
    case HttpExchangeResult::TimedOut:
        throw Error(kTransportPrefix + QStringLiteral("servis %1 saniye içinde yanıt vermedi.").arg(seconds));
    case HttpExchangeResult::Aborted:
        throw Error(kTransportPrefix + QStringLiteral("sorgu durduruldu."));
    case HttpExchangeResult::TooLarge:
        // Shifting by 20 turns the byte limit into whole megabytes for the message.
        throw Error(
            kTransportPrefix +
            QStringLiteral("yanıt çok büyük (en çok %1 MB); okunmadı.").arg(HttpMaxAnswerBytes >> 20));
    case HttpExchangeResult::Redirected:
        throw Error(kTransportPrefix + QStringLiteral("servis isteği başka bir adrese yönlendirdi; kimlik "
                                                      "bilgileri yapılandırılmamış bir adrese gönderilmez."));
    case HttpExchangeResult::TransportError:
        break;
    }
    // A transport error's body can still hold a SOAP fault, so its fault text is preferred;
    // otherwise the transport's own error text is shown.
    const QString fault = kps::faultText(answer.body);
    if (!fault.isEmpty()) throw Error(fault);
    throw Error(kTransportPrefix + answer.errorText);
}

// Each operation builds its envelope, posts it under its own operation name and reads the answer
// with the matching parser; errors from any step propagate unchanged.
TCKimlikNoDogrulamaSonucu KpsClient::TCKimlikNoDogrula(qint64 tcKimlikNo) {
    return kps::readTCKimlikNoDogrulaResponse(
        call(QStringLiteral("TCKimlikNoDogrula"),
             kps::tcKimlikNoDogrulaRequest(m_settings.serviceNs, tcKimlikNo)));
}

QList<IlBilgisi> KpsClient::IlListesiGetir() {
    return kps::readIlListesiGetirResponse(
        call(QStringLiteral("IlListesiGetir"), kps::ilListesiGetirRequest(m_settings.serviceNs)));
}

QList<IlceBilgisi> KpsClient::IlceListesiGetir() {
    return kps::readIlceListesiGetirResponse(
        call(QStringLiteral("IlceListesiGetir"), kps::ilceListesiGetirRequest(m_settings.serviceNs)));
}

QList<IlceBilgisi> KpsClient::IleBagliIlceListesiGetir(int ilKodu) {
    return kps::readIleBagliIlceListesiGetirResponse(
        call(QStringLiteral("IleBagliIlceListesiGetir"),
             kps::ileBagliIlceListesiGetirRequest(m_settings.serviceNs, ilKodu)));
}

KimlikBilgisi KpsClient::KayitYerindenKimlikBilgisiSorgula(const KayitYerindenKimlikBilgisi& be,
                                                           const QString& ad, const QString& soyad) {
    return kps::readKayitYerindenKimlikBilgisiSorgulaResponse(
        call(QStringLiteral("KayitYerindenKimlikBilgisiSorgula"),
             kps::kayitYerindenKimlikBilgisiSorgulaRequest(m_settings.serviceNs, be, ad, soyad)));
}

KimlikBilgisi KpsClient::KisiBilgisindenKimlikBilgisiSorgula(const TemelBilgilerdenKimlikBilgisi& be) {
    return kps::readKisiBilgisindenKimlikBilgisiSorgulaResponse(
        call(QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"),
             kps::kisiBilgisindenKimlikBilgisiSorgulaRequest(m_settings.serviceNs, be)));
}

} // namespace tavio
