// The identity lookup dialog against a fake service on 127.0.0.1, with a real session.
#include "police/FakeKpsService.h"

#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "police/KpsLists.h"
#include "police/TFTcKimlikNo.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavio::test {
namespace {

// Namespace the fake service is built with and that SetUp writes to the configuration, so requests
// and answers agree.
const QString kNs = QStringLiteral("http://kps.test/WS/Public");
// Configuration section holding the service address, namespace and time limit.
const QString kSection = QStringLiteral("Kimlik Sorgulama");
// Operation name of the search by personal data; used to program answers and to match recorded
// operations.
const QString kKisi = QStringLiteral("KisiBilgisindenKimlikBilgisiSorgula");
// Operation name of the search by registry data (volume, family and person numbers).
const QString kKayit = QStringLiteral("KayitYerindenKimlikBilgisiSorgula");
// Prefix of the error shown when the service cannot be reached or is too slow; service faults show
// their own text without it.
const QString kTransport = QStringLiteral("Kimlik sorgulama servisine ulaşılamadı: ");

// The inputs a search may fill, with texts that no answer contains.
const QStringList kInputs = {
    QStringLiteral("ADI"),     QStringLiteral("SOYADI"),     QStringLiteral("BABAADI"),
    QStringLiteral("ANNEADI"), QStringLiteral("DOGUMYILI"),  QStringLiteral("CINSIYETI"),
    QStringLiteral("CILTNO"),  QStringLiteral("AILESIRANO"), QStringLiteral("SIRANO"),
    QStringLiteral("MAHALLE"), QStringLiteral("KIMLIKNO"),   QStringLiteral("IL"),
    QStringLiteral("ILCE")};

// A real session plus a fake identity service on a local port; SetUp points the configuration at
// it with a 5-second limit so the dialog's calls reach the fake.
class TFTcKimlikNoTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        // If the fake cannot listen, the test stops here instead of failing on unreachable calls.
        ASSERT_TRUE(service.listen());
        sdm->WriteConfig(kSection, QStringLiteral("Servis Adresi"), service.address());
        sdm->WriteConfig(kSection, QStringLiteral("Servis Ad Alanı"), kNs);
        sdm->WriteConfig(kSection, QStringLiteral("Zaman Aşımı (sn)"), QStringLiteral("5"));
    }

    // Two provinces and four districts, two for each, listed out of province order; saved under
    // the home folder as Il.txt and Ilce.txt, which a dialog constructed afterwards loads.
    void writeLists() {
        KpsLists lists;
        lists.setProvinces({{6, QStringLiteral("ANKARA")}, {34, QStringLiteral("İSTANBUL")}});
        lists.setDistricts({{1130, QStringLiteral("ÇANKAYA"), 6},
                            {1421, QStringLiteral("KADIKÖY"), 34},
                            {1231, QStringLiteral("KEÇİÖREN"), 6},
                            {1103, QStringLiteral("ADALAR"), 34}});
        lists.save(home.path());
    }

    static QPushButton* button(TFTcKimlikNo& d, const char* name) {
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
        // The failure names the missing button so a renamed control is easy to find.
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    static QComboBox* combo(TFTcKimlikNo& d, const char* name) {
        return d.findChild<QComboBox*>(QString::fromLatin1(name));
    }

    static QStringList items(QComboBox* c) {
        QStringList result;
        for (int i = 0; i < c->count(); ++i)
            result.append(c->itemText(i));
        return result;
    }

    // A snapshot of every input, keyed by name, for comparing before and after a search.
    static QMap<QString, QString> texts(const TFTcKimlikNo& d) {
        QMap<QString, QString> result;
        for (const QString& name : kInputs)
            result.insert(name, d.text(name));
        return result;
    }

    // Fills every input with its own name in lower case (the pickers are left as they are).
    static void fillInputs(TFTcKimlikNo& d) {
        for (const QString& name : kInputs)
            d.setText(name, name.toLower());
        // The gender picker only takes Erkek or Kadın and the year must be a whole number for a
        // request to be sent, so these two get valid values.
        d.setText(QStringLiteral("CINSIYETI"), QStringLiteral("Kadın"));
        d.setText(QStringLiteral("DOGUMYILI"), QStringLiteral("1970"));
    }

    QStringList errors() const { return ui.messages(MsgIcon::Error); }
    // Value at a request path, such as "be/Ad", in the most recent request the fake received.
    QString lastValue(const QString& path) const { return service.requests().last().values.value(path); }

    // The fake expects and answers requests in kNs.
    FakeKpsService service{kNs};
};

