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

// A text a service sent, fit to be shown or logged: blanks and line breaks run together, cut to
// at most max characters (ending in "…").
QString shownServiceText(const QString& text, int max = 300);

struct HttpExchangeResult {
    // TooLarge: the answer was longer than allowed and was dropped. Redirected: the service
    // sent the request on to another address (another computer, port or scheme), which is not
    // followed, so nothing the request carries reaches an address nobody configured.
    enum Outcome { Answered, TransportError, TimedOut, Aborted, TooLarge, Redirected } outcome = Answered;
    int httpStatus = 0;
    QString errorText; // the transport's text for TransportError, cut (shownServiceText)
    QByteArray body;
};

// Largest answer a service call takes by default (4 MB).
inline constexpr qint64 HttpMaxAnswerBytes = 4 << 20;

// The time limit of a service call: a limit of 0 or less means 30 seconds, one over an hour an hour.
inline constexpr int HttpDefaultTimeoutSeconds = 30;
int serviceTimeoutSeconds(int seconds);
// A time limit as typed into a setting: a whole number of seconds, limited as above; any other
// text means 30 seconds.
int serviceTimeoutSeconds(const QString& setting);

// Where a web service is and how long a call to it may wait; the identity lookup's and the SMS
// gateway's settings add their own.
struct ServiceSettings {
    QString address;
    int timeoutSeconds = HttpDefaultTimeoutSeconds;
};

class HttpExchange {
public:
    HttpExchange();
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // Sends verb (GET, POST, ...) with the body and headers to url and waits at most
    // timeoutSeconds (serviceTimeoutSeconds), also while an answer is still arriving. An answer longer than
    // maxBytes is dropped as soon as that shows. Redirects are followed only to the same scheme, computer and
    // port. Never throws for network trouble: the outcome tells. A call while another one waits is refused
    // with TransportError.
    HttpExchangeResult run(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                           const QList<std::pair<QByteArray, QByteArray>>& headers, int timeoutSeconds,
                           qint64 maxBytes = HttpMaxAnswerBytes);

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
