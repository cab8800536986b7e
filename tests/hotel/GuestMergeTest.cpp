// The merge of a duplicate guest into the main record, on the register's list page.
#include "hotel/GuestMerge.h"
#include "GuestFixture.h"
#include "common/TempDb.h"
#include "framework/data/TDDSet.h"
#include "hotel/GuestNames.h"
#include "hotel/TFMisafir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

// Both questions are compared as whole strings, including their trailing spaces.
const QString kSure = QStringLiteral(
    "Hatalı Kayıt ile Ana Kayıt Birleştirilecek ve Hatalı Kayıt Silinecektir ; Emin misiniz ? ");
const QString kNames =
    QStringLiteral("Seçilen Kayıtlar Biribirinden Farklı İsimlere Sahip ; Emin misiniz ? ");

// The form is held in a unique_ptr so TearDown can destroy it before GuestFixture::TearDown runs.
class MergeDesk : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        // The main record (1) and its misspelt duplicate (2), which differ only in the surname.
        guest(1, QStringLiteral("AHMET"), QStringLiteral("YILMAZ"),
              QStringLiteral("GELISSAYISI=2, GECELEMESAYISI=4"));
        guest(2, QStringLiteral("AHMET"), QStringLiteral("YILMAS"),
              QStringLiteral("EMAIL='ahmet@ornek.com', TEL1='555 1234', UYRUK='DE'"));
        guest(3, QStringLiteral("AYŞE"), QStringLiteral("KAYA"), QStringLiteral("EMAIL='ayse@ornek.com'"));
        // Checked-out reservations: one of the main record, two of the duplicate; one open one.
        exec(QStringLiteral("INSERT INTO RES (KNO, DURUM, MID1, MADI1, ODANO, CITARIHI, COUTTARIHI) VALUES "
                            "(10, 'O', 1, 'YILMAZ AHMET', '101', '2026-01-01', '2026-01-03'),"
                            "(11, 'O', 2, 'YILMAS AHMET', '205', '2026-03-01', '2026-03-05'),"
                            "(12, 'O', 2, 'YILMAS AHMET', '310', '2026-06-10', '2026-06-11'),"
                            "(13, 'R', 2, 'YILMAS AHMET', '402', '2026-12-20', '2026-12-22')"));
        exec(QStringLiteral("INSERT INTO REZKISI (KNO, MID) VALUES (11, 2), (12, 2)"));
        form = std::make_unique<TFMisafir>();
        form->resize(1100, 760);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Checking the box shows the merge controls that the tests use.
        form->CBBirlestir->setChecked(true);
    }
    void TearDown() override {
        form.reset();
        GuestFixture::TearDown();
    }
    // Each select button takes the current record, so the main guest is located and chosen before
    // the faulty one. Any ASSERT failure here returns only from this helper.
    void choose(int mainMid, int faultyMid) {
        ASSERT_TRUE(form->tDBG->locate(QStringLiteral("MID"), {mainMid}));
        QTest::mouseClick(form->BtnAnaSec, Qt::LeftButton);
        ASSERT_TRUE(form->tDBG->locate(QStringLiteral("MID"), {faultyMid}));
        QTest::mouseClick(form->BtnHataliSec, Qt::LeftButton);
    }
    std::unique_ptr<TFMisafir> form;
};

// The merge runs on the embedded database and on the shared server.
class Merge : public OnServers<MergeDesk> {};
INSTANTIATE_SERVER_TESTS(Merge);

TEST_P(Merge, ControlsAppearWithTheCheckBoxAndPreconditionsRefuse) {
    EXPECT_TRUE(form->GBBirlestir->isVisible());
    form->CBBirlestir->setChecked(false);
    EXPECT_FALSE(form->GBBirlestir->isVisible());
    form->CBBirlestir->setChecked(true);

    // The three clicks hit each precondition in turn. The first has nothing chosen. The second has
    // only the main record. The third uses the same guest as both main and faulty. Each click
    // gives one error, and none asks a question or deletes a row.
    form->BtnBirlestir->click();
    ASSERT_TRUE(form->tDBG->locate(QStringLiteral("MID"), {1}));
    form->BtnAnaSec->click();
    form->BtnBirlestir->click();
    form->BtnHataliSec->click(); // the same guest
    form->BtnBirlestir->click();
    EXPECT_EQ(ui.messages(MsgIcon::Error), (QStringList{QStringLiteral("Önce Ana Kaydı Seçiniz"),
                                                        QStringLiteral("Önce Hatalı Kaydı Seçiniz"),
                                                        QStringLiteral("İki Farklı Kayıt Seçmelisiniz")}));
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);
}

