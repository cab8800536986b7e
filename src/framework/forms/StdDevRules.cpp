/*
 * Holds the rules a standard form follows without a screen. These cover the date bar's ranges,
 * state captions, conversion of a grid filter tree and sort columns into SQL, and the FORMLAR
 * definition table. The grid filter path runs from gridFilterSql to criterionSql and comparison,
 * whose value parsers throw Error with a Turkish message when a value cannot be read. The form
 * definition helpers build the first record from the form, then load it, inserting it when
 * missing. They also read a record row into a FormRecord and parse its stored label and layout
 * texts.
 */
#include "framework/forms/StdDevRules.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/forms/ListStatement.h"
#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace tavio {

// Tag 1 is today, 2 is the whole current month (daysInMonth gives its last day) and 3 is the whole
// year. Any other tag gives an empty range.
DateRange dateBarRange(int tag, const QDate& today) {
    switch (tag) {
    case 1:
        return {today, today};
    case 2:
        return {QDate(today.year(), today.month(), 1),
                QDate(today.year(), today.month(), today.daysInMonth())};
    case 3:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    default:
        return {};
    }
}

// Browse gives no text, so the status shows only the other states.
QString dataStateText(int state) {
    switch (TDDSet::State(state)) {
    case TDDSet::State::Inactive:
        return QStringLiteral("Aktif Değil");
    case TDDSet::State::Browse:
        return {};
    case TDDSet::State::Edit:
        return QStringLiteral("Düzelt");
    case TDDSet::State::Insert:
        return QStringLiteral("Yeni Kayıt");
    }
    return {};
}

// --- grid filter ---------------------------------------------------------------------------------

namespace {

// "name=value" entries as (name, value) pairs, the name trimmed; entries without a name are skipped.
QList<std::pair<QString, QString>> namedValues(const QStringList& entries) {
    QList<std::pair<QString, QString>> pairs;
    for (const QString& entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        // eq > 0 skips entries with no "=" and entries starting with "=". Only the name is
        // trimmed: " A =b " gives ("A", "b ").
        if (eq > 0) pairs.append({entry.left(eq).trimmed(), entry.mid(eq + 1)});
    }
    return pairs;
}

QString opText(FilterOp op) {
    switch (op) {
    case FilterOp::Equal:
        return QStringLiteral("=");
    case FilterOp::NotEqual:
        return QStringLiteral("<>");
    case FilterOp::Less:
        return QStringLiteral("<");
    case FilterOp::LessEqual:
        return QStringLiteral("<=");
    case FilterOp::Greater:
        return QStringLiteral(">");
    case FilterOp::GreaterEqual:
        return QStringLiteral(">=");
    case FilterOp::Like:
        return QStringLiteral("LIKE");
    case FilterOp::NotLike:
        return QStringLiteral("NOT LIKE");
    case FilterOp::Between:
        return QStringLiteral("BETWEEN");
    case FilterOp::NotBetween:
        return QStringLiteral("NOT BETWEEN");
    }
    // Reached only for a value outside the listed operators, which is then treated as equality.
    return QStringLiteral("=");
}

bool isRange(FilterOp op) { return op == FilterOp::Between || op == FilterOp::NotBetween; }

// A null value and a value whose text is empty are both blank.
bool blankValue(const QVariant& v) { return v.isNull() || variantText(v).isEmpty(); }

QString wrongValue(const TField& f, const QVariant& v, const QString& expected) {
    return f.label() + QStringLiteral(" sütununun süzgecindeki \"") + variantText(v) + QStringLiteral("\" ") +
           expected + QStringLiteral("; liste değiştirilmedi.");
}

// Tries a native date or datetime, then the user formats, then ISO on the first ten characters, so
// a text with a time after the date also parses.
QDate dateOf(const TField& f, const QVariant& v) {
    QDate d;
    if (v.metaType().id() == QMetaType::QDate) d = v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) d = v.toDateTime().date();
    if (!d.isValid()) d = parseUserDate(variantText(v));
    if (!d.isValid()) d = QDate::fromString(variantText(v).left(10), Qt::ISODate);
    if (!d.isValid()) throw Error(wrongValue(f, v, QStringLiteral("bir tarih değil (gg.aa.yyyy)")));
    return d;
}

