/*
 * Translates the texts typed into column filter boxes into SQL conditions and builds the list's
 * SELECT from them and the dataset's statement properties. A filter text may start with an
 * operator; the rest is parsed by the field's type. Numbers and dates are parsed before they reach
 * SQL, and text goes through the dialect. A text that cannot be read throws Error and leaves the
 * list unchanged. build joins all conditions, decides the row limit and appends the ordering.
 */
#include "framework/forms/ListStatement.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TField.h"
#include "framework/data/TurkishOrder.h"
#include "platform/Errors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace tavio {

namespace {

// The message names the column's label, the text exactly as typed and what was expected.
QString untranslatable(const TField& f, const QString& text, const QString& expected) {
    return f.label() + QStringLiteral(" sütununa yazılan \"") + text + QStringLiteral("\" ") + expected +
           QStringLiteral("; liste değiştirilmedi.");
}

// Booleans count as whole numbers, so they are parsed through toLongLong like integers.
bool isWholeNumberType(FieldType t) { return isIntegerType(t) || t == FieldType::Boolean; }

} // namespace

// A whole or decimal number typed with "," or "." as decimal separator.
bool parseUserNumber(const QString& text, bool whole, double* out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    // A whole number takes no decimal separator, so "3,5" fails here.
    if (whole) {
        const qlonglong v = t.toLongLong(&ok);
        *out = double(v);
        return ok;
    }
    // For decimals a comma is read as a point: "3,5" gives 3.5. The isfinite check rejects texts
    // such as "inf".
    t.replace(u',', u'.');
    const double v = t.toDouble(&ok);
    *out = v;
    return ok && std::isfinite(v);
}

QDate parseUserDate(const QString& text) {
    QString t = text.trimmed();
    // Slashes and dashes become dots, so both separators reach the same two formats; the second
    // accepts one-digit day and month.
    t.replace(u'/', u'.').replace(u'-', u'.');
    for (const QString& f : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid()) return d;
    }
    return {};
}

ListStatement::ListStatement(const SqlDialect& dialect) : m_dialect(dialect) {}

// Strips a leading comparison operator from value and returns it padded with blanks, e.g. "<>ab"
// gives " <> " and leaves "ab". Two-character operators are tried first so ">=" is not read as
// ">". No operator gives an empty text.
QString ListStatement::operatorAndValue(QString* value) const {
    QString op;
    for (const char* pair : {">=", "<=", "<>"}) {
        if (value->startsWith(QLatin1String(pair))) {
            op = u' ' + QLatin1String(pair) + u' ';
            value->remove(0, 2);
            break;
        }
    }
    if (!value->isEmpty() && (value->front() == u'<' || value->front() == u'=' || value->front() == u'>')) {
        op = u' ' + value->front() + u' ';
        value->remove(0, 1);
    }
    return op;
}

QString ListStatement::dataCondition(const TField& f, const QString& column, const QString& text) const {
    QString value = text;
    QString op = operatorAndValue(&value);
    const FieldType type = f.dataType();
    // Numbers default to equality: ">100" gives the column, " > " and 100 as written by
    // SqlDialect::number.
    if (isNumericType(type)) {
        double n = 0;
        if (!parseUserNumber(value, isWholeNumberType(type), &n))
            throw Error(untranslatable(f, text, QStringLiteral("bir sayı değil")));
        if (op.isEmpty()) op = QStringLiteral(" = ");
        return column + u' ' + op + SqlDialect::number(n);
    }
    if (type == FieldType::Date || type == FieldType::DateTime) {
        if (op.isEmpty()) op = QStringLiteral(" = ");
        const QString v = value.trimmed();
        // Values of at most five characters are read as "d.M" (that day of the current year at
        // midnight) or "H:mm" (that time on the fixed base day used here).
        if (v.size() <= 5) {
            // A short value is a day and month of this year, or a time of day.
            QDateTime dt;
            const QDate d = QDate::fromString(v, QStringLiteral("d.M"));
            if (d.isValid())
                dt = QDateTime(QDate(QDate::currentDate().year(), d.month(), d.day()), QTime(0, 0));
            else if (const QTime tm = QTime::fromString(v, QStringLiteral("H:mm")); tm.isValid())
                dt = QDateTime(QDate(1899, 12, 30), tm);
            if (!dt.isValid() || !dt.date().isValid())
                throw Error(untranslatable(f, text, QStringLiteral("bir tarih değil (gg.aa.yyyy)")));
            // SQL Server gets a quoted MM.dd.yyyy HH:mm literal; other dialects get their own
            // dateTime text.
            const QString literal = m_dialect.isSqlServer()
                                        ? u'\'' + dt.toString(QStringLiteral("MM.dd.yyyy HH:mm")) + u'\''
                                        : m_dialect.dateTime(dt);
            return column + u' ' + op + literal;
        }
        const QDate d = parseUserDate(v);
        if (!d.isValid())
            throw Error(untranslatable(f, text, QStringLiteral("bir tarih değil (gg.aa.yyyy)")));
        // When the form's date filter field also holds a time, only its date part is compared, so
        // "= date" matches every time on that day.
        if (dateFilterActive && dateFieldHasTime &&
            f.fieldName().compare(dateField, Qt::CaseInsensitive) == 0)
            return m_dialect.datePart(column) + u' ' + op + m_dialect.date(d);
        return column + u' ' + op + m_dialect.date(d);
    }
    // Blob fields other than Memo give no condition, so their filter text is ignored.
    if (isBlobType(type) && type != FieldType::Memo) return {};
    // Text and everything else.
    if (op.isEmpty()) {
        // With no operator on MADI1, and MADI2 present with the setting on, the text matches
        // anywhere in either name column through "%text%".
        if (searchBothNames && f.fieldName().compare(u"MADI1", Qt::CaseInsensitive) == 0 && f.dataSet() &&
            f.dataSet()->findField(u"MADI2")) {
            const QString pattern = u'%' + value + u'%';
            return QStringLiteral(" ((") + m_dialect.textCondition(u"MADI1", u" LIKE ", pattern) +
                   QStringLiteral(") OR (") + m_dialect.textCondition(u"MADI2", u" LIKE ", pattern) +
                   QStringLiteral("))");
        }
        // With no operator, text is a prefix match: "ab" gives LIKE "ab%".
        return m_dialect.textCondition(QString(column + u' '), u" LIKE ", QString(value + u'%'));
    }
    return m_dialect.textCondition(QString(column + u' '), op, value);
}

