/*
 * Tests the police notification feature. NotificationList reads staying guests into a TDDSet and
 * gathers warning lines. notification::buildText turns that set into the XML text, and sign,
 * verify and resign manage its digest line. Each test seeds guests and stays, writes settings
 * through sdm, then calls prepare before reading columns, warnings or the file text. Warnings pile
 * up across prepare calls, so tests that prepare again clear them first. TEST_P cases run once per
 * database server, TEST_F cases on the fixture's own database, and the last test checks the SQL
 * Server statements as text.
 */
#include "framework/data/SqlDialect.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "police/NotificationFile.h"
#include "police/NotificationList.h"
#include "police/PoliceFixture.h"
#include "police/PoliceReport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <thread>

using namespace tavio;
using tavio::test::PoliceFixture;

namespace {

// Holds what one preparation produces: the filled set, the accumulated warning lines and the guest
// ids the list asked to open.
class Notification : public PoliceFixture {
protected:
    // Builds a fresh NotificationList on each call. It fills qkb and appends to warnings, so
    // calling it twice without clearing doubles the lines, as
    // WarningsNameMissingFieldsInColumnOrder shows.
    void prepare() {
        NotificationList list(*sdm);
        // Records each guest id the list asks to open, in call order, so a test can compare the
        // whole sequence.
        list.openGuest = [this](int mid) { opened << mid; };
        list.prepare(qkb, warnings);
    }

    // Returns column c of every record as text, in record order, so a comparison also checks the
    // sort.
    QStringList column(int c) {
        QStringList r;
        for (int i = 0; i < qkb.recordCount(); ++i)
            r << qkb.valueAt(i, c).toString();
        return r;
    }

    // A fixed facility code and a fixed time keep the Tarih line and the digest stable:
    // FileLinesAndValues expects Tarih="2026-12-12 09:05:01".
    QByteArray fileText() {
        return notification::buildText(qkb, "1234", QDateTime(QDate(2026, 12, 12), QTime(9, 5, 1)));
    }

    TDDSet qkb;
    QStringList warnings;
    QList<int> opened;
};

// The tests that read the list from the database run on each database.
class NotificationData : public tavio::test::OnServers<Notification> {};
// Expands every TEST_P of NotificationData once per database server.
INSTANTIATE_SERVER_TESTS(NotificationData);

// Rows come out sorted by VerilenOdaNo as text and, within a room, by slot. Room 101 gives guests
// 1 and 2, 102 gives 3 and 1, 104 gives 8 and 1G2 gives 7. "104" sorts before "1G2" because the
// digit 0 sorts before the letter G.
TEST_P(NotificationData, ListsEveryStayingGuestOncePerSlot) {
    // Names with a dotted capital letter exercise non-ASCII text through each database.
    for (int m = 1; m <= 8; ++m)
        guest(m, QStringLiteral("MİSAFİR %1").arg(m));
    // The PKLC group is filtered out of the list and of the warnings, so guest 5 leaves no trace.
    exec("UPDATE MISAFIR SET GRUBU='PKLC' WHERE MID=5");
    stay(1, "101", "ACN", {1, 0, 2}); // slots 1 and 3; a 0 slot contributes none
    stay(2, "102", "ACN", {3, 1});    // guest 1 again, in slot 2
    stay(3, "103", "", {4});          // no agency: not reported
    stay(4, "G1", "ACN", {6});        // G room: not reported
    stay(5, "1G2", "ACN", {7, 5});    // kept; the PKLC guest is left out
    // Slots 1 to 4 hold -1. They pass the MID<>0 test but match no MISAFIR row in the join, so
    // only guest 8 is listed.
    stay(6, "104", "ACN", {-1, -1, -1, -1, 8});
    sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
    prepare();
    EXPECT_EQ(column(colMNO), (QStringList{"1", "2", "3", "1", "8", "7"}));
    EXPECT_EQ(column(colVerilenOdaNo), (QStringList{"101", "101", "102", "102", "104", "1G2"}));
    // After prepare the set is expected to stand on its first record.
    EXPECT_EQ(qkb.recNo(), 0);
    // No missing data; the guests left out are named.
    EXPECT_EQ(
        warnings,
        (QStringList{
            "DİKKAT : 103 Nolu Odada MİSAFİR 4 : konaklamanın acentası olmadığı için bildirime alınmadı ;",
            "DİKKAT : G1 Nolu Odada MİSAFİR 6 : oda numarası G ile başladığı için bildirime alınmadı ;"}));
}

// Without typed parts the full name is split at its first blank, the first part keeping that
// blank. "AHMET YILMAZ" gives "AHMET " and "YILMAZ". "CHER" has no blank, so Adi is empty. "AHMET
// CAN YILMAZ  " is right-trimmed first, then gives "AHMET " and "CAN YILMAZ".
TEST_P(NotificationData, NameSplitBothWays) {
    struct Case {
        const char* name;
        const char* first;
        const char* last;
    } cases[] = {{"AHMET YILMAZ", "AHMET ", "YILMAZ"},
                 {"YILMAZ AHMET", "YILMAZ ", "AHMET"},
                 {"CHER", "", "CHER"},
                 {"AHMET CAN YILMAZ  ", "AHMET ", "CAN YILMAZ"}};
    // Guest n stays in room "10n", so the CHER guest, number 3, is the one named in room 103.
    int mid = 0;
    for (const Case& c : cases) {
        ++mid;
        guest(mid, QString::fromUtf8(c.name));
        stay(mid, QStringLiteral("10%1").arg(mid), "ACN", {mid});
    }
    sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
    prepare();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(qkb.valueAt(i, colAdi).toString(), QString::fromUtf8(cases[i].first)) << cases[i].name;
        EXPECT_EQ(qkb.valueAt(i, colSoyadi).toString(), QString::fromUtf8(cases[i].last)) << cases[i].name;
    }
    // An empty first name is text, not missing: no "UYARI" line, only a note that the file's
    // first name is empty.
    EXPECT_EQ(warnings, QStringList{"DİKKAT : 103 Nolu Odada CHER : Adi boş (adı soyadı \"CHER\") ;"});
    // Setting "1" swaps the two split parts between Adi and Soyadi; the rows stay in the same
    // order.
    sdm->WriteConfig("Misafir", "ADSOYAD Yerine SOYADAD Kullan", "1");
    prepare();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(qkb.valueAt(i, colAdi).toString(), QString::fromUtf8(cases[i].last)) << cases[i].name;
        EXPECT_EQ(qkb.valueAt(i, colSoyadi).toString(), QString::fromUtf8(cases[i].first)) << cases[i].name;
    }
}

