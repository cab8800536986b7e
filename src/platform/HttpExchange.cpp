#include "platform/HttpExchange.h"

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
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServiceUrlCheck checkServiceUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return ServiceUrlCheck::Invalid;
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return ServiceUrlCheck::PlainHttpToOtherHost;
    return ServiceUrlCheck::Ok;
}

HttpExchange::HttpExchange() : m_network(std::make_unique<QNetworkAccessManager>()) {}

HttpExchange::~HttpExchange() { abort(); }

HttpExchangeResult HttpExchange::run(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                     const QList<std::pair<QByteArray, QByteArray>>& headers,
                                     int timeoutSeconds) {
    HttpExchangeResult result;
    if (busy()) {
        result.outcome = HttpExchangeResult::TransportError;
        result.errorText = QStringLiteral("Önceki istek henüz bitmedi.");
        return result;
    }
    m_busy = true;
    m_aborted = false;

    // A proxy of the environment is no business of a call to this computer.
    m_network->setProxy(isLoopbackHost(url.host()) ? QNetworkProxy(QNetworkProxy::NoProxy) : QNetworkProxy());
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, body);
    m_reply = reply;
    struct Release {
        HttpExchange& self;
        QNetworkReply* reply;
        ~Release() {
            self.m_reply = nullptr;
            self.m_busy = false;
            reply->deleteLater();
        }
    } release{*this, reply};

    const int seconds = timeoutSeconds > 0 ? std::min(timeoutSeconds, kMaxTimeoutSeconds) : 30;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(seconds * 1000);
    if (!reply->isFinished()) loop.exec();

    if (m_aborted) {
        result.outcome = HttpExchangeResult::Aborted;
        return result;
    }
    if (!reply->isFinished()) {
        reply->abort();
        result.outcome = HttpExchangeResult::TimedOut;
        return result;
    }
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        result.outcome = HttpExchangeResult::TransportError;
        result.errorText = reply->errorString();
    }
    return result;
}

void HttpExchange::abort() {
    if (!m_reply) return;
    m_aborted = true;
    m_reply->abort(); // finishes the reply, which ends the waiting loop
}

} // namespace tavio
