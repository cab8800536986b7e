#pragma once
// Writing a dataset's record back to its table: INSERT of a new record, UPDATE of the columns
// that changed and DELETE, each finding the row by its key with bound values. A statement the
// database refuses becomes a Turkish sentence; the database's own text goes to the error log.
#include <QString>
#include <QVariant>
#include <vector>

namespace tavio {

class DatabaseError;
class TField;
class TKestromDB;

// Values equal as a record compares them: a NULL equals only a NULL.
bool sameValue(const QVariant& a, const QVariant& b);

// One data column of a record being written: its field, the value read from the table (NULL for
// a new record) and the value to write (the stored one for a record being deleted).
struct RecordColumn {
    const TField* field;
    QVariant stored;
    QVariant value;
};

class RowWriter {
public:
    using Column = RecordColumn;

    // table: plain name or "[name]".
    RowWriter(TKestromDB& db, const QString& table);

    // Inserts the record's non-NULL values. Returns the key the database made (an auto-number
    // column, or an integer primary key left empty) and sets *keyField to its field; NULL when
    // there is none.
    QVariant insert(const std::vector<Column>& columns, const TField** keyField);
    // Writes the columns whose value changed; throws Error when the row is no longer there.
    void update(const std::vector<Column>& columns);
    void remove(const std::vector<Column>& columns);

    // A non-NULL value as the connection stores it: dates, times and flags of the embedded
    // database as their storage text and numbers.
    static QVariant storedForm(const TKestromDB& db, const QVariant& v);

    // What the user is told when the database refuses a statement on a record of table; a named
    // column is called by its field's label. The database's own text goes to the error log.
    static QString refusal(const DatabaseError& e, const QString& table, const std::vector<Column>& columns,
                           bool deleting);

private:
    // Executes one of the record's statements; a refusal is thrown as its Turkish sentence.
    int run(const QString& sql, const QVariantList& binds, const std::vector<Column>& columns,
            bool deleting = false);
    QStringList keyColumns(const std::vector<Column>& columns) const;
    // " WHERE k1=? AND k2 IS NULL ..." over the stored values of the key columns.
    QString whereByKey(const std::vector<Column>& columns, QVariantList& binds) const;
    QVariant bindValue(const TField& f, const QVariant& v) const;

    TKestromDB& m_db;
    QString m_table;
};

} // namespace tavio
