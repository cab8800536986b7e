// Who looked at guests' identity data: the register's record page and its list print write a
// row each, a supervisor lists the rows by guest and by user on a read-only list, and user
// statements cannot reach the table.
#include "GuestFixture.h"

#include "framework/admin/TFKimlikErisim.h"
#include "framework/admin/UserAdministration.h"
#include "framework/data/StatementPolicy.h"
#include "framework/formprint/StdFormPrinting.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reportscreens/TFLCTuru.h"
#include "framework/session/IdentityAccess.h"
#include "hotel/TFMisafir.h"
#include "platform/Errors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace tavio;
using tavio::test::GuestFixture;

namespace {

// Two guests with no reservations; every access row written afterwards names user ONB until a test
// changes the user code.
class IdentityAccess : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        guest(1, "ALİ", "YILMAZ");
        guest(2, "AYŞE", "KAYA");
        sdm->UserCode = "ONB";
    }
    // The condition is pasted into the SQL text as it stands, so each test passes only its own
    // fixed filters.
    int rows(const QString& condition) {
        return scalar("SELECT COUNT(*) FROM KIMLIKERISIM WHERE " + condition).toInt();
    }
};

// The form must be shown and exposed, since rows are written when the record page really becomes
// current.
TEST_F(IdentityAccess, TheRecordPageAndTheListPrintOfTheRegisterAreLogged) {
    TFMisafir form;
    form.resize(1100, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Moving along the list shows no identity page.
    ASSERT_TRUE(form.tDBG->locate("MID", {2}));
    ASSERT_TRUE(form.tDBG->locate("MID", {1}));
    // No row at all while only the list page is in front.
    EXPECT_EQ(rows("1=1"), 0);
    form.PC->setCurrentWidget(form.TSR);
    // Entering the record page writes one row for the current guest, tagged with the register's
    // report name.
    EXPECT_EQ(rows("ISLEM='Kimlik Sayfası' AND MID=1 AND KULLANICI='ONB' AND RAPOR='Misafir Listesi'"), 1);
    // Another guest on the record page, then back to the list and to the page again.
    ASSERT_TRUE(form.tDBG->locate("MID", {2}));
    // Moving to another guest while the record page is open writes a row for that guest at once.
    EXPECT_EQ(rows("ISLEM='Kimlik Sayfası' AND MID=2"), 1);
    form.PC->setCurrentIndex(0);
    form.PC->setCurrentWidget(form.TSR);
    // Leaving the page and coming back writes again, so the same guest gets a second row; 3 rows
    // in all.
    EXPECT_EQ(rows("ISLEM='Kimlik Sayfası' AND MID=2"), 2);
    EXPECT_EQ(rows("1=1"), 3);

    // The list printed into a text file.
    form.PC->setCurrentIndex(0);
    // The print hook is set only for this test and cleared after, so other tests never print.
    stdFormServices().printList = [](TFStdAdo& listed) { PrintStdFormList(listed); };
    ui.answerDialog([](QDialog& d) {
        auto& kinds = dynamic_cast<TFLCTuru&>(d);
        // The fourth list kind is chosen, which, with the yes answer and the file name below, ends
        // in a text file.
        kinds.setItemIndex(3);
        kinds.Raporla->click();
        return int(QDialog::Accepted);
    });
    ui.answerYes();
    ui.answerFile(path("misafirler.txt"));
    form.Report->click();
    stdFormServices().printList = nullptr;
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(u'|').toStdString();
    // The printed list writes one row of its own, under the list report's name.
    EXPECT_EQ(rows("ISLEM='Liste Çıktısı' AND RAPOR='Misafir Listesi - Liste' AND KULLANICI='ONB'"), 1);
}

TEST_F(IdentityAccess, ASupervisorListsTheRowsByGuestAndByUserAndNothingChangesThem) {
    // One record-page row as ONB, then a lookup row and a list-output row as KAT; guest 0 stands
    // for a row tied to no guest.
    identityaccess::record(*sdm, identityaccess::Kind::Record, 1, "Misafir Listesi");
    sdm->UserCode = "KAT";
    identityaccess::record(*sdm, identityaccess::Kind::Lookup, 1, "sorgu");
    identityaccess::record(*sdm, identityaccess::Kind::ListOutput, 0, "Konaklayanlar - Liste");
    // Guest 0 and an empty user mean no filter on that column: guest 1 has one row from each user,
    // and KAT has two rows.
    EXPECT_EQ(identityaccess::entries(*sdm, 1, {}).size(), 2);
    EXPECT_EQ(identityaccess::entries(*sdm, 0, "KAT").size(), 2);
    const QList<identityaccess::Entry> one = identityaccess::entries(*sdm, 1, "ONB");
    ASSERT_EQ(one.size(), 1);
    // The record-page kind is stored as its shown text, together with the computer's name and the
    // time.
    EXPECT_EQ(one[0].kind, "Kimlik Sayfası");
    EXPECT_EQ(one[0].computer, sdm->ComputerName);
    EXPECT_LE(one[0].at.secsTo(QDateTime::currentDateTime()), 60);

    // Below level 7 the list does not open.
    sdm->UserLevel = 5;
    EXPECT_THROW(openIdentityAccessList(), Error);
    sdm->UserLevel = 7;
    ui.answerDialog([](QDialog& d) {
        auto& list = dynamic_cast<TFKimlikErisim&>(d);
        // Each listing sets both filter boxes, presses the list button and returns the grid's row
        // count.
        const auto listed = [&](const QString& mid, const QString& user) {
            list.EMisafirNo->setText(mid);
            list.EKullanici->setText(user);
            list.findChild<QPushButton*>("BtnListele")->click();
            return list.DBG->rowCount();
        };
        EXPECT_EQ(listed("1", ""), 2);
        EXPECT_EQ(listed("", "KAT"), 2);
        EXPECT_EQ(listed("1", "ONB"), 1);
        EXPECT_EQ(list.DBG->item(0, 3)->text(), "Kimlik Sayfası");
        EXPECT_EQ(listed("", ""), 3);
        if (const QString dir = qEnvironmentVariable("TAVIO_SHOT_DIR"); !dir.isEmpty())
            d.grab().save(dir + QStringLiteral("/identity-access.png"));
        EXPECT_EQ(list.DBG->editTriggers(), QAbstractItemView::NoEditTriggers);
        // A guest number that is not a number keeps the previous listing (3 rows) and raises one
        // error message, checked after the dialog closes.
        EXPECT_EQ(listed("bir", ""), 3) << "a guest number that is no number lists nothing new";
        return int(QDialog::Rejected);
    });
    openIdentityAccessList();
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].contains("Misafir numarası bir sayı olmalıdır"));

    // Statements users write may neither change nor read the rows.
    for (const char* sql : {"DELETE FROM KIMLIKERISIM", "UPDATE KIMLIKERISIM SET KULLANICI='X'",
                            "SELECT * FROM KIMLIKERISIM"}) {
        // Even with write statements allowed, each statement touching the table is refused as a
        // forbidden table, reading included.
        const StatementCheck check =
            sdm->DB.checkStatement(QString::fromLatin1(sql), StatementPolicy::writesAllowed());
        EXPECT_FALSE(check.allowed) << sql;
        EXPECT_TRUE(check.forbiddenTable) << sql;
    }
    // All three rows are still there afterwards.
    EXPECT_EQ(rows("1=1"), 3);
}

} // namespace
