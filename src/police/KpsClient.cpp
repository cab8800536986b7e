#include "police/KpsClient.h"

#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "police/KpsSoap.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tavio {

namespace {

constexpr int kMaxTimeoutSeconds = 3600;

const QString kTransportPrefix = QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: ");

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString configText(const char* key, const char* def) {
    const QString value = FSDM->ReadConfig(QString::fromUtf8(KpsSettings::Section), QString::fromUtf8(key),
                                           QString::fromUtf8(def))
                              .trimmed();
    return value.isEmpty() ? QString::fromUtf8(def) : value;
}

struct LaterDeleter {
    void operator()(QObject* o) const { o->deleteLater(); }
};

} // namespace

KpsSettings KpsSettings::fromConfig() {
    KpsSettings s;
    if (!FSDM) return s;
    s.address = configText(AddressKey, DefaultAddress);
    s.serviceNs = configText(NamespaceKey, DefaultNamespace);
    bool ok = false;
    const int seconds = configText(TimeoutKey, "30").toInt(&ok);
    s.timeoutSeconds = ok && seconds > 0 ? std::min(seconds, kMaxTimeoutSeconds) : DefaultTimeoutSeconds;
    return s;
}

KpsClient::KpsClient(KpsSettings settings)
    : m_settings(std::move(settings)), m_network(std::make_unique<QNetworkAccessManager>()) {}

KpsClient::~KpsClient() = default;

QByteArray KpsClient::call(const QString& operation, const QByteArray& envelope) {
    const QString address = m_settings.address.trimmed();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error(QStringLiteral("Kimlik sorgulama servis adresi geçersiz: ") + address);
    const bool loopback = isLoopbackHost(url.host());
    if (scheme == QLatin1String("http") && !loopback)
        throw Error(QStringLiteral("Kimlik bilgileri şifresiz (http) bağlantıyla gönderilmez; servis adresi "
                                   "https:// ile başlamalıdır: ") +
                    address);
    if (m_busy) throw Error(QStringLiteral("Önceki kimlik sorgusu henüz bitmedi."));

    m_busy = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{m_busy};

    // A proxy of the environment is no business of a call to this computer.
    m_network->setProxy(loopback ? QNetworkProxy(QNetworkProxy::NoProxy) : QNetworkProxy());

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + kps::soapAction(m_settings.serviceNs, operation).toUtf8() + '"');
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    std::unique_ptr<QNetworkReply, LaterDeleter> reply(m_network->post(request, envelope));
    const int seconds = m_settings.timeoutSeconds > 0
                            ? std::min(m_settings.timeoutSeconds, kMaxTimeoutSeconds)
                            : KpsSettings::DefaultTimeoutSeconds;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(seconds * 1000);
    if (!reply->isFinished()) loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        throw Error(kTransportPrefix + QStringLiteral("servis %1 saniye içinde yanıt vermedi.").arg(seconds));
    }

    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        const QString fault = kps::faultText(body);
        if (!fault.isEmpty()) throw Error(fault);
        throw Error(kTransportPrefix + reply->errorString());
    }
    return body;
}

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
