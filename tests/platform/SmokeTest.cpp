/*
 * Checks that an Error gives back its Turkish text from both message() and what().
 */
#include "platform/Errors.h"
#include <gtest/gtest.h>

TEST(Errors, CarriesTurkishText) {
    tavio::Error e(QStringLiteral("Şifreniz Hatalı"));
    EXPECT_EQ(e.message(), QStringLiteral("Şifreniz Hatalı"));
    EXPECT_STREQ(e.what(), "Şifreniz Hatalı");
}
