// The identity service client against a fake service on 127.0.0.1.
#include "police/FakeKpsService.h"

#include "common/LocalHttpServer.h"
#include "common/SessionFixture.h"
#include "platform/Errors.h"
#include "police/KpsClient.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace tavio::test {
namespace {

// Drives KpsClient against FakeKpsService, a local server that answers each SOAP operation with
// whatever the test registered: a result, a fault, an HTTP error or silence. The fake also records
// every request's operation, SOAPAction header and any problems it found in the envelope. Each
// test first registers the fake's answers and sets KpsSettings, then builds a client, and judges
// failures by the text of the thrown Error through errorOf. The namespace here is shared by the
// fake and the settings, and the SOAPAction is built from it. A separate SessionFixture test
// checks how KpsSettings::fromConfig reads the stored configuration.
const QString kNs = QStringLiteral("http://kps.test/WS/Public");

class KpsClientTest : public ::testing::Test {
protected:
    // ASSERT_TRUE here stops the test when the fake cannot bind. The address comes from the fake,
    // so it carries whatever port was taken. The 5-second limit keeps a hanging call short; the
    // silence test lowers it to 1.
    void SetUp() override {
        ASSERT_TRUE(service.listen());
        settings.address = service.address();
        settings.serviceNs = kNs;
        settings.timeoutSeconds = 5;
    }

    // Message of the Error that f throws; fails the test when it throws none.
    template <class F> QString errorOf(F f) {
        try {
            f();
        } catch (const Error& e) {
            return e.message();
        }
        // Reached only when f returns normally. The empty string then also fails the caller's own
        // check, since every caller expects some text.
        ADD_FAILURE() << "no error";
        return {};
    }

