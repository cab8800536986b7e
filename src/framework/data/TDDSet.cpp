/*
 * Runs a query through a connection, keeps its rows in a RowStore and puts a cursor, an edit
 * buffer and three kinds of fields over them: data fields read their column slot, calculated
 * fields are filled by OnCalcFields into a row-parallel table (m_calc), and lookup fields are
 * answered by a LookupCache. open builds the SELECT when no command text is set, reads the result
 * and rebuilds the field list. Navigation first settles any open edit (post when modified, else
 * cancel). edit, insert and append fill a buffer that setFieldValue changes. post writes it to the
 * database, logs the change and copies it into the store. Signals are held back while controls are
 * disabled.
 */
#include "framework/data/TDDSet.h"

#include "framework/data/ChangeLog.h"
#include "framework/data/Counters.h"
#include "framework/data/RowWriter.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TKestromDB.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"

#include <algorithm>
#include <cstdio>

namespace tavio {

// Hooks shared by every TDDSet and set from outside: openTrace sees each command text just before
// it runs, defaultConnection supplies a connection to a set that has none, and showMessage shows
// texts.
std::function<void(TDDSet&, const QString&)> TDDSet::openTrace;
std::function<TKestromDB*()> TDDSet::defaultConnection;
std::function<void(const QString&)> TDDSet::showMessage;
std::function<void(const QString&)> TDDSet::logError;

namespace {

// With no showMessage hook set, the text is dropped.
void message(const QString& text) {
    if (TDDSet::showMessage) TDDSet::showMessage(text);
}

// The table's single whole-number key when a new record leaves it empty and the database does
// not number it: posting takes it from the table's counter.
TField* keyToNumber(TDDSet& ds) {
    // Only an insert can need a number, and only when no NewKey handler supplies the key and a
    // connection can name the primary key.
    if (ds.state() != TDDSet::State::Insert || ds.NewKey || !ds.connection) return nullptr;
    const QString table = SqlDialect::unbracketed(ds.TableNameFind());
    if (table.isEmpty()) return nullptr;
    const QStringList key = ds.connection->primaryKey(table);
    // Only a single-column key qualifies. The field must be a whole-number data field that is not
    // AutoInc and is still null, so a key the user typed is left alone.
    TField* f = key.size() == 1 ? ds.findField(key.front()) : nullptr;
    if (!f || !f->isData() || f->dataType() == FieldType::AutoInc || !isIntegerType(f->dataType()) ||
        !f->isNull())
        return nullptr;
    return f;
}

} // namespace

TDDSet::TDDSet(QObject* parent) : QObject(parent) {}
TDDSet::~TDDSet() = default;

// Names are stored upper-case, so "id" and "ID" are one parameter, and setting it again replaces
// the value.
void TDDSet::setParam(const QString& name, const QVariant& value) { m_params.insert(name.toUpper(), value); }
QVariant TDDSet::param(const QString& name) const { return m_params.value(name.toUpper()); }

// eTableName wins. Otherwise the text after the first "FROM " up to the next space is taken:
// "select * from CARI where x=1" gives "CARI". Only a space ends the name, so a bracketed name
// keeps its brackets, which is why callers unbracket it.
QString TDDSet::TableNameFind() const {
    if (!eTableName.isEmpty()) return eTableName;
    const int i = commandText.indexOf(QStringLiteral("FROM "), 0, Qt::CaseInsensitive);
    if (i < 0) return {};
    const QString rest = commandText.mid(i + 5);
    const int blank = rest.indexOf(u' ');
    return blank < 0 ? rest : rest.left(blank);
}

QString TDDSet::buildSelect() const {
    const SqlDialect& d = connection ? connection->dialect() : currentDialect();
    // Names up to 30 characters are bracketed. A longer eTableName goes in unchanged and must
    // already be valid SQL at that place.
    const QString table = eTableName.size() <= 30 ? u'[' + eTableName + u']' : eTableName;
    QString s = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    // The dialect gives both a clause after SELECT and a closing one (the limitClause further
    // down). Both receive eTop, and each dialect decides what it returns.
    if (!eTop.isEmpty()) s += d.topClause(eTop);
    if (!eColumns.isEmpty())
        s += eColumns + QStringLiteral(" FROM ") + table;
    else
        s += QStringLiteral(" * FROM ") + table;
    // Each non-blank filter whose option bit is clear is parenthesized and joined with AND.
    // eFilter "A=1" with eFilterUser "B=2" gives " WHERE ( (A=1)  AND  (B=2) )".
    QStringList conds;
    if (!eFilter.trimmed().isEmpty() && !(eFilterOptions & foNotUseFilter))
        conds << QStringLiteral(" (") + eFilter + QStringLiteral(") ");
    if (!eFilterUser.trimmed().isEmpty() && !(eFilterOptions & foNotUseUserFilter))
        conds << QStringLiteral(" (") + eFilterUser + QStringLiteral(") ");
    if (!eFilterSube.trimmed().isEmpty() && !(eFilterOptions & foNotUseSubeFilter))
        conds << QStringLiteral(" (") + eFilterSube + QStringLiteral(") ");
    if (!conds.isEmpty()) s += QStringLiteral(" WHERE (") + conds.join(QStringLiteral(" AND ")) + u')';
    if (!eOrder.isEmpty()) s += QStringLiteral(" ORDER BY ") + eOrder + u' ';
    if (!eTop.isEmpty()) s += d.limitClause(eTop);
    return s;
}

// --- fields ---------------------------------------------------------------------------

TField* TDDSet::findField(QStringView name) const {
    // Searches only the fields of the built result (m_fields, set by rebuildFields). Comparing
    // lengths first skips the case-insensitive compare for most names.
    for (TField* f : m_fields)
        if (f->fieldName().size() == name.size() && f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField& TDDSet::fieldByName(QStringView name) const {
    if (TField* f = findField(name)) return *f;
    // Unlike findField, a missing name is an Error that names the field and this set.
    throw Error(name.toString() + QStringLiteral(" alanı bulunamadı (") + objectName() + u')');
}

// A name already owned, compared case-insensitively, is reused. An Unknown type leaves its type as
// it was. m_declaredType is what runQuery later gives to untyped expression columns of that name.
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

// Only owned data fields that were given a type, i.e. those defined with one, whether or not the
// set is open.
std::vector<TField*> TDDSet::declaredDataFields() const {
    std::vector<TField*> r;
    for (const auto& f : m_owned)
        if (f->isData() && f->dataType() != FieldType::Unknown) r.push_back(f.get());
    return r;
}

TField& TDDSet::addCalculatedField(const QString& name, FieldType type, int size) {
    // While open, the field list is rebuilt from the current columns so the field appears at once.
    // Rows computed earlier have no slot for it, and valueAt answers null until computeCalc runs
    // for them.
    m_owned.push_back(std::make_unique<TField>(this, name, type, size, FieldKind::Calculated));
    TField& f = *m_owned.back();
    if (active()) rebuildFields(dataColumns());
    return f;
}

TField& TDDSet::addLookupField(const QString& name, const QString& keyFields, TDDSet* lookupDataSet,
                               const QString& lookupKeyFields, const QString& resultField, int size) {
    // Lookup fields are always strings. The key and result names are kept for LookupCache to
    // resolve.
    m_owned.push_back(std::make_unique<TField>(this, name, FieldType::String, size, FieldKind::Lookup));
    TField& f = *m_owned.back();
    f.keyFields = keyFields;
    f.lookupDataSet = lookupDataSet;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    if (active()) rebuildFields(dataColumns());
    return f;
}

QStringList TDDSet::fieldNames() const {
    QStringList names;
    for (TField* f : m_dataFields)
        names << f->fieldName();
    return names;
}

// Describes the current data fields as result columns, so the field list can be rebuilt without
// querying again.
QList<ResultColumn> TDDSet::dataColumns() const {
    QList<ResultColumn> columns;
    for (TField* f : m_dataFields)
        columns.append({f->fieldName(), f->dataType(), f->size()});
    return columns;
}

// Makes the field list of a result: data fields in column order (reusing the objects of
// earlier opens, so labels and flags stay), then calculated and lookup fields.
void TDDSet::rebuildFields(const QList<ResultColumn>& columns) {
    // Each column finds its field object in order: the one at the same position with the same
    // exact name, else the first owned data field with that name (case-insensitive) not yet taken,
    // else a new one. A result with two columns named ID therefore gets two objects.
    std::vector<TField*> data;
    data.reserve(size_t(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const ResultColumn& c = columns[i];
        TField* found = nullptr;
        // A re-opened statement has its columns where they were.
        if (size_t(i) < m_dataFields.size() && m_dataFields[size_t(i)]->fieldName() == c.name)
            found = m_dataFields[size_t(i)];
        for (auto it = m_owned.begin(); !found && it != m_owned.end(); ++it) {
            TField* f = it->get();
            if (f->isData() && f->fieldName().compare(c.name, Qt::CaseInsensitive) == 0 &&
                std::find(data.begin(), data.end(), f) == data.end())
                found = f;
        }
        if (!found) {
            m_owned.push_back(std::make_unique<TField>(this, c.name, FieldType::String, 0, FieldKind::Data));
            found = m_owned.back().get();
        }
        // Type and size always come from the result. m_slot ties the field to its column index in
        // the store.
        found->m_type = c.type;
        found->m_size = c.size;
        found->m_slot = i;
        data.push_back(found);
    }
    m_dataFields = data;
    m_fields = data;
    m_calcFields.clear();
    // Calculated fields take slots in the order they were added. That order is also their column
    // order in m_calc and m_calcBuffer.
    for (auto& f : m_owned) {
        if (f->kind() == FieldKind::Calculated) {
            f->m_slot = int(m_calcFields.size());
            m_calcFields.push_back(f.get());
            m_fields.push_back(f.get());
        } else if (f->kind() == FieldKind::Lookup) {
            m_fields.push_back(f.get());
        }
    }
    // m_index is the position among all fields: data first, then calculated and lookup in the
    // order they were added.
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = int(i);
}

// --- opening --------------------------------------------------------------------------

void TDDSet::attachConnection() {
    // defaultConnection is asked only once, when the set has no connection yet. The result is
    // kept.
    if (!connection && defaultConnection) connection = defaultConnection();
    if (!connection) throw Error(QStringLiteral("Veri kümesinin bağlantısı yok: ") + objectName());
}

void TDDSet::doBeforeOpen() {
    // BeforeOpen runs first, so it can set the connection or command text before the defaults
    // apply.
    if (BeforeOpen) BeforeOpen(*this);
    attachConnection();
    // A blank command text is built from eTableName, the columns, the filters and the order.
    if (commandText.trimmed().isEmpty()) commandText = buildSelect();
    if (openTrace) openTrace(*this, commandText);
}

void TDDSet::open() {
    // Opening an open set does nothing; it must be closed to run the query again.
    if (active()) return;
    doBeforeOpen();
    runQuery();
    m_lookups.clear();
    ++m_generation;
    m_state = State::Browse;
    m_modified = false;
    // The cursor starts on the first row, or at -1 when the result is empty. eof is true only for
    // an empty result.
    m_cur = m_store.size() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_store.size() == 0;
    // Calculated values for every row exist before any signal, so views see them at once.
    computeAllCalc();
    if (!m_controlsDisabled) {
        Q_EMIT dataReset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_cur);
    }
    if (AfterOpen) AfterOpen(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDDSet::runQuery() {
    // Fills m_store and returns the columns. Columns the database gives no type, such as
    // expressions, are typed below.
    QList<ResultColumn> columns = connection->readResult(commandText, m_params, m_store, commandTimeout);
    // Expressions have no declared type: a field declared with a type before opening gives it to
    // an expression of its name, else the first value present tells.
    for (int c = 0; c < columns.size(); ++c) {
        ResultColumn& col = columns[c];
        if (col.type != FieldType::Unknown) continue;
        const auto declared = std::find_if(m_owned.begin(), m_owned.end(), [&](const auto& f) {
            return f->isData() && f->m_declaredType != FieldType::Unknown &&
                   f->fieldName().compare(col.name, Qt::CaseInsensitive) == 0;
        });
        if (declared != m_owned.end()) {
            // A field defined with a type before opening, e.g. TOPLAM as Float, gives its type and
            // size to a SUM(...) AS TOPLAM column.
            col.type = (*declared)->m_declaredType;
            col.size = (*declared)->size();
        } else {
            col.type = m_store.typeOfFirstValue(c);
        }
    }
    rebuildFields(columns);
}

void TDDSet::close() {
    if (!active()) return;
    // An open edit is cancelled, never posted, so unposted changes are lost on close.
    if (editing()) cancel();
    if (BeforeClose) BeforeClose(*this);
    // Field objects stay owned, so a later open reuses them with their labels and flags.
    m_store.clear();
    m_calc.clear();
    m_buffer.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    m_lookups.clear();
    ++m_generation;
    // Unless eNotClrCT is set, the command text is cleared, and the next open rebuilds it from the
    // table and filters.
    if (!eNotClrCT) commandText.clear();
    if (!m_controlsDisabled) {
        Q_EMIT dataReset();
        Q_EMIT stateChanged();
    }
    if (AfterClose) AfterClose(*this);
}

void TDDSet::enableControls() {
    // Disabling nests as a counter, and only the last enable sends the full refresh. Calls at zero
    // are ignored.
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        Q_EMIT dataReset();
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_cur);
    }
}

// --- values ---------------------------------------------------------------------------

QVariant TDDSet::valueAt(int row, const TField& f) const {
    // Rows out of range read as null. While editing, the current row's data and calculated values
    // come from the buffers, not the store.
    if (row < 0 || row >= m_store.size()) return {};
    const bool buffered = editing() && row == m_cur;
    switch (f.kind()) {
    case FieldKind::Data:
        if (f.m_slot < 0) return {};
        return buffered ? m_buffer.value(f.m_slot) : decode(row, f);
    case FieldKind::Calculated:
        // Inside OnCalcFields for this row, the values being computed are returned, so a handler
        // can read fields it has already set.
        if (m_inCalc && row == m_calcRow)
            return buffered ? m_calcBuffer[size_t(f.m_slot)] : m_calc[size_t(row)][size_t(f.m_slot)];
        if (buffered && !m_calcBuffer.empty()) return m_calcBuffer[size_t(f.m_slot)];
        if (size_t(row) < m_calc.size() && size_t(f.m_slot) < m_calc[size_t(row)].size())
            return m_calc[size_t(row)][size_t(f.m_slot)];
        return {};
    case FieldKind::Lookup:
        return m_lookups.value(*this, row, f);
    }
    return {};
}

bool TDDSet::isNullAt(int row, const TField& f) const {
    // Only a data field outside an edit buffer can be answered from the store without decoding.
    // Every other case goes through valueAt.
    if (f.kind() != FieldKind::Data || f.m_slot < 0 || (editing() && row == m_cur))
        return valueAt(row, f).isNull();
    if (row < 0 || row >= m_store.size()) return true;
    return m_store.isNull(row, f.m_slot);
}

bool TDDSet::storedText(int row, const TField& f, QByteArrayView* bytes) const {
    // Raw bytes are given only for a stored text value that no edit buffer covers. Callers fall
    // back to the value on false.
    if (f.kind() != FieldKind::Data || f.m_slot < 0 || row < 0 || row >= m_store.size() ||
        (editing() && row == m_cur) || m_store.tag(row, f.m_slot) != RowStore::Text)
        return false;
    *bytes = m_store.bytesAt(row, f.m_slot);
    return true;
}

double TDDSet::numberAt(int row, const TField& f) const {
    double v = 0;
    // Reads the number straight from the store when it can. Otherwise the value is converted by
    // variantFloat.
    if (f.kind() == FieldKind::Data && f.m_slot >= 0 && row >= 0 && row < m_store.size() &&
        !(editing() && row == m_cur) && m_store.numberAt(row, f.m_slot, f.dataType(), &v))
        return v;
    return variantFloat(valueAt(row, f));
}

namespace {

// A stored date "YYYY-MM-DD[ HH:MM[:SS]]" in the form the fields show ("dd.MM.yyyy" or
// "dd.MM.yyyy HH:mm"), read from its bytes without building a date-time; false when the bytes are
// not such a date (the field's own conversion then decides).
bool storedDateText(QByteArrayView b, bool dateOnly, QString* out) {
    // Reads "YYYY-MM-DD" at fixed places. The character between date and time is not checked; the
    // time starts at index 11.
    b = b.trimmed();
    if (b.size() < 10 || b[4] != '-' || b[7] != '-') return false;
    bool ok = true;
    const auto num = [&](QByteArrayView v, qsizetype at, int n) {
        int r = 0;
        for (int i = 0; i < n; ++i) {
            // Running past the end reads 'x', which clears ok. The digits computed so far are then
            // ignored.
            const char c = at + i < v.size() ? v[at + i] : 'x';
            if (c < '0' || c > '9') ok = false;
            r = r * 10 + (c - '0');
        }
        return r;
    };
    const int y = num(b, 0, 4), mo = num(b, 5, 2), d = num(b, 8, 2);
    if (!ok || !QDate::isValid(y, mo, d)) return false;
    int h = 0, mi = 0, sec = 0;
    if (b.size() > 10) {
        QByteArrayView t = b.sliced(11).trimmed();
        // Anything after "HH:MM:SS" is cut off. Seconds are read only when all 8 characters are
        // there, and are checked but never shown.
        if (t.size() > 8) t = t.first(8);
        if (t.size() < 5 || t[2] != ':') return false;
        h = num(t, 0, 2);
        mi = num(t, 3, 2);
        if (t.size() >= 8) sec = num(t, 6, 2);
        if (!ok || !QTime::isValid(h, mi, sec)) return false;
    }
    char buf[32]; // room for any int the compiler cannot rule out; the text is 16 characters
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", d, mo, y, h, mi);
    *out = QString::fromLatin1(buf, dateOnly || (h == 0 && mi == 0 && sec == 0) ? 10 : 16);
    return true;
}

} // namespace

QString TDDSet::displayTextAt(int row, const TField& f) const {
    const FieldType type = f.dataType();
    // The fast path is only for Date or DateTime data fields with no displayFormat, stored as text
    // and not being edited. Everything else uses the field's displayText.
    if ((type == FieldType::Date || type == FieldType::DateTime) && f.kind() == FieldKind::Data &&
        f.m_slot >= 0 && f.displayFormat.isEmpty() && row >= 0 && row < m_store.size() &&
        !(editing() && row == m_cur) && m_store.tag(row, f.m_slot) == RowStore::Text) {
        QString text;
        if (storedDateText(m_store.bytesAt(row, f.m_slot), type == FieldType::Date, &text)) return text;
    }
    return f.displayText(valueAt(row, f));
}

QVariant TDDSet::currentValue(const TField& f) const {
    // During OnCalcFields the row being calculated is read, not the cursor row, since
    // computeAllCalc runs over rows the cursor is not on.
    const int row = m_inCalc ? m_calcRow : m_cur;
    return valueAt(row, f);
}

QVariant TDDSet::oldValueOf(const TField& f) const {
    // A new record has no old value. For stored data fields the store still holds the values from
    // before the edit until post.
    if (m_state == State::Insert) return {};
    if (m_cur < 0 || f.kind() != FieldKind::Data) return currentValue(f);
    return decode(m_cur, f);
}

void TDDSet::setFieldValue(TField& f, const QVariant& v) {
    if (f.kind() == FieldKind::Calculated) {
        // Calculated values can only be set from inside OnCalcFields. They go to the edit buffer
        // when the row being calculated is the one being edited.
        if (!m_inCalc)
            throw Error(f.fieldName() + QStringLiteral(" hesaplanan bir alandır; değeri değiştirilemez"));
        auto& slot = (editing() && m_calcRow == m_cur) ? m_calcBuffer[size_t(f.m_slot)]
                                                       : m_calc[size_t(m_calcRow)][size_t(f.m_slot)];
        slot = v;
        return;
    }
    if (!editing()) throw Error(QStringLiteral("Kayıt düzenleme durumunda değil: ") + f.label());
    if (f.kind() == FieldKind::Lookup) {
        // Choosing a looked-up value sets the key field(s).
        LookupCache::choose(*this, f, v);
        return;
    }
    const QVariant conv = f.convert(v);
    // If onValidate throws, the buffer is left unchanged.
    if (f.onValidate) f.onValidate(f, conv);
    // The same value with the same type changes nothing: no modified flag, no signals, no
    // onChange. An equal value of another type is stored.
    if (sameValue(m_buffer[f.m_slot], conv) && m_buffer[f.m_slot].typeId() == conv.typeId()) return;
    m_buffer[f.m_slot] = conv;
    m_modified = true;
    // Calculated fields are worked out again at once, so they follow the buffer while editing.
    if (!m_calcFields.empty() && OnCalcFields) runCalcFields(m_cur);
    if (!m_controlsDisabled) {
        Q_EMIT fieldChanged(&f);
        Q_EMIT rowChanged(m_cur);
    }
    if (f.onChange) f.onChange(f);
}

void TDDSet::computeCalc(int row) {
    if (m_calcFields.empty()) return;
    // m_calc grows to the store's size when the row lies beyond it, for example after rows were
    // added.
    if (size_t(row) >= m_calc.size()) m_calc.resize(size_t(m_store.size()));
    // The row's values are reset to null first, so fields the handler does not set read as null.
    m_calc[size_t(row)].assign(m_calcFields.size(), QVariant());
    if (OnCalcFields) runCalcFields(row);
}

// Runs OnCalcFields for a row; the calculation state before it comes back even when it throws.
void TDDSet::runCalcFields(int row) {
    // Saving and restoring both members lets OnCalcFields run nested, for example when a handler
    // sets a field of the row being edited.
    struct Restore {
        TDDSet& ds;
        bool inCalc;
        int calcRow;
        ~Restore() {
            ds.m_inCalc = inCalc;
            ds.m_calcRow = calcRow;
        }
    } restore{*this, m_inCalc, m_calcRow};
    m_inCalc = true;
    m_calcRow = row;
    OnCalcFields(*this);
}

void TDDSet::computeAllCalc() {
    // Each row is recomputed from scratch. With no calculated fields, m_calc stays empty, and
    // valueAt treats that as null.
    m_calc.clear();
    if (m_calcFields.empty()) return;
    m_calc.resize(size_t(m_store.size()));
    for (int r = 0; r < m_store.size(); ++r)
        computeCalc(r);
}

// --- navigation -----------------------------------------------------------------------

void TDDSet::setCurrent(int row, bool scrolled) {
    // currentChanged is sent only when the row really changes, but AfterScroll runs whenever
    // scrolled is asked for.
    const bool changed = row != m_cur;
    m_cur = row;
    if (changed && !m_controlsDisabled) Q_EMIT currentChanged(m_cur);
    if (scrolled && AfterScroll) AfterScroll(*this);
}

void TDDSet::first() {
    // checkBrowseMode first posts a modified edit or cancels an unmodified one, so moving never
    // leaves an edit open.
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
    // On the last row the cursor stays put and only eof is set. With 3 rows and the cursor at 2,
    // next gives eof with the cursor still at 2.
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
    if (delta == 0) return;
    checkBrowseMode();
    // The target is clamped to the rows. With 5 rows, cursor 3 and delta +4, the cursor goes to 4
    // and eof is set; with cursor 1 and delta -3, it goes to 0 and bof is set.
    const int target = std::clamp(m_cur + delta, 0, std::max(0, recordCount() - 1));
    m_bof = delta < 0 && m_cur + delta < 0;
    m_eof = delta > 0 && m_cur + delta >= recordCount();
    if (!isEmpty()) setCurrent(target);
}

void TDDSet::setRecNo(int row) {
    // Returning before checkBrowseMode keeps an edit open when the row is already current.
    if (isEmpty() || row == m_cur) return;
    checkBrowseMode();
    m_bof = m_eof = false;
    setCurrent(std::clamp(row, 0, recordCount() - 1));
}

bool TDDSet::locate(const QString& names, const QVariantList& values, bool caseInsensitive, bool partialKey) {
    checkBrowseMode();
    // Names are separated by ';'. An unknown name throws. Values missing from the list count as
    // null.
    const QStringList list = names.split(u';', Qt::SkipEmptyParts);
    std::vector<const TField*> fs;
    for (const QString& n : list)
        fs.push_back(&fieldByName(n.trimmed()));
    for (int r = 0; r < recordCount(); ++r) {
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant have = valueAt(r, *fs[i]);
            const QVariant want = i < size_t(values.size()) ? values[int(i)] : QVariant();
            // Null matches only null. Text is compared as text, ignoring case by Turkish rules
            // when asked, and partialKey matches a prefix. Numeric fields compare as doubles;
            // other values compare as QVariants.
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
        // The search always starts from the first row. When nothing matches, false is returned and
        // the cursor stays where it was.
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
    if (n < 2) return;
    std::vector<QVariant> keys(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        keys[size_t(r)] = valueAt(r, f);
    // The rows are reordered in memory only. Calculated rows move with their records, and the
    // cursor follows the record it was on.
    const std::vector<int> order = RowStore::sortedOrder(keys, ascending);
    m_store.reorder(order);
    std::vector<std::vector<QVariant>> calc;
    int newCur = -1;
    for (int i = 0; i < n; ++i) {
        const int src = order[size_t(i)];
        if (src == m_cur) newCur = i;
        if (!m_calc.empty()) calc.push_back(std::move(m_calc[size_t(src)]));
    }
    if (!m_calc.empty()) m_calc = std::move(calc);
    m_cur = newCur;
    ++m_generation;
    if (!m_controlsDisabled) {
        Q_EMIT dataReset();
        Q_EMIT currentChanged(m_cur);
    }
}

// --- editing --------------------------------------------------------------------------

void TDDSet::setState(State s) {
    // stateChanged is sent only on a real change.
    if (m_state == s) return;
    m_state = s;
    if (!m_controlsDisabled) Q_EMIT stateChanged();
}

void TDDSet::addUpdateHook(const QObject* owner, std::function<void()> hook) {
    // Hooks are kept per owner, so removeUpdateHooks can drop all hooks of one owner at once.
    m_updateHooks.emplace_back(owner, std::move(hook));
}

void TDDSet::removeUpdateHooks(const QObject* owner) {
    std::erase_if(m_updateHooks, [owner](const auto& h) { return h.first == owner; });
}

void TDDSet::updateRecord() {
    // Hooks run only while editing. A hook may post or cancel, which stillEditingAfterHooks then
    // sees.
    if (!editing()) return;
    // Indexed, since a hook may add or remove hooks; each is copied before it runs.
    for (size_t i = 0; i < m_updateHooks.size(); ++i) {
        const auto hook = m_updateHooks[i].second;
        hook();
    }
}

bool TDDSet::stillEditingAfterHooks() {
    // True only when an edit is still open after the hooks have run.
    if (!editing()) return false;
    updateRecord();
    return editing();
}

void TDDSet::checkBrowseMode() {
    if (!stillEditingAfterHooks()) return;
    if (m_modified)
        post();
    else
        cancel();
}

void TDDSet::startEditBuffer() {
    // The buffer starts as the current row's decoded values, and the calculated buffer as that
    // row's computed values, or nulls when they are missing.
    m_buffer.resize(int(m_dataFields.size()));
    for (size_t i = 0; i < m_dataFields.size(); ++i)
        m_buffer[int(i)] = m_cur >= 0 ? decode(m_cur, *m_dataFields[i]) : QVariant();
    if (!m_calcFields.empty())
        m_calcBuffer = m_cur >= 0 && size_t(m_cur) < m_calc.size()
                           ? m_calc[size_t(m_cur)]
                           : std::vector<QVariant>(m_calcFields.size());
}

void TDDSet::edit() {
    // Editing needs an open set. An edit already in progress is kept, and a set that does not
    // allow modifying aborts quietly.
    if (!active()) throw Error(QStringLiteral("Veri kümesi açık değil: ") + objectName());
    if (editing()) return;
    if (!(eAllowedUpdateKinds & ukModify)) throw Abort();
    // With no rows there is nothing to edit, so a new record is started instead.
    if (isEmpty()) {
        insert();
        return;
    }
    if (BeforeEdit) BeforeEdit(*this);
    startEditBuffer();
    m_modified = false;
    setState(State::Edit);
    if (AfterEdit) AfterEdit(*this);
}

// insert puts the new row at the cursor, or first when there is none; append puts it after the
// last row.
void TDDSet::insert() { beginInsert(m_cur < 0 ? 0 : m_cur); }
void TDDSet::append() { beginInsert(-1); }

void TDDSet::beginInsert(int position) {
    if (!active()) throw Error(QStringLiteral("Veri kümesi açık değil: ") + objectName());
    checkBrowseMode();
    if (!(eAllowedUpdateKinds & ukInsert)) throw Abort();
    if (BeforeInsert) BeforeInsert(*this);
    const int pos = position < 0 ? recordCount() : position;
    // An empty row is placed in the store at once, so the count includes the new record. cancel
    // takes it out again, and m_calc gets a matching row to stay aligned.
    m_store.insertRow(pos, m_store.encode({}));
    if (!m_calcFields.empty())
        m_calc.insert(m_calc.begin() + pos, std::vector<QVariant>(m_calcFields.size()));
    m_cur = pos;
    m_bof = m_eof = false;
    m_buffer = QVector<QVariant>(int(m_dataFields.size()));
    m_calcBuffer.assign(m_calcFields.size(), QVariant());
    // The state is set directly, so one stateChanged follows rowInserted.
    m_state = State::Insert;
    if (!m_controlsDisabled) {
        Q_EMIT rowInserted(pos);
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(pos);
    }
    doOnNewRecord();
    // Values set in OnNewRecord do not count as a change. Moving away from a new record that only
    // has these defaults cancels it.
    m_modified = false;
    if (AfterInsert) AfterInsert(*this);
}

void TDDSet::doOnNewRecord() {
    if (OnNewRecord) OnNewRecord(*this);
    if (!m_fields.empty()) {
        TField& first = *m_fields.front();
        const QString name = first.fieldName().toUpper();
        // The first "ID" must be the last two letters: CARIID qualifies (position 4 of 6), but
        // IDCARIID does not, because its first ID is at 0.
        const int at = name.indexOf(QLatin1String("ID"));
        if (first.isData() && at >= 0 && at == name.size() - 2 && first.dataType() == FieldType::Integer) {
            attachConnection();
            first.setValue(
                nextRecordNumber(*connection, SqlDialect::unbracketed(TableNameFind()), first.fieldName()));
        }
    }
    // SUBEID gets the connection's SUBEID only when eSubeZorunlu is set and the connection has
    // one.
    if (eSubeZorunlu && connection && !connection->eSUBEID.isEmpty())
        if (TField* sube = findField(u"SUBEID")) sube->setValue(connection->eSUBEID);
}

void TDDSet::doBeforePost() {
    const TField* const key = keyToNumber(*this);
    // Null numeric fields become 0 (false for Boolean), except the key posting will number,
    // AutoInc fields and any field whose name contains "ID".
    if (!eNotSetNumFZero) {
        try {
            for (TField* f : m_dataFields) {
                const FieldType t = f->dataType();
                if (f == key || t == FieldType::AutoInc || !isNumericType(t) || !m_buffer[f->m_slot].isNull())
                    continue;
                if (f->fieldName().toUpper().contains(QLatin1String("ID"))) continue;
                m_buffer[f->m_slot] = t == FieldType::Boolean ? QVariant(false) : f->convert(0);
            }
        } catch (const Error& e) {
            message(QStringLiteral("Null to Zero ") + e.message());
        }
    }
    attachConnection();
    // SUBEID is filled when null or 0. BeforePost runs last and sees all these defaults.
    if (eSubeZorunlu && !connection->eSUBEID.isEmpty())
        if (TField* sube = findField(u"SUBEID"))
            if (sube->isNull() || sube->asFloat() == 0) sube->setValue(connection->eSUBEID);
    if (BeforePost) BeforePost(*this);
}

void TDDSet::post() {
    // Hooks may end the edit, and then nothing is posted.
    if (!stillEditingAfterHooks()) return;
    // The key is found before doBeforePost, while it is still null. The required check skips it
    // because it gets a number below.
    TField* const key = keyToNumber(*this);
    doBeforePost();
    for (TField* f : m_dataFields)
        if (f != key && f->required && m_buffer[f->m_slot].isNull())
            throw Error(f->label() + QStringLiteral(" alanına bir değer girilmelidir"));
    // Numbering the key, logging and writing happen in one transaction. Any failure puts the
    // buffer back as it was and passes the exception on, so the user can post again.
    if (m_state == State::Insert && (NewKey || key)) {
        // A number taken but not written goes back with the rest of the work.
        const QVector<QVariant> before = m_buffer;
        try {
            TKestromDB::Transaction work(*connection);
            if (NewKey)
                NewKey(*this);
            else if (key->isNull()) {
                const QString table = SqlDialect::unbracketed(TableNameFind());
                key->setValue(takeCounter(*connection, connection->dialect(), table, [&] {
                    return nextAfterLargest(*connection, table, key->fieldName());
                }));
            }
            if (!connection->eUserCode.isEmpty()) logChange(false);
            writeRow();
            work.commit();
        } catch (...) {
            m_buffer = before;
            throw;
        }
    } else {
        // Edits and inserts whose key needs no number are logged and written without a transaction
        // of their own.
        if (!connection->eUserCode.isEmpty()) logChange(false);
        writeRow();
    }
    // The store is changed only after the database write succeeded, so a failed post leaves the
    // edit open with the buffer intact.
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
    if (AfterPost) AfterPost(*this);
}

void TDDSet::cancel() {
    if (!editing()) return;
    if (BeforeCancel) BeforeCancel(*this);
    // The store was never changed by an edit, so cancelling one only drops the buffers.
    const bool inserting = m_state == State::Insert;
    const int row = m_cur;
    m_buffer.clear();
    m_calcBuffer.clear();
    m_modified = false;
    m_state = State::Browse;
    if (inserting) {
        // For an insert, the placeholder row goes, and the cursor stays at the same index clamped
        // to the rows: -1 when none are left.
        m_store.removeRow(row);
        if (size_t(row) < m_calc.size()) m_calc.erase(m_calc.begin() + row);
        m_cur = std::min(row, recordCount() - 1);
        if (!m_controlsDisabled) Q_EMIT rowRemoved(row);
    } else if (!m_controlsDisabled) {
        Q_EMIT rowChanged(row);
    }
    if (!m_controlsDisabled) {
        Q_EMIT stateChanged();
        Q_EMIT currentChanged(m_cur);
    }
    if (AfterCancel) AfterCancel(*this);
}

void TDDSet::doBeforeDelete() {
    if (!(eAllowedUpdateKinds & ukDelete)) throw Abort();
    if (BeforeDelete) BeforeDelete(*this);
    attachConnection();
    if (!connection->eUserCode.isEmpty()) logChange(true);
}

void TDDSet::deleteRecord() {
    if (!active() || isEmpty()) throw Error(QStringLiteral("Silinecek kayıt yok"));
    // A record being inserted is not in the database yet, so deleting it only cancels it. An open
    // edit is dropped before the delete.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit) cancel();
    doBeforeDelete();
    // The database row is deleted before the store row, so a failing delete leaves the store
    // unchanged. The change is logged earlier, in doBeforeDelete.
    RowWriter(*connection, TableNameFind()).remove(recordColumns());
    const int row = m_cur;
    m_store.removeRow(row);
    if (size_t(row) < m_calc.size()) m_calc.erase(m_calc.begin() + row);
    // The cursor moves to the record that followed, or to the new last row. eof is set when the
    // set becomes empty.
    m_cur = std::min(row, recordCount() - 1);
    m_eof = m_cur < 0;
    ++m_generation;
    if (!m_controlsDisabled) {
        Q_EMIT rowRemoved(row);
        Q_EMIT currentChanged(m_cur);
    }
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TDDSet::logChange(bool deleting) {
    // Delete when deleting, Modify while editing, otherwise Insert.
    const ChangeKind kind = deleting                 ? ChangeKind::Delete
                            : m_state == State::Edit ? ChangeKind::Modify
                                                     : ChangeKind::Insert;
    try {
        writeChangeLog(*connection, TableNameFind(), kind, recordColumns());
    } catch (const DatabaseError& e) {
        message(QStringLiteral("Log Kaydedilemedi; ") +
                RowWriter::refusal(e, QStringLiteral("LOG"), {}, false));
    } catch (const Error& e) {
        message(QStringLiteral("Log Kaydedilemedi; ") + e.message());
    }
}

} // namespace tavio
