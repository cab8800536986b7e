/*
 * Builds report designs in code, binds them to in-memory table cursors and checks the pages the
 * engine lays out: band order, group and page totals, header reprints and page breaks. The same
 * rendered pages are also written to PDF and read back page by page. Value formatting is tested
 * against its own table of cases. Design files must read back unchanged, and foreign, damaged or
 * oversized ones must be refused with the file named. The helpers give every text a fixed vertical
 * place and every band a height of 20, which the page-break counts below depend on.
 */
#include "framework/reports/ReportEngine.h"
#include "ReportFiles.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reports/ReportFormat.h"
#include "framework/reports/TableCursor.h"
#include "framework/reportscreens/ReportOutput.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavio;

namespace {

// Places a 16-high text at x with width w and y 2. A non-empty format also marks it as a number so
// the format applies.
ReportObject text(const QString& t, double x, double w, const QString& format = {}) {
    ReportObject o;
    o.text = t;
    o.rect = QRectF(x, 2, w, 16);
    if (!format.isEmpty()) {
        o.formatKind = QStringLiteral("number");
        o.format = format;
    }
    return o;
}

// Every band is 20 high, so a page holds its printable height divided by 20 bands.
ReportBand band(BandKind kind, const QString& name, std::vector<ReportObject> objects = {}) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = 20;
    b.objects = std::move(objects);
    return b;
}

// A page whose printable height holds eleven bands of 20 units; with the page footer ten.
ReportDesign groupedDesign() {
    ReportDesign d;
    ReportPage& p = d.pages.front();
    p.widthMm = 210;
    // 230 × 25.4 / 96 mm is 230 units at 96 per inch. With zero margins, 230 / 20 = 11.5, hence
    // eleven whole bands.
    p.heightMm = 230 * 25.4 / 96;
    p.leftMm = p.topMm = p.rightMm = p.bottomMm = 0;
    ReportBand header =
        band(BandKind::Header, QStringLiteral("Header1"), {text(QStringLiteral("Ad"), 0, 100)});
    // The column header prints again on each new page, while the group header starts anew only
    // when GRUP changes.
    header.reprintOnNewPage = true;
    p.bands.push_back(header);
    ReportBand group = band(BandKind::GroupHeader, QStringLiteral("GroupHeader1"),
                            {text(QStringLiteral("Grup [frDB.\"GRUP\"]"), 0, 200)});
    group.condition = QStringLiteral("frDB.\"GRUP\"");
    p.bands.push_back(group);
    p.bands.push_back(band(BandKind::MasterData, QStringLiteral("MasterData1"),
                           {text(QStringLiteral("[frDB.\"AD\"]"), 0, 100),
                            text(QStringLiteral("[frDB.\"TUTAR\"]"), 120, 100, QStringLiteral("%2.2f"))}));
    // The group footer sums TUTAR over its group's rows and the footer over the whole list. The
    // page footer sums the rows on its own page, with no decimals.
    p.bands.push_back(
        band(BandKind::GroupFooter, QStringLiteral("GroupFooter1"),
             {text(QStringLiteral("Toplam [frDB.\"GRUP\"]: [SUM(<frDB.\"TUTAR\">,MasterData1)]"), 0, 300,
                   QStringLiteral("%2.2f"))}));
    p.bands.push_back(band(
        BandKind::Footer, QStringLiteral("Footer1"),
        {text(QStringLiteral("Genel [SUM(<frDB.\"TUTAR\">,MasterData1)]"), 0, 300, QStringLiteral("%2.2f")),
         text(QStringLiteral("[COUNT(MasterData1)] satır"), 320, 100)}));
    p.bands.push_back(
        band(BandKind::PageFooter, QStringLiteral("PageFooter1"),
             {text(QStringLiteral("Sayfa [Page#] / [TotalPages#] toplam [SUM(<frDB.\"TUTAR\">,MasterData1)]"),
                   0, 300, QStringLiteral("%2.0f"))}));
    return d;
}