    // Built with the same namespace that SetUp puts into settings.serviceNs, so a namespace
    // mismatch in the client's envelopes would show up in service.problems().
    FakeKpsService service{kNs};
    KpsSettings settings;
};

// Registers one answer per operation and calls each operation once, in that order. It then checks
// that the fake found nothing wrong in any envelope and that the operations arrived in call order.
TEST_F(KpsClientTest, CallsEachOperationWithItsActionAndReadsTheAnswer) {
    service.answer(QStringLiteral("IlListesiGetir"), ilXml({{6, QStringLiteral("ANKARA")}}));
    service.answer(QStringLiteral("IlceListesiGetir"), ilceXml({{1130, QStringLiteral("ÇANKAYA"), 6}}));
    service.answer(QStringLiteral("IleBagliIlceListesiGetir"),
                   ilceXml({{1130, QStringLiteral("ÇANKAYA"), 6}}));
    // The fake chooses its answer by operation alone, so the empty query passed at the call below
    // still gets the sample record, with T.C. number 10000000146 and BireySiraNo 56.
    service.answer(QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"), SampleKimlik().xml());
    service.answer(QStringLiteral("KayitYerindenKimlikBilgisiSorgula"), SampleKimlik().xml());
    service.answer(
        QStringLiteral("TCKimlikNoDogrula"),
        "<TCKimlikNo>10000000146</TCKimlikNo><Ad>ALİ</Ad><Soyad>YILMAZ</Soyad><DogumYil>1980</DogumYil>");

    KpsClient client(settings);
    const auto provinces = client.IlListesiGetir();
    ASSERT_EQ(provinces.size(), 1);
    EXPECT_EQ(provinces[0].Ad, QStringLiteral("ANKARA"));
    const auto districts = client.IlceListesiGetir();
    ASSERT_EQ(districts.size(), 1);
    EXPECT_EQ(districts[0].IlKod, 6);
    EXPECT_EQ(client.IleBagliIlceListesiGetir(6).size(), 1);
    EXPECT_EQ(client.KisiBilgisindenKimlikBilgisiSorgula({}).TCKimlikNo, 10000000146LL);
    EXPECT_EQ(client
                  .KayitYerindenKimlikBilgisiSorgula({1130, 1, 2, 3}, QStringLiteral("ALİ"),
                                                     QStringLiteral("YILMAZ"))
                  .BireySiraNo,
              56);
    EXPECT_EQ(client.TCKimlikNoDogrula(10000000146LL).DogumYil, 1980);

    EXPECT_EQ(service.problems(), QStringList());
    EXPECT_EQ(service.operations(),
              QStringList({QStringLiteral("IlListesiGetir"), QStringLiteral("IlceListesiGetir"),
                           QStringLiteral("IleBagliIlceListesiGetir"),
                           QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"),
                           QStringLiteral("KayitYerindenKimlikBilgisiSorgula"),
                           QStringLiteral("TCKimlikNoDogrula")}));
    // The header value is the namespace, a slash and the operation, wrapped in literal double
    // quotes.
    EXPECT_EQ(service.requests().value(0).soapAction,
              QByteArray("\"http://kps.test/WS/Public/IlListesiGetir\""));
    // busy() is false once every call has returned.
    EXPECT_FALSE(client.busy());
}

// A SOAP fault's text becomes the whole Error message, with no transport prefix added.
TEST_F(KpsClientTest, FaultGivesItsText) {
    service.fault(QStringLiteral("IlListesiGetir"),
                  QStringLiteral("Sunucu hatası: veri tabanına erişilemedi"));
    KpsClient client(settings);
    EXPECT_EQ(errorOf([&] { client.IlListesiGetir(); }),
              QStringLiteral("Sunucu hatası: veri tabanına erişilemedi"));
}

// An HTTP error status and a refused connection both get the same prefix. The rest is the
// transport's own wording, so only a substring is checked: "Not Found", and "refused" in any case.
TEST_F(KpsClientTest, TransportFailuresGiveTheTransportText) {
    const QString prefix = QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: ");

    service.httpError(QStringLiteral("IlListesiGetir"), 404, "<html>yok</html>");
    KpsClient client(settings);
    QString message = errorOf([&] { client.IlListesiGetir(); });
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Not Found"))) << message.toStdString();

    // After close() nothing listens on the port, so the same client's next call is refused.
    service.close();
    message = errorOf([&] { client.IlListesiGetir(); });
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << message.toStdString();
}

// The fake takes the request but never replies. The limit must be set before the client is built,
// and the message states it in seconds. A single recorded request shows the client did not retry.
TEST_F(KpsClientTest, SilentServiceHitsTheTimeLimit) {
    service.silence(QStringLiteral("IlListesiGetir"));
    settings.timeoutSeconds = 1;
    KpsClient client(settings);
    EXPECT_EQ(
        errorOf([&] { client.IlListesiGetir(); }),
        QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: servis 1 saniye içinde yanıt vermedi."));
    EXPECT_FALSE(client.busy());
    EXPECT_EQ(service.requests().size(), 1);

    // The client is usable again after the time limit.
    service.answer(QStringLiteral("IlListesiGetir"), ilXml({{6, QStringLiteral("ANKARA")}}));
    EXPECT_EQ(client.IlListesiGetir().size(), 1);
}

// Every address here is refused before anything is sent. Plain http to a remote host, whatever the
// scheme's letter case, gets the unencrypted-connection message. Another scheme, no scheme at all,
// or https with no host gets the invalid-address message. The empty request log proves nothing
// left.
TEST_F(KpsClientTest, RefusesAddressesThatAreNotHttpsToAnotherComputer) {
    struct Case {
        QString address;
        QString messageStart;
    };
    const QString plain = QStringLiteral("Kimlik bilgileri şifresiz (http) bağlantıyla gönderilmez");
    const QString invalid = QStringLiteral("Kimlik sorgulama servis adresi geçersiz: ");
    const std::vector<Case> cases = {
        {QStringLiteral("http://kps.example.gov.tr/kpsPublic.asmx"), plain},
        {QStringLiteral("HTTP://10.0.0.5/kpsPublic.asmx"), plain},
        {QStringLiteral("ftp://kps.example.gov.tr/kpsPublic.asmx"), invalid},
        {QStringLiteral("kpsPublic.asmx"), invalid},
        {QStringLiteral("https://"), invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        settings.address = c.address;
        KpsClient client(settings);
        const QString message = errorOf([&] { client.IlListesiGetir(); });
        EXPECT_TRUE(message.startsWith(c.messageStart)) << message.toStdString();
    }
    EXPECT_TRUE(service.requests().isEmpty());

    // Plain http to this computer by name is allowed.
    settings.address = service.address().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    // An empty answer body reads as an empty list, not as an error.
    service.answer(QStringLiteral("IlListesiGetir"), {});
    KpsClient local(settings);
    EXPECT_TRUE(local.IlListesiGetir().isEmpty());
}

// The guest's name and birth year never go to an address nobody configured, and an answer of
// hundreds of megabytes is never read.
TEST_F(KpsClientTest, RedirectsElsewhereAndHugeAnswersAreRefused) {
    // `other` records any request that reaches it. `redirecting` answers with a 307 that points at
    // `other`, and a 307 asks a client to resend the same POST body. The test needs the client to
    // refuse the redirect and `other` to receive nothing, so the query's name, surname and birth
    // year never leave the configured address.
    QList<HttpRequest> elsewhere;
    LocalHttpServer other([&](QTcpSocket* s, const HttpRequest& r) {
        elsewhere << r;
        LocalHttpServer::reply(s, 200, "OK", "text/xml", {});
    });
    ASSERT_TRUE(other.listen());
    LocalHttpServer redirecting([&](QTcpSocket* s, const HttpRequest&) {
        s->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: http://localhost:" +
                 QByteArray::number(other.port()) + "/kpsPublic.asmx\r\nContent-Length: 0\r\n\r\n");
    });
    ASSERT_TRUE(redirecting.listen());
    settings.address = QStringLiteral("http://127.0.0.1:%1/kpsPublic.asmx").arg(redirecting.port());
    TemelBilgilerdenKimlikBilgisi be;
    be.Ad = QStringLiteral("ALİ");
    be.Soyad = QStringLiteral("YILMAZ");
    be.DogumYil = 1980;
    KpsClient client(settings);
    QString message = errorOf([&] { client.KisiBilgisindenKimlikBilgisiSorgula(be); });
    EXPECT_TRUE(message.contains(QStringLiteral("başka bir adrese yönlendirdi"))) << message.toStdString();
    EXPECT_TRUE(elsewhere.isEmpty());

    // 20 << 20 is 20,971,520 bytes of spaces, well over the 4 MB limit named in the expected
    // message. The exact text is checked.
    LocalHttpServer huge([](QTcpSocket* s, const HttpRequest&) {
        LocalHttpServer::reply(s, 200, "OK", "text/xml", QByteArray(20 << 20, ' '));
    });
    ASSERT_TRUE(huge.listen());
    settings.address = QStringLiteral("http://127.0.0.1:%1/kpsPublic.asmx").arg(huge.port());
    KpsClient hugeClient(settings);
    message = errorOf([&] { hugeClient.IlListesiGetir(); });
    EXPECT_EQ(
        message,
        QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: yanıt çok büyük (en çok 4 MB); okunmadı."));
}

// Provides startSession, scalar and sdm, through which the configuration table is read and
// written.
class KpsSettingsTest : public SessionFixture {};

// With nothing stored, fromConfig gives the default address, namespace and a 30-second timeout. It
// also writes the missing keys back, which the stored "30" row shows. Afterwards an address with
// surrounding spaces is trimmed, an empty namespace falls back to the default, and "5" is taken.
// "0", "-3" and a non-numeric word each fall back to 30, so only a positive integer is kept.
TEST_F(KpsSettingsTest, ReadFromTheSettingsWithDefaults) {
    startSession();
    const KpsSettings defaults = KpsSettings::fromConfig();
    EXPECT_EQ(defaults.address, QStringLiteral("https://kpsbasvuru.nvi.gov.tr/kpsPublic.asmx"));
    EXPECT_EQ(defaults.serviceNs, QStringLiteral("http://kpsbasvuru.nvi.gov.tr/WS/Public"));
    EXPECT_EQ(defaults.timeoutSeconds, 30);
    // Missing keys were stored with their defaults.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Kimlik Sorgulama' AND "
                                    "KEYNAME='Zaman Aşımı (sn)'"))
                  .toString(),
              QStringLiteral("30"));

    sdm->WriteConfig(QStringLiteral("Kimlik Sorgulama"), QStringLiteral("Servis Adresi"),
                     QStringLiteral(" https://kps.test/kpsPublic.asmx "));
    sdm->WriteConfig(QStringLiteral("Kimlik Sorgulama"), QStringLiteral("Servis Ad Alanı"), QString());
    sdm->WriteConfig(QStringLiteral("Kimlik Sorgulama"), QStringLiteral("Zaman Aşımı (sn)"),
                     QStringLiteral("5"));
    KpsSettings s = KpsSettings::fromConfig();
    EXPECT_EQ(s.address, QStringLiteral("https://kps.test/kpsPublic.asmx"));
    EXPECT_EQ(s.serviceNs, defaults.serviceNs);
    EXPECT_EQ(s.timeoutSeconds, 5);

    for (const QString& bad : {QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("otuz")}) {
        sdm->WriteConfig(QStringLiteral("Kimlik Sorgulama"), QStringLiteral("Zaman Aşımı (sn)"), bad);
        EXPECT_EQ(KpsSettings::fromConfig().timeoutSeconds, 30) << bad.toStdString();
    }
}

} // namespace
} // namespace tavio::test
