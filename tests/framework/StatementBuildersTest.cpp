// Every statement builder that takes a user's value, over hostile values that carry a marker
// word: in each statement built, in both dialects, the marker stands only inside a quoted literal
// as the database's tokens read it (never as a word, a name or a comment). A builder may refuse a
// value with a message instead.
#include "common/GuestData.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/SqlTokens.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/ListStatement.h"
#include "framework/forms/StdDevRules.h"
#include "framework/reports/FilterReport.h"
#include "framework/rights/InternalMessages.h"
#include "framework/rights/Rights.h"
#include "framework/rights/UserAdmin.h"
#include "platform/Errors.h"

#include <functional>

using namespace tavio;
using namespace tavio::test;

namespace {

// A word no builder writes by itself, so finding it in a statement traces back to the user's
// value.
const QString kMarker = QStringLiteral("ZQXMARK");

// Values a user could type, each around the marker.
QStringList payloads() {
    QStringList p;
    // Each form puts the marker next to a quoting trick of either dialect: lone, doubled and
    // escaped quotes, brackets, double quotes and backticks, comment openers, a newline, Unicode
    // apostrophe lookalikes, and operator prefixes that the filter builders read.
    for (const char16_t* form : {u"%1",
                                 u"a'%1",
                                 u"'; %1 --",
                                 u"x'' %1",
                                 u"\\' %1",
                                 u"x]' %1",
                                 u"%' %1 OR 'a'='a",
                                 u"\" %1 \"",
                                 u"%1' /*",
                                 u"N'%1",
                                 u"%1\n'",
                                 u"%1; DROP TABLE MISAFIR",
                                 u"'%1'",
                                 u"''%1''",
                                 u"İ'%1",
                                 u"\u02BC %1",
                                 u"\uFF07%1",
                                 u"[%1]",
                                 u"`%1`",
                                 u"0x%1",
                                 u"1 UNION SELECT %1",
                                 u"<>' %1",
                                 u"=%1'",
                                 u">='%1",
                                 u"%1*'",
                                 u"BUGUN' %1",
                                 u"::%1"})
        p << QString::fromUtf16(form).arg(kMarker);
    return p;
}

// Pairs a label for failure output with a function that builds one statement from a value in a
// given dialect.
struct Builder {
    const char* name;
    std::function<QString(const QString& value, const SqlDialect& dialect)> build;
};

// Where the marker stands outside a string literal of the statement: empty when nowhere.
QString markerOutsideLiterals(const QString& sql, bool sqlServer) {
    // Tokenises with the rules of the dialect the statement targets, since quoting differs between
    // them, for instance for ].
    const QList<SqlToken> tokens = sqlTokens(sql, sqlServer);
    // Starting each search one past the previous hit finds every occurrence, overlapping ones
    // included.
    for (qsizetype at = sql.indexOf(kMarker); at >= 0; at = sql.indexOf(kMarker, at + 1)) {
        const SqlToken* holder = nullptr;
        for (const SqlToken& t : tokens)
            if (t.start <= at && at + kMarker.size() <= t.start + t.length) holder = &t;
        if (!holder) return QStringLiteral("across tokens");
        if (holder->kind != SqlToken::String)
            return QStringLiteral("in a token of kind ") + QString::number(holder->kind);
    }
    // Even with every marker inside a string, an unterminated literal is reported, because the
    // database would not read the statement as it was built.
    for (const SqlToken& t : tokens)
        if (t.kind == SqlToken::Unterminated) return QStringLiteral("an unclosed literal");
    // Empty means every marker sat inside a closed string literal; for example, in SELECT
    // 'a''ZQXMARK' the doubled quote keeps the marker inside the string.
    return {};
}

class StatementBuilders : public GuestData {
protected:
    void SetUp() override {
        GuestData::SetUp();
        nations.open();
        // The LUYRUK lookup joins guests to nations by UYRUKID and shows ADI, so the grid filter
        // below also covers a lookup field.
        guests.addLookupField(QStringLiteral("LUYRUK"), QStringLiteral("UYRUKID"), &nations,
                              QStringLiteral("UYRUKID"), QStringLiteral("ADI"));
        guests.open();
        // A report over MISAFIR whose layout and field list feed BuildReportStatement.
        report.name = QStringLiteral("MISAFIR.RPR");
        report.statement = QStringLiteral("SELECT * FROM MISAFIR WHERE 1=1");
        report.layout = {QStringLiteral("{[ADI     ] [SOYADI   ] [TUTAR:N ] [DOGUMTARIHI:D]}")};
        report.fields = {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("TUTAR"),
                         QStringLiteral("DOGUMTARIHI")};
    }
    ReportFile report;
};

TEST_F(StatementBuilders, AUsersValueStaysInsideAQuotedLiteral) {
    // The ADI field of the opened guests set, used by the filter box builders.
    const TField& name = *guests.findField(u"ADI");
    const std::vector<Builder> builders = {
        {"QuoteSQL",
         [](const QString& v, const SqlDialect&) -> QString {
             return QStringLiteral("SELECT ") + QuoteSQL(v);
         }},
        {"textCondition LIKE",
         [](const QString& v, const SqlDialect& d) -> QString {
             // The % added after the value makes a LIKE pattern, so the value must stay quoted
             // together with it.
             return d.textCondition(u"[ADI]", u" LIKE ", QString(v + u'%'));
         }},
        {"textCondition =",
         [](const QString& v, const SqlDialect& d) -> QString {
             return d.textCondition(u"[ADI]", u" = ", v);
         }},
        {"filter box",
         [&](const QString& v, const SqlDialect& d) -> QString {
             return ListStatement(d).columnCondition(name, v);
         }},
        {"filter box, not equal",
         [&](const QString& v, const SqlDialect& d) -> QString {
             // A leading <> asks the filter box for a not-equal condition, so the payload also
             // passes through operator parsing.
             return ListStatement(d).columnCondition(name, u"<>" + v);
         }},
        {"list statement",
         [&](const QString& v, const SqlDialect& d) -> QString {
             return ListStatement(d)
                 .build(guests, {{QStringLiteral("ADI"), v}, {QStringLiteral("SOYADI"), u'=' + v}},
                        QStringLiteral("ADI"), {}, {}, QStringLiteral("1000"))
                 .sql;
         }},
        {"tab",
         [](const QString& v, const SqlDialect& d) -> QString {
             return tabCondition(QStringLiteral("ADI"), {false, false, v}, d);
         }},
        {"tab unquoted",
         [](const QString& v, const SqlDialect& d) -> QString {
             return tabCondition(QStringLiteral("ADI"), {false, true, v}, d);
         }},
        {"grid filter",
         [&](const QString& v, const SqlDialect& d) -> QString {
             GridFilterList f;
             f.orList = true;
             // The criteria are joined with OR and cover Like, NotEqual, Between with the value at
             // both ends, and Equal on the lookup field.
             f.criteria = {{QStringLiteral("ADI"), FilterOp::Like, v, {}},
                           {QStringLiteral("SOYADI"), FilterOp::NotEqual, v, {}},
                           {QStringLiteral("ADI"), FilterOp::Between, v, QString(v + u'z')},
                           {QStringLiteral("LUYRUK"), FilterOp::Equal, v, {}}};
             return gridFilterSql(f, guests, d);
         }},
        {"report rows",
         [&](const QString& v, const SqlDialect& d) -> QString {
             return BuildReportStatement(
                        report,
                        {{{QStringLiteral("ADI"), v, v}, {QStringLiteral("SOYADI"), v, {}}}, {}, {}, {}}, d,
                        QDate(2026, 12, 12))
                 .sql;
         }},
        {"comma list",
         [](const QString& v, const SqlDialect&) -> QString {
             return LikeListFilter(u",A," + v + u',', QStringLiteral("SKODU"));
         }},
        {"branches",
         [](const QString& v, const SqlDialect&) -> QString { return BranchFilterByCodes(u',' + v + u','); }},
        {"rights of a form", [](const QString& v, const SqlDialect&) -> QString { return RightsFilter(v); }},
        {"messages of a user",
         [](const QString& v, const SqlDialect&) -> QString { return MessageListFilter(v, false); }},
    };
    for (const SqlDialect* d : {&SqlDialect::sqlite(), &SqlDialect::sqlServer()}) {
        // The current dialect is set as well, for the builders that take no dialect argument.
        setCurrentDialect(*d);
        for (const Builder& b : builders) {
            bool builtAny = false; // a builder that refuses every value checks nothing
            for (const QString& value : payloads()) {
                QString sql;
                try {
                    sql = b.build(value, *d);
                } catch (const Error&) {
                    continue; // refused with a message
                }
                builtAny = true;
                // Checked with the tokens of the dialect the statement was built for.
                const QString where = markerOutsideLiterals(sql, d->isSqlServer());
                EXPECT_TRUE(where.isEmpty()) << b.name << (d->isSqlServer() ? " (SQL Server)" : " (SQLite)")
                                             << ": marker " << where.toStdString() << " for value "
                                             << value.toStdString() << " in " << sql.toStdString();
            }
            EXPECT_TRUE(builtAny) << b.name;
        }
    }
    // Puts the embedded dialect back for the rest of this test and for later tests.
    setCurrentDialect(SqlDialect::sqlite());
    // What runs on the embedded database leaves the table as it was.
    for (const QString& value : payloads()) {
        // Each list statement is actually run, and opening it must not throw for any payload.
        const QString sql =
            ListStatement(SqlDialect::sqlite())
                .build(guests, {{QStringLiteral("ADI"), value}}, {}, {}, {}, QStringLiteral("10"))
                .sql;
        TDDSet probe;
        probe.connection = &db;
        probe.commandText = sql;
        EXPECT_NO_THROW(probe.open()) << sql.toStdString();
    }
    // The table still holds its four rows after every payload has run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MISAFIR")).toInt(), 4);
}

} // namespace