TableCursor groupedRows() {
    TableCursor rows({{QStringLiteral("GRUP"), ReportFieldKind::Text},
                      {QStringLiteral("AD"), ReportFieldKind::Text},
                      {QStringLiteral("TUTAR"), ReportFieldKind::Float}});
    // Seventeen rows: A01 to A12 with TUTAR 1 to 12, then B01 to B05 with TUTAR 13 to 17.
    for (int i = 1; i <= 17; ++i) {
        const QString group = i <= 12 ? QStringLiteral("A") : QStringLiteral("B");
        const int n = i <= 12 ? i : i - 12;
        rows.addRow({group, QString(group + QString::number(n).rightJustified(2, u'0')), double(i)});
    }
    return rows;
}

TEST(ReportEngine, GroupsSumsAndPageBreaks) {
    TableCursor rows = groupedRows();
    ReportEngine engine(groupedDesign());
    engine.bind(QStringLiteral("frDB"), &rows);
    const RenderedReport r = engine.run();
    // On page 1, the header, the group header and A01 to A08 fill ten bands, and the page footer
    // takes the eleventh. Its total is 1 + … + 8 = 36.
    ASSERT_EQ(r.pages.size(), 3u);

    const QString p1 = r.pages[0].plainText(), p2 = r.pages[1].plainText(), p3 = r.pages[2].plainText();
    EXPECT_TRUE(p1.startsWith(QStringLiteral("Ad\nGrup A\nA01\n1,00\n")));
    EXPECT_TRUE(p1.contains(QStringLiteral("A08")));
    EXPECT_FALSE(p1.contains(QStringLiteral("A09")));
    EXPECT_TRUE(p1.endsWith(QStringLiteral("Sayfa 1 / 3 toplam 36")));
    // The column header comes again; the group header does not.
    EXPECT_TRUE(p2.startsWith(QStringLiteral("Ad\nA09\n")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Toplam A: 78,00\nGrup B\nB01")));
    EXPECT_TRUE(p2.contains(QStringLiteral("B03")));
    EXPECT_FALSE(p2.contains(QStringLiteral("B04")));
    EXPECT_TRUE(p2.endsWith(QStringLiteral("Sayfa 2 / 3 toplam 84"))); // 9 to 15
    // Page 3 has B04 and B05, group footer B at 13 + … + 17 = 75, the grand total 153 and the
    // count 17, then the page total 16 + 17 = 33. Each object is its own line of the plain text.
    EXPECT_EQ(p3, QStringLiteral("Ad\nB04\n16,00\nB05\n17,00\nToplam B: 75,00\nGenel 153,00\n17 satır\n"
                                 "Sayfa 3 / 3 toplam 33"));
}

// Group footers and footers with nothing to show (a list without totals) start no page of their
// own: a list whose rows fill the last page ends on it.
TEST(ReportEngine, EmptyClosingBandsStartNoPage) {
    ReportDesign d = groupedDesign();
    d.findBand(u"GroupFooter1")->objects.clear();
    d.findBand(u"Footer1")->objects.clear();
    TableCursor rows({{QStringLiteral("GRUP"), ReportFieldKind::Text},
                      {QStringLiteral("AD"), ReportFieldKind::Text},
                      {QStringLiteral("TUTAR"), ReportFieldKind::Float}});
    for (int i = 1; i <= 8; ++i) // the header, the group header and eight rows fill the page
        rows.addRow({QStringLiteral("A"), QString(QStringLiteral("A0") + QString::number(i)), double(i)});
    ReportEngine engine(d);
    engine.bind(QStringLiteral("frDB"), &rows);
    const RenderedReport r = engine.run();
    // Eight rows plus the header and the group header use ten bands, and the page footer takes the
    // eleventh. Any space given to the emptied closing bands would therefore force a second page.
    ASSERT_EQ(r.pages.size(), 1u) << r.pages.back().plainText().toStdString();
    EXPECT_TRUE(r.pages[0].plainText().endsWith(QStringLiteral("Sayfa 1 / 1 toplam 36")));
}

TEST(ReportEngine, PdfHoldsThePagesAndTheirText) {
    QTemporaryDir dir;
    TableCursor rows = groupedRows();
    ReportEngine engine(groupedDesign());
    engine.bind(QStringLiteral("frDB"), &rows);
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    // These are the same three pages as in the layout test, so the PDF must keep their count and
    // each page's text.
    exportReportPdf(engine.run(), pdf);
    ASSERT_EQ(test::pdfPageCount(pdf), 3);
    EXPECT_TRUE(test::pdfPageText(pdf, 1).contains(QStringLiteral("Grup A")));
    const QString second = test::pdfPageText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Toplam A: 78,00")));
    EXPECT_TRUE(second.contains(QStringLiteral("Sayfa 2 / 3")));
    EXPECT_TRUE(test::pdfPageText(pdf, 3).contains(QStringLiteral("Genel 153,00")));
    // A folder that cannot be written leaves nothing behind.
    EXPECT_THROW(exportReportPdf(engine.run(), dir.filePath(QStringLiteral("yok/rapor.pdf"))), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("yok/rapor.pdf"))));
}

