/*
 * Runs text report templates against an RT table and compares the printed lines. Most tests go
 * through the fixture's run, which writes the template, opens a statement and lets RunTextReport
 * write a Windows-1254 file; others fill a TextReportEngine directly from a DataSetCursor over the
 * same dataset. The checks cover section lengths, groups and subgroups with their totals, heading
 * tokens, debit and credit columns, printer codes, missing fields, SQL lines, date forms, adding
 * to a file, default list templates, the line writer, and the number and amount formatters.
 * Expected lines are built field by field, so their widths follow the bracket widths in each
 * template.
 */
#include "framework/reportscreens/TextReport.h"
#include "framework/data/AmountWords.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/reports/TextReportEngine.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "reports/ReportFixture.h"

#include <QFile>

using namespace tavio;
using tavio::test::ReportFixture;

namespace {

// Makes a run of n spaces for the padding inside expected lines.
QString sp(int n) { return QString(n, u' '); }

// ADET 3 and 40 sum to 43. BORC 1000 and 5 sum to 1005, and ALACAK 2419.25 and 5 sum to 2424.25,
// so debit minus credit is -1419.25.
const QString twoRows =
    QStringLiteral("INSERT INTO RT VALUES (1,'X','a','Ali',3,10.5,1000,2419.25,'2026-12-13 09:30:00'),"
                   "(2,'Y','b','Veli',40,2.25,5,5,'2026-12-13 17:45:10')");
// Ordered by NO, so rows print in insert order.
const QString all = QStringLiteral("SELECT * FROM RT ORDER BY NO");

// Builds the count block that ends a list: a one-space line, a 15-character rule, and the count
// right-aligned in 5 places; for example, listed(2) gives " Listelenen    2".
QStringList listed(int n) {
    return {QStringLiteral(" "), QStringLiteral(" _______________"),
            QStringLiteral(" Listelenen") + QString::number(n).rightJustified(5)};
}

class TextReport : public ReportFixture {};

TEST_F(TextReport, SectionLengthAddsEmptyLinesOnlyWithTwoCharacters) {
    exec(twoRows);
    const QStringList rows = {QStringLiteral(" Ali") + sp(10) + QStringLiteral("3 "),
                              QStringLiteral(" Veli") + sp(8) + QStringLiteral("40 "),
                              u' ' + QString(15, u'='), sp(13) + QStringLiteral("43 ")};
    // With "05" after the closing brace, the two rows are followed by three empty lines, five in
    // all, before the count block.
    QStringList expected = QStringList{QStringLiteral("Liste"), QStringLiteral("Ad     Adet")} + rows;
    expected << QString() << QString() << QString();
    expected << listed(2) << QStringLiteral(" ");
    EXPECT_EQ(
        run(QStringLiteral("A.Lst"),
            {QStringLiteral("Liste"), QStringLiteral("Ad     Adet"), QStringLiteral("{[AD  ] [+ADET]}05")},
            all),
        expected);

    // A single "5" adds no empty lines.
    expected = QStringList{QStringLiteral("Liste"), QStringLiteral("Ad     Adet")} + rows + listed(2)
               << QStringLiteral(" ");
    EXPECT_EQ(
        run(QStringLiteral("A.Lst"),
            {QStringLiteral("Liste"), QStringLiteral("Ad     Adet"), QStringLiteral("{[AD  ] [+ADET]}5")},
            all),
        expected);
}

TEST_F(TextReport, EmptyListPrintsZeroTotalsAndCount) {
    // With no rows, the total still prints as 0 in the ADET field and the count is 0.
    const QStringList expected = QStringList{QStringLiteral("T"), QStringLiteral("H"),
                                             u' ' + QString(15, u'='), sp(14) + QStringLiteral("0 ")} +
                                     listed(0)
                                 << QStringLiteral(" ");
    EXPECT_EQ(run(QStringLiteral("E.Lst"),
                  {QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("{[AD  ] [+ADET]}")}, all),
              expected);
}

TEST_F(TextReport, GroupHeadersFootersAndGrandTotal) {
    exec(twoRows);
    // ^G makes G a group column. Each value opens a header with a dotted line under it, then a
    // footer with a 14-character rule, the row count and the ADET sum, then an empty line; the
    // grand total follows the last group.
    const QStringList expected = QStringList{QStringLiteral("T"),
                                             QStringLiteral("H"),
                                             QStringLiteral(" Grup : X"),
                                             QStringLiteral(" ........"),
                                             QStringLiteral(" X") + sp(12) + QStringLiteral("3 "),
                                             u' ' + QString(14, u'_'),
                                             QStringLiteral(" Adet :    1  3 "),
                                             QString(),
                                             QStringLiteral(" Grup : Y"),
                                             QStringLiteral(" ........"),
                                             QStringLiteral(" Y") + sp(11) + QStringLiteral("40 "),
                                             u' ' + QString(14, u'_'),
                                             QStringLiteral(" Adet :    1 40 "),
                                             QString(),
                                             u' ' + QString(15, u'='),
                                             sp(13) + QStringLiteral("43 ")} +
                                     listed(2)
                                 << QStringLiteral(" ");
    EXPECT_EQ(run(QStringLiteral("G.Lst"),
                  {QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("{[^G  ] [+ADET]}")}, all),
              expected);
}

TEST_F(TextReport, EmptyGroupValueGetsHeaderButNoFooter) {
    // Two NULL group values, then Z. out[2] and out[3] are the empty header and its dots, and
    // out[4] and out[5] are the two rows, which puts the Z header at out[6].
    exec(QStringLiteral("INSERT INTO RT (NO, G, ADET) VALUES (1, NULL, 1), (2, NULL, 2), (3, 'Z', 4)"));
    const QStringList out =
        run(QStringLiteral("G.Lst"),
            {QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("{[^G  ] [+ADET]}")}, all);
    ASSERT_GE(out.size(), 9);
    EXPECT_EQ(out[2], QStringLiteral(" Grup : "));
    EXPECT_EQ(out[3], QStringLiteral(" ......."));
    EXPECT_EQ(out[6], QStringLiteral(" Grup : Z")); // no separator or totals for the empty group
}

TEST_F(TextReport, HeadingTokens) {
    exec(twoRows);
    // Heading tokens read the first row: : centres, > right-aligns, $ gives two decimals and cuts
    // to the field, ~3 gives three decimals, *M multiplies by a million, an unknown name prints
    // UNDEFINE, and % spells TUTAR 10.5 in words.
    const QStringList templ = {
        QStringLiteral("[:AD     ]|[BUGUN   ]|[BUGUN+3  ]|[GTARIH    ]|[>BUSAAT ]|[UNVAN1      ]"),
        QStringLiteral(
            "[YOK   ]|[$BORC     ]|[$BORC]|[~3TUTAR    ]|[GSAATI ]|[.0   ]|[AD]|[$BORC*M        ]"),
        QStringLiteral("[%TUTAR                        ]"), QStringLiteral("x"), QStringLiteral("{[AD  ]}")};
    const QStringList out = run(QStringLiteral("H.Lst"), templ, all);
    ASSERT_GE(out.size(), 3);
    // BUGUN+3 prints three days after BUGUN, and BUSAAT prints the fixture clock's time.
    EXPECT_EQ(out[0],
              QStringLiteral("    Ali   |10.12.2026|13.12.2026 |13.12.2026  |  14:05:09|Deneme Otel   "));
    // GSAATI of the first row shows only hours and minutes, in a 9-wide field.
    EXPECT_EQ(out[1],
              QStringLiteral(
                  "UNDEFINE|    1.000,00|1.000,0|       10,500|09:30    |1      |Ali | 1.000.000.000,00"));
    EXPECT_EQ(out[2], QStringLiteral("YALNIZ:OnTL-ElliKR tur.         "));
}

TEST_F(TextReport, BadDayCountAbortsTheReport) {
    exec(twoRows);
    // BUGUN+x has no day count, so RunTextReport throws an Error and out.txt is never created.
    writeTemplate(QStringLiteral("B.Lst"), {QStringLiteral("[BUGUN+x  ]"), QStringLiteral("{[AD  ]}")});
    open(all);
    sdm->DefaultOutputKind = 3;
    TextReportOptions options;
    options.outputFile = path(QStringLiteral("out.txt"));
    EXPECT_THROW(RunTextReport(QStringLiteral("B.Lst"), list.get(), list.get(), {}, options), Error);
    EXPECT_FALSE(QFile::exists(options.outputFile));
}

TEST_F(TextReport, DebitCreditColumnsShowSignedNumberAndMark) {
    exec(twoRows);
    // &01-02 is field 1 minus field 2 of the line, and BA adds the balance mark. Row one gives
    // 1000-2419.25 = -1.419,25 (A), row two gives 5-5 = 0,00 (-), and the total line shows the
    // difference of the sums.
    const QStringList out = run(QStringLiteral("BA.Lst"),
                                {QStringLiteral("T"), QStringLiteral("H"),
                                 QStringLiteral("{[+BORC     ] [+ALACAK   ] [$&01-02BA    ]}")},
                                all);
    // out[2] and out[3] are the rows and out[4] the rule, so out[5] is the total line.
    ASSERT_GE(out.size(), 6);
    EXPECT_TRUE(out[2].endsWith(QStringLiteral("  -1.419,25 (A) "))) << out[2].toStdString();
    EXPECT_TRUE(out[3].endsWith(sp(7) + QStringLiteral("0,00 (-) "))) << out[3].toStdString();
    EXPECT_EQ(out[5], sp(5) + QStringLiteral("1.005,00") + sp(5) + QStringLiteral("2.424,25") + sp(3) +
                          QStringLiteral("-1.419,25 (A) "));
}

TEST_F(TextReport, MissingTemplateNamesThePath) {
    open(all);
    try {
        RunTextReport(QStringLiteral("Yok.Lst"), list.get(), list.get());
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message begins with the full template path under the home folder.
        EXPECT_EQ(e.message(), QString(home.path()) + QStringLiteral("/Tsr/Yok.Lst Form Dosyasi Bulunamadi"));
    }
}

} // namespace

