/*
 * Checks designed reports from start to finish. Text list templates are parsed into columns, a
 * group and a title, then turned into report design bands. Those designs run through the
 * DesignedReports entry points against the TLIST session table. The DesignedSession fixture
 * replaces the preview, designer and print hooks in DesignedReportHooks with recorders and
 * restores them after each test. The user level decides whether a run previews at once, asks with
 * a dialog or offers to create a missing design, and the design variables SQLD, MFIELD and DFIELD
 * add detail rows.
 */
#include "framework/reportscreens/DesignedReports.h"
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "framework/reports/ListDesign.h"
#include "framework/reports/ReportDesign.h"
#include "framework/reports/TableCursor.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFRSor.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// A template head: title, column titles two lines above the detail line, and the detail tokens.
QStringList templateLines(const QStringList& tokens, const QStringList& titles, const QString& title) {
    // The title and dash lines start with one blank to match the "{" that opens the detail line,
    // so each title sits above its own token.
    QString titleLine = QStringLiteral(" "), dashLine = QStringLiteral(" "), detail = QStringLiteral("{");
    for (int i = 0; i < tokens.size(); ++i) {
        // Each title is padded to its token's width and followed by a separator blank, as in the
        // dash and detail lines.
        titleLine += titles[i].leftJustified(int(tokens[i].size()), u' ') + u' ';
        dashLine += QString(tokens[i].size(), u'-') + u' ';
        detail += tokens[i] + u' ';
    }
    // The last separator blank is removed so the closing brace follows the final token directly.
    detail.chop(1);
    detail += u'}';
    // The column titles sit two lines above the detail line, with the dash line between them. The
    // lines after the >>>>>>>>> marker hold tokens the parser must ignore: the tests expect only
    // the detail line's columns, and GRUP as the group.
    return {QStringLiteral("Kestrom                                   Tarih : [BUGUN   ]"),
            QString(),
            QStringLiteral("              ") + title,
            QString(),
            titleLine,
            dashLine,
            detail,
            QStringLiteral(">>>>>>>>>"),
            QStringLiteral("[+ADET] toplam burada okunmaz {[^YOK]}")};
}

// Field kinds for every field the templates name; the cursor has no rows, because parsing only
// needs the columns.
TableCursor listRows() {
    return TableCursor({{QStringLiteral("GRUP"), ReportFieldKind::Text},
                        {QStringLiteral("AD"), ReportFieldKind::Text},
                        {QStringLiteral("TUTAR"), ReportFieldKind::Float},
                        {QStringLiteral("ADET"), ReportFieldKind::Integer},
                        {QStringLiteral("GTARIH"), ReportFieldKind::DateTime},
                        {QStringLiteral("GSAAT"), ReportFieldKind::DateTime}});
}

TEST(ListTemplate, ColumnsTitleAndGroup) {
    const TableCursor rows = listRows();
    const QStringList tokens = {QStringLiteral("[^GRUP    ]"), QStringLiteral("[_AD                ]"),
                                QStringLiteral("[$TUTAR   ]"), QStringLiteral("[+ADET]"),
                                QStringLiteral("[~3.02  ]"),   QStringLiteral("[GTARIH:D]"),
                                QStringLiteral("[.99]")};
    const QStringList lines = templateLines(
        tokens,
        {QStringLiteral("Grup"), QStringLiteral("Adı Soyadı"), QStringLiteral("Tutar"),
         QStringLiteral("Adet"), QStringLiteral("Oran"), QStringLiteral("Giriş"), QStringLiteral("Yok")},
        QStringLiteral("MİSAFİR  LİSTESİ"));
    // The title is read from the title line, and the group field from the '^' token.
    const ListTemplateInfo info = parseListTemplate(lines, &rows);
    EXPECT_EQ(info.title, QStringLiteral("MİSAFİR  LİSTESİ"));
    EXPECT_EQ(info.groupField, QStringLiteral("GRUP"));
    const struct {
        const char* title;
        const char* field;
        bool right;
        const char* format;
        bool summed;
        bool group;
    } expected[] = {
        {"Grup", "GRUP", false, "", false, true},
        {"Adı Soyadı", "AD", false, "", false, false},
        {"Tutar", "TUTAR", true, "###,###.##", true, false},
        {"Adet", "ADET", true, "###,###", true, false},
        {"Oran", "TUTAR", true, "###,###.###", true, false},
        {"Giriş", "GTARIH", false, "", false, false},
        {"Yok", "", false, "", false, false},
    };
    // Per the table, '$' and '+' columns are right aligned and summed, with a decimal or
    // whole-number format. '_' and plain columns are neither, the '~' column takes field TUTAR
    // with three decimals, and a token that names no field gives an empty field.
    ASSERT_EQ(info.columns.size(), std::size(expected));
    for (size_t i = 0; i < info.columns.size(); ++i) {
        const DesignColumn& c = info.columns[i];
        EXPECT_EQ(c.title, QString::fromUtf8(expected[i].title)) << i;
        EXPECT_EQ(c.field, QLatin1String(expected[i].field)) << i;
        EXPECT_EQ(c.rightAlign, expected[i].right) << i;
        EXPECT_EQ(c.numberFormat, QLatin1String(expected[i].format)) << i;
        EXPECT_EQ(c.summed, expected[i].summed) << i;
        EXPECT_EQ(c.group, expected[i].group) << i;
        // A column's width is the full length of its token, brackets and padding included.
        EXPECT_EQ(c.width, tokens[int(i)].size()) << i;
    }
}