// The first name and surname as typed in the register go to Adi and Soyadi, whatever the
// full name's order; the full name is split by the setting only for guests that lack them.
TEST_P(NotificationData, TypedFirstNameAndSurnameGoToTheirFields) {
    // Typed AD and SOYAD are trimmed on both sides and win only when both are non-blank. A NULL or
    // all-blank part sends the row to the split of ADI, and only that split follows the setting.
    struct Case {
        const char* ad; // SQL expressions
        const char* soyad;
        const char* adi;
        const char* first[2]; // Adi and Soyadi with the split setting "0" and "1"
        const char* last[2];
    } cases[] = {
        {"'Ahmet'", "'Şen'", "'Şen Ahmet'", {"Ahmet", "Ahmet"}, {"Şen", "Şen"}},
        {"'  Ahmet '", "' Şen'", "'Ahmet Şen'", {"Ahmet", "Ahmet"}, {"Şen", "Şen"}},
        {"'Ayşe Nur'", "'Kaya Er'", "'Kaya Er Ayşe Nur'", {"Ayşe Nur", "Ayşe Nur"}, {"Kaya Er", "Kaya Er"}},
        // Either part missing: the full name split by the setting.
        {"'Ahmet'", "NULL", "'AHMET YILMAZ'", {"AHMET ", "YILMAZ"}, {"YILMAZ", "AHMET "}},
        {"'   '", "'Şen'", "'AHMET YILMAZ'", {"AHMET ", "YILMAZ"}, {"YILMAZ", "AHMET "}},
        {"NULL", "NULL", "'AHMET YILMAZ'", {"AHMET ", "YILMAZ"}, {"YILMAZ", "AHMET "}},
    };
    int mid = 0;
    for (const Case& c : cases) {
        ++mid;
        // The third argument is a list of SQL assignments. The expected values show that its ADI
        // wins over the "X" name, and that NULL and blank strings reach the columns as written.
        guest(mid, "X",
              QStringLiteral("AD=%1, SOYAD=%2, ADI=%3")
                  .arg(QString::fromUtf8(c.ad), QString::fromUtf8(c.soyad), QString::fromUtf8(c.adi)));
        stay(mid, QStringLiteral("10%1").arg(mid), "ACN", {mid});
    }
    sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
    for (int setting : {0, 1}) {
        sdm->WriteConfig("Misafir", "ADSOYAD Yerine SOYADAD Kullan", QString::number(setting));
        prepare();
        // The index loop relies on one record per case, in room order 101 to 106.
        ASSERT_EQ(qkb.recordCount(), int(std::size(cases)));
        for (int i = 0; i < qkb.recordCount(); ++i) {
            SCOPED_TRACE(std::string(cases[i].adi) + " setting " + std::to_string(setting));
            EXPECT_EQ(qkb.valueAt(i, colAdi).toString(), QString::fromUtf8(cases[i].first[setting]));
            EXPECT_EQ(qkb.valueAt(i, colSoyadi).toString(), QString::fromUtf8(cases[i].last[setting]));
        }
    }
    // In the file as Windows-1254 bytes; the warning line names the guest by the first name.
    exec("UPDATE MISAFIR SET ANNEADI=NULL WHERE MID=1");
    warnings.clear();
    prepare();
    const QByteArray text = fileText();
    // The literal is split after the hex escape. Otherwise the hex digit "e" of "en" would be read
    // as part of the escape.
    EXPECT_TRUE(text.contains("        Adi=\"Ahmet\"\r\n        Soyadi=\"\xDE"
                              "en\"\r\n"))
        << text.left(900).data();
    EXPECT_EQ(warnings, QStringList{"UYARI : 101 Nolu Odada 10000000146 Ahmet : AnaAdi Boş ;"});
}