namespace {

// Stored text of every kind lands in its column as the dataset reads it: Turkish letters, brackets,
// long text cut, and bytes that are no plain UTF-8 (a byte order mark, malformed and four-byte
// sequences, a noncharacter, an encoded surrogate).
TEST_F(TextReport, TextColumnsShowTheTextAsRead) {
    // Each value is stored from these hex bytes cast to text, and the expectation is what
    // QString::fromUtf8 makes of the same bytes. The column must therefore show that decoding, cut
    // to 12 places by fitToken.
    const char* const hex[] = {"C387C4B1C49FC59F20C39C6E616C",
                               "5B615D785D",
                               "4D697361666972204164C4B1205379",
                               "EFBBBF4142",
                               "41C3",
                               "C328416C69",
                               "F09F98804B",
                               "41EFBFBE42",
                               "EDA0805A",
                               "",
                               "E282AC3130"};
    QStringList values;
    for (int i = 0; i < int(std::size(hex)); ++i) {
        exec(QStringLiteral("INSERT INTO RT (NO, AD) VALUES (%1, CAST(X'%2' AS TEXT))")
                 .arg(i)
                 .arg(QString::fromLatin1(hex[i])));
        values << QString::fromUtf8(QByteArray::fromHex(hex[i]));
    }
    DataSetCursor cursor(open(all));
    TextReportEngine engine(SessionReportContext(*sdm));
    const QStringList out = engine.fill(
        QStringLiteral("M.Lst"), {QStringLiteral("T"), QStringLiteral("{[AD        ]}")}, nullptr, &cursor);
    ASSERT_GT(out.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(out[i + 1], QString(u' ' + fitToken(values[i], 12, false, false) + u' ')) << hex[i];
    EXPECT_EQ(out[2], QString(QStringLiteral("  a x") + sp(9))); // brackets become spaces
}

// Lines given to a sink as they are made, followed by what fill returns, are the lines fill
// returns without one: several sections, lines between them, conditions above a list, split rows.
TEST_F(TextReport, LinesGivenAsMadeAreTheLinesReturned) {
    exec(QStringLiteral("INSERT INTO RT (NO,G,S,AD,ADET) VALUES (1,'X','a','Ali',3),(2,'X','b','Veli',4),"
                        "(3,'Y','b','Can',5)"));
    // Three templates: a bare line section; two sections with a line between them, a subgroup, a
    // section length and a split row; and three sections one after another, ending in an empty
    // line.
    const QStringList templates[] = {
        {QStringLiteral("{[AD  ] [+ADET]}")},
        {QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("{[^G  ][_S ] [AD  ] [+ADET]}05"),
         QStringLiteral("ara"), QStringLiteral("{[AD  ]\u00E9[+ADET]}"), QStringLiteral("son [PYETKILI]")},
        {QStringLiteral("T"), QStringLiteral("{[^G  ] [+ADET]}"), QStringLiteral("{[AD  ] [+ADET]}"),
         QStringLiteral("{[_S ] [AD  ]}"), QString()},
    };
    for (const QString& conditions : {QString(), QStringLiteral("Tarih > 01.01.2026")})
        for (const QStringList& templ : templates) {
            SCOPED_TRACE(QString(templ.join(u'|') + u'/' + conditions).toStdString());
            DataSetCursor cursor(open(all));
            TextReportEngine plain(SessionReportContext(*sdm));
            plain.reportConditions = conditions;
            // Both runs in a pass read the same cursor, so the second fill must read it from the
            // start again for the lines to match.
            const QStringList expected = plain.fill(QStringLiteral("L.Lst"), templ, nullptr, &cursor);
            TextReportEngine streamed(SessionReportContext(*sdm));
            streamed.reportConditions = conditions;
            QStringList given;
            // The sink collects lines as they are made. fill then returns only what it still held,
            // which the next check bounds at four lines more than the template has.
            streamed.sink = [&](const QString& line) { given << line; };
            const QStringList rest = streamed.fill(QStringLiteral("L.Lst"), templ, nullptr, &cursor);
            EXPECT_EQ(given + rest, expected);
            EXPECT_LE(rest.size(), templ.size() + 4);
            // Page headers set during the fill must match whether or not a sink was used.
            EXPECT_EQ(streamed.pageHeader1, plain.pageHeader1);
            EXPECT_EQ(streamed.pageHeader2, plain.pageHeader2);
        }
}

// Groups and subgroups with their counts, row numbers, decimals, a computed column and a running
// difference (subgroup level), all totals.
TEST_F(TextReport, SubgroupsComputedAndRunningColumns) {
    // Four rows: group X with subgroups a (two rows) and b, and group Y with subgroup c, so each
    // level prints its header, footer and counts.
    exec(QStringLiteral("INSERT INTO RT (NO,G,S,AD,ADET,TUTAR,BORC,ALACAK) VALUES "
                        "(1,'X','a','r1',1,1.5,10,4),(2,'X','a','r2',2,2.5,5,8),(3,'X','b','r3',3,3.5,1,0),("
                        "4,'Y','c','r4',4,4.5,0,2)"));
    const QStringList expected = {
        QStringLiteral("T"),
        QStringLiteral("H"),
        QStringLiteral(" Grup : X"),
        QStringLiteral(" ........"),
        QStringLiteral("   Alt Grup : a........................................................."),
        QStringLiteral(" X     a        1      1      1,5    10,00     4,00      6,00       6,00 "),
        QStringLiteral(" X     a        2      2      2,5     5,00     8,00     -3,00       3,00 "),
        QStringLiteral("   ....................................................................."),
        QStringLiteral("   Adet:   2           3      4,0    15,00    12,00         3          3 "),
        QStringLiteral(""),
        QStringLiteral("   Alt Grup : b........................................................."),
        QStringLiteral(" X     b        3      3      3,5     1,00     0,00      1,00       4,00 "),
        QStringLiteral("   ....................................................................."),
        QStringLiteral("   Adet:   1           3      3,5     1,00     0,00         1          1 "),
        QStringLiteral(""),
        QStringLiteral(" _______________________________________________________________________"),
        QStringLiteral(" Adet :    3           6      7,5    16,00    12,00         4          4 "),
        QStringLiteral(""),
        QStringLiteral(" Grup : Y"),
        QStringLiteral(" ........"),
        QStringLiteral("   Alt Grup : c........................................................."),
        QStringLiteral(" Y     c        4      4      4,5     0,00     2,00     -2,00      -2,00 "),
        QStringLiteral("   ....................................................................."),
        QStringLiteral("   Adet:   1           4      4,5     0,00     2,00        -2         -2 "),
        QStringLiteral(""),
        QStringLiteral(" _______________________________________________________________________"),
        QStringLiteral(" Adet :    1           4      4,5     0,00     2,00        -2         -2 "),
        QStringLiteral(""),
        QStringLiteral(" ========================================================================"),
        QStringLiteral("                      10     12,0    16,00    14,00         2          2 "),
        QStringLiteral(" "),
        QStringLiteral(" _______________"),
        QStringLiteral(" Listelenen    4"),
        QStringLiteral(" ")};
    // _S marks the subgroup, ># numbers the rows, and ~1 gives TUTAR one decimal. &06-07 is BORC
    // minus ALACAK per row (6, -3, 1, -2), while &&06-07 runs on through group X (6, 3, 4) and
    // starts again at -2 in Y. Footer lines print these two columns without decimals.
    EXPECT_EQ(
        run(QStringLiteral("S.Lst"),
            {QStringLiteral("T"), QStringLiteral("H"),
             QStringLiteral("{[^G  ][_S  ][>#][+ADET][~1TUTAR][+BORC  ][+ALACAK][+&06-07 ][+&&06-07 ]}")},
            all),
        expected);
}

TEST_F(TextReport, PrinterCodesSplitCharacterAndScale) {
    exec(twoRows);
    const QString esc = QString(QChar(27));
    // <027 015> becomes ESC and char 15 before the line, with its 9 characters of code text left
    // as spaces. From <02701x> only ESC is sent, 8 spaces remain, and the malformed code brings
    // the message checked below.
    const QStringList expected = QStringList{esc + QChar(15) + sp(9) + QStringLiteral("T"),
                                             esc + sp(8) + QStringLiteral("A"),
                                             QStringLiteral("H"),
                                             QStringLiteral(" Ali   "),
                                             sp(3) + QStringLiteral("3.000.000 "),
                                             QStringLiteral(" Veli  "),
                                             sp(2) + QStringLiteral("40.000.000 "),
                                             QStringLiteral(" ======="),
                                             sp(7),
                                             sp(10) + QStringLiteral("43 ")} +
                                     listed(2)
                                 << QStringLiteral(" ");
    // é splits each row into two printed lines at that point, and *M shows ADET times a million,
    // so 3 prints as 3.000.000.
    EXPECT_EQ(run(QStringLiteral("P.Lst"),
                  {QStringLiteral("<027 015>T"), QStringLiteral("<02701x>A"), QStringLiteral("H"),
                   QStringLiteral("{[AD  ]\u00e9[+ADET*M   ]}")},
                  all),
              expected);
    EXPECT_EQ(ui.messages(MsgIcon::Information),
              QStringList{QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı")});
}

TEST_F(TextReport, MissingLineFieldIsAskedOnce) {
    exec(twoRows);
    // The question names only NEYOK and comes once for both rows. out[2] shows NEYOK and [3X ] as
    // blanks, 22 characters in all like the template line.
    const QStringList templ = {QStringLiteral("T"), QStringLiteral("H"),
                               QStringLiteral("{[AD  ] [NEYOK] [3X ]}")};
    ui.answerYes();
    const QStringList out = run(QStringLiteral("M.Lst"), templ, all);
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral("NEYOK isimli alan hatali ; Devam Edilsin mi ?")});
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out[2], QStringLiteral(" Ali") + sp(18));

    ui.clear();
    ui.answerNo();
    writeTemplate(QStringLiteral("M.Lst"), templ);
    sdm->DefaultOutputKind = 3;
    TextReportOptions options;
    options.outputFile = path(QStringLiteral("none.txt"));
    list->setRecNo(1);
    // After a No, the report throws the field error, writes no file and leaves the dataset's
    // controls enabled again.
    try {
        RunTextReport(QStringLiteral("M.Lst"), list.get(), list.get(), {}, options);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("NEYOK alanı bulunamadı"));
    }
    EXPECT_FALSE(QFile::exists(options.outputFile));
    EXPECT_FALSE(list->controlsDisabled());
}

