// The stays list as a clerk uses it: new stays with their numbers and arrival moments, the
// checks before a stay is saved, check-out and its undo, the order of the rooms, and nothing
// shown before the login.
#include "hotel/Stays.h"
#include "app/TFDM.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TKestromDB.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/GuestPicker.h"
#include "hotel/TFCin.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBTimeEdit.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class Stays : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        sdm->UserCode = QStringLiteral("S");
        sdm->DB.eUserCode = QStringLiteral("S (kasa1)");
        exec("INSERT INTO MISAFIR (MID,AD,SOYAD,ADI,UYRUK,GELISSAYISI,GECELEMESAYISI) VALUES "
             "(1,'Ayşe','Kaya','KAYA AYŞE','TC',2,5), (2,'Ali','Kaya','KAYA ALİ','TC',0,0), "
             "(3,'John','Evans','EVANS JOHN','GB',0,0)");
        ui.clear();
    }
    // The main window after a login, on its list page.
    std::unique_ptr<TFCin> openWindow() {
        auto w = std::make_unique<TFCin>();
        w->tMisafir = &dm.tMisafir;
        w->login = [] { return true; };
        w->show();
        QTest::qWait(30);
        return w;
    }
    // Ekle, the record page filled through its inputs, Kaydet.
    void checkIn(TFCin& w, const QString& room, const QString& guest1, const QString& guest2 = {}) {
        QTest::mouseClick(w.NewRec, Qt::LeftButton);
        ASSERT_EQ(w.PC->currentWidget(), w.TSR);
        w.EOdaNo->setFocus();
        QTest::keyClicks(w.EOdaNo, room);
        pick(w, 0, guest1);
        if (!guest2.isEmpty()) pick(w, 1, guest2);
        QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);
    }
    // Types the start of a name into a guest picker and takes the first guest offered.
    void pick(TFCin& w, int slot, const QString& typed) {
        GuestPicker* p = w.CBMisafir[slot];
        p->setFocus();
        ASSERT_GE(p->findGuests(typed), 1) << typed.toStdString();
        p->chooseOffered(0);
    }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }
    std::string text(const QString& sql) { return scalar(sql).toString().toStdString(); }

    TFDM dm;
};

TEST_F(Stays, EveryNewStayGetsItsOwnNumberAndArrivesNow) {
    exec("INSERT INTO COUT (KNO,ODANO) VALUES (40,'105')"); // numbers of ended stays are not reused
    auto w = openWindow();
    const QTime before = QTime::currentTime().addSecs(-1);
    checkIn(*w, "101", "KAYA AY", "KAYA AL");
    checkIn(*w, "102", "EVANS");
    w->tDBG->locate("ODANO", {QStringLiteral("102")});
    QTest::mouseClick(w->CloneRec, Qt::LeftButton);
    w->EOdaNo->selectAll();
    QTest::keyClicks(w->EOdaNo, "103");
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty())
        << ui.messages(MsgIcon::Error).join('\n').toStdString();
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CAST(KNO AS INTEGER)) FROM (SELECT KNO FROM CIN ORDER BY ODANO)"),
              "41,42,43");
    // Arrival on the working date at the clock's time, leaving the next day; the room's
    // nationality is its first guest's.
    EXPECT_EQ(text("SELECT CITARIHI FROM CIN WHERE ODANO='101'"), "2026-12-10");
    EXPECT_EQ(text("SELECT COUTTARIHI FROM CIN WHERE ODANO='101'"), "2026-12-11");
    const QTime in =
        QTime::fromString(scalar("SELECT GCISAATI FROM CIN WHERE ODANO='101'").toString(), "HH:mm:ss");
    EXPECT_TRUE(in.isValid() && in >= before && in <= QTime::currentTime().addSecs(1));
    EXPECT_EQ(text("SELECT MUYRUK1 FROM CIN WHERE ODANO='102'"), "GB");
    EXPECT_EQ(text("SELECT ACENTA FROM CIN WHERE ODANO='101'"), "DIREKT");
    // Each new stay left one change-log row under its own number.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(KAYITNO) FROM (SELECT KAYITNO FROM LOG WHERE [TABLE]='CIN' AND "
                   "ISLEM='EKLE' ORDER BY LOGID)"),
              "41,42,43");
    // The record page shows and edits the check-in time.
    w->tDBG->locate("ODANO", {QStringLiteral("101")});
    QTest::mouseClick(w->EditRec, Qt::LeftButton);
    EXPECT_EQ(w->ESaat->text(), in.toString("HH:mm"));
    w->ESaat->setFocus();
    w->ESaat->selectAll();
    QTest::keyClicks(w->ESaat, "0945");
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(text("SELECT GCISAATI FROM CIN WHERE ODANO='101'"), "09:45:00");
}