TEST(ReportEngine, ValuesVariablesAndUnboundData) {
    ReportDesign d;
    // A design variable, a value set on the engine, a field of an unbound source, an unknown name
    // and Date all sit in one text.
    d.variables.insert(QStringLiteral("Firma"), QStringLiteral("Deneme A.Ş."));
    ReportBand title =
        band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"),
             {text(QStringLiteral("[Firma] [Baslik] [frDB2.\"X\"] [bilinmez] [Date]"), 0, 600)});
    d.pages.front().bands.push_back(title);
    ReportEngine engine(d);
    engine.setValue(QStringLiteral("Baslik"), QStringLiteral("Liste"));
    // A fixed clock keeps the Date expectation stable.
    engine.setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    const RenderedReport r = engine.run();
    ASSERT_EQ(r.pages.size(), 1u);
    // The unbound field becomes empty, leaving two spaces after Liste. The unknown name stays as
    // written, and Date prints as dd.mm.yyyy.
    EXPECT_EQ(r.pages[0].plainText(), QStringLiteral("Deneme A.Ş. Liste  [bilinmez] 13.12.2026"));
}

TEST(ReportEngine, APictureFileThatIsNoFileIsLeftEmpty) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("boru"));
    // mkfifo makes a named pipe: a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ReportDesign d;
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = QStringLiteral("Picture1");
    pic.rect = QRectF(0, 0, 40, 20);
    pic.pictureFile = fifo; // a pipe nobody writes to: reading it would wait for ever
    d.pages.front().bands.push_back(band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), {pic}));
    ReportEngine engine(d);
    const RenderedReport r = engine.run();
    ASSERT_EQ(r.pages.size(), 1u);
    ASSERT_EQ(r.pages[0].items.size(), 1u);
    // The picture object still yields one item on the page; only its image stays null.
    EXPECT_TRUE(r.pages[0].items[0].picture.isNull());
}

TEST(ReportFormat, NumbersAndDates) {
    // Decimals use a comma and thousands a dot. A negative value that rounds to zero shows no
    // sign, and a string that is no number passes through. In these date formats, mm is the month
    // while MM and nn are minutes, and a text timestamp is parsed first. An empty kind still gives
    // 2,5, and a null value gives an empty string.
    struct Case {
        QVariant value;
        const char* kind;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234.5, "number", "%2.2f", "1234,50"},
        {1234.5, "number", "%2.0f", "1235"},
        {-0.004, "number", "%2.2f", "0,00"},
        {1234567.891, "number", "###,###.##", "1.234.567,89"},
        {1234567.0, "number", "###,###.##", "1.234.567"},
        {1234.5, "number", "#,##0.00", "1.234,50"},
        {QStringLiteral("abc"), "number", "%2.2f", "abc"},
        {QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)), "datetime", "dd.mm.yyyy", "04.03.2026"},
        {QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)), "datetime", "HH:MM", "07:08"},
        {QStringLiteral("2026-03-04 07:08:09"), "datetime", "dd.mm.yyyy hh:nn", "04.03.2026 07:08"},
        {2.5, "", "", "2,5"},
        {QVariant(), "number", "%2.2f", ""},
    };
    // Each failure prints the format of its case.
    for (const Case& c : cases)
        EXPECT_EQ(formatReportValue(c.value, QLatin1String(c.kind), QLatin1String(c.format)),
                  QLatin1String(c.expected))
            << c.format;
}

