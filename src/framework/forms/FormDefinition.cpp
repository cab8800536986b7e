/*
 * Reads, completes and rewrites a form's definition file through IniFile, opening the file afresh
 * in each method. The read helpers write defaults back but ignore write errors, so a file that
 * cannot be written still yields values. saveColumns and applyChosenColumns call replaceSection
 * directly and let its Error reach the caller. Column sections hold field = "title,width" entries
 * built by columnValue and parsed by parseColumn, with duplicate fields removed by nameKey. Free
 * functions build file paths, chooser widths, tab conditions and generic list names.
 */
#include "framework/forms/FormDefinition.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TurkishText.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>
#include <cmath>

namespace tavio {

namespace {

const QString kGeneral = QStringLiteral("Genel");
const QString kTitles = QStringLiteral("Başlık");
const QString kTabs = QStringLiteral("Ilk Formdaki Tab Ayarlari");
const QString kRecordDetailParams = QStringLiteral("Record Form Detay Parametreleri");
const QString kReports = QStringLiteral("Raporlar");

// Converts the header's const char* section constants into QStrings.
QString section(const char* name) { return QString::fromUtf8(name); }

// A value; when it is empty the default is written and returned.
QString readOrDefault(IniFile& ini, const QString& sec, const QString& key, const QString& def) {
    // An empty value and a missing key are treated alike: both get the default, which is written
    // to the file.
    const QString value = ini.readString(sec, key, QString());
    if (!value.isEmpty()) return value;
    try {
        ini.writeString(sec, key, def);
    } catch (const Error&) {
        // A definition file that cannot be written still gives its defaults.
    }
    return def;
}

// A value read (the default when the key is missing) and written back.
QString readWriteBack(IniFile& ini, const QString& sec, const QString& key, const QString& def) {
    // Unlike readOrDefault, an empty value that is present stays empty; the value is always
    // written back, so the key appears in the file after the first read.
    const QString value = ini.readString(sec, key, def);
    try {
        ini.writeString(sec, key, value);
    } catch (const Error&) {
    }
    return value;
}

void writeQuietly(IniFile& ini, const QString& sec, const QList<std::pair<QString, QString>>& entries) {
    try {
        ini.replaceSection(sec, entries);
    } catch (const Error&) {
    }
}

// Blank field names are skipped, and for duplicate fields under nameKey only the first is kept.
QList<std::pair<QString, QString>> entriesOf(const QList<DesignedColumn>& designed) {
    QList<std::pair<QString, QString>> entries;
    QSet<QString> seen;
    for (const DesignedColumn& c : designed) {
        if (c.field.trimmed().isEmpty() || seen.contains(nameKey(c.field))) continue;
        seen.insert(nameKey(c.field));
        entries.append({c.field, columnValue(c.title, c.width)});
    }
    return entries;
}

// Truncates to 8 characters and replaces path separators, and a stem of "." or ".." becomes "_" or
// "__". So the stem cannot name the folder or its parent, and "../x/abc" gives ".._x_abc".
QString left8(const QString& name) {
    QString stem = name.left(8);
    stem.replace(u'/', u'_');
    stem.replace(u'\\', u'_');
    if (stem == QLatin1String(".") || stem == QLatin1String("..")) stem.replace(u'.', u'_');
    return stem;
}

} // namespace

// Splits at the first comma: "Adı,120" gives title "Adı" and width 120; "Adı" gives title and
// width text "Adı" and width 30; "Adı, x" gives width 30.
DefinitionColumn parseColumn(const QString& field, const QString& value) {
    DefinitionColumn c;
    c.field = field;
    const int comma = value.indexOf(u',');
    c.title = comma < 0 ? value : value.left(comma);
    c.widthText = comma < 0 ? value : value.mid(comma + 1);
    bool ok = false;
    const int width = c.widthText.trimmed().toInt(&ok);
    c.width = ok ? width : kDefaultColumnWidth;
    return c;
}

QString columnValue(const QString& title, int width) {
    QString t = title;
    // A comma would end the title early.
    t.replace(u',', u' ');
    return t + u',' + QString::number(width);
}

QString definitionStem(const QString& componentName, const QString& caption) {
    // The name is compared without case, so "fgeneric" is also named after its caption.
    const bool generic = componentName.compare(QLatin1String("FGeneric"), Qt::CaseInsensitive) == 0;
    return left8(generic ? caption : componentName);
}

QString designFilePath(DesignFile file, const QString& componentName, const QString& caption) {
    // Only the definition file follows definitionStem; the layout files always use the first 8
    // characters of the component name, even for FGeneric.
    const QString eight = left8(componentName);
    switch (file) {
    case DesignFile::Definition:
        return homePath(QStringLiteral("Tnm/") + definitionStem(componentName, caption) +
                        QStringLiteral(".Tnm"));
    case DesignFile::ListLayout:
        return homePath(QStringLiteral("Tsr/") + eight + QStringLiteral(".Lst"));
    case DesignFile::RecordLayout:
        return homePath(QStringLiteral("Tsr/") + eight + QStringLiteral(".Rpf"));
    case DesignFile::DetailListLayout:
        return homePath(QStringLiteral("Tsr/D") + eight + QStringLiteral(".Lst"));
    case DesignFile::DetailRecordLayout:
        return homePath(QStringLiteral("Tsr/D") + eight + QStringLiteral(".Rpf"));
    case DesignFile::Language: {
        // The language file keeps the whole name, with only separators replaced.
        QString name = componentName;
        name.replace(u'/', u'_');
        name.replace(u'\\', u'_');
        return homePath(QStringLiteral("Lng/") + name + QStringLiteral(".Lng"));
    }
    }
    return {};
}

bool designFileNeedsPassword(DesignFile file) { return file != DesignFile::Language; }

// --- FormDefinition ------------------------------------------------------------------------

FormDefinition::FormDefinition(QString componentName, QString caption)
    : m_name(std::move(componentName)), m_caption(std::move(caption)) {
    ensureFolder(homePath(QStringLiteral("Tnm")));
}

QString FormDefinition::path() const { return designFilePath(DesignFile::Definition, m_name, m_caption); }

bool FormDefinition::exists() const { return QFileInfo::exists(path()); }

QString FormDefinition::readKey(const QString& sec, const QString& key, const QString& def) {
    // Without a session object the default is returned and nothing is written.
    return FSDM ? FSDM->ReadTnm(definitionStem(m_name, m_caption), sec, key, def) : def;
}

bool FormDefinition::needsColumns() const { return IniFile(path()).keys(section(kListColumns)).isEmpty(); }

bool FormDefinition::fillColumns(const QList<DesignedColumn>& designed) {
    IniFile ini(path());
    // An "Alanlar" section that already holds keys is never touched, and then "Zorunlu Alanlar" is
    // not filled either.
    if (!ini.keys(section(kListColumns)).isEmpty()) return false;
    const auto entries = entriesOf(designed);
    // When no designed column has a field name, nothing is written, mandatory fields included.
    if (entries.isEmpty()) return false;
    QList<std::pair<QString, QString>> mandatory;
    // Mandatory entries map field to title; they are not deduplicated, and those with a blank
    // field are skipped.
    for (const DesignedColumn& c : designed)
        if (c.required && !c.field.trimmed().isEmpty()) mandatory.append({c.field, c.title});
    writeQuietly(ini, section(kListColumns), entries);
    if (!mandatory.isEmpty() && ini.keys(section(kMandatoryFields)).isEmpty())
        writeQuietly(ini, section(kMandatoryFields), mandatory);
    return true;
}

FormSettings FormDefinition::read(const QString& caption, bool detailGridHasSource) {
    IniFile ini(path());
    FormSettings s;
    // Only the exact text "1" turns a flag on; any other value, "yes" included, counts as off.
    s.dateFilter = readOrDefault(ini, kGeneral, QStringLiteral("Tarih Filitresi Aktif"),
                                 QStringLiteral("0")) == QLatin1String("1");
    // The date field keys are read and written only while the filter is on; otherwise "TARIH" is
    // used and the file is left alone.
    if (s.dateFilter) {
        s.dateField = readOrDefault(ini, kGeneral, QStringLiteral("Tablodaki Tarih Alaninin Adi"),
                                    QStringLiteral("TARIH"));
        s.dateFieldHasTime =
            readOrDefault(ini, kGeneral,
                          QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
                          QStringLiteral("0")) == QLatin1String("1");
    } else {
        s.dateField = QStringLiteral("TARIH");
    }
    s.mandatory = ini.keys(section(kMandatoryFields));
    s.columns = columns(section(kListColumns));
    s.listTitle = readOrDefault(ini, kTitles, QStringLiteral("Liste Başlığı"), caption);
    s.cardTitle = readOrDefault(ini, kTitles, QStringLiteral("Kart Başlığı"), caption);
    s.detailTitle = readOrDefault(ini, kTitles, QStringLiteral("Detay Başlığı"), caption);
    s.listReadOnly = readWriteBack(ini, kGeneral, QStringLiteral("Listeden Bilgi Girilemesin"),
                                   QStringLiteral("0")) == QLatin1String("1");
    // Without a data source the detail key is neither read nor written, and detailReadOnly stays
    // false.
    if (detailGridHasSource)
        s.detailReadOnly = readWriteBack(ini, kGeneral, QStringLiteral("Detay Listeden Bilgi Girilemesin"),
                                         QStringLiteral("0")) == QLatin1String("1");

    s.tabs.field = readWriteBack(ini, kTabs, QStringLiteral("Tab de kullanilacak Alan"), QString()).trimmed();
    if (!s.tabs.field.isEmpty()) {
        // The width is written back so that the key appears in the file.
        s.tabs.width = ini.readInteger(kTabs, QStringLiteral("Tab Genisligi"), 0);
        try {
            ini.writeInteger(kTabs, QStringLiteral("Tab Genisligi"), s.tabs.width);
        } catch (const Error&) {
        }
        s.tabs.sql = ini.readString(kTabs, QStringLiteral("SQL"), QString()).trimmed();
        // With an SQL key the captions stay empty; they are then built from the query's rows with
        // tabCaptionsFromValues.
        if (s.tabs.sql.isEmpty()) {
            s.tabs.captions << QStringLiteral("&0 HEPSI");
            // Only keys "1" to "100" are looked at. Gaps are skipped, but the numbers are kept, so
            // keys 1 and 3 give "&1 a" and "&3 c".
            for (int n = 1; n <= 100; ++n) {
                const QString value = ini.readString(kTabs, QString::number(n), QString());
                if (!value.isEmpty()) s.tabs.captions << u'&' + QString::number(n) + u' ' + value;
            }
        }
    }
    return s;
}

QList<DefinitionColumn> FormDefinition::columns(const QString& sec) const {
    const IniFile ini(path());
    QList<DefinitionColumn> result;
    for (const QString& key : ini.keys(sec))
        result.append(parseColumn(key, ini.readString(sec, key, QString())));
    return result;
}

bool FormDefinition::fillSection(const QString& sec, const QList<DesignedColumn>& designed) {
    IniFile ini(path());
    // Unlike fillColumns, a filled section never gets mandatory fields.
    if (!ini.keys(sec).isEmpty()) return false;
    const auto entries = entriesOf(designed);
    if (entries.isEmpty()) return false;
    writeQuietly(ini, sec, entries);
    return true;
}

RecordDetailParams FormDefinition::recordDetailParams() {
    IniFile ini(path());
    const QStringList keys = ini.keys(section(kRecordDetailColumns));
    // The default is the key at the given position of "Record Form Detay Alanlar", or empty when
    // there are too few keys. With keys STOKKODU and MIKTAR, the edit column is STOKKODU and the
    // auto-open column MIKTAR.
    const auto param = [&](const QString& key, int defaultIndex) {
        const QString def = keys.size() > defaultIndex ? keys.at(defaultIndex) : QString();
        // The upper-cased value is written back, so later reads return it unchanged.
        const QString value = ini.readString(kRecordDetailParams, key, def).toUpper();
        try {
            ini.writeString(kRecordDetailParams, key, value);
        } catch (const Error&) {
        }
        return value;
    };
    RecordDetailParams p;
    p.editButtonColumn = param(QStringLiteral("Edit Buton Kolonu"), 0);
    p.autoOpenColumn = param(QStringLiteral("Otomatik Acilacak Kolon"), 1);
    return p;
}

void FormDefinition::saveColumns(const QString& sec, const QList<DefinitionColumn>& shown, int minWidth) {
    QList<std::pair<QString, QString>> entries;
    QSet<QString> seen;
    for (const DefinitionColumn& c : shown) {
        // Only columns strictly wider than minWidth are kept: with 10, width 10 is dropped and 11
        // stays. For duplicate fields the first is kept.
        if (c.width <= minWidth || c.field.trimmed().isEmpty() || seen.contains(nameKey(c.field))) continue;
        seen.insert(nameKey(c.field));
        entries.append({c.field, columnValue(c.title, c.width)});
    }
    IniFile ini(path());
    ini.replaceSection(sec, entries);
}

// The right list keeps file order and the left keeps the order of allFields; a field counts as
// chosen by its nameKey.
FormDefinition::ChooserLists FormDefinition::chooserLists(const QStringList& allFields) const {
    ChooserLists lists;
    lists.right = IniFile(path()).keys(section(kListColumns));
    QSet<QString> chosen;
    for (const QString& f : lists.right)
        chosen.insert(nameKey(f));
    for (const QString& f : allFields)
        if (!chosen.contains(nameKey(f))) lists.left << f;
    return lists;
}

void FormDefinition::applyChosenColumns(const QStringList& chosen, int gridWidth,
                                        const std::function<QString(const QString&)>& labelOf) {
    IniFile ini(path());
    const QString sec = section(kListColumns);
    const QList<DefinitionColumn> present = columns(sec);
    QStringList unique;
    QSet<QString> chosenKeys;
    // Blank and duplicate choices are removed before the widths are shared, so the number of
    // shares matches the number of columns written.
    for (const QString& f : chosen)
        if (!f.trimmed().isEmpty() && !chosenKeys.contains(nameKey(f))) {
            chosenKeys.insert(nameKey(f));
            unique << f;
        }
    const QList<int> shares = columnShares(int(unique.size()), gridWidth);
    QHash<QString, int> widthOf;
    for (int i = 0; i < unique.size(); ++i)
        widthOf.insert(nameKey(unique.at(i)), shares.at(i));

    // Fields that stay keep their place and title; new ones follow in chosen order.
    QList<std::pair<QString, QString>> entries;
    QSet<QString> placed;
    // Present columns not chosen again are left out. Those that stay keep their title but take
    // their new width, and every chosen key has an entry in widthOf.
    for (const DefinitionColumn& c : present) {
        const QString k = nameKey(c.field);
        if (!chosenKeys.contains(k) || placed.contains(k)) continue;
        placed.insert(k);
        entries.append({c.field, columnValue(c.title, widthOf.value(k))});
    }
    for (const QString& f : unique) {
        const QString k = nameKey(f);
        if (placed.contains(k)) continue;
        placed.insert(k);
        // Without labelOf a new column is titled with its field name.
        entries.append({f, columnValue(labelOf ? labelOf(f) : f, widthOf.value(k))});
    }
    ini.replaceSection(sec, entries);
}

RecordPrintChoice FormDefinition::recordPrintChoice() {
    RecordPrintChoice choice;
    // A missing file gives available false, and nothing is created.
    if (!exists()) return choice;
    IniFile ini(path());
    choice.available = true;
    // An empty "Raporlar" gets a default entry written. If that write fails, the fallback below
    // supplies the same pair in memory.
    if (ini.keys(kReports).isEmpty()) {
        try {
            ini.writeString(kReports, m_name + QStringLiteral(" Formu"), m_name);
        } catch (const Error&) {
        }
    }
    for (const QString& key : ini.keys(kReports)) {
        choice.shownNames << key;
        choice.layouts << ini.readString(kReports, key, QString());
    }
    if (choice.shownNames.isEmpty()) {
        choice.shownNames << m_name + QStringLiteral(" Formu");
        choice.layouts << m_name;
    }
    const QString yazdir = QStringLiteral("Yazdır");
    const QString key = QStringLiteral("FRF Dizaynı Kullan");
    QString engine = ini.readString(yazdir, key, QString());
    // A key that is present but empty gives designedReport false; only a missing key is set to "1"
    // and written.
    if (!ini.hasKey(yazdir, key)) {
        engine = QStringLiteral("1");
        try {
            ini.writeString(yazdir, key, engine);
        } catch (const Error&) {
        }
    }
    choice.designedReport = engine == QLatin1String("1");
    return choice;
}

QList<FormDefinition::Function> FormDefinition::functions() const {
    const IniFile ini(path());
    const QString sec = QStringLiteral("Fonksiyonlar");
    QList<Function> result;
    for (const QString& key : ini.keys(sec))
        result.append({key, ini.readString(sec, key, QString())});
    return result;
}

// --- free functions ------------------------------------------------------------------------

QList<int> columnShares(int n, int gridWidth) {
    QList<int> widths;
    if (n <= 0) return widths;
    // Above 15 columns the share is divided by 20, so it no longer shrinks as more columns are
    // added.
    const int parts = n > 15 ? 20 : n;
    // With n = 3 and gridWidth = 339: share = round(300 / 3) = 100, giving 100, 100, then 339 -
    // 200 - 45 = 94. std::lround rounds halves away from zero, so 30.5 gives 31.
    const int share = int(std::lround(double(gridWidth - 39) / parts));
    int sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        widths << share;
        sum += share;
    }
    // A narrow grid must not give the last column a width that drops or hides it.
    widths << std::max(gridWidth - sum - 45, kDefaultColumnWidth);
    return widths;
}