// A name typed into a guest field and not chosen: one guest of exactly that name is taken,
// any other text stops the save, named, and stays in the field. A stay without any guest is
// saved only after "Evet".
TEST_F(Stays, TypedGuestsAreResolvedAndAStayWithoutGuestsIsAsked) {
    auto w = openWindow();
    QTest::mouseClick(w->NewRec, Qt::LeftButton);
    w->EOdaNo->setFocus();
    QTest::keyClicks(w->EOdaNo, "301");
    w->CBMisafir[0]->setFocus();
    QTest::keyClicks(w->CBMisafir[0], "YOK KIMSE");
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].contains("1. Misafir alanına yazılan \"YOK KIMSE\" adında"))
        << ui.messages(MsgIcon::Error)[0].toStdString();
    EXPECT_EQ(w->CBMisafir[0]->text(), "YOK KIMSE");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 0);
    ui.clear();
    w->CBMisafir[0]->setText("evans john");
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    EXPECT_TRUE(ui.records().empty()) << ui.unexpected().join('|').toStdString();
    EXPECT_EQ(text("SELECT MID1 FROM CIN WHERE ODANO='301'"), "3");

    QTest::mouseClick(w->NewRec, Qt::LeftButton);
    w->EOdaNo->setFocus();
    QTest::keyClicks(w->EOdaNo, "302");
    ui.answerNo();
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(ui.questions()[0].startsWith("Misafiri olmayan konaklamalar polis bildirimine girmez."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 1);
    EXPECT_EQ(w->PC->currentWidget(), w->TSR); // still on the record page, nothing lost
    EXPECT_EQ(w->EOdaNo->text(), "302");
    ui.answerYes();
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN WHERE ODANO='302'"), 1);
}

TEST_F(Stays, NumbersComeFromOneCounterAcrossConnections) {
    // Two desks on the same database, each numbering inside its own transaction.
    TKestromDB other(QStringLiteral("desk2"));
    other.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=") + path("DB/KESTROM.db"));
    std::vector<qint64> numbers;
    for (int i = 0; i < 3; ++i) {
        for (TKestromDB* db : {&sdm->DB, &other}) {
            TKestromDB::Transaction work(*db);
            numbers.push_back(stays::takeStayNumber(*db));
            work.commit();
        }
    }
    EXPECT_EQ(numbers, (std::vector<qint64>{1, 2, 3, 4, 5, 6}));
    // A number taken in a transaction that was rolled back is taken again.
    {
        TKestromDB::Transaction work(sdm->DB);
        EXPECT_EQ(stays::takeStayNumber(sdm->DB), 7);
    }
    exec("INSERT INTO CIN (KNO,ODANO) VALUES (90,'201')"); // a stay another program wrote
    TKestromDB::Transaction work(sdm->DB);
    EXPECT_EQ(stays::takeStayNumber(sdm->DB), 91);
    work.commit();
    other.close();
}