TEST_F(TextReport, SqlLineReplacesTheLineData) {
    exec(twoRows);
    // The >>>> line and the SELECT under it are not printed. The statement's rows replace the list
    // data, and only the row with ADET above 5 passes, so the total is 40 and one row is counted.
    const QStringList templ = {
        QStringLiteral("T"), QStringLiteral(">>>>>>>>>>>>>>> satirlar"),
        QStringLiteral("SELECT AD, ADET FROM RT WHERE ADET > 5 AND GSAATI >= BUGUN ORDER BY NO"),
        QStringLiteral("H"), QStringLiteral("{[AD  ] [+ADET]}")};
    const QStringList expected = QStringList{QStringLiteral("T"), QStringLiteral("H"),
                                             QStringLiteral(" Veli") + sp(8) + QStringLiteral("40 "),
                                             u' ' + QString(15, u'='), sp(13) + QStringLiteral("40 ")} +
                                     listed(1)
                                 << QStringLiteral(" ");
    EXPECT_EQ(run(QStringLiteral("Q.Lst"), templ, all), expected);

    // A statement that fails stops the report; nothing is written.
    writeTemplate(
        QStringLiteral("Q2.Lst"),
        {QStringLiteral(">>>>>>>>>>>>>>>"), QStringLiteral("SELECT YOK FROM RT"), QStringLiteral("{[AD ]}")});
    TextReportOptions options;
    options.outputFile = path(QStringLiteral("q2.txt"));
    // A statement naming an unknown column throws Abort, writes no file and shows an error
    // message.
    EXPECT_THROW(RunTextReport(QStringLiteral("Q2.Lst"), list.get(), list.get(), {}, options), Abort);
    EXPECT_FALSE(QFile::exists(options.outputFile));
    EXPECT_FALSE(ui.messages(MsgIcon::Error).isEmpty());
}

