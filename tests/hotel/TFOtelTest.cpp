// The hotel details dialog: the first row, editing it again, the required inputs.
#include "hotel/TFOtel.h"
#include "common/Keys.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QPushButton>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// The hotel table is emptied after the session starts so each dialog first opens with no row.
// Recorded UI is cleared so only this test's messages count.
class HotelDetails : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral("DELETE FROM OTEL"));
        ui.clear();
    }
    // Focus and select-all make the typed text replace the old value. commit() writes it into the
    // record without waiting for the focus to move.
    static void type(TDBEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        typeText(e, text);
        e->commit();
    }
};

TEST_F(HotelDetails, FirstRowThenEditedAgain) {
    {
        // The first dialog lives in its own scope so it is destroyed before the second one opens.
        // With an empty table it opens in insert state.
        TFOtel dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.caption(), QStringLiteral("Otel Bilgileri"));
        EXPECT_EQ(dialog.tOtel->state(), TDDSet::State::Insert);
        type(dialog.EOtelAdi, QStringLiteral("Çınar Otel"));
        type(dialog.EOdaSayisi, QStringLiteral("40"));
        // A room count left empty keeps the dialog open with the focus on it.
        dialog.EOdaSayisi->clear();
        dialog.EOdaSayisi->commit();
        dialog.BtnPost->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(ui.texts().isEmpty());
        EXPECT_EQ(dialog.focusWidget(), dialog.EOdaSayisi);
        type(dialog.EOdaSayisi, QStringLiteral("40"));
        type(dialog.EYatakSayisi, QStringLiteral("85"));
        dialog.BtnPost->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ui.messages(MsgIcon::Information),
                  QStringList{QStringLiteral(
                      "Otel Bilgileri Kaydedilmiştir; Raporlarda Bu Bilgiler Dikkate Alınacaktır.")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OTEL")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OTELADI FROM OTEL")).toString(), QStringLiteral("Çınar Otel"));
    // The name in report headers is taken from it for the first row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OTEL FROM OTEL")).toString(), QStringLiteral("Çınar Otel"));

    TFOtel again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    // The second dialog opens in edit state on the saved row showing 40 rooms. Saving again keeps
    // one row.
    EXPECT_EQ(again.tOtel->state(), TDDSet::State::Edit);
    EXPECT_EQ(again.EOdaSayisi->text(), QStringLiteral("40"));
    type(again.EOtelAdi, QStringLiteral("Çınar Butik Otel"));
    again.BtnPost->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OTEL")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT OTELADI FROM OTEL")).toString(),
              QStringLiteral("Çınar Butik Otel"));
    // OTELADI changes but OTEL stays "Çınar Otel", so the report-header name is copied only when
    // the first row is saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OTEL FROM OTEL")).toString(), QStringLiteral("Çınar Otel"));
}

} // namespace
