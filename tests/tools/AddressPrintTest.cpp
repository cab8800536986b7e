// Labels and envelopes of the phone book filled by the text report engine into a text file.
#include "tools/AddressPrint.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/TextReport.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "tools/FakeSmsGateway.h"

#include <QFile>

namespace tavio::test {
namespace {

class AddressPrintTest : public SessionFixture {
protected:
    // Three phone book rows cover the cases that the expected output walks through. The first has
    // a business address with a company. The second chooses its home address although a business
    // street exists. The third asks for a business address with none known, and its name and
    // street carry brackets.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral(
            "INSERT INTO REHBER (ADISOYADI, FIRMA, YAZISMA, ISADRES, ISADRES2, ISADRES3, ISPKODU, EVADRES, "
            "EVADRES3, EVPKODU) VALUES ('ALİ VELİ', 'KESTROM A.Ş.', 'IS', 'Atatürk Cad. No:5', 'Kat 3', "
            "'Çankaya', '06100', 'Ev Sok. 1', 'Etimesgut', '06790')"));
        exec(QStringLiteral(
            "INSERT INTO REHBER (ADISOYADI, YAZISMA, EVADRES, EVADRES3, EVPKODU, ISADRES) VALUES "
            "('AYŞE KAYA', 'EV', 'Gül Sok. 7', 'Kadıköy', '34710', 'İş Han')"));
        // Business address asked for but not known: the home address is written.
        exec(QStringLiteral("INSERT INTO REHBER (ADISOYADI, YAZISMA, EVADRES, EVPKODU) VALUES "
                            "('[MEHMET] ÖZ', 'IS', 'Lale Sok. 3 [A]', '35000')"));
        // The expected lines list the rows in this order, so the query fixes the order.
        list.commandText = QStringLiteral("SELECT * FROM REHBER ORDER BY COUNTER");
        list.open();
        sdm->DefaultOutputKind = 3;
    }

    // Runs one print into a fresh out.txt and answers yes to the confirmation. It checks that the
    // last question asked is the one for this kind, then returns the file as decoded lines.
    QStringList print(AddressPrintKind kind) {
        const QString out = path(QStringLiteral("out.txt"));
        // Without this, a file left by an earlier print in the same test would be read if this
        // print wrote nothing.
        QFile::remove(out);
        ui.answerYes();
        EXPECT_TRUE(PrintAddresses(kind, list, out));
        EXPECT_EQ(ui.questions().value(ui.questions().size() - 1), addressPrintQuestion(kind));
        QFile f(out);
        // A missing file gives one marker line, so the caller's comparison fails with a readable
        // value.
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no output>")};
        QStringList lines = fromCp1254(f.readAll()).split(QStringLiteral("\r\n"));
        // Every line ends in CR LF, so splitting leaves an empty piece after the last one.
        lines.removeLast();
        return lines;
    }

    TDDSet list;
};

// With the default template each row makes five lines followed by a blank one. A bracket in the
// data becomes a space, and a missing company or second street line prints as blanks.
TEST_F(AddressPrintTest, LabelsCarryTheAddressToWriteTo) {
    const QStringList expected = {
        QStringLiteral(" ALİ VELİ                                  "),
        QStringLiteral(" KESTROM A.Ş.                              "),
        QStringLiteral(" Atatürk Cad. No:5                         "),
        QStringLiteral(" Kat 3                                     "),
        QStringLiteral(" Çankaya                06100    "),
        QString(),
        QStringLiteral(" AYŞE KAYA                                 "),
        QStringLiteral("                                           "),
        QStringLiteral(" Gül Sok. 7                                "),
        QStringLiteral("                                           "),
        QStringLiteral(" Kadıköy                34710    "),
        QString(),
        QStringLiteral("  MEHMET  ÖZ                               "),
        QStringLiteral("                                           "),
        QStringLiteral(" Lale Sok. 3  A                            "),
        QStringLiteral("                                           "),
        QStringLiteral("                        35000    "),
        QString(),
    };
    EXPECT_EQ(print(AddressPrintKind::Label), expected);
    // The default template was written and is used from now on as the user edits it.
    EXPECT_EQ(ReadTemplate(QStringLiteral("Etiket.Rpf")), defaultAddressTemplate(AddressPrintKind::Label));
    // Each field is padded to the width of its bracketed tag. "[ADISOYADI ]" is 12 characters, so
    // the name is padded to 12, and the empty TEL field gives 9 spaces. This template reads
    // EVADRES directly, so the first row shows its home street.
    ASSERT_TRUE(WriteCp1254Lines(homePath(QStringLiteral("Tsr/Etiket.Rpf")),
                                 {QStringLiteral("[ADISOYADI ]/[TEL    ]/[EVADRES   ]")}));
    EXPECT_EQ(print(AddressPrintKind::Label),
              QStringList({QStringLiteral("ALİ VELİ    /         /Ev Sok. 1   "),
                           QStringLiteral("AYŞE KAYA   /         /Gül Sok. 7  "),
                           QStringLiteral(" MEHMET  ÖZ /         /Lale Sok. 3 ")}));
}

// Each envelope is one page of fixed length: 13 lines on the small one and 20 on the large. Each
// page is closed by a line that starts with a form feed.
TEST_F(AddressPrintTest, EnvelopesPutOneAddressOnEachPage) {
    const QString in40(40, u' ');
    // The indent plus the 6 characters of "Sayın " puts the name at column 40 on the small
    // envelope (34 + 6), in line with in40. On the large envelope it lands at column 50 (44 + 6).
    const auto dear = [](int indent, const char* name) -> QString {
        return QString(indent, u' ') + QStringLiteral("Sayın ") + QString::fromUtf8(name).leftJustified(42);
    };
    const QStringList small = print(AddressPrintKind::SmallEnvelope);
    ASSERT_EQ(small.size(), 3 * 13);
    // Address lines are padded to 42 characters after the indent: the 12-character company line
    // gets 30 spaces and the 17-character street gets 25.
    EXPECT_EQ(small.mid(0, 13),
              QStringList({QString(), QString(), QString(), QString(), QString(), dear(34, "ALİ VELİ"),
                           in40 + QStringLiteral("KESTROM A.Ş.") + QString(30, u' '),
                           in40 + QStringLiteral("Atatürk Cad. No:5") + QString(25, u' '),
                           in40 + QStringLiteral("Kat 3") + QString(37, u' '),
                           in40 + QStringLiteral("Çankaya                06100    "), QString(), QString(),
                           QStringLiteral("\f     ")}));
    EXPECT_EQ(small[13 + 5], dear(34, "AYŞE KAYA"));

    const QStringList large = print(AddressPrintKind::LargeEnvelope);
    ASSERT_EQ(large.size(), 3 * 20);
    EXPECT_EQ(large[10], dear(44, "ALİ VELİ"));
    EXPECT_EQ(large[19], QStringLiteral("\f     "));
    EXPECT_EQ(large[20 + 10], dear(44, "AYŞE KAYA"));
}

// Answering no to the confirmation returns false before any file is made.
TEST_F(AddressPrintTest, NoAnswerPrintsNothing) {
    const QString out = path(QStringLiteral("out.txt"));
    ui.answerNo();
    EXPECT_FALSE(PrintAddresses(AddressPrintKind::Label, list, out));
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
} // namespace tavio::test