// The left edges of a band's objects, used to compare column positions between bands.
std::vector<double> xs(const ReportBand& b) {
    std::vector<double> out;
    for (const ReportObject& o : b.objects)
        out.push_back(o.rect.x());
    return out;
}

TEST(ListTemplate, DesignColumnsScaleAndBands) {
    const TableCursor rows = listRows();
    const QStringList tokens = {QStringLiteral("[^GRUP    ]"), QStringLiteral("[AD                  ]"),
                                QStringLiteral("[$TUTAR   ]"), QStringLiteral("[+ADET]"),
                                QStringLiteral("[GSAAT]")};
    const ListTemplateInfo info = parseListTemplate(
        templateLines(tokens,
                      {QStringLiteral("Grup"), QStringLiteral("Ad"), QStringLiteral("Tutar"),
                       QStringLiteral("Adet"), QStringLiteral("Saat")},
                      QStringLiteral("GELİR RAPORU")),
        &rows);
    // Starts from the built-in base design; applyListTemplate fills the bands and named objects,
    // and the three texts end up in Yetkili, Kosullar and Unvan1 below.
    ReportDesign d = builtInBaseDesign();
    applyListTemplate(d, info, &rows,
                      ListDesignTexts{QStringLiteral("ADMIN"), QStringLiteral("Tarih > 01.12.2026"),
                                      QStringLiteral("Deneme Otel")});
    int total = 0;
    for (const QString& t : tokens)
        total += int(t.size());
    // A total below 140 characters keeps the page in portrait.
    ASSERT_LT(total, 140);
    EXPECT_FALSE(d.pages.front().landscape);
    // k spreads 718 pixels, less four 3-pixel gaps between the five columns, over the token
    // characters; each column is then round(k * token length) pixels wide.
    const double k = (718.0 - 3 * 4) / total;
    const ReportBand& header = *d.findBand(u"Header1");
    ASSERT_EQ(header.objects.size(), 5u);
    double x = 0;
    // x adds up each rounded width plus the 3-pixel gap, so the expected positions use the same
    // rounding as the layout.
    for (int i = 0; i < 5; ++i) {
        const int w = int(tokens[i].size());
        EXPECT_DOUBLE_EQ(header.objects[size_t(i)].rect.x(), x) << i;
        EXPECT_DOUBLE_EQ(header.objects[size_t(i)].rect.width(), std::round(k * w)) << i;
        x += std::round(k * w) + 3;
    }
    EXPECT_EQ(header.objects[1].text, QStringLiteral("Ad"));
    EXPECT_EQ(header.objects[0].fill, QColor(128, 0, 0));
    const ReportBand& data = *d.findBand(u"MasterData1");
    // The data cells line up exactly under the header cells.
    EXPECT_EQ(xs(data), xs(header));
    EXPECT_EQ(data.objects[2].text, QStringLiteral("[frDB.\"TUTAR\"]"));
    // A '$' float column shows two decimals, right aligned. The integer ADET keeps plain text, and
    // the time column GSAAT gets an hours-and-minutes format.
    EXPECT_EQ(data.objects[2].format, QStringLiteral("%2.2f"));
    EXPECT_TRUE(data.objects[2].align & Qt::AlignRight);
    EXPECT_EQ(data.objects[3].formatKind, QString()); // integers keep their plain text
    EXPECT_EQ(data.objects[4].format, QStringLiteral("HH:MM"));
    const ReportBand& footer = *d.findBand(u"Footer1");
    // The footer holds sums only for the two summed columns, TUTAR and ADET, taken over
    // MasterData1.
    ASSERT_EQ(footer.objects.size(), 2u);
    EXPECT_EQ(footer.objects[0].text, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    // With a group field the group bands exist: the group header breaks on GRUP, GMemo shows it,
    // and the group footer holds two sums.
    EXPECT_EQ(d.findBand(u"GroupFooter1")->objects.size(), 2u);
    EXPECT_EQ(d.findBand(u"GroupHeader1")->condition, QStringLiteral("frDB.\"GRUP\""));
    EXPECT_EQ(d.findObject(u"GMemo")->text, QStringLiteral("[frDB.\"GRUP\"]"));
    // The named objects receive the title, the user after a fixed prefix, the conditions text, and
    // a two-line name block of fixed size without word wrap.
    EXPECT_EQ(d.findObject(u"Memo1")->text, QStringLiteral("GELİR RAPORU"));
    EXPECT_EQ(d.findObject(u"Yetkili")->text, QStringLiteral("Yetkili:ADMIN"));
    EXPECT_EQ(d.findObject(u"Kosullar")->text, QStringLiteral("Tarih > 01.12.2026"));
    const ReportObject* unvan = d.findObject(u"Unvan1");
    ASSERT_TRUE(unvan);
    EXPECT_EQ(unvan->text, QStringLiteral("Kestrom \nDeneme Otel"));
    EXPECT_EQ(unvan->rect.size(), QSizeF(400, 32));
    EXPECT_FALSE(unvan->wordWrap);
}

TEST(ListTemplate, WideListTurnsLandscapeAndNoGroupDropsGroupBands) {
    const TableCursor rows = listRows();
    // Each token is 72 characters long, 144 together, which is over the 140 limit.
    const QString wide(68, u' '); // "[AD" + 68 + "]" and "[$TUTAR" + 64 + "]": 144 characters
    const ListTemplateInfo info = parseListTemplate(
        templateLines(
            {QStringLiteral("[AD") + wide + u']', QStringLiteral("[$TUTAR") + QString(64, u' ') + u']'},
            {QStringLiteral("Ad"), QStringLiteral("Tutar")}, QStringLiteral("LİSTE RAPORU")),
        &rows);
    ASSERT_EQ(info.columns.size(), 2u);
    EXPECT_EQ(info.columns[0].width + info.columns[1].width, 144);
    ReportDesign d = builtInBaseDesign();
    applyListTemplate(d, info, &rows, {});
    // The landscape width of 1060, less one 3-pixel gap, is split by characters: a 72-character
    // column gets round(1057 / 144 * 72) = round(528.5) = 529 pixels.
    EXPECT_TRUE(d.pages.front().landscape);
    EXPECT_DOUBLE_EQ(d.findBand(u"Header1")->objects[0].rect.width(), std::round((1060.0 - 3) / 144 * 72));
    // Without a '^' token there is no group field, so both group bands are removed rather than
    // left empty.
    EXPECT_EQ(d.findBand(u"GroupHeader1"), nullptr);
    EXPECT_EQ(d.findBand(u"GroupFooter1"), nullptr);
    EXPECT_EQ(d.findBand(u"MasterData1")->objects.size(), 2u);
    // Only TUTAR is summed, so the footer keeps one object; with default texts Kosullar is empty.
    EXPECT_EQ(d.findBand(u"Footer1")->objects.size(), 1u);
    EXPECT_EQ(d.findObject(u"Kosullar")->text, QString());
}

class DesignedSession : public test::SessionFixture {
protected:
    // The hooks are static function objects. The fixture keeps the current ones and installs
    // recorders, so previews, designer openings and prints are captured instead of shown.
    void SetUp() override {
        SessionFixture::SetUp();
        startSession();
        exec(QStringLiteral(
            "CREATE TABLE TLIST (GRUP NVARCHAR(10), AD NVARCHAR(30), TUTAR FLOAT, ADET INTEGER)"));
        exec(QStringLiteral(
            "INSERT INTO TLIST VALUES ('A', 'Ali', 10.5, 1), ('A', 'Can', 20, 2), ('B', 'Ece', 5.25, 3)"));
        // TLIST is ordered by GRUP and then AD, so the rows come as Ali, Can, Ece, the order the
        // expected report texts use.
        list.commandText = QStringLiteral("SELECT * FROM TLIST ORDER BY GRUP, AD");
        list.open();
        savedPreview = DesignedReportHooks::preview;
        savedDesigner = DesignedReportHooks::openDesigner;
        savedPrint = DesignedReportHooks::print;
        DesignedReportHooks::preview = [this](const RenderedReport& r, const QString& caption) {
            shown.push_back(r);
            captions << caption;
        };
        DesignedReportHooks::openDesigner = [this](const QString& p) { designed << p; };
        DesignedReportHooks::print = [this](const RenderedReport& r, bool) { printed.push_back(r); };
        // The user code and full name appear in the Yetkili and YetkiliAdi objects of the reports
        // that runs produce.
        sdm->UserCode = QStringLiteral("ADMIN");
        sdm->UserFullName = QStringLiteral("Sistem Yöneticisi");
    }
    void TearDown() override {
        // The recorders capture this fixture, so the saved hooks go back before the base TearDown
        // and no later test writes into freed vectors.
        DesignedReportHooks::preview = savedPreview;
        DesignedReportHooks::openDesigner = savedDesigner;
        DesignedReportHooks::print = savedPrint;
        // The data set is closed before the session it reads from is torn down.
        list.close();
        SessionFixture::TearDown();
    }
    // A list design with the named heading objects (but no "Kosullar").
    void writeDesign(const QString& relative) {
        // The title band holds the five named objects that a run fills in; Picture1 is the only
        // picture object among them.
        ReportDesign d;
        ReportBand title;
        title.kind = BandKind::ReportTitle;
        title.name = QStringLiteral("ReportTitle1");
        title.height = 60;
        for (const char* name : {"Unvan1", "Unvan2", "Baslik", "YetkiliAdi", "Picture1"}) {
            ReportObject o;
            o.kind =
                QLatin1String(name) == QLatin1String("Picture1") ? ObjectKind::Picture : ObjectKind::Text;
            o.name = QLatin1String(name);
            o.rect = QRectF(0, 0, 100, 16);
            title.objects.push_back(o);
        }
        ReportBand data;
        data.kind = BandKind::MasterData;
        data.name = QStringLiteral("MasterData1");
        ReportObject cell;
        // One data cell prints the AD field of each master row.
        cell.text = QStringLiteral("[frDB.\"AD\"]");
        cell.rect = QRectF(0, 0, 100, 16);
        data.objects.push_back(cell);
        d.pages.front().bands = {title, data};
        // The design folder may not exist yet in the fixture home.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        d.save(path(relative));
    }
    void writeTemplate(const QString& name) {
        QDir().mkpath(path(QStringLiteral("Tsr")));
        QFile f(path(QStringLiteral("Tsr/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Templates are stored in code page 1254 with CRLF line ends, under Tsr in the fixture
        // home.
        f.write(toCp1254(templateLines({QStringLiteral("[^GRUP ]"), QStringLiteral("[AD        ]"),
                                        QStringLiteral("[$TUTAR   ]"), QStringLiteral("[+ADET]")},
                                       {QStringLiteral("Grup"), QStringLiteral("Adı"),
                                        QStringLiteral("Tutar"), QStringLiteral("Adet")},
                                       QStringLiteral("MİSAFİR LİSTESİ"))
                             .join(QStringLiteral("\r\n"))));
    }

    TDDSet list;
    // Filled by the hooks: the rendered previews and prints, the preview captions, and the paths
    // handed to the designer.
    std::vector<RenderedReport> shown, printed;
    QStringList captions, designed;
    // The earlier hook values, put back in TearDown.
    decltype(DesignedReportHooks::preview) savedPreview;
    decltype(DesignedReportHooks::openDesigner) savedDesigner;
    decltype(DesignedReportHooks::print) savedPrint;
};

TEST_F(DesignedSession, ListAsDesignedReportShowsColumnsGroupsAndSums) {
    writeTemplate(QStringLiteral("Misafir.Lst"));
    reportSession().ReportConditions = QStringLiteral("Grup A veya B");
    // The list template is turned into a designed report and previewed once.
    const DesignedRun run = PreviewListAsDesignedReport(QStringLiteral("Misafir.Lst"), &list);
    EXPECT_EQ(run.outcome, DesignedOutcome::Previewed);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].pages.size(), 1u);
    const QString text = shown[0].pages[0].plainText();
    // The expected text holds the name block, title, user and conditions, then the grid read cell
    // by cell. Group A's 10,50 and 20,00 sum to 30,50 with count 3, group B gives 5,25 and 3, and
    // the grand totals are 35,75 and 6, all with decimal commas.
    for (const char* part : {"Kestrom \nDeneme Otel", "MİSAFİR LİSTESİ", "Yetkili:ADMIN", "Grup A veya B",
                             "Grup\nAdı\nTutar\nAdet\nA\nA\nAli\n10,50\n1\nA\nCan\n20,00\n2\n30,"
                             "50\n3\nB\nB\nEce\n5,25\n3\n5,25\n3\n35,75\n6"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Running a list template writes both a base design and a design for this template under FR3.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("FR3/Sablon.FR3"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("FR3/MISAFIR.FR3"))));
    // The run uses the conditions up and then clears them.
    EXPECT_TRUE(reportSession().ReportConditions.isEmpty());
    // The generated design is kept, not overwritten.
    const QDateTime written = QFileInfo(path(QStringLiteral("FR3/MISAFIR.FR3"))).lastModified();
    // A second run keeps the existing design, so its modification time does not change.
    PreviewListAsDesignedReport(QStringLiteral("Misafir.Lst"), &list);
    EXPECT_EQ(QFileInfo(path(QStringLiteral("FR3/MISAFIR.FR3"))).lastModified(), written);
    // A design saved with an earlier run's conditions shows only those of the run, here none.
    ReportDesign saved = ReportDesign::load(path(QStringLiteral("FR3/MISAFIR.FR3")));
    ASSERT_TRUE(saved.findObject(u"Kosullar"));
    // A Kosullar text saved by an earlier run is replaced with the current conditions, which are
    // empty because the first run cleared them.
    saved.findObject(u"Kosullar")->text = QStringLiteral("Koşullar: CITARIHI 08.12..13.12");
    saved.save(path(QStringLiteral("FR3/MISAFIR.FR3")));
    shown.clear();
    PreviewListAsDesignedReport(QStringLiteral("Misafir.Lst"), &list);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].pages[0].plainText().contains(QStringLiteral("CITARIHI")));
}

