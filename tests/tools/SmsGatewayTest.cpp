// The SMS gateway's requests, answers and numbers, and the client against a fake gateway on
// 127.0.0.1.
#include "tools/FakeSmsGateway.h"

#include "platform/Errors.h"
#include "tools/SmsGateway.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavio::test {
namespace {

// The user name is the first two arguments joined by a hyphen. All five XML special characters in
// the password are escaped.
TEST(SmsRequests, CarryTheAccountAndTheMessageEscaped) {
    const QByteArray credit =
        sms::creditRequest(QStringLiteral("KESTROM"), QStringLiteral("EJ6127"), QStringLiteral("p<&>\"'"));
    EXPECT_EQ(credit, QByteArray("<MainReportRoot><UserName>KESTROM-EJ6127</UserName>"
                                 "<PassWord>p&lt;&amp;&gt;&quot;&apos;</PassWord><Action>4</Action>"
                                 "</MainReportRoot>"));
    const QByteArray send =
        sms::sendRequest(QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("p"),
                         QStringLiteral("İyi <b>günler</b> & hoş\r\n"), QStringLiteral("905321234567"));
    // Non-ASCII text stays as UTF-8 and the CR LF stays raw. The elements come in a fixed order,
    // with Originator and SDate empty.
    EXPECT_EQ(send,
              QStringLiteral("<MainmsgBody><UserName>u-c</UserName><PassWord>p</PassWord><Action>0</Action>"
                             "<Mesgbody>İyi &lt;b&gt;günler&lt;/b&gt; &amp; hoş\r\n</Mesgbody>"
                             "<Numbers>905321234567</Numbers><Originator></Originator><SDate></SDate>"
                             "</MainmsgBody>")
                  .toUtf8());
    // Reading the request back through the fake gives no problems and the original text, except
    // that the XML reader turns CR LF into LF.
    const FakeSmsGateway::Request read = FakeSmsGateway::inspect("GET", "/com.mobilus", send);
    EXPECT_EQ(read.problems, QStringList());
    EXPECT_EQ(read.values.value(QStringLiteral("Mesgbody")), QStringLiteral("İyi <b>günler</b> & hoş\n"));
    // Characters XML cannot carry are left out rather than breaking the request.
    EXPECT_EQ(sms::xmlEscaped(QStringLiteral("a\x01"
                                             "b\tc")),
              QStringLiteral("ab\tc"));
}

TEST(SmsRequests, MessageLinesEndInCrLf) {
    // Empty text stays empty; otherwise every line, the last one included, ends in CR LF.
    EXPECT_EQ(sms::messageText(QString()), QString());
    EXPECT_EQ(sms::messageText(QStringLiteral("Merhaba")), QStringLiteral("Merhaba\r\n"));
    EXPECT_EQ(sms::messageText(QStringLiteral("a\nb")), QStringLiteral("a\r\nb\r\n"));
    // An existing CR LF is not doubled and a lone LF is widened, so "a\r\n\nb\n" gives two line
    // breaks after a and one after b.
    EXPECT_EQ(sms::messageText(QStringLiteral("a\r\n\nb\n")), QStringLiteral("a\r\n\r\nb\r\n"));
}

// Only the two-digit codes 01 to 16 have texts, and a trailing CR LF is ignored. The codes 00 and
// 17, the lengths one and three, ordinary answers and empty input all give an empty text.
TEST(SmsAnswers, CodesHaveTheirTexts) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {
        {"01", "Hatalı Kullanıcı Adı/Parola"},
        {"02", "Yetersiz kredi"},
        {"03", "Tanımsız Action değeri"},
        {"04", "Gelen XML Yok"},
        {"05", "XML Düğümü eksik ve ya hatalı"},
        {"06", "Tanımsız Originator"},
        {"07", "MsgId yok"},
        {"08", "Verilen tarihlerde gönderilmiş rapor yok"},
        {"09", "Tarih alanları boş hatalı"},
        {"10", "SMS gönderilemedi"},
        {"11", "Tanımlanamayan hata!!!"},
        {"12", "Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı"},
        {"13", "Rapor istenen User yok"},
        {"14", "Eksik bilgi girişi.Yeni User oluşturulamadı"},
        {"15", "Eklenmeye çalışılan User mevcut"},
        {"16", "User başarıyla eklendi"},
        {"02\r\n", "Yetersiz kredi"},
        {"00", ""},
        {"17", ""},
        {"1", ""},
        {"010", ""},
        {"MSG123", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sms::answerCodeText(QString::fromUtf8(c.answer)), QString::fromUtf8(c.text)) << c.answer;
}

// The first line is the credit, and each later line that ends in LF is an originator. At least one
// whole originator line is needed. On failure, both outputs stay empty.
TEST(SmsAnswers, CreditAnswerSplitsIntoCreditAndOriginators) {
    const struct {
        const char* answer;
        bool ok;
        const char* credit;
        QStringList originators;
    } cases[] = {
        {"1500\nKESTROM\nOTEL\n", true, "1500", {QStringLiteral("KESTROM"), QStringLiteral("OTEL")}},
        {"1500\r\nKESTROM\r\n", true, "1500", {QStringLiteral("KESTROM")}},
        {"1500\nKESTROM\nYARIM", true, "1500", {QStringLiteral("KESTROM")}}, // last piece without LF dropped
        {"1500", false, "", {}},
        {"1500\n", false, "", {}},
        {"1500\nYARIM", false, "", {}},
    };
    for (const auto& c : cases) {
        QString credit;
        QStringList originators;
        EXPECT_EQ(sms::parseCreditAnswer(QString::fromUtf8(c.answer), &credit, &originators), c.ok)
            << c.answer;
        EXPECT_EQ(credit, QString::fromUtf8(c.credit)) << c.answer;
        EXPECT_EQ(originators, c.originators) << c.answer;
    }
}

// Spaces, brackets and hyphens are dropped, and a leading 0, 0090 or +90 is reduced, giving 90
// followed by ten digits. A fixed line, nine or eleven digits after the 0, letters or markup each
// give an empty string.
TEST(SmsNumbers, NormalisedToTheGatewaysFormOrRefused) {
    const struct {
        const char* entered;
        const char* sent;
    } cases[] = {
        {"05321234567", "905321234567"},
        {"0532 123 45 67", "905321234567"},
        {"(0532) 123-45-67", "905321234567"},
        {"+90 532 123 4567", "905321234567"},
        {"00905321234567", "905321234567"},
        {"5321234567", "905321234567"},
        {"905051234567", "905051234567"},
        {"0212 123 45 67", ""}, // a fixed line
        {"532123456", ""},
        {"053212345678", ""},
        {"yok", ""},
        {"", ""},
        {"0532<x>1234567", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sms::normaliseMobileNumber(QString::fromUtf8(c.entered)), QString::fromUtf8(c.sent))
            << c.entered;
}

class SmsGatewayClient : public ::testing::Test {
protected:
    // The fake is started first and its address is handed to the client. The 5-second limit bounds
    // each exchange.
    void SetUp() override {
        ASSERT_TRUE(fake.listen());
        settings.address = fake.address();
        settings.timeoutSeconds = 5;
    }
    FakeSmsGateway fake;
    SmsSettings settings;
};

TEST_F(SmsGatewayClient, SendsAGetWithTheXmlBodyToTheGatewayPath) {
    fake.creditAnswer("250\nKESTROM\n");
    SmsGateway gateway(settings);
    const QByteArray request =
        sms::creditRequest(QStringLiteral("KESTROM"), QStringLiteral("EJ6127"), QStringLiteral("gizli"));
    // exchange returns the reply body as text. The fake records exactly one GET, carrying the body
    // unchanged.
    EXPECT_EQ(gateway.exchange(request), QStringLiteral("250\nKESTROM\n"));
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_EQ(fake.requests()[0].method, QByteArray("GET"));
    EXPECT_EQ(fake.requests()[0].path, QByteArray("/com.mobilus"));
    EXPECT_EQ(fake.requests()[0].body, request);
    EXPECT_EQ(fake.problems(), QStringList());
    EXPECT_FALSE(gateway.busy());
}

TEST_F(SmsGatewayClient, FailuresAreErrorsWithTheirReason) {
    {
        // A non-200 status becomes an Error whose message starts with the fixed unreachable prefix
        // and goes on to the reason.
        fake.httpError(500);
        SmsGateway gateway(settings);
        try {
            gateway.exchange(
                sms::creditRequest(QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("p")));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("SMS sunucusuna ulaşılamadı: "))) << e.what();
        }
    }
    // Only https leaves this computer: the password travels in the request.
    for (const char* address : {"http://sms.example.com/com.mobilus", "ftp://127.0.0.1/x", "yok"}) {
        settings.address = QString::fromLatin1(address);
        SmsGateway gateway(settings);
        EXPECT_THROW(gateway.exchange("<x/>"), Error) << address;
    }
    EXPECT_EQ(fake.requests().size(), 1);
}

TEST_F(SmsGatewayClient, SilentGatewayHitsTheTimeLimit) {
    fake.silence();
    settings.timeoutSeconds = 1;
    SmsGateway gateway(settings);
    QElapsedTimer t;
    t.start();
    try {
        gateway.exchange("<x/>");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("SMS sunucusuna ulaşılamadı: sunucu 1 saniye içinde yanıt vermedi."));
    }
    // The check uses 900 ms rather than 1000 to allow for timer rounding, while still showing that
    // the client waited about the full second.
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_FALSE(gateway.busy());
}

TEST_F(SmsGatewayClient, CancelEndsTheWaitingExchange) {
    fake.silence();
    SmsGateway gateway(settings);
    // The timer can only fire during the wait if exchange runs the event loop while waiting.
    // cancel then makes exchange throw Abort, and busy is false again afterwards.
    QTimer::singleShot(100, [&gateway] { gateway.cancel(); });
    EXPECT_THROW(gateway.exchange("<x/>"), Abort);
    EXPECT_FALSE(gateway.busy());
}

} // namespace
} // namespace tavio::test