// A stay without a check-in time is written at 00:00:00 of its arrival date, one without an
// arrival date with an empty GelisTarihi: never as 1899-12-30, and each with a line naming the
// room. A time carrying a date is read by its last eight characters.
TEST_P(NotificationData, ArrivalWithoutCheckInTimeOrDateIsWrittenAndNamed) {
    // The texts of the two arrival warnings. Each case below expects at most one of them.
    const QString noTime = "UYARI : 101 Nolu Odada Giriş saati boş; geliş 00:00:00 olarak yazıldı ;";
    const QString noDate = "UYARI : 101 Nolu Odada Geliş tarihi boş; GelisTarihi dosyaya boş yazıldı ;";
    struct Case {
        const char* date; // SQL expressions for CITARIHI and GCISAATI
        const char* time;
        QByteArray written;
        QString warning;
        bool textColumns = false; // values only an untyped column holds (rows of other programs)
    } cases[] = {
        {"'2026-12-11'", "'22:00:45'", "2026-12-11 22:00:45", {}},
        {"'2026-12-11 00:00:00'", "'1899-12-30 08:15:00'", "2026-12-11 08:15:00", {}, true},
        {"'2026-12-11'", "NULL", "2026-12-11 00:00:00", noTime},
        {"'2026-12-11'", "''", "2026-12-11 00:00:00", noTime},
        {"'2026-12-11 00:00:00'", "'   '", "2026-12-11 00:00:00", noTime},
        {"NULL", "'22:00:45'", "", noDate},
        {"NULL", "NULL", "", noDate},
        {"''", "'22:00:45'", "", noDate, true},
    };
    sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
    for (const Case& c : cases) {
        // Values such as a time with a date in front, or an empty date string, need an untyped
        // column, so these cases are skipped on Postgres.
        if (c.textColumns && database == tavio::test::Server::Postgres) continue;
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        // Both tables are emptied so that each case has exactly one stay and two guests.
        exec("DELETE FROM CIN");
        exec("DELETE FROM MISAFIR");
        guest(1, "AHMET YILMAZ");
        guest(2, "AYŞE YILMAZ");
        // Two guests in one stay give two GelisTarihi lines but a single warning: the arrival
        // query lists stays, not guests.
        stay(1, "101", "ACN", {1, 2});
        // In the second case RIGHT(GCISAATI,8) takes "08:15:00" from "1899-12-30 08:15:00" and
        // joins it to the arrival date. A blank time, after trimming, becomes 00:00:00.
        exec(QStringLiteral("UPDATE CIN SET CITARIHI=%1, GCISAATI=%2")
                 .arg(QString::fromLatin1(c.date), QString::fromLatin1(c.time)));
        warnings.clear();
        prepare();
        const QByteArray text = fileText();
        EXPECT_EQ(text.count(QByteArray("        GelisTarihi=\"" + c.written + "\"\r\n")), 2);
        // A missing arrival is written empty. NULL departure and birth dates, by contrast, are
        // written with 1899-12-30.
        EXPECT_FALSE(text.contains("GelisTarihi=\"1899"));
        EXPECT_EQ(warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
    // Stays the file leaves out get no such line, only the note that they are left out.
    exec("DELETE FROM CIN");
    // Room 102 now holds only a PKLC guest. The arrival query needs at least one other guest, so
    // this stay gets no line despite its NULL time.
    exec("UPDATE MISAFIR SET GRUBU='PKLC' WHERE MID=2");
    // G rooms are left out of both the file and the arrival query, so this stay gets only the
    // DİKKAT line.
    stay(1, "G1", "ACN", {1});
    stay(2, "102", "ACN", {2});
    exec("UPDATE CIN SET GCISAATI=NULL");
    warnings.clear();
    prepare();
    EXPECT_EQ(warnings,
              QStringList{"DİKKAT : G1 Nolu Odada AHMET YILMAZ : oda numarası G ile başladığı için bildirime "
                          "alınmadı ;"});
}

// One line per guest, its faults in column order: AnaAdi before DogumTarihi. The guest with UYRUK
// 'DE' and no VATNO starts with an empty number. That guest is flagged only for DogumTarihi,
// although ANNEADI is NULL too.
TEST_P(NotificationData, WarningsNameMissingFieldsInColumnOrder) {
    guest(1, "AHMET YILMAZ", "ANNEADI=NULL, DOGUMTARIHI=NULL");
    guest(2, "HANS MÜLLER", "UYRUK='DE', VATNO=NULL, ANNEADI=NULL, DOGUMTARIHI=NULL");
    stay(1, "101", "ACN", {1, 2});
    sdm->WriteConfig("Polis Raporu", "Tesis Kodu", "1234");
    prepare();
    EXPECT_EQ(warnings,
              (QStringList{"UYARI : 101 Nolu Odada 10000000146 AHMET  : AnaAdi Boş ;DogumTarihi Boş ;",
                           "UYARI : 101 Nolu Odada  HANS  : DogumTarihi Boş ;"}));
    // A second preparation adds its lines below the first ones.
    prepare();
    // Two lines from each of the two preparations.
    EXPECT_EQ(warnings.size(), 4);
}

// Guest 3 is PKLC and escapes check 1, while guests 1 (no group) and 2 (VIP) are offered. Guest
// 4's NULL MHALI is skipped by check 2, which only looks at non-NULL values, so check 2 finds
// guest 5 alone. Declining it opens nobody. Guest 4 is offered for its birth date, giving {1, 2,
// 4}.
TEST_P(NotificationData, ChecksOfferOffendingGuestsIncludingThoseWithoutGroup) {
    guest(1, "AHMET YILMAZ", "KIMLIKTURU='X', GRUBU=NULL");
    guest(2, "AYŞE KAYA", "KIMLIKTURU='X', GRUBU='VIP'");
    guest(3, "CAN ER", "KIMLIKTURU='X', GRUBU='PKLC'");
    guest(4, "DENİZ AK", "DOGUMTARIHI=NULL, MHALI=NULL, KIMLIKTURU='pasaport'");
    guest(5, "EMRE SU", "MHALI='X'");
    stay(1, "101", "ACN", {1, 2, 3});
    // The checks select staying guests through the slot union with no room filter, so a G room
    // still counts.
    stay(2, "G1", "ACN", {4, 5}); // not listed, but checked
    // Answers are used in the order the questions are asked. unexpected() being empty shows that
    // no fourth question came.
    ui.answerYes();               // identity document kind: yes
    ui.answerNo();                // marital status: no
    ui.answerYes();               // birth date: yes
    prepare();
    EXPECT_EQ(ui.questions(),
              (QStringList{"KimlikTürü Hatalı Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ",
                           "Medeni Hali Hatalı Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? ",
                           "Doğum Tarihi Boş Kayıtlar Var; Şimdi Düzeltmek İster misiniz ? "}));
    EXPECT_EQ(opened, (QList<int>{1, 2, 4}));
    EXPECT_TRUE(ui.unexpected().isEmpty());
    // Codes of staying guests were upper-cased first, so "pasaport" passed check 1.
    EXPECT_EQ(scalar("SELECT KIMLIKTURU FROM MISAFIR WHERE MID=4").toString(), "PASAPORT");
    // Empty address parts were blanked.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MISAFIR WHERE ADRES2 IS NULL OR SEHIR IS NULL OR ALANKODU IS NULL "
                     "OR ULKE IS NULL")
                  .toInt(),
              0);
}

