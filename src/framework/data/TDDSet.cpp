#include "framework/data/TDDSet.h"

#include "framework/data/TKestromDB.h"
#include "framework/session/SqlDialect.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"

#include <QCollator>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <sqlite3.h>

namespace tavio {

std::function<void(TDDSet&, const QString&)> TDDSet::openTrace;
std::function<TKestromDB*()> TDDSet::defaultConnection;
std::function<void(const QString&)> TDDSet::showMessage;

namespace {

void message(const QString& text) {
    if (TDDSet::showMessage)
        TDDSet::showMessage(text);
}

QString bracketed(const QString& name) {
    if (name.startsWith(u'['))
        return name;
    return u'[' + name + u']';
}

QString unbracketed(QString t) {
    t = t.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        t = t.mid(1, t.size() - 2);
    return t;
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString sqliteError(sqlite3* h) {
    return TKestromDB::sqliteErrorText(sqlite3_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
}

FieldType typeOfQtField(const QSqlField& f, int* size) {
    *size = f.length() > 0 ? f.length() : 0;
    switch (f.metaType().id()) {
    case QMetaType::QString:
        return (f.length() <= 0 || f.length() > 4000) ? FieldType::Memo : FieldType::String;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return FieldType::SmallInt;
    case QMetaType::Int:
    case QMetaType::UInt:
        return f.isAutoValue() ? FieldType::AutoInc : FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

} // namespace

TDDSet::TDDSet(QObject* parent) : QObject(parent) {}
TDDSet::~TDDSet() = default;

void TDDSet::setParam(const QString& name, const QVariant& value) { m_params.insert(name.toUpper(), value); }
QVariant TDDSet::param(const QString& name) const { return m_params.value(name.toUpper()); }

QString TDDSet::TableNameFind() const {
    if (!eTableName.isEmpty())
        return eTableName;
    const int i = commandText.indexOf(QStringLiteral("FROM "), 0, Qt::CaseInsensitive);
    if (i < 0)
        return {};
    const QString rest = commandText.mid(i + 5);
    const int blank = rest.indexOf(u' ');
    return blank < 0 ? rest : rest.left(blank);
}

QString TDDSet::buildSelect() const {
    const SqlDialect& d = connection ? connection->dialect() : currentDialect();
    const QString table = eTableName.size() <= 30 ? u'[' + eTableName + u']' : eTableName;
    QString s = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!eTop.isEmpty())
        s += d.topClause(eTop);
    if (!eColumns.isEmpty())
        s += eColumns + QStringLiteral(" FROM ") + table;
    else
        s += QStringLiteral(" * FROM ") + table;
    QStringList conds;
    if (!eFilter.trimmed().isEmpty() && !(eFilterOptions & foNotUseFilter))
        conds << QStringLiteral(" (") + eFilter + QStringLiteral(") ");
    if (!eFilterUser.trimmed().isEmpty() && !(eFilterOptions & foNotUseUserFilter))
        conds << QStringLiteral(" (") + eFilterUser + QStringLiteral(") ");
    if (!eFilterSube.trimmed().isEmpty() && !(eFilterOptions & foNotUseSubeFilter))
        conds << QStringLiteral(" (") + eFilterSube + QStringLiteral(") ");
    if (!conds.isEmpty())
        s += QStringLiteral(" WHERE (") + conds.join(QStringLiteral(" AND ")) + u')';
    if (!eOrder.isEmpty())
        s += QStringLiteral(" ORDER BY ") + eOrder + u' ';
    if (!eTop.isEmpty())
        s += d.limitClause(eTop);
    return s;
}

// --- fields ---------------------------------------------------------------------------

TField* TDDSet::findField(QStringView name) const {
    for (TField* f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField& TDDSet::fieldByName(QStringView name) const {
    if (TField* f = findField(name))
        return *f;
    throw Error(name.toString() + QStringLiteral(" alanı bulunamadı (") + objectName() + u')');
}

TField& TDDSet::defineField(const QString& name, FieldType type, int size) {
    for (auto& f : m_owned)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0) {
            if (type != FieldType::Unknown) {
                f->m_type = type;
                f->m_size = size;
                f->m_declaredType = type;
            }
            return *f;
        }
    m_owned.push_back(std::make_unique<TField>(this, name, type, size, FieldKind::Data));
    m_owned.back()->m_declaredType = type;
    return *m_owned.back();
}

std::vector<TField*> TDDSet::declaredDataFields() const {
    std::vector<TField*> r;
    for (const auto& f : m_owned)
        if (f->isData() && f->dataType() != FieldType::Unknown)
            r.push_back(f.get());
    return r;
}

TField& TDDSet::addCalculatedField(const QString& name, FieldType type, int size) {
    m_owned.push_back(std::make_unique<TField>(this, name, type, size, FieldKind::Calculated));
    TField& f = *m_owned.back();
    if (active())
        rebuildFields(fieldNames(), {});
    return f;
}

TField& TDDSet::addLookupField(const QString& name, const QString& keyFields, TDDSet* lookupDataSet,
                               const QString& lookupKeyFields, const QString& resultField, int size) {
    m_owned.push_back(std::make_unique<TField>(this, name, FieldType::String, size, FieldKind::Lookup));
    TField& f = *m_owned.back();
    f.keyFields = keyFields;
    f.lookupDataSet = lookupDataSet;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    if (active())
        rebuildFields(fieldNames(), {});
    return f;
}

QStringList TDDSet::fieldNames() const {
    QStringList names;
    for (TField* f : m_dataFields)
        names << f->fieldName();
    return names;
}

// Makes the field list of a result: data fields in column order (reusing the objects of
// earlier opens, so labels and flags stay), then calculated and lookup fields.
void TDDSet::rebuildFields(const QStringList& names, const QList<std::pair<FieldType, int>>& types) {
    std::vector<TField*> data;
    data.reserve(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        TField* found = nullptr;
        for (auto& f : m_owned)
            if (f->isData() && f->fieldName().compare(names[i], Qt::CaseInsensitive) == 0 &&
                std::find(data.begin(), data.end(), f.get()) == data.end()) {
                found = f.get();
                break;
            }
        if (!found) {
            m_owned.push_back(std::make_unique<TField>(this, names[i], FieldType::String, 0, FieldKind::Data));
            found = m_owned.back().get();
        }
        if (i < types.size()) {
            found->m_type = types[i].first;
            found->m_size = types[i].second;
        }
        found->m_slot = i;
        data.push_back(found);
    }
    m_dataFields = data;
    m_fields = data;
    m_calcFields.clear();
    for (auto& f : m_owned) {
        if (f->kind() == FieldKind::Calculated) {
            f->m_slot = int(m_calcFields.size());
            m_calcFields.push_back(f.get());
            m_fields.push_back(f.get());
        } else if (f->kind() == FieldKind::Lookup) {
            m_fields.push_back(f.get());
        }
    }
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = int(i);
}

// --- opening --------------------------------------------------------------------------

void TDDSet::attachConnection() {
    if (!connection && defaultConnection)
        connection = defaultConnection();
    if (!connection)
        throw Error(QStringLiteral("Veri kümesinin bağlantısı yok: ") + objectName());
}

void TDDSet::doBeforeOpen() {
    if (BeforeOpen)
        BeforeOpen(*this);
    attachConnection();
    if (commandText.trimmed().isEmpty())
        commandText = buildSelect();
    if (openTrace)
        openTrace(*this, commandText);
}

void TDDSet::open() {
    if (active())
        return;
    doBeforeOpen();
    connection->open();
    connection->notify(commandText);
    runQuery();
    m_lookupCache.clear();
    ++m_generation;
    m_state = State::Browse;
    m_modified = false;
    m_cur = m_store.size() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_store.size() == 0;
    computeAllCalc();
    if (!m_controlsDisabled) {
        Q_EMIT dataReset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_cur);
    }
    if (AfterOpen)
        AfterOpen(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void TDDSet::runQuery() {
    const int timeout = commandTimeout;
    const int saved = connection->commandTimeout();
    if (timeout > 0)
        connection->setCommandTimeout(timeout);
    struct Restore {
        TKestromDB* db;
        int t;
        ~Restore() { db->setCommandTimeout(t); }
    } restore{connection, saved};
    TKestromDB::StatementGuard guard(*connection);
    if (connection->sqliteHandle())
        runSqliteQuery();
    else
        runQtQuery();
}

void TDDSet::runSqliteQuery() {
    sqlite3* h = connection->sqliteHandle();
    const QByteArray sql = commandText.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        const QString msg = sqliteError(h);
        sqlite3_finalize(st);
        throw Error(msg);
    }
    if (!st)
        throw Error(QStringLiteral("Boş komut açılamaz"));
    struct Finalizer {
        sqlite3_stmt* s;
        ~Finalizer() { sqlite3_finalize(s); }
    } fin{st};

    const int params = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= params; ++i) {
        const char* pname = sqlite3_bind_parameter_name(st, i);
        const QVariant v = pname ? m_params.value(QString::fromUtf8(pname + 1).toUpper()) : QVariant();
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
            sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        }
    }

    const int n = sqlite3_column_count(st);
    if (n == 0)
        throw Error(QStringLiteral("Komut kayıt döndürmüyor: ") + commandText);
    QStringList names;
    QList<std::pair<FieldType, int>> types;
    for (int c = 0; c < n; ++c) {
        QString name = QString::fromUtf8(sqlite3_column_name(st, c));
        QString unique = name;
        for (int k = 1; names.contains(unique, Qt::CaseInsensitive); ++k)
            unique = name + u'_' + QString::number(k);
        names << unique;
        int size = 0;
        const char* decl = sqlite3_column_decltype(st, c);
        types.append({decl ? fieldTypeFromDeclared(QString::fromUtf8(decl), &size) : FieldType::Unknown, size});
    }

    m_store.reset(n);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        m_store.beginRow();
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                m_store.putInt(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                m_store.putDouble(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                m_store.putText(t, sqlite3_column_bytes(st, c));
                break;
            }
            case SQLITE_BLOB: {
                const auto* b = static_cast<const char*>(sqlite3_column_blob(st, c));
                m_store.putBlob(b, sqlite3_column_bytes(st, c));
                break;
            }
            default:
                m_store.putNull();
            }
        }
        m_store.endRow();
    }
    if (rc != SQLITE_DONE) {
        const QString msg = rc == SQLITE_INTERRUPT
                                ? QStringLiteral("Zaman aşımı: sorgu süresi doldu")
                                : sqliteError(h);
        m_store.reset(0);
        throw Error(msg);
    }
    // Expressions have no declared type: take it from the first value present.
    for (int c = 0; c < n; ++c) {
        if (types[c].first != FieldType::Unknown)
            continue;
        // A field declared with a type before opening gives it to an expression of its name.
        const auto declared = std::find_if(m_owned.begin(), m_owned.end(), [&](const auto& f) {
            return f->isData() && f->m_declaredType != FieldType::Unknown &&
                   f->fieldName().compare(names[c], Qt::CaseInsensitive) == 0;
        });
        if (declared != m_owned.end()) {
            types[c] = {(*declared)->m_declaredType, (*declared)->size()};
            continue;
        }
        types[c].first = FieldType::String;
        for (int r = 0; r < m_store.size(); ++r) {
            const RowStore::Tag t = m_store.tag(r, c);
            if (t == RowStore::Null)
                continue;
            types[c].first = t == RowStore::Int     ? FieldType::LargeInt
                             : t == RowStore::Float ? FieldType::Float
                             : t == RowStore::Blob  ? FieldType::Blob
                                                    : FieldType::String;
            break;
        }
    }
    rebuildFields(names, types);
}

void TDDSet::runQtQuery() {
    QSqlQuery q(connection->database());
    q.setForwardOnly(true);
    bool ok = q.prepare(commandText);
    for (auto it = m_params.constBegin(); ok && it != m_params.constEnd(); ++it)
        if (commandText.contains(u':' + it.key(), Qt::CaseInsensitive))
            q.bindValue(u':' + it.key(), it.value());
    ok = ok && q.exec();
    if (!ok) {
        throw Error(TKestromDB::errorText(q.lastError()));
    }
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    if (n == 0)
        throw Error(QStringLiteral("Komut kayıt döndürmüyor: ") + commandText);
    QStringList names;
    QList<std::pair<FieldType, int>> types;
    for (int c = 0; c < n; ++c) {
        QString name = rec.fieldName(c);
        QString unique = name;
        for (int k = 1; names.contains(unique, Qt::CaseInsensitive); ++k)
            unique = name + u'_' + QString::number(k);
        names << unique;
        int size = 0;
        const FieldType t = typeOfQtField(rec.field(c), &size);
        types.append({t, size});
    }
    m_store.reset(n);
    QVector<QVariant> values(n);
    while (q.next()) {
        for (int c = 0; c < n; ++c)
            values[c] = q.value(c);
        m_store.appendRow(m_store.encode(values));
    }
    rebuildFields(names, types);
}

void TDDSet::close() {
    if (!active())
        return;
    if (editing())
        cancel();
    if (BeforeClose)
        BeforeClose(*this);
    m_store.clear();
    m_calc.clear();
    m_buffer.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    m_lookupCache.clear();
    ++m_generation;
    if (!eNotClrCT)
        commandText.clear();
    if (!m_controlsDisabled) {
        Q_EMIT dataReset();
        Q_EMIT stateChanged();
    }
    if (AfterClose)
        AfterClose(*this);
}

void TDDSet::enableControls() {
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        Q_EMIT dataReset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_cur);
    }
}