TEST_F(TFTcKimlikNoTest, HasTheCaptionsAndControls) {
    TFTcKimlikNo d;
    EXPECT_EQ(d.objectName(), QStringLiteral("FTcKimlikNo"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("T.C. Kimlik No Bul"));
    QStringList panels;
    for (auto* g : d.findChildren<QGroupBox*>())
        panels << g->title();
    EXPECT_TRUE(panels.contains(QStringLiteral("TC Kimlik No Sorgulama")));
    QStringList labels;
    for (auto* l : d.findChildren<QLabel*>())
        labels << l->text();
    for (const char* label :
         {"Adı", "Soyadı", "İl", "İlçe", "Baba Adı", "Anne Adı", "Doğum Yılı", "Cinsiyeti", "Cilt No",
          "Aile Sıra No", "Sıra No", "Mahalle/Köy", "T.C. Kimlik No", "(Nüfusa Kayıtlı Olduğu)"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label;
    QStringList captions;
    for (auto* b : d.findChildren<QPushButton*>())
        captions << b->text();
    captions.sort();
    // Sorted captions: each search has its own "Yukarıdaki Bilgilerle Bul" button, so that caption
    // appears twice.
    EXPECT_EQ(captions, QStringList({QStringLiteral("&Forma Aktar"), QStringLiteral("&Kapat"),
                                     QStringLiteral("Yukarıdaki Bilgilerle Bul"),
                                     QStringLiteral("Yukarıdaki Bilgilerle Bul"),
                                     QStringLiteral("İl/İlçe &Güncelle")}));
    for (const QString& name : kInputs)
        EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name.toStdString();
    EXPECT_EQ(items(combo(d, "CINSIYETI")), QStringList({QStringLiteral("Erkek"), QStringLiteral("Kadın")}));
    EXPECT_EQ(d.text(QStringLiteral("CINSIYETI")), QString());
    auto* number = d.findChild<QLineEdit*>(QStringLiteral("KIMLIKNO"));
    // The number is filled only by a search: read-only and skipped by Tab.
    EXPECT_TRUE(number->isReadOnly());
    EXPECT_FALSE(number->focusPolicy() & Qt::TabFocus);
}

TEST_F(TFTcKimlikNoTest, ListUpdateWritesBothFilesAndANewDialogLoadsThem) {
    TFTcKimlikNo first;
    // No list files yet, so both pickers start empty.
    EXPECT_EQ(combo(first, "IL")->count(), 0);
    EXPECT_EQ(combo(first, "ILCE")->count(), 0);

    service.answer(QStringLiteral("IlListesiGetir"),
                   ilXml({{6, QStringLiteral("ANKARA")}, {34, QStringLiteral("İSTANBUL")}}));
    service.answer(QStringLiteral("IlceListesiGetir"), ilceXml({{1130, QStringLiteral("ÇANKAYA"), 6},
                                                                {1421, QStringLiteral("KADIKÖY"), 34},
                                                                {1231, QStringLiteral("KEÇİÖREN"), 6}}));
    // The update asks for provinces and then districts; both files are written and the pickers
    // refill.
    button(first, "BtnGuncelle")->click();
    EXPECT_EQ(ui.texts(), QStringList());
    EXPECT_EQ(service.problems(), QStringList());
    EXPECT_EQ(service.operations(),
              QStringList({QStringLiteral("IlListesiGetir"), QStringLiteral("IlceListesiGetir")}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Il.txt"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Ilce.txt"))));
    EXPECT_EQ(items(combo(first, "IL")), QStringList({QStringLiteral("ANKARA"), QStringLiteral("İSTANBUL")}));
    // Only the first province's districts are offered: ÇANKAYA and KEÇİÖREN belong to code 6,
    // KADIKÖY to 34.
    EXPECT_EQ(items(combo(first, "ILCE")),
              QStringList({QStringLiteral("ÇANKAYA"), QStringLiteral("KEÇİÖREN")}));

    TFTcKimlikNo second;
    EXPECT_EQ(items(combo(second, "IL")),
              QStringList({QStringLiteral("ANKARA"), QStringLiteral("İSTANBUL")}));
    EXPECT_EQ(items(combo(second, "ILCE")),
              QStringList({QStringLiteral("ÇANKAYA"), QStringLiteral("KEÇİÖREN")}));
    // The second dialog loads all three districts from the file even though its picker shows two.
    EXPECT_EQ(second.lists().districts().size(), 3);
}

TEST_F(TFTcKimlikNoTest, FailedListUpdateShowsTheErrorAndKeepsListsAndFiles) {
    writeLists();
    QFile il(path(QStringLiteral("Il.txt")));
    ASSERT_TRUE(il.open(QIODevice::ReadOnly));
    const QByteArray before = il.readAll();
    il.close();

    TFTcKimlikNo d;
    service.answer(QStringLiteral("IlListesiGetir"), ilXml({{1, QStringLiteral("ADANA")}}));
    service.fault(QStringLiteral("IlceListesiGetir"), QStringLiteral("Servis geçici olarak kullanılamıyor"));
    // Provinces arrived but districts failed: updateLists returns false, the fault text is shown
    // as sent, and neither the pickers nor Il.txt take the new province list.
    EXPECT_FALSE(d.updateLists());
    EXPECT_EQ(errors(), QStringList(QStringLiteral("Servis geçici olarak kullanılamıyor")));
    EXPECT_EQ(items(combo(d, "IL")), QStringList({QStringLiteral("ANKARA"), QStringLiteral("İSTANBUL")}));
    ASSERT_TRUE(il.open(QIODevice::ReadOnly));
    EXPECT_EQ(il.readAll(), before);
}

TEST_F(TFTcKimlikNoTest, ChoosingAnotherProvinceChangesTheDistricts) {
    writeLists();
    TFTcKimlikNo d;
    // The first province is chosen on creation, and its first district with it (ÇANKAYA, code
    // 1130).
    EXPECT_EQ(d.text(QStringLiteral("IL")), QStringLiteral("ANKARA"));
    EXPECT_EQ(items(combo(d, "ILCE")), QStringList({QStringLiteral("ÇANKAYA"), QStringLiteral("KEÇİÖREN")}));
    EXPECT_EQ(d.districtCode(), 1130);

    combo(d, "IL")->setCurrentIndex(1);
    EXPECT_EQ(d.provinceCode(), 34);
    // Districts follow the file's order within the province: KADIKÖY before ADALAR.
    EXPECT_EQ(items(combo(d, "ILCE")), QStringList({QStringLiteral("KADIKÖY"), QStringLiteral("ADALAR")}));
    EXPECT_EQ(d.districtCode(), 1421);
    EXPECT_TRUE(d.selectDistrict(1103));
    EXPECT_EQ(d.text(QStringLiteral("ILCE")), QStringLiteral("ADALAR"));
    // selectDistrict only looks among the chosen province's districts.
    EXPECT_FALSE(d.selectDistrict(1130)); // a district of another province
}

TEST_F(TFTcKimlikNoTest, SearchByPersonalDataSendsCapitalsAndFillsTheRegistryFields) {
    writeLists();
    TFTcKimlikNo d;
    ASSERT_TRUE(d.selectProvince(34));
    ASSERT_TRUE(d.selectDistrict(1103));
    d.setText(QStringLiteral("ADI"), QStringLiteral("ali"));
    d.setText(QStringLiteral("SOYADI"), QStringLiteral("yılmaz ışık"));
    d.setText(QStringLiteral("BABAADI"), QStringLiteral("ismail"));
    d.setText(QStringLiteral("ANNEADI"), QStringLiteral("Ayşe"));
    d.setText(QStringLiteral("DOGUMYILI"), QStringLiteral(" 1980 "));
    d.setText(QStringLiteral("CINSIYETI"), QStringLiteral("Erkek"));
    d.setText(QStringLiteral("KIMLIKNO"), QStringLiteral("99999999999"));
    service.answer(kKisi, SampleKimlik().xml());

    button(d, "BtnKisiBul")->click();
    EXPECT_EQ(ui.texts(), QStringList());
    EXPECT_EQ(service.problems(), QStringList());
    ASSERT_EQ(service.operations(), QStringList(kKisi));
    // Names go out in capitals by Turkish rules, so "ismail" becomes "İSMAİL" and "ışık" becomes
    // "IŞIK"; the year is trimmed, and the number typed into KIMLIKNO is not sent.
    EXPECT_EQ(service.requests().last().values,
              (QMap<QString, QString>{{QStringLiteral("be/IlceKod"), QStringLiteral("1103")},
                                      {QStringLiteral("be/Ad"), QStringLiteral("ALİ")},
                                      {QStringLiteral("be/Soyad"), QStringLiteral("YILMAZ IŞIK")},
                                      {QStringLiteral("be/BabaAd"), QStringLiteral("İSMAİL")},
                                      {QStringLiteral("be/AnaAd"), QStringLiteral("AYŞE")},
                                      {QStringLiteral("be/Cinsiyet"), QStringLiteral("Erkek")},
                                      {QStringLiteral("be/DogumYil"), QStringLiteral("1980")}}));

    EXPECT_EQ(d.text(QStringLiteral("KIMLIKNO")), QStringLiteral("10000000146"));
    EXPECT_EQ(d.text(QStringLiteral("MAHALLE")), QStringLiteral("KIZILAY MAH."));
    EXPECT_EQ(d.text(QStringLiteral("CILTNO")), QStringLiteral("12"));
    EXPECT_EQ(d.text(QStringLiteral("AILESIRANO")), QStringLiteral("34"));
    EXPECT_EQ(d.text(QStringLiteral("SIRANO")), QStringLiteral("56"));
    // The inputs of the search stay as typed.
    EXPECT_EQ(d.text(QStringLiteral("ADI")), QStringLiteral("ali"));
    EXPECT_EQ(d.text(QStringLiteral("BABAADI")), QStringLiteral("ismail"));
    EXPECT_EQ(d.text(QStringLiteral("ILCE")), QStringLiteral("ADALAR"));
    // The busy state opened for the call is closed again after it.
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(TFTcKimlikNoTest, GenderAndEmptyInputsAsSent) {
    // Without lists no district is chosen: code 0.
    TFTcKimlikNo d;
    service.answer(kKisi, SampleKimlik().xml());
    // An empty gender is sent as Kadin, and Kadın loses its dotless ı; empty names are left out of
    // the request, while district and year go as 0.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QStringLiteral("Kadin")},
        {QStringLiteral("Erkek"), QStringLiteral("Erkek")},
        {QStringLiteral("Kadın"), QStringLiteral("Kadin")},
    };
    for (const auto& [chosen, sent] : cases) {
        SCOPED_TRACE(chosen.toStdString());
        d.setText(QStringLiteral("CINSIYETI"), chosen);
        EXPECT_EQ(d.text(QStringLiteral("CINSIYETI")), chosen);
        ASSERT_TRUE(d.searchByPersonalData());
        EXPECT_EQ(service.requests().last().values,
                  (QMap<QString, QString>{{QStringLiteral("be/IlceKod"), QStringLiteral("0")},
                                          {QStringLiteral("be/Cinsiyet"), sent},
                                          {QStringLiteral("be/DogumYil"), QStringLiteral("0")}}));
    }
    EXPECT_EQ(service.problems(), QStringList());
}

TEST_F(TFTcKimlikNoTest, SearchByRegistryDataFillsNamesBirthYearAndGender) {
    writeLists();
    TFTcKimlikNo d;
    // ANKARA is the default province, so KEÇİÖREN (1231) can be chosen without choosing a province
    // first.
    ASSERT_TRUE(d.selectDistrict(1231));
    d.setText(QStringLiteral("ADI"), QStringLiteral("ali"));
    d.setText(QStringLiteral("SOYADI"), QStringLiteral("yılmaz"));
    d.setText(QStringLiteral("CILTNO"), QStringLiteral("12"));
    d.setText(QStringLiteral("AILESIRANO"), QStringLiteral(" 34"));
    d.setText(QStringLiteral("SIRANO"), QStringLiteral("56"));
    SampleKimlik woman;
    woman.cinsiyet = QStringLiteral("Kadin");
    woman.anaAd = QStringLiteral("FATMA");
    service.answer(kKayit, woman.xml());

    button(d, "BtnKayitBul")->click();
    EXPECT_EQ(ui.texts(), QStringList());
    EXPECT_EQ(service.problems(), QStringList());
    // Here the names travel without the "be/" prefix, and " 34" is sent trimmed as 34 while the
    // field keeps its space.
    EXPECT_EQ(service.requests().last().values,
              (QMap<QString, QString>{{QStringLiteral("be/IlceKod"), QStringLiteral("1231")},
                                      {QStringLiteral("be/CiltKod"), QStringLiteral("12")},
                                      {QStringLiteral("be/AileSiraNo"), QStringLiteral("34")},
                                      {QStringLiteral("be/BireySiraNo"), QStringLiteral("56")},
                                      {QStringLiteral("Ad"), QStringLiteral("ALİ")},
                                      {QStringLiteral("Soyad"), QStringLiteral("YILMAZ")}}));
    EXPECT_EQ(d.text(QStringLiteral("KIMLIKNO")), QStringLiteral("10000000146"));
    EXPECT_EQ(d.text(QStringLiteral("BABAADI")), QStringLiteral("İSMAİL"));
    EXPECT_EQ(d.text(QStringLiteral("ANNEADI")), QStringLiteral("FATMA"));
    EXPECT_EQ(d.text(QStringLiteral("DOGUMYILI")), QStringLiteral("1980"));
    EXPECT_EQ(d.text(QStringLiteral("MAHALLE")), QStringLiteral("KIZILAY MAH."));
    // The answer's Kadin is shown as the picker's Kadın.
    EXPECT_EQ(d.text(QStringLiteral("CINSIYETI")), QStringLiteral("Kadın"));
    EXPECT_EQ(d.text(QStringLiteral("AILESIRANO")), QStringLiteral(" 34"));

    service.answer(kKayit, SampleKimlik().xml());
    // A second answer with the sample's default gender replaces the earlier one: each search sets
    // the gender anew.
    ASSERT_TRUE(d.searchByRegistryData());
    EXPECT_EQ(d.text(QStringLiteral("CINSIYETI")), QStringLiteral("Erkek"));
}

TEST_F(TFTcKimlikNoTest, SearchByRegistryDataRejectsNonNumbers) {
    TFTcKimlikNo d;
    d.setText(QStringLiteral("KIMLIKNO"), QStringLiteral("10000000146"));
    const std::vector<std::array<const char*, 3>> cases = {
        {"", "34", "56"}, {"12", "3a", "56"}, {"12", "34", "5.6"}, {"on iki", "34", "56"}, {"12", "34", " "}};
    for (const auto& [cilt, aile, sira] : cases) {
        SCOPED_TRACE(std::string(cilt) + "/" + aile + "/" + sira);
        ui.clear();
        d.setText(QStringLiteral("CILTNO"), QString::fromUtf8(cilt));
        d.setText(QStringLiteral("AILESIRANO"), QString::fromUtf8(aile));
        d.setText(QStringLiteral("SIRANO"), QString::fromUtf8(sira));
        button(d, "BtnKayitBul")->click();
        EXPECT_EQ(errors(), QStringList(QStringLiteral("Geçersiz girdi bilgileri")));
        EXPECT_EQ(d.text(QStringLiteral("KIMLIKNO")), QStringLiteral("10000000146"));
    }
    // None of the refused inputs reached the service.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TFTcKimlikNoTest, FaultShowsItsTextAndChangesOnlyWhatTheSearchEmpties) {
    writeLists();
    TFTcKimlikNo d;
    d.show();
    fillInputs(d);
    const auto before = texts(d);
    service.fault(kKisi, QStringLiteral("Kişi bilgileri doğrulanamadı"));
    service.fault(kKayit, QStringLiteral("Kayıt bulunamadı"));

    // The search by personal data empties the number first.
    EXPECT_FALSE(d.searchByPersonalData());
    auto expected = before;
    expected[QStringLiteral("KIMLIKNO")] = QString();
    EXPECT_EQ(texts(d), expected);

    // The search by registry data keeps it.
    d.setText(QStringLiteral("CILTNO"), QStringLiteral("12"));
    d.setText(QStringLiteral("AILESIRANO"), QStringLiteral("34"));
    d.setText(QStringLiteral("SIRANO"), QStringLiteral("56"));
    d.setText(QStringLiteral("KIMLIKNO"), QStringLiteral("10000000146"));
    expected = texts(d);
    // The registry search keeps the earlier number when it fails.
    button(d, "BtnKayitBul")->click();
    EXPECT_EQ(texts(d), expected);

    EXPECT_EQ(errors(), QStringList({QStringLiteral("Kişi bilgileri doğrulanamadı"),
                                     QStringLiteral("Kayıt bulunamadı")}));
    EXPECT_EQ(service.problems(), QStringList());
    EXPECT_TRUE(d.isVisible());
    // Faults do not close the dialog: it stays visible with no result.
    EXPECT_EQ(d.result(), 0);
}

TEST_F(TFTcKimlikNoTest, RefusedConnectionShowsItsTextAndKeepsAnEarlierNumber) {
    writeLists();
    TFTcKimlikNo d;
    d.setText(QStringLiteral("ADI"), QStringLiteral("ali"));
    service.answer(kKisi, SampleKimlik().xml());
    ASSERT_TRUE(d.searchByPersonalData());
    ASSERT_EQ(d.text(QStringLiteral("KIMLIKNO")), QStringLiteral("10000000146"));
    const auto found = texts(d);

    // With the fake closed, the next call's connection is refused.
    service.close();
    button(d, "BtnKayitBul")->click();
    EXPECT_EQ(texts(d), found);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(kTransport)) << errors()[0].toStdString();
    // The system's own wording, which contains "refused", follows the prefix.
    EXPECT_TRUE(errors()[0].contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << errors()[0].toStdString();

    // The search by personal data loses only the number.
    button(d, "BtnKisiBul")->click();
    auto expected = found;
    expected[QStringLiteral("KIMLIKNO")] = QString();
    EXPECT_EQ(texts(d), expected);
    EXPECT_EQ(errors().size(), 2);
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(TFTcKimlikNoTest, NonNumericBirthYearEndsTheSearchWithTheConversionText) {
    TFTcKimlikNo d;
    d.setText(QStringLiteral("KIMLIKNO"), QStringLiteral("10000000146"));
    d.setText(QStringLiteral("DOGUMYILI"), QStringLiteral("19x0"));
    button(d, "BtnKisiBul")->click();
    EXPECT_EQ(errors(), QStringList(QStringLiteral("'19x0' geçerli bir tam sayı değil.")));
    // The number is emptied before the year is converted, so it is lost even though nothing was
    // sent.
    EXPECT_EQ(d.text(QStringLiteral("KIMLIKNO")), QString());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TFTcKimlikNoTest, SlowServiceHitsTheTimeLimitWhileTheDialogStaysQuiet) {
    // A one-second limit keeps the wait short; silence makes the fake take the request and never
    // answer.
    sdm->WriteConfig(kSection, QStringLiteral("Zaman Aşımı (sn)"), QStringLiteral("1"));
    writeLists();
    TFTcKimlikNo d;
    d.show();
    fillInputs(d);
    const auto before = texts(d);
    service.silence(kKisi);

    int busyDuringCall = -1;
    bool dialogBusy = false;
    // Runs while the dialog waits for the answer; every button is clicked then, and the request
    // count, visibility and result below show that none of them acted.
    service.onRequest = [&](const FakeKpsService::Request&) {
        busyDuringCall = ui.busyDepth();
        dialogBusy = d.busy();
        // Buttons pressed while the call waits do nothing.
        button(d, "BtnKisiBul")->click();
        button(d, "BtnKayitBul")->click();
        button(d, "BtnGuncelle")->click();
        button(d, "BtnFormaAktar")->click();
        button(d, "BtnKapat")->click();
    };
    EXPECT_FALSE(d.searchByPersonalData());
    // Reset so later requests do not run the clicks again.
    service.onRequest = nullptr;

    EXPECT_EQ(busyDuringCall, 1);
    EXPECT_TRUE(dialogBusy);
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_EQ(service.requests().size(), 1);
    // The time limit is named in seconds from the configuration.
    EXPECT_EQ(errors(), QStringList(kTransport + QStringLiteral("servis 1 saniye içinde yanıt vermedi.")));
    auto expected = before;
    expected[QStringLiteral("KIMLIKNO")] = QString();
    EXPECT_EQ(texts(d), expected);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);

    // The dialog works again afterwards.
    service.answer(kKisi, SampleKimlik().xml());
    EXPECT_TRUE(d.searchByPersonalData());
    EXPECT_EQ(d.text(QStringLiteral("KIMLIKNO")), QStringLiteral("10000000146"));
}

// Counts the Enter keys that reach the object it watches.
class EnterCounter : public QObject {
public:
    // Counts Return and Enter presses only; returning false lets every event continue to the
    // dialog as usual.
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) ++count;
        }
        return false;
    }
};

