// Rules of the guest register that need no screen, and the identity number's check digits.
#include "hotel/GuestRules.h"
#include "GuestFixture.h"
#include "framework/data/TDDSet.h"
#include "platform/Errors.h"
#include "police/IdentityNumber.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace tavio;

// By the well-known T.C. rule the tenth digit is (7 × sum of digits 1,3,5,7,9 − sum of digits
// 2,4,6,8) mod 10 and the eleventh is the sum of the first ten mod 10; for 10000000146 that gives
// (7×2−0) mod 10 = 4 and (1+1+4) mod 10 = 6, and for 12345678950 it gives (7×25−20) mod 10 = 5 and
// 50 mod 10 = 0.
TEST(IdentityNumber, CheckDigitsAsATable) {
    struct Case {
        const char* number;
        const char* rule; // a part of the message; empty: sound
    };
    const Case cases[] = {
        {"10000000146", ""},
        {" 10000000146 ", ""}, // blanks around are ignored
        {"12345678950", ""},
        {"10000000156", "10. hane"}, // wrong tenth digit
        {"10000000147", "11. hane"}, // wrong eleventh digit
        {"01234567890", "0 ile başlayamaz"},
        {"1000000014", "11 haneli olmalıdır (girilen 10 hane)"},
        {"1000000014A", "yalnız rakamlardan"},
        {"", "11 haneli"},
    };
    for (const Case& c : cases) {
        const QString message = tcKimlikNoError(QString::fromUtf8(c.number));
        // A rule starting with its terminating zero means the number must pass with an empty
        // message; otherwise the message need only contain the fragment, so wording around it may
        // change.
        if (!*c.rule)
            EXPECT_TRUE(message.isEmpty()) << c.number << ": " << message.toStdString();
        else
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.rule)))
                << c.number << ": " << message.toStdString();
    }
}

// The third argument picks surname-first order, and the fourth is the name already stored; both
// parts are trimmed before joining.
TEST(GuestRules, FullNameBothWaysAndKeptWhenEmpty) {
    EXPECT_EQ(composeFullName(QStringLiteral(" AHMET "), QStringLiteral("YILMAZ "), true, {}),
              QStringLiteral("YILMAZ AHMET"));
    EXPECT_EQ(composeFullName(QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), false, {}),
              QStringLiteral("AHMET YILMAZ"));
    // Only when both parts are blank is the stored name returned unchanged.
    EXPECT_EQ(composeFullName(QStringLiteral("  "), QString(), true, QStringLiteral("ESKİ AD")),
              QStringLiteral("ESKİ AD"));
    // One empty part does not fall back to the stored name: the joining blank stays, so an empty
    // first name yields " CAN".
    EXPECT_EQ(composeFullName(QString(), QStringLiteral("CAN"), false, {}), QStringLiteral(" CAN"));
}

// A name is composed only when both parts are non-blank; otherwise the stored full name is shown
// as it is, whatever its order or case.
TEST(GuestRules, ShownNameComposedInTheRegistersOrderOnlyFromBothParts) {
    const struct {
        const char *ad, *soyad, *adi;
        bool surnameFirst;
        const char* shown;
    } cases[] = {
        {"John", "Evans", "John Evans", true, "Evans John"},
        {"John", "Evans", "EVANS JOHN", false, "John Evans"},
        {" Ali ", "Şen ", "", true, "Şen Ali"},
        {"", "Evans", "John Evans", true, "John Evans"},
        {"Mary", "  ", "MARY SMITH", true, "MARY SMITH"},
        {"", "", "İNCİ IŞIK", false, "İNCİ IŞIK"},
    };
    // Each failure prints the three inputs split by bars, so a blank or spaced part stays visible
    // in the output.
    for (const auto& c : cases)
        EXPECT_EQ(guestDisplayName(QString::fromUtf8(c.ad), QString::fromUtf8(c.soyad),
                                   QString::fromUtf8(c.adi), c.surnameFirst),
                  QString::fromUtf8(c.shown))
            << c.ad << "|" << c.soyad << "|" << c.adi;
    // Blank-only text counts as missing, so a single space with no other name is still a lack.
    EXPECT_TRUE(lacksName(QStringLiteral(" "), QString(), QString()));
    // A stored full name alone is enough, even with both parts empty.
    EXPECT_FALSE(lacksName(QString(), QString(), QStringLiteral("ESKİ AD")));
}