TEST_F(DesignedSession, MissingTemplateIsAnError) {
    try {
        PreviewListAsDesignedReport(QStringLiteral("YOK.LST"), &list);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The message holds the full path under the home's Tsr folder.
        EXPECT_EQ(e.message(), home.path() + QStringLiteral("/Tsr/YOK.LST Form Dosyasi Bulunamadi"));
    }
    // Nothing is previewed when the template is missing.
    EXPECT_TRUE(shown.empty());
}

TEST_F(DesignedSession, LowerLevelsSeeThePreviewAtOnceAndNamedObjectsAreFilled) {
    writeDesign(QStringLiteral("FR3/Liste.FR3"));
    QDir().mkpath(path(QStringLiteral("LOGO")));
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path(QStringLiteral("LOGO/LOGO.JPG")), "JPG"));
    // Level 5 previews without asking, so no dialog or message is recorded.
    sdm->UserLevel = 5;
    sdm->StandardTitle2 = QStringLiteral("İkinci Başlık");
    reportSession().ReportTitle = QStringLiteral("Misafirler");
    reportSession().ReportConditions =
        QStringLiteral("koşul"); // the design has no "Kosullar": nothing changes
    // The named objects are filled in: Unvan1 and Unvan2 get the two title lines, Baslik the
    // report title, YetkiliAdi the user's full name, and Picture1 LOGO/LOGO.JPG. One line per data
    // row follows.
    const DesignedRun run = RunDesignedReport(QStringLiteral("Liste.FR3"), &list);
    EXPECT_EQ(run.outcome, DesignedOutcome::Previewed);
    EXPECT_TRUE(ui.records().empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pages[0].plainText(),
              QStringLiteral("Deneme Otel\nİkinci Başlık\nMisafirler\nSistem Yöneticisi\nAli\nCan\nEce"));
    const RenderedItem& picture = shown[0].pages[0].items[4];
    EXPECT_EQ(picture.picture.size(), QSize(4, 4));
    // The run uses the title and conditions up and clears them.
    EXPECT_TRUE(reportSession().ReportTitle.isEmpty());
    EXPECT_TRUE(reportSession().ReportConditions.isEmpty());

    // The older designer does not fill "YetkiliAdi".
    writeDesign(QStringLiteral("FRF/Liste.FRF"));
    // A run with the older designer previews as well, which adds a second rendered report.
    RunOldDesignedReport(QStringLiteral("Liste.FRF"), &list);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[1].pages[0].plainText().contains(QStringLiteral("Sistem Yöneticisi")));
}