// Each check's own statement and the one-pass survey of the embedded database find the same
// guests, whatever a guest's fault, group or NULLs.
TEST_F(Notification, EachCheckStatementFindsWhatTheSurveyFlags) {
    // The empty entry is a guest kept with the values guest() gives. The last two entries mix a
    // group with faults, to check the group filter in both statements.
    const char* const faults[] = {"",
                                  "KIMLIKTURU='X'",
                                  "KIMLIKTURU=NULL",
                                  "MHALI='X'",
                                  "MHALI=NULL",
                                  "CINSIYETI='Q'",
                                  "CINSIYETI=NULL",
                                  "UYRUK='ZZ'",
                                  "UYRUK=NULL",
                                  "DOGUMTARIHI=NULL",
                                  "KIMLIKNO=NULL",
                                  "ADRES1=NULL",
                                  "GRUBU=NULL, KIMLIKTURU='X', ADRES1=NULL",
                                  "GRUBU='VIP', MHALI='B', CINSIYETI='K'",
                                  "GRUBU='PKLC', KIMLIKTURU='X', MHALI='X', UYRUK='ZZ', KIMLIKNO=NULL"};
    int mid = 0;
    for (const char* fault : faults) {
        ++mid;
        guest(mid, QStringLiteral("MİSAFİR %1").arg(mid), QString::fromUtf8(fault));
        stay(mid, QString::number(100 + mid), "ACN", {mid});
    }
    // Guest 99 is in no CIN slot, and the staying filter of every statement leaves it out.
    guest(99, "AYRILMIŞ", "KIMLIKTURU='X', ADRES1=NULL"); // not staying: no check sees it
    // Sorts the ids so the two statements are compared as sets of guests, not by row order.
    const auto mids = [this](const QString& sql) {
        QSqlQuery q(sdm->DB.database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QList<int> found;
        while (q.next())
            found << q.value(0).toInt();
        std::sort(found.begin(), found.end());
        return found;
    };
    // Each check statement and the survey are built with the same asCleaned flag and compared
    // under both values.
    for (const bool asCleaned : {false, true}) {
        const QList<NotificationCheck> checks = NotificationList::checks(SqlDialect::sqlite(), asCleaned);
        // The survey marks check c+1 in column C(c+1), so the order of the list returned by checks
        // must follow those columns.
        ASSERT_EQ(checks.size(), 7);
        for (int c = 0; c < checks.size(); ++c) {
            SCOPED_TRACE(checks[c].question.toStdString() + (asCleaned ? " (as cleaned)" : ""));
            const QList<int> bySurvey =
                mids("SELECT MID FROM (" + NotificationList::surveyStatement(asCleaned) +
                     ") WHERE CHECKED=1 AND C" + QString::number(c + 1) + "=1");
            EXPECT_FALSE(bySurvey.isEmpty()); // the fixture gives every check a guest to find
            EXPECT_EQ(mids("SELECT MID FROM (" + checks[c].sql + ")"), bySurvey);
        }
    }
}

TEST_P(NotificationData, FileLinesAndValues) {
    // The plate holds the characters XML escapes. The job holds a tab and a newline. The
    // neighbourhood holds characters outside ASCII, to exercise the byte conversion.
    guest(1, "ŞÜKRÜ ĞÖÇİIı",
          "PLAKANO='34 AB \"1\" & <x>', ISI='A\tB\nC', BABAADI=NULL, "
          "NKOMAHALLE='€ Ÿ Š'");
    stay(1, "101", "ACN", {1});
    // A NULL departure and a set check-in time. The arrival date comes from the stay helper, as
    // the expected GelisTarihi shows.
    exec("UPDATE CIN SET COUTTARIHI=NULL, GCISAATI='08:15:00'");
    prepare();
    const QByteArray text = fileText();
    // Splitting on LF leaves each CR at the end of its line. The text ends with CRLF, so the last
    // element is empty and is skipped by i + 1 < size.
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_TRUE(text.endsWith("</Konaklama>\r\n"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        ASSERT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"iso-8859-9\" ?>\r");
    EXPECT_EQ(lines[0].size(), 45); // 44 characters and CR
    EXPECT_EQ(lines[1], "<Konaklama\r");
    EXPECT_EQ(lines[2], "    TesisKodu=\"1234\"\r");
    EXPECT_EQ(lines[3], "    Tarih=\"2026-12-12 09:05:01\"\r");
    EXPECT_EQ(lines[4], "    GonderenProgram=\"Kestrom Otel Otomasyonu\"\r");
    EXPECT_EQ(lines[5], "    GonderenProgramVersiyon=\"9.12\">\r");
    EXPECT_EQ(lines[6], "    <Kisi\r");
    EXPECT_EQ(lines[7], "        SiraNo=\"1\"\r");
    QStringList names;
    for (int i = 8; i < 32; ++i)
        names << QString::fromLatin1(lines[i].trimmed().split('=').front());
    QStringList expected;
    for (int c = 1; c < 25; ++c)
        expected << QString::fromLatin1(kNotificationColumns[c]);
    EXPECT_EQ(names, expected);
    // Quotes, the ampersand and the angle brackets become entities. The last attribute carries the
    // "/>" that closes Kisi.
    EXPECT_EQ(lines[31], "        AracPlakaNo=\"34 AB &quot;1&quot; &amp; &lt;x&gt;\"/>\r");
    EXPECT_EQ(lines[32], "</Konaklama>\r");
    // Turkish letters as their single Windows-1254 bytes; the first name keeps its blank.
    EXPECT_EQ(lines[9], QByteArray("        Adi=\"\xDE\xDC"
                                   "KR\xDC \"\r"));
    EXPECT_EQ(lines[10], QByteArray("        Soyadi=\"\xD0\xD6\xC7\xDDI\xFD\"\r"));
    // A NULL father's name is written as an empty value, not left out.
    EXPECT_EQ(lines[11], "        BabaAdi=\"\"\r");
    // The tab and the newline each became '-'.
    EXPECT_EQ(lines[26], "        Isi=\"A-B-C\"\r");
    // The expected bytes keep the first two characters as single bytes and show the third as '-'.
    EXPECT_EQ(lines[20], QByteArray("        NufusaKayitliOlduguMahalle=\"\x80 \x9F -\"\r"));
    EXPECT_EQ(lines[14], "        DogumTarihi=\"1980-05-01\"\r");
    EXPECT_EQ(lines[28], "        GelisTarihi=\"2026-12-11 08:15:00\"\r");
    // The NULL departure gets the zero date with a zero time.
    EXPECT_EQ(lines[29], "        AyrilisTarihi=\"1899-12-30 00:00:00\"\r");
}

// Unlike a missing arrival, a NULL birth date is written as 1899-12-30.
TEST_P(NotificationData, NullBirthDateIsZeroDate) {
    guest(1, "AHMET YILMAZ", "DOGUMTARIHI=NULL");
    stay(1, "101", "ACN", {1});
    prepare();
    EXPECT_TRUE(fileText().contains("        DogumTarihi=\"1899-12-30\"\r\n"));
}

// With no guests the header is still written and closed at once. The digest is the upper-case hex
// MD5 of everything from "<Konaklama" on, placed as the second line. The XML declaration is
// therefore outside the hash.
TEST_P(NotificationData, EmptyListAndDigest) {
    prepare();
    EXPECT_EQ(qkb.recordCount(), 0);
    const QByteArray text = fileText();
    EXPECT_TRUE(text.endsWith("    GonderenProgramVersiyon=\"9.12\">\r\n</Konaklama>\r\n"));
    const QByteArray signedText = notification::sign(text);
    const qsizetype body = signedText.indexOf("<Konaklama");
    const QByteArray md5 =
        QCryptographicHash::hash(signedText.mid(body), QCryptographicHash::Md5).toHex().toUpper();
    EXPECT_EQ(signedText.split('\n')[1], "<?hash " + md5 + "?>\r");
    EXPECT_EQ(notification::verify(signedText), notification::Check::Matches);
    QByteArray tampered = signedText;
    // Counting back from the end, CRLF and ">a" leave index size-5 on the "m" of "</Konaklama>".
    // Changing it alters the hashed body, so verify reports Differs.
    tampered[tampered.size() - 5] = 'X';
    EXPECT_EQ(notification::verify(tampered), notification::Check::Differs);
    EXPECT_EQ(notification::verify(text), notification::Check::NoDigest);
    // buildSignedText must equal signing the unsigned text built from the same inputs.
    EXPECT_EQ(notification::buildSignedText(qkb, "1234", QDateTime(QDate(2026, 12, 12), QTime(9, 5, 1))),
              signedText);
    // Two texts a second apart differ only in Tarih, and so in the digest.
    const QByteArray later = notification::sign(
        notification::buildText(qkb, "1234", QDateTime(QDate(2026, 12, 12), QTime(9, 5, 2))));
    // Tarih lies inside the hashed body, so one second changes the digest line.
    EXPECT_NE(later.split('\n')[1], signedText.split('\n')[1]);
}

TEST_F(Notification, AFileEditedByHandIsSignedAgain) {
    guest(1, "AHMET YILMAZ");
    stay(1, "101", "ACN", {1});
    prepare();
    const QByteArray text = fileText();
    const QByteArray signedText = notification::sign(text);
    // A name corrected on the "Dosya" page: the stated digest no longer fits.
    QByteArray edited = signedText;
    edited.replace("YILMAZ", "YILDIZ");
    ASSERT_EQ(notification::verify(edited), notification::Check::Differs);
    // resign recomputes the digest over the edited body. The result must equal signing the
    // unsigned text with the same edit.
    const QByteArray resigned = notification::resign(edited);
    EXPECT_EQ(notification::verify(resigned), notification::Check::Matches);
    QByteArray expected = text;
    expected.replace("YILMAZ", "YILDIZ");
    EXPECT_EQ(resigned, notification::sign(expected));

    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"no digest line", text},
        {"digest line without its line end",
         QByteArray(signedText).replace("?>\r\n<Konaklama", "?><Konaklama")},
    };
    // Both cases must end with exactly one digest line and an unchanged body from "<Konaklama" on.
    for (const auto& c : cases) {
        const QByteArray again = notification::resign(c.file);
        EXPECT_EQ(notification::verify(again), notification::Check::Matches) << c.what;
        EXPECT_EQ(again.mid(again.indexOf("<Konaklama")), text.mid(text.indexOf("<Konaklama"))) << c.what;
        EXPECT_EQ(again.count("<?hash "), 1) << c.what;
    }
    // A text without a body is left as it is.
    EXPECT_EQ(notification::resign("<?hash 00?>\r\nbozuk"), QByteArray("<?hash 00?>\r\nbozuk"));
}

