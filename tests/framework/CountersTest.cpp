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
