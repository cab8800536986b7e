// The list statement of the standard form and Turkish-aware text matching on SQLite.
#include "framework/forms/ListStatement.h"
#include "common/GuestData.h"
#include "framework/data/SqlDialect.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/StdFormRules.h"
#include "platform/Errors.h"

#include <QSqlQuery>

using namespace tavio;
using namespace tavio::test;

namespace {

// Guest data whose guest table gets a lookup field LUYRUK, which shows the nation table's ADI
// through UYRUKID.
class ListStatementTest : public GuestData {
protected:
    void SetUp() override {
        GuestData::SetUp();
        // Nations are opened before the lookup field is added, and guests are opened only after it
        // exists.
        nations.open();
        guests.addLookupField(QStringLiteral("LUYRUK"), QStringLiteral("UYRUKID"), &nations,
                              QStringLiteral("UYRUKID"), QStringLiteral("ADI"));
        guests.open();
    }

    // Guest numbers the statement lists.
    QList<int> ids(const QString& sql) {
        // Runs the statement on the fixture's own connection and collects the first column as
        // ints. A statement that fails is reported as a test failure and yields an empty list.
        QSqlQuery q(db.database());
        if (!q.exec(sql)) {
            ADD_FAILURE() << "statement failed: " << sql.toStdString();
            return {};
        }
        QList<int> r;
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }

