#pragma once
// The list statement of a standard form, built without a screen: the dataset's own statement
// properties plus what the user typed into the column filter boxes, the tab, date and extra
// filters and the sort column. Every typed value reaches SQL quoted, or checked as a number or
// a date; a filter text that cannot be translated raises Error with a Turkish message.
#include <QList>
#include <QString>

class QDate;

namespace tavio {

class SqlDialect;
class TDDSet;
class TField;

class ListStatement {
public:
    explicit ListStatement(const SqlDialect& dialect);

    // Date filter of the form: its date field holds a time of day too, so a typed date is
    // compared with the field's date part.
    bool dateFilterActive = false;
    QString dateField = QStringLiteral("TARIH");
    bool dateFieldHasTime = false;
    // Setting "Onburo" / "Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara".
    bool searchBothNames = true;

    // The table a list reads, as its statement names it.
    static QString tableExpression(const TDDSet& ds);

    // Condition for one column's filter text; empty when the text or the field gives none.
    QString columnCondition(const TField& field, const QString& text) const;

    struct Filter {
        QString field; // list column's field name
        QString text;  // text of its filter box
    };
    struct Result {
        QString sql;   // the statement
        QString where; // its WHERE text (the form's list condition)
        QString top;   // row limit used; empty when a condition lifted it
    };
    // The statement for the dataset's properties (eTableName, eFilter, eColumns, eOrder,
    // eDistinct) and the filters. Fields are looked up in ds (it must know its fields).
    Result build(const TDDSet& ds, const QList<Filter>& filters, const QString& sortField,
                 const QString& tabCondition, const QString& extraFilter, const QString& listLimit) const;

private:
    QString operatorAndValue(QString* value) const;
    QString dataCondition(const TField& field, const QString& column, const QString& text) const;
    const SqlDialect& m_dialect;
};

// Dates typed by users: dd.MM.yyyy (also with "/" or "-" and one-digit day or month).
QDate parseUserDate(const QString& text);
// A whole or decimal number typed with "," or "." as decimal separator; false when it is none.
bool parseUserNumber(const QString& text, bool whole, double* out);

} // namespace tavio
