// The notification's guided correction: a check's "Evet" opens the register on each offending
// guest in edit mode; what the user fixes there no longer warns in the next preparation.
#include "GuestFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/FormOpening.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/TFMisafir.h"
#include "police/NotificationList.h"
#include "police/TFPolis.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// Compared as a whole against every question prepare asks, so the trailing space and the spacing
// before the question mark are part of what must match.
const QString kQuestion = QStringLiteral("Doğum Tarihi Boş Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ");

// Both guests are complete except that guest 1 has no birth date; guest 2's number differs from
// guest 1's only in its last digit, which gives guest 2 a line of its own that no birth-date fix
// removes.
class Correction : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        // Ends in a comma and a space so that each guest's own columns can be appended straight
        // after it.
        const QString complete = QStringLiteral(
            "GRUBU='VIP', CINSIYETI='E', KIMLIKTURU='NÜFUS CUZDANI', KIMLIKNO='A12', ADRES1='Cad. 1', "
            "ANNEADI='AYŞE', BABAADI='ALİ', NKOIL='ANKARA', NKOILCE='ÇANKAYA', MHALI='E', ");
        guest(1, QStringLiteral("AHMET"), QStringLiteral("YILMAZ"),
              complete + QStringLiteral("VATNO='10000000146', DOGUMTARIHI=NULL"));
        guest(2, QStringLiteral("MEHMET"), QStringLiteral("DEMİR"),
              complete + QStringLiteral("VATNO='10000000147', DOGUMTARIHI='1975-02-03'"));
        // MID1 and MID2 put both guests in room 101, the room prepare() filters on.
        exec(
            QStringLiteral("INSERT INTO CIN (KNO, ODANO, ACENTA, CITARIHI, GCISAATI, COUTTARIHI, MID1, MID2) "
                           "VALUES (1, '101', 'ACN', '2026-12-09', '14:00:00', '2026-12-12', 1, 2)"));
    }
    // The lines of room 101.
    QStringList prepare(NotificationList& list) {
        // The qkb set is only needed by prepare's signature; the test reads just the warnings.
        TDDSet qkb;
        QStringList warnings;
        list.prepare(qkb, warnings);
        return warnings.filter(QStringLiteral(" 101 Nolu Odada "));
    }
};

TEST_F(Correction, EvetOpensTheRegisterOnTheGuestAndTheFixHolds) {
    NotificationList list(*sdm);
    QList<int> opened;
    // Records each MID asked for and opens the register in record mode on that guest; the static
    // QPointer keeps one form across calls.
    list.openGuest = [&opened](int mid) {
        opened << mid;
        static QPointer<TFMisafir> form;
        OpenForm(form, omRecord, true, QStringLiteral("MID=") + QString::number(mid));
    };
    // Declining leaves both lines in place and opens nothing, so the later run proves the opening
    // comes from "Evet".
    ui.answerNo();
    const QStringList before = prepare(list);
    EXPECT_EQ(ui.questions(), QStringList{kQuestion});
    ASSERT_EQ(before.size(), 2) << before.join(u'\n').toStdString();
    EXPECT_TRUE(before[0].startsWith(QStringLiteral("UYARI : 101 Nolu Odada 10000000146 ")));
    EXPECT_TRUE(before[0].endsWith(QStringLiteral("DogumTarihi Boş ;")));
    // The wrong identity number has a line of its own.
    EXPECT_TRUE(before[1].startsWith(QStringLiteral("DİKKAT : 101 Nolu Odada 10000000147 ")));
    EXPECT_TRUE(before[1].contains(QStringLiteral("11. hane")));
    EXPECT_TRUE(opened.isEmpty());

    ui.clear();
    ui.answerYes();
    bool editing = false;
    // The scripted dialog checks that the register came up editing exactly this guest on the
    // record page, then enters a birth date and saves.
    ui.answerDialog([&](QDialog& d) {
        auto& form = static_cast<TFMisafir&>(d);
        form.show();
        editing = form.tDBG->state() == TDDSet::State::Edit && form.PC->currentWidget() == form.TSR &&
                  form.tDBG->recordCount() == 1;
        form.tDBG->fieldByName(u"DOGUMTARIHI").setValue(QDateTime(QDate(1980, 5, 1), QTime(0, 0)));
        form.BtnKaydet->click();
        return form.result();
    });
    prepare(list);
    // Only guest 1 is opened, because only its birth date was empty; pendingAnswers of 0 shows
    // both scripted answers were used.
    EXPECT_EQ(opened, QList<int>{1});
    EXPECT_TRUE(editing);
    EXPECT_EQ(ui.pendingAnswers(), 0);

    ui.clear();
    // After the save the question is not asked again and only guest 2's identity-number line is
    // left.
    const QStringList after = prepare(list);
    EXPECT_TRUE(ui.questions().isEmpty());
    ASSERT_EQ(after.size(), 1) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("DİKKAT : 101 Nolu Odada 10000000147 ")));
}

TEST_F(Correction, DoubleClickOnANotificationRowOpensThatGuest) {
    QList<int> opened;
    // registerOpener is static, so it is reset after the inner block to keep the lambda, which
    // captures a local, from outliving this test.
    TFPolis::registerOpener = [&opened](int mid) { opened << mid; };
    {
        TFPolis polis(*sdm);
        // A fixed clock keeps the list independent of the day the test runs.
        polis.clock = [] { return QDateTime(QDate(2026, 12, 10), QTime(23, 0)); };
        ui.answerNo();
        polis.prepare();
        ASSERT_EQ(polis.QKB().recordCount(), 2);
        auto* grid = polis.findChild<TDBGrid*>();
        ASSERT_NE(grid, nullptr);
        // Row 1 is the second notification row; the expected MID is read from column 0 of that
        // same row, so the check holds whatever order the rows come in.
        Q_EMIT grid->rowActivated(1);
        const int second = polis.QKB().valueAt(1, 0).toInt();
        EXPECT_EQ(opened, QList<int>{second});
    }
    TFPolis::registerOpener = nullptr;
}

} // namespace
