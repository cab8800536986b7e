#pragma once
// One HTTP exchange with a web service that looks synchronous to its caller: the request is sent
// and the caller waits in a local event loop, so windows keep painting and buttons (a cancel
// button) keep working, until the answer comes, the time limit passes or abort() is called.
// The service clients (identity lookup, SMS gateway) build their requests on it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace tavio {

// True for "localhost" and loopback addresses (this computer).
bool isLoopbackHost(const QString& host);

// What a service address is good for: services carrying personal data or passwords are reached
// only over https; plain http is allowed to this computer alone.
enum class ServiceUrlCheck { Ok, Invalid, PlainHttpToOtherHost };
ServiceUrlCheck checkServiceUrl(const QUrl& url);

struct HttpExchangeResult {
    enum Outcome { Answered, TransportError, TimedOut, Aborted } outcome = Answered;
    int httpStatus = 0;
    QString errorText; // the transport's text for TransportError
    QByteArray body;
};

class HttpExchange {
public:
    HttpExchange();
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // Sends verb (GET, POST, ...) with the body and headers to url and waits at most
    // timeoutSeconds. Never throws for network trouble: the outcome tells. A call while another
    // one waits is refused with TransportError.
    HttpExchangeResult run(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                           const QList<std::pair<QByteArray, QByteArray>>& headers, int timeoutSeconds);

    // Ends the waiting call with the outcome Aborted (a cancel button); nothing when none waits.
    void abort();
    bool busy() const { return m_reply != nullptr || m_busy; }

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    bool m_busy = false;
    bool m_aborted = false;
};

} // namespace tavio