TEST(GuestRules, BillingCopyKeepsANameAndBlackListWinsOverGroup) {
    // Only the company title varies; address and name parts stay fixed for every call.
    const auto copy = [](const QString& funvan) {
        return billingCopy(QStringLiteral("Bağdat Cad. 5"), QStringLiteral("KADIKÖY"),
                           QStringLiteral("İSTANBUL"), QStringLiteral("TÜRKİYE"), QStringLiteral("AHMET"),
                           QStringLiteral("YILMAZ"), funvan);
    };
    const BillingAddress kept = copy(QStringLiteral("ACME LTD"));
    EXPECT_EQ(kept.fadres1, QStringLiteral("Bağdat Cad. 5"));
    // District, city and country are joined with single blanks into the second address line.
    EXPECT_EQ(kept.fadres2, QStringLiteral("KADIKÖY İSTANBUL TÜRKİYE"));
    EXPECT_EQ(kept.funvan, QStringLiteral("ACME LTD"));
    // An empty company title is replaced by the first name, then the surname.
    EXPECT_EQ(copy(QString()).funvan, QStringLiteral("AHMET YILMAZ"));

    // Black-listing wins even when a group is also set.
    EXPECT_EQ(guestRowLook(true, QStringLiteral("VIP")), GuestRowLook::BlackListed);
    EXPECT_EQ(guestRowLook(false, QStringLiteral("VIP")), GuestRowLook::Grouped);
    // A group made only of blanks counts as no group.
    EXPECT_EQ(guestRowLook(false, QStringLiteral("   ")), GuestRowLook::Plain);
}

namespace {

// The register's rules on a guest record of a real database, without the form.
class GuestRecordRules : public tavio::test::GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        // Guest 1 carries 10000000146, the valid number from the table test, so the identity
        // searches below have something to find.
        guest(1, QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), QStringLiteral("VATNO='10000000146'"));
        guest(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"));
        // The table name is set before opening, since opening reads from it.
        guests.eTableName = QStringLiteral("MISAFIR");
        guests.open();
    }
    void TearDown() override {
        guests.close();
        GuestFixture::TearDown();
    }
    TDDSet guests;
};

// With no settings written, a new row gets nationality TC, gender E, title Bay, no black-list flag
// and zero for every stay counter.
TEST_F(GuestRecordRules, NewGuestTakesTheRegistersDefaults) {
    guests.append();
    fillNewGuest(guests);
    EXPECT_EQ(guests.fieldByName(u"UYRUK").asString(), QStringLiteral("TC"));
    EXPECT_EQ(guests.fieldByName(u"CINSIYETI").asString(), QStringLiteral("E"));
    EXPECT_EQ(guests.fieldByName(u"KUNVAN").asString(), QStringLiteral("Bay"));
    EXPECT_FALSE(variantBool(guests.fieldByName(u"KARALISTE").value()));
    for (const char16_t* f : {u"GELISSAYISI", u"GELIR", u"GECELEMESAYISI", u"IPTALSAYISI", u"NOSHOWSAYISI"})
        EXPECT_EQ(guests.fieldByName(f).asInteger(), 0);
    // Cancelling drops the unsaved row, so the table keeps its two guests and the next append
    // starts fresh.
    guests.cancel();

    // Defaults are read from the "Misafir" settings section, so writing these keys changes what
    // the next new row gets.
    sdm->WriteConfig(QStringLiteral("Misafir"), QStringLiteral("Standart Misafir Uyruk"),
                     QStringLiteral("DE"));
    sdm->WriteConfig(QStringLiteral("Misafir"), QStringLiteral("Cinsiyet Erkek/Kadın"), QStringLiteral("K"));
    sdm->WriteConfig(QStringLiteral("Misafir"), QStringLiteral("Bay / Bayan / Mr / Ms"),
                     QStringLiteral("Ms"));
    guests.append();
    fillNewGuest(guests);
    EXPECT_EQ(guests.fieldByName(u"UYRUK").asString(), QStringLiteral("DE"));
    EXPECT_EQ(guests.fieldByName(u"CINSIYETI").asString(), QStringLiteral("K"));
    EXPECT_EQ(guests.fieldByName(u"KUNVAN").asString(), QStringLiteral("Ms"));
    guests.cancel();
}

// prepareGuestSave trims the name parts and recomposes the full name in the order its second
// argument gives; it throws an Error when the record cannot be kept.
TEST_F(GuestRecordRules, SaveTrimsComposesAndRefusesWhatCannotBeKept) {
    guests.append();
    const auto set = [&](const char16_t* field, const QString& value) {
        guests.fieldByName(field).setValue(value);
    };
    set(u"AD", QStringLiteral(" Can "));
    set(u"SOYAD", QStringLiteral("Öz  "));
    prepareGuestSave(guests, true);
    EXPECT_EQ(guests.fieldByName(u"AD").asString(), QStringLiteral("Can"));
    EXPECT_EQ(guests.fieldByName(u"SOYAD").asString(), QStringLiteral("Öz"));
    EXPECT_EQ(guests.fieldByName(u"ADI").asString(), QStringLiteral("Öz Can"));
    // Calling again with the other order rewrites the full name from the already trimmed parts.
    prepareGuestSave(guests, false);
    EXPECT_EQ(guests.fieldByName(u"ADI").asString(), QStringLiteral("Can Öz"));

    set(u"VATNO", QStringLiteral("10000000147"));
    try {
        prepareGuestSave(guests, true);
        ADD_FAILURE() << "a wrong identity number was saved";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("11. hane"))) << e.message().toStdString();
    }
    set(u"VATNO", QString());
    for (const char16_t* f : {u"AD", u"SOYAD", u"ADI"})
        set(f, QStringLiteral("  "));
    try {
        prepareGuestSave(guests, true);
        ADD_FAILURE() << "a guest without a name was saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), guestNoNameText());
    }
    // guestSaveGap reports the gap without throwing.
    EXPECT_EQ(guestSaveGap(guests), GuestSaveGap::Name);
    set(u"ADI", QStringLiteral("ESKİ AD"));
    set(u"UYRUK", QStringLiteral(" "));
    EXPECT_EQ(guestSaveGap(guests), GuestSaveGap::Nationality);
    set(u"UYRUK", QStringLiteral("TC"));
    EXPECT_EQ(guestSaveGap(guests), GuestSaveGap::None);
    guests.cancel();
}

