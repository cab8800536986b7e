// The demo hotel and the benchmark register on real SQLite files.
#include "demo/DemoHotel.h"
#include "framework/session/Schema.h"
#include "platform/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include "common/TempDb.h"

namespace {

// The demo's database: a temporary file with the schema.
struct DemoDb : tavio::test::TempDb {
    DemoDb() : TempDb(true) {}
};
using tavio::test::scalar;

int count(QSqlDatabase& db, const QString& sql) { return scalar(db, sql).toInt(); }

// A failed query is reported as a test failure and yields an empty list, so loops over the result
// would pass vacuously unless the caller checks for emptiness.
QStringList column(QSqlDatabase& db, const QString& sql) {
    QStringList values;
    QSqlQuery q(db);
    if (!q.exec(sql)) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Every row of every table, as text, for comparing two databases.
QString dump(QSqlDatabase& db) {
    // Tables are taken in name order and rows in rowid order, so two databases give equal text
    // only if they hold the same rows written in the same order.
    QString out;
    const QStringList tables = column(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY name"));
    for (const QString& table : tables) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table));
        while (q.next()) {
            out += table + u':';
            for (int i = 0; i < q.record().count(); ++i)
                out += (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString()) + u'|';
            out += u'\n';
        }
    }
    return out;
}

// Takes 11 digits with a nonzero first one; the tenth digit must match a weighted sum of the first
// nine and the eleventh the sum of the first ten. For "10000000146": odd = 1+0+0+0+1 = 2, even =
// 0, 2*7-0 = 14 → 4 = d[9]; the first ten digits sum to 6 = d[10], so it is accepted.
bool validIdentityNumber(const QString& s) {
    if (s.size() != 11 || s[0] == u'0') return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (!s[i].isDigit()) return false;
        d[i] = s[i].digitValue();
    }
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // odd * 7 - even can be negative, and C++ % keeps the sign, so 10 is added before the second
    // %. For example, odd 0 and even 9 give -9 % 10 = -9, then (−9+10) % 10 = 1.
    if (((odd * 7 - even) % 10 + 10) % 10 != d[9]) return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    return sum % 10 == d[10];
}

// Selects guests who appear in any of CIN's five guest slots; UNION drops duplicates. The leading
// space lets the condition follow "WHERE" directly.
const QString stayingCondition =
    QStringLiteral(" MID IN (SELECT MID1 FROM CIN UNION SELECT MID2 FROM CIN UNION SELECT MID3 FROM CIN "
                   "UNION SELECT MID4 FROM CIN UNION SELECT MID5 FROM CIN)");

class DemoHotelTest : public ::testing::Test {
protected:
    // One 40-room demo hotel is filled once and shared by every DemoHotelTest; the tests only read
    // it, and the refusal test expects the database to be left unchanged.
    static void SetUpTestSuite() {
        s_temp = new DemoDb;
        tavio::fillDemoHotel(s_temp->db(), 40);
    }
    static void TearDownTestSuite() {
        delete s_temp;
        s_temp = nullptr;
    }
    QSqlDatabase& db() { return s_temp->db(); }
    static inline DemoDb* s_temp = nullptr;
};

// Two fills without a seed argument must dump identically, and a fill with seed 7 must give a
// different dump.
TEST_F(DemoHotelTest, SameSeedGivesTheSameHotel) {
    DemoDb again, other;
    tavio::fillDemoHotel(again.db(), 40);
    tavio::fillDemoHotel(other.db(), 40, 7);
    const QString first = dump(db());
    EXPECT_EQ(dump(again.db()), first);
    EXPECT_NE(dump(other.db()), first);
}

TEST_F(DemoHotelTest, HotelDetailsDateAndCodeTables) {
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM OTEL")), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT OTEL FROM OTEL")).toString(),
              QStringLiteral("Tavio Otel Antalya"));
    EXPECT_GE(count(db(), QStringLiteral("SELECT ODASAYI FROM OTEL")), 40);
    // All PTARIH rows are joined, so the check passes only if there is exactly one row and it
    // holds today's date.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT TARIH FROM PTARIH")).join(u'|'),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ADI FROM UYRUK WHERE KODU='TC'")).toString(),
              QStringLiteral("TÜRKİYE CUMHURİYETİ"));
    for (const char* code : {"DE", "GB", "RU", "NL", "FR", "US", "IR"})
        EXPECT_EQ(
            count(db(),
                  QStringLiteral("SELECT COUNT(*) FROM UYRUK WHERE KODU='%1'").arg(QLatin1String(code))),
            1)
            << code;
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM MISGRUP WHERE GRUPK='PKLC'")), 1);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU='TL'")), 1);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM SUBELER")), 1);
    EXPECT_GE(count(db(), QStringLiteral("SELECT COUNT(*) FROM ACENTA")), 3);
}