// Dates the embedded database keeps as text print in the regional form, also from a column
// whose type the result does not carry (marked ":D").
TEST_F(TextReport, DatesPrintInTheRegionalForm) {
    exec(QStringLiteral("CREATE TABLE TD (AD NVARCHAR(10), GELIS DATETIME)"));
    exec(QStringLiteral(
        "INSERT INTO TD VALUES ('Ece', '2026-12-12 00:00:00'), ('Can', '2026-12-13 14:30:00')"));
    // The second case reads the date through COALESCE, and the :D suffix in the template marks G
    // as a date.
    const struct {
        const char* sql;
        const char* line;
    } cases[] = {
        {"SELECT * FROM TD", "{[AD  ] [GELIS              ]}"},
        {"SELECT AD, COALESCE(GELIS, NULL) AS G FROM TD", "{[AD  ] [G:D                ]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const QStringList lines =
            run(QStringLiteral("TD.Lst"), {QString::fromLatin1(c.line)}, QString::fromLatin1(c.sql));
        ASSERT_GE(lines.size(), 2);
        // A midnight value prints as the date alone; a value with a time adds the time.
        EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Ece    12.12.2026"));
        EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Can    13.12.2026 14:30:00"));
    }
}

// "Dosyaya Ekle" without a file given asks for one and adds the report after what it holds.
TEST_F(TextReport, AddToFileKeepsWhatTheFileHolds) {
    exec(QStringLiteral("INSERT INTO RT (NO, AD, ADET) VALUES (1, 'Ece', 2)"));
    writeTemplate(QStringLiteral("E.Lst"), {QStringLiteral("Başlık"), QStringLiteral("{[AD  ]}")});
    open(QStringLiteral("SELECT * FROM RT"));
    sdm->DefaultOutputKind = 3;
    const QString file = path(QStringLiteral("ekle.txt"));
    // Each run asks for a file through the queued answer. The second run adds to the first run's
    // output, so each line appears twice.
    for (int run = 0; run < 2; ++run) {
        ui.answerFile(file);
        EXPECT_TRUE(RunTextReport(QStringLiteral("E.Lst"), list.get(), list.get()));
    }
    const QStringList lines = ReadCp1254Lines(file);
    EXPECT_EQ(lines.count(QStringLiteral("Başlık")), 2) << lines.join(u'|').toStdString();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == u"Ece"; }), 2)
        << lines.join(u'|').toStdString();
}