QStringList tabCaptionsFromValues(const QStringList& values) {
    QStringList captions{QStringLiteral("&0 HEPSI")};
    for (int i = 0; i < values.size(); ++i)
        captions << u'&' + QString::number(i + 1) + u' ' + values.at(i);
    return captions;
}

TabValue parseTabCaption(const QString& caption) {
    TabValue tab;
    // The "::" mark is checked on the whole caption, before the prefix is cut off.
    tab.unquoted = caption.contains(QLatin1String("::"));
    QString v = caption;
    const int blank = v.indexOf(u' ');
    if (blank >= 0) v = v.mid(blank + 1);
    // "&2 Ankara::x" gives "Ankara" marked unquoted, and "&1 10: açıklama" gives "10". A caption
    // without a blank keeps its first word.
    if (const int i = v.indexOf(QLatin1String("::")); i >= 0) v.truncate(i);
    if (const int i = v.indexOf(QLatin1String(": ")); i >= 0) v.truncate(i);
    const QString upper = v.toUpper();
    // "&0 HEPSI" reduces to "HEPSI" and is flagged as the all tab.
    tab.all = upper.startsWith(QLatin1String("HEPS")) || upper.startsWith(QLatin1String("ALL"));
    tab.value = v;
    return tab;
}

QString tabCondition(const QString& field, const TabValue& tab, const SqlDialect& dialect) {
    if (tab.all) return {};
    // The field name is trimmed and compared without case, but the condition is always written
    // with the literal name TARIH.
    if (field.trimmed().toUpper() == QLatin1String("TARIH")) {
        const QString text = tab.value.trimmed();
        QDate d;
        // The formats are tried in order, and the first valid date is used.
        for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
            d = QDate::fromString(text, QString::fromLatin1(format));
            if (d.isValid()) break;
        }
        if (!d.isValid()) throw Error(QStringLiteral("Sekmedeki değer tarih değil: ") + tab.value);
        return QStringLiteral("TARIH=") + dialect.date(d);
    }
    if (tab.unquoted) {
        bool number = false;
        tab.value.trimmed().toDouble(&number);
        // A value is written without quotes only when it holds "::" and reads as a number; an
        // unquoted value that is not a number is still quoted by the dialect.
        if (number) return field + u'=' + tab.value.trimmed();
    }
    return dialect.textCondition(field, u"=", tab.value);
}

GenericListNames genericListNames(const QString& tableOrStatement) {
    GenericListNames names;
    const QString text = tableOrStatement.trimmed();
    // Any text holding "SELECT " in any case becomes the command text; any other text is taken as
    // a table name.
    names.statement = text.toUpper().contains(QLatin1String("SELECT "));
    TDDSet probe;
    if (names.statement)
        probe.commandText = text;
    else
        probe.eTableName = text;
    QString table = probe.TableNameFind().trimmed();
    // Square brackets around the table name are removed, so "[STOK]" gives component name "FSTOK".
    if (table.startsWith(u'[') && table.endsWith(u']')) table = table.mid(1, table.size() - 2);
    names.tableName = table;
    names.componentName = u'F' + table;
    // The caption is built from the trimmed input text, not from the table, so a statement shows
    // as its whole text plus " Listesi".
    names.caption = text + QStringLiteral(" Listesi");
    return names;
}

} // namespace tavio