TEST_F(DemoHotelTest, ArrivalsLieInThePast) {
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The date part and the time are joined into fixed-width "yyyy-MM-dd HH:mm:ss" text, so string
    // comparison orders them like times. For example, "2026-12-09 14:00:00" sorts before any later
    // "now".
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM CIN WHERE substr(CITARIHI,1,10)||' '||GCISAATI > '") +
                              now + u'\''),
              0);
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN")), 0);
}

// There are 40 stays in 40 distinct rooms, and each of the five guest slots, rooms with and
// without a leading G, and stays with and without an agency all occur.
TEST_F(DemoHotelTest, RoomsCoverTheCasesTheNotificationTreatsApart) {
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN")), 40);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(DISTINCT ODANO) FROM CIN")), 40);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE MID%1 > 0").arg(slot)), 0)
            << slot;
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE ODANO LIKE 'G%'")), 0);
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE ODANO NOT LIKE 'G%'")), 30);
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE ACENTA IS NULL")), 0);
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE ACENTA IS NOT NULL")), 30);
    // Slot 2 empty (0) while slot 3 holds a guest.
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE MID2 = 0 AND MID3 > 0")), 0);
    // Every stay in progress lies around the working date.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // An arrival that carries a time is compared against the end of today. A checkout equal to
    // today is not less than '%1', so it is allowed; a checkout on or before arrival is not.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE CITARIHI > '%1 23:59:59' OR "
                                         "COUTTARIHI < '%1' OR COUTTARIHI <= CITARIHI")
                              .arg(today)),
              0);
}

TEST_F(DemoHotelTest, ValuesAreStoredInTheirAgreedForms) {
    const QRegularExpression dateTime(QStringLiteral(R"(^\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?$)"));
    // The hour is limited to 00–23 and minutes and seconds to 00–59, so "24:00:00" fails.
    const QRegularExpression time(QStringLiteral(R"(^([01]\d|2[0-3]):[0-5]\d:[0-5]\d$)"));
    for (const QString& v :
         column(db(), QStringLiteral("SELECT CITARIHI FROM CIN UNION ALL SELECT COUTTARIHI FROM "
                                     "CIN UNION ALL SELECT DOGUMTARIHI FROM MISAFIR WHERE "
                                     "DOGUMTARIHI IS NOT NULL UNION ALL SELECT CITARIHI FROM COUT")))
        EXPECT_TRUE(dateTime.match(v).hasMatch()) << v.toStdString();
    for (const QString& v :
         column(db(), QStringLiteral("SELECT GCISAATI FROM CIN UNION ALL SELECT GCISAATI FROM COUT")))
        EXPECT_TRUE(time.match(v).hasMatch()) << v.toStdString();
    // Every stay number must be stored with SQLite's real storage class.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE typeof(KNO) <> 'real'")), 0);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE KARALISTE NOT IN (0, 1) OR "
                                         "AKTARIM NOT IN (0, 1)")),
              0);
    // ADI must equal AD, one space, then SOYAD exactly.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE ADI <> AD || ' ' || SOYAD")), 0);
}

TEST_F(DemoHotelTest, GuestsAreTurkishAndForeignWithIdentityData) {
    const QString staying = QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE") + stayingCondition;
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND UYRUK='TC'")), 10);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND UYRUK<>'TC'")), 5);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND UYRUK<>'TC' AND KIMLIKTURU='PASAPORT'")), 0);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND UYRUK='TC' AND KIMLIKTURU='NÜFUS CUZDANI'")), 0);

    // Any distinct identity kind outside this set fails the loop below, naming the value.
    const QSet<QString> kinds = {QStringLiteral("AVRUPA BİRLİĞİ KİMLİĞİ"), QStringLiteral("DİĞER"),
                                 QStringLiteral("EHLİYET"), QStringLiteral("NÜFUS CUZDANI"),
                                 QStringLiteral("PASAPORT")};
    for (const QString& k :
         column(db(), QStringLiteral("SELECT DISTINCT KIMLIKTURU FROM MISAFIR WHERE KIMLIKTURU IS NOT NULL")))
        EXPECT_TRUE(kinds.contains(k)) << k.toStdString();

    const QStringList numbers = column(db(), QStringLiteral("SELECT VATNO FROM MISAFIR WHERE UYRUK='TC'"));
    // Guards the loop below, which would pass with no Turkish guests at all.
    ASSERT_FALSE(numbers.isEmpty());
    for (const QString& n : numbers)
        EXPECT_TRUE(validIdentityNumber(n)) << n.toStdString();
    EXPECT_EQ(
        count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE UYRUK='TC' AND (NKOIL IS NULL OR "
                                   "NKOILCE IS NULL OR NKOMAHALLE IS NULL OR BABAADI IS NULL)")),
        0);

    // Every listed Turkish letter must occur somewhere in the guests' full names, including both
    // the dotless ı and the capital dotted İ.
    const QString names = column(db(), QStringLiteral("SELECT ADI FROM MISAFIR")).join(u' ');
    for (const QString& letter :
         {QStringLiteral("ç"), QStringLiteral("ğ"), QStringLiteral("ı"), QStringLiteral("İ"),
          QStringLiteral("ö"), QStringLiteral("ş"), QStringLiteral("ü")})
        EXPECT_TRUE(names.contains(letter)) << letter.toStdString();
}

