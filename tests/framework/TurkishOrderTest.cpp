// Text sorts in the Turkish alphabet: the statements of lists and reports on the embedded
// database, and a list sorted by a click on a column title.
#include "framework/data/TurkishOrder.h"
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include <algorithm>

namespace tavio::test {
namespace {

const QStringList kAlphabetical = {"Ali",  "bora", "Çelik", "çınar", "Ilgaz", "İsmail",
                                   "Ömer", "Şule", "Uğur",  "Ümit",  "Zeki"};

class TurkishOrder : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec("CREATE TABLE ADLAR (AD NVARCHAR(20), NO INTEGER)");
        QStringList rows;
        for (int i = int(kAlphabetical.size()) - 1; i >= 0; --i)
            rows << "(" + QuoteSQL(kAlphabetical[i]) + ", " + QString::number(i) + ")";
        exec("INSERT INTO ADLAR VALUES " + rows.join(u','));
    }
    QStringList names(const QString& sql) {
        TDDSet ds;
        ds.commandText = sql;
        ds.open();
        QStringList r;
        for (ds.first(); !ds.eof(); ds.next())
            r << ds.fieldByName(u"AD").asString();
        return r;
    }
};

TEST_F(TurkishOrder, StatementsAndColumnSortsFollowTheAlphabet) {
    const SqlDialect& d = SqlDialect::sqlite();
    EXPECT_EQ(turkishOrderBy(d, "AD"), "AD COLLATE TURKCE");
    EXPECT_EQ(turkishOrderBy(d, "AD DESC, NO,2, SUBSTR(AD,1,2) asc"),
              "AD COLLATE TURKCE DESC, NO COLLATE TURKCE, 2, SUBSTR(AD,1,2) COLLATE TURKCE asc");
    EXPECT_EQ(turkishOrderBy(SqlDialect::sqlServer(), "AD DESC"), "AD DESC");
    EXPECT_EQ(names("SELECT AD FROM ADLAR ORDER BY " + turkishOrderBy(d, "AD")), kAlphabetical);
    // Numbers keep their order under the collation.
    QStringList byNumber = kAlphabetical;
    std::reverse(byNumber.begin(), byNumber.end());
    EXPECT_EQ(names("SELECT AD FROM ADLAR ORDER BY " + turkishOrderBy(d, "NO DESC")), byNumber);
    // A title click sorts the rows read.
    TDDSet ds;
    ds.commandText = "SELECT AD FROM ADLAR";
    ds.open();
    ds.sortBy(ds.fieldByName(u"AD"), true);
    QStringList sorted;
    for (ds.first(); !ds.eof(); ds.next())
        sorted << ds.fieldByName(u"AD").asString();
    EXPECT_EQ(sorted, kAlphabetical);
    // The collation belongs to the connection: nothing in the file names it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%TURKCE%'").toInt(), 0);
}

} // namespace
} // namespace tavio::test