    // One builder per dialect: SQL Server output is compared as text, and SQLite output is run
    // against the embedded database.
    ListStatement sqlServer{SqlDialect::sqlServer()};
    ListStatement sqlite{SqlDialect::sqlite()};
};

TEST_F(ListStatementTest, SqlServerStatementsForTheFilterBoxes) {
    struct Case {
        const char* field;
        const char* text;
        const char* sort;
        const char* expected;
    };
    // An empty box keeps the row limit as TOP 1000, and any condition drops it. A leading >=, <,
    // <> or = is kept, while plain text becomes a prefix LIKE. A decimal comma becomes a point
    // (10,5 gives 10.5). Day.month.year and day/month/year dates are written month.day.year
    // (01.05.1980 gives '05.01.1980'). A lookup field filters through a subquery on the looked-up
    // table. Quotes are doubled, and [ is written as [[] inside LIKE.
    const Case cases[] = {
        {"ADI", "", "", "SELECT TOP 1000  * FROM [MISAFIR] ORDER BY MID "},
        {"ADI", "%", "", "SELECT  * FROM [MISAFIR] WHERE [ADI]  LIKE '%%' ORDER BY MID "},
        {"MID", ">=2", "", "SELECT  * FROM [MISAFIR] WHERE [MID]  >= 2 ORDER BY MID "},
        {"MID", "<3", "", "SELECT  * FROM [MISAFIR] WHERE [MID]  < 3 ORDER BY MID "},
        {"ADI", "<>ALİ", "", "SELECT  * FROM [MISAFIR] WHERE [ADI]  <> 'ALİ' ORDER BY MID "},
        {"ADI", "AY", "", "SELECT  * FROM [MISAFIR] WHERE [ADI]  LIKE 'AY%' ORDER BY MID "},
        {"ADI", "=VELİ", "ADI", "SELECT  * FROM [MISAFIR] WHERE [ADI]  = 'VELİ' ORDER BY ADI "},
        {"ADI", "", "SOYADI", "SELECT TOP 1000  * FROM [MISAFIR] ORDER BY SOYADI "},
        {"TUTAR", "10,5", "", "SELECT  * FROM [MISAFIR] WHERE [TUTAR]  = 10.5 ORDER BY MID "},
        {"DOGUMTARIHI", "01.05.1980", "",
         "SELECT  * FROM [MISAFIR] WHERE [DOGUMTARIHI]  = '05.01.1980' ORDER BY MID "},
        {"DOGUMTARIHI", ">=1/5/1980", "",
         "SELECT  * FROM [MISAFIR] WHERE [DOGUMTARIHI]  >= '05.01.1980' ORDER BY MID "},
        {"LUYRUK", "AL", "",
         "SELECT  * FROM [MISAFIR] WHERE (UYRUKID IN (SELECT UYRUKID FROM UYRUK WHERE [ADI]  LIKE 'AL%')) "
         "ORDER BY MID "},
        {"ADI", "O'Brien", "", "SELECT  * FROM [MISAFIR] WHERE [ADI]  LIKE 'O''Brien%' ORDER BY MID "},
        {"ADI", "a[b", "", "SELECT  * FROM [MISAFIR] WHERE [ADI]  LIKE 'a[[]b%' ORDER BY MID "},
    };
    for (const Case& c : cases) {
        // Arguments: one filter box as a field and text pair, the sort field (empty here, giving
        // ORDER BY MID), two empty extra conditions, and the row limit text.
        const auto r = sqlServer.build(guests, {{QString::fromUtf8(c.field), QString::fromUtf8(c.text)}},
                                       QString::fromUtf8(c.sort), {}, {}, QStringLiteral("1000"));
        EXPECT_EQ(r.sql.toStdString(), std::string(c.expected)) << c.field << " " << c.text;
    }
}

TEST_F(ListStatementTest, ConditionsJoinWithBaseTabAndExtraFilters) {
    guests.eFilter = QStringLiteral("KARALISTE=0 OR KARALISTE IS NULL");
    // Expected order: eFilter in parentheses first, then each box in the given order, skipping
    // SOYADI whose text is null, then the two further conditions, all joined with AND.
    const auto r = sqlServer.build(guests,
                                   {{QStringLiteral("ADI"), QStringLiteral("A")},
                                    {QStringLiteral("MID"), QStringLiteral(">1")},
                                    {QStringLiteral("SOYADI"), QString()}},
                                   {}, QStringLiteral("CINSIYET='K'"), QStringLiteral("TUTAR>0"),
                                   QStringLiteral("1000"));
    EXPECT_EQ(r.where.toStdString(),
              "(KARALISTE=0 OR KARALISTE IS NULL) AND [ADI]  LIKE 'A%' AND [MID]  > 1 AND "
              "CINSIYET='K' AND TUTAR>0");
    // With box conditions present the row limit is dropped.
    EXPECT_TRUE(r.top.isEmpty());
    // The extra filter alone keeps the row limit.
    guests.eFilter.clear();
    // With no box filled, the extra condition alone still gives TOP 50.
    const auto extra = sqlServer.build(guests, {}, {}, {}, QStringLiteral("TUTAR>0"), QStringLiteral("50"));
    EXPECT_EQ(extra.sql, QStringLiteral("SELECT TOP 50  * FROM [MISAFIR] WHERE TUTAR>0 ORDER BY MID "));
    // SQLite puts the limit last as LIMIT 50 and sorts with the TURKCE collation.
    const auto lite = sqlite.build(guests, {}, {}, {}, {}, QStringLiteral("50"));
    EXPECT_EQ(lite.sql, QStringLiteral("SELECT  * FROM [MISAFIR] ORDER BY MID COLLATE TURKCE  LIMIT 50"));
}

TEST_F(ListStatementTest, FiltersThatCannotBeTranslatedSaySo) {
    // None of these texts can be read as the field's type, for example a non-integer for MID or 31
    // February. build must throw an Error carrying the text below, and a case that returns instead
    // is a failure.
    const char* cases[][2] = {{"MID", "abc"},         {"MID", ">=1.5"},
                              {"TUTAR", "x"},         {"DOGUMTARIHI", "31.02.2020"},
                              {"DOGUMTARIHI", "dün"}, {"KARALISTE", "evet"}};
    for (const auto& c : cases) {
        try {
            sqlite.build(guests, {{QString::fromUtf8(c[0]), QString::fromUtf8(c[1])}}, {}, {}, {},
                         QStringLiteral("1000"));
            ADD_FAILURE() << "no error for " << c[0] << " " << c[1];
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("liste değiştirilmedi")))
                << e.message().toStdString();
        }
    }
}