TEST_F(DemoHotelTest, SomeStayingGuestsNeedWarningsAndOneIsKeptOutByGroup) {
    const QString staying = QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE") + stayingCondition;
    const int all = count(db(), staying);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND DOGUMTARIHI IS NULL")), 0);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND KIMLIKNO IS NULL")), 0);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND ADRES1 IS NULL")), 0);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND UYRUK='TC' AND ANNEADI IS NULL")), 0);
    const int incomplete = count(
        db(), staying + QStringLiteral(" AND (DOGUMTARIHI IS NULL OR KIMLIKNO IS NULL OR ADRES1 IS NULL OR "
                                       "(UYRUK='TC' AND ANNEADI IS NULL))"));
    // The bounds are cross-multiplied to stay in integers: incomplete guests must make up 5–20 %
    // of the staying guests. For example, 80 staying guests allow 4 to 16 incomplete ones.
    EXPECT_GE(incomplete * 100, all * 5) << incomplete << " of " << all;
    EXPECT_LE(incomplete * 100, all * 20) << incomplete << " of " << all;

    // Exactly one guest in the whole register is in group PKLC, and that guest is staying.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE GRUBU='PKLC'")), 1);
    EXPECT_EQ(count(db(), staying + QStringLiteral(" AND GRUBU='PKLC'")), 1);
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND GRUBU IS NULL")), 0);
    // Staying guests also have PKLC=1 while not being in that group, so the flag and the group are
    // not interchangeable.
    EXPECT_GT(count(db(), staying + QStringLiteral(" AND PKLC=1 AND (GRUBU IS NULL OR GRUBU<>'PKLC')")), 0);
}

// If the left-hand value of NOT IN is NULL, the result is unknown and the row is not counted, so
// NULL references (such as guests with no group) pass these checks.
TEST_F(DemoHotelTest, EveryReferenceLeadsToARow) {
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(count(db(), QStringLiteral(
                                  "SELECT COUNT(*) FROM CIN WHERE MID%1 > 0 AND MID%1 NOT IN (SELECT MID "
                                  "FROM MISAFIR)")
                                  .arg(slot)),
                  0);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(count(db(), QStringLiteral(
                                  "SELECT COUNT(*) FROM COUT WHERE MID%1 > 0 AND MID%1 NOT IN (SELECT MID "
                                  "FROM MISAFIR)")
                                  .arg(slot)),
                  0);
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM MISAFIR WHERE UYRUK NOT IN (SELECT KODU FROM UYRUK)")),
              0);
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM MISAFIR WHERE GRUBU NOT IN (SELECT GRUPK FROM MISGRUP)")),
              0);
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM MISAFIR WHERE CARIID NOT IN (SELECT CARIID FROM CARI)")),
              0);
    EXPECT_EQ(
        count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE ACENTA NOT IN (SELECT KODU FROM ACENTA)")),
        0);
    // The nationality stored on a stay, MUYRUK1, must equal the nationality of the guest in its
    // first slot.
    EXPECT_EQ(
        count(db(), QStringLiteral("SELECT COUNT(*) FROM CIN WHERE MUYRUK1 NOT IN (SELECT UYRUK FROM MISAFIR "
                                   "WHERE MID=CIN.MID1)")),
        0);
    EXPECT_EQ(
        count(db(),
              QStringLiteral("SELECT COUNT(*) FROM RES WHERE ACENTAID NOT IN (SELECT ACENTAID FROM ACENTA)")),
        0);
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM REZKISI WHERE MID NOT IN (SELECT MID FROM MISAFIR) OR "
                              "KNO NOT IN (SELECT KNO FROM RES)")),
              0);
    EXPECT_EQ(count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM CRMCEVAP WHERE MID NOT IN (SELECT MID FROM MISAFIR) OR "
                              "CRMSORUID NOT IN (SELECT CRMSORUID FROM CRMSORU)")),
              0);
    // Completed reservations carry the number of the stay that followed them.
    EXPECT_EQ(
        count(db(), QStringLiteral(
                        "SELECT COUNT(*) FROM COUT WHERE KNO NOT IN (SELECT KNO FROM RES WHERE DURUM='O')")),
        0);
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM RES WHERE DURUM<>'O'")), 0);
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM MISISTEK")), 0);
    // Returning guests: some of today's guests have a stay history.
    EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM COUT WHERE MID1 IN (SELECT MID1 FROM CIN)")),
              0);
    EXPECT_EQ(
        count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE GELISSAYISI > 0 AND SONODA IS NULL")),
        0);
}

