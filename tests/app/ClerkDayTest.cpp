// A clerk's day through the program's own screens, as the desk is wired for the program: log in,
// take in a new guest at the register, check two rooms in, prepare and save the police file,
// check a room out, see the leavers, merge a staying guest's duplicate, and find it all again
// after a restart. Keys and clicks go to the real widgets; the modal forms are answered by
// filling them as a user would.
#include "app/FrontDesk.h"
#include "common/DeskFixture.h"
#include "common/Keys.h"
#include "framework/admin/TFLogin.h"
#include "framework/data/TDDSet.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/GuestPicker.h"
#include "hotel/TFCin.h"
#include "hotel/TFMisafir.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBTimeEdit.h"
#include "police/TFPolis.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace tavio;
using namespace tavio::test;

namespace {

const QDateTime kPrepared(QDate(2026, 12, 10), QTime(23, 30));

class ClerkDayDesk : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        startSession();
        // Two guests the hotel already knows; the second is John Evans again, written by another
        // program with only the full name: a duplicate to be merged.
        exec(
            "INSERT INTO MISAFIR (MID,AD,SOYAD,ADI,UYRUK,CINSIYETI,KIMLIKTURU,KIMLIKNO,DOGUMTARIHI,ADRES1,"
            "ADRES2,SEHIR,ALANKODU,ULKE,KARALISTE) VALUES "
            "(1,'John','Evans','Evans John','GB','E','PASAPORT','123456789','1980-05-01','1 High St',' ',"
            "'London',' ','UK',0), "
            "(2,'Ayşe','Kaya','Kaya Ayşe','TC','K','NÜFUS CUZDANI','A12B345','1985-03-02','Atatürk Cad. 5',' "
            "',"
            "'Ankara',' ','TR',0), "
            "(3,NULL,NULL,'EVANS JOHN','GB','E','PASAPORT','123456789','1980-05-01','1 High St',' ','London',"
            "' ','UK',0)");
        exec("INSERT INTO UYRUK (KODU,ADI) VALUES ('TC','TÜRKİYE'),('GB','BİRLEŞİK KRALLIK')");
        exec("UPDATE MISAFIR SET VATNO='10000000146', ANNEADI='Fatma', BABAADI='Ali', NKOIL='Ankara', "
             "NKOILCE='Çankaya' WHERE MID=2");
        ui.clear();
    }

    // Starts the desk and logs in.
    void start(const QString& password = {}) {
        startDesk("S", password);
        ASSERT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
    }

    static void type(QWidget* edit, const QString& text) {
        edit->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
        typeText(edit, text);
    }
    // Picks a choice of a drop-down by typing its beginning.
    static void choose(TDBComboBox* combo, const QString& start) {
        combo->setFocus();
        typeText(combo, start);
    }

    // A new guest at the register (F2), typed on its record page and saved.
    void registerNewGuest() {
        ui.answerDialog([this](QDialog& d) {
            auto& reg = static_cast<TFMisafir&>(d);
            reg.show();
            QTest::mouseClick(reg.NewRec, Qt::LeftButton);
            type(reg.EAd, QStringLiteral("Çağrı"));
            type(reg.ESoyad, QStringLiteral("Öztürk"));
            choose(reg.CBKimlikTuru, QStringLiteral("N"));
            type(reg.EKimlikNo, QStringLiteral("Z99Ğ123"));
            type(reg.EDogumTarihi, QStringLiteral("15071990"));
            type(reg.EBabaAdi, QStringLiteral("Hüseyin"));
            type(reg.EAnneAdi, QStringLiteral("Gülşen"));
            type(reg.EVatNo, QStringLiteral("10000000078"));
            type(reg.EIl, QStringLiteral("İzmir"));
            type(reg.EIlce, QStringLiteral("Karşıyaka"));
            type(reg.EAdres1, QStringLiteral("Şehitler Cad. 12"));
            QTest::mouseClick(reg.BtnKaydet, Qt::LeftButton);
            EXPECT_EQ(reg.PC->currentWidget(), reg.TSG) << ui.texts().join('\n').toStdString();
            QTest::mouseClick(reg.BtnPost, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(main().DBG, Qt::Key_F2);
    }

    // "Ekle" on the stays list, the record page typed, "Kaydet".
    void checkIn(const QString& room, const QString& time, const QStringList& guests) {
        TFCin& w = main();
        QTest::mouseClick(w.NewRec, Qt::LeftButton);
        type(w.EOdaNo, room);
        type(w.ESaat, time);
        for (int i = 0; i < guests.size(); ++i) {
            GuestPicker* p = w.CBMisafir[i];
            p->setFocus();
            ASSERT_GE(p->findGuests(guests[i]), 1) << guests[i].toStdString();
            p->chooseOffered(0);
        }
        QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);
        ASSERT_EQ(w.PC->currentWidget(), w.TSG) << ui.texts().join('\n').toStdString();
    }

    // F1: "Hazırla", then "Kaydet" under the proposed name; the form's warnings and leavers.
    struct Prepared {
        QStringList warnings;
        QStringList differences;
        QByteArray file;
    };
    Prepared prepareAndSave(const QString& file) {
        Prepared result;
        ui.answerDialog([&](QDialog& d) {
            auto& polis = static_cast<TFPolis&>(d);
            polis.clock = [] { return kPrepared; };
            polis.show();
            QTest::mouseClick(polis.findChild<QPushButton*>("Tamam"), Qt::LeftButton);
            result.warnings = polis.warnings();
            result.differences = polis.differenceLines();
            ui.answerFile(path(file));
            QTest::mouseClick(polis.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(main().DBG, Qt::Key_F1);
        QFile f(path(file));
        if (f.open(QIODevice::ReadOnly)) result.file = f.readAll();
        return result;
    }

    // F2, the merge controls of the register's list page: the faulty record into the main one.
    void merge(int mainMid, int faultyMid) {
        ui.answerDialog([&](QDialog& d) {
            auto& reg = static_cast<TFMisafir&>(d);
            reg.show();
            QTest::mouseClick(reg.CBBirlestir, Qt::LeftButton);
            EXPECT_TRUE(reg.GBBirlestir->isVisible());
            EXPECT_TRUE(reg.tDBG->locate(QStringLiteral("MID"), {mainMid}));
            QTest::mouseClick(reg.BtnAnaSec, Qt::LeftButton);
            EXPECT_TRUE(reg.tDBG->locate(QStringLiteral("MID"), {faultyMid}));
            QTest::mouseClick(reg.BtnHataliSec, Qt::LeftButton);
            ui.answerYes(); // merge and delete the faulty record
            ui.answerYes(); // although the names differ
            QTest::mouseClick(reg.BtnBirlestir, Qt::LeftButton);
            QTest::mouseClick(reg.BtnPost, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(main().DBG, Qt::Key_F2);
    }
};

// The day runs on the embedded database and on the shared server, with the same police file.
class ClerkDay : public OnServers<ClerkDayDesk> {};
INSTANTIATE_SERVER_TESTS(ClerkDay);

TEST_P(ClerkDay, FromCheckInToThePoliceFileAndBack) {
    start();
    registerNewGuest();
    const QVariant newMid = scalar("SELECT MID FROM MISAFIR WHERE SOYAD='Öztürk'");
    ASSERT_TRUE(newMid.isValid()) << ui.texts().join('\n').toStdString()
                                  << ui.unexpected().join('\n').toStdString();
    EXPECT_EQ(
        scalar("SELECT AD||'|'||SOYAD||'|'||ADI FROM MISAFIR WHERE MID=" + newMid.toString()).toString(),
        QStringLiteral("Çağrı|Öztürk|Öztürk Çağrı"));

    // Two rooms: John Evans with the new guest, and Ayşe Kaya.
    checkIn("101", "1405", {"EVANS J", "Öztürk"});
    checkIn("102", "1530", {"Kaya Ay"});
    const QString mid = newMid.toString();
    QStringList stays;
    {
        QSqlQuery q(sdm->DB.database());
        ASSERT_TRUE(q.exec("SELECT ODANO, KNO, MID1, MID2 FROM CIN ORDER BY ODANO"));
        while (q.next())
            stays << q.value(0).toString() + ':' + QString::number(q.value(1).toInt()) + ':' +
                         QString::number(q.value(2).toInt()) + ',' + QString::number(q.value(3).toInt());
    }
    EXPECT_EQ(stays.join(' ').toStdString(), QString("101:1:1," + mid + " 102:2:2,0").toStdString());

    // The police file: names in their fields, arrival moments, nothing of 1899.
    const Prepared first = prepareAndSave(QStringLiteral("XMLPolis/46366.xml"));
    QFile expected(QStringLiteral(TAVIO_TESTS_DIR "/app/data/clerk-day.xml"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.file.toStdString(), expected.readAll().toStdString());
    EXPECT_FALSE(first.file.contains("1899"));
    EXPECT_TRUE(first.warnings.filter(QStringLiteral("UYARI")).isEmpty())
        << first.warnings.join('\n').toStdString();

    // Room 102 leaves; the next list names its guest among the leavers.
    ASSERT_TRUE(main().tDBG->locate(QStringLiteral("ODANO"), {QStringLiteral("102")}));
    ui.answerYes();
    QTest::keyClick(main().DBG, Qt::Key_F3);
    EXPECT_EQ(main().tDBG->recordCount(), 1);
    const Prepared second = prepareAndSave(QStringLiteral("XMLPolis/46366_02.xml"));
    EXPECT_FALSE(second.file.contains("Kaya"));
    EXPECT_FALSE(second.differences.filter(QStringLiteral("Ayşe Kaya")).isEmpty())
        << second.differences.join('\n').toStdString();
    // The first file of the day is still there as it was.
    QFile kept(path(QStringLiteral("XMLPolis/46366.xml")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), first.file);

    // John Evans, staying in 101, is merged into the record another program wrote for him: the
    // room keeps him, under the surviving number, and so does the police file.
    merge(3, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR WHERE MID=1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT MID1 FROM CIN WHERE ODANO='101'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT AD||' '||SOYAD FROM MISAFIR WHERE MID=3").toString(),
              QStringLiteral("John Evans"));
    const Prepared third = prepareAndSave(QStringLiteral("XMLPolis/46366_03.xml"));
    EXPECT_TRUE(third.file.contains("Adi=\"John\""));
    EXPECT_TRUE(third.file.contains("Soyadi=\"Evans\""));

    // After a restart everything is where it was left.
    desk.reset();
    sdm.reset();
    sdm = std::make_unique<TFSDM>();
    sdm->start();
    ASSERT_TRUE(sdm->ConnectionReady);
    start(kFirstPassword);
    ASSERT_EQ(main().tDBG->recordCount(), 1);
    EXPECT_EQ(main().tDBG->fieldByName(u"ODANO").asString(), QStringLiteral("101"));
    EXPECT_EQ(main().tDBG->fieldByName(u"LMISAFIR1").asString(), QStringLiteral("Evans John"));
    EXPECT_EQ(main().tDBG->fieldByName(u"LMISAFIR2").asString(), QStringLiteral("Öztürk Çağrı"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COUT WHERE ODANO='102'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILDIRIM").toInt(), 3) << ui.texts().join('\n').toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("XMLPolis"))).entryList(QDir::Files).size(), 3);
}

} // namespace
