// The identity service client against a fake service on 127.0.0.1.
#include "police/FakeKpsService.h"

#include "common/SessionFixture.h"
#include "platform/Errors.h"
#include "police/KpsClient.h"

#include <gtest/gtest.h>

namespace tavio::test {
namespace {

const QString kNs = QStringLiteral("http://kps.test/WS/Public");

class KpsClientTest : public ::testing::Test {
protected:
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
        ADD_FAILURE() << "no error";
        return {};
    }

    FakeKpsService service{kNs};
    KpsSettings settings;
};

TEST_F(KpsClientTest, CallsEachOperationWithItsActionAndReadsTheAnswer) {
    service.answer(QStringLiteral("IlListesiGetir"), ilXml({{6, QStringLiteral("ANKARA")}}));
    service.answer(QStringLiteral("IlceListesiGetir"), ilceXml({{1130, QStringLiteral("ÇANKAYA"), 6}}));
    service.answer(QStringLiteral("IleBagliIlceListesiGetir"),
                   ilceXml({{1130, QStringLiteral("ÇANKAYA"), 6}}));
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
    EXPECT_EQ(service.requests().value(0).soapAction,
              QByteArray("\"http://kps.test/WS/Public/IlListesiGetir\""));
    EXPECT_FALSE(client.busy());
}

TEST_F(KpsClientTest, FaultGivesItsText) {
    service.fault(QStringLiteral("IlListesiGetir"),
                  QStringLiteral("Sunucu hatası: veri tabanına erişilemedi"));
    KpsClient client(settings);
    EXPECT_EQ(errorOf([&] { client.IlListesiGetir(); }),
              QStringLiteral("Sunucu hatası: veri tabanına erişilemedi"));
}

TEST_F(KpsClientTest, TransportFailuresGiveTheTransportText) {
    const QString prefix = QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: ");

    service.httpError(QStringLiteral("IlListesiGetir"), 404, "<html>yok</html>");
    KpsClient client(settings);
    QString message = errorOf([&] { client.IlListesiGetir(); });
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Not Found"))) << message.toStdString();

    service.close();
    message = errorOf([&] { client.IlListesiGetir(); });
    EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << message.toStdString();
}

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
    service.answer(QStringLiteral("IlListesiGetir"), {});
    KpsClient local(settings);
    EXPECT_TRUE(local.IlListesiGetir().isEmpty());
}

class KpsSettingsTest : public SessionFixture {};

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
