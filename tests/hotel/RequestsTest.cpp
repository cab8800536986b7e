// A guest's extra requests, opened from the register and typed into their grid.
#include "GuestFixture.h"
#include "common/Keys.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/TFMisIstek.h"
#include "hotel/TFMisafir.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// Guest 1 has a register row in room 201 and requests 1 and 3. Guest 2 has request 2, in room 102,
// already done.
class Requests : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        guest(1, QStringLiteral("ALİ"), QStringLiteral("YILMAZ"));
        guest(2, QStringLiteral("AYŞE"), QStringLiteral("KAYA"));
        exec(QStringLiteral("INSERT INTO CIN (KNO, ODANO, MID1) VALUES (5, '201', 1)"));
        exec(QStringLiteral(
            "INSERT INTO MISISTEK (MISISTEKID, MID, TARIH, ODANO, ISTEK, YAPILDI) VALUES "
            "(1, 1, '2026-12-01', '201', 'Ek yastık', 0), (2, 2, '2026-12-02', '102', 'Havlu', 1), "
            "(3, 1, '2026-12-03', '201', 'Erken kahvaltı', 1)"));
    }
    // Waits until the window is exposed and active so that clicks and typed keys reach it. An
    // ASSERT here returns only from this helper, not from the test.
    static void show(QWidget& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Keys as a clerk types them, each to the widget that has the focus then.
    static void type(const QString& text) {
        // The focus widget is looked up again for every character. If a cell editor takes the
        // focus after the first key, the rest of the text follows it.
        for (QChar c : text)
            typeText(QApplication::focusWidget(), c);
    }
    // visualRect gives the cell's rectangle in viewport coordinates, so the click lands in the
    // middle of the cell for that field's column on the given row.
    static void click(TDBGrid* grid, int row, QStringView field) {
        TDDSetModel* model = grid->dataModel();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(model->index(row, model->columnOfField(field))).center());
    }
    // Joins guest, text and done flag, e.g. "1|Ek yastık|0" for request 1, so one string
    // comparison checks all three.
    QString request(int id) {
        return scalar(QStringLiteral(
                          "SELECT MID || '|' || ISTEK || '|' || YAPILDI FROM MISISTEK WHERE MISISTEKID=") +
                      QString::number(id))
            .toString();
    }
};

TEST_F(Requests, AGuestsRequestsAreTypedIntoTheNewRowAndNowhereElse) {
    TFMisafir form;
    form.resize(1100, 760);
    show(form);
    // The guest form must stand on guest 1 and be in edit mode before the requests button is
    // pressed.
    ASSERT_TRUE(form.tDBG->locate(QStringLiteral("MID"), {1}));
    QTest::mouseClick(form.EditRec, Qt::LeftButton);
    QStringList shown, titles;
    // The callback runs when the button at the end of the test opens the requests dialog. The
    // lists it fills are checked only after that click.
    ui.answerDialog([&](QDialog& d) {
        auto& requests = static_cast<TFMisIstek&>(d);
        requests.resize(900, 500);
        show(requests);
        TDBGrid* grid = requests.DBG;
        TDDSetModel* model = grid->dataModel();
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < requests.tDBG->recordCount(); ++r)
            shown << requests.tDBG->valueAt(r, requests.tDBG->fieldByName(u"ISTEK")).toString();

        QTest::mouseClick(requests.NewRec, Qt::LeftButton);
        // The new row's position is read, not assumed, because the later click must go to a
        // different row.
        const int added = requests.tDBG->recNo();
        // Typed at once after the click, while the cell waits to open its editor: the keys go
        // into the cell, not to a row that begins with them ("Ek yastık", "Erken kahvaltı").
        click(grid, added, u"ISTEK");
        type(QStringLiteral("Ekstra havlu"));
        EXPECT_EQ(requests.tDBG->recNo(), added);
        EXPECT_EQ(requests.tDBG->state(), TDDSet::State::Insert);
        // Waiting past the double-click interval keeps the next click from being taken as a double
        // click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // Moving to another request saves the new one.
        click(grid, added == 0 ? 1 : 0, u"ISTEK");
        EXPECT_EQ(requests.tDBG->state(), TDDSet::State::Browse);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(form.BtnIstekler, Qt::LeftButton);
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    // Only guest 1's requests are listed; guest 2's "Havlu" is not.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ek yastık"), QStringLiteral("Erken kahvaltı")}));
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("No"), QStringLiteral("Misafir No"), QStringLiteral("Tarih"),
                           QStringLiteral("Oda No"), QStringLiteral("İstek"), QStringLiteral("Yapıldı")}));
    // The existing requests are unchanged, so none of the typed keys reached them.
    EXPECT_EQ(request(1), QStringLiteral("1|Ek yastık|0"));
    EXPECT_EQ(request(2), QStringLiteral("2|Havlu|1"));
    EXPECT_EQ(request(3), QStringLiteral("1|Erken kahvaltı|1"));
    // The new request took guest 1, today's date, room 201 from the register row, and "not done".
    // substr keeps only the date part of TARIH.
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT MID || '|' || substr(TARIH, 1, 10) || '|' || ODANO || '|' || YAPILDI FROM "
                         "MISISTEK WHERE ISTEK='Ekstra havlu'"))
                  .toString(),
              QStringLiteral("1|") + QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|201|0"));
}

// Pressing the requests button on a new, unsaved guest only shows a message, and the guest form
// stays in insert mode.
TEST_F(Requests, ANewGuestIsSavedBeforeItsRequests) {
    TFMisafir form;
    form.resize(1100, 760);
    show(form);
    QTest::mouseClick(form.NewRec, Qt::LeftButton);
    QTest::mouseClick(form.BtnIstekler, Qt::LeftButton);
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("İstek Girebilmek İçin Önce Misafiri Kaydediniz.")});
    EXPECT_EQ(form.tDBG->state(), TDDSet::State::Insert);
}

} // namespace
