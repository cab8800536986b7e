/*
 * Tests the table dataset class against a temporary SQLite database and against connections that
 * are never opened. The tests cover how it builds SELECT text per dialect, reads field types from
 * column declarations, names repeated columns, navigates and posts by key, numbers new records
 * from a counter table, writes change-log rows, honours allowed update kinds, fills lookup and
 * calculated fields, sorts in memory and reads values back exactly. Before each fixture test,
 * SetUp builds three tables and two guest rows. The count and logValue helpers query the database
 * directly, so checks see what was really written rather than what the dataset reports.
 */
#include "framework/data/TDDSet.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace tavio;

namespace {

// Each fixture test gets its own database file inside a fresh temporary directory, so changes
// never leak between tests.
class DataSetTest : public ::testing::Test {
protected:
    // ASSERT_TRUE in a void SetUp stops the test when the directory could not be made. The second
    // guest row sets only MID and ADI, so its other columns start as NULL, which later tests on
    // zero-filling and navigation rely on.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The Driver=SQLite part of the connection string picks the SQLite dialect, which puts a
        // row cap as LIMIT at the end instead of TOP.
        db.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=") + dir.filePath("t.db"));
        db.open();
        for (const char* sql :
             {"CREATE TABLE MISAFIR (MID INTEGER PRIMARY KEY, ADI NVARCHAR(50), TUTAR FLOAT, MISAFIRID "
              "INTEGER,"
              " DOGUMTARIHI DATETIME, KARALISTE BIT, SIFRESI NVARCHAR(15), SUBEID INTEGER)",
              "CREATE TABLE SAYACLAR (TABLENAME NVARCHAR(50) PRIMARY KEY, SIRANO INTEGER)",
              "CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, SAAT NVARCHAR(20),"
              " [USER] NVARCHAR(15), ISLEM NVARCHAR(25), [TABLE] NVARCHAR(50), KAYITNO NVARCHAR(25),"
              " DEGISIKLIK NVARCHAR(100), ICERIK1 NTEXT)",
              "INSERT INTO MISAFIR (MID, ADI, TUTAR, DOGUMTARIHI, KARALISTE) VALUES (3, 'ALİ ŞEN', 10.5, "
              "'1980-05-01', 0)",
              "INSERT INTO MISAFIR (MID, ADI) VALUES (7, 'VELİ')"})
            db.execute(QString::fromUtf8(sql));
    }

    // Runs the SQL on the connection's own QSqlDatabase, bypassing the dataset, and returns the
    // first column of the first row as an int. It returns -1 when there is no row, so a missing
    // counter row is told apart from a stored 0.
    int count(const QString& sql) {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql));
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Reads one column of the newest LOG row, the one with the highest autoincrement LOGID, and
    // returns an empty string when LOG has no rows. The column text is spliced into the SQL, so
    // bracketed names such as [USER] can be passed as they are.
    QString logValue(const QString& column) {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec("SELECT " + column + " FROM LOG ORDER BY LOGID DESC LIMIT 1"));
        return q.next() ? q.value(0).toString() : QString();
    }

    // Declared before db, so db is destroyed first and the directory holding its file is removed
    // last.
    QTemporaryDir dir;
    TKestromDB db{QStringLiteral("test")};
};

