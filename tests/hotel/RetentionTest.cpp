// The end of old guests' identity data: the period's setting, what a period would remove, the
// anonymising itself with the old police files, all or nothing, and the batch command.
#include "GuestFixture.h"

#include "hotel/GuestWords.h"
#include "hotel/Retention.h"
#include "platform/Errors.h"
#include "police/RetentionSetting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace tavio;
using tavio::test::GuestFixture;

namespace {

// A fixed today keeps the cutoffs stable: five years back gives 2021-12-10, and eight years back
// reaches before the 2019 stay.
const QDate kToday(2026, 12, 10);

// Eight guests, each kept or not for one reason, and two saved police files, one older than a
// five-year period.
class RetentionTest : public GuestFixture {
protected:
    void SetUp() override {
        GuestFixture::SetUp();
        const QString identity = QStringLiteral(
            "KIMLIKNO='A123', VATNO='12345678901', DOGUMTARIHI='1970-01-01', DOGUMYERI='ANKARA', "
            "BABAADI='HASAN', ANNEADI='FATMA', ADRES1='ATATÜRK CAD. 5', TEL1='05321234567', "
            "EMAIL='x@y.tr', PLAKANO='06 ABC 12', GELISSAYISI=3, GECELEMESAYISI=9, UYRUK='DE'");
        // Only guest 1 carries a last arrival. It is from 2019, before the five-year cutoff.
        guest(1, "ALİ", "YILMAZ", identity + QStringLiteral(", SONGELIS='2019-04-28'"));
        guest(2, "AYŞE", "KAYA", identity); // never stayed, nothing recent
        guest(3, "VELİ", "ŞEN", identity);  // staying now
        guest(4, "ZEYNEP", "AK", identity); // left two years ago
        guest(5, "MEHMET", "ÖZ", identity); // in a recent notification
        guest(6, "EMRE", "TAŞ", identity);  // reservation next year
        guest(7, "CAN", "ER", identity);    // written in the register this year
        guest(8, "DENİZ", "SU", identity);  // person of a recent reservation
        // Stay 1 ended in 2019 with guests 1 and 5. Stay 2 ended in 2024 with guest 4. The CIN row
        // is a current stay holding guest 3 in its third slot.
        exec("INSERT INTO COUT (KNO,CITARIHI,COUTTARIHI,ODANO,MID1,MID2) VALUES "
             "(1,'2019-04-28','2019-05-01','101',1,5), (2,'2024-06-01','2024-06-05','102',4,0)");
        exec("INSERT INTO CIN (KNO,CITARIHI,COUTTARIHI,ODANO,MID1,MID3) VALUES "
             "(3,'2018-01-01','2018-01-02','103',0,3)");
        // Reservation 1 is guest 1's old one. Reservation 2 is for guest 6 next year. Reservation
        // 3 is for guest 4 this month, and REZKISI adds guest 8 as a person of it.
        exec("INSERT INTO RES (KNO,DURUM,MID1,MADI1,CITARIHI,COUTTARIHI) VALUES "
             "(1,'O',1,'YILMAZ ALİ','2019-04-28','2019-05-01'), (2,'A',6,'TAŞ "
             "EMRE','2027-03-01','2027-03-04'), "
             "(3,'A',4,'AK ZEYNEP','2026-12-20','2026-12-22')");
        exec("INSERT INTO REZKISI (KNO,MID) VALUES (3,8)");
        // Guest 1's 2019 log row carries identity text in ICERIK1. Guest 7's row is from this
        // year.
        exec("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
             "('2019-04-28','10:00:00','ONB','EKLE','MISAFIR','1','BP : ','AD : ALİ KIMLIKNO : A123'), "
             "('2026-11-01','10:00:00','ONB','EKLE','MISAFIR','7','BP : ','AD : CAN')");
        // Notification 1 is dated 2020 and so older than the cutoff; notification 2 is dated 2023.
        // Guest 5 appears in both, which keeps guest 5 despite the 2019 stay.
        ASSERT_TRUE(QDir(home.path()).mkpath("XMLPolis"));
        for (const char* name : {"XMLPolis/eski.xml", "XMLPolis/yeni.xml"}) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<Konaklama/>");
        }
        exec(QStringLiteral(
                 "INSERT INTO BILDIRIM (BILDIRIMID,TARIH,DOSYA,KISISAYI) VALUES (1,'2020-03-01',%1,2), "
                 "(2,'2023-05-01',%2,1)")
                 .arg(QuoteSQL(path("XMLPolis/eski.xml")), QuoteSQL(path("XMLPolis/yeni.xml"))));
        exec("INSERT INTO BILDIRIMKISI (BILDIRIMKISIID,BILDIRIMID,MID,ODANO) VALUES (1,1,1,'101'), "
             "(2,1,5,'101'), "
             "(3,2,5,'104')");
        // Runs after the direct inserts so that MISAFIRKELIME, read by the snapshot and by the
        // word check, covers these guests.
        guestwords::catchUp(sdm->DB);
    }

    // Turns a brace list into the vector type that plan.guests is compared with.
    std::vector<qint64> numbers(std::initializer_list<qint64> l) { return l; }

