// Reading the machine-readable zone of travel documents: the ICAO specimens of the three
// formats, a Turkish identity card, every check digit broken in turn, the century of two-digit
// years, what a reader or a paste may bring around the lines, the nationality codes, and the
// batch mode that prints the fields.
#include "police/Mrz.h"

#include "platform/Errors.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// Checks mrz::parse, which reads the two- or three-line machine-readable zone against a reference
// date and returns an mrz::Document or throws an Error with a Turkish message. keyValueLines turns
// a Document into key=value lines. The tests use checkDigit to build zones with correct digits,
// and nationalityCode maps an issuing-state code to the table's code. The batch test runs the
// built program with --mrz. The fixed date makes two-digit years resolve the same on every run.
const QDate kToday(2026, 12, 13);

// ICAO 9303 specimens.
const QString kTd3 = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\n"
                                    "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
const QString kTd2 = QStringLiteral("I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<\n"
                                    "D231458907UTO7408122F1204159<<<<<<<6");
const QString kTd1 = QStringLiteral("I<UTOD231458907<<<<<<<<<<<<<<<\n"
                                    "7408122F1204159UTO<<<<<<<<<<<6\n"
                                    "ERIKSSON<<ANNA<MARIA<<<<<<<<<<");
// A Turkish identity card carrying the T.C. number 10000000146.
const QString kTurkishCard = QStringLiteral("I<TURA12Z34567310000000146<<<<\n"
                                            "9007150F3101012TUR<<<<<<<<<<<2\n"
                                            "OZTURK<<AYSE<GUL<<<<<<<<<<<<<<");

// Returns the field's check digit as a one-character string, so a test can build a zone whose
// digits are correct.
QString digit(const QString& field) { return QString::number(mrz::checkDigit(field)); }

// A passport zone with the given dates and personal number, its check digits computed.
QString passport(const QString& birth, const QString& expiry,
                 const QString& personal = QStringLiteral("<<<<<<<<<<<<<<")) {
    const QString number = QStringLiteral("X12345678");
    QString two = number + digit(number) + QStringLiteral("TUR") + birth + digit(birth) + u'M' + expiry +
                  digit(expiry) + personal + digit(personal);
    // The composite digit covers positions 0–9 (number and its digit), 13–19 (birth date and
    // digit) and 21–42 (expiry, its digit, personal number, its digit). It skips the nationality
    // at 10–12 and the sex at 20, so the line reaches 44 characters.
    two += digit(two.left(10) + two.mid(13, 7) + two.mid(21, 22));
    return QStringLiteral("P<TURYILMAZ<<MEHMET<<<<<<<<<<<<<<<<<<<<<<<<<\n") + two;
}

// Returns "read" when parsing succeeds, else the Error's text.
std::string messageOf(const QString& text) {
    try {
        mrz::parse(text, kToday);
    } catch (const Error& e) {
        return e.message().toStdString();
    }
    return "read";
}

