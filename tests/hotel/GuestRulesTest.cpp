// Rules of the guest register that need no screen, and the identity number's check digits.
#include "hotel/GuestRules.h"
#include "police/IdentityNumber.h"

#include <gtest/gtest.h>

using namespace tavio;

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
        if (!*c.rule)
            EXPECT_TRUE(message.isEmpty()) << c.number << ": " << message.toStdString();
        else
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.rule)))
                << c.number << ": " << message.toStdString();
    }
}

TEST(GuestRules, FullNameBothWaysAndKeptWhenEmpty) {
    EXPECT_EQ(composeFullName(QStringLiteral(" AHMET "), QStringLiteral("YILMAZ "), true, {}),
              QStringLiteral("YILMAZ AHMET"));
    EXPECT_EQ(composeFullName(QStringLiteral("AHMET"), QStringLiteral("YILMAZ"), false, {}),
              QStringLiteral("AHMET YILMAZ"));
    EXPECT_EQ(composeFullName(QStringLiteral("  "), QString(), true, QStringLiteral("ESKİ AD")),
              QStringLiteral("ESKİ AD"));
    EXPECT_EQ(composeFullName(QString(), QStringLiteral("CAN"), false, {}), QStringLiteral(" CAN"));
}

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
    for (const auto& c : cases)
        EXPECT_EQ(guestDisplayName(QString::fromUtf8(c.ad), QString::fromUtf8(c.soyad),
                                   QString::fromUtf8(c.adi), c.surnameFirst),
                  QString::fromUtf8(c.shown))
            << c.ad << "|" << c.soyad << "|" << c.adi;
    EXPECT_TRUE(lacksName(QStringLiteral(" "), QString(), QString()));
    EXPECT_FALSE(lacksName(QString(), QString(), QStringLiteral("ESKİ AD")));
}

TEST(GuestRules, BillingCopyKeepsANameAndBlackListWinsOverGroup) {
    const auto copy = [](const QString& funvan) {
        return billingCopy(QStringLiteral("Bağdat Cad. 5"), QStringLiteral("KADIKÖY"),
                           QStringLiteral("İSTANBUL"), QStringLiteral("TÜRKİYE"), QStringLiteral("AHMET"),
                           QStringLiteral("YILMAZ"), funvan);
    };
    const BillingAddress kept = copy(QStringLiteral("ACME LTD"));
    EXPECT_EQ(kept.fadres1, QStringLiteral("Bağdat Cad. 5"));
    EXPECT_EQ(kept.fadres2, QStringLiteral("KADIKÖY İSTANBUL TÜRKİYE"));
    EXPECT_EQ(kept.funvan, QStringLiteral("ACME LTD"));
    EXPECT_EQ(copy(QString()).funvan, QStringLiteral("AHMET YILMAZ"));

    EXPECT_EQ(guestRowLook(true, QStringLiteral("VIP")), GuestRowLook::BlackListed);
    EXPECT_EQ(guestRowLook(false, QStringLiteral("VIP")), GuestRowLook::Grouped);
    EXPECT_EQ(guestRowLook(false, QStringLiteral("   ")), GuestRowLook::Plain);
}