// The dialect comes from the connection string alone, so neither connection here is opened.
// Expected texts are compared exactly, including the double spaces left where an empty DISTINCT or
// TOP part is joined in.
TEST(SelectBuilder, BuildsStatementFromProperties) {
    TKestromDB server(QStringLiteral("srv"));
    server.setConnectionString(QStringLiteral("DRIVER={FreeTDS};SERVER=x;DATABASE=KESTROM"));
    TDDSet ds;
    ds.connection = &server;
    ds.eTableName = "CIN";
    ds.eFilter = "ODANO>0";
    ds.eFilterSube = "SUBEID=1";
    ds.eOrder = "ODANO";
    // The main filter and the branch filter are each wrapped in parentheses and joined with AND
    // inside one outer group.
    EXPECT_EQ(ds.buildSelect(), "SELECT  * FROM [CIN] WHERE ( (ODANO>0)  AND  (SUBEID=1) ) ORDER BY ODANO ");

    ds.eFilterSube.clear();
    ds.eOrder.clear();
    // With foNotUseFilter the WHERE clause is dropped even though eFilter still holds text.
    ds.eFilterOptions = TDDSet::foNotUseFilter;
    EXPECT_EQ(ds.buildSelect(), "SELECT  * FROM [CIN]");

    // Clearing the option brings the filter back as a single wrapped part, since the branch filter
    // is now empty.
    ds.eFilterOptions = 0;
    ds.eTop = "1000";
    ds.eColumns = "MID,ADI";
    ds.eDistinct = true;
    EXPECT_EQ(ds.buildSelect(), "SELECT DISTINCT TOP 1000 MID,ADI FROM [CIN] WHERE ( (ODANO>0) )");

    // Switching to the SQLite dialect moves the row cap from TOP after DISTINCT to a trailing
    // LIMIT placed after ORDER BY. The file path does not exist, which shows that no connection is
    // made.
    TKestromDB lite(QStringLiteral("lite"));
    lite.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=/nonexistent.db"));
    ds.connection = &lite;
    ds.eOrder = "ADI";
    EXPECT_EQ(ds.buildSelect(),
              "SELECT DISTINCT MID,ADI FROM [CIN] WHERE ( (ODANO>0) ) ORDER BY ADI  LIMIT 1000");

    // A long table text carries a derived table unchanged.
    ds.eTableName = "(SELECT MID FROM MISAFIR WHERE MID>100) AS T1";
    // Clearing columns, cap, order and DISTINCT isolates the table text; the filter is still
    // appended after the derived table.
    ds.eColumns.clear();
    ds.eTop.clear();
    ds.eOrder.clear();
    ds.eDistinct = false;
    EXPECT_EQ(ds.buildSelect(),
              "SELECT  * FROM (SELECT MID FROM MISAFIR WHERE MID>100) AS T1 WHERE ( (ODANO>0) )");
}

// With no eTableName, the name is taken as the word after FROM in commandText, matched
// case-insensitively here in lower case. It comes back empty when there is no FROM. Once
// eTableName is set, it wins over the FROM in commandText.
TEST(SelectBuilder, TableNameFind) {
    TDDSet ds;
    ds.commandText = "select * from MISAFIR where MID=1";
    EXPECT_EQ(ds.TableNameFind(), "MISAFIR");
    ds.commandText = "SELECT 1";
    EXPECT_EQ(ds.TableNameFind(), "");
    ds.eTableName = "CIN";
    EXPECT_EQ(ds.TableNameFind(), "CIN");
}

