/*
 * Checks service addresses, time limits and shown texts, and runs one HTTP call that waits in a
 * local event loop. run marks the object busy, sends the request and waits until the reply
 * finishes or a timer set to the deadline fires. Meanwhile readyRead reads into a buffer capped
 * one byte above maxBytes, and a declared Content-Length over the limit stops the call early.
 * After the loop the outcome is chosen in order: aborted, too large, timed out, then the rest of
 * the data and the network error. A scoped guard clears the busy state on every return.
 */
#include "platform/HttpExchange.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tavio {

int serviceTimeoutSeconds(int seconds) {
    constexpr int longest = 3600;
    // For example, 0 or -5 gives 30, 90 stays 90, and 7200 becomes 3600.
    return seconds > 0 ? std::min(seconds, longest) : HttpDefaultTimeoutSeconds;
}

int serviceTimeoutSeconds(const QString& setting) {
    bool ok = false;
    // For example, " 45 " gives 45. "abc" fails to parse and so gives 30, and "-1" parses but
    // still gives 30.
    const int seconds = setting.trimmed().toInt(&ok);
    return serviceTimeoutSeconds(ok ? seconds : 0);
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // A name other than localhost is not an address, so it gives a null address and false.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServiceUrlCheck checkServiceUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The validity check comes first, so an ftp address is reported Invalid, not
    // PlainHttpToOtherHost.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return ServiceUrlCheck::Invalid;
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return ServiceUrlCheck::PlainHttpToOtherHost;
    return ServiceUrlCheck::Ok;
}

QString shownServiceText(const QString& text, int max) {
    // Only the start is looked at: a text of megabytes is never simplified whole.
    QString shown = text.left(qsizetype(max) * 4).simplified();
    // For max 300, a longer text keeps 299 characters, is trimmed and gets the ellipsis, so at
    // most 300 characters remain.
    if (shown.size() > max) shown = shown.left(max - 1).trimmed() + QChar(0x2026);
    return shown;
}

HttpExchange::HttpExchange() : m_network(std::make_unique<QNetworkAccessManager>()) {}

HttpExchange::~HttpExchange() { abort(); }

HttpExchangeResult HttpExchange::run(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                     const QList<std::pair<QByteArray, QByteArray>>& headers,
                                     int timeoutSeconds, qint64 maxBytes) {
    HttpExchangeResult result;
    // A refused call changes no state of the call that is waiting.
    if (busy()) {
        result.outcome = HttpExchangeResult::TransportError;
        result.errorText = QStringLiteral("Önceki istek henüz bitmedi.");
        return result;
    }
    m_busy = true;
    // Cleared here so that an abort of an earlier call does not mark this one.
    m_aborted = false;

    // A proxy of the environment is no business of a call to this computer.
    m_network->setProxy(isLoopbackHost(url.host()) ? QNetworkProxy(QNetworkProxy::NoProxy) : QNetworkProxy());
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // A redirect to another computer would carry the request's personal data there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, body);
    m_reply = reply;
    // The guard runs on every return below. It clears m_reply and m_busy so that busy() turns
    // false, and it hands the reply to deleteLater instead of deleting it at once.
    struct Release {
        HttpExchange& self;
        QNetworkReply* reply;
        ~Release() {
            self.m_reply = nullptr;
            self.m_busy = false;
            reply->deleteLater();
        }
    } release{*this, reply};

    const int seconds = serviceTimeoutSeconds(timeoutSeconds);
    // One deadline, counted from here, serves both the timer and the checks made while data
    // arrives.
    const QDeadlineTimer deadline(qint64(seconds) * 1000, Qt::PreciseTimer);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool tooLarge = false, late = false;
    // The answer is taken as it arrives, so its size and the time are checked on the way: a
    // stream that never ends, fast or slow, stops at the limit.
    QByteArray received;
    const auto take = [&](bool timed) {
        if (tooLarge || late) return;
        // The final read after the loop passes false, so the rest of a finished answer is still
        // read even when the deadline has just passed.
        if (timed && deadline.hasExpired()) {
            late = true;
        } else {
            // One byte past the limit is enough to prove an answer too large. For example, with
            // maxBytes 4 and 3 bytes held, at most 2 more are read, and 5 > 4 sets tooLarge.
            received += reply->read(maxBytes + 1 - received.size());
            tooLarge = received.size() > maxBytes;
        }
        if (tooLarge || late) reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // A declared oversize length stops the call before any body is read, and the flag keeps it
        // from aborting twice.
        if (known && length > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { take(true); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(int(deadline.remainingTime()));
    // A reply that has already finished would not emit finished again, so the loop would wait for
    // the timer without this check.
    if (!reply->isFinished()) loop.exec();

    // Abort is checked first, so a cancel is reported as Aborted even when another flag was also
    // set.
    if (m_aborted) {
        result.outcome = HttpExchangeResult::Aborted;
        return result;
    }
    if (tooLarge) {
        result.outcome = HttpExchangeResult::TooLarge;
        return result;
    }
    // An unfinished reply here means the timer ended the loop, so the reply is still running and
    // has to be aborted.
    if (late || !reply->isFinished()) {
        reply->abort();
        result.outcome = HttpExchangeResult::TimedOut;
        return result;
    }
    take(false); // what is left of a finished answer
    if (tooLarge) {
        result.outcome = HttpExchangeResult::TooLarge;
        return result;
    }
    // The status and body are kept for error outcomes too. Without a status attribute the status
    // is 0.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = std::move(received);
    // Reply errors that Qt raises for HTTP error statuses also land in the default case, which
    // keeps the status and body.
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    // A redirect refused by the same-origin policy shows up as one of these errors.
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        result.outcome = HttpExchangeResult::Redirected;
        result.errorText = shownServiceText(reply->errorString());
        break;
    default:
        result.outcome = HttpExchangeResult::TransportError;
        result.errorText = shownServiceText(reply->errorString());
    }
    return result;
}

void HttpExchange::abort() {
    // With no reply pending, m_aborted stays untouched.
    if (!m_reply) return;
    m_aborted = true;
    m_reply->abort(); // finishes the reply, which ends the waiting loop
}

} // namespace tavio
