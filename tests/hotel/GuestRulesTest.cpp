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

TEST(GuestRules, SplitAtFirstBlank) {
    EXPECT_EQ(splitAtFirstBlank(QStringLiteral("AHMET CAN YILMAZ")),
              std::make_pair(QStringLiteral("AHMET"), QStringLiteral("CAN YILMAZ")));
    EXPECT_EQ(splitAtFirstBlank(QStringLiteral("YILMAZ")),
              std::make_pair(QString(), QStringLiteral("YILMAZ")));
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
