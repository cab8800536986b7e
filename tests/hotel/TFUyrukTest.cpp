// The nationalities form: the standard form on a real table, as the main window opens it.
#include "hotel/TFUyruk.h"
#include "common/Keys.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// The nationality table is replaced with twelve known rows so counts after filtering are exact.
class UyrukFormTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("DELETE FROM UYRUK"));
        for (const char* row :
             {"('TC','TÜRKİYE')", "('DE','ALMANYA')", "('AT','AVUSTURYA')", "('AZ','AZERBAYCAN')",
              "('GB','İNGİLTERE')", "('NL','HOLLANDA')", "('RU','RUSYA')", "('FR','FRANSA')",
              "('AL','ARNAVUTLUK')", "('DZ','CEZAYİR')", "('IR','İRAN')", "('IS','İZLANDA')"})
            exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ") + QString::fromUtf8(row));
    }

    // Saves a picture of the form when TAVIO_SHOT_DIR names a folder (for looking at the screen).
    static void shot(QWidget& w, const char* name) {
        // The picture is only saved when the variable names a non-empty folder, and nothing
        // happens otherwise.
        const QString dir = qEnvironmentVariable("TAVIO_SHOT_DIR");
        if (!dir.isEmpty()) w.grab().save(dir + u'/' + QLatin1String(name));
    }
};

TEST_F(UyrukFormTest, ListFilteredByTypingThenRecordPage) {
    TFUyruk form;
    form.setObjectName(QStringLiteral("FUyruk"));
    form.resize(760, 520);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.tDBG->recordCount(), 12);
    QLineEdit* box = form.filterBox(QStringLiteral("ADI"));
    ASSERT_NE(box, nullptr);
    // Typing "i" and pressing Return filters on ADI. 12 rows become 3, and the count label
    // follows.
    QTest::keyClicks(box, QStringLiteral("i"));
    QTest::keyClick(box, Qt::Key_Return);
    // "i" is the dotted letter: İNGİLTERE, İRAN, İZLANDA, not the Latin I.
    EXPECT_EQ(form.tDBG->recordCount(), 3);
    EXPECT_EQ(form.LCount->text(), QStringLiteral("Toplam : 3 Kayıt"));
    QTest::qWait(50);
    shot(form, "uyruk-list.png");

    // The first filtered row is İNGİLTERE, which the record page then shows for editing.
    form.tDBG->first();
    form.EditRec->click();
    EXPECT_EQ(form.PC->currentWidget(), form.TSR);
    EXPECT_EQ(form.EAdi->text(), QStringLiteral("İNGİLTERE"));
    QTest::qWait(50);
    shot(form, "uyruk-record.png");
    form.EAdi->setFocus();
    form.EAdi->selectAll();
    // Lower-case input is saved upper-case with the dotted İ: "birleşik krallık" becomes "BİRLEŞİK
    // KRALLIK". After saving, the form goes back to the list page.
    typeText(form.EAdi, QStringLiteral("birleşik krallık"));
    form.BtnKaydet->click();
    EXPECT_EQ(form.PC->currentWidget(), form.TSG);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM UYRUK WHERE KODU='GB'")).toString(),
              QStringLiteral("BİRLEŞİK KRALLIK"));
}

} // namespace
