/*
 * Writes one dataset record to its table as an INSERT, UPDATE or DELETE with bound values. Each
 * column pairs a field with its stored value, as last read, and its current value. Rows are found
 * by the primary key when the record holds all of it, otherwise by every non-blob column, always
 * matched on stored values. Values are converted to the form the database keeps, and database
 * errors become messages for the user. recordColumns builds the columns from the dataset's state,
 * and writeRow picks insert or update and copies a generated key back into the edit buffer.
 */
#include "framework/data/RowWriter.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TField.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"

#include <QSqlQuery>

namespace tavio {

// NULL equals only NULL; otherwise QVariant equality decides. A change from 0 to NULL therefore
// counts as a change and is written.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b;
}

// The name is kept without brackets; bracketed() adds them when statements are built.
RowWriter::RowWriter(TKestromDB& db, const QString& table)
    : m_db(db), m_table(SqlDialect::unbracketed(table)) {
    if (m_table.isEmpty()) throw Error(QStringLiteral("Kaydedilecek tablo belirlenemedi"));
}

// Key of the row: the table's primary key when the record holds it, otherwise every column that
// is not a memo or blob.
QStringList RowWriter::keyColumns(const std::vector<Column>& columns) const {
    const auto holds = [&](const QString& name) {
        for (const Column& c : columns)
            if (c.field->fieldName().compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // The primary key is used only when every one of its columns is in the record; otherwise the
    // fallback set is used.
    const QStringList pk = m_db.primaryKey(m_table);
    if (!pk.isEmpty() && std::all_of(pk.begin(), pk.end(), holds)) return pk;
    QStringList names;
    for (const Column& c : columns)
        if (!isBlobType(c.field->dataType())) names << c.field->fieldName();
    return names;
}

// Key conditions are appended after any SET values, so binds stay in the order of the ? marks. A
// NULL stored key becomes IS NULL, since =NULL matches no row. Every name from keyColumns comes
// from columns, so key is always found. It throws when there is no key at all, for example when
// every column is a blob.
QString RowWriter::whereByKey(const std::vector<Column>& columns, QVariantList& binds) const {
    const QStringList keys = keyColumns(columns);
    if (keys.isEmpty()) throw Error(QStringLiteral("Kaydın anahtarı belirlenemedi: ") + m_table);
    QString where;
    for (const QString& k : keys) {
        const Column* key = nullptr;
        for (const Column& c : columns)
            if (c.field->fieldName().compare(k, Qt::CaseInsensitive) == 0) {
                key = &c;
                break;
            }
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        where += SqlDialect::bracketed(key->field->fieldName());
        if (key->stored.isNull()) {
            where += QStringLiteral(" IS NULL");
        } else {
            where += QStringLiteral("=?");
            binds << bindValue(*key->field, key->stored);
        }
    }
    return where;
}

// A NULL for a String field is bound as a null QString; any other NULL is bound without a type.
QVariant RowWriter::bindValue(const TField& f, const QVariant& v) const {
    if (v.isNull())
        return QVariant(f.dataType() == FieldType::String ? QMetaType(QMetaType::QString) : QMetaType());
    return storedForm(m_db, v);
}

// On PostgreSQL only booleans change, to 1 or 0. On SQLite, dates and times become the same
// storage text RowStore parses back, and booleans become 1 or 0. Other databases get values
// unchanged.
QVariant RowWriter::storedForm(const TKestromDB& db, const QVariant& v) {
    // The server keeps booleans in SMALLINT columns, as the embedded database does.
    if (db.isPostgres()) return v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v;
    if (!db.isSqlite()) return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return storageDateTime(v.toDateTime());
    case QMetaType::QDate:
        return storageDate(v.toDate());
    case QMetaType::QTime:
        return storageTime(v.toTime());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

// The full database text always goes to the log. The user sees a message chosen by error kind,
// naming the field's label when the database named a column of this record.
QString RowWriter::refusal(const DatabaseError& e, const QString& table, const std::vector<Column>& columns,
                           bool deleting) {
    using Kind = DatabaseError::Kind;
    if (TDDSet::logError)
        TDDSet::logError(table +
                         (deleting ? QStringLiteral(" tablosundan kayıt silinemedi: ")
                                   : QStringLiteral(" tablosuna kayıt yazılamadı: ")) +
                         e.databaseText());
    QString label; // of the column the database named
    if (!e.column().isEmpty())
        for (const Column& c : columns)
            if (c.field->fieldName().compare(e.column(), Qt::CaseInsensitive) == 0) label = c.field->label();
    switch (e.kind()) {
    case Kind::Duplicate:
        return label.isEmpty()
                   ? QStringLiteral("Bu anahtar değeriyle başka bir kayıt var.")
                   : QStringLiteral("Bu ") + label + QStringLiteral(" değeriyle başka bir kayıt var.");
    case Kind::NotNull:
        return label.isEmpty() ? QStringLiteral("Doldurulması zorunlu bir alan boş bırakılmış.")
                               : label + QStringLiteral(" alanı boş bırakılamaz.");
    case Kind::Check:
        return QStringLiteral("Girilen değerlerden biri veri tabanının kurallarına uymuyor.");
    case Kind::ForeignKey:
        return deleting
                   ? QStringLiteral("Bu kayda bağlı başka kayıtlar var; kayıt silinemez.")
                   : QStringLiteral("Girilen değerlerden biri veri tabanında olmayan bir kayda bağlanıyor.");
    default:
        return e.explained() ? e.message()
                             : QStringLiteral("Veri tabanı kaydı kabul etmedi; ayrıntı hata kaydına "
                                              "(Errors/ErrorLog.Txt) yazıldı.");
    }
}

// Returns the affected row count. For a lock, when the server can name the holders, the message
// names them and the wait; every other database error goes through refusal. Errors of other types
// pass through unchanged.
int RowWriter::run(const QString& sql, const QVariantList& binds, const std::vector<Column>& columns,
                   bool deleting) {
    try {
        return m_db.execute(sql, binds);
    } catch (const DatabaseError& e) {
        if (e.kind() == DatabaseError::Kind::Locked) {
            // Who holds what, when the server can say.
            const QString holders = m_db.lockHolders(m_table);
            if (!holders.isEmpty()) {
                if (TDDSet::logError) TDDSet::logError(m_table + QStringLiteral(": ") + e.databaseText());
                throw Error(m_table + QStringLiteral(" tablosundaki bu kaydı ") + holders +
                            QStringLiteral(" değiştiriyor; ") + QString::number(m_db.lockWait()) +
                            QStringLiteral(" saniye beklendi. Yaptığınız değişiklikler ekranda duruyor; o "
                                           "masa kaydedip çıkınca yeniden kaydediniz."));
            }
        }
        throw Error(refusal(e, m_table, columns, deleting));
    }
}

// AutoInc columns and NULL values are left out, so the database fills them; with no values left,
// DEFAULT VALUES is used. A single integer primary key left NULL is also treated as generated. If
// reading the new id fails, keyField is cleared and a null is returned.
QVariant RowWriter::insert(const std::vector<Column>& columns, const TField** keyField) {
    QStringList names, marks;
    QVariantList binds;
    const TField* made = nullptr;
    for (const Column& c : columns) {
        if (c.field->dataType() == FieldType::AutoInc) {
            made = c.field;
            continue;
        }
        if (c.value.isNull()) continue;
        names << SqlDialect::bracketed(c.field->fieldName());
        marks << QStringLiteral("?");
        binds << bindValue(*c.field, c.value);
    }
    QString sql = QStringLiteral("INSERT INTO ") + SqlDialect::bracketed(m_table);
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql +=
            QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    run(sql, binds, columns);
    if (!made) {
        // An integer key left empty is filled by the database (a rowid or identity column).
        const QStringList pk = m_db.primaryKey(m_table);
        if (pk.size() == 1)
            for (const Column& c : columns)
                if (c.field->fieldName().compare(pk.front(), Qt::CaseInsensitive) == 0 &&
                    isIntegerType(c.field->dataType()) && c.value.isNull()) {
                    made = c.field;
                    break;
                }
    }
    *keyField = made;
    if (!made) return {};
    QSqlQuery q(m_db.database());
    const QString idSql = m_db.isSqlite()     ? QStringLiteral("SELECT last_insert_rowid()")
                          : m_db.isPostgres() ? QStringLiteral("SELECT lastval()")
                                              : QStringLiteral("SELECT SCOPE_IDENTITY()");
    if (q.exec(idSql) && q.next()) return q.value(0);
    *keyField = nullptr;
    return {};
}

// Only changed columns go into SET, and nothing at all is run when none changed. Zero affected
// rows means the stored key values no longer match a row, which raises an error.
void RowWriter::update(const std::vector<Column>& columns) {
    QStringList sets;
    QVariantList binds;
    for (const Column& c : columns) {
        if (sameValue(c.value, c.stored)) continue;
        sets << SqlDialect::bracketed(c.field->fieldName()) + QStringLiteral("=?");
        binds << bindValue(*c.field, c.value);
    }
    if (sets.isEmpty()) return;
    const QString where = whereByKey(columns, binds);
    if (run(QStringLiteral("UPDATE ") + SqlDialect::bracketed(m_table) + QStringLiteral(" SET ") +
                sets.join(u',') + where,
            binds, columns) == 0)
        throw Error(QStringLiteral(
            "Kayıt bulunamadı; başka bir kullanıcı tarafından değiştirilmiş veya silinmiş olabilir."));
}

void RowWriter::remove(const std::vector<Column>& columns) {
    QVariantList binds;
    const QString where = whereByKey(columns, binds);
    // deleting selects the delete wording, such as the one for rows still referenced by other
    // rows.
    run(QStringLiteral("DELETE FROM ") + SqlDialect::bracketed(m_table) + where, binds, columns, true);
}

// --- the dataset's record --------------------------------------------------------------

std::vector<RecordColumn> TDDSet::recordColumns() const {
    // While inserting there is no stored row, so stored is NULL. The current value comes from the
    // edit buffer only while editing; otherwise it equals stored, so update() finds nothing to
    // write.
    std::vector<RecordColumn> columns;
    columns.reserve(m_dataFields.size());
    const bool inserting = m_state == State::Insert;
    for (TField* f : m_dataFields) {
        const QVariant stored = inserting ? QVariant() : decode(m_cur, *f);
        columns.push_back({f, stored, editing() ? m_buffer[f->m_slot] : stored});
    }
    return columns;
}

void TDDSet::writeRow() {
    RowWriter writer(*connection, TableNameFind());
    if (m_state == State::Insert) {
        const TField* made = nullptr;
        const QVariant key = writer.insert(recordColumns(), &made);
        // The generated id goes into the buffer through the field's own conversion, so the record
        // shows the key the database gave.
        if (made) m_buffer[made->m_slot] = made->convert(key);
    } else {
        writer.update(recordColumns());
    }
}

} // namespace tavio