TEST_F(TextReport, DefaultListTemplateByLanguage) {
    // Only MNO has the last flag set, and only its field gets a mark: > in the Turkish template
    // and | in the English one.
    const QList<ListColumn> columns = {{QStringLiteral("MNO"), QStringLiteral("No"), 40, true},
                                       {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 24, false},
                                       {QStringLiteral("ADI"), QStringLiteral("Adı Soyadı"), 64, false}};
    const QStringList tr =
        ListTemplateLines(columns, QStringLiteral("Misafirler"), QStringLiteral("TURKISH"), false);
    const QStringList expected = {
        QString(),
        QStringLiteral(" Kestrom Bilisim") + sp(71) + QStringLiteral("Tarih : [BUGUN   ]"),
        QStringLiteral(" [UNVAN1") + sp(77) + QStringLiteral("] Saat  : [>BUSAAT ]"),
        QStringLiteral(" [UNVAN2") + sp(77) + QStringLiteral("] Yetki.: [PYETKILI]"),
        QStringLiteral(" Misafirler"),
        QString(),
        QStringLiteral(" No     Tarih      Adı Soyadı"),
        QStringLiteral(" ------ ---------- ----------"),
        QStringLiteral("{[>MNO] [TARIH   ] [ADI     ]}")};
    EXPECT_EQ(tr, expected);
    // The three heading lines of the Turkish template are padded to 105 characters, with the date,
    // time and user tokens at the right.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(tr[i].size(), 105);
    // The English call passes true and its own first-line text, which takes the place of the
    // default text before the Date token.
    const QStringList en = ListTemplateLines(columns, QStringLiteral("Misafirler"), QStringLiteral("ENGLISH"),
                                             true, QStringLiteral(" Kestrom"));
    EXPECT_EQ(en[1], QStringLiteral(" Kestrom") + sp(79) + QStringLiteral("Date  : [BUGUN   ]"));
    EXPECT_TRUE(en[2].endsWith(QStringLiteral("] Time  : [>BUSAAT ]")));
    EXPECT_TRUE(en[3].endsWith(QStringLiteral("] User  : [PYETKILI]")));
    EXPECT_EQ(en[8], QStringLiteral("{[|MNO] [TARIH   ] [ADI     ]}"));
}

