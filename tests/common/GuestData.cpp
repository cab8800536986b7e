/*
 * Builds a throwaway SQLite file in a temporary folder and points two datasets at it. The file
 * holds a four-row MISAFIR guest table, a three-row UYRUK nationality table and an empty SAYACLAR
 * table. SetUp installs the scripted interaction first, so questions asked during a test are
 * answered from the script. TearDown closes both datasets before removing that scope. exec and
 * scalar run any SQL on the same connection, and addGuests bulk-loads more rows.
 */
#include "common/GuestData.h"

#include "platform/Errors.h"

#include <QSqlQuery>

namespace tavio::test {

void GuestData::SetUp() {
    ASSERT_TRUE(dir.isValid());
    scope = std::make_unique<ScopedInteraction>(ui);
    db.setConnectionString(QStringLiteral("Driver=SQLite;Data Source=") +
                           dir.filePath(QStringLiteral("t.db")));
    db.open();
    // Guest 3 has NULL nationality, birth date and sex, and guest 2 has a time part, so tests get
    // null and date-time cases.
    for (const char* sql :
         {"CREATE TABLE MISAFIR (MID INTEGER PRIMARY KEY, ADI NVARCHAR(30), SOYADI NVARCHAR(30),"
          " UYRUKID INTEGER, DOGUMTARIHI DATETIME, KARALISTE BIT, NOTLAR NTEXT, CINSIYET NVARCHAR(1),"
          " TUTAR FLOAT)",
          "CREATE TABLE UYRUK (UYRUKID INTEGER PRIMARY KEY, ADI NVARCHAR(30))",
          "CREATE TABLE SAYACLAR (TABLENAME NVARCHAR(50) PRIMARY KEY, SIRANO INTEGER)",
          "INSERT INTO UYRUK VALUES (1, 'TÜRKİYE'), (2, 'ALMANYA'), (3, 'RUSYA')",
          "INSERT INTO MISAFIR VALUES (1, 'ALİ', 'YILMAZ', 1, '1980-05-01', 0, 'ilk not', 'E', 10.5)",
          "INSERT INTO MISAFIR VALUES (2, 'AYŞE', 'KAYA', 2, '1975-12-31 14:30:00', 1, NULL, 'K', 0)",
          "INSERT INTO MISAFIR VALUES (3, 'VELİ', 'ŞEN', NULL, NULL, 0, NULL, NULL, 3)",
          "INSERT INTO MISAFIR VALUES (4, 'ZEYNEP', 'AK', 3, '2001-02-03', 0, NULL, 'K', 7.25)"})
        exec(QString::fromUtf8(sql));
    guests.setObjectName(QStringLiteral("tDBG"));
    // The datasets only get a connection, a table and an order here; opening them is left to each
    // test.
    guests.connection = &db;
    guests.eTableName = QStringLiteral("MISAFIR");
    guests.eOrder = QStringLiteral("MID");
    nations.connection = &db;
    nations.eTableName = QStringLiteral("UYRUK");
    nations.eOrder = QStringLiteral("UYRUKID");
}

void GuestData::TearDown() {
    guests.close();
    nations.close();
    scope.reset();
}

void GuestData::exec(const QString& sql) {
    try {
        db.execute(sql);
    } catch (const Error& e) {
        ADD_FAILURE() << e.message().toStdString() << " in " << sql.toStdString();
    }
}

// Runs straight on db.database() through QSqlQuery. A failed query adds a failure and returns an
// invalid QVariant; a query with no rows also returns an invalid value.
QVariant GuestData::scalar(const QString& sql) {
    QSqlQuery q(db.database());
    if (!q.exec(sql)) {
        ADD_FAILURE() << "query failed: " << sql.toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

// The range is inclusive. For i=5 the row is MID 5, name "MİSAFİR 5", surname "SOYAD 5", UYRUKID
// 1+5%3=3, KARALISTE 1, TUTAR 7.5. MIDs 1..4 already exist, so they fail the insert.
void GuestData::addGuests(int from, int to) {
    // All rows are committed together at the end. A failed insert is reported but neither stops
    // the loop nor rolls back the other rows.
    db.database().transaction();
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral(
        "INSERT INTO MISAFIR (MID, ADI, SOYADI, UYRUKID, KARALISTE, TUTAR) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = from; i <= to; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("MİSAFİR %1").arg(i));
        // Surnames repeat every 97 guests.
        q.addBindValue(QStringLiteral("SOYAD %1").arg(i % 97));
        q.addBindValue(1 + i % 3);
        q.addBindValue(i % 2);
        q.addBindValue(i * 1.5);
        if (!q.exec()) ADD_FAILURE() << "insert failed";
    }
    db.database().commit();
}

} // namespace tavio::test
