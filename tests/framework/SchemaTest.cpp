// The embedded schema on real SQLite files, and the SQL Server script compared with it.
#include "framework/session/Schema.h"
#include "platform/Errors.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include "common/TempDb.h"

using tavio::schema::ColumnInfo;

namespace {

using tavio::test::scalar;
using tavio::test::TempDb;

// Executes one statement on a fresh query and reports only whether it succeeded. The error text is
// dropped, so tests use the result directly as the assertion or ignore it for setup steps.
bool run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql);
}

// Joins with spaces into a std::string so gtest prints a readable diff. Two lists compare equal
// only if their order matches.
std::string text(const QStringList& list) { return list.join(u' ').toStdString(); }

// QSet iteration order is unspecified, so the members are sorted first. That makes equal sets give
// identical text: {"B","A"} becomes "A B".
std::string text(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return text(list);
}

// Keyed by column name, so two maps compare equal when names and declared types match, whatever
// the column order. A duplicate name would collapse into one entry.
QMap<QString, QString> columnTypes(QSqlDatabase& db, const QString& table) {
    QMap<QString, QString> types;
    for (const ColumnInfo& c : tavio::schema::sqliteColumns(db, table))
        types.insert(c.name, c.declaredType);
    return types;
}

// Keeps the order sqliteColumns returns, for checks where column order matters.
QStringList columnNames(QSqlDatabase& db, const QString& table) {
    QStringList names;
    for (const ColumnInfo& c : tavio::schema::sqliteColumns(db, table))
        names << c.name;
    return names;
}

// Excludes SQLite's internal tables such as sqlite_sequence, which AUTOINCREMENT creates; without
// this the table list could not match the SQL Server table list. Views are left out by
// type='table'. The exec result is unchecked, so a failure yields an empty list.
QStringList userTables(QSqlDatabase& db) {
    QStringList tables;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    while (q.next())
        tables << q.value(0).toString();
    return tables;
}

