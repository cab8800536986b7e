// "Ya&z" of the guest register on a new installation prints the guest card the program ships,
// not an empty design.
#include "hotel/TFMisafir.h"
#include "GuestFixture.h"
#include "app/Wiring.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reports/ReportEngine.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutput.h"

#include <QPushButton>
#include <QTest>

namespace tavio::test {
namespace {

class GuestCard : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        savedPreview = DesignedReportHooks::preview;
        savedDesigner = DesignedReportHooks::openDesigner;
        wireReports();
        DesignedReportHooks::preview = [this](const RenderedReport& r, const QString&) { shown.push_back(r); };
        DesignedReportHooks::openDesigner = [this](const QString& file) { designed << file; };
    }
    void TearDown() override {
        DesignedReportHooks::preview = savedPreview;
        DesignedReportHooks::openDesigner = savedDesigner;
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
    ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {1}));
    form.PrintRec->click();
    EXPECT_TRUE(designed.isEmpty()) << designed.join(u'|').toStdString() << " " << ui.unexpected().join(u'|').toStdString();
    ASSERT_EQ(shown.size(), 1u) << ui.unexpected().join(u'|').toStdString();
    ASSERT_EQ(shown[0].pages.size(), 1u);
    const QString text = shown[0].pages[0].plainText();
    for (const char* part : {"Deneme Otel", "MİSAFİR KARTI", "YILMAZ ALİ", "12345678901", "HASAN", "17.05.1980",
                             "NÜFUS CÜZDANI", "SİVAS", "Misafirin İmzası"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    if (const QString dir = qEnvironmentVariable("TAVIO_SHOT_DIR"); !dir.isEmpty())
        exportReportPdf(shown[0], dir + QStringLiteral("/guest-card.pdf"));
}

} // namespace
} // namespace tavio::test