QTime timeOf(const TField& f, const QVariant& v) {
    QTime t;
    if (v.metaType().id() == QMetaType::QTime) t = v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) t = v.toDateTime().time();
    const QString text = variantText(v).trimmed();
    for (const QString& format :
         {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm")})
        if (!t.isValid()) t = QTime::fromString(text.right(format.size()), format);
    if (!t.isValid()) throw Error(wrongValue(f, v, QStringLiteral("bir saat değil (ss:dd)")));
    return t;
}

QString numberOf(const TField& f, const QVariant& v) {
    double n = 0;
    // Only integer types parse as whole numbers here; any other numeric type accepts decimals.
    if (!parseUserNumber(variantText(v), isIntegerType(f.dataType()), &n))
        throw Error(wrongValue(f, v, QStringLiteral("bir sayı değil")));
    return SqlDialect::number(n);
}

bool booleanOf(const TField& f, const QVariant& v) {
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    const QString t = variantText(v).trimmed();
    // Both 1 and -1 count as true.
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1" || t == u"-1") return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0") return false;
    throw Error(wrongValue(f, v, QStringLiteral("Evet/Hayır değil")));
}

// Time fields shown as "HH:MM", in any letter case, are compared on their time part.
bool hhmmFormat(const TField& f) { return f.displayFormat.compare(u"HH:MM", Qt::CaseInsensitive) == 0; }

// The condition on one column (typed by f, named by column), without the outer blank.
QString comparison(const TField& f, const QString& column, const GridCriterion& c, const SqlDialect& d) {
    const QString op = opText(c.op);
    const FieldType type = f.dataType();
    if (type == FieldType::Time && hhmmFormat(f)) {
        const QTime t = timeOf(f, c.value);
        // Midnight gives no condition, so a time filter of 00:00 drops out of the filter.
        if (t == QTime(0, 0)) return {};
        return u'(' + d.timePart(column) + u' ' + op + u' ' + d.time(t) + u')';
    }
    if (isDateType(type)) {
        // Between and NotBetween take both bounds as dates from value and value2.
        if (isRange(c.op))
            return u'(' + column + u' ' + op + u' ' + d.date(dateOf(f, c.value)) + QStringLiteral(" AND ") +
                   d.date(dateOf(f, c.value2)) + u')';
        return u'(' + column + u' ' + op + u' ' + d.date(dateOf(f, c.value)) + u')';
    }
    if (type == FieldType::Boolean) {
        if (c.op != FilterOp::Equal && c.op != FilterOp::NotEqual)
            throw Error(wrongValue(f, c.value, QStringLiteral("için yalnız = ve <> kullanılabilir")));
        // Stored true may be 1 or -1: compare with zero.
        const bool wanted = booleanOf(f, c.value) == (c.op == FilterOp::Equal);
        return u'(' + column + (wanted ? QStringLiteral(" <> 0)") : QStringLiteral(" = 0)"));
    }
    if (isNumericType(type)) {
        // LIKE is refused on numbers; any other operator compares the parsed number.
        if (c.op == FilterOp::Like || c.op == FilterOp::NotLike)
            throw Error(wrongValue(f, c.value, QStringLiteral("için benzer araması yapılamaz")));
        if (isRange(c.op))
            return u'(' + column + u' ' + op + u' ' + numberOf(f, c.value) + QStringLiteral(" AND ") +
                   numberOf(f, c.value2) + u')';
        return u'(' + column + u' ' + op + u' ' + numberOf(f, c.value) + u')';
    }
    // Text: quoted, matched with Turkish letter rules.
    const QString value = variantText(c.value);
    // Text ranges are quoted directly and do not pass through textCondition.
    if (isRange(c.op))
        return u'(' + column + u' ' + op + u' ' + SqlDialect::quote(value) + QStringLiteral(" AND ") +
               SqlDialect::quote(variantText(c.value2)) + u')';
    // NOT LIKE is a LIKE condition wrapped in NOT, so the dialect's text matching still applies.
    if (c.op == FilterOp::NotLike)
        return QStringLiteral("(NOT (") + d.textCondition(column, u" LIKE ", value) + QStringLiteral("))");
    return u'(' + d.textCondition(column, QString(u' ' + op + u' '), value) + u')';
}