TEST_F(TextReport, LongTextFileIsWrittenWholeAndExact) {
    // Lines of every length around the writer's piece size, one line longer than a piece, Turkish
    // letters and characters the code page lacks: the file holds exactly their bytes.
    QStringList lines;
    QByteArray expected;
    // 6000 lines with growing runs of x, each holding Turkish letters and the euro sign, are
    // expected as their Windows-1254 bytes plus CRLF.
    for (int i = 0; i < 6000; ++i) {
        const QString l = QStringLiteral("Satır %1 çğıöşü ĞİÖŞÜ €").arg(i) + QString(i % 97, u'x');
        lines << l;
        expected += toCp1254(l) + "\r\n";
    }
    lines.insert(3000, QString(300 * 1024, u'ş') + QStringLiteral("中"));
    expected.insert(expected.indexOf(toCp1254(u"Satır 3000 ")), QByteArray(300 * 1024, '\xFE') + "?\r\n");
    // Two empty lines at the end must still each give a CRLF.
    lines << QString() << QString();
    expected += "\r\n\r\n";
    const QString file = path(QStringLiteral("uzun.txt"));
    ASSERT_TRUE(WriteCp1254Lines(file, lines));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == expected);
    // Reading back returns every line, except that the unmappable character is now ?.
    lines[3000].replace(u'中', u'?');
    EXPECT_EQ(ReadCp1254Lines(file), lines);
    // Writing into a folder that does not exist fails and leaves no file.
    EXPECT_FALSE(WriteCp1254Lines(path(QStringLiteral("yok/uzun.txt")), lines));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("yok/uzun.txt"))));
}

