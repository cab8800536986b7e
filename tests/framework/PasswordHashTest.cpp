/*
 * Tests the password hash helpers. hashPassword gives a dollar-separated text with a fixed prefix,
 * the iteration count, a salt and a digest, and verifyPassword accepts only the exact original
 * text. Stored values without the full prefix are compared as plain text, while values with the
 * prefix but a damaged field never match. The fixture test writes both values of the plain-text
 * setting and checks that storedPassword still yields a hash at PasswordHashIterations.
 */
#include "framework/rights/PasswordHash.h"
#include "common/SessionFixture.h"

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

TEST(PasswordHash, HashCarriesPrefixIterationsSaltAndVerifies) {
    const QString h = hashPassword(QStringLiteral("GİZLİ1"), 1000);
    ASSERT_TRUE(h.startsWith(QStringLiteral("$tavio$pbkdf2-sha256$1000$")));
    EXPECT_TRUE(isPasswordHash(h));
    // The leading dollar sign yields an empty first field, so the five named fields split into six
    // parts.
    EXPECT_EQ(h.split(u'$').size(), 6);
    EXPECT_LE(h.size(), 128); // fits USER.SIFRESI
    EXPECT_TRUE(verifyPassword(h, QStringLiteral("GİZLİ1")));
    EXPECT_FALSE(verifyPassword(h, QStringLiteral("GIZLI1")));
    EXPECT_FALSE(verifyPassword(h, QString()));
    // Salted: the same password never gives the same text twice.
    EXPECT_NE(hashPassword(QStringLiteral("GİZLİ1"), 1000), h);
}

// An empty stored value matches only an empty typed one, and letter case matters.
TEST(PasswordHash, PlainValuesOfTheSuiteAreComparedAsText) {
    struct Case {
        const char* stored;
        const char* typed;
        bool ok;
    } cases[] = {
        {"", "", true},   {"1234", "1234", true}, {"1234", "12345", false},      {"1234", "", false},
        {"", "X", false}, {"abc", "ABC", false},  {"$tavio$x", "$tavio$x", true}}; // without the full prefix:
                                                                                   // plain text
    for (const Case& c : cases)
        EXPECT_EQ(verifyPassword(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed)), c.ok)
            << c.stored << " / " << c.typed;
}

TEST(PasswordHash, DamagedHashesNeverMatch) {
    const QString good = hashPassword(QStringLiteral("PAROLA"), 1000);
    QStringList parts = good.split(u'$'); // "", "tavio", "pbkdf2-sha256", iterations, salt, hash
    ASSERT_EQ(parts.size(), 6);
    const auto with = [&](int index, const QString& value) {
        QStringList p = parts;
        p[index] = value;
        return p.join(u'$');
    };
    // Each entry breaks one field of a valid hash: a zero, non-numeric or huge iteration count, an
    // invalid or empty salt, a digest that is too short, an extra field, or a valid count that
    // differs from the one the digest was made with.
    const QString damaged[] = {
        with(3, QStringLiteral("0")),
        with(3, QStringLiteral("x")),
        with(3, QStringLiteral("2000000000")), // would run for hours
        with(4, QStringLiteral("!!!")),
        with(4, QString()),
        with(5, QStringLiteral("QUJD")), // wrong length
        with(5, parts[5].left(10)),
        good + QStringLiteral("$extra"),
        with(3, QStringLiteral("1001")), // other iteration count: other hash
    };
    for (const QString& d : damaged)
        EXPECT_FALSE(verifyPassword(d, QStringLiteral("PAROLA"))) << d.toStdString();
    // The damaged value is not taken for plain text either.
    EXPECT_FALSE(verifyPassword(with(4, QStringLiteral("!!!")), with(4, QStringLiteral("!!!"))));
}

class StoredPassword : public SessionFixture {};

TEST_F(StoredPassword, AlwaysHashedWhateverTheSuiteSetting) {
    startSession();
    for (const char* plainSetting : {"0", "1"}) {
        sdm->WriteConfig("Yetkilendirme", QStringLiteral("Şifreleri Açık Metin Sakla"),
                         QString::fromLatin1(plainSetting));
        const QString hashed = storedPassword(QStringLiteral("ŞİFRE"));
        EXPECT_TRUE(isPasswordHash(hashed)) << plainSetting;
        // The count embedded in the stored hash is PasswordHashIterations, not the 1000 the tests
        // above pass in.
        EXPECT_TRUE(hashed.contains(QStringLiteral("$") + QString::number(PasswordHashIterations) +
                                    QStringLiteral("$")));
        EXPECT_TRUE(verifyPassword(hashed, QStringLiteral("ŞİFRE")));
    }
    // An empty password is stored as empty text rather than as a hash of nothing.
    EXPECT_TRUE(storedPassword(QString()).isEmpty());
}

} // namespace