TEST(ReportDesignFile, SavedDesignReadsBackTheSame) {
    QTemporaryDir dir;
    ReportDesign d = groupedDesign();
    // The SQL text holds a quote, a less-than sign and an ampersand, all of which XML must escape.
    // The picture holds raw bytes, and landscape and the group condition are checked besides the
    // whole XML.
    d.variables.insert(QStringLiteral("SQLD"), QStringLiteral("SELECT * FROM X WHERE A < 'b' & c"));
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = QStringLiteral("Picture1");
    pic.pictureData = QByteArray("\x89PNG\r\n", 6);
    d.pages.front().bands.front().objects.push_back(pic);
    d.pages.front().landscape = true;
    const QString path = dir.filePath(QStringLiteral("A.FR3"));
    d.save(path);
    const ReportDesign back = ReportDesign::load(path);
    // Matching XML shows the read kept every field the writer emits.
    EXPECT_EQ(back.toXml(), d.toXml());
    EXPECT_EQ(back.variables.value(QStringLiteral("SQLD")), d.variables.value(QStringLiteral("SQLD")));
    EXPECT_EQ(back.findObject(u"Picture1")->pictureData, pic.pictureData);
    EXPECT_TRUE(back.pages.front().landscape);
    EXPECT_EQ(back.pages.front().bands[1].condition, QStringLiteral("frDB.\"GRUP\""));
}