TEST_F(TFTcKimlikNoTest, EnterMovesToTheNextControl) {
    writeLists();
    TFTcKimlikNo d;
    EnterCounter reachedDialog;
    d.installEventFilter(&reachedDialog);
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    // Pairs of control and the one Enter should move to; CINSIYETI and SIRANO lead to their search
    // buttons, yet no search runs.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"ADI", "SOYADI"},      {"SOYADI", "IL"},           {"IL", "ILCE"},
        {"BABAADI", "ANNEADI"}, {"DOGUMYILI", "CINSIYETI"}, {"CINSIYETI", "BtnKisiBul"},
        {"MAHALLE", "CILTNO"},  {"SIRANO", "BtnKayitBul"},
    };
    for (const auto& [from, to] : cases) {
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            SCOPED_TRACE(std::string(from) + " key " + std::to_string(key));
            QWidget* source = d.findChild<QWidget*>(QString::fromLatin1(from));
            ASSERT_NE(source, nullptr);
            source->setFocus(Qt::OtherFocusReason);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(source, &press);
            ASSERT_NE(d.focusWidget(), nullptr);
            EXPECT_EQ(d.focusWidget()->objectName(), QString::fromLatin1(to));
        }
    }
    // The key is not passed on to the dialog.
    EXPECT_EQ(reachedDialog.count, 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TFTcKimlikNoTest, FormaAktarAcceptsAndKapatCancels) {
    const std::vector<std::pair<const char*, int>> cases = {{"BtnFormaAktar", int(QDialog::Accepted)},
                                                            {"BtnKapat", int(QDialog::Rejected)}};
    for (const auto& [name, result] : cases) {
        SCOPED_TRACE(name);
        TFTcKimlikNo d;
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20; the callback clicks the button inside the running dialog and returns the
        // result that click set.
        ui.answerDialog([&, name = name](QDialog& shown) {
            button(d, name)->click();
            return shown.result();
        });
        EXPECT_EQ(interaction().execDialog(d), result);
    }
    EXPECT_EQ(ui.unexpected(), QStringList());
}