TEST_F(DesignedSession, OlderDesignerOffersItsSettingsAndDictionaryEntries) {
    sdm->UserLevel = 5;
    // A setting stored in config becomes a bracketed entry for the older designer: [Bilgi Font
    // Size] renders as 9.
    sdm->WriteConfig("Fast Report", QStringLiteral("Bilgi Font Size"), "9");
    ReportDesign d;
    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 20;
    ReportObject o;
    o.text = QStringLiteral("[ 100B]/[Bilgi Font Size]/[Font-Alan Genislik Katsayisi]/[hesaplar].");
    o.rect = QRectF(0, 0, 400, 16);
    title.objects.push_back(o);
    d.pages.front().bands = {title};
    for (const char* file : {"FRF/Ayar.FRF", "FR3/Ayar.FR3"}) {
        QDir().mkpath(QFileInfo(path(QString::fromLatin1(file))).absolutePath());
        d.save(path(QString::fromLatin1(file)));
    }
    // The same design runs through both designers. The older one resolves every bracketed entry,
    // [hesaplar] to nothing, which gives the expected string.
    RunOldDesignedReport(QStringLiteral("Ayar.FRF"), &list);
    RunDesignedReport(QStringLiteral("Ayar.FR3"), &list);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].pages[0].plainText(), QStringLiteral("1111/9/10/."));
    // The newer designer has no such entries.
    EXPECT_FALSE(shown[1].pages[0].plainText().contains(QStringLiteral("1111")));
}