// The expected string is every key=value line joined with '|'. Given names are separated by a
// space, and only the Turkish card fills tc_kimlik_no, from its optional field.
TEST(Mrz, SpecimensOfTheThreeFormatsAndATurkishCard) {
    struct Case {
        const QString* text;
        const char* fields;
    };
    const Case cases[] = {
        {&kTd3, "format=TD3|type=P|issuer=UTO|number=L898902C3|surname=ERIKSSON|given_names=ANNA "
                "MARIA|nationality=UTO|"
                "birth_date=1974-08-12|expiry=2012-04-15|sex=F|optional=ZE184226B|optional2=|tc_kimlik_no="},
        {&kTd2, "format=TD2|type=I|issuer=UTO|number=D23145890|surname=ERIKSSON|given_names=ANNA "
                "MARIA|nationality=UTO|"
                "birth_date=1974-08-12|expiry=2012-04-15|sex=F|optional=|optional2=|tc_kimlik_no="},
        {&kTd1, "format=TD1|type=I|issuer=UTO|number=D23145890|surname=ERIKSSON|given_names=ANNA "
                "MARIA|nationality=UTO|"
                "birth_date=1974-08-12|expiry=2012-04-15|sex=F|optional=|optional2=|tc_kimlik_no="},
        {&kTurkishCard,
         "format=TD1|type=I|issuer=TUR|number=A12Z34567|surname=OZTURK|given_names=AYSE GUL|nationality=TUR|"
         "birth_date=1990-07-15|expiry=2031-01-01|sex=F|optional=10000000146|optional2=|tc_kimlik_no="
         "10000000146"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mrz::keyValueLines(mrz::parse(*c.text, kToday)).join(u'|').toStdString(), c.fields);
}

// Each variant must parse. They are lower case, leading spaces with CRLF and trailing blank lines,
// bare CR, no line break at all, and spaces around the breaks of a three-line card.
TEST(Mrz, WhatAReaderOrAPasteBringsAroundTheLinesIsTaken) {
    const QString lines[] = {
        kTd3.toLower(),
        QStringLiteral("  ") + QString(kTd3).replace(u'\n', QStringLiteral("\r\n")) +
            QStringLiteral("\r\n\r\n"),
        QString(kTd3).replace(u'\n', u'\r') + u'\r',
        QString(kTd3).remove(u'\n'),
        QString(kTd1).replace(u'\n', QStringLiteral(" \r\n ")),
    };
    for (const QString& text : lines)
        EXPECT_EQ(messageOf(text), "read") << text.toStdString();
}

// Each case moves one check digit by one, with line and column counted from 0. The message must
// start with the named field and report a failed check digit.
TEST(Mrz, EveryCheckDigitIsVerifiedAndNamed) {
    struct Case {
        const QString* text;
        int line, column;
        const char* field;
    };
    const Case cases[] = {
        {&kTd3, 1, 9, "Belge numarasının"},
        {&kTd3, 1, 19, "Doğum tarihinin"},
        {&kTd3, 1, 27, "Son geçerlilik tarihinin"},
        {&kTd3, 1, 42, "Kişisel numaranın"},
        {&kTd3, 1, 43, "Bileşik"},
        {&kTd2, 1, 9, "Belge numarasının"},
        {&kTd2, 1, 19, "Doğum tarihinin"},
        {&kTd2, 1, 27, "Son geçerlilik tarihinin"},
        {&kTd2, 1, 35, "Bileşik"},
        {&kTd1, 0, 14, "Belge numarasının"},
        {&kTd1, 1, 6, "Doğum tarihinin"},
        {&kTd1, 1, 14, "Son geçerlilik tarihinin"},
        {&kTd1, 1, 29, "Bileşik"},
    };
    for (const Case& c : cases) {
        QStringList lines = c.text->split(u'\n');
        QChar& d = lines[c.line][c.column];
        // Adding one mod 10 always changes the digit; for example, '9' becomes '0'.
        d = QChar(u'0' + (d.digitValue() + 1) % 10);
        const std::string message = messageOf(lines.join(u'\n'));
        EXPECT_EQ(message.rfind(c.field, 0), 0u) << message << " / " << c.field;
        EXPECT_NE(message.find("denetim basamağı tutmuyor"), std::string::npos) << message;
    }
    // A name is not covered by a check digit: a changed letter still reads.
    EXPECT_EQ(messageOf(QString(kTd3).replace(QStringLiteral("ANNA"), QStringLiteral("ANNE"))), "read");
}

// Against 2026-12-13, a birth date up to today falls in this century and a later one in the
// previous century. An expiry up to 50 years ahead stays in this century. Month 13 in "741312"
// makes the birth date unreadable.
TEST(Mrz, TwoDigitYearsAndFillers) {
    const auto read = [](const QString& birth, const QString& expiry) {
        const mrz::Document d = mrz::parse(passport(birth, expiry), kToday);
        return QString(d.birthDate.toString(Qt::ISODate) + u' ' + d.expiry.toString(Qt::ISODate))
            .toStdString();
    };
    // Born today is this century, tomorrow the last one; an expiry 50 years ahead stays in this
    // century, one day more goes back a century.
    EXPECT_EQ(read("261213", "761213"), "2026-12-13 2076-12-13");
    EXPECT_EQ(read("261214", "761214"), "1926-12-14 1976-12-14");
    EXPECT_EQ(read("000101", "000101"), "2000-01-01 2000-01-01");
    EXPECT_EQ(messageOf(passport("741312", "300101")).rfind("Doğum tarihi okunamadı", 0), 0u);
    // An empty personal number may carry a filler for its check digit; a given one may not.
    QString noDigit = passport("800101", "300101");
    noDigit[noDigit.size() - 2] = u'<';
    QStringList lines = noDigit.split(u'\n');
    lines[1].chop(1);
    lines[1] += digit(lines[1].left(10) + lines[1].mid(13, 7) + lines[1].mid(21, 22));
    EXPECT_EQ(messageOf(lines.join(u'\n')), "read");
    // The fillers inside "12345<678" are dropped, not turned into spaces, giving "12345678". The
    // given names lose their trailing fillers.
    const mrz::Document withNumber =
        mrz::parse(passport("800101", "300101", QStringLiteral("12345<678<<<<<")), kToday);
    EXPECT_EQ(withNumber.optional.toStdString(), "12345678");
    EXPECT_EQ(withNumber.givenNames.toStdString(), "MEHMET");
}

// The first nine characters fill the number field. A '<' sits where its check digit would be, and
// the remaining "AB" plus the check digit of all 12 characters spill into the optional data. parse
// must join the number back and leave optional empty.
TEST(Mrz, ACardNumberLongerThanNineCharactersRunsIntoTheOptionalData) {
    const QString number = QStringLiteral("D231458907AB");
    QString one = QStringLiteral("I<UTO") + number.left(9) + u'<' + number.mid(9) + digit(number);
    one = one.leftJustified(30, u'<');
    QString two = QStringLiteral("7408122F1204159UTO<<<<<<<<<<<");
    two += digit(one.mid(5, 25) + two.left(7) + two.mid(8, 7) + two.mid(18, 11));
    const mrz::Document d =
        mrz::parse(one + u'\n' + two + QStringLiteral("\nERIKSSON<<ANNA<MARIA<<<<<<<<<<"), kToday);
    EXPECT_EQ(d.number.toStdString(), "D231458907AB");
    EXPECT_TRUE(d.optional.isEmpty());
}

// The final 6 becomes 7 and the composite digit is recomputed, so the zone passes its own checks.
// The identity number is then dropped from tcKimlikNo, but optional keeps the raw digits.
TEST(Mrz, ATurkishCardGivesOnlyASoundIdentityNumber) {
    // The same card with a number whose own check digits fail, its zone digits made right.
    QStringList lines = kTurkishCard.split(u'\n');
    lines[0].replace(QStringLiteral("10000000146"), QStringLiteral("10000000147"));
    lines[1].chop(1);
    lines[1] += digit(lines[0].mid(5, 25) + lines[1].left(7) + lines[1].mid(8, 7) + lines[1].mid(18, 11));
    const mrz::Document d = mrz::parse(lines.join(u'\n'), kToday);
    EXPECT_TRUE(d.tcKimlikNo.isEmpty());
    EXPECT_EQ(d.optional.toStdString(), "10000000147");
}

// Each text fails with the same message start. They are empty text, a word, a line one character
// short, a wrong alphabet, an extra line, a card with no name line, and a non-ASCII letter.
TEST(Mrz, AnythingElseIsRefusedInTurkish) {
    const QString texts[] = {
        QString(),
        QStringLiteral("merhaba"),
        kTd3.left(kTd3.size() - 1),        // a character short
        QString(kTd3).replace(u'<', u'-'), // not the zone's alphabet
        kTd3 + QStringLiteral("\nP<UTO"),  // a line too many
        kTd1.section(u'\n', 0, 1),         // a card without its name line
        QStringLiteral(
            "Ü<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10"),
    };
    for (const QString& text : texts)
        EXPECT_EQ(messageOf(text).rfind("Okunan metin bir belgenin makinece okunabilir bölgesi değil", 0), 0u)
            << text.toStdString();
}

// The test strips fillers, so "D" and "D<<" map alike. Lower case "bgr" is accepted, "TCA" maps to
// itself, and codes with no entry give an empty string.
TEST(Mrz, StatesBecomeTheNationalityCodesOfTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"TUR", "TC"}, {"TCA", "TCA"}, {"DEU", "DE"}, {"D", "DE"},   {"D<<", "DE"}, {"GBR", "GB"},
        {"GBD", "GB"}, {"GBN", "GB"},  {"GBO", "GB"}, {"GBP", "GB"}, {"GBS", "GB"}, {"USA", "US"},
        {"RUS", "RU"}, {"UKR", "UA"},  {"IRN", "IR"}, {"IRQ", "IQ"}, {"SYR", "SY"}, {"AZE", "AZ"},
        {"GEO", "GE"}, {"NLD", "NL"},  {"FRA", "FR"}, {"CHN", "CN"}, {"IRL", "IE"}, {"KAZ", "KZ"},
        {"bgr", "BG"}, {"CYP", "CY"},  {"UNO", ""},   {"UNA", ""},   {"UNK", ""},   {"XXA", ""},
        {"XXB", ""},   {"XXC", ""},    {"XXX", ""},   {"EUE", ""},   {"UTO", ""},   {"", ""},
    };
    for (const auto& [state, code] : cases)
        EXPECT_EQ(mrz::nationalityCode(QString::fromLatin1(state).remove(u'<')).toStdString(), code) << state;
}