TEST_F(ListStatementTest, HostileFilterValuesFindRowsOrNothing) {
    struct Case {
        const char* field;
        const char* text;
        QList<int> expected;
    };
    // Each value is either refused with an Error, which is only allowed when no rows are expected,
    // or run and required to return exactly the listed MIDs. Quotes, brackets, comment marks and
    // separators are taken as text. "<>'" returns all four guests because no name equals a lone
    // quote. "tür" reaches guest 1 only through the nation lookup.
    const Case cases[] = {
        {"ADI", "'", {}},
        {"ADI", "ALİ' OR '1'='1", {}},
        {"ADI", "x'; DROP TABLE MISAFIR; --", {}},
        {"ADI", "]", {}},
        {"ADI", "[ADI]", {}},
        {"ADI", ";", {}},
        {"ADI", "\"", {}},
        {"ADI", "<>'", {1, 2, 3, 4}},
        {"ADI", "%'--", {}},
        {"ADI", ")) OR ((1=1", {}},
        {"SOYADI", "ŞEN'", {}},
        {"LUYRUK", "') OR 1=1 --", {}},
        {"MID", "1; DELETE FROM MISAFIR", {}},
        {"MID", "1 OR 1=1", {}},
        {"DOGUMTARIHI", "01.05.1980' OR '1'='1", {}},
        {"ADI", "AY", {2}},
        {"LUYRUK", "tür", {1}},
    };
    for (const Case& c : cases) {
        ListStatement::Result r;
        try {
            r = sqlite.build(guests, {{QString::fromUtf8(c.field), QString::fromUtf8(c.text)}},
                             QStringLiteral("MID"), {}, {}, QStringLiteral("1000"));
        } catch (const Error&) {
            EXPECT_TRUE(c.expected.isEmpty()) << c.text; // refused: the list stays as it was
            continue;
        }
        EXPECT_EQ(ids(r.sql), c.expected) << c.field << " " << c.text << " -> " << r.sql.toStdString();
    }
    // Four rows remain after every case, so no value ran a statement of its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 4);
}

TEST_F(ListStatementTest, TabConditions) {
    // Captions read "&key value" with an optional label after ":" or "::". HEPSI or ALL give no
    // condition. A number after "::" stays unquoted (ODANO=5), but "1 OR 1=1" before "::" is still
    // quoted. A date is written month.day.year for SQL Server (02.01.2024 gives '01.02.2024') and
    // year-month-day on SQLite.
    const char* cases[][3] = {
        {"&1 5:: Beş", "ODANO", "ODANO=5"},
        {"&2 ABC: Etiket", "KODU", "KODU='ABC'"},
        {"&3 ABC", "KODU", "KODU='ABC'"},
        {"&0 HEPSI", "KODU", ""},
        {"&1 ALL", "KODU", ""},
        {"&4 1 OR 1=1:: x", "KODU", "KODU='1 OR 1=1'"},
        {"&5 O'NEIL: y", "KODU", "KODU='O''NEIL'"},
        {"&6 02.01.2024", "TARIH", "TARIH='01.02.2024'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tabCondition(QString::fromUtf8(c[1]), parseTabCaption(QString::fromUtf8(c[0])),
                               SqlDialect::sqlServer()),
                  QString::fromUtf8(c[2]))
            << c[0];
    EXPECT_EQ(tabCondition(QStringLiteral("TARIH"), parseTabCaption(QStringLiteral("&6 02.01.2024")),
                           SqlDialect::sqlite()),
              QStringLiteral("TARIH='2024-01-02'"));
    // On SQLite a quoted tab value matches with Turkish letter rules.
    const QString cond = tabCondition(QStringLiteral("ADI"), parseTabCaption(QStringLiteral("&1 ayşe: Ayşe")),
                                      SqlDialect::sqlite());
    // The lower-case "ayşe" finds guest 2, so the quoted value is matched with Turkish letter case
    // rather than exactly.
    EXPECT_EQ(ids(QStringLiteral("SELECT MID FROM MISAFIR WHERE ") + cond), QList<int>{2});
}

TEST_F(ListStatementTest, DateFieldWithTimeComparesItsDatePart) {
    // Both builders get the same date filter; dateFieldHasTime makes the condition compare only
    // the date part.
    for (ListStatement* b : {&sqlServer, &sqlite}) {
        b->dateFilterActive = true;
        b->dateField = QStringLiteral("DOGUMTARIHI");
        b->dateFieldHasTime = true;
    }
    // Style 126 converts the value to ISO text, and the first ten characters (yyyy-mm-dd) are cast
    // back, so any time of day no longer affects the comparison. The value 31.12.1975 is written
    // '12.31.1975'.
    EXPECT_EQ(sqlServer.columnCondition(guests.fieldByName(u"DOGUMTARIHI"), QStringLiteral("31.12.1975")),
              QStringLiteral("CAST(CONVERT(NVARCHAR(10),[DOGUMTARIHI],126) AS DATETIME)  = '12.31.1975'"));
    const auto r = sqlite.build(guests, {{QStringLiteral("DOGUMTARIHI"), QStringLiteral("31.12.1975")}}, {},
                                {}, {}, QStringLiteral("1000"));
    // On SQLite the same filter finds guest 2.
    EXPECT_EQ(ids(r.sql), QList<int>{2});
}

