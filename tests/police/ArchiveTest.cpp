// The record of saved notifications, its checks and history, the difference to the last file,
// and what the notification form tells and asks around preparing and saving.
#include "framework/widgets/TDBGrid.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "police/NotificationArchive.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"
#include "police/PoliceFixture.h"
#include "police/RetentionSetting.h"
#include "police/TFPolis.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace tavio;
using tavio::test::PoliceFixture;

namespace {

// Every test starts with facility code 1234 in the config and four guests named by their number;
// tests then add stays.
class Archive : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
        for (int m = 1; m <= 4; ++m)
            guest(m, QStringLiteral("MİSAFİR NO%1").arg(m));
    }
    // Prepares the list and saves a signed file through the archive; returns its number.
    int saveFile(const QString& name) {
        NotificationList list(*sdm);
        QStringList warnings;
        list.prepare(qkb, warnings);
        // The same bytes go to the file and to record(), so the digest kept in the archive matches
        // what was written; the warning count from preparing is kept with it.
        const QByteArray bytes = notification::buildSignedText(qkb, "1234", QDateTime::currentDateTime());
        notification::save(path(name), bytes);
        return NotificationArchive(*sdm).record(path(name), bytes, qkb, int(warnings.size()),
                                                QDateTime::currentDateTime());
    }
    // Reduces archive rows to ids so the order returned by files() can be compared.
    QList<int> ids(const QList<ArchivedFile>& files) {
        QList<int> r;
        for (const ArchivedFile& f : files)
            r << f.id;
        return r;
    }
    // Filled by prepare() and then read by buildSignedText, record and differenceToLast.
    TDDSet qkb;
};