// Matching is case- and whitespace-insensitive, and the size comes from the first number in
// parentheses. MAX and NTEXT give Memo with size 0, and DECIMAL(18,2) keeps the precision 18. A
// non-number such as x gives 0, an unclosed parenthesis still yields its number, and empty or
// blank text gives Unknown.
TEST(DeclaredType, TypeAndSizeFromColumnDeclarations) {
    const struct {
        const char* declared;
        FieldType type;
        int size;
    } cases[] = {
        {"NVARCHAR(30)", FieldType::String, 30},
        {" nvarchar ( 15 ) ", FieldType::String, 15},
        {"NVARCHAR(MAX)", FieldType::Memo, 0},
        {"NTEXT", FieldType::Memo, 0},
        {"TEXT(20)", FieldType::String, 20},
        {"DATETIME", FieldType::DateTime, 0},
        {"date", FieldType::Date, 0},
        {"BIT", FieldType::Boolean, 0},
        {"BOOLEAN", FieldType::Boolean, 0},
        {"SMALLINT", FieldType::SmallInt, 0},
        {"BIGINT", FieldType::LargeInt, 0},
        {"INTEGER", FieldType::Integer, 0},
        {"MONEY", FieldType::Currency, 0},
        {"DECIMAL(18,2)", FieldType::Float, 18},
        {"FLOAT", FieldType::Float, 0},
        {"BLOB", FieldType::Blob, 0},
        {"VARCHAR(x)", FieldType::String, 0},
        {"NUMERIC(12", FieldType::Float, 12},
        {"", FieldType::Unknown, 0},
        {"   ", FieldType::Unknown, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 proves the function writes the size in every case, including the cases
        // whose size is 0.
        int size = -1;
        EXPECT_EQ(fieldTypeFromDeclared(QByteArrayView(c.declared), &size), c.type) << c.declared;
        EXPECT_EQ(size, c.size) << c.declared;
    }
}
// Clashes are found case-insensitively and a suffix is appended to the name as written. Worked
// through: adi clashes with ADI and becomes adi_1. ADI_1 then clashes with adi_1 and becomes
// ADI_1_1. şen matches Şen under Turkish case folding and becomes şen_1.
TEST_F(DataSetTest, RepeatedColumnNamesGetNumbered) {
    // Names that differ only in case, Turkish letters included, are the same name.
    TDDSet ds;
    ds.connection = &db;
    ds.commandText = QStringLiteral("SELECT 1 AS ADI, 2 AS adi, 3 AS ADI_1, 4 AS Şen, 5 AS şen");
    ds.open();
    QStringList names;
    for (TField* f : ds.fields())
        names << f->fieldName();
    EXPECT_EQ(names, (QStringList{"ADI", "adi_1", "ADI_1_1", "Şen", "şen_1"}));
    // fieldByName matches names the same way, so ŞEN_1 finds şen_1.
    EXPECT_EQ(ds.fieldByName(u"ŞEN_1").asInteger(), 5);
}

// Opening from eTableName builds and runs the SELECT, and field types and sizes come from the
// declared columns; for example, NVARCHAR(50) gives String of size 50. The date stored as the text
// 1980-05-01 reads back as a QDateTime at midnight.
TEST_F(DataSetTest, OpensWithTypesAndNavigates) {
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "MISAFIR";
    ds.eOrder = "MID";
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldByName(u"ADI").dataType(), FieldType::String);
    EXPECT_EQ(ds.fieldByName(u"ADI").size(), 50);
    EXPECT_EQ(ds.fieldByName(u"DOGUMTARIHI").dataType(), FieldType::DateTime);
    EXPECT_EQ(ds.fieldByName(u"adi").asString(), QStringLiteral("ALİ ŞEN"));
    EXPECT_EQ(ds.fieldByName(u"DOGUMTARIHI").asDateTime(), QDateTime(QDate(1980, 5, 1), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(ds.fieldByName(u"TUTAR").asFloat(), 10.5);
    EXPECT_TRUE(ds.bof());
    // After open the current record is row 0 with bof set. One next reaches MID 7, and the second
    // moves past the last row and sets eof.
    ds.next();
    EXPECT_EQ(ds.fieldByName(u"MID").asInteger(), 7);
    ds.next();
    EXPECT_TRUE(ds.eof());
    // With the flag set, lower-case text still matches the upper-case stored name, dotted İ
    // included. A match also moves the current record, so recNo returns to 0.
    EXPECT_TRUE(ds.locate("ADI", {QStringLiteral("ali şen")}, true));
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_THROW(ds.fieldByName(u"YOK"), Error);
    // Closing clears the built statement so the next open builds it again.
    ds.close();
    EXPECT_TRUE(ds.commandText.isEmpty());
    // The new filter takes effect only because closing emptied commandText and the reopen builds
    // it again.
    ds.eFilter = "MID=7";
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
}

// Settings given to defineField before open are kept by field name and attached when open creates
// the field. The post updates the row found by its key, MID=3.
TEST_F(DataSetTest, PostsChangesByKeyAndKeepsFieldSettings) {
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "MISAFIR";
    ds.defineField("ADI").displayLabel = "Adı Soyadı";
    ds.open();
    EXPECT_EQ(ds.fieldByName(u"ADI").label(), "Adı Soyadı");
    ds.edit();
    ds.fieldByName(u"ADI").setValue(QStringLiteral("AYŞE GÜL"));
    // The day.month.year input 02.03.1990 is read as 2 March and stored as ISO text, as the query
    // below checks.
    ds.fieldByName(u"DOGUMTARIHI").setValue(QStringLiteral("02.03.1990"));
    ds.post();
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM MISAFIR WHERE ADI='AYŞE GÜL' AND DOGUMTARIHI='1990-03-02' AND MID=3"), 1);
    // Without a user code no change-log row is written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 0);
    // The post left the dataset in browse, so any write throws here, whatever its value.
    EXPECT_THROW(ds.fieldByName(u"TUTAR").setValue(QStringLiteral("abc")), Error);
    ds.edit();
    // In edit state, non-numeric text for a FLOAT field still throws. The next line shows the
    // dataset stays in edit and a comma decimal is accepted.
    EXPECT_THROW(ds.fieldByName(u"TUTAR").setValue(QStringLiteral("abc")), Error);
    ds.fieldByName(u"TUTAR").setValue(QStringLiteral("12,75"));
    // cancel drops the edit buffer, so the field reads the stored 10.5 again.
    ds.cancel();
    EXPECT_DOUBLE_EQ(ds.fieldByName(u"TUTAR").asFloat(), 10.5);
}

// Setting eUserCode turns on change-log rows. eSubeZorunlu makes a new record take the branch
// number from the connection.
TEST_F(DataSetTest, NewRecordGetsCounterNumberAndZeroes) {
    db.eUserCode = "S (host)";
    db.eSUBEID = "4";
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "MISAFIR";
    ds.eSubeZorunlu = true;
    ds.open();
    ds.append();
    // No counter row: MAX(MID)+1, and the counter keeps MAX(MID)+2.
    EXPECT_EQ(ds.fieldByName(u"MID").asInteger(), 8);
    EXPECT_EQ(count("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='MISAFIR'"), 9);
    // With eSubeZorunlu set, the connection's eSUBEID text 4 is copied into the new record's
    // SUBEID.
    EXPECT_EQ(ds.fieldByName(u"SUBEID").asInteger(), 4);
    ds.fieldByName(u"ADI").setValue(QStringLiteral("YENİ"));
    // A value is given to SIFRESI so the check below can show it never reaches the log content.
    ds.fieldByName(u"SIFRESI").setValue(QStringLiteral("gizli"));
    ds.post();
    // Null numbers become 0, unless the name holds ID.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM MISAFIR WHERE MID=8 AND TUTAR=0 AND KARALISTE=0 AND MISAFIRID IS NULL"),
        1);
    // An insert is logged as EKLE, with the new key 8 as the record number.
    EXPECT_EQ(logValue("ISLEM"), "EKLE");
    EXPECT_EQ(logValue("KAYITNO"), "8");
    EXPECT_FALSE(logValue("ICERIK1").contains("gizli"));
    // Next new record takes the counter.
    ds.append();
    // The counter left at 9 by the first append is used directly, since its row now exists.
    EXPECT_EQ(ds.fieldByName(u"MID").asInteger(), 9);
    ds.cancel();
    // The cancelled append is not kept, so the count is the two seeded rows plus MID 8.
    EXPECT_EQ(ds.recordCount(), 3);
}

// Before logging, the post compares old and new values, so writing back the stored value logs
// nothing.
TEST_F(DataSetTest, ChangeLogRows) {
    db.eUserCode = "S (host)";
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "MISAFIR";
    ds.eFilter = "MID=3";
    ds.open();
    ds.edit();
    ds.fieldByName(u"ADI").setValue(QStringLiteral("ALİ ŞEN")); // same value
    ds.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG"), 0);

    db.execute("UPDATE MISAFIR SET ADI='ALI' WHERE MID=3");
    // Reopening reloads the row changed behind the dataset's back, so the old value in the log is
    // ALI.
    ds.close();
    ds.open();
    ds.edit();
    ds.fieldByName(u"ADI").setValue(QStringLiteral("VELI"));
    ds.fieldByName(u"SIFRESI").setValue(QStringLiteral("x1"));
    ds.post();
    // An update is logged as YENILE, with the connection's user code and the table name.
    EXPECT_EQ(logValue("ISLEM"), "YENILE");
    EXPECT_EQ(logValue("[USER]"), "S (host)");
    EXPECT_EQ(logValue("[TABLE]"), "MISAFIR");
    // The summary lists only ADI, although SIFRESI changed as well, and each entry has the form
    // name:old->new followed by a slash.
    EXPECT_EQ(logValue("DEGISIKLIK"), "BP : ADI:ALI->VELI / ");
    const QString image = logValue("ICERIK1");
    // Each line of the image holds the field name padded with spaces, a colon, the old value, a
    // tab, an arrow and the new value, ending in a carriage return.
    EXPECT_TRUE(image.contains(QStringLiteral("ADI         : ALI\t--> VELI\r"))) << image.toStdString();
    EXPECT_FALSE(image.contains("SIFRESI"));
    EXPECT_FALSE(image.contains("x1"));

    // deleteRecord writes the DELETE at once, logs it as SIL with the key 3, and removes the row
    // from the dataset as well.
    ds.deleteRecord();
    EXPECT_EQ(logValue("ISLEM"), "SIL");
    EXPECT_EQ(logValue("DEGISIKLIK"), "BD");
    EXPECT_EQ(logValue("KAYITNO"), "3");
    EXPECT_FALSE(logValue("ICERIK1").contains("x1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MISAFIR WHERE MID=3"), 0);
    EXPECT_EQ(ds.recordCount(), 0);
}

// eAllowedUpdateKinds is a bit mask. With only ukInsert set, edit and deleteRecord throw Abort
// rather than Error and leave the state in Browse. A mask of 0 also blocks append, and the row
// count stays 2.
TEST_F(DataSetTest, ForbiddenUpdateKindsAbortSilently) {
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "MISAFIR";
    ds.eAllowedUpdateKinds = TDDSet::ukInsert;
    ds.open();
    EXPECT_THROW(ds.edit(), Abort);
    EXPECT_THROW(ds.deleteRecord(), Abort);
    EXPECT_EQ(ds.state(), TDDSet::State::Browse);
    ds.eAllowedUpdateKinds = 0;
    EXPECT_THROW(ds.append(), Abort);
    EXPECT_EQ(ds.recordCount(), 2);
}

// The lookup field maps MID1 through the open names dataset from MID to ADI. The calculated field
// is filled by OnCalcFields for each record shown.
TEST_F(DataSetTest, CalculatedAndLookupFields) {
    TDDSet names;
    names.connection = &db;
    names.commandText = "SELECT MID, ADI FROM MISAFIR";
    names.open();
    db.execute("CREATE TABLE CIN (KNO FLOAT PRIMARY KEY, ODANO NVARCHAR(15), MID1 INTEGER)");
    db.execute("INSERT INTO CIN VALUES (1, '101', 7), (2, '102', 3), (3, '103', 99)");
    TDDSet cin;
    cin.connection = &db;
    cin.eTableName = "CIN";
    cin.eOrder = "KNO";
    cin.addLookupField("LMISAFIR1", "MID1", &names, "MID", "ADI");
    cin.addCalculatedField("ETIKET", FieldType::String, 30);
    cin.OnCalcFields = [](TDDSet& d) {
        d.fieldByName(u"ETIKET").setValue(
            QString(QStringLiteral("Oda ") + d.fieldByName(u"ODANO").asString()));
    };
    cin.open();
    EXPECT_EQ(cin.fieldByName(u"LMISAFIR1").asString(), QStringLiteral("VELİ"));
    EXPECT_EQ(cin.fieldByName(u"ETIKET").asString(), "Oda 101");
    cin.next();
    EXPECT_EQ(cin.fieldByName(u"LMISAFIR1").asString(), QStringLiteral("ALİ ŞEN"));
    cin.next();
    // MID1 holds 99, which has no row in names, so the lookup field is null instead of throwing.
    EXPECT_TRUE(cin.fieldByName(u"LMISAFIR1").isNull());
    // Choosing a looked-up name sets the key.
    cin.edit();
    // Writing the name stored for MID 7 into the lookup field finds that row in names and sets
    // MID1 to 7, as the final count checks.
    cin.fieldByName(u"LMISAFIR1").setValue(QStringLiteral("VELİ"));
    cin.fieldByName(u"ODANO").setValue(QStringLiteral("104"));
    // The calculated field is recomputed as soon as ODANO changes during the edit, before any
    // post.
    EXPECT_EQ(cin.fieldByName(u"ETIKET").asString(), "Oda 104");
    cin.post();
    EXPECT_EQ(count("SELECT MID1 FROM CIN WHERE KNO=3"), 7);
}

// sortBy reorders the loaded rows in memory and keeps the same record current.
TEST_F(DataSetTest, SortKeepsCurrentRecord) {
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "MISAFIR";
    ds.eOrder = "MID";
    ds.open();
    ds.next(); // MID 7
    // Passing false gives descending order: row 0 then holds 7 and row 1 holds 3. The current
    // record, MID 7, moves from row 1 to row 0.
    ds.sortBy(ds.fieldByName(u"MID"), false);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.fieldByName(u"MID").asInteger(), 7);
    // valueAt reads any row without moving the current record.
    EXPECT_EQ(ds.valueAt(1, ds.fieldByName(u"MID")).toInt(), 3);
}

