/*
 * Adapts a TDDSet to the DataSource interface that data-aware controls use. Read calls go through
 * findField and give empty values while no open dataset is bound; navigation and editing calls go
 * through requireDataSet and throw without one. setDataSet wires the dataset's signals to lambdas
 * and handlers that re-emit them as recordChanged, rowsChanged, stateChanged, fieldChanged and
 * activeChanged. Two members, m_fieldChanging and m_resetRow, are shared by those handlers. They
 * drop a dataset signal that only echoes one already announced, so controls reload a record once.
 */
#include "framework/data/TDataSource.h"

#include "framework/data/TDDSet.h"
#include "platform/Errors.h"

namespace tavio {

namespace {

// Collapses dataset field types to the value kinds controls know. SmallInt, Integer, LargeInt and
// AutoInc become Integer, Currency goes with Float, and Date, Time and DateTime become DateTime.
// Blob is Unknown, and String or Unknown fall through to Text.
FieldValueType valueType(FieldType t) {
    if (t == FieldType::Memo) return FieldValueType::Memo;
    if (isIntegerType(t)) return FieldValueType::Integer;
    if (t == FieldType::Float || t == FieldType::Currency) return FieldValueType::Float;
    if (t == FieldType::Boolean) return FieldValueType::Boolean;
    if (isDateType(t)) return FieldValueType::DateTime;
    return t == FieldType::Blob ? FieldValueType::Unknown : FieldValueType::Text;
}

// Controls stop following the dataset for a scope and see it once afterwards.
struct ControlsOff {
    TDDSet& ds;
    // Disabling here and enabling in the destructor pairs the two calls on every exit, including
    // an exception thrown by close or open inside refresh.
    explicit ControlsOff(TDDSet& d) : ds(d) { ds.disableControls(); }
    ~ControlsOff() { ds.enableControls(); }
};

} // namespace

TDataSource::TDataSource(QObject* parent) : DataSource(parent) {}

TDataSource::TDataSource(TDDSet* dataSet, QObject* parent) : DataSource(parent) { setDataSet(dataSet); }

// m_ds is a QPointer, so a dataset already destroyed leaves it null and nothing is removed.
TDataSource::~TDataSource() {
    if (m_ds) m_ds->removeUpdateHooks(this);
}

void TDataSource::setDataSet(TDDSet* ds) {
    if (ds == m_ds) return;
    if (m_ds) {
        m_ds->removeUpdateHooks(this);
        // Dropping every connection and hook of the old dataset keeps its signals from reaching
        // this source after the switch.
        disconnect(m_ds, nullptr, this, nullptr);
    }
    m_ds = ds;
    // rowChanged echoes still owed by the old dataset will never arrive; a leftover count would
    // swallow real changes of the new one.
    m_fieldChanging = 0;
    if (ds) {
        ds->addUpdateHook(this, [this] { updateRecord(); });
        connect(ds, &TDDSet::dataReset, this, [this] {
            checkActive();
            Q_EMIT rowsChanged();
            Q_EMIT recordChanged();
            // The reset has already announced this row, and remembering it lets the currentChanged
            // that follows be dropped. -2 means none and is kept apart from -1, which recNo gives
            // without a record.
            m_resetRow = m_ds ? m_ds->recNo() : -2;
        });
        connect(ds, &TDDSet::stateChanged, this, [this] {
            // A record signal only when the dataset opened or closed; a move between browse and
            // edit keeps the same record.
            if (checkActive()) Q_EMIT recordChanged();
            Q_EMIT stateChanged();
        });
        connect(ds, &TDDSet::currentChanged, this, [this](int row) {
            // A signal is dropped only when it is the first current-row signal after a reset, for
            // the remembered row, while the dataset still stands on it. Any signal clears the
            // memory, so later ones pass.
            const bool announced = row == m_resetRow && m_ds && m_ds->recNo() == row;
            m_resetRow = -2;
            if (!announced) Q_EMIT recordChanged();
        });
        connect(ds, &TDDSet::rowInserted, this, [this] {
            m_resetRow = -2;
            Q_EMIT rowsChanged();
        });
        connect(ds, &TDDSet::rowRemoved, this, [this] {
            m_resetRow = -2;
            Q_EMIT rowsChanged();
        });
        connect(ds, &TDDSet::rowChanged, this, &TDataSource::onRowChanged);
        connect(ds, &TDDSet::fieldChanged, this, &TDataSource::onFieldChanged);
        connect(ds, &QObject::destroyed, this, [this] {
            m_fieldChanging = 0;
            checkActive();
            Q_EMIT stateChanged();
            Q_EMIT rowsChanged();
            Q_EMIT recordChanged();
        });
    }
    // Controls reread state, rows and record from the newly bound dataset, or see an empty source
    // for null.
    checkActive();
    Q_EMIT stateChanged();
    Q_EMIT rowsChanged();
    Q_EMIT recordChanged();
}

void TDataSource::setAutoEdit(bool on) {
    if (on == m_autoEdit) return;
    m_autoEdit = on;
    // canModify depends on autoEdit, so controls are told to check their state again.
    Q_EMIT stateChanged();
}

// Compares with the last state seen, false at construction. Binding a closed dataset therefore
// sends nothing, and binding an open one sends activeChanged once.
bool TDataSource::checkActive() {
    const bool a = isActive();
    if (a == m_wasActive) return false;
    m_wasActive = a;
    Q_EMIT activeChanged();
    return true;
}

// Each field change owes one rowChanged echo. Example: two fields set raise the count to 2; the
// next two rowChanged signals bring it back to 0 and emit nothing, and the third is handled
// normally.
void TDataSource::onFieldChanged(TField* field) {
    m_resetRow = -2;
    // The dataset follows every field change with rowChanged for the same record; that one is
    // not a new record for the controls.
    ++m_fieldChanging;
    Q_EMIT fieldChanged(field->fieldName());
}

void TDataSource::onRowChanged(int row) {
    m_resetRow = -2;
    if (m_fieldChanging > 0) {
        --m_fieldChanging;
        return;
    }
    // recordChanged only for the current row. rowsChanged is held back while the dataset edits, so
    // grids are not rebuilt under an open edit.
    if (m_ds && row == m_ds->recNo()) Q_EMIT recordChanged();
    if (m_ds && !m_ds->editing()) Q_EMIT rowsChanged();
}

TDDSet& TDataSource::requireDataSet() const {
    if (!m_ds) throw Error(QStringLiteral("Veri kaynağına bağlı bir veri kümesi yok: ") + objectName());
    return *m_ds;
}

TField* TDataSource::findField(const QString& name) const {
    return m_ds && !name.isEmpty() ? m_ds->findField(name) : nullptr;
}

bool TDataSource::isActive() const { return m_ds && m_ds->active(); }

DataSource::State TDataSource::state() const {
    if (!m_ds) return State::Inactive;
    switch (m_ds->state()) {
    case TDDSet::State::Browse:
        return State::Browse;
    case TDDSet::State::Edit:
        return State::Edit;
    case TDDSet::State::Insert:
        return State::Insert;
    case TDDSet::State::Inactive:
        break;
    }
    return State::Inactive;
}

int TDataSource::recordCount() const { return m_ds ? m_ds->recordCount() : 0; }
int TDataSource::recNo() const { return m_ds ? m_ds->recNo() : -1; }
// Both bof and eof hold for a closed or empty dataset. Example: with 5 records, recNo 0 gives bof
// and recNo 4 gives eof (4 >= 5 - 1); with one record both hold.
bool TDataSource::bof() const { return !isActive() || m_ds->isEmpty() || m_ds->recNo() <= 0; }
bool TDataSource::eof() const {
    return !isActive() || m_ds->isEmpty() || m_ds->recNo() >= m_ds->recordCount() - 1;
}

// An unknown name returns the default FieldInfo. Size is given for String fields only, and
// calculated and auto-number fields count as read-only whatever their flag says.
FieldInfo TDataSource::fieldInfo(const QString& name) const {
    FieldInfo info;
    const TField* f = findField(name);
    if (!f) return info;
    info.exists = true;
    info.type = valueType(f->dataType());
    info.size = f->dataType() == FieldType::String ? f->size() : 0;
    info.readOnly = f->readOnly || f->kind() == FieldKind::Calculated || f->dataType() == FieldType::AutoInc;
    info.required = f->required;
    info.label = f->label();
    info.editMask = f->editMask;
    return info;
}

QVariant TDataSource::value(const QString& name) const {
    const TField* f = findField(name);
    return f && isActive() ? f->value() : QVariant();
}

QString TDataSource::displayText(const QString& name) const {
    const TField* f = findField(name);
    return f && isActive() ? f->displayText() : QString();
}

// With autoEdit on, a browsing dataset is put into edit before the write; the field's own
// conversion may still throw.
void TDataSource::setValue(const QString& name, const QVariant& value) {
    TDDSet& ds = requireDataSet();
    TField& f = ds.fieldByName(name);
    if (!ds.editing()) {
        if (!m_autoEdit) throw Error(QStringLiteral("Kayıt düzeltme durumunda değil: ") + f.label());
        ds.edit();
    }
    f.setValue(value);
}

QVariant TDataSource::valueAt(int row, const QString& name) const {
    const TField* f = findField(name);
    return f && isActive() ? m_ds->valueAt(row, *f) : QVariant();
}

QString TDataSource::displayTextAt(int row, const QString& name) const {
    const TField* f = findField(name);
    if (!f || !isActive() || row < 0 || row >= m_ds->recordCount()) return {};
    return m_ds->displayTextAt(row, *f);
}

// True while editing. Otherwise it needs autoEdit plus the right permission: an empty dataset
// needs ukInsert, one with records ukModify. Example: an empty dataset allowed only ukModify gives
// false.
bool TDataSource::canModify() const {
    if (!isActive()) return false;
    if (m_ds->editing()) return true;
    if (!m_autoEdit) return false;
    return (m_ds->eAllowedUpdateKinds & (m_ds->isEmpty() ? TDDSet::ukInsert : TDDSet::ukModify)) != 0;
}

bool TDataSource::canEdit() const { return isActive() && (m_ds->eAllowedUpdateKinds & TDDSet::ukModify); }
bool TDataSource::canInsert() const { return isActive() && (m_ds->eAllowedUpdateKinds & TDDSet::ukInsert); }
bool TDataSource::canDelete() const {
    return isActive() && !m_ds->isEmpty() && (m_ds->eAllowedUpdateKinds & TDDSet::ukDelete);
}

void TDataSource::first() { requireDataSet().first(); }
void TDataSource::prior() { requireDataSet().prior(); }
void TDataSource::next() { requireDataSet().next(); }
void TDataSource::last() { requireDataSet().last(); }
void TDataSource::insert() { requireDataSet().insert(); }
void TDataSource::deleteRecord() { requireDataSet().deleteRecord(); }
void TDataSource::edit() { requireDataSet().edit(); }
void TDataSource::post() { requireDataSet().post(); }
void TDataSource::cancel() { requireDataSet().cancel(); }

// A closed dataset is only opened. An open one is closed and reopened under ControlsOff, so
// controls see a single change at the end.
void TDataSource::refresh() {
    TDDSet& ds = requireDataSet();
    if (!ds.active()) {
        ds.open();
        return;
    }
    ds.checkBrowseMode();
    const QString sql = ds.commandText;
    const int row = ds.recNo();
    QString keyName;
    QVariant key;
    // Only a data field in position 0 on a current record serves as the key; a calculated or
    // lookup field there leaves the key null.
    if (row >= 0 && ds.fieldCount() > 0 && ds.field(0).isData()) {
        keyName = ds.field(0).fieldName();
        key = ds.field(0).value();
    }
    ControlsOff off(ds);
    ds.close();
    ds.commandText = sql; // the same statement again, also when it was built from the properties
    ds.open();
    if (!key.isNull() && ds.locate(keyName, {key})) return;
    // Fallback when there is no key or locate misses it. Example: saved row 7 with 5 records after
    // reopening lands on row 4; a saved row of -1 or an empty result leaves the dataset where open
    // put it.
    if (row >= 0 && !ds.isEmpty()) ds.setRecNo(std::min(row, ds.recordCount() - 1));
}

} // namespace tavio