// Two stays with three guests give one archive row of three persons and one person row per guest,
// in stay order; sentAt stays invalid until markSent sets it.
TEST_F(Archive, RecordsEachFileWithItsPersons) {
    stay(1, "101", "ACN", {1, 2});
    stay(2, "102", "ACN", {3});
    sdm->UserCode = "ONBURO";
    const int id = saveFile("XMLPolis/a.xml");
    const QList<ArchivedFile> files = NotificationArchive(*sdm).files();
    ASSERT_EQ(files.size(), 1);
    const ArchivedFile& f = files[0];
    EXPECT_EQ(f.id, id);
    EXPECT_EQ(f.workingDate, QDate(2026, 12, 10));
    EXPECT_EQ(f.path, path("XMLPolis/a.xml"));
    EXPECT_EQ(f.persons, 3);
    EXPECT_EQ(f.user, "ONBURO");
    EXPECT_FALSE(f.sentAt.isValid());
    QFile saved(f.path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray stated;
    // verify() hands back the digest stated inside the file through its second argument, which
    // must equal the digest the archive kept.
    EXPECT_EQ(notification::verify(saved.readAll(), &stated), notification::Check::Matches);
    EXPECT_EQ(f.digest.toLatin1(), stated);
    const QList<ArchivedPerson> persons = NotificationArchive(*sdm).persons(id);
    ASSERT_EQ(persons.size(), 3);
    EXPECT_EQ(persons[0].mid, 1);
    EXPECT_EQ(persons[0].room, "101");
    EXPECT_EQ(persons[0].arrival, QDateTime(QDate(2026, 12, 11), QTime(22, 0, 45)));
    EXPECT_EQ(persons[2].room, "102");
    NotificationArchive(*sdm).markSent(id, QDateTime(QDate(2026, 12, 11), QTime(0, 31)));
    EXPECT_EQ(NotificationArchive(*sdm).files()[0].sentAt, QDateTime(QDate(2026, 12, 11), QTime(0, 31)));
}

// The person table is dropped and the file table cut down to two columns; saving still works, and
// both tables hold the new rows afterwards.
TEST_F(Archive, OlderDatabasesGetTheTables) {
    exec("DROP TABLE BILDIRIMKISI");
    exec("DROP TABLE BILDIRIM");
    exec("CREATE TABLE BILDIRIM (BILDIRIMID INTEGER NOT NULL PRIMARY KEY, TARIH DATETIME)");
    stay(1, "101", "ACN", {1});
    saveFile("XMLPolis/a.xml");
    EXPECT_EQ(NotificationArchive(*sdm).files().size(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILDIRIMKISI").toInt(), 1);
}

// Three files of the same stay: the second is deleted and the third is edited after saving.
// files() lists newest first, so the states read altered, missing, intact.
TEST_F(Archive, VerifyFindsMissingAndAlteredFiles) {
    stay(1, "101", "ACN", {1});
    saveFile("XMLPolis/1.xml");
    saveFile("XMLPolis/2.xml");
    saveFile("XMLPolis/3.xml");
    ASSERT_TRUE(QFile::remove(path("XMLPolis/2.xml")));
    QFile f(path("XMLPolis/3.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The replacement has the same length, so writing from the start covers all the old bytes and
    // leaves none behind.
    bytes.replace("TesisKodu=\"1234\"", "TesisKodu=\"4321\"");
    f.seek(0);
    f.write(bytes);
    f.close();
    QStringList states;
    for (const ArchivedFile& file : NotificationArchive(*sdm).files())
        states << NotificationArchive::stateText(NotificationArchive::check(file));
    EXPECT_EQ(states, (QStringList{"Değiştirilmiş", "Dosya Yok", "Sağlam"}));
}

// Guests are compared by room and number. Guest 3 moving from room 102 to 103 counts as one
// departure and one arrival, and guest 2 leaving room 102 counts as a departure.
TEST_F(Archive, HistoryOfAGuestAndTheDifferenceToTheLastFile) {
    stay(1, "101", "ACN", {1, 2});
    const int first = saveFile("XMLPolis/1.xml");
    exec("DELETE FROM CIN");
    stay(2, "102", "ACN", {2, 3}); // guest 1 left, guest 3 came, guest 2 moved rooms
    const int second = saveFile("XMLPolis/2.xml");
    exec("DELETE FROM CIN");
    stay(3, "103", "ACN", {1, 3});
    NotificationList list(*sdm);
    QStringList warnings;
    list.prepare(qkb, warnings);
    // The difference is taken between the prepared rows in qkb and the persons of the newest
    // archived file, here the second.
    const NotificationArchive::Difference d = NotificationArchive(*sdm).differenceToLast(qkb);
    EXPECT_EQ(d.lastFile.id, second);
    QStringList arrivals, departures;
    for (const ArchivedPerson& p : d.arrivals)
        arrivals << p.room + ':' + QString::number(p.mid);
    for (const ArchivedPerson& p : d.departures)
        departures << p.room + ':' + QString::number(p.mid);
    EXPECT_EQ(arrivals, (QStringList{"103:1", "103:3"}));
    EXPECT_EQ(departures, (QStringList{"102:2", "102:3"}));
    const int third = saveFile("XMLPolis/3.xml");
    NotificationArchive archive(*sdm);
    // files(mid) keeps the files that hold that guest, newest first; guest 4 never stayed, so it
    // gets none.
    EXPECT_EQ(ids(archive.files(1)), (QList<int>{third, first}));
    EXPECT_EQ(ids(archive.files(2)), (QList<int>{second, first}));
    EXPECT_EQ(ids(archive.files(3)), (QList<int>{third, second}));
    EXPECT_TRUE(archive.files(4).isEmpty());
}

// A stay with no agency or with a room starting with G is left out with one warning each. Guest 4,
// in group PKLC, is left out with no warning, so one row of four remains.
TEST_F(Archive, LeftOutGuestsAndDefaultFacilityCodeAreNoted) {
    stay(1, "101", "ACN", {1});
    stay(2, "102", "", {2});   // no agency
    stay(3, "G1", "ACN", {3}); // G room
    exec("UPDATE MISAFIR SET GRUBU='PKLC' WHERE MID=4");
    stay(4, "G2", "ACN", {4}); // never reported: no line either
    NotificationList list(*sdm);
    QStringList warnings;
    list.prepare(qkb, warnings);
    EXPECT_EQ(
        warnings,
        (QStringList{
            "DİKKAT : 102 Nolu Odada MİSAFİR NO2 : konaklamanın acentası olmadığı için bildirime alınmadı ;",
            "DİKKAT : G1 Nolu Odada MİSAFİR NO3 : oda numarası G ile başladığı için bildirime alınmadı ;"}));
    EXPECT_EQ(qkb.recordCount(), 1);
    // The default 9999, an empty code and a code holding a letter each add a third warning,
    // quoting the code, after the two left-out ones.
    for (const char* code : {"9999", "", "12A"}) {
        sdm->WriteConfig("Polis Raporu", "Tesis Kodu", code);
        warnings.clear();
        list.prepare(qkb, warnings);
        ASSERT_EQ(warnings.size(), 3) << code;
        EXPECT_TRUE(warnings[2].startsWith(QStringLiteral("DİKKAT : Tesis kodu \"") + code))
            << warnings[2].toStdString();
    }
}

TEST_F(Archive, ArrivalIsADateTimeFieldLikeTheDeparture) {
    stay(1, "101", "ACN", {1});
    // The departure is set to the arrival's stored moment, so type and display text can be
    // compared directly.
    exec("UPDATE CIN SET COUTTARIHI='2026-12-11 22:00:45'");
    NotificationList list(*sdm);
    QStringList warnings;
    list.prepare(qkb, warnings);
    const TField& arrival = qkb.field(colGelisTarihi);
    const TField& departure = qkb.field(colAyrilisTarihi);
    EXPECT_EQ(arrival.dataType(), departure.dataType());
    EXPECT_EQ(qkb.displayTextAt(0, arrival), qkb.displayTextAt(0, departure));
    EXPECT_EQ(qkb.valueAt(0, arrival).toDateTime(), QDateTime(QDate(2026, 12, 11), QTime(22, 0, 45)));
    // The file keeps its form.
    EXPECT_TRUE(notification::buildText(qkb, "1234", QDateTime::currentDateTime())
                    .contains("        GelisTarihi=\"2026-12-11 22:00:45\"\r\n"));
    EXPECT_TRUE(notification::buildText(qkb, "1234", QDateTime::currentDateTime())
                    .contains("        AyrilisTarihi=\"2026-12-11 22:00:45\"\r\n"));
}

class ArchiveForm : public Archive {
protected:
    // The form's clock is pinned so that whatever the form takes from the current time is the same
    // on every run.
    void SetUp() override {
        Archive::SetUp();
        form = std::make_unique<TFPolis>(*sdm);
        form->clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); };
    }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QByteArray read(const QString& file) {
        QFile f(file);
        // A missing file reads as '?', which no expected content equals, so a check for an empty
        // file cannot pass when nothing was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    std::unique_ptr<TFPolis> form;
};

// Tamam prepares and BitBtn2 saves, and the status line tells the outcome of each. Clearing
// ANNEADI of guest 1 gives the single warning, which is then stored with the archive row.
TEST_F(ArchiveForm, StatusTellsWhatPreparingAndSavingDid) {
    button("Tamam")->click();
    EXPECT_EQ(form->statusText(), "Konaklayan misafir yok; bildirim boş.");
    stay(1, "101", "ACN", {1, 2});
    exec("UPDATE MISAFIR SET ANNEADI=NULL WHERE MID=1");
    button("Tamam")->click();
    EXPECT_EQ(form->statusText(), "Hazırlandı: 2 kişi, 1 uyarı.");
    EXPECT_EQ(form->differenceLines(), QStringList{"Daha önce kaydedilmiş bildirim yok."});
    // The file answer is queued before the click that asks for it.
    ui.answerFile(path("XMLPolis/46366.xml"));
    button("BitBtn2")->click();
    EXPECT_EQ(form->statusText(), "Kaydedildi: " + path("XMLPolis/46366.xml"));
    const QList<ArchivedFile> files = NotificationArchive(*sdm).files();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].persons, 2);
    EXPECT_EQ(files[0].warnings, 1);
    // The next preparation shows who came and who left since.
    exec("DELETE FROM CIN");
    stay(2, "103", "ACN", {3});
    button("Tamam")->click();
    // The lines are a heading with the last file's name and the counts, then a '+' line per
    // arrival and a '-' line per departure: one arrival and two departures make four lines.
    const QStringList change = form->differenceLines();
    ASSERT_EQ(change.size(), 4);
    EXPECT_TRUE(change[0].startsWith("Son bildirim 46366.xml (")) << change[0].toStdString();
    EXPECT_TRUE(change[0].endsWith("): 1 gelen, 2 ayrılan")) << change[0].toStdString();
    EXPECT_EQ(change[1], "+ 103 Nolu Oda MİSAFİR NO3");
    EXPECT_EQ(change[2], "- 101 Nolu Oda MİSAFİR NO1");
    // The form is shown and grabbed only when the screenshot folder is set; otherwise it is never
    // shown.
    if (qEnvironmentVariableIsSet("TAVIO_SCREENSHOT_DIR")) {
        form->resize(1000, 700);
        form->show();
        QTest::qWait(300);
        form->grab().save(qEnvironmentVariable("TAVIO_SCREENSHOT_DIR") + "/bildirim-formu.png");
    }
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
}

// With nothing prepared, the save asks first: No writes and archives nothing, while Yes writes an
// empty file and still archives it.
TEST_F(ArchiveForm, SavingBeforePreparingAsksFirst) {
    ui.answerNo();
    button("BitBtn2")->click();
    EXPECT_EQ(ui.questions(), QStringList{"Bildirim hazırlanmadı; boş bir dosya kaydedilsin mi?"});
    EXPECT_TRUE(NotificationArchive(*sdm).files().isEmpty());
    ui.answerYes();
    ui.answerFile(path("XMLPolis/bos.xml"));
    button("BitBtn2")->click();
    EXPECT_EQ(read(path("XMLPolis/bos.xml")), "");
    EXPECT_EQ(NotificationArchive(*sdm).files().size(), 1);
}

// After the text is edited, the save asks whether to sign again. Yes gives a file that verifies
// and has a single hash line; No saves the typed text with a warning, and it verifies as Differs.
TEST_F(ArchiveForm, AnEditedTextIsSignedAgainOrSavedAsTypedWithAWarning) {
    stay(1, "101", "ACN", {1});
    button("Tamam")->click();
    auto* memo = form->findChild<QPlainTextEdit*>("MKimlik");
    memo->setPlainText(memo->toPlainText().replace("NufusCilt=\"\"", "NufusCilt=\"12\""));
    ui.answerYes();
    ui.answerFile(path("XMLPolis/imzali.xml"));
    button("BitBtn2")->click();
    const QByteArray resigned = read(path("XMLPolis/imzali.xml"));
    EXPECT_EQ(notification::verify(resigned), notification::Check::Matches);
    EXPECT_TRUE(resigned.contains("NufusCilt=\"12\""));
    EXPECT_EQ(resigned.count("<?hash "), 1);
    // The page now holds the signed text; a further edit answered No is saved as typed.
    memo->setPlainText(memo->toPlainText().replace("NufusCilt=\"12\"", "NufusCilt=\"13\""));
    // The records are cleared so the question and warning checks see only this second save.
    ui.clear();
    ui.answerNo();
    ui.answerFile(path("XMLPolis/elle.xml"));
    button("BitBtn2")->click();
    EXPECT_EQ(ui.questions(),
              QStringList{"Dosya metni değiştirilmiş; özet metne uymuyor. Yeniden imzalansın mı?"});
    ASSERT_EQ(ui.messages(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Warning)[0].contains("reddedilir"));
    EXPECT_EQ(notification::verify(read(path("XMLPolis/elle.xml"))), notification::Check::Differs);
}

TEST_F(ArchiveForm, FacilityCodeAndSendingClientSettings) {
    // Digits only, not empty.
    for (const char* bad : {"", "12A", "12 3"}) {
        ui.clear();
        ui.answerInput(QString::fromUtf8(bad));
        form->setFacilityCode();
        // Each refused code raises one warning and leaves the stored 1234 in place.
        EXPECT_EQ(ui.messages(MsgIcon::Warning).size(), 1) << bad;
        EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "1234") << bad;
    }
    // 0657 is accepted and stored with its leading zero.
    ui.answerInput(QStringLiteral("0657"));
    form->setFacilityCode();
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "0657");
    // Both settings from one dialog.
    ui.clear();
    ui.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("ETesisKodu")->setText("4455");
        d.findChild<QLineEdit*>("EGonderenProgram")->setText("/opt/akbs/istemci");
        return int(QDialog::Accepted);
    });
    form->editSettings();
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "4455");
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Gönderen Program", ""), "/opt/akbs/istemci");
    // The code holding a letter in this dialog is refused, and the stored 4455 stays.
    ui.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("ETesisKodu")->setText("44X");
        return int(QDialog::Accepted);
    });
    form->editSettings();
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "4455");
    // The retention period: under the register's five years it is refused and nothing is saved.
    ui.clear();
    // Even the valid code typed alongside is not saved, and retention stays 0 until 6 is accepted
    // in the next dialog.
    ui.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("ETesisKodu")->setText("5566");
        d.findChild<QLineEdit*>("ESaklamaSuresi")->setText("3");
        return int(QDialog::Accepted);
    });
    form->editSettings();
    ASSERT_EQ(ui.messages(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Warning)[0].contains("beş yıl"));
    EXPECT_EQ(sdm->ReadConfig("Polis Raporu", "Tesis Kodu", "9999"), "4455");
    EXPECT_EQ(retention::years(*sdm), 0);
    ui.answerDialog([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QLabel*>("LSaklamaSuresi")->text().contains("polis bildirim dosyaları da"));
        if (const QString dir = qEnvironmentVariable("TAVIO_SHOT_DIR"); !dir.isEmpty())
            d.grab().save(dir + QStringLiteral("/police-settings.png"));
        d.findChild<QLineEdit*>("ESaklamaSuresi")->setText("6");
        return int(QDialog::Accepted);
    });
    form->editSettings();
    EXPECT_EQ(retention::years(*sdm), 6);
    // A client that is not there: the message names the setting.
    ui.clear();
    form->send();
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].contains("Polis Raporu / Gönderen Program"))
        << ui.messages(MsgIcon::Error)[0].toStdString();
}