// The refusal depends only on whether REZKISI holds a row with the guest's number.
TEST_F(GuestRecordRules, AGuestWithReservationsIsNotDeleted) {
    EXPECT_NO_THROW(checkGuestDeletable(1));
    // A reservation row for guest 1 alone; guest 2 stays deletable below.
    exec(QStringLiteral("INSERT INTO REZKISI (MID) VALUES (1)"));
    try {
        checkGuestDeletable(1);
        ADD_FAILURE() << "a guest with reservations could be deleted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bu Misafire Ait Rezervasyon Kayıtları Var; Silinemez"));
    }
    EXPECT_NO_THROW(checkGuestDeletable(2));
}

// The third argument is a guest number to leave out, so a record is not found as its own
// duplicate; 0 means no match.
TEST_F(GuestRecordRules, AnotherGuestOfTheSameNameOrNumberIsFound) {
    EXPECT_EQ(findSameName(QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), 0).mid, 1);
    EXPECT_EQ(findSameName(QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), 1).mid, 0);
    // A quote inside the name must neither match nor raise an error, which the empty list of
    // unexpected dialogs at the end confirms.
    EXPECT_EQ(findSameName(QStringLiteral("AY'ŞE"), QStringLiteral("KAYA"), 0).mid, 0);
    // Blanks around the number are ignored, as in the table test.
    const GuestMatch byNumber = findSameIdentity(QStringLiteral(" 10000000146 "), 2);
    EXPECT_EQ(byNumber.mid, 1);
    // The question shows the stored name surname first, with the guest's number.
    EXPECT_EQ(
        sameIdentityQuestion(byNumber),
        QStringLiteral("Bu T.C. Kimlik No İle Kayıtlı Bir Misafir Var: YILMAZ AHMET (Misafir No 1). Bu Kayda "
                       "Gitmek İster misiniz ?"));
    EXPECT_EQ(findSameIdentity(QStringLiteral("10000000146"), 1).mid, 0);
    // A blank number searches nothing and returns 0.
    EXPECT_EQ(findSameIdentity(QStringLiteral("  "), 2).mid, 0);
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
}

TEST_F(GuestRecordRules, TheIdentityLookupsAnswerGoesOntoTheGuestsFields) {
    const QHash<QString, QString> answer = {{"ADI", "MEHMET"},      {"SOYADI", "DEMİR"},  {"BABAADI", "ALİ"},
                                            {"ANNEADI", ""},        {"IL", "ANKARA"},     {"ILCE", "ÇANKAYA"},
                                            {"CILTNO", "12"},       {"AILESIRANO", "34"}, {"SIRANO", "56"},
                                            {"MAHALLE", "KIZILAY"}, {"CINSIYETI", "E"}};
    // Guest 1 is edited in place, so fields it already holds can be overwritten or cleared.
    guests.first();
    guests.edit();
    // A mother's name set first makes it visible that the empty answer for ANNEADI clears it.
    guests.fieldByName(u"ANNEADI").setValue(QStringLiteral("FATMA"));
    // The lookup function receives each answer key, so the map here stands for the service's
    // reply; the number given goes into VATNO.
    takeIdentityAnswer(guests, QStringLiteral("12345678950"),
                       [&](const QString& c) { return answer.value(c); });
    // Answer keys map to differently named fields, e.g. IL to NKOIL and CILTNO to NCILT.
    const std::pair<const char16_t*, const char*> expected[] = {
        {u"VATNO", "12345678950"}, {u"AD", "MEHMET"},          {u"SOYAD", "DEMİR"}, {u"BABAADI", "ALİ"},
        {u"NKOIL", "ANKARA"},      {u"NKOILCE", "ÇANKAYA"},    {u"NCILT", "12"},    {u"NAILESIRA", "34"},
        {u"NSIRANO", "56"},        {u"NKOMAHALLE", "KIZILAY"}, {u"CINSIYETI", "E"}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(guests.fieldByName(field).asString(), QString::fromUtf8(value))
            << QString::fromUtf16(field).toStdString();
    // An empty answer clears what the guest had.
    EXPECT_TRUE(guests.fieldByName(u"ANNEADI").isNull());
    // Cancelling leaves guest 1 as stored for later tests.
    guests.cancel();
}

} // namespace