// A failed open throws Error and leaves the dataset inactive, so its properties can be changed and
// it can be opened again.
TEST_F(DataSetTest, FailedOpenLeavesDataSetClosed) {
    TDDSet ds;
    ds.connection = &db;
    ds.eTableName = "YOKTABLO";
    EXPECT_THROW(ds.open(), Error);
    EXPECT_FALSE(ds.active());
    ds.eTableName.clear();
    ds.commandText = "SELECT ADI FROM MISAFIR WHERE MID = :MID";
    // Parameter names are matched case-insensitively, so mid binds :MID.
    ds.setParam("mid", 7);
    ds.open();
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(DataSetTest, KeepsEveryNumberAndTextExactly) {
    // Whole numbers near and beyond the size kept inside a cell, floating numbers, empty text,
    // a blob and NULL, read back as stored, also after sorting.
    const qint64 big = qint64(1) << 60;
    const struct {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"0", 0LL},
        {"-1", -1LL},
        {"1152921504606846975", big - 1},
        {"1152921504606846976", big},
        {"-1152921504606846976", -big},
        {"-1152921504606846977", -big - 1},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"1.5e300", 1.5e300},
        {"-0.25", -0.25},
        {"''", QString()},
        {"'İĞDIR'", QStringLiteral("İĞDIR")},
        {"X'00FF'", QByteArray("\x00\xff", 2)},
        {"NULL", QVariant()},
    };
    QStringList select;
    // Each case becomes one column named V plus its index, so a failure names the expression it
    // came from.
    for (size_t i = 0; i < std::size(cases); ++i)
        select << QString::fromUtf8(cases[i].expr) + QStringLiteral(" AS V") + QString::number(i);
    TDDSet ds;
    ds.connection = &db;
    // UNION ALL of the same row gives two equal rows, and sorting them moves every value through
    // the sort path.
    ds.commandText = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" UNION ALL SELECT ") +
                     select.join(u',');
    ds.open();
    ds.sortBy(ds.fieldByName(u"V0"), false);
    for (int row = 0; row < 2; ++row)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const QVariant v =
                ds.valueAt(row, ds.fieldByName(QString(QStringLiteral("V") + QString::number(i))));
            // NULL is checked with isNull and text is compared as strings, so the empty-text case
            // checks content only. All other kinds must match in both type and value.
            if (cases[i].expected.isNull())
                EXPECT_TRUE(v.isNull()) << cases[i].expr;
            else if (cases[i].expected.typeId() == QMetaType::QString)
                EXPECT_EQ(v.toString(), cases[i].expected.toString()) << cases[i].expr;
            else
                EXPECT_EQ(v, cases[i].expected) << cases[i].expr << " gave " << v.toString().toStdString();
        }

    // Texts of every length around the sizes the row store copies in pieces.
    const QString letters = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHİ");
    // The lengths step just below, at and just above 4, 8, 16 and 32, as well as in between.
    const int lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 40, 46};
    QStringList texts;
    for (const int n : lengths)
        texts << u'\'' + letters.left(n) + QStringLiteral("' AS T") + QString::number(n);
    ds.close();
    ds.commandText = QStringLiteral("SELECT ") + texts.join(u',');
    ds.open();
    for (const int n : lengths)
        EXPECT_EQ(ds.fieldByName(QString(u'T' + QString::number(n))).asString(), letters.left(n));
}