TEST(AmountWords, Table) {
    // NumberToWords rounds to a whole number, so 0.4 gives nothing and 0.6 gives one; zero and
    // negative values give an empty text.
    const struct {
        double value;
        const char16_t* words;
    } numbers[] = {
        {1000, u"Bin"},
        {2000, u"İkiBin"},
        {1001, u"BinBir"},
        {100, u"Yüz"},
        {1000000, u"BirMilyon"},
        {0.4, u""},
        {0.6, u"Bir"},
        {215, u"İkiYüzOnBeş"},
        {-5, u""},
        {0, u""},
        {1234567891234,
         u"BirTrilyonİkiYüzOtuzDörtMilyarBeşYüzAltmışYediMilyonSekizYüzDoksanBirBinİkiYüzOtuzDört"}};
    for (const auto& n : numbers)
        EXPECT_EQ(NumberToWords(n.value), QString::fromUtf16(n.words)) << n.value;
    // AmountInWords splits lira and kuruş after rounding to two places, so 9.999 becomes ten lira
    // with an empty kuruş word.
    const struct {
        double amount;
        const char16_t* text;
    } amounts[] = {{125.5, u"YALNIZ:YüzYirmiBeşTL-ElliKR tur. "},
                   {12, u"YALNIZ:OnİkiTL-KR tur. "},
                   {9.999, u"YALNIZ:OnTL-KR tur. "}};
    for (const auto& a : amounts)
        EXPECT_EQ(AmountInWords(a.amount), QString::fromUtf16(a.text)) << a.amount;
    // BalanceSuffix prints the absolute value with (A) for negative, (B) for positive and (-) for
    // zero.
    EXPECT_EQ(BalanceSuffix(2, -1234.5), QStringLiteral("1.234,50 (A)"));
    EXPECT_EQ(BalanceSuffix(2, 1234.5), QStringLiteral("1.234,50 (B)"));
    EXPECT_EQ(BalanceSuffix(0, 0), QStringLiteral("0 (-)"));
    // formatNumber uses dots for thousands and a comma for decimals. It rounds 0.125 up to 0,13
    // and 999.5 up to 1.000, drops the sign when the result rounds to zero, and caps decimals at
    // 15.
    const struct {
        double value;
        int decimals;
        const char* text;
    } formatted[] = {
        {-1234567.891, 2, "-1.234.567,89"},
        {0.125, 2, "0,13"},
        {-0.001, 2, "0,00"},
        {0, 0, "0"},
        {999.5, 0, "1.000"},
        {-999.4, 0, "-999"},
        {100, 3, "100,000"},
        {123456, 0, "123.456"},
        {0.05, 1, "0,1"},
        {1e-7, 15, "0,000000100000000"},
        {999999999999999.0, 0, "999.999.999.999.999"}, // just below the whole-number path's limit
        {1e15, 0, "1.000.000.000.000.000"},            // past it: the decimal conversion
        {-12345678901234567.0, 0, "-12.345.678.901.234.568"},
        {1234.5, 20, "1.234,500000000000000"}, // at most 15 decimals
    };
    for (const auto& n : formatted)
        EXPECT_EQ(formatNumber(n.value, n.decimals), QString::fromLatin1(n.text))
            << n.value << " " << n.decimals;
}

TEST_F(TextReport, BalanceTextOverAllRecordsKeepsPosition) {
    exec(twoRows);
    open(all);
    // Sums both columns over every record even though the dataset sits on record 1, and leaves it
    // there; 1000+5 and 2419.25+5 give a balance of -1.419,25.
    list->setRecNo(1);
    EXPECT_EQ(BalanceText(*list, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
              QStringLiteral("Borç :1.005,00 TL  Alacak :2.424,25 TL  Bakiye :-1.419,25 TL"));
    EXPECT_EQ(list->recNo(), 1);
    // A statement with no rows gives zero for all three sums.
    open(QStringLiteral("SELECT * FROM RT WHERE 1=0"));
    EXPECT_EQ(BalanceText(*list, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
              QStringLiteral("Borç :0,00 TL  Alacak :0,00 TL  Bakiye :0,00 TL"));
}

} // namespace
