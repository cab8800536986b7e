/*
 * Checks the conversions between QString and the two single-byte Turkish code pages, Windows-1254
 * and OEM 857. Each Turkish letter must map to its byte in both directions, any character a page
 * lacks must become a single '?', and whole texts and all 256 byte values must round-trip. The
 * tests call only the free functions toCp1254, toOem857, fromCp1254, fromOem857 and appendCp1254,
 * so they share no state and can run in any order.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace tavio;

TEST(CodePage, TurkishLettersMapToTheirBytes) {
    struct Case {
        char16_t letter;
        unsigned char cp1254;
        unsigned char oem857;
    } cases[] = {
        {u'ş', 0xFE, 0x9F}, {u'Ş', 0xDE, 0x9E}, {u'ğ', 0xF0, 0xA7}, {u'Ğ', 0xD0, 0xA6},
        {u'ı', 0xFD, 0x8D}, {u'İ', 0xDD, 0x98}, {u'ç', 0xE7, 0x87}, {u'Ç', 0xC7, 0x80},
        {u'ö', 0xF6, 0x94}, {u'Ö', 0xD6, 0x99}, {u'ü', 0xFC, 0x81}, {u'Ü', 0xDC, 0x9A},
    };
    // Each letter is checked in all four directions. SCOPED_TRACE puts the letter into any failure
    // message, so a wrong byte points at one row of the table.
    for (const Case& c : cases) {
        const QString s(QChar(c.letter));
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(toCp1254(s), QByteArray(1, char(c.cp1254)));
        EXPECT_EQ(toOem857(s), QByteArray(1, char(c.oem857)));
        EXPECT_EQ(fromCp1254(QByteArray(1, char(c.cp1254))), s);
        EXPECT_EQ(fromOem857(QByteArray(1, char(c.oem857))), s);
    }
    // The euro sign is in Windows-1254, but OEM 857 lacks it and turns it into '?' in the next
    // test.
    EXPECT_EQ(toCp1254(u"€"), QByteArray("\x80"));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // 中 is one UTF-16 unit, 😀 two; each is one '?'.
    EXPECT_EQ(toCp1254(u"a中b😀c"), QByteArray("a?b?c"));
    EXPECT_EQ(toOem857(u"a中b😀c"), QByteArray("a?b?c"));
    EXPECT_EQ(toOem857(u"€"), QByteArray("?"));
    EXPECT_EQ(toCp1254(u"\uFFFD"), QByteArray("?"));
    EXPECT_EQ(toCp1254(QStringView()), QByteArray());
    // Wherever they stand among runs of plain letters, also with a surrogate left alone at the end.
    for (int lead = 0; lead < 18; ++lead) {
        // Moving the lead count from 0 to 17 puts the emoji, the 'ş' and the unpaired high
        // surrogate 0xD800 at every offset. With lead 3 the text is "aaa😀şbbbbbbbbb" plus the lone
        // surrogate, and the expected bytes are "aaa?" then 0xFE, nine 'b' and a final '?'.
        const QString text = QString(lead, u'a') + QStringLiteral("😀ş") + QString(9, u'b') + QChar(0xD800);
        EXPECT_EQ(toCp1254(text), QByteArray(lead, 'a') + "?\xFE" + QByteArray(9, 'b') + '?') << lead;
        QByteArray appended("x");
        appendCp1254(appended, text);
        // appendCp1254 must add exactly the bytes toCp1254 gives and keep what the array already
        // holds, here the leading 'x'.
        EXPECT_EQ(appended, 'x' + toCp1254(text)) << lead;
    }
}

TEST(CodePage, TextRoundTrips) {
    const QString text = QStringLiteral("Şişli'de Iğdır ve İzmir; Çağlayan Öğrenci Yurdu, Ünye 123 !@#");
    EXPECT_EQ(fromCp1254(toCp1254(text)), text);
    EXPECT_EQ(fromOem857(toOem857(text)), text);
    // Every character of this text is in Windows-1254 and takes one UTF-16 unit, so the byte count
    // equals the QString length.
    EXPECT_EQ(toCp1254(text).size(), text.size());
}

TEST(CodePage, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Windows-1254 keeps even its unassigned bytes (they read as C1 controls).
    const QString cp = fromCp1254(all);
    ASSERT_EQ(cp.size(), 256);
    EXPECT_EQ(toCp1254(cp), all);
    // 0x81 is one of the unassigned bytes, and it must come back as U+0081 rather than U+FFFD.
    EXPECT_EQ(cp.at(0x81), QChar(0x81));

    // OEM 857 has three unassigned bytes; they read as U+FFFD and come back as '?'.
    const QString oem = fromOem857(all);
    ASSERT_EQ(oem.size(), 256);
    QByteArray expected = all;
    for (int b : {0xD5, 0xE7, 0xF2}) {
        EXPECT_EQ(oem.at(b), QChar(0xFFFD)) << b;
        expected[b] = '?';
    }
    EXPECT_EQ(toOem857(oem), expected);
    // The lower half of OEM 857 is plain ASCII, so each byte below 0x80 reads as the code point
    // with the same value.
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(oem.at(b), QChar(b));
}