// The history dialog lists both files. Doğrula finds one intact and one missing and warns with the
// missing path; filtering on guest 2 leaves the one file that holds that guest.
TEST_F(ArchiveForm, HistoryListVerifiesAndFiltersByGuest) {
    stay(1, "101", "ACN", {1});
    saveFile("XMLPolis/1.xml");
    exec("DELETE FROM CIN");
    stay(2, "102", "ACN", {2});
    saveFile("XMLPolis/2.xml");
    ASSERT_TRUE(QFile::remove(path("XMLPolis/1.xml")));
    int rows = -1, guestRows = -1;
    QString verified;
    // The callback runs while the dialog is open, so its widgets are used here and the results are
    // carried out through captured locals.
    ui.answerDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Bildirim Geçmişi");
        rows = d.findChild<TDBGrid*>("DBG")->model()->rowCount();
        d.findChild<QPushButton*>("BtnDogrula")->click();
        verified = d.findChild<QLabel*>("LDurum")->text();
        // A picture of the list for whoever looks at it (set by hand, under Xvfb).
        if (qEnvironmentVariableIsSet("TAVIO_SCREENSHOT_DIR")) {
            d.show();
            QTest::qWait(300);
            d.grab().save(qEnvironmentVariable("TAVIO_SCREENSHOT_DIR") + "/bildirim-gecmisi.png");
        }
        d.findChild<QLineEdit*>("EMisafir")->setText("2");
        d.findChild<QPushButton*>("BtnMisafir")->click();
        guestRows = d.findChild<TDBGrid*>("DBG")->model()->rowCount();
        return int(QDialog::Accepted);
    });
    form->showHistory();
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(verified, "1 dosya sağlam, 1 dosya eksik ya da değiştirilmiş.");
    ASSERT_EQ(ui.messages(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Warning)[0].contains("Dosya Yok : " + path("XMLPolis/1.xml")));
    EXPECT_EQ(guestRows, 1);
}