TEST_F(DesignedSession, HigherLevelsAreAsked) {
    writeDesign(QStringLiteral("FR3/Liste.FR3"));
    // At level 6 the user is asked before a run, through the dialog each case answers below.
    sdm->UserLevel = 6;
    const struct {
        int answer;
        DesignedOutcome outcome;
        size_t previews, designs;
    } cases[] = {
        {RSorCancel, DesignedOutcome::Cancelled, 0, 0},
        {RSorPreview, DesignedOutcome::Previewed, 1, 0},
        {RSorPrint, DesignedOutcome::Previewed, 2, 0}, // list reports preview for "&Yazdır" too
        {RSorDesign, DesignedOutcome::Designed, 2, 1},
    };
    for (const auto& c : cases) {
        QStringList buttons;
        // The handler records the dialog's button captions and answers with the case's code. shown
        // and designed are never cleared, so the expected counts add up from case to case.
        ui.answerDialog([&buttons, &c](QDialog& d) {
            for (auto* b : d.findChildren<QPushButton*>())
                buttons << b->text();
            return c.answer;
        });
        EXPECT_EQ(RunDesignedReport(QStringLiteral("Liste.FR3"), &list).outcome, c.outcome) << c.answer;
        EXPECT_EQ(buttons,
                  (QStringList{QStringLiteral("&Dizayn Et"), QStringLiteral("&Vazgeç"),
                               QStringLiteral("&Yazdır"), QStringLiteral("Raporu Ekranda &Göster")}));
        // Print also previews for list reports, so the third case brings the preview count to 2.
        EXPECT_EQ(shown.size(), c.previews);
        EXPECT_EQ(size_t(designed.size()), c.designs);
    }
    // With the filter screen open nobody is asked.
    const auto saved = DesignedReportHooks::filterScreenOpen;
    // While the filter screen hook reports it is open, the run previews without a dialog.
    DesignedReportHooks::filterScreenOpen = [] { return true; };
    EXPECT_EQ(RunDesignedReport(QStringLiteral("Liste.FR3"), &list).outcome, DesignedOutcome::Previewed);
    // The hook is restored so the following checks and later tests see the original.
    DesignedReportHooks::filterScreenOpen = saved;
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(DesignedSession, MissingListDesignIsCreatedOnlyWhenWanted) {
    sdm->UserLevel = 9;
    ui.answerNo();
    // With no design file, a level 9 user is asked; answering No creates nothing and does not open
    // the designer.
    EXPECT_EQ(RunDesignedReport(QStringLiteral("Yeni.FR3"), &list).outcome, DesignedOutcome::NotCreated);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("FR3/Yeni.FR3"))));
    EXPECT_TRUE(designed.isEmpty());
    ui.answerYes();
    // Answering Yes writes a design that loads, and opens the designer with its full path.
    EXPECT_EQ(RunDesignedReport(QStringLiteral("Yeni.FR3"), &list).outcome, DesignedOutcome::Designed);
    EXPECT_NO_THROW(ReportDesign::load(path(QStringLiteral("FR3/Yeni.FR3"))));
    EXPECT_EQ(designed, QStringList{path(QStringLiteral("FR3/Yeni.FR3"))});
    EXPECT_TRUE(ui.messages(MsgIcon::Information)
                    .contains(QStringLiteral(
                        "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")));
    EXPECT_EQ(ui.questions().first(),
              QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? "));
}

