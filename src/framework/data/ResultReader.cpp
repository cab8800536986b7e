// Reading a result into a row store: SQLite results straight from the library's statement
// interface, other databases through Qt SQL. Only this file and the connection know SQLite.
#include "framework/data/RowStore.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TField.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"

#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace tavio {

namespace {

// Maps a Qt SQL column to a field type and reports its length through size, or 0 when the driver
// gives none. Text with no length, or a length over 4000, becomes Memo: length 50 gives String
// with size 50, and length -1 gives Memo with size 0. An Int or UInt column the driver marks as
// auto-valued becomes AutoInc. Meta types missing from the table fall back to String.
FieldType typeOfQtField(const QSqlField& f, int* size) {
    *size = f.length() > 0 ? f.length() : 0;
    const int id = f.metaType().id();
    if (id == QMetaType::QString)
        return (f.length() <= 0 || f.length() > 4000) ? FieldType::Memo : FieldType::String;
    static const std::pair<int, FieldType> kTypes[] = {
        {QMetaType::Short, FieldType::SmallInt},    {QMetaType::UShort, FieldType::SmallInt},
        {QMetaType::Char, FieldType::SmallInt},     {QMetaType::UChar, FieldType::SmallInt},
        {QMetaType::Int, FieldType::Integer},       {QMetaType::UInt, FieldType::Integer},
        {QMetaType::LongLong, FieldType::LargeInt}, {QMetaType::ULongLong, FieldType::LargeInt},
        {QMetaType::Double, FieldType::Float},      {QMetaType::Float, FieldType::Float},
        {QMetaType::Bool, FieldType::Boolean},      {QMetaType::QDateTime, FieldType::DateTime},
        {QMetaType::QDate, FieldType::Date},        {QMetaType::QTime, FieldType::Time},
        {QMetaType::QByteArray, FieldType::Blob},
    };
    for (const auto& [meta, type] : kTypes)
        if (meta == id) return type == FieldType::Integer && f.isAutoValue() ? FieldType::AutoInc : type;
    return FieldType::String;
}

// The columns of a result: a name the result already has (in any case) gets "_1", "_2"... so
// every field of a dataset can be found by its name.
class Columns {
public:
    explicit Columns(int count) { m_list.reserve(count); }
    // Appends a column. While a column of the same name, ignoring case, is already present, the
    // name is renamed, and the suffix always goes on the original name. For example ID, id, ID
    // come out as ID, id_1 and ID_2, because id_1 already takes ID_1 when case is ignored.
    void add(const QString& name, FieldType type, int size) {
        QString unique = name;
        size_t hash = foldedHash(unique);
        for (int k = 1; taken(unique, hash); ++k) {
            unique = name + u'_' + QString::number(k);
            hash = foldedHash(unique);
        }
        m_hashes.insert(hash);
        m_list.append({unique, type, size});
    }
    QList<ResultColumn> take() { return std::move(m_list); }

private:
    // Column names are nearly always ASCII: folded here without building a folded copy.
    static size_t foldedHash(QStringView s) {
        // Two names that compare equal ignoring case must hash alike, or taken() would miss them.
        // So every character is folded before it is mixed in, and the length seeds the hash.
        size_t h = size_t(s.size());
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            // A surrogate counts the same whatever its letter: such letters fold among themselves.
            const char16_t folded = u < 0x80          ? (u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u)
                                    : c.isSurrogate() ? char16_t(0xD800)
                                                      : char16_t(QChar::toCaseFolded(char32_t(u)));
            h = h * 31 + folded;
        }
        return h;
    }
    bool taken(const QString& name, size_t hash) const {
        // The hash set only rules names out quickly. A matching hash may be a collision, so the
        // list is compared in full, ignoring case, before a name counts as taken.
        if (!m_hashes.contains(hash)) return false;
        for (const ResultColumn& c : m_list)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    QList<ResultColumn> m_list;
    QSet<size_t> m_hashes;
};

QString sqliteError(sqlite3* h) {
    return TKestromDB::sqliteErrorText(sqlite3_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
}

// Binds each statement parameter by name. SQLite reports a name with its prefix character, which
// is skipped, and the rest is upper-cased to find the value, so keys in params are expected in
// upper case. A missing key, an unnamed parameter or a null value binds NULL. Booleans bind 1 or
// 0.
void bindSqlite(sqlite3_stmt* st, const QHash<QString, QVariant>& params) {
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= count; ++i) {
        const char* pname = sqlite3_bind_parameter_name(st, i);
        const QVariant v = pname ? params.value(QString::fromUtf8(pname + 1).toUpper()) : QVariant();
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UInt:
            sqlite3_bind_int64(st, i, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i, v.toDouble());
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime: {
            const QString t = v.typeId() == QMetaType::QDate   ? storageDate(v.toDate())
                              : v.typeId() == QMetaType::QTime ? storageTime(v.toTime())
                                                               : storageDateTime(v.toDateTime());
            const QByteArray u = t.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because u is destroyed
            // at the end of this block, before the statement is stepped.
            sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

// Prepares, binds and steps a SQLite statement, writing every row straight into store and
// returning the column list. Each cell is stored by the type SQLite reports for that value, so one
// column may hold cells with different tags. The declared type only shapes the returned column.
QList<ResultColumn> readSqlite(sqlite3* h, const QString& sql, const QHash<QString, QVariant>& params,
                               RowStore& store) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        const QString msg = sqliteError(h);
        sqlite3_finalize(st);
        throw Error(msg);
    }
    // Prepare succeeds with no statement when the text holds only whitespace or comments.
    if (!st) throw Error(QStringLiteral("Boş komut açılamaz"));
    struct Finalizer {
        sqlite3_stmt* s;
        ~Finalizer() { sqlite3_finalize(s); }
    } fin{st};
    bindSqlite(st, params);

    const int n = sqlite3_column_count(st);
    // A statement without result columns is refused before it is stepped, so it has not run.
    if (n == 0) throw Error(QStringLiteral("Komut kayıt döndürmüyor: ") + sql);
    Columns columns(n);
    for (int c = 0; c < n; ++c) {
        int size = 0;
        const char* decl = sqlite3_column_decltype(st, c);
        // Only columns taken straight from a table have a declared type; expressions give none and
        // become Unknown.
        const FieldType type = decl ? fieldTypeFromDeclared(QByteArrayView(decl), &size) : FieldType::Unknown;
        columns.add(QString::fromUtf8(sqlite3_column_name(st, c)), type, size);
    }

    store.reset(n);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        store.beginRow();
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                store.putInt(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                store.putDouble(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                store.putText(t, sqlite3_column_bytes(st, c));
                break;
            }
            case SQLITE_BLOB: {
                const auto* b = static_cast<const char*>(sqlite3_column_blob(st, c));
                store.putBlob(b, sqlite3_column_bytes(st, c));
                break;
            }
            default:
                store.putNull();
            }
        }
        store.endRow();
    }
    // Any end other than SQLITE_DONE is a failure. The rows read so far are dropped, so the store
    // never keeps a partial result. An interrupted statement is reported with a timeout message.
    if (rc != SQLITE_DONE) {
        const QString msg =
            rc == SQLITE_INTERRUPT ? QStringLiteral("Zaman aşımı: sorgu süresi doldu") : sqliteError(h);
        store.reset(0);
        throw Error(msg);
    }
    return columns.take();
}