TEST_F(DataSetTest, NumbersAtRowsReadAsTheirValues) {
    // Every field type with whole, fractional (rounded for whole-number fields), large, textual
    // and missing numbers: numberAt gives what the value reads as, also for a record being edited.
    db.execute(QStringLiteral("CREATE TABLE SAYI (NO INT, I INT, K SMALLINT, B BIGINT, F FLOAT, P MONEY, "
                              "T NVARCHAR(10), E BIT, D DATETIME)"));
    // The rows hold whole values, then fractions, then values out of range for their columns, then
    // text with commas and spaces, and finally all NULLs. SQLite stores these as given, whatever
    // the declared type.
    for (const char* values :
         {"1, 7, 2, 5000000000, 2.5, 10.25, '12.5', 1, '2026-12-13'",
          "2, 2.5, -2.5, 3.5, 7, -3, '7', 0, NULL", "3, 5000000000, 3.49, -7.5, -0.125, 1e300, 'x', 2.5, 5",
          "4, '12', '3,5', ' 8 ', '1,5', '2.75', 4, '1', 'y'",
          "5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"})
        db.execute(QStringLiteral("INSERT INTO SAYI VALUES (") + QString::fromLatin1(values) + u')');
    TDDSet ds;
    ds.connection = &db;
    ds.commandText = QStringLiteral("SELECT * FROM SAYI ORDER BY NO");
    ds.open();
    ASSERT_EQ(ds.recordCount(), 5);
    // For every row and field, numberAt must equal variantFloat applied to what valueAt returns.
    const auto check = [&](const char* when) {
        for (int row = 0; row < ds.recordCount(); ++row)
            for (const TField* f : ds.fields())
                EXPECT_EQ(ds.numberAt(row, *f), variantFloat(ds.valueAt(row, *f)))
                    << when << " row " << row << " " << f->fieldName().toStdString();
    };
    check("stored");
    // The INT column holds 2.5, which numberAt rounds away from zero to 3.
    EXPECT_EQ(ds.numberAt(1, ds.fieldByName(u"I")), 3); // 2.5 rounded away from zero
    // The MONEY column keeps 1e300 without overflow.
    EXPECT_EQ(ds.numberAt(2, ds.fieldByName(u"P")), 1e300);
    ds.setRecNo(0);
    ds.edit();
    // The edit buffer of the current record is what numberAt and valueAt read for row 0, so the
    // edited checks see 4.5.
    ds.fieldByName(u"F").setValue(4.5);
    check("edited");
    EXPECT_EQ(ds.numberAt(0, ds.fieldByName(u"F")), 4.5);
}