TEST_F(DesignedSession, ForeignDesignIsRefusedAndNothingShown) {
    QDir().mkpath(path(QStringLiteral("FR3")));
    QFile f(path(QStringLiteral("FR3/Eski.FR3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A design in another XML format must be rejected with an Error before anything is previewed.
    f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"4.7\"><TfrxReportPage "
            "Name=\"Page1\"/></TfrxReport>");
    f.close();
    // Level 1 previews without asking, so only the format check can stop the run.
    sdm->UserLevel = 1;
    EXPECT_THROW(RunDesignedReport(QStringLiteral("Eski.FR3"), &list), Error);
    EXPECT_TRUE(shown.empty());
}

TEST_F(DesignedSession, RecordReportsPrintDirectlyOrCreateTheirDesign) {
    sdm->UserLevel = 9;
    // Missing: created without asking, designer opened.
    EXPECT_EQ(RunDesignedRecordReport(QStringLiteral("Kayit.FR3"), {&list}, false).outcome,
              DesignedOutcome::Designed);
    // A missing record design is created, and the designer opened, without any question or
    // message.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("FR3/Kayit.FR3"))));
    EXPECT_TRUE(ui.records().empty());
    writeDesign(QStringLiteral("FRF/Kayit.FRF"));
    // With the last argument true, the older record report prints straight through the print hook.
    EXPECT_EQ(RunOldDesignedRecordReport(QStringLiteral("Kayit.FRF"), {&list}, true).outcome,
              DesignedOutcome::Printed);
    ASSERT_EQ(printed.size(), 1u);
    // With it false, the user is asked; answering print also ends as Printed.
    ui.answerDialog([](QDialog&) { return int(RSorPrint); });
    EXPECT_EQ(RunOldDesignedRecordReport(QStringLiteral("Kayit.FRF"), {&list}, false).outcome,
              DesignedOutcome::Printed);
    EXPECT_EQ(printed.size(), 2u);
}

} // namespace

namespace {

// A 200 by 16 text object at the band's origin.
ReportObject textObject(const QString& text) {
    ReportObject o;
    o.text = text;
    o.rect = QRectF(0, 0, 200, 16);
    return o;
}

ReportBand bandOf(BandKind kind, const QString& name, const QString& text) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = 18;
    // Detail bands read from frDB2, the data set the detail statement is bound to.
    if (kind == BandKind::DetailData) b.dataSet = QStringLiteral("frDB2");
    b.objects.push_back(textObject(text));
    return b;
}

} // namespace