    // Every guest's columns, the stays, reservations and words, for "nothing changed".
    QString snapshot() {
        QString all;
        // Every value of every row is joined with '|', one line per table. The ORDER BY clauses
        // make two snapshots of the same data give the same text.
        for (const char* sql :
             {"SELECT * FROM MISAFIR ORDER BY MID", "SELECT * FROM COUT ORDER BY KNO",
              "SELECT * FROM RES ORDER BY KNO", "SELECT * FROM [LOG] ORDER BY LOGID",
              "SELECT * FROM MISAFIRKELIME ORDER BY MID,KELIME", "SELECT * FROM BILDIRIM ORDER BY BILDIRIMID",
              "SELECT * FROM BILDIRIMKISI ORDER BY BILDIRIMKISIID"}) {
            QSqlQuery q(sdm->DB.database());
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    all += q.value(i).toString() + u'|';
            all += u'\n';
        }
        return all;
    }
};

TEST_F(RetentionTest, ThePeriodIsZeroOrAtLeastTheFiveYearsOfTheRegister) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Before each case the stored value is set to 7, so a refused text can be seen to leave 7.
    // Accepted text is trimmed before conversion: " 5 " gives 5. Zero and five or more pass; 1, 4,
    // negative, non-numeric and empty are refused.
    for (const Case& c : {Case{"0", true}, Case{"1", false}, Case{"4", false}, Case{" 5 ", true},
                          Case{"10", true}, Case{"-3", false}, Case{"beş", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        sdm->WriteConfig("Misafir", retention::caption(), "7");
        EXPECT_EQ(retention::refusal(c.text).isEmpty(), c.accepted);
        if (c.accepted) {
            retention::setYears(*sdm, c.text);
            EXPECT_EQ(retention::years(*sdm), QString::fromLatin1(c.text).trimmed().toInt());
        } else {
            EXPECT_THROW(retention::setYears(*sdm, c.text), Error);
            EXPECT_EQ(retention::years(*sdm), 7) << "a refused value leaves the setting as it was";
        }
    }
    EXPECT_TRUE(retention::helpText().contains("polis bildirim dosyaları da"));
}

TEST_F(RetentionTest, APlanNamesExactlyTheOldGuestsAndFilesAndChangesNothing) {
    const QString before = snapshot();
    // Guest 1's last stay ended in 2019 and guest 2 has nothing at all. Guests 3 to 8 each have a
    // current stay, a recent stay, notification, log row or reservation. Only file 1 is older than
    // 2021-12-10.
    const Retention::Plan plan = Retention(*sdm).plan(5, kToday);
    EXPECT_EQ(plan.cutoff, QDate(2021, 12, 10));
    EXPECT_EQ(plan.guests, numbers({1, 2}));
    ASSERT_EQ(plan.files.size(), 1);
    EXPECT_EQ(plan.files[0].id, 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(QFile::exists(path("XMLPolis/eski.xml")));
    // A longer period keeps the guest whose stay ended in 2019 out of it only when it reaches back.
    EXPECT_EQ(Retention(*sdm).plan(8, kToday).guests, numbers({2}));
}

TEST_F(RetentionTest, AnonymisingClearsTheOldGuestsIdentityAndKeepsTheirStatistics) {
    Retention retention(*sdm);
    // The plan is applied as computed. The outcome counts guests and files done, and lists files
    // that could not be removed, none here.
    const Retention::Outcome done = retention.apply(retention.plan(5, kToday));
    EXPECT_EQ(done.guests, 2);
    EXPECT_EQ(done.files, 1);
    EXPECT_TRUE(done.filesLeft.isEmpty());
    for (int mid : {1, 2}) {
        SCOPED_TRACE(mid);
        const QString where = QStringLiteral(" FROM MISAFIR WHERE MID=") + QString::number(mid);
        // Names become ANONİM and identity columns become null. Nationality and the arrival and
        // night counts are kept, so statistics still add up.
        EXPECT_EQ(scalar("SELECT AD || '/' || SOYAD || '/' || ADI" + where).toString(),
                  "ANONİM/ANONİM/ANONİM");
        for (const char* column : {"KIMLIKNO", "VATNO", "DOGUMTARIHI", "DOGUMYERI", "BABAADI", "ANNEADI",
                                   "ADRES1", "TEL1", "EMAIL", "PLAKANO"})
            EXPECT_TRUE(scalar(QStringLiteral("SELECT ") + QLatin1String(column) + where).isNull()) << column;
        EXPECT_EQ(scalar("SELECT UYRUK" + where).toString(), "DE");
        EXPECT_EQ(scalar("SELECT GELISSAYISI" + where).toInt(), 3);
        EXPECT_EQ(scalar("SELECT GECELEMESAYISI" + where).toInt(), 9);
        // After anonymising, the guest's only search words are ANONİM.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIRKELIME WHERE MID=" + QString::number(mid) +
                         " AND KELIME<>'ANONİM'")
                      .toInt(),
                  0);
    }
    // Stays stay in place, while the old reservation's guest name and guest 1's log content are
    // cleared. Guests 3 to 8 and guest 7's log row are untouched.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COUT WHERE MID1=1").toInt(), 1) << "the stay history stays";
    EXPECT_EQ(scalar("SELECT MADI1 FROM RES WHERE KNO=1").toString(), "ANONİM");
    EXPECT_TRUE(scalar("SELECT ICERIK1 FROM [LOG] WHERE KAYITNO='1'").isNull());
    for (int mid = 3; mid <= 8; ++mid)
        EXPECT_EQ(scalar("SELECT KIMLIKNO FROM MISAFIR WHERE MID=" + QString::number(mid)).toString(), "A123")
            << mid;
    EXPECT_EQ(scalar("SELECT ICERIK1 FROM [LOG] WHERE KAYITNO='7'").toString(), "AD : CAN");
    // The old file and its rows are gone, the newer one stays.
    EXPECT_FALSE(QFile::exists(path("XMLPolis/eski.xml")));
    EXPECT_TRUE(QFile::exists(path("XMLPolis/yeni.xml")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILDIRIM WHERE BILDIRIMID=1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILDIRIMKISI WHERE BILDIRIMID=1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILDIRIMKISI WHERE BILDIRIMID=2").toInt(), 1);
    // The run leaves one summary log row with the counts of guests and files.
    EXPECT_EQ(scalar("SELECT DEGISIKLIK FROM [LOG] WHERE ISLEM='ANONIM'").toString(),
              "2 misafirin kimlik bilgileri silindi, 1 eski bildirim dosyası silindi");
    // A second run finds nobody left.
    EXPECT_TRUE(retention.plan(5, kToday).guests.empty());
}

TEST_F(RetentionTest, AFailureHalfWayLeavesEverythingAsItWas) {
    // The last statement of the transaction is refused.
    exec("CREATE TRIGGER TR_TEST_KORU BEFORE DELETE ON BILDIRIM BEGIN SELECT RAISE(ABORT, 'korunuyor'); END");
    const QString before = snapshot();
    Retention retention(*sdm);
    const Retention::Plan plan = retention.plan(5, kToday);
    try {
        retention.apply(plan);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The clerk's message says nothing was changed, and the database's own text is kept out of
        // it.
        EXPECT_TRUE(
            e.message().startsWith("Misafirlerin kimlik bilgileri silinemedi; hiçbir şey değiştirilmedi."));
        EXPECT_FALSE(e.message().contains("korunuyor")) << "the database's text goes to the error log";
    }
    EXPECT_EQ(snapshot(), before);
    // The old file is still on disk, so a refused transaction also leaves the files in place.
    EXPECT_TRUE(QFile::exists(path("XMLPolis/eski.xml")));
    QFile errors(path("Errors/ErrorLog.Txt"));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(errors.readAll().contains("korunuyor"));
}

TEST_F(RetentionTest, TheBatchCommandIsOffAtZeroListsInADryRunAndAnonymises) {
    // The test's session is closed before each run and is reopened only to read or to write the
    // setting.
    sdm.reset();
    // Starts the batch program on the test home with the clock fixed at 2026-12-10 09:00, so its
    // five-year cutoff is 10.12.2021. It waits up to 60 seconds and returns the exit code with
    // stdout and stderr together.
    const auto run = [this](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY),
                QStringList{"--home", home.path(), "--anonymise", "--now", "2026-12-10 09:00:00"} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    // The data as a session reads it, the session closed again.
    const auto data = [this] {
        sdm = std::make_unique<TFSDM>();
        sdm->start();
        const QString all = snapshot();
        sdm.reset();
        return all;
    };
    const QString untouched = data();
    // Before any period is stored, the run reports the period as closed and changes nothing.
    auto [code, said] = run({});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(said.contains("Saklama süresi kapalı")) << said.toStdString();
    EXPECT_EQ(data(), untouched);

    // The five-year setting is written through a short session, closed again before the run.
    sdm = std::make_unique<TFSDM>();
    sdm->start();
    retention::setYears(*sdm, "5");
    sdm.reset();
    const QString withSetting = data();
    // A dry run prints the guest count, the cutoff date, the guest numbers on their own line and
    // the old file's path. It changes neither the data nor the file.
    std::tie(code, said) = run({"--dry-run"});
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_TRUE(said.contains("2 misafirin 10.12.2021 tarihinden beri")) << said.toStdString();
    EXPECT_TRUE(said.contains("\n  1 2\n")) << said.toStdString();
    EXPECT_TRUE(said.contains(path("XMLPolis/eski.xml")));
    EXPECT_EQ(data(), withSetting);
    EXPECT_TRUE(QFile::exists(path("XMLPolis/eski.xml")));

    // Without --dry-run the same plan is carried out and the old file is deleted.
    std::tie(code, said) = run({});
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_TRUE(said.contains("2 misafirin kimlik bilgileri silindi, 1 eski bildirim dosyası silindi."));
    EXPECT_FALSE(QFile::exists(path("XMLPolis/eski.xml")));
}

} // namespace