// Runs the statement through Qt SQL. A parameter is bound only when :name occurs in the original
// text, ignoring case, so extra entries in params are never bound. A failure to prepare, bind or
// execute ends up as one connection failure.
QList<ResultColumn> readQt(const TKestromDB& conn, const QString& sql, const QHash<QString, QVariant>& params,
                           RowStore& store) {
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    bool ok = q.prepare(conn.serverText(sql));
    for (auto it = params.constBegin(); ok && it != params.constEnd(); ++it)
        if (sql.contains(u':' + it.key(), Qt::CaseInsensitive)) q.bindValue(u':' + it.key(), it.value());
    ok = ok && q.exec();
    if (!ok) throw conn.failure(q.lastError());
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    if (n == 0) throw Error(QStringLiteral("Komut kayıt döndürmüyor: ") + sql);
    Columns columns(n);
    for (int c = 0; c < n; ++c) {
        int size = 0;
        const FieldType type = typeOfQtField(rec.field(c), &size);
        // PostgreSQL keeps unquoted names in lower case; the program names columns in upper case.
        const QString name = rec.fieldName(c);
        columns.add(conn.isPostgres() && name == name.toLower() ? name.toUpper() : name, type, size);
    }
    store.reset(n);
    QVector<QVariant> values(n);
    // Each row is gathered into one reused vector, encoded in the store's scratch buffer and
    // appended as its own byte array. These rows do not live in the store's shared blocks.
    while (q.next()) {
        for (int c = 0; c < n; ++c)
            values[c] = q.value(c);
        store.appendRow(store.encode(values));
    }
    return columns.take();
}

} // namespace

// Reads a whole result into store and returns its columns. A positive timeoutSeconds replaces
// m_timeout for this call only; Restore puts the saved value back on return and on any throw. With
// a SQLite handle the library is used directly; otherwise server limits are applied first and Qt
// SQL is used.
QList<ResultColumn> TKestromDB::readResult(const QString& sql, const QHash<QString, QVariant>& params,
                                           RowStore& store, int timeoutSeconds) {
    open();
    notify(sql);
    const int saved = m_timeout;
    if (timeoutSeconds > 0) m_timeout = timeoutSeconds;
    struct Restore {
        int& timeout;
        int value;
        ~Restore() { timeout = value; }
    } restore{m_timeout, saved};
    StatementGuard guard(*this);
    if (sqlite3* h = sqliteHandle()) return readSqlite(h, sql, params, store);
    applyServerLimits();
    return readQt(*this, sql, params, store);
}

} // namespace tavio
