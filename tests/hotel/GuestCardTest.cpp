// "Ya&z" of the guest register on a new installation prints the guest card the program ships,
// not an empty design.
#include "GuestFixture.h"
#include "app/Wiring.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reports/ReportEngine.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutput.h"
#include "hotel/TFMisafir.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tavio::test {
namespace {

// The report preview and designer hooks are replaced by recorders. The tests can then see what
// would be shown or opened without any window or designer starting.
class GuestCard : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        // The originals are saved before wireReports and the replacements, so TearDown puts back
        // what was there before this test.
        savedPreview = DesignedReportHooks::preview;
        savedDesigner = DesignedReportHooks::openDesigner;
        wireReports();
        DesignedReportHooks::preview = [this](const RenderedReport& r, const QString&) {
            shown.push_back(r);
        };
        DesignedReportHooks::openDesigner = [this](const QString& file) { designed << file; };
    }
    void TearDown() override {
        DesignedReportHooks::preview = savedPreview;
        DesignedReportHooks::openDesigner = savedDesigner;
        // The form services are reset to a default value so the wiring made for this test does not
        // reach later tests.
        stdFormServices() = StdFormServices{};
        GuestFixture::TearDown();
    }
    std::vector<RenderedReport> shown;
    QStringList designed;
    decltype(DesignedReportHooks::preview) savedPreview;
    decltype(DesignedReportHooks::openDesigner) savedDesigner;
};

TEST_F(GuestCard, PrintShowsTheShippedGuestCard) {
    guest(1, QStringLiteral("ALİ"), QStringLiteral("YILMAZ"),
          QStringLiteral("DOGUMTARIHI='1980-05-17', KIMLIKNO='12345678901', BABAADI='HASAN', "
                         "KIMLIKTURU='NÜFUS CÜZDANI', DOGUMYERI='SİVAS', CINSIYETI='E'"));
    sdm->UserLevel = 5; // shown at once, without the question of the designers
    TFMisafir form;
    form.resize(1100, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Guest 1 must be the current record, because PrintRec prints the card of the current guest.
    ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {1}));
    form.PrintRec->click();
    // No designer opened shows that the shipped card was used and not an empty design. The
    // unexpected ui texts are printed to help find the cause.
    EXPECT_TRUE(designed.isEmpty()) << designed.join(u'|').toStdString() << " "
                                    << ui.unexpected().join(u'|').toStdString();
    ASSERT_EQ(shown.size(), 1u) << ui.unexpected().join(u'|').toStdString();
    ASSERT_EQ(shown[0].pages.size(), 1u);
    const QString text = shown[0].pages[0].plainText();
    // The expected parts include the name surname first and the birth date written as dd.MM.yyyy,
    // together with the hotel name, the title and the signature line.
    for (const char* part : {"Deneme Otel", "MİSAFİR KARTI", "YILMAZ ALİ", "12345678901", "HASAN",
                             "17.05.1980", "NÜFUS CÜZDANI", "SİVAS", "Misafirin İmzası"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // A PDF of the card is written only when TAVIO_SHOT_DIR is set. Otherwise nothing is exported.
    if (const QString dir = qEnvironmentVariable("TAVIO_SHOT_DIR"); !dir.isEmpty())
        exportReportPdf(shown[0], dir + QStringLiteral("/guest-card.pdf"));
}

// "Kaydet ve Yazdır" on a new guest: the guest is saved, then its card printed. Before the save
// the new guest keeps to its record page; saved, its CRM page opens on its own answers.
TEST_F(GuestCard, SaveAndPrintANewGuestWhoKeepsToItsRecordPageUntilSaved) {
    // One CRM question is added so the CRM page has something to list once the guest is saved.
    exec("INSERT INTO CRMSORU (CRMSORUID, SORU) VALUES (1, 'Odanızdan memnun musunuz?')");
    sdm->UserLevel = 5;
    TFMisafir form;
    form.resize(1100, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.NewRec->click();
    ASSERT_EQ(form.PC->currentWidget(), form.TSR);
    form.PC->setCurrentWidget(form.TSCRM);
    // Switching to the CRM page is refused while the new guest is unsaved.
    EXPECT_EQ(form.PC->currentWidget(), form.TSR); // not before it is saved
    form.tDBG->fieldByName(u"AD").setValue(QStringLiteral("ECE"));
    form.tDBG->fieldByName(u"SOYAD").setValue(QStringLiteral("DEMİR"));
    // The MID is read before saving, since the row is looked up by it afterwards.
    const qint64 mid = form.tDBG->fieldByName(u"MID").asLargeInt();
    // KYaz saves first, so the card is printed from the saved row.
    form.KYaz->click();
    EXPECT_EQ(scalar("SELECT ADI FROM MISAFIR WHERE MID=" + QString::number(mid)).toString(), "DEMİR ECE");
    ASSERT_EQ(shown.size(), 1u) << ui.unexpected().join(u'|').toStdString();
    EXPECT_TRUE(shown[0].pages[0].plainText().contains(QStringLiteral("DEMİR ECE")));
    // A second answer belongs to guest 99. A count of 1 below therefore shows that tCRMCevap lists
    // only the current guest's answers.
    exec("INSERT INTO CRMCEVAP (MID, CRMSORUID, CEVAP) VALUES (" + QString::number(mid) +
         ", 1, 'Evet'), (99, 1, 'Hayır')");
    // Once saved, the switch to the CRM page is allowed.
    form.PC->setCurrentWidget(form.TSCRM);
    EXPECT_EQ(form.PC->currentWidget(), form.TSCRM);
    ASSERT_TRUE(form.tCRMCevap->active());
    ASSERT_EQ(form.tCRMCevap->recordCount(), 1);
    EXPECT_EQ(form.tCRMCevap->fieldByName(u"CEVAP").asString(), "Evet");
    EXPECT_EQ(form.tCRMCevap->fieldByName(u"CRMSORUL").asString(), "Odanızdan memnun musunuz?");
}

} // namespace
} // namespace tavio::test