TEST_P(Merge, TakesMissingValuesMovesReservationsAndCounts) {
    choose(1, 2);
    // The extra fields show the faulty record, here its differing surname.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("EEkSOYAD"))->text(), QStringLiteral("YILMAS"));
    ui.answerYes();
    form->BtnBirlestir->click();
    // Only the surname differs: one question.
    EXPECT_EQ(ui.questions(), QStringList{kSure});
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE MID=2")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMAIL FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("ahmet@ornek.com"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TEL1 FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("555 1234"));
    // The main record keeps what it had.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UYRUK FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("TC"));
    // All four reservations now belong to guest 1: its own, and the duplicate's three, counting
    // the open one. Their MADI1 is rewritten to the main record's name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RES WHERE MID1=1")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RES WHERE MADI1='YILMAZ AHMET'")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RES WHERE MUYRUK1='TC'")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM REZKISI WHERE MID=1")).toInt(), 2);
    // 2 earlier stays + 3 checked-out reservations; 4 nights + 2 + 4 + 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GELISSAYISI FROM MISAFIR WHERE MID=1")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GECELEMESAYISI FROM MISAFIR WHERE MID=1")).toInt(), 11);
    // SONODA comes from reservation 13, the latest by date. SONGELIS is reservation 12's arrival,
    // the latest checked-out one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SONODA FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("402"));
    // The dialect's date part is used so the value compares as a date on both databases.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ") + sdm->DB.dialect().datePart(QStringLiteral("SONGELIS")) +
                     QStringLiteral(" FROM MISAFIR WHERE MID=1"))
                  .toDate(),
              QDate(2026, 6, 10));
    EXPECT_EQ(form->PBBirlestir->value(), 130);
    EXPECT_EQ(form->LBirlestirDurum->text(),
              QStringLiteral("Hatalı Misafir Kaydı Silindi; İşlem Tamamlandı..."));
}