TEST(CountLine, Texts) {
    struct Case {
        int n;
        const char* top;
        const char* text;
    };
    // With a limit of 1000, reaching exactly 1000 rows gives the first-1000 hint instead of a
    // total. Without a limit the count is grouped with dots, so 1000000 gives 1.000.000.
    const Case cases[] = {
        {0, "1000", "Toplam : 0 Kayıt"},
        {999, "1000", "Toplam : 999 Kayıt"},
        {1000, "1000", "İlk 1000 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "},
        {1000, "", "Toplam : 1.000 Kayıt"},
        {123456, "", "Toplam : 123.460 Kayıt"},
        {1000000, "", "Toplam : 1.000.000 Kayıt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countLineText(c.n, QString::fromUtf8(c.top)), QString::fromUtf8(c.text)) << c.n;
    // The third argument selects the English wording.
    EXPECT_EQ(countLineText(12, {}, true), QStringLiteral("Total : 12 Records"));
}

TEST(StdFormRules, DeleteFailureTexts) {
    // Both SQL Server wordings of a reference conflict have the table name after "table" appended
    // to the fixed text, for example dbo.REZKISI. SQLite's bare foreign key text gives the fixed
    // text alone, and any other message passes through unchanged.
    const char* cases[][2] = {
        {"DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_CIN_MISAFIR'. The conflict "
         "occurred in "
         "database 'KESTROM', table 'CIN', column 'MID1'.",
         "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: CIN"},
        {"The DELETE statement conflicted with the REFERENCE constraint \"FK_X\". The conflict occurred in "
         "database "
         "\"K\", table 'dbo.REZKISI', column 'MID'.",
         "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: dbo.REZKISI"},
        {"FOREIGN KEY constraint failed", "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor!"},
        {"disk I/O error", "disk I/O error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deleteFailureText(QString::fromUtf8(c[0])).toStdString(), std::string(c[1]));
}

TEST(StdFormRules, DateSteppingAndDetailTitle) {
    const QDate today(2024, 3, 1);
    // Stepping crosses month and year ends, including the 2024 leap day. An empty text yields the
    // given today itself, not today plus one step.
    EXPECT_EQ(stepDateText(QStringLiteral("01.03.2024"), -1, today), QStringLiteral("29.02.2024"));
    EXPECT_EQ(stepDateText(QStringLiteral("31.12.2023"), 1, today), QStringLiteral("01.01.2024"));
    EXPECT_EQ(stepDateText(QString(), 1, today), QStringLiteral("01.03.2024"));
    // Resolves :NAME references. An unknown field gives an empty string, so ":YOK" vanishes and
    // the space before it stays.
    const auto value = [](const QString& f) {
        return f == QLatin1String("ADI") ? QStringLiteral("ALİ") : QString();
    };
    EXPECT_EQ(expandFieldReferences(QStringLiteral("Misafir :ADI Hesabı :YOK"), value),
              QStringLiteral("Misafir ALİ Hesabı "));
}

// Names matched case-insensitively with Turkish rules on the embedded database.
class TurkishMatchTest : public GuestData {
protected:
    // Adds a table of names in many case forms, with and without Turkish letters, with IDs
    // following list order. The index on AD lets prefix searches seek instead of scanning.
    void SetUp() override {
        GuestData::SetUp();
        exec(QStringLiteral("CREATE TABLE AD (ID INTEGER PRIMARY KEY, AD NVARCHAR(30))"));
        exec(QStringLiteral("CREATE INDEX IX_AD_AD ON AD (AD)"));
        int id = 0;
        for (const char* n :
             {"ÇELİK", "çelik", "Çelik", "CELIK", "ĞÜNEŞ",    "ğüneş",    "IŞIK",     "ışık",    "İŞÇİ",
              "işçi",  "ÖZ",    "öz",    "OZ",    "ŞEN",      "Şen",      "şen",      "SEN",     "ŞENOL",
              "AYŞEN", "ÜNAL",  "ünal",  "UNAL",  "İSTANBUL", "İstanbul", "ISTANBUL", "istanbul"})
            exec(QStringLiteral("INSERT INTO AD VALUES (%1, %2)")
                     .arg(++id)
                     .arg(QuoteSQL(QString::fromUtf8(n))));
    }

    QStringList names(const QString& op, const QString& value) {
        // The condition comes from the SQLite dialect's textCondition, and ordering by ID makes
        // the joined result follow insertion order.
        const QString sql = QStringLiteral("SELECT AD FROM AD WHERE ") +
                            SqlDialect::sqlite().textCondition(u"AD", op, value) +
                            QStringLiteral(" ORDER BY ID");
        QSqlQuery q(db.database());
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString();
            return {};
        }
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

TEST_F(TurkishMatchTest, CaseVariantsOfTurkishLetters) {
    struct Case {
        const char* op;
        const char* value;
        const char* expected; // names found, "|" separated
    };
    // Dotted and dotless i are different letters: "ış%" finds IŞIK and ışık but not İŞÇİ, and
    // "iş%" finds the reverse. "istanbul%" matches İSTANBUL but not ISTANBUL. The ASCII forms
    // CELIK, OZ, SEN and UNAL never match their Turkish counterparts. In LIKE, _ still stands for
    // one letter, and =, <> follow the same letter rules.
    const Case cases[] = {
        {" LIKE ", "çel%", "ÇELİK|çelik|Çelik"},
        {" LIKE ", "ÇELİK%", "ÇELİK|çelik|Çelik"},
        {" LIKE ", "ğün%", "ĞÜNEŞ|ğüneş"},
        {" LIKE ", "ış%", "IŞIK|ışık"},
        {" LIKE ", "IŞ%", "IŞIK|ışık"},
        {" LIKE ", "iş%", "İŞÇİ|işçi"},
        {" LIKE ", "ö%", "ÖZ|öz"},
        {" LIKE ", "şen%", "ŞEN|Şen|şen|ŞENOL"},
        {" LIKE ", "şeno%", "ŞENOL"},
        {" LIKE ", "ün%", "ÜNAL|ünal"},
        {" LIKE ", "istanbul%", "İSTANBUL|İstanbul|istanbul"},
        {" LIKE ", "%şen%", "ŞEN|Şen|şen|ŞENOL|AYŞEN"},
        {" LIKE ", "ş_n%", "ŞEN|Şen|şen|ŞENOL"},
        {" LIKE ", "%",
         "ÇELİK|çelik|Çelik|CELIK|ĞÜNEŞ|ğüneş|IŞIK|ışık|İŞÇİ|işçi|ÖZ|öz|OZ|ŞEN|Şen|şen|SEN|ŞENOL|"
         "AYŞEN|ÜNAL|ünal|UNAL|İSTANBUL|İstanbul|ISTANBUL|istanbul"},
        {"=", "şen", "ŞEN|Şen|şen"},
        {" = ", "İstanbul", "İSTANBUL|İstanbul|istanbul"},
        {" = ", "ğünEŞ", "ĞÜNEŞ|ğüneş"},
        {" <> ", "öz",
         "ÇELİK|çelik|Çelik|CELIK|ĞÜNEŞ|ğüneş|IŞIK|ışık|İŞÇİ|işçi|OZ|ŞEN|Şen|şen|SEN|ŞENOL|AYŞEN|"
         "ÜNAL|ünal|UNAL|İSTANBUL|İstanbul|ISTANBUL|istanbul"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(QString::fromUtf8(c.op), QString::fromUtf8(c.value)).join(u'|'),
                  QString::fromUtf8(c.expected))
            << c.op << c.value;
}

TEST_F(TurkishMatchTest, PrefixProbesTheIndex) {
    // Upper-case, lower-case and bare-letter prefixes each must produce a plan that names the AD
    // index and has no full scan of the table.
    for (const char* value : {"ŞEN%", "şenol%", "i%"}) {
        const QString sql = QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM AD WHERE ") +
                            SqlDialect::sqlite().textCondition(u"AD", u" LIKE ", QString::fromUtf8(value));
        QSqlQuery q(db.database());
        ASSERT_TRUE(q.exec(sql));
        QStringList plan;
        // Column 3 of EXPLAIN QUERY PLAN is the detail text of each step.
        while (q.next())
            plan << q.value(3).toString();
        const QString text = plan.join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("USING COVERING INDEX IX_AD_AD")) ||
                    text.contains(QStringLiteral("USING INDEX IX_AD_AD")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SCAN AD"))) << text.toStdString();
    }
}

} // namespace
