#pragma once
// A column of a dataset as forms, grids and reports see it: name, type, size, label,
// visibility, required flag, and for display fields the way their value is found.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace tavio {

class TDDSet;

enum class FieldType {
    Unknown,
    String,
    Memo,
    SmallInt,
    Integer,
    LargeInt,
    AutoInc,
    Float,
    Currency,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob
};

enum class FieldKind { Data, Calculated, Lookup };

// Type and size from a declared SQL type such as "NVARCHAR(30)", "SMALLINT", "DATETIME".
FieldType fieldTypeFromDeclared(QByteArrayView declared, int* size);
bool isNumericType(FieldType t); // integer family, float, currency and boolean
bool isIntegerType(FieldType t); // small integer, integer, large integer, auto-number
bool isDateType(FieldType t);    // date, time, date-time
bool isBlobType(FieldType t);    // memo and blob
// A value as text the way fields give it: booleans True/False, numbers with ".", dates
// dd.MM.yyyy (with HH:mm:ss when there is a time of day); NULL as empty text.
QString variantText(const QVariant& v);
// A value read as a number, a flag ("1", "-1", "true" and non-zero count as true) or a date-time
// (storage text accepted; invalid when it is none).
double variantFloat(const QVariant& v);
bool variantBool(const QVariant& v);
QDateTime variantDateTime(const QVariant& v);

class TField {
public:
    TField(TDDSet* owner, QString name, FieldType type, int size, FieldKind kind);

    TDDSet* dataSet() const { return m_owner; }
    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    FieldKind kind() const { return m_kind; }
    bool isData() const { return m_kind == FieldKind::Data; }
    // Position among the dataset's fields.
    int index() const { return m_index; }

    // Presentation, kept across re-opens of the dataset.
    QString displayLabel; // empty: the field name
    int displayWidth = 0; // characters; 0: from the size
    bool visible = true;
    bool required = false;
    bool readOnly = false;
    QString editMask;
    QString displayFormat; // date format ("dd.MM.yyyy") or number format ("#,##0.00")
    QString label() const { return displayLabel.isEmpty() ? m_name : displayLabel; }

    // Display field looked up in another dataset: keyFields of this dataset matched with
    // lookupKeyFields of lookupDataSet give lookupResultField (fields separated by ";").
    QString keyFields;
    TDDSet* lookupDataSet = nullptr;
    QString lookupKeyFields;
    QString lookupResultField;
    // A display field whose value is found on demand for a row of its dataset (a key looked up
    // by number in a table too large to hold); when set it gives the value instead of
    // lookupDataSet, which then only describes the table for filters.
    std::function<QVariant(const TDDSet& owner, int row)> lookupValue;

    // Called after the value changed through setValue.
    std::function<void(TField&)> onChange;
    // Called before a new value is taken; may throw Error to refuse it.
    std::function<void(TField&, const QVariant&)> onValidate;

    // Value of the current record (null QVariant for NULL).
    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    // Text as shown in grids and edits (dates as dd.MM.yyyy, booleans as check marks elsewhere).
    QString displayText() const;
    // The same for any value of this field (another row of the dataset).
    QString displayText(const QVariant& v) const;

    // Sets the value of the current record; the dataset must be in edit or insert state
    // (calculated fields: during the calculation). Converts text to the field's type and
    // throws Error with a Turkish text when it cannot.
    void setValue(const QVariant& v);
    void setAsString(const QString& s) { setValue(s); }
    void clear() { setValue(QVariant()); }

    // Converts a value to this field's type (text cut to the size); throws Error.
    QVariant convert(const QVariant& v) const;

private:
    friend class TDDSet;
    TDDSet* m_owner;
    QString m_name;
    FieldType m_type;
    int m_size;
    FieldType m_declaredType = FieldType::Unknown; // given by defineField, kept across opens
    FieldKind m_kind;
    int m_index = -1;
    int m_slot = -1; // column in the row store (data) or in the calculated values
};

} // namespace tavio