// A second save on the same day, from the form or the nightly run, never replaces the first
// file: each takes the day's next name and gets its own history row, and all stay intact.
TEST_F(ArchiveForm, SavesOfTheSameDayKeepEveryFile) {
    stay(1, "101", "ACN", {1});
    button("Tamam")->click();
    ui.answerFile(path("XMLPolis/46366.xml"));
    button("BitBtn2")->click();
    // For a file call the record's text is the start path, so this checks the name the form
    // proposed.
    EXPECT_EQ(ui.records().back().text, path("XMLPolis/46366.xml")); // the proposed name
    const QByteArray first = read(path("XMLPolis/46366.xml"));
    ASSERT_EQ(notification::verify(first), notification::Check::Matches);
    stay(2, "102", "ACN", {2});
    button("Tamam")->click();
    // With that file already there, the second save of the day proposes the _02 name.
    ui.answerFile(path("XMLPolis/46366_02.xml"));
    button("BitBtn2")->click();
    EXPECT_EQ(ui.records().back().text, path("XMLPolis/46366_02.xml"));
    EXPECT_EQ(form->statusText(), "Kaydedildi: " + path("XMLPolis/46366_02.xml"));
    // A name chosen in the dialog that exists is refused, and the file stays as it was.
    ui.answerFile(path("XMLPolis/46366.xml"));
    button("BitBtn2")->click();
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].startsWith("Bu adla bir dosya zaten var: " +
                                                          path("XMLPolis/46366.xml")))
        << ui.messages(MsgIcon::Error)[0].toStdString();
    // The first file keeps its bytes after the refused save.
    EXPECT_EQ(read(path("XMLPolis/46366.xml")), first);
    // The nightly run after the form takes the next name.
    QProcess run;
    // The built program runs on the same home folder with --notify; it must end within 120000 ms,
    // two minutes, with exit code 0.
    run.start(QStringLiteral(TAVIO_PDKB_BINARY), {"--home", home.path(), "--notify"});
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(read(path("XMLPolis/46366.xml")), first);
    QStringList saved;
    for (const ArchivedFile& f : NotificationArchive(*sdm).files())
        saved << QFileInfo(f.path).fileName() + ':' + QString::number(f.persons);
    // Newest first: the night run and the second form save each held two guests, and the first
    // save held one.
    EXPECT_EQ(saved, (QStringList{"46366_03.xml:2", "46366_02.xml:2", "46366.xml:1"}));
    // "Doğrula" finds every file of the day intact.
    QString verified;
    ui.answerDialog([&](QDialog& d) {
        d.findChild<QPushButton*>("BtnDogrula")->click();
        verified = d.findChild<QLabel*>("LDurum")->text();
        return int(QDialog::Accepted);
    });
    form->showHistory();
    EXPECT_EQ(verified, "3 dosya sağlam, 0 dosya eksik ya da değiştirilmiş.");
    // The verify summary is also given as the last Information message.
    EXPECT_EQ(ui.messages(MsgIcon::Information).back(), verified);
}