// Small hostile designs are refused as they are read, naming the file and the object; none of
// them may make a report run for minutes.
TEST(ReportDesignFile, DesignsBeyondTheBoundsAreRefusedNamingTheObject) {
    // design wraps the given objects in one MasterData band, optionally after variables. object
    // gives a text named Tutar whose attributes and content vary per case.
    const auto design = [](const QByteArray& objects, const QByteArray& variables = {}) -> QByteArray {
        return "<TavioReport version=\"1\">" + variables +
               "<Page name=\"Page1\" width=\"210\" height=\"297\"><Band name=\"MasterData1\" "
               "kind=\"MasterData\" height=\"20\">" +
               objects + "</Band></Page></TavioReport>";
    };
    const auto object = [](const QByteArray& attributes,
                           const QByteArray& content = "[frDB.\"TUTAR\"]") -> QByteArray {
        return "<Object kind=\"Text\" name=\"Tutar\" x=\"0\" y=\"0\" width=\"90\" height=\"16\" " +
               attributes + ">" + content + "</Object>";
    };
    QByteArray manyObjects;
    // Using <= builds MaxObjects + 1 objects and MaxVariables + 1 variables, exactly one past each
    // limit.
    for (int i = 0; i <= ReportDesign::MaxObjects; ++i)
        manyObjects += "<Object kind=\"Line\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"></Object>";
    QByteArray manyVariables;
    for (int i = 0; i <= ReportDesign::MaxVariables; ++i)
        manyVariables += "<Variable name=\"V" + QByteArray::number(i) + "\">x</Variable>";
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"precision of a billion", design(object("formatKind=\"number\" format=\"%1.999999999f\"")),
         "nesne \"Tutar\": sayı biçiminde çok fazla ondalık"},
        {"precision of a hundred thousand", design(object("formatKind=\"number\" format=\"%1.100000f\"")),
         "nesne \"Tutar\": sayı biçiminde çok fazla ondalık"},
        {"a long decimal pattern",
         design(object("formatKind=\"number\" format=\"#." + QByteArray(40, '#') + "\"")),
         "nesne \"Tutar\": sayı biçiminde çok fazla ondalık"},
        {"a date format of 80 KB",
         design(object("formatKind=\"datetime\" format=\"" + QByteArray(80 * 1024, 'd') + "\"")),
         "nesne \"Tutar\": biçim çok uzun"},
        {"a text of 1 MB", design(object({}, QByteArray(1 << 20, 'x'))), "nesne \"Tutar\": metin çok uzun"},
        {"too many objects", design(manyObjects), "\"MasterData1\" bandında: tasarımda çok fazla nesne"},
        {"too many variables", design({}, manyVariables), "çok fazla değişken"},
    };
    // Each case must throw an Error whose message starts with the file name and a space and
    // contains the expected phrase. A case that reads without error is a failure.
    for (const auto& c : cases) {
        try {
            ReportDesign::fromXml(c.bytes, QStringLiteral("KOTU.FR3"));
            ADD_FAILURE() << c.what << " was read";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("KOTU.FR3 "))) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << c.what << ": " << e.message().toStdString();
        }
    }
    // Within the bounds the same object reads and shows its value.
    const ReportDesign fine = ReportDesign::fromXml(design(object("formatKind=\"number\" format=\"%1.15f\"")),
                                                    QStringLiteral("IYI.FR3"));
    // Fifteen decimals are accepted, and the format is kept as written.
    EXPECT_EQ(fine.findObject(u"Tutar")->format, QStringLiteral("%1.15f"));
    // A format made in the program is held to the same number of decimals when shown.
    EXPECT_EQ(formatReportValue(0.5, QStringLiteral("number"), QStringLiteral("%1.999999999f")),
              QStringLiteral("0,500000000000000"));
}

TEST(ReportDesignFile, ForeignAndDamagedFilesAreRefused) {
    // Each damaged copy changes one thing in a valid design's XML: it is cut in half, given an
    // unknown band kind, given a height that is not a number, or given an unknown element before
    // the first band.
    const QByteArray good = groupedDesign().toXml();
    QByteArray truncated = good.left(good.size() / 2);
    QByteArray badKind = good;
    badKind.replace("kind=\"MasterData\"", "kind=\"Cross\"");
    QByteArray badNumber = good;
    badNumber.replace("height=\"20\"", "height=\"yirmi\"");
    QByteArray unknownElement = good;
    unknownElement.replace("<Band ", "<Script/><Band ");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"other program's XML",
         "<?xml version=\"1.0\"?><TfrxReport Version=\"4.0\"><TfrxReportPage/></TfrxReport>",
         "bu programın rapor tasarım dosyası değil"},
        {"binary", QByteArray("\x00\x01\x02TPF0\x0bTfrReport", 14),
         "bu programın rapor tasarım dosyası değil"},
        {"empty", QByteArray(), "bu programın rapor tasarım dosyası değil"},
        {"cut short", truncated, "rapor tasarımı bozuk"},
        {"unknown band", badKind, "bilinmeyen bant türü"},
        {"bad number", badNumber, "geçersiz sayı"},
        {"unknown element", unknownElement, "beklenmeyen öğe"},
        {"newer version",
         QByteArray(
             "<TavioReport version=\"9\"><Page name=\"P\" width=\"210\" height=\"297\"/></TavioReport>"),
         "desteklenmeyen sürüm"},
    };
    // These are the same two checks as in the bounds test, with X.FR3 as the file name.
    for (const auto& c : cases) {
        try {
            ReportDesign::fromXml(c.bytes, QStringLiteral("X.FR3"));
            ADD_FAILURE() << c.what << " was read";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("X.FR3 "))) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << c.what << ": " << e.message().toStdString();
        }
    }
}

} // namespace
