// One HTTP exchange against hostile local servers: answers too large, endless ones fast and slow,
// redirects to another address.
#include "platform/HttpExchange.h"
#include "common/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tavio;
using tavio::test::HttpRequest;
using tavio::test::LocalHttpServer;

namespace {

QUrl urlOf(const LocalHttpServer& server, const char* host = "127.0.0.1") {
    return QUrl(QStringLiteral("http://%1:%2/servis").arg(QLatin1String(host)).arg(server.port()));
}

HttpExchangeResult post(const QUrl& url, int seconds = 5, qint64 maxBytes = HttpMaxAnswerBytes) {
    HttpExchange exchange;
    return exchange.run(QByteArrayLiteral("POST"), url, QByteArrayLiteral("<Ad>ALİ</Ad>"), {}, seconds,
                        maxBytes);
}

// Writes an answer without a length that never ends: a piece each time the last one has left, or
// a byte every 50 ms when slow.
void streamForever(QTcpSocket* socket, bool slow) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
    if (slow) {
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        timer->start(50);
    } else {
        const QByteArray piece(64 * 1024, 'x');
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, piece] {
            if (socket->bytesToWrite() < piece.size()) socket->write(piece);
        });
        socket->write(piece);
    }
}

TEST(HttpExchange, TimeLimitsOfServiceCalls) {
    const std::pair<int, int> limits[] = {{1, 1}, {30, 30}, {3600, 3600}, {3601, 3600}, {0, 30}, {-5, 30}};
    for (const auto& [given, used] : limits)
        EXPECT_EQ(serviceTimeoutSeconds(given), used) << given;
    const std::pair<const char*, int> typed[] = {{"5", 5},   {" 12 ", 12}, {"99999", 3600}, {"0", 30},
                                                 {"-3", 30}, {"otuz", 30}, {"", 30},        {"1.5", 30}};
    for (const auto& [text, used] : typed)
        EXPECT_EQ(serviceTimeoutSeconds(QString::fromLatin1(text)), used) << text;
}

TEST(HttpExchange, AnswersBeyondTheLimitAreDroppedAsSoonAsThatShows) {
    LocalHttpServer declared([](QTcpSocket* s, const HttpRequest&) {
        LocalHttpServer::reply(s, 200, "OK", "text/xml", QByteArray(5 << 20, 'x'));
    });
    ASSERT_TRUE(declared.listen());
    HttpExchangeResult r = post(urlOf(declared));
    EXPECT_EQ(r.outcome, HttpExchangeResult::TooLarge);
    EXPECT_TRUE(r.body.isEmpty());

    // Without a length the answer is counted as it comes: an endless fast one ends at the limit,
    // long before the time limit.
    LocalHttpServer endless([](QTcpSocket* s, const HttpRequest&) { streamForever(s, false); });
    ASSERT_TRUE(endless.listen());
    QElapsedTimer clock;
    clock.start();
    r = post(urlOf(endless), 60);
    EXPECT_EQ(r.outcome, HttpExchangeResult::TooLarge);
    EXPECT_LT(clock.elapsed(), 30000);

    // Within the limit the answer is whole.
    LocalHttpServer fine([](QTcpSocket* s, const HttpRequest&) {
        LocalHttpServer::reply(s, 200, "OK", "text/xml", QByteArray(100000, 'y'));
    });
    ASSERT_TRUE(fine.listen());
    r = post(urlOf(fine), 5, 100000);
    EXPECT_EQ(r.outcome, HttpExchangeResult::Answered);
    EXPECT_EQ(r.body, QByteArray(100000, 'y'));
}

TEST(HttpExchange, AnEndlessSlowAnswerStopsAtTheTimeLimit) {
    LocalHttpServer slow([](QTcpSocket* s, const HttpRequest&) { streamForever(s, true); });
    ASSERT_TRUE(slow.listen());
    QElapsedTimer clock;
    clock.start();
    const HttpExchangeResult r = post(urlOf(slow), 1);
    EXPECT_EQ(r.outcome, HttpExchangeResult::TimedOut);
    // Stopped by the limit, not by the end of an answer that never ends.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(HttpExchange, RedirectsAreFollowedOnlyToTheSameAddress) {
    QList<HttpRequest> elsewhere;
    LocalHttpServer other([&](QTcpSocket* s, const HttpRequest& r) {
        elsewhere << r;
        LocalHttpServer::reply(s, 200, "OK", "text/xml", "<kopya/>");
    });
    ASSERT_TRUE(other.listen());
    QByteArray target;
    LocalHttpServer configured([&](QTcpSocket* s, const HttpRequest& r) {
        if (r.path == "/yeni") {
            LocalHttpServer::reply(s, 200, "OK", "text/xml", "<tamam/>");
            return;
        }
        s->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + target +
                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
    });
    ASSERT_TRUE(configured.listen());

    // Another computer (by name), another port: the guest's data never goes there.
    const QByteArray otherPort = QByteArray::number(other.port());
    for (const QByteArray& to : QList<QByteArray>{"http://localhost:" + otherPort + "/servis",
                                                  "http://127.0.0.1:" + otherPort + "/servis"}) {
        target = to;
        const HttpExchangeResult r = post(urlOf(configured));
        EXPECT_EQ(r.outcome, HttpExchangeResult::Redirected) << to.constData();
    }
    EXPECT_TRUE(elsewhere.isEmpty());

    // The same address, another path: followed.
    target = QByteArray("http://127.0.0.1:") + QByteArray::number(configured.port()) + "/yeni";
    const HttpExchangeResult r = post(urlOf(configured));
    EXPECT_EQ(r.outcome, HttpExchangeResult::Answered) << r.errorText.toStdString();
    EXPECT_EQ(r.body, QByteArray("<tamam/>"));
}

TEST(HttpExchange, ServiceTextsAreCutToBeShown) {
    EXPECT_EQ(shownServiceText(QStringLiteral("  Hata:\n  bağlantı   kesildi ")),
              QStringLiteral("Hata: bağlantı kesildi"));
    const QString cut = shownServiceText(QString(5 << 20, u'x'));
    EXPECT_EQ(cut.size(), 300);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
}

} // namespace