// The SQL Server style functions CHARINDEX, LEN and SUBSTRING work on the embedded SQLite
// connection. CHARINDEX finds the space at 1-based position 6, so substr keeps the first word and
// its space. LEN ignores trailing spaces and counts characters, giving 5. UPPER maps the Turkish
// dotless and dotted i correctly. SUBSTRING('ÇAĞRI', 2, 3) counts characters, not bytes.
TEST_F(DataSetTest, SqlServerFunctionsWorkOnEmbeddedDatabase) {
    TDDSet ds;
    ds.connection = &db;
    ds.commandText = QString::fromUtf8(
        "SELECT substr('AHMET YILMAZ', 1, CHARINDEX(' ', 'AHMET YILMAZ')) AS A, 'YILMAZ' AS B,"
        " LEN('ŞÜKRÜ  ') AS C, IFNULL(NULL, 'x') AS D, UPPER('iğdır') AS E, SUBSTRING('ÇAĞRI', 2, 3) AS F");
    ds.open();
    EXPECT_EQ(ds.fieldByName(u"A").asString(), "AHMET ");
    EXPECT_EQ(ds.fieldByName(u"B").asString(), "YILMAZ");
    EXPECT_EQ(ds.fieldByName(u"C").asInteger(), 5);
    EXPECT_EQ(ds.fieldByName(u"D").asString(), "x");
    EXPECT_EQ(ds.fieldByName(u"E").asString(), QStringLiteral("İĞDIR"));
    EXPECT_EQ(ds.fieldByName(u"F").asString(), QStringLiteral("AĞR"));
}

} // namespace
