// Counters of the dataset's new records and of the session, from a missing, a NULL and a stored
// counter row.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"

#include <optional>

using namespace tavio;

namespace {

class Counters : public tavio::test::ServerFixture {
protected:
    void SetUp() override {
        tavio::test::ServerFixture::SetUp();
        startSession();
    }
};

TEST_P(Counters, StartFromMissingOrNullRowsAndContinueStoredOnes) {
    struct Case {
        bool dataset;              // the dataset's record number, else the session's counter
        std::optional<int> stored; // number of the counter row before; none: NULL
        bool rowPresent;           // whether there is a counter row before
        int result;
        int storedAfter;
    } cases[] = {
        // The dataset starts after the largest MID (7); the session starts at 1.
        {true, std::nullopt, false, 8, 9},  {true, std::nullopt, true, 8, 9},  {true, 20, true, 20, 21},
        {false, std::nullopt, false, 1, 2}, {false, std::nullopt, true, 1, 2}, {false, 20, true, 20, 21},
    };
    exec("INSERT INTO MISAFIR (MID, ADI) VALUES (7, 'VELİ')");
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("dataset %1, row %2, stored %3")
                         .arg(c.dataset)
                         .arg(c.rowPresent)
                         .arg(c.stored ? QString::number(*c.stored) : QStringLiteral("NULL"))
                         .toStdString());
        exec("DELETE FROM SAYACLAR");
        if (c.rowPresent)
            exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('MISAFIR', " +
                 (c.stored ? QString::number(*c.stored) : QStringLiteral("NULL")) + ")");
        const int got =
            c.dataset ? TDDSet::nextRecordNumber(sdm->DB, "MISAFIR", "MID") : sdm->NextCounter("MISAFIR");
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='MISAFIR'").toInt(), c.storedAfter);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SAYACLAR").toInt(), 1);
    }
}

INSTANTIATE_SERVER_TESTS(Counters);

} // namespace

// A new record whose whole-number key no code fills takes it from the table's counter when it is
// saved, so the second record of such a table saves too.
TEST_P(Counters, NewRecordsWithAnEmptyKeyAreNumberedWhenSaved) {
    struct Case {
        const char* statement;
        const char* key;
        const char* text;
    } cases[] = {
        {"SELECT * FROM REHBER", "COUNTER", "ADISOYADI"},
        // The key is not the first column, so nothing numbers it when the record is begun.
        {"SELECT ADI, MID FROM MISAFIR", "MID", "ADI"},
    };
    exec("INSERT INTO REHBER (COUNTER, ADISOYADI) VALUES (5, 'ESKİ KAYIT')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        TDDSet ds;
        ds.connection = &sdm->DB;
        ds.commandText = QString::fromLatin1(c.statement);
        ds.eNotClrCT = true;
        ds.open();
        QList<qint64> keys;
        for (const QString& name : {QStringLiteral("ÇAĞLA"), QStringLiteral("ŞÜKRÜ")}) {
            ds.append();
            ds.fieldByName(QString::fromLatin1(c.text)).setValue(name);
            ASSERT_NO_THROW(ds.post());
            keys << ds.fieldByName(QString::fromLatin1(c.key)).asLargeInt();
        }
        EXPECT_GT(keys[0], 0);
        EXPECT_EQ(keys[1], keys[0] + 1);
        ds.close();
        ds.open();
        EXPECT_EQ(ds.recordCount(), c.key == std::string_view("COUNTER") ? 3 : 2);
    }
    EXPECT_EQ(scalar("SELECT MIN(COUNTER) FROM REHBER WHERE COUNTER<>5").toInt(), 6);
}