TEST_F(Notification, DefaultNameAndSafeSave) {
    // The default name is a folder and a number derived from the date.
    EXPECT_EQ(notification::defaultFileName(QDate(2024, 1, 1)), "XMLPolis/45292.xml");
    const QString target = path("XMLPolis/45292.xml");
    // Saving twice to one name must leave the second bytes and no other file in the folder.
    notification::save(target, "eski");
    notification::save(target, "yeni");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "yeni");
    EXPECT_EQ(QDir(path("XMLPolis")).entryList(QDir::Files), QStringList{"45292.xml"});
    // A folder that cannot be made: an error, and nothing written.
    QFile blocker(path("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(notification::save(path("dosya/alt/x.xml"), "x"), Error);
}

// A saved file is never replaced: the day's later files take the next names of its series, the
// name is taken in one step (saves running at once each get their own), and a taken name chosen
// on purpose is refused.
TEST_F(Notification, SavedFilesAreNeverReplaced) {
    const QString first = path("XMLPolis/45292.xml");
    // Number 1 keeps the name. From 2 on, a two-digit "_NN" goes before the extension. In
    // "a.b/bildirim" the dot in the folder is not treated as an extension, so the suffix goes at
    // the end.
    EXPECT_EQ(notification::numberedName(first, 1), first);
    EXPECT_EQ(notification::numberedName(first, 2), path("XMLPolis/45292_02.xml"));
    EXPECT_EQ(notification::numberedName(first, 10), path("XMLPolis/45292_10.xml"));
    EXPECT_EQ(notification::numberedName(path("a.b/bildirim"), 3), path("a.b/bildirim_03"));
    EXPECT_EQ(notification::freeName(first), first);
    EXPECT_EQ(notification::saveNew(first, "bir", true), first);
    EXPECT_EQ(notification::freeName(first), path("XMLPolis/45292_02.xml"));
    EXPECT_EQ(notification::saveNew(first, "iki", true), path("XMLPolis/45292_02.xml"));
    // A link standing at the next name, even one pointing nowhere, is a taken name too.
    ASSERT_TRUE(QFile::link(path("yok.xml"), path("XMLPolis/45292_03.xml")));
    EXPECT_EQ(notification::saveNew(first, "dört", true), path("XMLPolis/45292_04.xml"));
    // Writing past the link must not create the file the link points to.
    EXPECT_FALSE(QFileInfo::exists(path("yok.xml")));
    try {
        notification::saveNew(first, "üç", false);
        ADD_FAILURE() << "an existing file was replaced";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("Bu adla bir dosya zaten var: " + first))
            << e.message().toStdString();
    }
    const auto read = [](const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    };
    EXPECT_EQ(read(first), "bir");
    EXPECT_EQ(read(path("XMLPolis/45292_02.xml")), "iki");
    EXPECT_EQ(read(path("XMLPolis/45292_04.xml")), "dört");
    // Saves running at once: every one gets a name of its own and keeps its bytes.
    const QString day = path("XMLPolis/45293.xml");
    QList<QString> names(8);
    std::vector<std::thread> saves;
    for (int i = 0; i < 8; ++i)
        saves.emplace_back([&, i] { names[i] = notification::saveNew(day, QByteArray::number(i), true); });
    for (std::thread& t : saves)
        t.join();
    QSet<QString> distinct;
    for (int i = 0; i < 8; ++i) {
        distinct.insert(names[i]);
        EXPECT_EQ(read(names[i]), QByteArray::number(i)) << names[i].toStdString();
    }
    EXPECT_EQ(distinct.size(), 8);
    // Sorted by name, the files of a day come in the order they were saved.
    QStringList listed =
        QDir(path("XMLPolis")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // "45292.xml" sorts before "45292_02.xml" because '.' sorts before '_'. The two-digit suffixes
    // keep 02 before 03.
    EXPECT_EQ(listed.mid(0, 4), (QStringList{"45292.xml", "45292_02.xml", "45292_03.xml", "45292_04.xml"}));
    // Four names of day 45292 (the link included) and eight of 45293 make 12.
    EXPECT_EQ(listed.size(), 12); // no temporary file left behind
}

TEST_F(Notification, FacilityCodeAndSendingClient) {
    // This test writes no facility code, and 9999 is expected.
    EXPECT_EQ(facilityCode(*sdm), "9999");
    // A new installation names no client: the message says where to set it.
    EXPECT_EQ(sendingClientPath(*sdm), "");
    // With no client path set, the start fails with a single error. The message points to the
    // "Ayarlar" page and names no executable.
    EXPECT_FALSE(startSendingClient(*sdm));
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].contains("\"Ayarlar\""))
        << ui.messages(MsgIcon::Error)[0].toStdString();
    EXPECT_FALSE(ui.messages(MsgIcon::Error)[0].contains(".exe", Qt::CaseInsensitive));
    ui.clear();
    // A path that does not exist also fails, with a message giving the path and then a newline.
    sdm->WriteConfig("Polis Raporu", "Gönderen Program", path("yok/AKBSClient"));
    EXPECT_FALSE(startSendingClient(*sdm));
    ASSERT_EQ(ui.messages(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(ui.messages(MsgIcon::Error)[0].startsWith(
        "Gönderen program başlatılamadı: " + path("yok/AKBSClient") + "\n"));
}

TEST(NotificationSql, SqlServerStatementsAsText) {
    const SqlDialect& ms = SqlDialect::sqlServer();
    // The staying filter: a guest id found in any of the five CIN slots.
    const QString staying =
        " MID IN (SELECT DISTINCT MID1 FROM CIN UNION ALL SELECT DISTINCT MID2 FROM CIN UNION ALL SELECT "
        "DISTINCT MID3 "
        "FROM CIN UNION ALL SELECT DISTINCT MID4 FROM CIN UNION ALL SELECT DISTINCT MID5 FROM CIN )";
    const auto checks = NotificationList::checks(ms);
    ASSERT_EQ(checks.size(), 7);
    // Check 1 flags staying, non-PKLC guests whose document kind does not start with one of the
    // five listed letters.
    EXPECT_EQ(checks[0].sql,
              "SELECT * FROM MISAFIR WHERE (MISAFIR.GRUBU IS NULL OR MISAFIR.GRUBU<>'PKLC') AND " + staying +
                  " AND SUBSTRING(KIMLIKTURU,1,1)  NOT IN ('P','N','A','D','E')");
    // Check 2 only looks at non-NULL marital status, which is why a NULL MHALI raises no question.
    EXPECT_EQ(checks[1].sql,
              "SELECT * FROM MISAFIR WHERE (MISAFIR.GRUBU IS NULL OR MISAFIR.GRUBU<>'PKLC') AND MHALI IS NOT "
              "NULL AND " +
                  staying + " AND SUBSTRING(MHALI,1,1)  NOT IN ('E','B')");
    EXPECT_EQ(checks[3].sql,
              "SELECT * FROM MISAFIR WHERE (MISAFIR.GRUBU IS NULL OR MISAFIR.GRUBU<>'PKLC') AND " + staying +
                  " AND UYRUK NOT IN (SELECT KODU FROM UYRUK)");
    EXPECT_EQ(checks[6].sql,
              "SELECT * FROM MISAFIR WHERE (MISAFIR.GRUBU IS NULL OR MISAFIR.GRUBU<>'PKLC') AND " + staying +
                  " AND ADRES1 IS NULL ");
    // Cleanup statement 4 upper-cases the document kind of staying guests. This is how "pasaport"
    // passes check 1.
    EXPECT_EQ(NotificationList::cleanupStatements(ms)[4],
              "UPDATE MISAFIR SET KIMLIKTURU=UPPER(KIMLIKTURU) WHERE " + staying);
    QStringList statements = NotificationList::cleanupStatements(ms);
    for (const NotificationCheck& check : checks)
        statements << check.sql;
    statements << NotificationList::listStatement(ms, false) << NotificationList::listStatement(ms, true)
               << NotificationList::arrivalStatement(ms);
    // Every built statement must compile on a live SQL Server, not only match the expected text.
    tavio::test::expectCompilesOnLiveServer(statements);

    const QString list = NotificationList::listStatement(ms, false);
    // IkametAdresi joins the address parts with +. Under SQL Server's default NULL handling, one
    // NULL part would empty the whole. The cleanup that blanks empty parts keeps the other parts.
    const QString items =
        "SUBSTRING(VATNO,1,11) AS TCKimlikNo,  CASE WHEN LTRIM(RTRIM(AD))<>'' AND LTRIM(RTRIM(SOYAD))<>'' "
        "THEN "
        "SUBSTRING(LTRIM(RTRIM(AD)),1,80) ELSE SUBSTRING(Left(RTRIM(ADI),CHARINDEX(' ',RTRIM(ADI))),1,80) "
        "END AS "
        "Adi,  CASE WHEN LTRIM(RTRIM(AD))<>'' AND LTRIM(RTRIM(SOYAD))<>'' THEN "
        "SUBSTRING(LTRIM(RTRIM(SOYAD)),1,80) "
        "ELSE SUBSTRING(Right(RTRIM(ADI), LEN(RTRIM(ADI))-CHARINDEX(' ',RTRIM(ADI))),1,80) END AS Soyadi,  "
        "SUBSTRING(BABAADI ,1,80) AS BabaAdi,  SUBSTRING(ANNEADI ,1,80) AS AnaAdi,  SUBSTRING(DOGUMYERI "
        ",1,80) AS "
        "DogumYeri,  DOGUMTARIHI AS DogumTarihi,  SUBSTRING(UYRUK ,1,5) AS Uyrugu,  SUBSTRING(KIMLIKTURU "
        ",1,1) AS "
        "KimlikBelgesiTuru,  SUBSTRING(KIMLIKNO ,1,20) AS KimlikSeriNo,  SUBSTRING(NKOIL ,1,80) AS "
        "NufusaKayitliOlduguIl,  SUBSTRING(NKOILCE ,1,80) AS NufusaKayitliOlduguIlce,  SUBSTRING(NKOMAHALLE "
        ",1,80) AS "
        "NufusaKayitliOlduguMahalle,  NCILT AS NufusCilt,  NAILESIRA AS NufusAileSira,  NSIRANO AS "
        "NufusSiraNo,  "
        "SUBSTRING(CINSIYETI,1,1) AS Cinsiyet,  SUBSTRING(MHALI,1,1) AS MedeniHali,  SUBSTRING(ISI,1,80) AS "
        "Isi,  "
        "SUBSTRING(ADRES1+ ADRES2+ SEHIR+ ALANKODU+ ULKE,1,255) AS IkametAdresi,  CITARIHI+CASE WHEN "
        "RTRIM(GCISAATI)<>'' THEN RIGHT(GCISAATI,8) ELSE '00:00:00' END AS "
        "GelisTarihi,  COUTTARIHI AS AyrilisTarihi,  SUBSTRING(ODANO,1,15) AS VerilenOdaNo,  "
        "SUBSTRING(PLAKANO,1,20) AS "
        "AracPlakaNo ";
    // Each slot has its own SELECT joining CIN to MISAFIR. Zero slots, stays without an agency and
    // G rooms are dropped there.
    const QString slot1 =
        "SELECT MID1 AS MNO ," + items +
        " FROM CIN,MISAFIR WHERE (MISAFIR.GRUBU<>'PKLC' OR MISAFIR.GRUBU IS NULL) AND CIN.MID1=MISAFIR.MID "
        "AND MID1<>0 AND ACENTA IS NOT NULL AND ODANO NOT LIKE 'G%'";
    EXPECT_TRUE(list.startsWith("SELECT * FROM (" + slot1 + " UNION ALL SELECT MID2 AS MNO ,"))
        << list.toStdString();
    EXPECT_TRUE(list.endsWith(
        "AND MID5<>0 AND ACENTA IS NOT NULL AND ODANO NOT LIKE 'G%') tbl1 Order By VerilenOdaNo "));
    // Five slot SELECTs joined by four UNION ALL, wrapped and ordered by room number.
    EXPECT_EQ(list.count("UNION ALL"), 4);
    // The other split order swaps the split expressions, each alias keeping its place.
    EXPECT_TRUE(NotificationList::selectList(ms, true).contains(
        "ELSE SUBSTRING(Right(RTRIM(ADI), LEN(RTRIM(ADI))-CHARINDEX(' ',RTRIM(ADI))),1,80) END AS Adi,  "
        "CASE WHEN LTRIM(RTRIM(AD))<>'' AND LTRIM(RTRIM(SOYAD))<>'' THEN SUBSTRING(LTRIM(RTRIM(SOYAD)),1,80) "
        "ELSE SUBSTRING(Left(RTRIM(ADI),CHARINDEX(' ',RTRIM(ADI))),1,80) END AS Soyadi,  "));
    // Stays listed without a check-in time or arrival date, for their warning lines.
    EXPECT_EQ(
        NotificationList::arrivalStatement(ms),
        "SELECT ODANO, CASE WHEN RTRIM(CITARIHI)<>'' THEN 0 ELSE 1 END AS TARIHYOK FROM CIN WHERE ACENTA IS "
        "NOT NULL AND ODANO NOT LIKE 'G%' AND (CASE WHEN RTRIM(CITARIHI)<>'' AND RTRIM(GCISAATI)<>'' THEN 0 "
        "ELSE 1 END)=1 AND EXISTS (SELECT MISAFIR.MID FROM MISAFIR WHERE MISAFIR.MID IN "
        "(CIN.MID1,CIN.MID2,CIN.MID3,CIN.MID4,CIN.MID5) AND MISAFIR.MID<>0 AND (MISAFIR.GRUBU IS NULL OR "
        "MISAFIR.GRUBU<>'PKLC')) ORDER BY ODANO");
}

} // namespace