// A list design with a detail statement: each master row is followed by its own detail rows,
// the detail sum covers them, and the branch table is there as frDB6.
TEST_F(DesignedSession, DetailStatementFollowsTheMasterRowAndBranchTableIsBound) {
    // TDETAY holds two A rows (1 and 3), one B row (2), and a C row (4) that has no master.
    exec(QStringLiteral("CREATE TABLE TDETAY (DGRUP NVARCHAR(10), DAD NVARCHAR(30), TUTAR FLOAT)"));
    exec(QStringLiteral("INSERT INTO TDETAY VALUES ('A', 'a1', 1), ('B', 'b1', 2), ('A', 'a2', 3), "
                        "('C', 'c1', 4)"));
    exec(QStringLiteral("DELETE FROM SUBELER"));
    exec(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, 'MRK', 'Merkez'), "
                        "(2, 'SHL', 'Sahil')"));
    // Branch 2 is the current one, so frDB6 gives Sahil on the title.
    sdm->DB.eSUBEID = QStringLiteral("2");
    sdm->UserLevel = 1;
    const struct {
        const char* mfield;
        const char* dfield;
        const char* expected;
        const char* message;
    } cases[] = {
        {"GRUP", "DGRUP", "Sahil\nAli 4\n a1\n a2\nCan 4\n a1\n a2\nEce 2\n b1", nullptr},
        {"", "DGRUP",
         "Sahil\nAli 10\n a1\n a2\n b1\n c1\nCan 10\n a1\n a2\n b1\n c1\nEce 10\n a1\n a2\n b1\n c1",
         "Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"},
        {"GRUP", "", nullptr, "Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"},
    };
    // Linked by GRUP = DGRUP, each master row gets only its own details: Ali and Can 1 + 3 = 4,
    // Ece 2. Without MFIELD every row gets all four details, sum 10, plus an information message.
    // Without DFIELD only the message is checked.
    for (const auto& c : cases) {
        ReportDesign d;
        // SQLD holds the detail statement; MFIELD and DFIELD name the master and detail link
        // fields.
        d.variables.insert(QStringLiteral("SQLD"), QStringLiteral("SELECT * FROM TDETAY ORDER BY DAD"));
        d.variables.insert(QStringLiteral("MFIELD"), QString::fromUtf8(c.mfield));
        d.variables.insert(QStringLiteral("DFIELD"), QString::fromUtf8(c.dfield));
        d.pages.front().bands = {
            bandOf(BandKind::ReportTitle, QStringLiteral("ReportTitle1"),
                   QStringLiteral("[frDB6.\"SUBEADI\"]")),
            bandOf(BandKind::MasterData, QStringLiteral("MasterData1"),
                   QStringLiteral("[frDB.\"AD\"] [SUM(<frDB2.\"TUTAR\">,DetailData1)]")),
            bandOf(BandKind::DetailData, QStringLiteral("DetailData1"), QStringLiteral(" [frDB2.\"DAD\"]"))};
        QDir().mkpath(path(QStringLiteral("FR3")));
        // Every case overwrites the same design file.
        d.save(path(QStringLiteral("FR3/Detay.FR3")));
        // The recorders are cleared so each case's preview and messages are checked on their own.
        shown.clear();
        ui.clear();
        RunDesignedReport(QStringLiteral("Detay.FR3"), &list);
        // Even with a link field missing, the report still previews once.
        ASSERT_EQ(shown.size(), 1u);
        if (c.expected) {
            EXPECT_EQ(shown[0].pages[0].plainText(), QString::fromUtf8(c.expected)) << c.mfield << c.dfield;
        }
        const QStringList infos = ui.messages(MsgIcon::Information);
        if (c.message) {
            EXPECT_EQ(infos, QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_TRUE(infos.isEmpty());
        }
    }
}