TEST_F(TFTcKimlikNoTest, UnreadableListLinesAreReportedOnCreation) {
    writeLists();
    QFile il(path(QStringLiteral("Il.txt")));
    // One line that cannot be read is appended to an otherwise valid province file.
    ASSERT_TRUE(il.open(QIODevice::Append));
    il.write("bozuk satır\n");
    il.close();
    TFTcKimlikNo d;
    // The warning counts skipped lines; the two valid provinces still load.
    EXPECT_EQ(ui.messages(MsgIcon::Warning),
              QStringList(QStringLiteral("Il.txt dosyasında okunamayan 1 satır atlandı.")));
    EXPECT_EQ(combo(d, "IL")->count(), 2);
}

TEST_F(TFTcKimlikNoTest, EveryQueryToTheServiceIsWrittenToTheIdentityAccessLog) {
    writeLists();
    sdm->UserCode = QStringLiteral("ONB");
    TFTcKimlikNo d;
    // The guest number is written into each log row.
    d.guestNumber = 42;
    ASSERT_TRUE(d.selectDistrict(1231));
    service.answer(kKisi, SampleKimlik().xml());
    service.answer(kKayit, SampleKimlik().xml());
    ASSERT_TRUE(d.searchByPersonalData());
    d.setText(QStringLiteral("CILTNO"), QStringLiteral("12"));
    d.setText(QStringLiteral("AILESIRANO"), QStringLiteral("34"));
    d.setText(QStringLiteral("SIRANO"), QStringLiteral("56"));
    ASSERT_TRUE(d.searchByRegistryData());
    // A query refused before it is sent reaches nobody's data: no row.
    d.setText(QStringLiteral("SIRANO"), QStringLiteral("x"));
    EXPECT_FALSE(d.searchByRegistryData());
    ui.clear();
    // Two queries reached the service, so two rows; the refused third adds none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIKERISIM").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KIMLIKERISIM WHERE ISLEM='Kimlik Sorgusu' AND MID=42 AND "
                     "KULLANICI='ONB' AND BILGISAYAR=" +
                     QuoteSQL(sdm->ComputerName) + " AND ZAMAN IS NOT NULL")
                  .toInt(),
              2);
    // The first row, ordered by its id, records the search by personal data.
    EXPECT_EQ(scalar("SELECT RAPOR FROM KIMLIKERISIM ORDER BY KIMLIKERISIMID").toString(),
              "Kimlik bilgileriyle T.C. Kimlik No sorgusu");
}

} // namespace
} // namespace tavio::test