// --- values ---------------------------------------------------------------------------

QVariant TDDSet::decode(int row, const TField& f) const {
    const int c = f.m_slot;
    switch (m_store.tag(row, c)) {
    case RowStore::Null:
        return {};
    case RowStore::Int: {
        const qint64 v = m_store.intAt(row, c);
        switch (f.dataType()) {
        case FieldType::Boolean:
            return QVariant(v != 0);
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Unknown:
            return QVariant(QString::number(v));
        case FieldType::Float:
        case FieldType::Currency:
            return QVariant(double(v));
        case FieldType::LargeInt:
            return QVariant(qlonglong(v));
        default:
            return QVariant(int(v));
        }
    }
    case RowStore::Float: {
        const double v = m_store.doubleAt(row, c);
        switch (f.dataType()) {
        case FieldType::Boolean:
            return QVariant(v != 0);
        case FieldType::String:
        case FieldType::Memo:
            return QVariant(SqlDialect::number(v));
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
            return QVariant(int(std::llround(v)));
        case FieldType::LargeInt:
            return QVariant(qlonglong(std::llround(v)));
        default:
            return QVariant(v);
        }
    }
    case RowStore::Text: {
        const QByteArrayView b = m_store.bytesAt(row, c);
        switch (f.dataType()) {
        case FieldType::DateTime:
        case FieldType::Date: {
            const QString s = QString::fromUtf8(b);
            const QDateTime dt = parseStorageDateTime(s);
            if (!dt.isValid())
                return QVariant(s);
            return f.dataType() == FieldType::Date ? QVariant(dt.date()) : QVariant(dt);
        }
        case FieldType::Time: {
            const QString s = QString::fromUtf8(b);
            const QTime t = parseStorageTime(s);
            return t.isValid() ? QVariant(t) : QVariant(s);
        }
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::LargeInt: {
            bool ok = false;
            const qint64 v = QString::fromUtf8(b).trimmed().toLongLong(&ok);
            if (!ok)
                return QVariant(QString::fromUtf8(b));
            return f.dataType() == FieldType::LargeInt ? QVariant(qlonglong(v)) : QVariant(int(v));
        }
        case FieldType::Float:
        case FieldType::Currency: {
            bool ok = false;
            const double v = QString::fromUtf8(b).trimmed().toDouble(&ok);
            return ok ? QVariant(v) : QVariant(QString::fromUtf8(b));
        }
        case FieldType::Boolean: {
            const QString s = QString::fromUtf8(b).trimmed();
            return QVariant(s == QLatin1String("1") || s == QLatin1String("-1") ||
                            s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        }
        case FieldType::Blob:
            return QVariant(b.toByteArray());
        default:
            return QVariant(QString::fromUtf8(b));
        }
    }
    case RowStore::Blob: {
        const QByteArrayView b = m_store.bytesAt(row, c);
        if (f.dataType() == FieldType::String || f.dataType() == FieldType::Memo)
            return QVariant(QString::fromUtf8(b));
        return QVariant(b.toByteArray());
    }
    }
    return {};
}

QVariant TDDSet::valueAt(int row, const TField& f) const {
    if (row < 0 || row >= m_store.size())
        return {};
    const bool buffered = editing() && row == m_cur;
    switch (f.kind()) {
    case FieldKind::Data:
        if (f.m_slot < 0)
            return {};
        return buffered ? m_buffer.value(f.m_slot) : decode(row, f);
    case FieldKind::Calculated:
        if (m_inCalc && row == m_calcRow)
            return buffered ? m_calcBuffer[size_t(f.m_slot)] : m_calc[size_t(row)][size_t(f.m_slot)];
        if (buffered && !m_calcBuffer.empty())
            return m_calcBuffer[size_t(f.m_slot)];
        if (size_t(row) < m_calc.size() && size_t(f.m_slot) < m_calc[size_t(row)].size())
            return m_calc[size_t(row)][size_t(f.m_slot)];
        return {};
    case FieldKind::Lookup:
        return lookupValue(row, f);
    }
    return {};
}

bool TDDSet::isNullAt(int row, const TField& f) const {
    if (f.kind() != FieldKind::Data || f.m_slot < 0 || (editing() && row == m_cur))
        return valueAt(row, f).isNull();
    if (row < 0 || row >= m_store.size())
        return true;
    return m_store.isNull(row, f.m_slot);
}

bool TDDSet::storedText(int row, const TField& f, QByteArrayView* bytes) const {
    if (f.kind() != FieldKind::Data || f.m_slot < 0 || row < 0 || row >= m_store.size() || (editing() && row == m_cur) ||
        m_store.tag(row, f.m_slot) != RowStore::Text)
        return false;
    *bytes = m_store.bytesAt(row, f.m_slot);
    return true;
}

QString TDDSet::displayTextAt(int row, const TField& f) const { return f.displayText(valueAt(row, f)); }

QVariant TDDSet::currentValue(const TField& f) const {
    const int row = m_inCalc ? m_calcRow : m_cur;
    return valueAt(row, f);
}

QVariant TDDSet::oldValueOf(const TField& f) const {
    if (m_state == State::Insert)
        return {};
    if (m_cur < 0 || f.kind() != FieldKind::Data)
        return currentValue(f);
    return decode(m_cur, f);
}

QVariant TDDSet::lookupValue(int row, const TField& f) const {
    TDDSet* lds = f.lookupDataSet;
    if (!lds || !lds->active())
        return {};
    const QStringList keys = f.keyFields.split(u';', Qt::SkipEmptyParts);
    const QStringList lkeys = f.lookupKeyFields.split(u';', Qt::SkipEmptyParts);
    if (keys.isEmpty() || keys.size() != lkeys.size())
        return {};
    auto& cache = m_lookupCache[&f];
    if (m_lookupGeneration.value(&f, ~0ull) != lds->m_generation) {
        cache.clear();
        std::vector<TField*> lfields;
        for (const QString& k : lkeys)
            lfields.push_back(&lds->fieldByName(k.trimmed()));
        for (int r = 0; r < lds->recordCount(); ++r) {
            QString key;
            for (TField* lf : lfields)
                key += lds->valueAt(r, *lf).toString() + QChar(0x1f);
            if (!cache.contains(key))
                cache.insert(key, r);
        }
        m_lookupGeneration[&f] = lds->m_generation;
    }
    QString key;
    for (const QString& k : keys) {
        const TField* kf = findField(k.trimmed());
        if (!kf)
            return {};
        key += valueAt(row, *kf).toString() + QChar(0x1f);
    }
    const auto it = cache.constFind(key);
    if (it == cache.constEnd())
        return {};
    return lds->valueAt(*it, lds->fieldByName(f.lookupResultField));
}

void TDDSet::setFieldValue(TField& f, const QVariant& v) {
    if (f.kind() == FieldKind::Calculated) {
        if (!m_inCalc)
            throw Error(f.fieldName() + QStringLiteral(" hesaplanan bir alandır; değeri değiştirilemez"));
        auto& slot = (editing() && m_calcRow == m_cur) ? m_calcBuffer[size_t(f.m_slot)]
                                                       : m_calc[size_t(m_calcRow)][size_t(f.m_slot)];
        slot = v;
        return;
    }
    if (!editing())
        throw Error(QStringLiteral("Kayıt düzenleme durumunda değil: ") + f.label());
    if (f.kind() == FieldKind::Lookup) {
        // Choosing a looked-up value sets the key field(s).
        TDDSet* lds = f.lookupDataSet;
        if (!lds)
            return;
        const QStringList keys = f.keyFields.split(u';', Qt::SkipEmptyParts);
        const QStringList lkeys = f.lookupKeyFields.split(u';', Qt::SkipEmptyParts);
        if (v.isNull() || v.toString().isEmpty()) {
            for (const QString& k : keys)
                fieldByName(k.trimmed()).setValue(QVariant());
            return;
        }
        const TField& rf = lds->fieldByName(f.lookupResultField);
        for (int r = 0; r < lds->recordCount(); ++r) {
            if (lds->valueAt(r, rf).toString() == v.toString()) {
                for (int i = 0; i < keys.size() && i < lkeys.size(); ++i)
                    fieldByName(keys[i].trimmed()).setValue(lds->valueAt(r, lds->fieldByName(lkeys[i].trimmed())));
                return;
            }
        }
        throw Error(u'\'' + v.toString() + QStringLiteral("' listede yok (") + f.label() + u')');
    }
    const QVariant conv = f.convert(v);
    if (f.onValidate)
        f.onValidate(f, conv);
    if (sameValue(m_buffer[f.m_slot], conv) && m_buffer[f.m_slot].typeId() == conv.typeId())
        return;
    m_buffer[f.m_slot] = conv;
    m_modified = true;
    if (!m_calcFields.empty() && OnCalcFields) {
        m_inCalc = true;
        m_calcRow = m_cur;
        try {
            OnCalcFields(*this);
        } catch (...) {
            m_inCalc = false;
            throw;
        }
        m_inCalc = false;
    }
    if (!m_controlsDisabled) {
        Q_EMIT fieldChanged(&f);
        Q_EMIT rowChanged(m_cur);
    }
    if (f.onChange)
        f.onChange(f);
}

void TDDSet::computeCalc(int row) {
    if (m_calcFields.empty())
        return;
    if (size_t(row) >= m_calc.size())
        m_calc.resize(size_t(m_store.size()));
    m_calc[size_t(row)].assign(m_calcFields.size(), QVariant());
    if (!OnCalcFields)
        return;
    const bool wasInCalc = m_inCalc;
    const int savedRow = m_calcRow;
    m_inCalc = true;
    m_calcRow = row;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_inCalc = wasInCalc;
        m_calcRow = savedRow;
        throw;
    }
    m_inCalc = wasInCalc;
    m_calcRow = savedRow;
}