TEST_F(Stays, SaveRefusesWhatThePoliceFileCannotCarry) {
    auto w = openWindow();
    struct Case {
        const char* room;
        const char* arrival;   // typed into "Geliş Tarihi", dd/MM/yyyy
        const char* departure; // typed into "Ayrılış Tarihi"
        const char* message;
        const char* guest2 = nullptr; // typed into the second guest's picker
    };
    const Case cases[] = {
        {"101", nullptr, nullptr, "Aynı misafir bir konaklamaya iki kez yazılamaz.", "KAYA AY"},
        {"", nullptr, nullptr, "Oda numarası girilmeden konaklama kaydedilemez."},
        {"101", "", nullptr, "Geliş tarihi girilmeden konaklama kaydedilemez."},
        {"101", "12122026", "11122026", "Ayrılış tarihi geliş tarihinden önce olamaz."},
    };
    for (const Case& c : cases) {
        ui.clear();
        QTest::mouseClick(w->NewRec, Qt::LeftButton);
        w->EOdaNo->setFocus();
        QTest::keyClicks(w->EOdaNo, c.room);
        for (auto [edit, text] : {std::pair{w->EGelis, c.arrival}, std::pair{w->EAyrilis, c.departure}}) {
            if (!text) continue;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
        }
        pick(*w, 0, "KAYA AY");
        if (c.guest2) pick(*w, 1, c.guest2);
        QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
        const QStringList errors = ui.messages(MsgIcon::Error);
        EXPECT_TRUE(errors.size() == 1 && errors[0].endsWith(QString::fromUtf8(c.message)))
            << errors.join('\n').toStdString() << " / " << c.message;
        // The input stays on the record page for correction.
        EXPECT_EQ(w->PC->currentWidget(), w->TSR);
        EXPECT_TRUE(w->tDBG->editing());
        QTest::mouseClick(w->BtnVazgec, Qt::LeftButton);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 0);

    // A stay without an agency is kept out of the police file: the clerk is asked first.
    ui.clear();
    QTest::mouseClick(w->NewRec, Qt::LeftButton);
    w->EAcenta->setFocus();
    w->EAcenta->selectAll();
    QTest::keyClick(w->EAcenta, Qt::Key_Delete);
    w->EOdaNo->setFocus();
    QTest::keyClicks(w->EOdaNo, "104");
    pick(*w, 0, "EVANS");
    ui.answerNo();
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(ui.questions().join('\n').toStdString(),
              "Acentası boş olan konaklamalar polis bildirimine girmez. Yine de kaydedilsin mi?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 0);
    EXPECT_TRUE(w->tDBG->editing());
    QTest::mouseClick(w->BtnVazgec, Qt::LeftButton);

    // A guest already staying in another room would be reported twice: the clerk is asked.
    checkIn(*w, "101", "KAYA AY");
    ui.clear();
    ui.answerNo();
    checkIn(*w, "102", "EVANS", "KAYA AY");
    EXPECT_EQ(ui.questions().join('\n').toStdString(),
              "Kaya Ayşe şu anda 101 nolu odada konaklıyor.\nBir misafir polis bildirimine iki odadan "
              "girer. Yine de kaydedilsin mi?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 1);
    ui.answerYes();
    QTest::mouseClick(w->BtnKaydet, Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN WHERE ODANO='102' AND MID2=1"), 1);
}

TEST_F(Stays, CheckOutMovesTheStayIntoTheHistoryAndTheUndoBringsItBack) {
    exec("INSERT INTO CIN (KNO,KTARIHI,ACENTA,CITARIHI,GCISAATI,COUTTARIHI,ODANO,MID1,MID2) VALUES "
         "(7,'2026-12-07','DIREKT','2026-12-07','14:30:00','2026-12-14','101',1,2), "
         "(8,'2026-12-09','DIREKT','2026-12-09','11:00:00','2026-12-12','102',3,0)");
    auto w = openWindow();
    ASSERT_TRUE(w->tDBG->locate("ODANO", {QStringLiteral("101")}));
    // Declining changes nothing.
    ui.answerNo();
    QTest::keyClick(w->DBG, Qt::Key_F3);
    EXPECT_EQ(ui.questions().join('\n').toStdString(),
              "101 nolu odanın çıkışı yapılacak (Kaya Ayşe, Kaya Ali). Emin misiniz?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 2);

    ui.answerYes();
    QTest::mouseClick(w->BtnCikis, Qt::LeftButton);
    EXPECT_TRUE(ui.messages(MsgIcon::Error).isEmpty())
        << ui.messages(MsgIcon::Error).join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN WHERE KNO=7"), 0);
    EXPECT_EQ(w->tDBG->recordCount(), 1);
    EXPECT_EQ(
        text("SELECT ODANO||'|'||CITARIHI||'|'||GCISAATI||'|'||PLANCIKIS||'|'||MID1||'|'||MID2 FROM COUT "
             "WHERE KNO=7"),
        "101|2026-12-07|14:30:00|2026-12-14|1|2");
    EXPECT_TRUE(scalar("SELECT COUTTARIHI FROM COUT WHERE KNO=7").toString().startsWith("2026-12-10 "));
    // Three nights on top of what each guest had; the last room and arrival are this stay's.
    EXPECT_EQ(
        text("SELECT GELISSAYISI||'/'||GECELEMESAYISI||'/'||SONODA||'/'||SONGELIS FROM MISAFIR WHERE MID=1"),
        "3/8/101/2026-12-07");
    EXPECT_EQ(text("SELECT GELISSAYISI||'/'||GECELEMESAYISI FROM MISAFIR WHERE MID=2"), "1/3");
    EXPECT_EQ(
        text("SELECT GROUP_CONCAT(ISLEM||' '||[TABLE]) FROM (SELECT * FROM LOG WHERE KAYITNO='7' ORDER BY "
             "LOGID)"),
        "EKLE COUT,SIL CIN");

    // Today's check-outs can be taken back, with the planned departure and the counts as before.
    ui.answerDialog([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("LCikislar");
        if (!list || list->count() != 1 || !list->item(0)->text().startsWith("101  "))
            return int(QDialog::Rejected);
        list->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    w->MnCikisGeriAl->trigger();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM COUT"), 0);
    EXPECT_EQ(text("SELECT COUTTARIHI||'|'||GCISAATI FROM CIN WHERE KNO=7"), "2026-12-14|14:30:00");
    EXPECT_EQ(text("SELECT GELISSAYISI||'/'||GECELEMESAYISI FROM MISAFIR WHERE MID=1"), "2/5");
    EXPECT_EQ(w->tDBG->recordCount(), 2);
    EXPECT_EQ(w->tDBG->fieldByName(u"KNO").asLargeInt(), 7);

    // A check-out of an earlier day stays where it is.
    exec("INSERT INTO COUT (KNO,ODANO,COUTTARIHI) VALUES (5,'109','2026-12-09 10:00:00')");
    StayDesk desk(*sdm);
    EXPECT_THROW(desk.undoCheckOut(5, QDate(2026, 12, 10)), Error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COUT WHERE KNO=5"), 1);
}

TEST_F(Stays, DeletingAStayAsksAndIsLogged) {
    exec("INSERT INTO CIN (KNO,ACENTA,CITARIHI,ODANO,MID1) VALUES (7,'DIREKT','2026-12-07','101',1)");
    auto w = openWindow();
    ui.answerNo();
    QTest::mouseClick(w->DeleteRec, Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 1);
    ui.answerYes();
    QTest::mouseClick(w->DeleteRec, Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG WHERE ISLEM='SIL' AND [TABLE]='CIN' AND KAYITNO='7'"), 1);
}

TEST_F(Stays, RoomsInNaturalOrderAndTheUsersChoiceKept) {
    int kno = 1;
    for (const char* room : {"G01", "113", "112", "9", "1G2", "101"})
        exec(QStringLiteral("INSERT INTO CIN (KNO,ACENTA,ODANO) VALUES (%1,'A','%2')").arg(kno++).arg(room));
    const auto rooms = [](TFCin& w) {
        QStringList r;
        for (int row = 0; row < w.tDBG->recordCount(); ++row)
            r << w.tDBG->valueAt(row, w.tDBG->fieldByName(u"ODANO")).toString();
        return r.join(' ');
    };
    {
        auto w = openWindow();
        EXPECT_EQ(rooms(*w).toStdString(), "1G2 9 101 112 113 G01");
        const int roomColumn = w->DBG->dataModel()->columnOfField(u"ODANO");
        const int numberColumn = w->DBG->dataModel()->columnOfField(u"KNO");
        const auto click = [&](int column) {
            const QPoint at(w->DBG->horizontalHeader()->sectionViewportPosition(column) + 5, 5);
            QTest::mouseClick(w->DBG->horizontalHeader()->viewport(), Qt::LeftButton, {}, at);
        };
        click(roomColumn);
        EXPECT_EQ(rooms(*w).toStdString(), "G01 113 112 101 9 1G2");
        click(numberColumn);
        EXPECT_EQ(rooms(*w).toStdString(), "G01 113 112 9 1G2 101");
        click(numberColumn);
        EXPECT_EQ(rooms(*w).toStdString(), "101 1G2 9 112 113 G01");
    }
    // The next window opens in the same order.
    auto w = openWindow();
    EXPECT_EQ(rooms(*w).toStdString(), "101 1G2 9 112 113 G01");
}

TEST_F(Stays, AGuestColumnFindsTheStayByAnyWordOfTheName) {
    exec("INSERT INTO MISAFIR (MID,ADI) VALUES (4,'John Evans')"); // written by another program
    exec("INSERT INTO CIN (KNO,ACENTA,ODANO,MID1,MID2) VALUES (1,'A','101',1,3), (2,'A','102',4,0), "
         "(3,'A','103',2,0)");
    auto w = openWindow();
    QLineEdit* box = w->filterBox(QStringLiteral("LMISAFIR1"));
    ASSERT_NE(box, nullptr);
    const auto rooms = [&](const QString& typed) {
        box->setText(typed);
        w->Filitrele();
        QStringList r;
        for (int row = 0; row < w->tDBG->recordCount(); ++row)
            r << w->tDBG->valueAt(row, w->tDBG->fieldByName(u"ODANO")).toString();
        return r.join(' ').toStdString();
    };
    EXPECT_EQ(rooms("evans"), "102");
    EXPECT_EQ(rooms("KAYA"), "101 103");
    EXPECT_EQ(rooms("ay"), "101");
    EXPECT_EQ(rooms(""), "101 102 103");
}

TEST_F(Stays, NoGuestIsShownBeforeTheLogin) {
    exec("INSERT INTO CIN (KNO,ACENTA,ODANO,MID1) VALUES (1,'A','101',1)");
    bool loggedIn = false;
    TFCin w;
    w.login = [&] {
        // The login is asked over an empty list.
        EXPECT_EQ(w.DBG->model()->rowCount(), 0);
        EXPECT_FALSE(w.tDBG->active());
        return loggedIn;
    };
    int ends = 0;
    w.endProgram = [&] { ++ends; };
    w.show();
    QTest::qWait(30);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(w.tDBG->active());
    EXPECT_EQ(w.DBG->model()->rowCount(), 0);
    EXPECT_FALSE(w.loggedIn());
}

} // namespace

namespace {

// The statements of numbering, check-out and undo in the SQL Server dialect.
class StaysSqlServer : public tavio::test::SqlServerTextFixture {};

TEST_F(StaysSqlServer, StatementsAreTheServersOwn) {
    exec("INSERT INTO MISAFIR (MID,ADI) VALUES (1,'KAYA AYŞE')");
    exec("INSERT INTO CIN (KNO,ACENTA,CITARIHI,COUTTARIHI,ODANO,MID1) VALUES "
         "(7,'A','2026-12-07','2026-12-14','101',1)");
    {
        TKestromDB::Transaction work(sdm->DB);
        EXPECT_EQ(stays::takeStayNumber(sdm->DB), 8);
        work.commit();
    }
    StayDesk desk(*sdm);
    desk.checkOut(7, QDateTime(QDate(2026, 12, 10), QTime(11, 0)));
    ASSERT_EQ(desk.endedOn(QDate(2026, 12, 10)).size(), 1);
    desk.undoCheckOut(7, QDate(2026, 12, 10));
    EXPECT_TRUE(seen.contains(
        "UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE [TABLENAME] = 'CIN' AND SIRANO IS NOT NULL"))
        << seen.join('\n').toStdString();
    EXPECT_FALSE(seen.filter("COUTTARIHI >= :GUN AND COUTTARIHI < :ERTESI").isEmpty());
    for (const QString& s : seen) {
        EXPECT_FALSE(s.contains("LIMIT") || s.contains("||") || s.contains("IFNULL")) << s.toStdString();
    }
    tavio::test::expectCompilesOnLiveServer(
        seen.filter(QRegularExpression("^(SELECT|UPDATE|INSERT|DELETE)")));
}

} // namespace