// Another desk takes the proposed name while the dialog is open: the save moves on to the next
// name of the day instead of writing over it.
TEST_F(ArchiveForm, ProposedNameTakenMeanwhileMovesOn) {
    // Creates the file at the proposed path with NewOnly and then returns that same path, so the
    // form finds the name taken when it writes; overriding the call means no scripted answer is
    // needed.
    class OtherDeskSaves : public ScriptedInteraction {
    public:
        QString saveFileName(const QString&, const QString& startPath, const QString&,
                             const QString&) override {
            QFile other(startPath);
            if (other.open(QIODevice::NewOnly)) other.write("başka masa");
            return startPath;
        }
    } desk;
    stay(1, "101", "ACN", {1});
    button("Tamam")->click();
    {
        // Installed only around the save click, so the interaction installed before it is back
        // afterwards.
        ScopedInteraction otherDesk(desk);
        button("BitBtn2")->click();
    }
    EXPECT_TRUE(desk.unexpected().isEmpty()) << desk.unexpected().join('\n').toStdString();
    // The other desk's content is untouched, the signed text goes to _02, and only _02 is
    // archived.
    EXPECT_EQ(read(path("XMLPolis/46366.xml")), "başka masa");
    EXPECT_EQ(notification::verify(read(path("XMLPolis/46366_02.xml"))), notification::Check::Matches);
    EXPECT_EQ(form->statusText(), "Kaydedildi: " + path("XMLPolis/46366_02.xml"));
    ASSERT_EQ(NotificationArchive(*sdm).files().size(), 1);
    EXPECT_EQ(NotificationArchive(*sdm).files()[0].path, path("XMLPolis/46366_02.xml"));
}

