// Request envelopes and response reading of the identity service, without a network.
#include "police/FakeKpsService.h"

#include "platform/Errors.h"
#include "police/KpsSoap.h"

#include <gtest/gtest.h>

namespace tavio::test {
namespace {

// Checks the kps SOAP layer with no network. Request builders return UTF-8 envelopes.
// FakeKpsService::inspect turns each envelope back into its operation, its parameters flattened to
// paths under the operation such as "be/IlceKod", and any problems found. Response readers take
// whole documents made by responseDocument or faultDocument and either return typed values or
// throw an Error with a Turkish message. The tests also hold readers to limits on answer size,
// nesting depth and element count, and to cutting long text before it is shown.
const QString kNs = QStringLiteral("http://kps.test/WS/Public");

// `values` is the exact map that inspect should return for the body that `build` makes, keyed by
// element path below the operation.
struct RequestCase {
    const char* name;
    std::function<QByteArray()> build;
    QString operation;
    QMap<QString, QString> values;
};

TEST(KpsSoap, RequestsCarryTheOperationAndParametersInTheServiceNamespace) {
    // Positional order is IlceKod, CiltKod, AileSiraNo, BireySiraNo, as the expected "be/..."
    // values below confirm.
    KayitYerindenKimlikBilgisi kayit{1130, 12, 34, 56};
    // Positional order is IlceKod, Ad, Soyad, BabaAd, AnaAd, Cinsiyet, DogumYil.
    TemelBilgilerdenKimlikBilgisi full{1130,
                                       QStringLiteral("ALİ"),
                                       QStringLiteral("YILMAZ"),
                                       QStringLiteral("İSMAİL"),
                                       QStringLiteral("AYŞE"),
                                       CinsiyetTipi::Erkek,
                                       1980};
    // The names stay empty and DogumYil keeps its default, which the expected map shows as "0".
    TemelBilgilerdenKimlikBilgisi sparse;
    sparse.IlceKod = 7;
    sparse.Cinsiyet = CinsiyetTipi::Kadin;
    // Markup characters in Ad must come back unchanged from inspect, so the builder has to escape
    // them. The other names are empty and are left out.
    TemelBilgilerdenKimlikBilgisi special;
    special.Ad = QStringLiteral("A<B & \"C\"");
    special.Cinsiyet = CinsiyetTipi::Bilinmiyor;

    const std::vector<RequestCase> cases = {
        {"il listesi", [] { return kps::ilListesiGetirRequest(kNs); }, QStringLiteral("IlListesiGetir"), {}},
        {"ilce listesi",
         [] { return kps::ilceListesiGetirRequest(kNs); },
         QStringLiteral("IlceListesiGetir"),
         {}},
        {"ile bagli",
         [] { return kps::ileBagliIlceListesiGetirRequest(kNs, 6); },
         QStringLiteral("IleBagliIlceListesiGetir"),
         {{QStringLiteral("ilKodu"), QStringLiteral("6")}}},
        {"dogrula",
         [] { return kps::tcKimlikNoDogrulaRequest(kNs, 10000000146LL); },
         QStringLiteral("TCKimlikNoDogrula"),
         {{QStringLiteral("tcKimlikNo"), QStringLiteral("10000000146")}}},
        {"kayit yerinden",
         [&] {
             return kps::kayitYerindenKimlikBilgisiSorgulaRequest(kNs, kayit, QStringLiteral("ALİ"),
                                                                  QStringLiteral("YILMAZ"));
         },
         QStringLiteral("KayitYerindenKimlikBilgisiSorgula"),
         {{QStringLiteral("be/IlceKod"), QStringLiteral("1130")},
          {QStringLiteral("be/CiltKod"), QStringLiteral("12")},
          {QStringLiteral("be/AileSiraNo"), QStringLiteral("34")},
          {QStringLiteral("be/BireySiraNo"), QStringLiteral("56")},
          {QStringLiteral("Ad"), QStringLiteral("ALİ")},
          {QStringLiteral("Soyad"), QStringLiteral("YILMAZ")}}},
        {"kisi bilgisinden",
         [&] { return kps::kisiBilgisindenKimlikBilgisiSorgulaRequest(kNs, full); },
         QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"),
         {{QStringLiteral("be/IlceKod"), QStringLiteral("1130")},
          {QStringLiteral("be/Ad"), QStringLiteral("ALİ")},
          {QStringLiteral("be/Soyad"), QStringLiteral("YILMAZ")},
          {QStringLiteral("be/BabaAd"), QStringLiteral("İSMAİL")},
          {QStringLiteral("be/AnaAd"), QStringLiteral("AYŞE")},
          {QStringLiteral("be/Cinsiyet"), QStringLiteral("Erkek")},
          {QStringLiteral("be/DogumYil"), QStringLiteral("1980")}}},
        // Empty names are left out; the numbers and the gender are always sent.
        {"kisi bilgisinden, bos alanlar",
         [&] { return kps::kisiBilgisindenKimlikBilgisiSorgulaRequest(kNs, sparse); },
         QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"),
         {{QStringLiteral("be/IlceKod"), QStringLiteral("7")},
          {QStringLiteral("be/Cinsiyet"), QStringLiteral("Kadin")},
          {QStringLiteral("be/DogumYil"), QStringLiteral("0")}}},
        {"kisi bilgisinden, ozel karakterler",
         [&] { return kps::kisiBilgisindenKimlikBilgisiSorgulaRequest(kNs, special); },
         QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"),
         {{QStringLiteral("be/IlceKod"), QStringLiteral("0")},
          {QStringLiteral("be/Ad"), QStringLiteral("A<B & \"C\"")},
          {QStringLiteral("be/Cinsiyet"), QStringLiteral("Bilinmiyor")},
          {QStringLiteral("be/DogumYil"), QStringLiteral("0")}}},
    };
    // Every body must start with the UTF-8 XML declaration. Comparing whole QMaps means any extra
    // or missing parameter fails.
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = c.build();
        EXPECT_TRUE(body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
            << body.left(60).toStdString();
        const FakeKpsService::Request r = FakeKpsService::inspect(body, kNs);
        EXPECT_EQ(r.problems, QStringList());
        EXPECT_EQ(r.operation, c.operation);
        EXPECT_EQ(r.values, c.values);
    }
}

// This is the bare value; the client test shows it sent in double quotes in the header.
TEST(KpsSoap, SoapActionIsNamespaceSlashOperation) {
    EXPECT_EQ(kps::soapAction(kNs, QStringLiteral("IlListesiGetir")),
              QStringLiteral("http://kps.test/WS/Public/IlListesiGetir"));
}

TEST(KpsSoap, ReadsListsInOrder) {
    const auto provinces = kps::readIlListesiGetirResponse(FakeKpsService::responseDocument(
        kNs, QStringLiteral("IlListesiGetir"),
        ilXml({{1, QStringLiteral("ADANA")}, {34, QStringLiteral("İSTANBUL")}})));
    ASSERT_EQ(provinces.size(), 2);
    EXPECT_EQ(provinces[0].Kod, 1);
    EXPECT_EQ(provinces[0].Ad, QStringLiteral("ADANA"));
    EXPECT_EQ(provinces[1].Kod, 34);
    EXPECT_EQ(provinces[1].Ad, QStringLiteral("İSTANBUL"));

    const auto districts = kps::readIlceListesiGetirResponse(FakeKpsService::responseDocument(
        kNs, QStringLiteral("IlceListesiGetir"),
        ilceXml({{1757, QStringLiteral("SEYHAN"), 1}, {1421, QStringLiteral("KADIKÖY"), 34}})));
    ASSERT_EQ(districts.size(), 2);
    EXPECT_EQ(districts[1].Kod, 1421);
    EXPECT_EQ(districts[1].Ad, QStringLiteral("KADIKÖY"));
    EXPECT_EQ(districts[1].IlKod, 34);

    // With the result element left out (last argument false), a list operation reads as an empty
    // list. The same omission is an error for an identity query.
    EXPECT_TRUE(kps::readIlListesiGetirResponse(
                    FakeKpsService::responseDocument(kNs, QStringLiteral("IlListesiGetir"), {}, false))
                    .isEmpty());
}

// Every field of the sample record is read, the numbers as integers. Only the gender string is
// changed, to show that "Kadin" maps to CinsiyetTipi::Kadin.
TEST(KpsSoap, ReadsKimlikBilgisi) {
    SampleKimlik sample;
    sample.cinsiyet = QStringLiteral("Kadin");
    const KimlikBilgisi k =
        kps::readKisiBilgisindenKimlikBilgisiSorgulaResponse(FakeKpsService::responseDocument(
            kNs, QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula"), sample.xml()));
    EXPECT_EQ(k.TCKimlikNo, 10000000146LL);
    EXPECT_EQ(k.Ad, QStringLiteral("ALİ"));
    EXPECT_EQ(k.Soyad, QStringLiteral("YILMAZ"));
    EXPECT_EQ(k.AnaAd, QStringLiteral("AYŞE"));
    EXPECT_EQ(k.BabaAd, QStringLiteral("İSMAİL"));
    EXPECT_EQ(k.DogumYil, 1980);
    EXPECT_EQ(k.Cinsiyet, CinsiyetTipi::Kadin);
    EXPECT_EQ(k.IlKod, 6);
    EXPECT_EQ(k.IlAd, QStringLiteral("ANKARA"));
    EXPECT_EQ(k.IlceKod, 1130);
    EXPECT_EQ(k.IlceAd, QStringLiteral("ÇANKAYA"));
    EXPECT_EQ(k.CiltKod, 12);
    EXPECT_EQ(k.CiltAd, QStringLiteral("KIZILAY MAH."));
    EXPECT_EQ(k.AileSiraNo, 34);
    EXPECT_EQ(k.BireySiraNo, 56);
}

// Only some messages carry the unreadable prefix. A fault's text is passed on as it is, "<1>"
// included, and a missing result gets the not-found message. Text that is not XML, and another
// operation's response, are matched only by the prefix. A missing envelope and a non-numeric
// CiltKod have exact messages, the latter naming the field and the value.
TEST(KpsSoap, FaultsAndBadAnswersBecomeErrors) {
    struct Case {
        const char* name;
        QByteArray xml;
        QString message; // exact, or the start when startOnly
        bool startOnly;
    };
    const QString op = QStringLiteral("KayitYerindenKimlikBilgisiSorgula");
    SampleKimlik badNumber;
    badNumber.ciltKod = QStringLiteral("on iki");
    const QString unreadable = QStringLiteral("Kimlik sorgulama servisinin yanıtı okunamadı: ");
    const std::vector<Case> cases = {
        {"fault", FakeKpsService::faultDocument(QStringLiteral("Kişi bulunamadı <1>")),
         QStringLiteral("Kişi bulunamadı <1>"), false},
        {"no result", FakeKpsService::responseDocument(kNs, op, {}, false),
         QStringLiteral("Verilen bilgilerle eşleşen kayıt bulunamadı."), false},
        {"not xml", QByteArray("<html><body>Bakım çalışması"), unreadable, true},
        {"no envelope", QByteArray("<a/>"), unreadable + QStringLiteral("SOAP zarfı bulunamadı."), false},
        {"other operation", FakeKpsService::responseDocument(kNs, QStringLiteral("IlListesiGetir"), {}),
         unreadable, true},
        {"bad number", FakeKpsService::responseDocument(kNs, op, badNumber.xml()),
         unreadable + QStringLiteral("CiltKod alanı sayı değil: on iki"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            kps::readKayitYerindenKimlikBilgisiSorgulaResponse(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            if (c.startOnly)
                EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            else
                EXPECT_EQ(e.message(), c.message);
        }
    }
    // faultText yields the fault string, or an empty string for a document that is not a fault,
    // such as text that is not XML.
    EXPECT_EQ(kps::faultText(FakeKpsService::faultDocument(QStringLiteral("x"))), QStringLiteral("x"));
    EXPECT_EQ(kps::faultText("not xml"), QString());
}

// Hostile answers end in a Turkish message, never in a crash or a text of megabytes.
TEST(KpsSoap, DeepLargeAndLongAnswersAreRefusedOrCut) {
    const QString op = QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula");
    const QString unreadable = QStringLiteral("Kimlik sorgulama servisinin yanıtı okunamadı: ");
    // 150,000 nested elements in about 1 MB: the tree is not built, so it cannot overflow the stack.
    const QByteArray deep = FakeKpsService::responseDocument(
        kNs, op, QByteArray("<a>").repeated(150000) + QByteArray("</a>").repeated(150000));
    // 5 << 20 is 5,242,880 bytes, over the 4 MB limit.
    const QByteArray large = FakeKpsService::responseDocument(kNs, op, QByteArray(5 << 20, ' '));
    QByteArray many;
    // The loop runs MaxAnswerElements + 1 times, one element past the limit before the envelope's
    // own elements are even counted.
    for (int i = 0; i <= kps::MaxAnswerElements; ++i)
        many += "<b/>";
    const struct {
        const char* name;
        QByteArray xml;
        const char* reason;
    } cases[] = {
        {"deep", deep, "yanıtta öğeler çok derin iç içe (en çok 32 düzey)."},
        {"large", large, "yanıt çok büyük (en çok 4 MB)."},
        {"many", FakeKpsService::responseDocument(kNs, op, many),
         "yanıtta çok fazla öğe var (en çok 200000)."},
    };
    // Each document must be refused with its exact reason. faultText on the same document must
    // return an empty string rather than throw.
    for (const auto& c : cases) {
        try {
            kps::readKisiBilgisindenKimlikBilgisiSorgulaResponse(c.xml);
            ADD_FAILURE() << c.name << " was read";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), unreadable + QString::fromUtf8(c.reason)) << c.name;
        }
        EXPECT_EQ(kps::faultText(c.xml), QString()) << c.name;
    }
    // A long fault or a long number is cut to a length fit to be shown.
    const QString longFault = QStringLiteral("Hata ") + QString(100000, u'x');
    const QString shown = kps::faultText(FakeKpsService::faultDocument(longFault));
    // The 100,005-character fault is shown in at most 300 characters, with its start kept and an
    // ellipsis (U+2026) at the end.
    EXPECT_LE(shown.size(), 300);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Hata xxx")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // A CiltKod of 100,000 digits must fail, and the message quoting the value must stay within
    // 120 characters.
    SampleKimlik longNumber;
    longNumber.ciltKod = QString(100000, u'9');
    try {
        kps::readKisiBilgisindenKimlikBilgisiSorgulaResponse(
            FakeKpsService::responseDocument(kNs, op, longNumber.xml()));
        ADD_FAILURE() << "a number of 100,000 digits was read";
    } catch (const Error& e) {
        EXPECT_LE(e.message().size(), 120) << e.message().toStdString();
    }
}

} // namespace
} // namespace tavio::test