TEST_P(Merge, MainRecordWithAnEmailKeepsItAndDifferentNamesAsk) {
    // Guest 3 and guest 2 differ in name, so the names question follows the first one. Answering
    // No to it leaves all three rows. The second run answers Yes to both.
    choose(3, 2);
    ui.answerYes();
    ui.answerNo();
    form->BtnBirlestir->click();
    EXPECT_EQ(ui.questions(), (QStringList{kSure, kNames}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 3);
    ui.clear();
    ui.answerYes();
    ui.answerYes();
    form->BtnBirlestir->click();
    // The main record's own e-mail is kept, not replaced by the duplicate's.
    EXPECT_EQ(scalar(QStringLiteral("SELECT EMAIL FROM MISAFIR WHERE MID=3")).toString(),
              QStringLiteral("ayse@ornek.com"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE MID=2")).toInt(), 0);
}

TEST_P(Merge, AFailureRollsEverythingBack) {
    // The duplicate cannot be deleted: nothing of the merge may stay.
    if (database == Server::Postgres) {
        // Postgres needs a trigger function and a trigger. The other branch uses SQLite's trigger
        // syntax. Both abort any delete of guest 2.
        exec(QStringLiteral("CREATE FUNCTION keep2() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "RAISE EXCEPTION 'misafir kilitli'; END $$"));
        exec(QStringLiteral("CREATE TRIGGER KEEP2 BEFORE DELETE ON MISAFIR FOR EACH ROW WHEN (OLD.MID=2) "
                            "EXECUTE FUNCTION keep2()"));
    } else {
        exec(QStringLiteral("CREATE TRIGGER KEEP2 BEFORE DELETE ON MISAFIR WHEN OLD.MID=2 "
                            "BEGIN SELECT RAISE(ABORT, 'misafir kilitli'); END"));
    }
    choose(1, 2);
    ui.answerYes();
    form->BtnBirlestir->click();
    const QStringList errors = ui.messages(MsgIcon::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
        QStringLiteral("Birleştirme yapılamadı; yapılan tüm değişiklikler geri alındı.")))
        << errors[0].toStdString();
    // Every earlier step is undone. The duplicate is still there, the main record has no e-mail,
    // the stay count is back to 2, and the duplicate keeps its reservations and REZKISI rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE MID=2")).toInt(), 1);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT EMAIL FROM MISAFIR WHERE MID=1")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT GELISSAYISI FROM MISAFIR WHERE MID=1")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RES WHERE MID1=2")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM REZKISI WHERE MID=2")).toInt(), 2);
    // The chosen records show the database again.
    EXPECT_TRUE(form->tANA->fieldByName(u"EMAIL").isNull());
}

TEST_P(Merge, AStayingDuplicateLeavesEverythingItHeldToTheMainRecord) {
    // Room 201 holds the duplicate; room 305 holds both records of the same person.
    exec(QStringLiteral(
        "INSERT INTO CIN (KNO, ODANO, ACENTA, MUYRUK1, CITARIHI, MID1, MID2) VALUES "
        "(20, '201', 'AC', 'DE', '2026-12-09', 2, 3), (21, '305', 'AC', 'TC', '2026-12-09', 1, NULL)"));
    exec(QStringLiteral("UPDATE CIN SET MID3=2 WHERE KNO=21"));
    exec(QStringLiteral("INSERT INTO COUT (KNO, ODANO, CITARIHI, COUTTARIHI, MID1, MID4) VALUES "
                        "(30, '110', '2025-01-01', '2025-01-03', 3, 2)"));
    exec(QStringLiteral("INSERT INTO MISISTEK (MISISTEKID, MID, ISTEK) VALUES (1, 2, 'Ek yastık')"));
    exec(QStringLiteral("INSERT INTO CRMCEVAP (MID, CEVAP, CRMSORUID) VALUES (2, 'Memnun', 1)"));
    exec(QStringLiteral(
        "INSERT INTO BILDIRIMKISI (BILDIRIMKISIID, BILDIRIMID, MID, ODANO) VALUES (1, 1, 2, '201')"));
    GuestNames names;
    // The duplicate's misspelt surname is found before the merge, so the later empty result shows
    // a change.
    EXPECT_EQ(names.find(QStringLiteral("YILMAS")).size(), 1);

    choose(1, 2);
    ui.answerYes();
    QTest::mouseClick(form->BtnBirlestir, Qt::LeftButton);
    ASSERT_TRUE(ui.messages(MsgIcon::Error).isEmpty()) << ui.texts().join(u'|').toStdString();

    // Nothing holds the duplicate's number any more.
    for (const GuestMerge::GuestColumns& g : GuestMerge::guestNumberColumns())
        for (const QString& c : g.columns)
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=2").arg(g.table, c)).toInt(), 0)
                << g.table.toStdString() << "." << c.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT MID1 FROM CIN WHERE KNO=20")).toInt(), 1);
    // The moved guest's nationality in the stay follows the main record, TC instead of DE.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MUYRUK1 FROM CIN WHERE KNO=20")).toString(),
              QStringLiteral("TC"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MID2 FROM CIN WHERE KNO=20")).toInt(), 3);
    // A room that held both records keeps the guest once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MID1 FROM CIN WHERE KNO=21")).toInt(), 1);
    // MID3 is emptied instead of getting 1 because MID1 already holds the main record.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT MID3 FROM CIN WHERE KNO=21")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT MID4 FROM COUT WHERE KNO=30")).toInt(), 1);
    for (const char* table : {"MISISTEK", "CRMCEVAP", "BILDIRIMKISI"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT MID FROM %1").arg(QLatin1String(table))).toInt(), 1) << table;

    // The stays list shows the guest under the main record's name; pickers find only it.
    names.clear();
    EXPECT_EQ(names.name(scalar(QStringLiteral("SELECT MID1 FROM CIN WHERE KNO=20")).toLongLong()),
              QStringLiteral("YILMAZ AHMET"));
    EXPECT_TRUE(names.find(QStringLiteral("YILMAS")).isEmpty());
    ASSERT_EQ(names.find(QStringLiteral("YILMAZ")).size(), 1);
    EXPECT_EQ(names.find(QStringLiteral("YILMAZ"))[0].mid, 1);
}

// Guest-number columns (MID, MID1 ...) of a database's tables that the merge's list leaves out.
QStringList unlistedGuestColumns(QSqlDatabase& db) {
    // Names of the form "TABLE.COLUMN" that the merge's list covers.
    QSet<QString> listed;
    for (const GuestMerge::GuestColumns& g : GuestMerge::guestNumberColumns())
        for (const QString& c : g.columns)
            listed << g.table + u'.' + c;
    // Matches MID and MID followed only by digits, in any case.
    static const QRegularExpression guestNumber(QStringLiteral("^MID[0-9]*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList unlisted;
    QSqlQuery columns(db);
    EXPECT_TRUE(columns.exec(QStringLiteral(
        "SELECT t.name, c.name FROM sqlite_master t, pragma_table_info(t.name) c WHERE t.type='table' AND "
        "t.name NOT IN ('MISAFIR', 'MISAFIRKELIME', 'MISAFIRKELIMEKUYRUK', 'KIMLIKERISIM') ORDER BY t.name, "
        "c.cid")));
    while (columns.next()) {
        const QString column = columns.value(0).toString() + u'.' + columns.value(1).toString();
        if (guestNumber.match(columns.value(1).toString()).hasMatch() && !listed.contains(column))
            unlisted << column;
    }
    return unlisted;
}

TEST(GuestNumberColumns, TheMergeMovesEveryOneTheSchemaHas) {
    TempDb temp(true);
    // The check runs both ways. No guest-number column of the schema is missing from the list, and
    // each listed column exists exactly once.
    EXPECT_EQ(unlistedGuestColumns(temp.db()), QStringList());
    for (const GuestMerge::GuestColumns& g : GuestMerge::guestNumberColumns())
        for (const QString& c : g.columns)
            EXPECT_EQ(scalar(temp.db(),
                             QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name='%2'")
                                 .arg(g.table, c))
                          .toInt(),
                      1)
                << g.table.toStdString() << "." << c.toStdString();
    // A table that gains a guest-number column is caught until the list names it.
    QSqlQuery q(temp.db());
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE MISISTEK ADD COLUMN MID2 INTEGER")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE YENITABLO (NO INTEGER, MID INTEGER)")));
    // Both additions are reported by table name and column position.
    EXPECT_EQ(unlistedGuestColumns(temp.db()),
              (QStringList{QStringLiteral("MISISTEK.MID2"), QStringLiteral("YENITABLO.MID")}));
}

} // namespace
