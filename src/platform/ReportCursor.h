#pragma once
// The minimal cursor through which report engines read their data: field names and kinds, a walk
// from the first record to the end, and the values of the current record. Engines never see the
// database; a dataset, a statement's result or rows made up in a test all look alike through it.
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace tavio {

enum class ReportFieldKind {
    Text,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Currency,
    Boolean,
    Date,
    Time,
    DateTime,
    Other
};

class ReportCursor {
public:
    virtual ~ReportCursor() = default;

    // --- fields ----------------------------------------------------------------------------
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    virtual ReportFieldKind fieldKind(int field) const = 0;
    // Index of the field of that name (letter case ignored), -1 when there is none.
    virtual int fieldIndex(QStringView name) const = 0;

    // --- records ---------------------------------------------------------------------------
    virtual int recordCount() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // --- values of the current record ----------------------------------------------------------
    virtual bool isNull(int field) const = 0;
    // The value as the data layer gives it as text: numbers with "." for decimals, date-times
    // "dd.MM.yyyy" with " HH:mm:ss" when there is a time of day; empty for NULL.
    virtual QString text(int field) const = 0;
    // text() appended to out; cursors that can skip the string of its own do.
    virtual void appendText(int field, QString& out) const { out += text(field); }
    // The value as a number (0 for NULL or text that is no number).
    virtual double number(int field) const = 0;
    // The value as a date-time; invalid when it is none.
    virtual QDateTime dateTime(int field) const = 0;

    // Views bound to the data stop following it while a report walks it (nested).
    virtual void disableControls() {}
    virtual void enableControls() {}
};

inline bool isNumericKind(ReportFieldKind k) {
    return k == ReportFieldKind::SmallInt || k == ReportFieldKind::Integer ||
           k == ReportFieldKind::LargeInt || k == ReportFieldKind::Float || k == ReportFieldKind::Currency;
}

} // namespace tavio