void TDDSet::computeAllCalc() {
    m_calc.clear();
    if (m_calcFields.empty())
        return;
    m_calc.resize(size_t(m_store.size()));
    for (int r = 0; r < m_store.size(); ++r)
        computeCalc(r);
}

// --- navigation -----------------------------------------------------------------------

void TDDSet::setCurrent(int row, bool scrolled) {
    const bool changed = row != m_cur;
    m_cur = row;
    if (changed && !m_controlsDisabled)
        Q_EMIT currentChanged(m_cur);
    if (scrolled && AfterScroll)
        AfterScroll(*this);
}

void TDDSet::first() {
    checkBrowseMode();
    m_bof = true;
    m_eof = isEmpty();
    setCurrent(isEmpty() ? -1 : 0);
}

void TDDSet::last() {
    checkBrowseMode();
    m_eof = true;
    m_bof = isEmpty();
    setCurrent(recordCount() - 1);
}

void TDDSet::next() {
    checkBrowseMode();
    m_bof = false;
    if (m_cur + 1 < recordCount()) {
        m_eof = false;
        setCurrent(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void TDDSet::prior() {
    checkBrowseMode();
    m_eof = false;
    if (m_cur > 0) {
        m_bof = false;
        setCurrent(m_cur - 1);
    } else {
        m_bof = true;
    }
}

void TDDSet::moveBy(int delta) {
    if (delta == 0)
        return;
    checkBrowseMode();
    const int target = std::clamp(m_cur + delta, 0, std::max(0, recordCount() - 1));
    m_bof = delta < 0 && m_cur + delta < 0;
    m_eof = delta > 0 && m_cur + delta >= recordCount();
    if (!isEmpty())
        setCurrent(target);
}

void TDDSet::setRecNo(int row) {
    if (isEmpty() || row == m_cur)
        return;
    checkBrowseMode();
    m_bof = m_eof = false;
    setCurrent(std::clamp(row, 0, recordCount() - 1));
}

bool TDDSet::locate(const QString& names, const QVariantList& values, bool caseInsensitive, bool partialKey) {
    checkBrowseMode();
    const QStringList list = names.split(u';', Qt::SkipEmptyParts);
    std::vector<const TField*> fs;
    for (const QString& n : list)
        fs.push_back(&fieldByName(n.trimmed()));
    for (int r = 0; r < recordCount(); ++r) {
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant have = valueAt(r, *fs[i]);
            const QVariant want = i < size_t(values.size()) ? values[int(i)] : QVariant();
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (want.typeId() == QMetaType::QString || have.typeId() == QMetaType::QString) {
                const QString h = have.toString(), w = want.toString();
                if (caseInsensitive)
                    match = partialKey ? turkishStartsWithIgnoreCase(h, w) : turkishEqualsIgnoreCase(h, w);
                else
                    match = partialKey ? h.startsWith(w) : h == w;
            } else if (isNumericType(fs[i]->dataType())) {
                match = have.toDouble() == want.toDouble();
            } else {
                match = have == want;
            }
        }
        if (match) {
            m_bof = m_eof = false;
            setCurrent(r);
            return true;
        }
    }
    return false;
}

void TDDSet::sortBy(const TField& f, bool ascending) {
    checkBrowseMode();
    const int n = recordCount();
    if (n < 2)
        return;
    std::vector<QVariant> keys(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        keys[size_t(r)] = valueAt(r, f);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    QCollator coll(QLocale(QLocale::Turkish, QLocale::Turkey));
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    coll.setNumericMode(true);
    const auto less = [&](int a, int b) {
        const QVariant& x = keys[size_t(a)];
        const QVariant& y = keys[size_t(b)];
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (x.typeId() == QMetaType::QString)
            return coll.compare(x.toString(), y.toString()) < 0;
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ascending ? less(a, b) : less(b, a); });
    std::vector<QByteArray> rows(static_cast<size_t>(n));
    std::vector<std::vector<QVariant>> calc;
    int newCur = -1;
    for (int i = 0; i < n; ++i) {
        const int src = order[size_t(i)];
        rows[size_t(i)] = m_store.rawRow(src);
        if (src == m_cur)
            newCur = i;
        if (!m_calc.empty())
            calc.push_back(m_calc[size_t(src)]);
    }
    for (int i = 0; i < n; ++i)
        m_store.setRow(i, std::move(rows[size_t(i)]));
    if (!m_calc.empty())
        m_calc = std::move(calc);
    m_cur = newCur;
    ++m_generation;
    if (!m_controlsDisabled) {
        Q_EMIT dataReset();
        Q_EMIT currentChanged(m_cur);
    }
}

// --- editing --------------------------------------------------------------------------

void TDDSet::setState(State s) {
    if (m_state == s)
        return;
    m_state = s;
    if (!m_controlsDisabled)
        Q_EMIT stateChanged();
}

void TDDSet::addUpdateHook(const QObject* owner, std::function<void()> hook) {
    m_updateHooks.emplace_back(owner, std::move(hook));
}

void TDDSet::removeUpdateHooks(const QObject* owner) {
    std::erase_if(m_updateHooks, [owner](const auto& h) { return h.first == owner; });
}

void TDDSet::updateRecord() {
    if (!editing())
        return;
    // Indexed, since a hook may add or remove hooks; each is copied before it runs.
    for (size_t i = 0; i < m_updateHooks.size(); ++i) {
        const auto hook = m_updateHooks[i].second;
        hook();
    }
}

void TDDSet::checkBrowseMode() {
    if (!editing())
        return;
    updateRecord();
    if (!editing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void TDDSet::startEditBuffer() {
    m_buffer.resize(int(m_dataFields.size()));
    for (size_t i = 0; i < m_dataFields.size(); ++i)
        m_buffer[int(i)] = m_cur >= 0 ? decode(m_cur, *m_dataFields[i]) : QVariant();
    if (!m_calcFields.empty())
        m_calcBuffer = m_cur >= 0 && size_t(m_cur) < m_calc.size() ? m_calc[size_t(m_cur)]
                                                                   : std::vector<QVariant>(m_calcFields.size());
}

void TDDSet::edit() {
    if (!active())
        throw Error(QStringLiteral("Veri kümesi açık değil: ") + objectName());
    if (editing())
        return;
    if (!(eAllowedUpdateKinds & ukModify))
        throw Abort();
    if (isEmpty()) {
        insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    startEditBuffer();
    m_modified = false;
    setState(State::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void TDDSet::insert() { beginInsert(m_cur < 0 ? 0 : m_cur); }
void TDDSet::append() { beginInsert(-1); }

void TDDSet::beginInsert(int position) {
    if (!active())
        throw Error(QStringLiteral("Veri kümesi açık değil: ") + objectName());
    checkBrowseMode();
    if (!(eAllowedUpdateKinds & ukInsert))
        throw Abort();
    if (BeforeInsert)
        BeforeInsert(*this);
    const int pos = position < 0 ? recordCount() : position;
    m_store.insertRow(pos, m_store.encode({}));
    if (!m_calcFields.empty())
        m_calc.insert(m_calc.begin() + pos, std::vector<QVariant>(m_calcFields.size()));
    m_cur = pos;
    m_bof = m_eof = false;
    m_buffer = QVector<QVariant>(int(m_dataFields.size()));
    m_calcBuffer.assign(m_calcFields.size(), QVariant());
    m_state = State::Insert;
    if (!m_controlsDisabled) {
        Q_EMIT rowInserted(pos);
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(pos);
    }
    doOnNewRecord();
    m_modified = false;
    if (AfterInsert)
        AfterInsert(*this);
}

void TDDSet::doOnNewRecord() {
    if (OnNewRecord)
        OnNewRecord(*this);
    if (!m_fields.empty()) {
        TField& first = *m_fields.front();
        const QString name = first.fieldName().toUpper();
        const int at = name.indexOf(QLatin1String("ID"));
        if (first.isData() && at >= 0 && at == name.size() - 2 && first.dataType() == FieldType::Integer) {
            attachConnection();
            first.setValue(nextRecordNumber(*connection, unbracketed(TableNameFind()), first.fieldName()));
        }
    }
    if (eSubeZorunlu && connection && !connection->eSUBEID.isEmpty())
        if (TField* sube = findField(u"SUBEID"))
            sube->setValue(connection->eSUBEID);
}

void TDDSet::doBeforePost() {
    if (!eNotSetNumFZero) {
        try {
            for (TField* f : m_dataFields) {
                const FieldType t = f->dataType();
                if (t == FieldType::AutoInc || !isNumericType(t) || !m_buffer[f->m_slot].isNull())
                    continue;
                if (f->fieldName().toUpper().contains(QLatin1String("ID")))
                    continue;
                m_buffer[f->m_slot] = t == FieldType::Boolean ? QVariant(false) : f->convert(0);
            }
        } catch (const Error& e) {
            message(QStringLiteral("Null to Zero ") + e.message());
        }
    }
    attachConnection();
    if (eSubeZorunlu && !connection->eSUBEID.isEmpty())
        if (TField* sube = findField(u"SUBEID"))
            if (sube->isNull() || sube->asFloat() == 0)
                sube->setValue(connection->eSUBEID);
    if (BeforePost)
        BeforePost(*this);
    if (!connection->eUserCode.isEmpty())
        writeChangeLog(false);
}

void TDDSet::post() {
    if (!editing())
        return;
    updateRecord();
    if (!editing())
        return;
    doBeforePost();
    for (TField* f : m_dataFields)
        if (f->required && m_buffer[f->m_slot].isNull())
            throw Error(f->label() + QStringLiteral(" alanına bir değer girilmelidir"));
    writeRow();
    m_store.setRow(m_cur, m_store.encode(m_buffer));
    m_modified = false;
    ++m_generation;
    m_state = State::Browse;
    m_buffer.clear();
    m_calcBuffer.clear();
    computeCalc(m_cur);
    if (!m_controlsDisabled) {
        Q_EMIT rowChanged(m_cur);
        Q_EMIT stateChanged();
    }
    if (AfterPost)
        AfterPost(*this);
}

void TDDSet::cancel() {
    if (!editing())
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    const bool inserting = m_state == State::Insert;
    const int row = m_cur;
    m_buffer.clear();
    m_calcBuffer.clear();
    m_modified = false;
    m_state = State::Browse;
    if (inserting) {
        m_store.removeRow(row);
        if (size_t(row) < m_calc.size())
            m_calc.erase(m_calc.begin() + row);
        m_cur = std::min(row, recordCount() - 1);
        if (!m_controlsDisabled)
            Q_EMIT rowRemoved(row);
    } else if (!m_controlsDisabled) {
        Q_EMIT rowChanged(row);
    }
    if (!m_controlsDisabled) {
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_cur);
    }
    if (AfterCancel)
        AfterCancel(*this);
}

void TDDSet::doBeforeDelete() {
    if (!(eAllowedUpdateKinds & ukDelete))
        throw Abort();
    if (BeforeDelete)
        BeforeDelete(*this);
    attachConnection();
    if (!connection->eUserCode.isEmpty())
        writeChangeLog(true);
}

void TDDSet::deleteRecord() {
    if (!active() || isEmpty())
        throw Error(QStringLiteral("Silinecek kayıt yok"));
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    doBeforeDelete();
    const QString table = unbracketed(TableNameFind());
    QString where;
    QVariantList binds;
    for (const QString& k : keyColumns()) {
        const TField& f = fieldByName(k);
        const QVariant v = decode(m_cur, f);
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        if (v.isNull()) {
            where += bracketed(f.fieldName()) + QStringLiteral(" IS NULL");
        } else {
            where += bracketed(f.fieldName()) + QStringLiteral("=?");
            binds << bindValue(f, v);
        }
    }
    connection->execute(QStringLiteral("DELETE FROM ") + bracketed(table) + QStringLiteral(" WHERE ") + where, binds);
    const int row = m_cur;
    m_store.removeRow(row);
    if (size_t(row) < m_calc.size())
        m_calc.erase(m_calc.begin() + row);
    m_cur = std::min(row, recordCount() - 1);
    m_eof = m_cur < 0;
    ++m_generation;
    if (!m_controlsDisabled) {
        Q_EMIT rowRemoved(row);
        Q_EMIT currentChanged(m_cur);
    }
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// Key of the row for writing back: the table's primary key when the result holds it,
// otherwise every column that is not a memo or blob.
QStringList TDDSet::keyColumns() const {
    const QStringList pk = connection->primaryKey(unbracketed(TableNameFind()));
    bool all = !pk.isEmpty();
    for (const QString& k : pk)
        if (!findField(k) || !findField(k)->isData())
            all = false;
    if (all)
        return pk;
    QStringList cols;
    for (TField* f : m_dataFields)
        if (!isBlobType(f->dataType()))
            cols << f->fieldName();
    return cols;
}

QVariant TDDSet::bindValue(const TField& f, const QVariant& v) const {
    if (v.isNull())
        return QVariant(f.dataType() == FieldType::String ? QMetaType(QMetaType::QString) : QMetaType());
    if (!connection->isSqlite())
        return v;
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

void TDDSet::writeRow() {
    const QString table = unbracketed(TableNameFind());
    if (table.isEmpty())
        throw Error(QStringLiteral("Kaydedilecek tablo belirlenemedi"));
    if (m_state == State::Insert) {
        QStringList cols, marks;
        QVariantList binds;
        TField* autoField = nullptr;
        for (TField* f : m_dataFields) {
            if (f->dataType() == FieldType::AutoInc) {
                autoField = f;
                continue;
            }
            const QVariant& v = m_buffer[f->m_slot];
            if (v.isNull())
                continue;
            cols << bracketed(f->fieldName());
            marks << QStringLiteral("?");
            binds << bindValue(*f, v);
        }
        QString sql = QStringLiteral("INSERT INTO ") + bracketed(table);
        if (cols.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + cols.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        connection->execute(sql, binds);
        if (!autoField) {
            // An integer key left empty is filled by the database (a rowid or identity column).
            const QStringList pk = connection->primaryKey(table);
            if (pk.size() == 1)
                if (TField* k = findField(pk.front()); k && isIntegerType(k->dataType()) && m_buffer[k->m_slot].isNull())
                    autoField = k;
        }
        if (autoField) {
            QSqlQuery q(connection->database());
            const QString idSql = connection->isSqlite() ? QStringLiteral("SELECT last_insert_rowid()")
                                                         : QStringLiteral("SELECT SCOPE_IDENTITY()");
            if (q.exec(idSql) && q.next())
                m_buffer[autoField->m_slot] = autoField->convert(q.value(0));
        }
        return;
    }
    // Edit: only the columns that changed.
    QStringList sets;
    QVariantList binds;
    for (TField* f : m_dataFields) {
        const QVariant& nv = m_buffer[f->m_slot];
        if (sameValue(nv, decode(m_cur, *f)))
            continue;
        sets << bracketed(f->fieldName()) + QStringLiteral("=?");
        binds << bindValue(*f, nv);
    }
    if (sets.isEmpty())
        return;
    QString where;
    for (const QString& k : keyColumns()) {
        const TField& f = fieldByName(k);
        const QVariant old = decode(m_cur, f);
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        if (old.isNull()) {
            where += bracketed(f.fieldName()) + QStringLiteral(" IS NULL");
        } else {
            where += bracketed(f.fieldName()) + QStringLiteral("=?");
            binds << bindValue(f, old);
        }
    }
    const int n = connection->execute(QStringLiteral("UPDATE ") + bracketed(table) + QStringLiteral(" SET ") +
                                          sets.join(u',') + QStringLiteral(" WHERE ") + where,
                                      binds);
    if (n == 0)
        throw Error(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı tarafından değiştirilmiş veya silinmiş olabilir."));
}

// One row of table LOG for the record being posted or deleted. Passwords never go into it.
void TDDSet::writeChangeLog(bool deleting) {
    const bool editState = !deleting && m_state == State::Edit;
    if (editState) {
        bool same = true;
        for (TField* f : m_dataFields) {
            if (isBlobType(f->dataType()))
                continue;
            if (variantText(m_buffer[f->m_slot]) != variantText(decode(m_cur, *f))) {
                same = false;
                break;
            }
        }
        if (same)
            return;
    }
    QString summary = deleting ? QStringLiteral("BD") : QStringLiteral("BP : ");
    QString image;
    for (TField* f : m_dataFields) {
        if (f->fieldName().compare(QLatin1String("SIFRESI"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant nv = deleting ? decode(m_cur, *f) : m_buffer[f->m_slot];
        QString line = f->fieldName().leftJustified(12, u' ') + u':';
        if (editState) {
            const QString oldText = variantText(decode(m_cur, *f));
            const QString newText = variantText(nv);
            if (oldText != newText) {
                summary += f->fieldName() + u':' + oldText + QStringLiteral("->") + newText + QStringLiteral(" / ");
                line += u' ' + oldText + QStringLiteral("\t-->");
            }
        }
        line += u' ' + variantText(nv);
        if (deleting || line.size() < 1000)
            image += line + u'\r';
    }
    summary = summary.left(100);
    summary.replace(u'\'', u' ');
    image.replace(u'\'', u' ');

    const SqlDialect& d = connection->dialect();
    const QString date = d.date(QDate::currentDate());
    const QString table = unbracketed(TableNameFind());
    QString recordNo;
    const QString firstText = m_dataFields.empty()
                                  ? QString()
                                  : variantText(deleting ? decode(m_cur, *m_dataFields.front())
                                                         : m_buffer[m_dataFields.front()->m_slot]);
    if (!firstText.isEmpty() || deleting) {
        recordNo = QuoteSQL(firstText.left(25));
    } else if (d.isSqlServer()) {
        recordNo = QStringLiteral(" IDENT_CURRENT(") + QuoteSQL(table) + QStringLiteral(") + IDENT_INCR(") +
                   QuoteSQL(table) + QStringLiteral(") ");
    } else {
        recordNo = QStringLiteral(" (SELECT IFNULL(MAX(seq),0)+1 FROM sqlite_sequence WHERE name=") + QuoteSQL(table) +
                   QStringLiteral(") ");
    }
    const QString tableText = deleting ? TableNameFind() : TableNameFind().left(15);
    const QString sql = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (") +
                        date + u',' + QuoteSQL(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))) + u',' +
                        QuoteSQL(connection->eUserCode.left(15)) + u',' +
                        QuoteSQL(deleting ? QStringLiteral("SIL") : editState ? QStringLiteral("YENILE") : QStringLiteral("EKLE")) +
                        QStringLiteral(", ") + QuoteSQL(tableText) + u',' + recordNo + u',' + QuoteSQL(summary) + u',' +
                        QuoteSQL(image) + u')';
    try {
        connection->execute(sql);
    } catch (const Error& e) {
        message(QStringLiteral("Log Kaydedilemedi; ") + e.message());
    }
}

int TDDSet::nextRecordNumber(TKestromDB& db, const QString& table, const QString& firstColumn) {
    try {
        db.open();
        QSqlQuery q(db.database());
        const QString read = QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE [TABLENAME] = ") + QuoteSQL(table);
        if (!q.exec(read))
            throw Error(q.lastError().text());
        if (!q.next()) {
            q.finish();
            QSqlQuery m(db.database());
            if (!m.exec(QStringLiteral("SELECT MAX(") + bracketed(firstColumn) + QStringLiteral(") FROM ") + bracketed(table)))
                throw Error(m.lastError().text());
            const int n = (m.next() ? m.value(0).toInt() : 0) + 1;
            m.finish();
            db.execute(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + QuoteSQL(table) + u',' +
                       QString::number(n + 1) + u')');
            return n;
        }
        const int result = q.value(0).toInt();
        q.finish();
        for (int attempt = 0; attempt < 1000; ++attempt) {
            db.execute(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE [TABLENAME] = ") + QuoteSQL(table));
            QSqlQuery r(db.database());
            if (!r.exec(read) || !r.next())
                throw Error(r.lastError().text());
            if (r.value(0).toInt() > result)
                return result;
        }
        throw Error(QStringLiteral("sayaç artırılamadı"));
    } catch (const Error& e) {
        message(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + e.message() + u')');
        return 0;
    }
}

} // namespace tavio