QString criterionSql(const GridCriterion& c, const TDDSet& ds, const SqlDialect& d) {
    const TField* f = ds.findField(c.field);
    // Unknown and calculated fields add nothing.
    if (!f || f->kind() == FieldKind::Calculated) return {};
    // Equal or NotEqual with a blank value becomes IS NULL or IS NOT NULL. Lookups test their key
    // fields, since the looked-up value is not a column of the list.
    if ((c.op == FilterOp::Equal || c.op == FilterOp::NotEqual) && blankValue(c.value)) {
        const QString column = f->kind() == FieldKind::Lookup ? f->keyFields : f->fieldName();
        return QStringLiteral(" (") + SqlDialect::bracketed(column) +
               (c.op == FilterOp::Equal ? QStringLiteral(" IS NULL)") : QStringLiteral(" IS NOT NULL)"));
    }
    if (f->kind() == FieldKind::Lookup) {
        // A lookup without a dataset or a result field adds nothing. Otherwise the list's key
        // fields must be in a subquery on the lookup table filtered by the result column.
        if (!f->lookupDataSet || f->lookupResultField.isEmpty()) return {};
        const TField* result = f->lookupDataSet->findField(f->lookupResultField);
        const QString cond =
            comparison(result ? *result : *f, SqlDialect::bracketed(f->lookupResultField), c, d);
        if (cond.isEmpty()) return {};
        return u'(' + f->keyFields + QStringLiteral(" IN (SELECT ") + f->lookupKeyFields +
               QStringLiteral(" FROM ") + f->lookupDataSet->TableNameFind() + QStringLiteral(" WHERE ") +
               cond + QStringLiteral(")) ");
    }
    const QString cond = comparison(*f, SqlDialect::bracketed(f->fieldName()), c, d);
    return cond.isEmpty() ? QString() : u' ' + cond;
}

} // namespace

