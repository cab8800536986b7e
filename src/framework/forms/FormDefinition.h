#pragma once
// Definition files of the standard forms: "Tnm/<first 8 characters of the form name>.Tnm" in the
// home folder, a profile file that keeps a form's list columns, mandatory fields, page titles,
// date and tab filters, print layouts and window state. The program creates and completes the
// file itself; administrators edit it in a text editor or through the form's design commands.
// Nothing here needs a screen.
//
// API summary
//   FormDefinition def(componentName, caption);       // "FGeneric" is named after its caption
//   def.path(), def.exists()
//   def.readKey(section, key, default)                 // single-key access; default written when empty
//       creation: "Gorunum"/"Ilk Form Buyuklugu (1:Normal,2:Max)"/"1", "Max"/"Açılırken Max Kayıt"/limit
//   -- show (AlanlariOku) --
//   if (def.needsColumns()) def.fillColumns(designed); // columns of the grid as designed; a file
//       without columns (also one that creation made) gets them, so every form has filter boxes
//   FormSettings s = def.read(caption, detailGridHasSource);
//       s.columns, s.mandatory, s.listReadOnly, s.dateFilter/dateField/dateFieldHasTime,
//       s.listTitle/cardTitle/detailTitle, s.tabs (field, width, sql, captions)
//   def.fillSection(kDetailColumns / kRecordDetailColumns, designed) when the section is empty,
//   def.columns(section), def.recordDetailParams()   // "Edit Buton Kolonu", "Otomatik Acilacak Kolon"
//   -- tab filter --
//   tabCaptionsFromValues(firstColumnOfRows)          // tabs of the "SQL" key
//   TabValue v = parseTabCaption(tab text); tabCondition(field, v, dialect)
//   -- design commands --
//   def.saveColumns(section, shownColumns, minWidth)  // "Form Tasarımını Kaydet" (10 list, 20 detail)
//   def.chooserLists(allFields); def.applyChosenColumns(chosen, gridWidth, labelOf)
//   columnShares(n, gridWidth)                        // the chooser's width arithmetic
//   ChooseListColumns(def, allFields, gridWidth, labelOf) // TFAlanSec.h: the whole command on TFKolonD
//   designFilePath(DesignFile, componentName, caption) // files the design commands open
//   -- printing --
//   def.recordPrintChoice()                            // "Raporlar" and "Yazdır"
//   -- generic list --
//   genericListNames(tableOrStatement)                 // component name, caption, table/statement
//   def.functions()                                    // "Fonksiyonlar": menu caption -> statement
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavio {

class SqlDialect;

// Width of a column whose width text is not a number.
inline constexpr int kDefaultColumnWidth = 30;

// Section names used by more than one reader.
inline constexpr const char* kListColumns = "Alanlar";
inline constexpr const char* kMandatoryFields = "Zorunlu Alanlar";
inline constexpr const char* kDetailColumns = "Detay Alanlar";
inline constexpr const char* kRecordDetailColumns = "Record Form Detay Alanlar";

// A column of a column section: key = field, value = title + "," + width.
struct DefinitionColumn {
    QString field;
    QString title;
    int width = kDefaultColumnWidth;
    QString widthText; // the text after the first comma (the whole value without a comma)
};

// Reads a column value: the title is the text before the first comma, the width the text after
// it (30 when that is not a whole number). A value without a comma is title and width text at
// once, so it gives width 30.
DefinitionColumn parseColumn(const QString& field, const QString& value);
QString columnValue(const QString& title, int width);

// A column of a grid as it was designed, for the first filling of a column section.
struct DesignedColumn {
    QString field;
    QString title;
    int width = kDefaultColumnWidth;
    bool required = false; // listed in "Zorunlu Alanlar" with its title
};

struct TabSettings {
    QString field;        // "Tab de kullanilacak Alan"; empty: no tab filter
    int width = 0;        // "Tab Genisligi": below 2 automatic, else pixels
    QString sql;          // "SQL": tabs are the first column of its rows
    QStringList captions; // without "SQL": "&0 HEPSI" and "&n value" for each non-empty key n
};

// What the show reads from the file.
struct FormSettings {
    bool dateFilter = false;
    QString dateField; // "TARIH" unless set
    bool dateFieldHasTime = false;
    bool listReadOnly = false;
    bool detailReadOnly = false;     // read only for a detail grid with a data source
    QStringList mandatory;           // keys of "Zorunlu Alanlar"
    QList<DefinitionColumn> columns; // "Alanlar" in file order
    QString listTitle, cardTitle, detailTitle;
    TabSettings tabs;
};

struct RecordDetailParams {
    QString editButtonColumn; // upper case
    QString autoOpenColumn;   // upper case
};

// The record print choice of "Ya&z".
struct RecordPrintChoice {
    bool available = false;     // folder and file exist; otherwise nothing is printed
    QStringList shownNames;     // keys of "Raporlar" in file order
    QStringList layouts;        // their values
    bool designedReport = true; // "Yazdır" / "FRF Dizaynı Kullan" is "1"
};

// Files the design commands open in the text editor.
enum class DesignFile {
    Definition,         // "Form Tasarım Dosyasını Aç": Tnm/<stem>.Tnm
    ListLayout,         // "Liste Çıktısı Dizaynını Göster": Tsr/<8>.Lst
    RecordLayout,       // "Kayıt Yaz Formu Dizaynı": Tsr/<8>.Rpf
    DetailListLayout,   // "Detay Listesi Rapor Dizaynı": Tsr/D<8>.Lst
    DetailRecordLayout, // "Detay Listesi Kayıt Yaz Formu ": Tsr/D<8>.Rpf
    Language            // "Dil Tasarımı": Lng/<name>.Lng
};
// Path in the home folder; the first five ask the system password first, the language file not.
QString designFilePath(DesignFile file, const QString& componentName, const QString& caption = {});
bool designFileNeedsPassword(DesignFile file);

// The name stem of a form's files: first 8 characters of the component name, or of the caption
// for "FGeneric". Path separators cannot lead out of the folder.
QString definitionStem(const QString& componentName, const QString& caption = {});

class FormDefinition {
public:
    // The "Tnm" folder is created when missing. Every call reads the file afresh, so changes
    // made meanwhile (a text editor, another form) are seen.
    explicit FormDefinition(QString componentName, QString caption = {});

    const QString& componentName() const { return m_name; }
    QString path() const;
    bool exists() const;

    // Value of a key (FSDM->ReadTnm): a missing section or key name counts as "XXX"; an empty
    // value gives the default, which is written to the file. Write failures are not reported.
    QString readKey(const QString& section, const QString& key, const QString& def);

    // True while "Alanlar" holds no column: the show then writes the grid's designed columns.
    bool needsColumns() const;
    // Writes the designed columns to "Alanlar" and the required ones to "Zorunlu Alanlar" when
    // "Alanlar" holds no column; true when it wrote.
    bool fillColumns(const QList<DesignedColumn>& designed);

    // Reads what the show applies, writing the missing defaults back. The caption is the
    // default of the three titles.
    FormSettings read(const QString& caption, bool detailGridHasSource);

    // A column section in file order.
    QList<DefinitionColumn> columns(const QString& section) const;
    // Writes the columns to an empty section; true when it wrote.
    bool fillSection(const QString& section, const QList<DesignedColumn>& designed);
    // "Edit Buton Kolonu" (default the first key of "Record Form Detay Alanlar") and
    // "Otomatik Acilacak Kolon" (default the second), upper-cased and written back.
    RecordDetailParams recordDetailParams();

    // "Form Tasarımını Kaydet": the section is replaced by the columns wider than minWidth
    // (10 for the list, 20 for detail grids); a column not written is dropped from the form.
    void saveColumns(const QString& section, const QList<DefinitionColumn>& shown, int minWidth);

    // Column chooser: right = keys of "Alanlar" in file order, left = the other fields.
    struct ChooserLists {
        QStringList left, right;
    };
    ChooserLists chooserLists(const QStringList& allFields) const;
    // Applies the chooser's right list to "Alanlar": fields no longer chosen go, those that stay
    // keep their place and title, new ones are appended in chosen order with their label; widths
    // come from columnShares. labelOf gives a new field's display label.
    void applyChosenColumns(const QStringList& chosen, int gridWidth,
                            const std::function<QString(const QString& field)>& labelOf);

    // "Raporlar" (written with "<name> Formu" = "<name>" when empty) and "Yazdır".
    RecordPrintChoice recordPrintChoice();

    // Generic list: the keys of "Fonksiyonlar" (menu captions) with their statements.
    struct Function {
        QString caption;
        QString statement;
    };
    QList<Function> functions() const;

private:
    QString m_name;
    QString m_caption;
};

// Column widths the chooser gives n chosen columns on a list grid of the given width: each but
// the last gets round((gridWidth - 39) / n), with n counted as 20 above 15 columns; the last
// gets gridWidth - the others' shares - 45 (at least the default width).
QList<int> columnShares(int n, int gridWidth);

// Tab filter.
QStringList tabCaptionsFromValues(const QStringList& values); // "&0 HEPSI", "&1 v1", "&2 v2", ...

struct TabValue {
    bool all = false;      // the "HEPSI"/"ALL" tab: no condition
    bool unquoted = false; // the caption held "::"
    QString value;
};
// Reduces a tab caption: "::" marks the value as unquoted, the accelerator prefix up to the first
// blank goes, and so does everything from "::" and from ": " on.
TabValue parseTabCaption(const QString& caption);
// The tab condition: empty for the "all" tab; a "TARIH" field compares with the date literal; an
// unquoted value that is a number is written as it is; any other value is quoted. Throws Error
// when a date tab does not hold a date.
QString tabCondition(const QString& field, const TabValue& tab, const SqlDialect& dialect);

// Generic list of a table or statement.
struct GenericListNames {
    bool statement = false; // the text holds "SELECT ": it is the command text (kept on close)
    QString tableName;      // the table (for a statement, the one after its first "FROM ")
    QString componentName;  // "F" + table name
    QString caption;        // text + " Listesi"
};
GenericListNames genericListNames(const QString& tableOrStatement);

} // namespace tavio