// Runs on the shared hotel; the refused fill must throw and write nothing, which keeps the guest
// count and the single OTEL row unchanged for the other tests.
TEST_F(DemoHotelTest, ADatabaseWithGuestsIsRefused) {
    const int guests = count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR"));
    EXPECT_THROW(tavio::fillDemoHotel(db(), 5), tavio::Error);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR")), guests);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM OTEL")), 1);
}

// ---------------------------------------------------------------- benchmark register

TEST(GenerateRegister, FillsEveryColumnAndTheRooms) {
    // Uses its own fresh database instead of the shared demo hotel.
    DemoDb temp;
    QSqlDatabase& db = temp.db();
    const QString syncBefore = scalar(db, QStringLiteral("PRAGMA synchronous")).toString();
    const QString journalBefore = scalar(db, QStringLiteral("PRAGMA journal_mode")).toString();

    // Generates 2000 guests and 100 rooms with 5 guests each, so 100 × 5 = 500 guests are staying,
    // as checked below.
    tavio::generateRegister(db, 2000, 100, 5);

    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM MISAFIR")), 2000);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(DISTINCT MID) FROM MISAFIR")), 2000);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CIN")), 100);
    EXPECT_EQ(
        count(db, QStringLiteral("SELECT COUNT(*) FROM CIN WHERE MID1>0 AND MID2>0 AND MID3>0 AND MID4>0 AND "
                                 "MID5>0")),
        100);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE") + stayingCondition), 500);
    EXPECT_EQ(
        count(db, QStringLiteral("SELECT COUNT(*) FROM CIN WHERE ACENTA IS NULL OR ODANO LIKE 'G%' OR ODANO "
                                 "IS NULL")),
        0);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(DISTINCT ODANO) FROM CIN")), 100);

    // The check requires at least 80 MISAFIR columns and no NULL in any of them.
    const QStringList columns = column(db, QStringLiteral("SELECT name FROM pragma_table_info('MISAFIR')"));
    EXPECT_GE(columns.size(), 80);
    for (const QString& c : columns)
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE [%1] IS NULL").arg(c)), 0)
            << c.toStdString();
    // Checks only the first 200 Turkish numbers.
    for (const QString& n :
         column(db, QStringLiteral("SELECT VATNO FROM MISAFIR WHERE UYRUK='TC' LIMIT 200")))
        EXPECT_TRUE(validIdentityNumber(n)) << n.toStdString();
    EXPECT_GT(count(db, QStringLiteral("SELECT COUNT(DISTINCT UYRUK) FROM MISAFIR")), 3);
    EXPECT_EQ(
        count(db, QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE UYRUK NOT IN (SELECT KODU FROM UYRUK)")),
        0);

    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA synchronous")).toString(), syncBefore);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), journalBefore);

    // A second run adds behind the first.
    tavio::generateRegister(db, 10, 2, 3);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM MISAFIR")), 2010);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CIN")), 102);
    // Exactly the two new stays have a first guest numbered above 2000, so new guests are numbered
    // after the existing ones.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM CIN WHERE MID1 > 2000")), 2);
}

// Each call must be refused: 3 × 4 = 12 guests exceed 10; 6 per room exceeds the five slots; 0 per
// room is refused; and a negative guest count is refused. No call leaves any guest behind.
TEST(GenerateRegister, RefusesRoomsThatNeedMoreGuestsThanThereAre) {
    DemoDb temp;
    EXPECT_THROW(tavio::generateRegister(temp.db(), 10, 3, 4), tavio::Error);
    EXPECT_THROW(tavio::generateRegister(temp.db(), 10, 1, 6), tavio::Error);
    EXPECT_THROW(tavio::generateRegister(temp.db(), 10, 1, 0), tavio::Error);
    EXPECT_THROW(tavio::generateRegister(temp.db(), -1, 0, 1), tavio::Error);
    EXPECT_EQ(count(temp.db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR")), 0);
}

} // namespace
