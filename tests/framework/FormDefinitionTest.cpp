/*
 * Tests FormDefinition and its free helpers, which read and write each form's INI definition file
 * under the session's Tnm directory. The fixture adds three helpers on top of SessionFixture: tnm
 * opens a definition file by stem, writeTnm seeds one with raw bytes, and values lists a section
 * as key=value strings in file order. Each test seeds or creates a file, builds a FormDefinition
 * and calls it, then checks both the returned structures and what ended up in the file. Stems are
 * cut to eight characters, so "FUyrukListe" is stored as FUyrukLi.Tnm.
 */
#include "framework/forms/FormDefinition.h"
#include "common/SessionFixture.h"
#include "framework/data/SqlDialect.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

using namespace tavio;
using tavio::test::SessionFixture;

namespace {

class FormDefinitionTest : public SessionFixture {
protected:
    // A new IniFile is built on each call, so each check reads the file after the FormDefinition
    // calls before it.
    IniFile tnm(const QString& stem) const { return IniFile(path("Tnm/" + stem + ".Tnm")); }
    // The directory is made first so a file can be seeded before any FormDefinition has created
    // Tnm. Truncate replaces any earlier file, and ASSERT_TRUE ends the helper early if the file
    // cannot be opened.
    void writeTnm(const QString& stem, const QByteArray& text) {
        QDir().mkpath(path("Tnm"));
        QFile f(path("Tnm/" + stem + ".Tnm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Keys come in the order ini.keys gives them, so comparing against a QStringList checks the
    // key order as well as the values.
    QStringList values(const QString& stem, const QString& section) const {
        const IniFile ini = tnm(stem);
        QStringList r;
        for (const QString& k : ini.keys(section))
            r << k + '=' + ini.readString(section, k, "");
        return r;
    }
};

} // namespace

TEST_F(FormDefinitionTest, FirstOpeningWritesColumnsMandatoryFieldsAndDefaults) {
    // The second argument is the caption; it later serves as the default for all three titles.
    FormDefinition def("FUyrukListe", "Uyruk Tanımları");
    EXPECT_TRUE(QDir(path("Tnm")).exists());
    // Creation reads the window and row-limit keys, which makes the file.
    EXPECT_EQ(def.readKey("Gorunum", "Ilk Form Buyuklugu (1:Normal,2:Max)", "1"), "1");
    EXPECT_EQ(def.readKey("Max", "Açılırken Max Kayıt", "1000"), "1000");
    EXPECT_TRUE(QFile::exists(path("Tnm/FUyrukLi.Tnm")));
    EXPECT_EQ(def.path(), path("Tnm/FUyrukLi.Tnm"));

    // The file exists but has no columns yet: the grid's designed columns are written.
    ASSERT_TRUE(def.needsColumns());
    // Each entry is field, title, width, mandatory. The call returns true only when it wrote
    // columns, and only the entries marked true are also written to Zorunlu Alanlar.
    EXPECT_TRUE(def.fillColumns(
        {{"KODU", "Kodu", 64, true}, {"ADI", "Uyruk Adı", 200, true}, {"ULKE", "Ülke", 120, false}}));
    EXPECT_FALSE(def.needsColumns());
    // A column value is "title,width"; the mandatory section keeps the title alone.
    EXPECT_EQ(values("FUyrukLi", "Alanlar"),
              QStringList({"KODU=Kodu,64", "ADI=Uyruk Adı,200", "ULKE=Ülke,120"}));
    EXPECT_EQ(values("FUyrukLi", "Zorunlu Alanlar"), QStringList({"KODU=Kodu", "ADI=Uyruk Adı"}));
    // A later filling leaves what is there.
    EXPECT_FALSE(def.fillColumns({{"X", "X", 10, true}}));

    // No Genel keys exist yet, so every value here is a default, including the date field TARIH.
    const FormSettings s = def.read("Uyruk Tanımları", false);
    EXPECT_FALSE(s.dateFilter);
    EXPECT_EQ(s.dateField, "TARIH");
    EXPECT_FALSE(s.listReadOnly);
    EXPECT_EQ(s.mandatory, QStringList({"KODU", "ADI"}));
    ASSERT_EQ(s.columns.size(), 3);
    EXPECT_EQ(s.columns[1].field, "ADI");
    EXPECT_EQ(s.columns[1].title, "Uyruk Adı");
    EXPECT_EQ(s.columns[1].width, 200);
    EXPECT_EQ(s.listTitle, "Uyruk Tanımları");
    EXPECT_TRUE(s.tabs.field.isEmpty());
    EXPECT_TRUE(s.tabs.captions.isEmpty());

    // The defaults are in the file now, so it documents the effective settings.
    EXPECT_EQ(values("FUyrukLi", "Genel"),
              QStringList({"Tarih Filitresi Aktif=0", "Listeden Bilgi Girilemesin=0"}));
    EXPECT_EQ(values("FUyrukLi", "Başlık"),
              QStringList({"Liste Başlığı=Uyruk Tanımları", "Kart Başlığı=Uyruk Tanımları",
                           "Detay Başlığı=Uyruk Tanımları"}));
    // The tab field key is written with an empty value, which reads back as no tabs.
    EXPECT_EQ(values("FUyrukLi", "Ilk Formdaki Tab Ayarlari"), QStringList({"Tab de kullanilacak Alan="}));
    EXPECT_EQ(values("FUyrukLi", "Gorunum"), QStringList({"Ilk Form Buyuklugu (1:Normal,2:Max)=1"}));
}

TEST_F(FormDefinitionTest, ReadsDateFilterTitlesAndTabsAsWritten) {
    // The seeded file uses CRLF line ends and leaves out Liste Başlığı and some Genel keys, so
    // read mixes file values with defaults.
    writeTnm("FCin", "[Genel]\r\n"
                     "Tarih Filitresi Aktif=1\r\n"
                     "Tablodaki Tarih Alaninin Adi=CITARIHI\r\n"
                     "Listeden Bilgi Girilemesin=1\r\n"
                     "[Alanlar]\r\n"
                     "ODANO=Oda,60\r\n"
                     "MADI1=Misafir Adı\r\n"
                     "[Başlık]\r\n"
                     "Kart Başlığı=Konaklama\r\n"
                     "Detay Başlığı=Oda :ODANO\r\n"
                     "[Ilk Formdaki Tab Ayarlari]\r\n"
                     "Tab de kullanilacak Alan=DURUM\r\n"
                     "Tab Genisligi=80\r\n"
                     "3=2: Çıkışlar\r\n"
                     "1=1:: Konaklayanlar\r\n"
                     "7=\r\n");
    FormDefinition def("FCin", "Konaklayanlar");
    // Here read also writes the time flag and the detail read-only key as 0; the Genel section in
    // the previous test got neither.
    const FormSettings s = def.read("Konaklayanlar", true);
    EXPECT_TRUE(s.dateFilter);
    EXPECT_EQ(s.dateField, "CITARIHI");
    EXPECT_FALSE(s.dateFieldHasTime);
    EXPECT_TRUE(s.listReadOnly);
    EXPECT_FALSE(s.detailReadOnly);
    ASSERT_EQ(s.columns.size(), 2);
    EXPECT_EQ(s.columns[1].title, "Misafir Adı");
    EXPECT_EQ(s.columns[1].width, 30);
    // Liste Başlığı is missing from the file, so the title passed to read is used.
    EXPECT_EQ(s.listTitle, "Konaklayanlar");
    EXPECT_EQ(s.cardTitle, "Konaklama");
    EXPECT_EQ(s.detailTitle, "Oda :ODANO");
    EXPECT_EQ(s.tabs.field, "DURUM");
    EXPECT_EQ(s.tabs.width, 80);
    // Tabs follow the key numbers; empty keys give none.
    EXPECT_EQ(s.tabs.captions, QStringList({"&0 HEPSI", "&1 1:: Konaklayanlar", "&3 2: Çıkışlar"}));
    EXPECT_EQ(tnm("FCin").readString("Genel", "Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor", "?"),
              "0");
    EXPECT_EQ(tnm("FCin").readString("Genel", "Detay Listeden Bilgi Girilemesin", "?"), "0");
    // The file keeps its line ends.
    EXPECT_TRUE(tnm("FCin").usesCrLf());
}

// The title is the text before the first comma and the width is the text after it, trimmed; a
// width that does not parse as an integer becomes 30.
TEST_F(FormDefinitionTest, ColumnValuesGiveTitleAndWidth) {
    struct Case {
        const char* value;
        const char* title;
        int width;
    } cases[] = {
        {"Adı,120", "Adı", 120},
        {"Adı Soyadı, 80 ", "Adı Soyadı", 80},
        {"Adı", "Adı", 30},            // no comma: the whole value is also the width text
        {"Adı,geniş", "Adı", 30},      // a width that is not a number
        {"Adı, Soyadı,90", "Adı", 30}, // a title is cut at its comma
        {",45", "", 45},
    };
    for (const Case& c : cases) {
        const DefinitionColumn col = parseColumn("ADI", QString::fromUtf8(c.value));
        EXPECT_EQ(col.title, QString::fromUtf8(c.title)) << c.value;
        EXPECT_EQ(col.width, c.width) << c.value;
    }
    // widthText keeps the raw width text, which is the whole value when there is no comma.
    EXPECT_EQ(parseColumn("ADI", "Adı").widthText, "Adı");
    // columnValue turns each comma in a title into a space so the value parses back to one title:
    // "Adı, Soyadı" becomes "Adı  Soyadı".
    EXPECT_EQ(columnValue("Adı, Soyadı", 90), "Adı  Soyadı,90");
}

// All cases fit share = round((gridWidth − 39) / n), with n taken as 20 above 15, and last =
// gridWidth − 39 − (n − 1)·share − 6, raised to 30 in the narrow case. For example, 600 pixels and
// 2 columns give round(561 / 2) = 281 and 561 − 281 − 6 = 274.
TEST_F(FormDefinitionTest, ColumnChooserSharesTheGridWidth) {
    struct Case {
        int n, gridWidth;
        QList<int> widths;
    } cases[] = {
        {1, 800, {755}},
        {2, 600, {281, 274}},                 // round(561 / 2) = 281 (280.5)
        {4, 800, {190, 190, 190, 185}},       // round(761 / 4) = 190
        {15, 800, QList<int>(14, 51) << 41},  // round(761 / 15) = 51
        {16, 800, QList<int>(15, 38) << 185}, // above 15 a share is that of 20 columns
        {3, 100, {20, 20, 30}},               // the last keeps a usable width
        {0, 800, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnShares(c.n, c.gridWidth), c.widths) << c.n << " columns on " << c.gridWidth;
}

TEST_F(FormDefinitionTest, ColumnChooserKeepsPlacesAndAppendsNewFields) {
    writeTnm("FMisafir",
             "[Alanlar]\nMID=No,50\nADI=Adı,100\nSOYADI=Soyadı,100\n[Zorunlu Alanlar]\nADI=Adı\n");
    // The right list is the fields already in Alanlar, in file order; the left list is the offered
    // fields that are not there, in the order given.
    FormDefinition def("FMisafir");
    const auto lists = def.chooserLists({"MID", "ADI", "SOYADI", "UYRUK", "DTARIHI"});
    EXPECT_EQ(lists.right, QStringList({"MID", "ADI", "SOYADI"}));
    EXPECT_EQ(lists.left, QStringList({"UYRUK", "DTARIHI"}));

    // Reordered and extended: SOYADI, UYRUK, ADI on a 600 pixel grid (share 187, last 181).
    def.applyChosenColumns({"SOYADI", "UYRUK", "ADI"}, 600,
                           [](const QString& f) { return f == "UYRUK" ? QStringLiteral("Uyruğu") : f; });
    // Widths follow the chosen order (SOYADI and UYRUK 187, ADI last with 181). Kept fields stay
    // at their old places, a new field is appended with the title from the callback, and MID,
    // which was not chosen, is removed.
    EXPECT_EQ(values("FMisafir", "Alanlar"),
              QStringList({"ADI=Adı,181", "SOYADI=Soyadı,187", "UYRUK=Uyruğu,187"}));
    // Other sections are untouched.
    EXPECT_EQ(values("FMisafir", "Zorunlu Alanlar"), QStringList({"ADI=Adı"}));
}

// The last argument is a minimum width: a column only as wide as it is dropped, so 10 goes at 10
// and 11 stays, and 20 goes at 20 and 21 stays.
TEST_F(FormDefinitionTest, SavingTheDesignDropsNarrowColumns) {
    FormDefinition def("FMisafir");
    def.saveColumns("Alanlar", {{"MID", "No", 10, ""}, {"ADI", "Adı", 11, ""}, {"SOYADI", "Soyadı", 140, ""}},
                    10);
    EXPECT_EQ(values("FMisafir", "Alanlar"), QStringList({"ADI=Adı,11", "SOYADI=Soyadı,140"}));
    def.saveColumns("Detay Alanlar", {{"TUTAR", "Tutar", 20, ""}, {"ACIKLAMA", "Açıklama", 21, ""}}, 20);
    EXPECT_EQ(values("FMisafir", "Detay Alanlar"), QStringList({"ACIKLAMA=Açıklama,21"}));
    // The list is saved again with fewer columns: the section is replaced, not added to.
    def.saveColumns("Alanlar", {{"SOYADI", "Soyadı", 90, ""}}, 10);
    EXPECT_EQ(values("FMisafir", "Alanlar"), QStringList({"SOYADI=Soyadı,90"}));
    // Only the two column sections exist, so this one-argument construction and saveColumns added
    // no Gorunum or Max keys to the new file.
    EXPECT_EQ(tnm("FMisafir").sections(), QStringList({"Alanlar", "Detay Alanlar"}));
}

TEST_F(FormDefinitionTest, DetailSectionsAndTheirParameters) {
    FormDefinition def("FRezervasyon");
    // fillSection works like fillColumns on a named section: it writes once and returns false once
    // the section has entries.
    EXPECT_TRUE(def.fillSection("Record Form Detay Alanlar",
                                {{"odatipi", "Oda Tipi", 90, false}, {"uyruk", "Uyruk", 80, false}}));
    EXPECT_FALSE(def.fillSection("Record Form Detay Alanlar", {{"X", "X", 90, false}}));
    // Both parameters come out as the two filled fields, upper-cased, and they are stored in their
    // own section.
    const RecordDetailParams p = def.recordDetailParams();
    EXPECT_EQ(p.editButtonColumn, "ODATIPI");
    EXPECT_EQ(p.autoOpenColumn, "UYRUK");
    EXPECT_EQ(values("FRezerva", "Record Form Detay Parametreleri"),
              QStringList({"Edit Buton Kolonu=ODATIPI", "Otomatik Acilacak Kolon=UYRUK"}));
    ASSERT_EQ(def.columns("Record Form Detay Alanlar").size(), 2);
}

// A value before "::" is written bare when it is a number and quoted otherwise; a single ":" also
// ends the value; without a colon the whole text is the value. "HEPSI" and "All" give no
// condition, and date values are reordered for each dialect.
TEST_F(FormDefinitionTest, TabCaptionsBecomeConditions) {
    // Text values go through the dialect's text comparison (Turkish-aware on SQLite): textValue
    // names the value it gets; numbers and dates are written as they are.
    struct Case {
        const char* field;
        const char* caption;
        const char* sqlServer;
        const char* textValue; // nullptr: the SQLite text is the SQL Server one
    } cases[] = {
        {"DURUM", "&1 5:: Beşli", "DURUM=5", nullptr},
        {"DURUM", "&1 5::Beşli", "DURUM=5", nullptr},
        {"SEHIR", "&3 ANKARA: Başkent", "SEHIR='ANKARA'", "ANKARA"},
        {"SEHIR", "&2 İZMİR", "SEHIR='İZMİR'", "İZMİR"},
        {"SEHIR", "&0 HEPSI", "", nullptr},
        {"SEHIR", "&4 All", "", nullptr},
        {"TARIH", "&1 10.12.2026", "TARIH='12.10.2026'", nullptr},
        // Values from the file or from table rows cannot change the statement.
        {"SOYADI", "&2 O'NEIL", "SOYADI='O''NEIL'", "O'NEIL"},
        {"DURUM", "&5 1 OR 1=1:: Hepsi", "DURUM='1 OR 1=1'", "1 OR 1=1"},
        {"DURUM", "&6 1;DELETE FROM CIN::", "DURUM='1;DELETE FROM CIN'", "1;DELETE FROM CIN"},
    };
    for (const Case& c : cases) {
        const TabValue tab = parseTabCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(tabCondition(c.field, tab, SqlDialect::sqlServer()), QString::fromUtf8(c.sqlServer))
            << c.caption;
        // With no text value, the SQLite expectation is the SQL Server text with the date literal
        // in year-month-day form.
        const QString sqlite = c.textValue
                                   ? SqlDialect::sqlite().textCondition(QString::fromUtf8(c.field), u"=",
                                                                        QString::fromUtf8(c.textValue))
                                   : QString::fromUtf8(c.sqlServer).replace("'12.10.2026'", "'2026-12-10'");
        EXPECT_EQ(tabCondition(c.field, tab, SqlDialect::sqlite()), sqlite) << c.caption;
    }
    // On TARIH a value that is not a date throws Error instead of producing a condition.
    EXPECT_THROW(tabCondition("TARIH", parseTabCaption("&1 yarın"), SqlDialect::sqlite()), Error);
    // Values are numbered from 1 after the leading "&0 HEPSI" entry.
    EXPECT_EQ(tabCaptionsFromValues({"A: Ana", "B"}), QStringList({"&0 HEPSI", "&1 A: Ana", "&2 B"}));
}

TEST_F(FormDefinitionTest, NamesOfFilesAndGenericLists) {
    // The stem is the first eight characters of the name. For FGeneric the caption is used
    // instead, slashes become underscores, and a bare ".." becomes "__".
    EXPECT_EQ(definitionStem("FMisafirGrup"), "FMisafir");
    EXPECT_EQ(definitionStem("FGeneric", "Uyruk Listesi"), "Uyruk Li");
    EXPECT_EQ(definitionStem("F../../x"), "F.._.._x");
    EXPECT_EQ(definitionStem(".."), "__");

    // Only the language file uses the full name and needs no password. The other files use the
    // stem, and the detail layouts add a "D" prefix.
    struct FileCase {
        DesignFile file;
        const char* relative;
        bool password;
    } files[] = {
        {DesignFile::Definition, "Tnm/FMisafir.Tnm", true},
        {DesignFile::ListLayout, "Tsr/FMisafir.Lst", true},
        {DesignFile::RecordLayout, "Tsr/FMisafir.Rpf", true},
        {DesignFile::DetailListLayout, "Tsr/DFMisafir.Lst", true},
        {DesignFile::DetailRecordLayout, "Tsr/DFMisafir.Rpf", true},
        {DesignFile::Language, "Lng/FMisafirGrup.Lng", false},
    };
    for (const FileCase& c : files) {
        EXPECT_EQ(designFilePath(c.file, "FMisafirGrup"), path(c.relative)) << c.relative;
        EXPECT_EQ(designFileNeedsPassword(c.file), c.password) << c.relative;
    }

    // A plain table name is used as is; for a SELECT the table after FROM is taken, with brackets
    // removed. The component name is "F" plus the upper-cased table, and the caption appends "
    // Listesi".
    struct ListCase {
        const char* text;
        bool statement;
        const char* table;
        const char* component;
        const char* stem;
    } lists[] = {
        {"CRMSORU", false, "CRMSORU", "FCRMSORU", "FCRMSORU"},
        {"MISAFIRGRUP", false, "MISAFIRGRUP", "FMISAFIRGRUP", "FMISAFIR"},
        {"SELECT * FROM [UYRUK] WHERE KODU<>''", true, "UYRUK", "FUYRUK", "FUYRUK"},
        {"select ADI from ACENTA order by ADI", true, "ACENTA", "FACENTA", "FACENTA"},
    };
    // Each key in Fonksiyonlar is a caption and its value is the statement to run; the component
    // name FCRMSORU leads to Tnm/FCRMSORU.Tnm.
    IniFile(path("Tnm/FCRMSORU.Tnm"))
        .writeString("Fonksiyonlar", "Boşları Sil", "DELETE FROM CRMSORU WHERE SORU IS NULL");
    const auto functions = FormDefinition(genericListNames("CRMSORU").componentName).functions();
    ASSERT_EQ(functions.size(), 1);
    EXPECT_EQ(functions[0].caption, "Boşları Sil");
    EXPECT_EQ(functions[0].statement, "DELETE FROM CRMSORU WHERE SORU IS NULL");

    for (const ListCase& c : lists) {
        const GenericListNames n = genericListNames(c.text);
        EXPECT_EQ(n.statement, c.statement) << c.text;
        EXPECT_EQ(n.tableName, c.table) << c.text;
        EXPECT_EQ(n.componentName, c.component) << c.text;
        EXPECT_EQ(n.caption, QString(c.text) + " Listesi");
        EXPECT_EQ(definitionStem(n.componentName), c.stem) << c.text;
    }
}

TEST_F(FormDefinitionTest, RecordPrintChoiceFromReportsSection) {
    // The object is built before the file exists and still sees it later, so recordPrintChoice
    // reads the file on each call.
    FormDefinition def("FMisafir");
    // Without a file nothing is printed.
    EXPECT_FALSE(def.recordPrintChoice().available);

    writeTnm("FMisafir", "[Alanlar]\nADI=Adı,100\n");
    // With no Raporlar section, the one choice is "<stem> Formu" with the stem as its layout, and
    // the FRF key is written as 1.
    RecordPrintChoice one = def.recordPrintChoice();
    EXPECT_TRUE(one.available);
    EXPECT_EQ(one.shownNames, QStringList({"FMisafir Formu"}));
    EXPECT_EQ(one.layouts, QStringList({"FMisafir"}));
    EXPECT_TRUE(one.designedReport);
    EXPECT_EQ(tnm("FMisafir").readString("Yazdır", "FRF Dizaynı Kullan", "?"), "1");

    IniFile ini = tnm("FMisafir");
    ini.writeString("Raporlar", "Kayıt Kartı", "MisKart");
    ini.writeString("Yazdır", "FRF Dizaynı Kullan", "0");
    // Raporlar entries are appended with the key as the shown name and the value as the layout,
    // and designedReport follows the Yazdır key that was set to 0.
    const RecordPrintChoice two = def.recordPrintChoice();
    EXPECT_EQ(two.shownNames, QStringList({"FMisafir Formu", "Kayıt Kartı"}));
    EXPECT_EQ(two.layouts, QStringList({"FMisafir", "MisKart"}));
    EXPECT_FALSE(two.designedReport);
}