// Data fields are compared on their bracketed name. Looked-up fields are compared in the lookup
// table and bound to the list through their key fields with an IN subquery. Any other field, or a
// lookup without a dataset or a result field, gives no condition.
QString ListStatement::columnCondition(const TField& f, const QString& text) const {
    if (text.isEmpty()) return {};
    if (f.kind() == FieldKind::Data) return dataCondition(f, u'[' + f.fieldName() + u']', text);
    if (f.kind() != FieldKind::Lookup || !f.lookupDataSet || f.lookupResultField.isEmpty()) return {};
    // The typed value is compared in the lookup table, by the type of the looked-up field.
    const TField* result = f.lookupDataSet->findField(f.lookupResultField);
    // When the lookup table has no such result field, the text is parsed by the type of the lookup
    // field itself.
    const TField& typed = result ? *result : f;
    const QString cond = dataCondition(typed, u'[' + f.lookupResultField + u']', text);
    return u'(' + f.keyFields + QStringLiteral(" IN (SELECT ") + f.lookupKeyFields +
           QStringLiteral(" FROM ") + f.lookupDataSet->TableNameFind() + QStringLiteral(" WHERE ") + cond +
           QStringLiteral("))");
}

QString ListStatement::tableExpression(const TDDSet& ds) {
    // Names of up to 30 characters are bracketed; longer text is used unchanged as the table
    // expression.
    return ds.eTableName.size() <= 30 ? u'[' + ds.eTableName + u']' : ds.eTableName;
}

ListStatement::Result ListStatement::build(const TDDSet& ds, const QList<Filter>& filters,
                                           const QString& sortField, const QString& tabCondition,
                                           const QString& extraFilter, const QString& listLimit) const {
    QStringList conditions;
    // Empty texts and fields the dataset does not know are skipped silently.
    for (const Filter& filter : filters) {
        if (filter.text.isEmpty()) continue;
        const TField* f = ds.findField(filter.field);
        if (!f) continue;
        const QString c = columnCondition(*f, filter.text);
        if (!c.isEmpty()) conditions << c;
    }
    if (!tabCondition.isEmpty()) conditions << tabCondition;

    Result r;
    // A raw filter holding OR is bracketed, so the other conditions bind to all of it.
    static const QRegularExpression orWord(QStringLiteral("\\bOR\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto raw = [](const QString& s) { return s.contains(orWord) ? u'(' + s + u')' : s; };
    QStringList parts;
    // The order is the dataset's eFilter, then the column and tab conditions, then the extra
    // filter, all joined with AND.
    if (!ds.eFilter.trimmed().isEmpty()) parts << raw(ds.eFilter);
    if (!conditions.isEmpty()) parts << conditions.join(QStringLiteral(" AND "));
    if (!extraFilter.trimmed().isEmpty()) parts << raw(extraFilter);
    r.where = parts.join(QStringLiteral(" AND "));
    // The row limit applies only while no column or tab condition exists. With listLimit "500" and
    // one typed filter, top is empty and the statement reads every matching row.
    r.top = conditions.isEmpty() ? listLimit : QString();

    const QString table = tableExpression(ds);
    QString s = ds.eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    // Both topClause and limitClause receive the same limit, so each dialect can place it before
    // the columns or at the end.
    s += m_dialect.topClause(r.top);
    if (!ds.eColumns.isEmpty())
        s += ds.eColumns + QStringLiteral(" FROM ") + table;
    else
        s += QStringLiteral(" * FROM ") + table;
    if (!r.where.isEmpty()) s += QStringLiteral(" WHERE ") + r.where;
    // A sort column chosen on the list takes precedence over the dataset's eOrder.
    if (!sortField.isEmpty())
        s += QStringLiteral(" ORDER BY ") + turkishOrderBy(m_dialect, sortField) + u' ';
    else if (!ds.eOrder.isEmpty())
        s += QStringLiteral(" ORDER BY ") + turkishOrderBy(m_dialect, ds.eOrder) + u' ';
    s += m_dialect.limitClause(r.top);
    r.sql = s;
    return r;
}

} // namespace tavio