// Guests whose stay was checked out (moved to COUT) or deleted since the last saved file are
// listed as leaving; arrivals and leavers are named first name first.
TEST_F(ArchiveForm, CheckedOutGuestsAreListedAsLeaving) {
    // Names are given so the lines show first name before surname; guest 2 keeps the name SetUp
    // gave it.
    exec("UPDATE MISAFIR SET AD='Ahmet', SOYAD='Şen', ADI='Şen Ahmet' WHERE MID=1");
    stay(1, "101", "ACN", {1});
    stay(2, "102", "ACN", {2});
    button("Tamam")->click();
    ui.answerFile(path("XMLPolis/46366.xml"));
    button("BitBtn2")->click();
    // Check-out of room 101 in one transaction; the stay of room 102 is deleted.
    exec("BEGIN");
    // The copy keeps the stay's columns and adds a departure time; both the checked-out stay and
    // the deleted stay must show as leaving.
    exec(
        "INSERT INTO COUT (KNO, KTARIHI, ACENTA, MUYRUK1, CITARIHI, GCISAATI, COUTTARIHI, ODANO, MID1, MID2, "
        "MID3, MID4, MID5) SELECT KNO, KTARIHI, ACENTA, MUYRUK1, CITARIHI, GCISAATI, '2026-12-10 11:00:00', "
        "ODANO, MID1, MID2, MID3, MID4, MID5 FROM CIN WHERE KNO=1");
    exec("DELETE FROM CIN WHERE KNO=1");
    exec("COMMIT");
    exec("DELETE FROM CIN WHERE KNO=2");
    exec("UPDATE MISAFIR SET AD='Zeynep', SOYAD='Ak', ADI='Ak Zeynep' WHERE MID=3");
    stay(3, "103", "ACN", {3});
    button("Tamam")->click();
    QStringList change = form->differenceLines();
    ASSERT_EQ(change.size(), 4) << change.join('\n').toStdString();
    EXPECT_TRUE(change[0].endsWith("): 1 gelen, 2 ayrılan")) << change[0].toStdString();
    // After the heading comes the arrival, then the departures.
    EXPECT_EQ(change.mid(1), (QStringList{"+ 103 Nolu Oda Zeynep Ak", "- 101 Nolu Oda Ahmet Şen",
                                          "- 102 Nolu Oda MİSAFİR NO2"}))
        << change.join('\n').toStdString();
    // Saved again: the next preparation has nobody coming or leaving.
    ui.answerFile(path("XMLPolis/46366_02.xml"));
    // Saving the current state and preparing again compares with _02, so nobody came or left and
    // only the heading remains.
    button("BitBtn2")->click();
    button("Tamam")->click();
    change = form->differenceLines();
    ASSERT_EQ(change.size(), 1);
    EXPECT_TRUE(change[0].startsWith("Son bildirim 46366_02.xml (")) << change[0].toStdString();
    EXPECT_TRUE(change[0].endsWith("): 0 gelen, 0 ayrılan")) << change[0].toStdString();
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
}

} // namespace