// The zone goes in as arguments, or on standard input in lower case with CRLF. Output is one
// key=value line each. Index 14 of the card is the document number's check digit, so setting it to
// '9' must give exit code 2, empty output and the check-digit message on standard error.
TEST(Mrz, BatchModePrintsTheFieldsOrExitsWithTwo) {
    QTemporaryDir home;
    const auto run = [&](const QStringList& args, const QByteArray& input) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY),
                QStringList{QStringLiteral("--home"), home.path(), QStringLiteral("--mrz")} + args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::tuple{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                          QString::fromUtf8(p.readAllStandardError())};
    };
    const QString expected = QStringLiteral(
        "format=TD1\ntype=I\nissuer=TUR\nnumber=A12Z34567\nsurname=OZTURK\ngiven_names=AYSE GUL\n"
        "nationality=TUR\nbirth_date=1990-07-15\nexpiry=2031-01-01\nsex=F\noptional=10000000146\n"
        "optional2=\ntc_kimlik_no=10000000146\n");
    const auto [code1, out1, err1] = run(kTurkishCard.split(u'\n'), {});
    EXPECT_EQ(code1, 0) << err1.toStdString();
    EXPECT_EQ(out1.toStdString(), expected.toStdString());
    const auto [code2, out2, err2] =
        run({}, kTurkishCard.toLower().replace(u'\n', QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(code2, 0) << err2.toStdString();
    EXPECT_EQ(out2, expected);
    QString broken = kTurkishCard;
    broken[14] = u'9';
    const auto [code3, out3, err3] = run({}, broken.toUtf8());
    EXPECT_EQ(code3, 2);
    EXPECT_TRUE(out3.isEmpty());
    EXPECT_TRUE(err3.startsWith(QStringLiteral("Belge numarasının denetim basamağı tutmuyor")))
        << err3.toStdString();
}

} // namespace