// The detail band keeps its data set through a save, and a link field the detail lacks is told.
TEST_F(DesignedSession, DetailLinkFieldMustExist) {
    ReportDesign d;
    // The detail statement renames its columns to G2 and A2, so DFIELD YOKALAN matches none of
    // them.
    d.variables.insert(QStringLiteral("SQLD"), QStringLiteral("SELECT GRUP AS G2, AD AS A2 FROM TLIST"));
    d.variables.insert(QStringLiteral("MFIELD"), QStringLiteral("GRUP"));
    d.variables.insert(QStringLiteral("DFIELD"), QStringLiteral("YOKALAN"));
    d.pages.front().bands = {
        bandOf(BandKind::MasterData, QStringLiteral("MasterData1"), QStringLiteral("[frDB.\"AD\"]")),
        bandOf(BandKind::DetailData, QStringLiteral("DetailData1"), QStringLiteral("[frDB2.\"A2\"]"))};
    QDir().mkpath(path(QStringLiteral("FR3")));
    d.save(path(QStringLiteral("FR3/Bag.FR3")));
    // The design is reloaded to show that the DetailData kind and frDB2 survive a save.
    const ReportDesign back = ReportDesign::load(path(QStringLiteral("FR3/Bag.FR3")));
    ASSERT_EQ(back.pages.front().bands.size(), 2u);
    EXPECT_EQ(back.pages.front().bands[1].kind, BandKind::DetailData);
    EXPECT_EQ(back.pages.front().bands[1].dataSet, QStringLiteral("frDB2"));
    // Level 1 runs at once, so the link check is what throws.
    sdm->UserLevel = 1;
    try {
        RunDesignedReport(QStringLiteral("Bag.FR3"), &list);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Detay bağlantı alanı bulunamadı : YOKALAN"));
    }
    // The error stops the run before any preview.
    EXPECT_TRUE(shown.empty());
}