// Walks the filter tree recursively. Criteria come first, then each nested list in parentheses;
// they are joined with OR or AND by orList, and the whole is wrapped in NOT when negated. Empty
// criteria and empty lists vanish instead of leaving "()" or a dangling operator.
QString gridFilterSql(const GridFilterList& filter, const TDDSet& ds, const SqlDialect& dialect) {
    QStringList parts;
    for (const GridCriterion& c : filter.criteria) {
        const QString s = criterionSql(c, ds, dialect);
        if (!s.isEmpty()) parts << s;
    }
    for (const GridFilterList& nested : filter.lists) {
        const QString s = gridFilterSql(nested, ds, dialect);
        if (!s.isEmpty()) parts << u'(' + s + u')';
    }
    if (parts.isEmpty()) return {};
    const QString joined = parts.join(filter.orList ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
    return filter.negated ? QStringLiteral("NOT (") + joined + u')' : joined;
}

QString sortOrderText(const QList<SortColumn>& columns, const TDDSet& ds) {
    QStringList names;
    for (const SortColumn& c : columns) {
        const TField* f = ds.findField(c.field);
        // Only data fields known to the dataset are kept. A ascending and B descending give "A,B
        // DESC".
        if (!f || !f->isData()) continue;
        names << f->fieldName() + (c.descending ? QStringLiteral(" DESC") : QString());
    }
    return names.join(u',');
}

// --- form definition -----------------------------------------------------------------------------

void ensureFormDefinitionTables() {
    // Needs the session to be up and to be on SQL Server; otherwise nothing runs.
    if (!FSDM || !FSDM->IsSqlServer) return;
    // Each step runs once per database, behind its guard setting.
    const auto once = [](const char* guard, const std::function<void()>& step) {
        RunOnce(*FSDM, QStringLiteral("Sistem"), QString::fromUtf8(guard), step);
    };
    // Creates the form table, the field detail table and the caption table.
    once("Formlar Tablosu Eklendi", [] {
        FSDM->CreateTableOnce(
            QStringLiteral("FORMLAR"), QStringLiteral("FORMADI"),
            QStringLiteral(
                "[FORMADI] [nvarchar] (50) NOT NULL , [CAPTION] [nvarchar] (50) NULL , [WSTATE] [smallint] "
                "NULL , [MAXKAYIT] [int] NULL , [LBASLIK] [nvarchar] (50) NULL , [KBASLIK] [nvarchar] (50) "
                "NULL , [DBASLIK] [nvarchar] (50) NULL , [LGIRIS] [smallint] NULL , [DGIRIS] [smallint] NULL "
                ", [TARIHALANI] [nvarchar] (15) NULL , [TABALAN] [nvarchar] (15) NULL , [TABGENISLIK] [int] "
                "NULL , [TABSQL] [nvarchar] (100) NULL , [TABS] [nvarchar] (150) NULL , [ETABLENAME] "
                "[nvarchar] (50) NULL , [EFILTER] [nvarchar] (150) NULL , [ECOLUMNS] [nvarchar] (100) NULL , "
                "[EORDER] [nvarchar] (15) NULL , [ZORUNLUALAN] [nvarchar] (100) NULL , [ETIKETLER] "
                "[nvarchar] (250) NULL , [ETIKETPASIF] [smallint] NULL , [RDBDDIZAYN] [ntext] NULL , "
                "[DBDDIZAYN] [ntext] NULL ) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]"));
        FSDM->CreateTableOnce(
            QStringLiteral("FORMDETAY"), QStringLiteral("FORMDETAYID"),
            QStringLiteral(
                "[FORMDETAYID] [int] IDENTITY (1, 1) NOT NULL , [FORMADI] [nvarchar] (50) NULL , [SAHIBI] "
                "[nvarchar] (50) NULL , [TABLOADI] [nvarchar] (50) NULL , [ALANADI] [nvarchar] (50) NULL , "
                "[ALANTIPI] [nvarchar] (20) NULL , [ALANUZUNLUK] [int] NULL , [ALANETIKETI] [nvarchar] (50) "
                "NULL , [ETIKETUZAKLIGI] [int] NULL , [UST] [int] NULL , [SOL] [int] NULL , [YUKSEKLIK] "
                "[int] NULL , [GENISLIK] [int] NULL , [GORUNUR] [bit] NULL , [SIRALAMA] [int] NULL , "
                "[LTABLOSQL] [nvarchar] (250) NULL , [LLISTEALANI] [nvarchar] (50) NULL , [LKEYALANI] "
                "[nvarchar] (50) NULL , [SECIMLISTESI] [ntext] NULL , [OBJEADI] [nvarchar] (50) NULL , "
                "[CLASSNAME] [nvarchar] (50) NULL , [PARENT] [nvarchar] (50) NULL ) ON [PRIMARY] "
                "TEXTIMAGE_ON [PRIMARY]"));
        FSDM->CreateTableOnce(
            QStringLiteral("LANGCAPT"), QStringLiteral("LANGID"),
            QStringLiteral(
                "[LANGID] [int] IDENTITY (1, 1) NOT NULL , [FORMNAME] [nvarchar] (50) NULL , [COMPNAME] "
                "[nvarchar] (50) NULL , [CAPTION] [nvarchar] (100) NULL , [LANG1] [nvarchar] (100) NULL , "
                "[LANG2] [nvarchar] (100) NULL , [LANG3] [nvarchar] (100) NULL , [LANG4] [nvarchar] (100) "
                "NULL , [LANG5] [nvarchar] (100) NULL ) ON [PRIMARY]"));
    });
    // Adds the window size columns read as WIDTH and HEIGHT.
    once("Formlar Tablosu Yenilendi", [] {
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR ADD WIDTH  Integer"));
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR ADD HEIGHT Integer"));
    });
    // Drops EFILTER and adds it again as nvarchar(150) NULL.
    once("Formlar Tablosu 3.Kez Yenilendi", [] {
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR DROP COLUMN EFILTER"));
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR ADD   EFILTER [nvarchar] (150)  NULL "));
    });
}

FormRecord firstFormRecord(const FormState& form, const TDDSet& list, int rowLimit) {
    FormRecord first;
    first.name = form.name;
    first.caption = form.caption;
    // Window state 2 stands for maximized and 0 for normal, the same values formRecordInsert
    // writes.
    first.windowState = form.maximized ? 2 : 0;
    first.maxRows = rowLimit;
    // The list, card and detail titles all start as the form's caption.
    first.listTitle = first.cardTitle = first.detailTitle = form.caption;
    first.listEditable = form.listEditable;
    first.detailEditable = form.detailEditable;
    first.tableName = list.eTableName;
    first.filter = list.eFilter;
    first.columns = list.eColumns;
    first.order = list.eOrder;
    first.width = form.width;
    first.height = form.height;
    first.dateField = form.dateField;
    return first;
}

// Loads the form's FORMLAR row. When that fails, it inserts the first record and tries once more.
// If the retry fails too, the first record is returned with its date field cleared.
FormRecord loadFormRecord(const FormRecord& first) {
    std::unique_ptr<TDDSet> row;
    if (!FSDM->OpenNewQuery(row, formRecordSelect(first.name))) {
        FSDM->RunSQLW(formRecordInsert(first));
        // The row is reset before the second query opens into it.
        row.reset();
        if (!FSDM->OpenNewQuery(row, formRecordSelect(first.name))) {
            FormRecord built = first;
            built.dateField.clear();
            return built;
        }
    }
    return formRecordOf(*row);
}

QList<std::pair<QString, QString>> applyFieldLabels(const FormRecord& r, TDDSet& list) {
    QList<std::pair<QString, QString>> others;
    // With labels off nothing changes. Otherwise labels naming a list field set its displayLabel,
    // and the rest are returned to the caller.
    if (r.labelsOff) return others;
    for (const auto& [component, text] : parseLabelList(r.labels)) {
        if (TField* f = list.findField(component))
            f->displayLabel = text;
        else
            others.append({component, text});
    }
    return others;
}

QString formRecordUpdate(const QString& formName, const char* column, const QString& value) {
    // The value and form name are quoted; column is inserted as given, so it must be a FORMLAR
    // column name.
    return QStringLiteral("UPDATE FORMLAR SET ") + QLatin1String(column) + u'=' + QuoteSQL(value) +
           QStringLiteral(" WHERE FORMADI=") + QuoteSQL(formName);
}

QString formRecordSelect(const QString& formName) {
    return QStringLiteral("SELECT  * FROM FORMLAR WHERE FORMADI=") + QuoteSQL(formName);
}

QString formRecordInsert(const FormRecord& r) {
    const auto q = [](const QString& s) { return QuoteSQL(s); };
    const auto n = [](double v) { return SQLFloat(v); };
    return QStringLiteral(
               "INSERT INTO FORMLAR (FORMADI, CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, "
               "LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,HEIGHT,TARIHALANI )") +
           QStringLiteral(" VALUES (") +
           QStringList{q(r.name),
                       q(r.caption),
                       n(r.windowState == 2 ? 2 : 0),
                       n(r.maxRows),
                       q(r.listTitle),
                       q(r.cardTitle),
                       q(r.detailTitle),
                       n(r.listEditable ? 1 : 0),
                       n(r.detailEditable ? 1 : 0),
                       q(r.tableName),
                       q(r.filter.left(150)),
                       q(r.columns.left(100)),
                       q(r.order.left(15)),
                       n(r.width),
                       n(r.height),
                       q(r.dateField)}
               .join(u',') +
           u')';
}

FormRecord formRecordOf(const TDDSet& row) {
    // Missing fields read as empty text; missing or null numbers read as 0.
    const auto text = [&](const char* name) {
        const TField* f = row.findField(QString::fromLatin1(name));
        return f ? f->asString() : QString();
    };
    const auto number = [&](const char* name) {
        const TField* f = row.findField(QString::fromLatin1(name));
        return f && !f->isNull() ? f->value().toInt() : 0;
    };
    FormRecord r;
    r.name = text("FORMADI");
    r.caption = text("CAPTION");
    r.windowState = number("WSTATE");
    r.maxRows = number("MAXKAYIT");
    r.listTitle = text("LBASLIK");
    r.cardTitle = text("KBASLIK");
    r.detailTitle = text("DBASLIK");
    // An editable flag is set only by exactly 1, while ETIKETPASIF turns labels off on any
    // non-zero value.
    r.listEditable = number("LGIRIS") == 1;
    r.detailEditable = number("DGIRIS") == 1;
    r.tableName = text("ETABLENAME");
    r.filter = text("EFILTER");
    r.columns = text("ECOLUMNS");
    r.order = text("EORDER");
    r.width = number("WIDTH");
    r.height = number("HEIGHT");
    r.dateField = text("TARIHALANI").trimmed();
    r.tabField = text("TABALAN").trimmed();
    r.tabWidth = number("TABGENISLIK");
    r.tabSql = text("TABSQL");
    r.tabs = text("TABS");
    r.mandatory = text("ZORUNLUALAN");
    r.labels = text("ETIKETLER");
    r.labelsOff = number("ETIKETPASIF") != 0;
    r.recordGridLayout = text("RDBDDIZAYN");
    r.detailGridLayout = text("DBDDIZAYN");
    return r;
}

QString gridLayoutText(const QList<std::pair<QString, QString>>& entries) {
    QStringList lines;
    for (const auto& [field, value] : entries)
        lines << field + u'=' + value;
    // Lines are joined with CRLF; parseGridLayout accepts CRLF or LF.
    return lines.join(QStringLiteral("\r\n"));
}

QList<std::pair<QString, QString>> parseGridLayout(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    return namedValues(text.split(lineEnd));
}

bool mandatoryByList(const QString& field, const QString& list) {
    // The field must be followed by a comma, case-insensitively. With the list "AD,SOYAD," the
    // field "AD" gives true, and a last item without a trailing comma is not found.
    return !field.isEmpty() && list.contains(field + u',', Qt::CaseInsensitive);
}

QList<std::pair<QString, QString>> parseLabelList(const QString& text) {
    // Entries are separated by ";" and empty ones are skipped.
    return namedValues(text.split(u';', Qt::SkipEmptyParts));
}

QStringList fixedTabCaptions(const QString& tabs) {
    // The all-rows tab always comes first. Given tabs are split on "," or ";", trimmed and kept
    // unless blank or containing "HEPS" in upper case. "A;B,hepsi" gives "&0 HEPSI", "A", "B".
    QStringList captions{QStringLiteral("&0 HEPSI")};
    for (const QString& t : tabs.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty() && !t.trimmed().toUpper().contains(QStringLiteral("HEPS")))
            captions << t.trimmed();
    return captions;
}

} // namespace tavio