// (table, "COL1,COL2") of every index that the schema file declares.
QSet<QString> sqliteIndexes(QSqlDatabase& db) {
    QSet<QString> result;
    QSqlQuery q(db);
    // Indexes that SQLite builds for PRIMARY KEY or UNIQUE constraints have a NULL sql column, so
    // only indexes created by an explicit CREATE INDEX are collected.
    q.exec(QStringLiteral("SELECT tbl_name, name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
    while (q.next()) {
        QStringList cols;
        QSqlQuery info(db);
        info.exec(QStringLiteral("PRAGMA index_info([%1])").arg(q.value(1).toString()));
        while (info.next())
            cols << info.value(2).toString();
        // Builds entries such as "CIN(MID1)" or "CONFIG(PROGNAME,SECTIONSTR,KEYNAME)", the same
        // shape parseServer produces, so the two sets compare directly. Two indexes on the same
        // columns become one entry.
        result.insert(q.value(0).toString() + u'(' + cols.join(u',') + u')');
    }
    return result;
}

// Each test gets its own TempDb with the schema already created, so tests never see each other's
// rows.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { tavio::schema::createSqliteSchema(m_temp.db()); }
    QSqlDatabase& db() { return m_temp.db(); }
    TempDb m_temp;
};

// ---------------------------------------------------------------- hotel tables

struct ExpectedColumn {
    const char* table;
    const char* column;
    // Compared by exact string equality with what sqliteColumns reports, so case, spacing and the
    // length in parentheses all matter.
    const char* type;
};

// Not every column of every table is listed; a table may have more columns than appear here. The
// MISAFIR rows, however, must list that table's full column list in declaration order, because the
// order test builds its expected list from them.
const ExpectedColumn hotelColumns[] = {
    {"MISAFIR", "MID", "INTEGER"},
    {"MISAFIR", "KODU", "NVARCHAR(30)"},
    {"MISAFIR", "AD", "NVARCHAR(30)"},
    {"MISAFIR", "SOYAD", "NVARCHAR(30)"},
    {"MISAFIR", "ADI", "NVARCHAR(50)"},
    {"MISAFIR", "UNVANI", "NVARCHAR(15)"},
    {"MISAFIR", "CINSIYETI", "NVARCHAR(5)"},
    {"MISAFIR", "UYRUK", "NVARCHAR(15)"},
    {"MISAFIR", "GRUBU", "NVARCHAR(15)"},
    {"MISAFIR", "DIL", "NVARCHAR(15)"},
    {"MISAFIR", "ADRES1", "NVARCHAR(80)"},
    {"MISAFIR", "ADRES2", "NVARCHAR(80)"},
    {"MISAFIR", "SEHIR", "NVARCHAR(30)"},
    {"MISAFIR", "ALANKODU", "NVARCHAR(20)"},
    {"MISAFIR", "ULKE", "NVARCHAR(20)"},
    {"MISAFIR", "ISYERI", "NVARCHAR(50)"},
    {"MISAFIR", "MESLEGI", "NVARCHAR(30)"},
    {"MISAFIR", "VD", "NVARCHAR(20)"},
    {"MISAFIR", "VDNO", "NVARCHAR(20)"},
    {"MISAFIR", "TEL1", "NVARCHAR(20)"},
    {"MISAFIR", "TEL2", "NVARCHAR(20)"},
    {"MISAFIR", "FAX", "NVARCHAR(20)"},
    {"MISAFIR", "EMAIL", "NVARCHAR(50)"},
    {"MISAFIR", "KIMLIKTURU", "NVARCHAR(25)"}, // holds "AVRUPA BİRLİĞİ KİMLİĞİ" (22 characters)
    {"MISAFIR", "KIMLIKNO", "NVARCHAR(15)"},
    {"MISAFIR", "VERILDIGIYER", "NVARCHAR(15)"},
    {"MISAFIR", "BABAADI", "NVARCHAR(15)"},
    {"MISAFIR", "DOGUMYERI", "NVARCHAR(15)"},
    {"MISAFIR", "DOGUMTARIHI", "DATETIME"},
    {"MISAFIR", "ESIADI", "NVARCHAR(50)"},
    {"MISAFIR", "COCUGUNADI", "NVARCHAR(50)"},
    {"MISAFIR", "BEGENDIGIODA", "NVARCHAR(15)"},
    {"MISAFIR", "EKISTEKLERI", "NVARCHAR(50)"},
    {"MISAFIR", "SONODA", "NVARCHAR(15)"},
    {"MISAFIR", "SONFIYAT", "FLOAT"},
    {"MISAFIR", "SONGELIS", "DATETIME"},
    {"MISAFIR", "GELISSAYISI", "SMALLINT"},
    {"MISAFIR", "GECELEMESAYISI", "SMALLINT"},
    {"MISAFIR", "IPTALSAYISI", "SMALLINT"},
    {"MISAFIR", "NOSHOWSAYISI", "SMALLINT"},
    {"MISAFIR", "GELIR", "FLOAT"},
    {"MISAFIR", "KARALISTE", "BIT"},
    {"MISAFIR", "LISTESEBEB", "NVARCHAR(50)"},
    {"MISAFIR", "NOTLAR", "NVARCHAR(100)"},
    {"MISAFIR", "NOTLAR2", "NTEXT"},
    {"MISAFIR", "EK1", "NVARCHAR(30)"},
    {"MISAFIR", "EK2", "NVARCHAR(30)"},
    {"MISAFIR", "EK3", "INTEGER"},
    {"MISAFIR", "KOLDYER", "NVARCHAR(30)"},
    {"MISAFIR", "KOLDNO", "NVARCHAR(30)"},
    {"MISAFIR", "VERNO", "NVARCHAR(30)"},
    {"MISAFIR", "MUHKODU", "NVARCHAR(40)"},
    {"MISAFIR", "VATNO", "NVARCHAR(15)"},
    {"MISAFIR", "ANNEADI", "NVARCHAR(15)"},
    {"MISAFIR", "EVLILIKT", "DATETIME"},
    {"MISAFIR", "KUNVAN", "NVARCHAR(15)"},
    {"MISAFIR", "MHALI", "NVARCHAR(5)"},
    {"MISAFIR", "NKOIL", "NVARCHAR(50)"},
    {"MISAFIR", "NKOILCE", "NVARCHAR(50)"},
    {"MISAFIR", "NKOMAHALLE", "NVARCHAR(50)"},
    {"MISAFIR", "NCILT", "NVARCHAR(15)"},
    {"MISAFIR", "NAILESIRA", "NVARCHAR(15)"},
    {"MISAFIR", "NSIRANO", "NVARCHAR(15)"},
    {"MISAFIR", "ISI", "NVARCHAR(80)"},
    {"MISAFIR", "PLAKANO", "NVARCHAR(50)"},
    {"MISAFIR", "CARIID", "INTEGER"},
    {"MISAFIR", "FUNVAN", "NVARCHAR(150)"},
    {"MISAFIR", "FADRES1", "NVARCHAR(150)"},
    {"MISAFIR", "FADRES2", "NVARCHAR(150)"},
    {"MISAFIR", "COCUK2", "NVARCHAR(50)"},
    {"MISAFIR", "CCK1YAS", "INTEGER"},
    {"MISAFIR", "CCK2YAS", "INTEGER"},
    {"MISAFIR", "KARTNO", "NVARCHAR(25)"},
    {"MISAFIR", "KARTTURU", "NVARCHAR(25)"},
    {"MISAFIR", "INDORAN", "FLOAT"},
    {"MISAFIR", "GUPCODE", "NVARCHAR(50)"},
    {"MISAFIR", "TEL3", "NVARCHAR(50)"},
    {"MISAFIR", "TEL4", "NVARCHAR(50)"},
    {"MISAFIR", "REFERANS", "NVARCHAR(50)"},
    {"MISAFIR", "AKTARIM", "BIT"},
    {"MISAFIR", "AKTARILAN", "NVARCHAR(50)"},
    {"MISAFIR", "PKLC", "SMALLINT"},

    {"CIN", "KNO", "FLOAT"},
    {"CIN", "KTARIHI", "DATETIME"},
    {"CIN", "ACENTA", "NVARCHAR(15)"},
    {"CIN", "MUYRUK1", "NVARCHAR(5)"},
    {"CIN", "CITARIHI", "DATETIME"},
    {"CIN", "GCISAATI", "NVARCHAR(8)"},
    {"CIN", "COUTTARIHI", "DATETIME"},
    {"CIN", "ODANO", "NVARCHAR(15)"},
    {"CIN", "MID1", "INTEGER"},
    {"CIN", "MID2", "INTEGER"},
    {"CIN", "MID3", "INTEGER"},
    {"CIN", "MID4", "INTEGER"},
    {"CIN", "MID5", "INTEGER"},

    {"COUT", "KNO", "FLOAT"},
    {"COUT", "KTARIHI", "DATETIME"},
    {"COUT", "ACENTA", "NVARCHAR(15)"},
    {"COUT", "CITARIHI", "DATETIME"},
    {"COUT", "COUTTARIHI", "DATETIME"},
    {"COUT", "ODANO", "NVARCHAR(15)"},
    {"COUT", "MID1", "INTEGER"},
    {"COUT", "MID2", "INTEGER"},
    {"COUT", "MID3", "INTEGER"},

    {"RES", "KNO", "FLOAT"},
    {"RES", "DURUM", "NVARCHAR(1)"},
    {"RES", "MID1", "INTEGER"},
    {"RES", "MADI1", "NVARCHAR(50)"},
    {"RES", "MUYRUK1", "NVARCHAR(5)"},
    {"RES", "ODANO", "NVARCHAR(15)"},
    {"RES", "CITARIHI", "DATETIME"},
    {"RES", "COUTTARIHI", "DATETIME"},
    {"RES", "ACENTAID", "INTEGER"},

    {"REZKISI", "MID", "INTEGER"},
    {"UYRUK", "KODU", "NVARCHAR(5)"},
    {"UYRUK", "ADI", "NVARCHAR(50)"},
    {"ACENTA", "ACENTAID", "INTEGER"},
    {"ACENTA", "KODU", "NVARCHAR(15)"},
    {"MISGRUP", "GRUPK", "NVARCHAR(15)"},
    {"MISGRUP", "ACIKLAMA", "NVARCHAR(50)"},
    {"MISGRUP", "UYARIMSG", "NVARCHAR(100)"},
    {"CARI", "CARIID", "INTEGER"},
    {"CARI", "UNVANI", "NVARCHAR(50)"},
    {"CRMSORU", "CRMSORUID", "INTEGER"},
    {"CRMSORU", "SORU", "NVARCHAR(150)"},
    {"CRMCEVAP", "CRMCEVAPID", "INTEGER"},
    {"CRMCEVAP", "MID", "INTEGER"},
    {"CRMCEVAP", "CEVAP", "NVARCHAR(100)"},
    {"CRMCEVAP", "CRMSORUID", "INTEGER"},

    {"OTEL", "OTEL", "NVARCHAR(50)"},
    {"OTEL", "OTELADI", "NVARCHAR(50)"},
    {"OTEL", "ODASAYI", "INTEGER"},
    {"OTEL", "KISISAYI", "INTEGER"},
    {"OTEL", "UNVAN", "NVARCHAR(250)"},
    {"OTEL", "ADRES", "NVARCHAR(250)"},
    {"OTEL", "VD", "NVARCHAR(30)"},
    {"OTEL", "VDNO", "NVARCHAR(15)"},
    {"OTEL", "YETKILI", "NVARCHAR(20)"},
    {"OTEL", "TEL", "NVARCHAR(20)"},
    {"OTEL", "FAX", "NVARCHAR(50)"},
    {"OTEL", "CEP", "NVARCHAR(20)"},

    {"REHBER", "COUNTER", "INTEGER"},
    {"REHBER", "ADISOYADI", "NVARCHAR(50)"},
    {"REHBER", "DYERI", "NVARCHAR(15)"},
    {"REHBER", "BABAADI", "NVARCHAR(15)"},
    {"REHBER", "DTARIHI", "DATETIME"},
    {"REHBER", "CINSIYETI", "NVARCHAR(5)"}, // pick list "Bay" / "Bayan"
    {"REHBER", "YAZISMA", "NVARCHAR(5)"},   // "EV", "IS" or "EMAIL"
    {"REHBER", "NOT", "NVARCHAR(1500)"},
    {"REHBER", "FIRMA", "NVARCHAR(100)"},
    {"REHBER", "ISADRES", "NVARCHAR(55)"},
    {"REHBER", "ISADRES2", "NVARCHAR(40)"},
    {"REHBER", "ISADRES3", "NVARCHAR(20)"},
    {"REHBER", "ISPKODU", "NVARCHAR(7)"},
    {"REHBER", "VD", "NVARCHAR(25)"},
    {"REHBER", "VDNO", "NVARCHAR(15)"},
    {"REHBER", "EMAIL", "NVARCHAR(50)"},
    {"REHBER", "ISTEL", "NVARCHAR(20)"},
    {"REHBER", "ISTEL2", "NVARCHAR(14)"},
    {"REHBER", "ISTEL3", "NVARCHAR(14)"},
    {"REHBER", "ISFAXNO", "NVARCHAR(14)"},
    {"REHBER", "CEPTEL", "NVARCHAR(14)"},
    {"REHBER", "EVADRES", "NVARCHAR(40)"},
    {"REHBER", "EVADRES2", "NVARCHAR(40)"},
    {"REHBER", "EVADRES3", "NVARCHAR(20)"},
    {"REHBER", "EVPKODU", "NVARCHAR(7)"},
    {"REHBER", "EVTEL", "NVARCHAR(14)"},
    {"REHBER", "EVFAX", "NVARCHAR(14)"},
    {"REHBER", "GRUBU", "NVARCHAR(10)"},
    {"REHBER", "GOREVI", "NVARCHAR(15)"},
    {"REHBER", "ARACTEL", "NVARCHAR(14)"},
    {"REHBER", "NOTLAR", "NVARCHAR(255)"},
    {"REHBER", "WEB", "NVARCHAR(100)"},
    {"REHBER", "OzelKod1", "NVARCHAR(15)"},
    {"REHBER", "OzelKod2", "NVARCHAR(15)"},

    {"ERISIM", "ERISIMID", "INTEGER"},
    {"ERISIM", "USERID", "INTEGER"},
    {"ERISIM", "SUBEID", "INTEGER"},
    {"ERISIM", "TARIH", "DATETIME"},
    {"ERISIM", "SAAT", "DATETIME"},
    {"ERISIM", "STATU", "NVARCHAR(1)"},
};

// Missing columns stop the whole test at the first one (ASSERT), while a wrong type is reported
// and the loop goes on.
TEST_F(SchemaTest, ColumnsHaveTheirDeclaredTypes) {
    QMap<QString, QMap<QString, QString>> cache;
    for (const ExpectedColumn& e : hotelColumns) {
        const QString table = QString::fromUtf8(e.table);
        // Reads each table's columns once and reuses the map for every later row of the same
        // table.
        if (!cache.contains(table)) cache.insert(table, columnTypes(db(), table));
        const auto& types = cache[table];
        ASSERT_TRUE(types.contains(QString::fromUtf8(e.column)))
            << e.table << "." << e.column << " is missing";
        EXPECT_EQ(types.value(QString::fromUtf8(e.column)).toStdString(), e.type)
            << e.table << "." << e.column;
    }
}

// Comparing the joined names catches a missing, extra or reordered MISAFIR column, not just a
// wrong type.
TEST_F(SchemaTest, GuestRegisterKeepsItsColumnOrderAndStaysShareOneShape) {
    QStringList expected;
    for (const ExpectedColumn& e : hotelColumns)
        if (qstrcmp(e.table, "MISAFIR") == 0) expected << QString::fromUtf8(e.column);
    EXPECT_EQ(text(columnNames(db(), QStringLiteral("MISAFIR"))), text(expected));
    // Both maps must be equal, so COUT must carry every CIN column. For example MUYRUK1, GCISAATI,
    // MID4 and MID5 are listed above only under CIN, yet COUT must have them too, with the same
    // types.
    EXPECT_EQ(columnTypes(db(), QStringLiteral("COUT")), columnTypes(db(), QStringLiteral("CIN")));
    // Only the presence of MISISTEK is checked; its columns are not.
    EXPECT_TRUE(userTables(db()).contains(QStringLiteral("MISISTEK")));
}

// ---------------------------------------------------------------- framework tables

struct ExpectedTable {
    const char* table;
    // A comma-separated list, split at ',' by the test; entries must not contain spaces.
    const char* columns;
};

const ExpectedTable frameworkTables[] = {
    {"CONFIG", "PROGNAME,SECTIONSTR,KEYNAME,VALUESTR"},
    {"LANG", "LANG,SENTENCE,TRANSLATION"},
    {"LANGCAPT", "LANGID,FORMNAME,COMPNAME,CAPTION,LANG1,LANG2,LANG3,LANG4,LANG5"},
    {"LOG", "LOGID,TARIH,SAAT,USER,ISLEM,TABLE,KAYITNO,DEGISIKLIK,ICERIK1"},
    {"ERISIM", "ERISIMID,USERID,SUBEID,TARIH,SAAT,STATU"},
    {"PTARIH", "TARIH"},
    {"SAYACLAR", "TABLENAME,SIRANO"},
    {"USER", "KODU,ADI,GOREVI,SIFRESI,YETKISI,DIL,GRUBU,YGRUBU,SKODU,SUBEID,USERID,ONBURO,STOK,SANTRAL,POS,"
             "MUHASEBE,PERSONEL,RAPORLAR,SATINALMA,POLIS,DEPT"},
    {"USERD", "USERDID,KODU,USERID,FGRUBU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY"},
    {"MESAJ", "ID,TARIH,GONDEREN,ALAN,MESAJ,OKUNDU"},
    {"DOVIZ", "KODU,ADI"},
    {"SUBELER", "SUBEID,SUBEKODU,SUBEADI"},
    {"FORMLAR",
     "FORMADI,CAPTION,WSTATE,MAXKAYIT,LBASLIK,KBASLIK,DBASLIK,LGIRIS,DGIRIS,TARIHALANI,TABALAN,"
     "TABGENISLIK,TABSQL,TABS,ETABLENAME,EFILTER,ECOLUMNS,EORDER,ZORUNLUALAN,ETIKETLER,ETIKETPASIF,"
     "RDBDDIZAYN,DBDDIZAYN,WIDTH,HEIGHT"},
    {"FORMDETAY",
     "FORMDETAYID,FORMADI,SAHIBI,TABLOADI,ALANADI,ALANTIPI,ALANUZUNLUK,ALANETIKETI,ETIKETUZAKLIGI,"
     "UST,SOL,YUKSEKLIK,GENISLIK,GORUNUR,SIRALAMA,LTABLOSQL,LLISTEALANI,LKEYALANI,SECIMLISTESI,"
     "OBJEADI,CLASSNAME,PARENT"},
};

// Only checks that each listed column exists; order and types are not checked here, apart from
// LANG and USER below.
TEST_F(SchemaTest, FrameworkTablesHaveTheirColumns) {
    for (const ExpectedTable& t : frameworkTables) {
        const QStringList actual = columnNames(db(), QString::fromUtf8(t.table));
        for (const QString& c : QString::fromUtf8(t.columns).split(u','))
            EXPECT_TRUE(actual.contains(c)) << t.table << "." << c.toStdString() << " is missing";
    }
    // Messages are recorded with INSERT INTO LANG VALUES (...): exactly three columns.
    EXPECT_EQ(columnNames(db(), QStringLiteral("LANG")).join(u','),
              QStringLiteral("LANG,SENTENCE,TRANSLATION"));
    EXPECT_TRUE(
        run(db(), QStringLiteral("INSERT INTO LANG VALUES ('ENGLISH','Şifreniz Hatalı','Şifreniz Hatalı')")));
    // A missing column gives an empty QString from value(), so it fails the comparison rather than
    // being skipped.
    const auto user = columnTypes(db(), QStringLiteral("USER"));
    for (const char* module : {"ONBURO", "STOK", "SANTRAL", "POS", "MUHASEBE", "PERSONEL", "RAPORLAR",
                               "SATINALMA", "POLIS", "YETKISI"})
        EXPECT_EQ(user.value(QString::fromUtf8(module)), QStringLiteral("SMALLINT")) << module;
    EXPECT_EQ(user.value(QStringLiteral("YGRUBU")), QStringLiteral("BIT"));
}

// Each table's numbered column must be an AUTOINCREMENT key, which the insert, delete and insert
// sequence below tells apart from a plain integer key.
TEST_F(SchemaTest, NumberedColumnsAreAssignedByTheDatabaseAndNeverReused) {
    const char* const identities[][2] = {{"LOG", "LOGID"},
                                         {"LANGCAPT", "LANGID"},
                                         {"ERISIM", "ERISIMID"},
                                         {"USER", "USERID"},
                                         {"USERD", "USERDID"},
                                         {"MESAJ", "ID"},
                                         {"FORMDETAY", "FORMDETAYID"},
                                         {"CRMCEVAP", "CRMCEVAPID"},
                                         {"REZKISI", "REZKISIID"},
                                         {"REHBER", "COUNTER"}};
    for (const auto& [table, column] : identities) {
        const QString t = QString::fromUtf8(table);
        const QString c = QString::fromUtf8(column);
        // Two DEFAULT VALUES inserts into the empty table give ids 1 and 2. This works only if
        // every other column of the table accepts NULL or has a default.
        ASSERT_TRUE(run(db(), QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(t))) << table;
        ASSERT_TRUE(run(db(), QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(t))) << table;
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT MAX(%1) FROM [%2]").arg(c, t)).toInt(), 2) << table;
        // With ids 1 and 2, deleting 2 leaves MAX at 1. A plain INTEGER PRIMARY KEY would hand out
        // 2 again, but AUTOINCREMENT keeps its high-water mark in sqlite_sequence, so the next row
        // gets 3.
        run(db(), QStringLiteral("DELETE FROM [%1] WHERE %2 = 2").arg(t, c));
        run(db(), QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(t));
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT MAX(%1) FROM [%2]").arg(c, t)).toInt(), 3) << table;
    }
}

TEST_F(SchemaTest, KeysRejectDuplicatesAndStayNumbersStayFloatingPoint) {
    EXPECT_TRUE(run(db(), QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (7, 'Ahmet Yılmaz')")));
    // The same MID is refused, so MID rejects duplicates.
    EXPECT_FALSE(run(db(), QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (7, 'Ayşe Kaya')")));

    EXPECT_TRUE(run(db(), QStringLiteral("INSERT INTO CIN (KNO, ODANO) VALUES (12, '101')")));
    // In the FLOAT column, 12.0 and 12 are the same value, so the second row is a duplicate key.
    EXPECT_FALSE(run(db(), QStringLiteral("INSERT INTO CIN (KNO, ODANO) VALUES (12.0, '102')")));
    // SQLite accepts NULL in a primary key that is not an INTEGER PRIMARY KEY unless the column is
    // NOT NULL. This rejection therefore relies on an explicit NOT NULL on KNO.
    EXPECT_FALSE(run(db(), QStringLiteral("INSERT INTO CIN (KNO, ODANO) VALUES (NULL, '103')")));
    // FLOAT affinity converts the inserted integer 12 to a real on storage.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT typeof(KNO) FROM CIN")).toString(), QStringLiteral("real"));
    // SQLite reads 012 as decimal 12, and it compares equal to the stored 12.0.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ODANO FROM CIN WHERE KNO=012")).toString(),
              QStringLiteral("101"));

    EXPECT_TRUE(run(db(), QStringLiteral("INSERT INTO [USER] (KODU, ADI) VALUES ('S', 'Supervisor')")));
    // A second row with the same KODU is refused, so KODU is unique in USER.
    EXPECT_FALSE(run(db(), QStringLiteral("INSERT INTO [USER] (KODU, ADI) VALUES ('S', 'Başka')")));
    EXPECT_TRUE(run(db(), QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('MISAFIR', 2)")));
    // TABLENAME holds one row per table; the primary-key check on SAYACLAR in the index test
    // confirms where the constraint comes from.
    EXPECT_FALSE(run(db(), QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('MISAFIR', 5)")));
    // An OTEL row without the OTEL column is refused, so that column must always be given a value.
    EXPECT_FALSE(run(db(), QStringLiteral("INSERT INTO OTEL (OTELADI) VALUES ('Adı olmayan otel')")));
}

TEST_F(SchemaTest, SettingsToleratePairsAndRightsCompareFormsWithoutCase) {
    const QString insert = QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                          "('TavioPDKB','Sistem','Log Tutma Aktif','1')");
    // Running the same insert twice must succeed: CONFIG has no unique index, as the index test
    // confirms.
    EXPECT_TRUE(run(db(), insert));
    EXPECT_TRUE(run(db(), insert));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(), 2);

    EXPECT_TRUE(run(
        db(),
        QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('GENEL', 'Misafir Kütüğü Menu', 1)")));
    // The row was stored with 'Menu' and is found with 'MENU'. The only differing letters are
    // ASCII, and the Turkish letters are identical in both strings, so this shows FORM comparison
    // ignores ASCII case.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU = 'GENEL' AND FORM = "
                                          "'Misafir Kütüğü MENU'"))
                  .toInt(),
              1);
}

// The expected list is a subset: extra indexes in the schema pass, while a missing one fails.
TEST_F(SchemaTest, ListsAndNotificationFindTheirIndexes) {
    const QSet<QString> indexes = sqliteIndexes(db());
    const char* const expected[] = {"MISAFIR(ADI)",
                                    "CIN(MID1)",
                                    "CIN(MID2)",
                                    "CIN(MID3)",
                                    "CIN(MID4)",
                                    "CIN(MID5)",
                                    "CIN(ODANO)",
                                    "COUT(MID1)",
                                    "COUT(MID2)",
                                    "COUT(MID3)",
                                    "CONFIG(PROGNAME,SECTIONSTR,KEYNAME)",
                                    "LANG(LANG,SENTENCE)",
                                    "USERD(KODU,FORM)",
                                    "MESAJ(ALAN)",
                                    "REZKISI(MID)",
                                    "CRMCEVAP(MID)",
                                    "LOG(TARIH)"};
    for (const char* e : expected)
        EXPECT_TRUE(indexes.contains(QString::fromUtf8(e))) << e;
    // An INTEGER PRIMARY KEY aliases the rowid and creates no index, so an index with origin 'pk'
    // shows that SAYACLAR has a different primary key.
    EXPECT_EQ(
        scalar(db(), QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('SAYACLAR') WHERE origin='pk'"))
            .toInt(),
        1);
    EXPECT_EQ(
        scalar(db(), QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('CONFIG') WHERE \"unique\"=1"))
            .toInt(),
        0);
}

// SQLite's LIKE ignores ASCII case by default. It uses an index for a prefix pattern only when the
// index collation follows the same rule, so a plain binary index on ADI would show SCAN MISAFIR
// here.
TEST_F(SchemaTest, NamePrefixSearchUsesTheNameIndex) {
    QSqlQuery plan(db());
    ASSERT_TRUE(
        plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT MID, ADI FROM MISAFIR WHERE ADI LIKE 'AH%'")));
    QString details;
    while (plan.next())
        details += plan.value(3).toString() + u'\n';
    EXPECT_TRUE(details.contains(QStringLiteral("INDEX IX_MISAFIR_ADI"))) << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("SCAN MISAFIR"))) << details.toStdString();

    for (const char* name : {"Ahmet Yılmaz", "ahu Kaya", "Mehmet Ahcı", "AHSEN Öztürk"})
        run(db(), QStringLiteral("INSERT INTO MISAFIR (ADI) VALUES ('%1')").arg(QString::fromUtf8(name)));
    // 'Ahmet Yılmaz', 'ahu Kaya' and 'AHSEN Öztürk' start with AH in any ASCII case. 'Mehmet Ahcı'
    // has Ah only in the middle, so 3 rows match.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE ADI LIKE 'AH%'")).toInt(), 3);
}

TEST_F(SchemaTest, LogListShowsTheLogUnderItsOwnNames) {
    // USER and TABLE are bracketed because TABLE is an SQL keyword and both must be quoted as
    // column names.
    ASSERT_TRUE(run(
        db(),
        QStringLiteral(
            "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
            "('2026-12-12 00:00:00','14:30:05','S (PC1)','YENILE','MISAFIR','42','BP : ADI:A->B / ','x')")));
    // The view renames USER to KULLANICI and TABLE to TABLOADI, and puts ICERIK1 before KAYITNO.
    // List screens depend on exactly this order.
    EXPECT_EQ(columnNames(db(), QStringLiteral("LOGLISTESI")).join(u','),
              QStringLiteral("LOGID,TARIH,SAAT,KULLANICI,ISLEM,TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK"));
    QSqlQuery q(db());
    // Filters and sorts through the view's own column names, so it checks that those names are
    // usable in WHERE and ORDER BY as well as in the select list.
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT KULLANICI, TABLOADI, ISLEM FROM LOGLISTESI WHERE KAYITNO='42' AND "
                              "[TABLOADI]='MISAFIR' ORDER BY TARIH DESC,SAAT DESC")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("S (PC1)"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("MISAFIR"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("YENILE"));
}

TEST_F(SchemaTest, CreatingTheSchemaAgainKeepsTheData) {
    ASSERT_TRUE(run(db(), QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (1, 'Şükrü Öztürk')")));
    const QStringList tablesBefore = userTables(db());
    // Runs on a database that already has the schema and a row. Both the table list, in
    // sqlite_master order, and the row must come through unchanged.
    tavio::schema::createSqliteSchema(db());
    EXPECT_EQ(text(userTables(db())), text(tablesBefore));
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT ADI FROM MISAFIR WHERE MID=1")).toString(),
              QStringLiteral("Şükrü Öztürk"));
}

TEST(SchemaFailure, AFailingStatementCreatesNothingAndSaysWhy) {
    TempDb temp;
    // A view already named CIN makes the table creation for CIN fail, and the error message must
    // mention the view.
    ASSERT_TRUE(run(temp.db(), QStringLiteral("CREATE VIEW CIN AS SELECT 1 AS KNO")));
    try {
        tavio::schema::createSqliteSchema(temp.db());
        ADD_FAILURE() << "no error";
    } catch (const tavio::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("view"), Qt::CaseInsensitive)) << e.what();
    }
    // MISAFIR must not be left behind after the failure.
    EXPECT_FALSE(userTables(temp.db()).contains(QStringLiteral("MISAFIR")));
    // transaction() fails while a transaction is already open on the connection. Success here
    // shows createSqliteSchema ended its own transaction; the rollback then ends this test's
    // transaction.
    EXPECT_TRUE(temp.db().transaction()); // no transaction left open
    temp.db().rollback();

    // The connection is never given a file or opened, so createSqliteSchema must raise
    // tavio::Error rather than run statements.
    QSqlDatabase closed =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schematest_closed"));
    EXPECT_THROW(tavio::schema::createSqliteSchema(closed), tavio::Error);
    // Qt warns when a connection is removed while a QSqlDatabase handle to it still exists, so the
    // handle is cleared first.
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("schematest_closed"));
}

// ---------------------------------------------------------------- SQL Server script

struct ServerSchema {
    // Types are stored lowercased, e.g. "nvarchar(30)", to compare with serverTypeFor.
    QMap<QString, QMap<QString, QString>> tables; // table -> column -> type
    // Comma-joined with no brackets or spaces, e.g. "PROGNAME,SECTIONSTR".
    QMap<QString, QString> keys;                  // table -> key column
    QSet<QString> identities;                     // TABLE.COLUMN
    QSet<QString> indexes;                        // TABLE(COL,...)
    QSet<QString> views;
};

// Reads the script by regular expressions, one batch at a time. Each batch is checked once per
// pattern, so a batch contributes at most one ALTER column, one index and one view. Column and key
// lines are read only inside a CREATE TABLE batch.
ServerSchema parseServer(const QStringList& batches) {
    static const QRegularExpression createTable(QStringLiteral(R"(CREATE TABLE \[dbo\]\.\[(\w+)\] \()"));
    // A line such as "  [ADI] nvarchar(50) NULL" yields ADI, nvarchar(50) and " NULL"; only a
    // single number in the parentheses is accepted.
    static const QRegularExpression column(QStringLiteral(R"(^\s+\[(\w+)\] (\w+(?:\(\d+\))?)(.*)$)"));
    static const QRegularExpression key(
        QStringLiteral(R"(CONSTRAINT \[PK_\w+\] PRIMARY KEY CLUSTERED \(([\w\[\], ]+)\))"));
    static const QRegularExpression addColumn(
        QStringLiteral(R"(ALTER TABLE \[dbo\]\.\[(\w+)\] ADD \[(\w+)\] (\w+(?:\(\d+\))?))"));
    static const QRegularExpression index(
        QStringLiteral(R"(CREATE (?:UNIQUE )?INDEX \[\w+\] ON \[dbo\]\.\[(\w+)\] \((.*)\))"));
    static const QRegularExpression view(QStringLiteral(R"(CREATE VIEW \[dbo\]\.\[(\w+)\])"));
    ServerSchema s;
    for (QString batch : batches) {
        // OTEL has an OTELADI column, yet no batch may contain the text OTELADI, so such names
        // appear split into two string parts. Removing the join lets the patterns see the name
        // whole.
        batch.remove(QStringLiteral("' + N'")); // names written in two parts
        if (const auto m = createTable.match(batch); m.hasMatch()) {
            const QString table = m.captured(1);
            for (const QString& line : batch.split(u'\n')) {
                if (const auto c = column.match(line); c.hasMatch()) {
                    s.tables[table].insert(c.captured(1), c.captured(2).toLower());
                    // The identity entry is TABLE.COLUMN, the same shape the comparison builds
                    // from SQLite's AUTOINCREMENT key.
                    if (c.captured(3).contains(QStringLiteral("IDENTITY(1,1)")))
                        s.identities.insert(table + u'.' + c.captured(1));
                }
                if (const auto k = key.match(line); k.hasMatch())
                    s.keys.insert(table, k.captured(1).remove(u'[').remove(u']').remove(u' '));
            }
        }
        if (const auto m = addColumn.match(batch); m.hasMatch())
            s.tables[m.captured(1)].insert(m.captured(2), m.captured(3).toLower());
        if (const auto m = index.match(batch); m.hasMatch())
            s.indexes.insert(m.captured(1) + u'(' + m.captured(2).remove(u'[').remove(u']').remove(u' ') +
                             u')');
        if (const auto m = view.match(batch); m.hasMatch()) s.views.insert(m.captured(1));
    }
    return s;
}

// Converts a SQLite declared type to the expected SQL Server spelling: "NVARCHAR(30)" becomes
// "nvarchar(30)" and "INTEGER" becomes "int". An unknown type becomes "?" plus the type, which the
// parser's \w-only captures can never produce, so it always fails the comparison.
QString serverTypeFor(const QString& sqliteType) {
    static const QMap<QString, QString> plain = {{"NTEXT", "ntext"},       {"INTEGER", "int"},
                                                 {"SMALLINT", "smallint"}, {"FLOAT", "float"},
                                                 {"DATETIME", "datetime"}, {"BIT", "bit"}};
    if (sqliteType.startsWith(QStringLiteral("NVARCHAR"))) return sqliteType.toLower();
    return plain.value(sqliteType, QStringLiteral("?") + sqliteType);
}

TEST(SqlServerScript, EveryBatchEndsWithGoAndOnlyTheDatabaseNameIsReplaced) {
    const QStringList lines = tavio::schema::sqlServerScript().split(u'\n');
    QStringList nonEmpty;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) nonEmpty << l.trimmed();
    ASSERT_FALSE(nonEmpty.isEmpty());
    EXPECT_EQ(nonEmpty.last(), QStringLiteral("GO"));
    QStringList placeholderLines;
    for (const QString& l : lines) {
        // Any line beginning with GO must be the bare word, so no statement or name starting with
        // those letters can be taken as a batch end.
        if (l.startsWith(QStringLiteral("GO"))) {
            EXPECT_EQ(l.trimmed(), QStringLiteral("GO")) << "a line read as a batch end: " << l.toStdString();
        }
        // OTELADI is the database-name placeholder and may appear only in these two lines.
        if (l.contains(QStringLiteral("OTELADI"))) placeholderLines << l.trimmed();
    }
    EXPECT_EQ(placeholderLines.join(QStringLiteral(" | ")).toStdString(),
              "CREATE DATABASE [OTELADI] | USE [OTELADI]");

    const QStringList batches = tavio::schema::sqlServerBatches(QStringLiteral("DENEME"));
    // Expects at least the CREATE DATABASE batch, the USE batch and the schema batches after them.
    ASSERT_GE(batches.size(), 3);
    EXPECT_TRUE(batches[0].contains(QStringLiteral("CREATE DATABASE [DENEME]")));
    EXPECT_EQ(batches[1].trimmed(), QStringLiteral("USE [DENEME]"));
    for (const QString& b : batches) {
        EXPECT_FALSE(b.trimmed().isEmpty());
        // After substitution no batch may keep the placeholder, and none may be empty.
        EXPECT_FALSE(b.contains(QStringLiteral("OTELADI")));
    }
}

TEST(SqlServerScript, CreatesTheSameTablesColumnsKeysIndexesAndView) {
    TempDb temp;
    tavio::schema::createSqliteSchema(temp.db());
    const ServerSchema server = parseServer(tavio::schema::sqlServerBatches(QStringLiteral("DENEME")));

    QStringList sqliteTables = userTables(temp.db());
    // Includes tables known only through ALTER TABLE ADD, so a column added to an undeclared table
    // shows up as an extra table.
    QStringList serverTables = server.tables.keys();
    sqliteTables.sort();
    serverTables.sort();
    EXPECT_EQ(text(serverTables), text(sqliteTables));

    QSet<QString> sqliteIdentities;
    for (const QString& table : sqliteTables) {
        const QList<ColumnInfo> columns = tavio::schema::sqliteColumns(temp.db(), table);
        const auto& serverColumns = server.tables.value(table);
        EXPECT_EQ(serverColumns.size(), columns.size()) << table.toStdString();
        for (const ColumnInfo& c : columns) {
            ASSERT_TRUE(serverColumns.contains(c.name)) << table.toStdString() << "." << c.name.toStdString();
            QString serverType = serverColumns.value(c.name);
            // The server may declare fixed-width nchar where SQLite says NVARCHAR; both map to
            // nvarchar for the comparison.
            serverType.replace(QStringLiteral("nchar("),
                               QStringLiteral("nvarchar(")); // fixed-width group texts
            EXPECT_EQ(serverType, serverTypeFor(c.declaredType))
                << table.toStdString() << "." << c.name.toStdString();
        }
        // Key columns in primary-key order, comma-joined: "A,B". A table without a primary key
        // gives NULL, read as an empty string, which matches value()'s default for a server table
        // without a key.
        const QString key =
            scalar(temp.db(),
                   QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM pragma_table_info('%1') "
                                  "WHERE pk>0 ORDER BY pk)")
                       .arg(table))
                .toString();
        EXPECT_EQ(server.keys.value(table), key) << table.toStdString();
        // AUTOINCREMENT is only allowed on an INTEGER PRIMARY KEY, so the key found above names
        // the identity column.
        if (scalar(temp.db(), QStringLiteral("SELECT sql FROM sqlite_master WHERE name='%1'").arg(table))
                .toString()
                .contains(QStringLiteral("AUTOINCREMENT")))
            sqliteIdentities.insert(table + u'.' + key);
    }
    EXPECT_EQ(text(server.identities), text(sqliteIdentities));
    // Exact set equality: an index on only one side fails in either direction.
    EXPECT_EQ(text(server.indexes), text(sqliteIndexes(temp.db())));
    EXPECT_EQ(text(server.views), "LOGLISTESI");
}

TEST(SqlServerScript, CompanyCodeMustBeOneWord) {
    // Per these cases, an empty name, spaces, brackets, a semicolon, a hyphen or a dot each make
    // sqlServerBatches throw.
    for (const char* bad : {"", "   ", "OTEL A", "X];DROP DATABASE master;--", "OTEL-1", "A.B"})
        EXPECT_THROW(tavio::schema::sqlServerBatches(QString::fromUtf8(bad)), tavio::Error) << bad;
    // Underscores, digits and non-ASCII letters such as Ş and İ are accepted.
    for (const char* good : {"KESTROM", "OTEL_2026", "ŞİRKETİM"})
        EXPECT_NO_THROW(tavio::schema::sqlServerBatches(QString::fromUtf8(good))) << good;
}

} // namespace
