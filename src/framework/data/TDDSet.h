#pragma once
// The dataset every form, list and report works on. It builds its own SELECT from a table
// name, a column list, three filters and an order; holds the result as a client-side snapshot
// with a current record; edits, inserts and deletes write the row back by its key; new and
// posted records get defaults; every post and delete writes a change-log row when the
// connection carries a user code.
#include "framework/data/LookupCache.h"
#include "framework/data/RowStore.h"
#include "framework/data/TField.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tavio {

class TKestromDB;
struct RecordColumn;
struct ResultColumn;

class TDDSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum FilterOption { foNotUseFilter = 1, foNotUseUserFilter = 2, foNotUseSubeFilter = 4 };
    enum UpdateKind { ukModify = 1, ukInsert = 2, ukDelete = 4 };

    explicit TDDSet(QObject* parent = nullptr);
    ~TDDSet() override;

    // --- statement properties --------------------------------------------------------
    QString eTableName;        // table or view shown; also the table of change-log rows and counters
    QString eFilter;           // the form's own condition
    QString eOrder;            // ORDER BY list
    QString eTop;              // row limit
    QString eColumns;          // column list; empty: all
    bool eNotClrCT = false;    // keep the command text after close
    bool eSubeZorunlu = false; // new and posted records get the connection's branch id
    bool eDistinct = false;
    bool eNotSetNumFZero = false; // do not turn empty numbers into zero before posting
    QString eFilterUser;          // the user's filter
    QString eFilterSube;          // branch restriction
    int eFilterOptions = 0;       // FilterOption flags
    int eAllowedUpdateKinds = ukModify | ukInsert | ukDelete; // UpdateKind flags

    // Statement to open; built from the properties when empty. Cleared on close unless eNotClrCT.
    QString commandText;
    // Connection; the session's shared connection is attached on open when none is set.
    TKestromDB* connection = nullptr;
    // Seconds a statement of this dataset may run (0: the connection's limit).
    int commandTimeout = 0;

    // Named parameters (":NAME" in the statement).
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams() { m_params.clear(); }

    // Table named by eTableName, else the word after the first "FROM " of the statement.
    QString TableNameFind() const;
    // The SELECT the properties describe.
    QString buildSelect() const;

    // --- opening -------------------------------------------------------------------------
    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }

    // --- fields --------------------------------------------------------------------------
    const std::vector<TField*>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    TField* findField(QStringView name) const;
    // Throws Error when the field does not exist.
    TField& fieldByName(QStringView name) const;
    TField& field(int index) const { return *m_fields[size_t(index)]; }
    // A field declared before the dataset is opened (its presentation, and with a type the
    // column that the table must have); kept across re-opens.
    TField& defineField(const QString& name, FieldType type = FieldType::Unknown, int size = 0);
    // Data fields declared with a type or seen in a result, in declaration order.
    std::vector<TField*> declaredDataFields() const;
    TField& addCalculatedField(const QString& name, FieldType type, int size = 0);
    TField& addLookupField(const QString& name, const QString& keyFields, TDDSet* lookupDataSet,
                           const QString& lookupKeyFields, const QString& resultField, int size = 50);
    // Names of the data columns of the last result, in column order.
    QStringList fieldNames() const;

    // --- navigation ----------------------------------------------------------------------
    int recordCount() const { return m_store.size(); }
    bool isEmpty() const { return m_store.size() == 0; }
    int recNo() const { return m_cur; } // 0-based, -1 when empty
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int delta);
    void setRecNo(int row);
    // Finds the first record whose fields (separated by ";") hold the values; moves there.
    bool locate(const QString& fieldNames, const QVariantList& values, bool caseInsensitive = false,
                bool partialKey = false);

    // --- editing -------------------------------------------------------------------------
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const { return m_modified; }
    // Posts pending changes (as the dataset does before moving to another record).
    void checkBrowseMode();
    // Input that bound controls still hold is written into the record before a post and
    // before an edited record is left: each hook writes its owner's pending input and may
    // throw Error to stop the post.
    void addUpdateHook(const QObject* owner, std::function<void()> hook);
    void removeUpdateHooks(const QObject* owner);
    // Runs the hooks (a post does this itself).
    void updateRecord();

    // --- values at any row (grids, reports) --------------------------------------------------
    QVariant valueAt(int row, const TField& f) const;
    QVariant valueAt(int row, int fieldIndex) const { return valueAt(row, field(fieldIndex)); }
    QString displayTextAt(int row, const TField& f) const;
    // Cheap tests on the stored row, for walks over large results.
    bool isNullAt(int row, const TField& f) const;
    // The UTF-8 bytes of a data field stored as text (not while that row is being edited).
    bool storedText(int row, const TField& f, QByteArrayView* bytes) const;
    // The value as a number (0 for NULL and text that is no number), as variantFloat reads it.
    double numberAt(int row, const TField& f) const;

    // Sorts the snapshot by a field (grid title clicks); the current record stays current.
    void sortBy(const TField& f, bool ascending);

    // Grids and edits stop following the dataset while disabled (nested); enabling again
    // refreshes them once.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Moves on whenever the rows change (open, close, post, delete, sort): caches over the
    // rows compare it.
    quint64 generation() const { return m_generation; }

    // Events, in the order of the dataset's operations.
    using Event = std::function<void(TDDSet&)>;
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, OnNewRecord, OnCalcFields, AfterScroll;
    // Gives a new record the key the program numbers itself (a stay number, say): called when
    // the record is posted, inside the transaction that writes it and its change-log row, so no
    // other workstation can take the same number. Throws Error to stop the post.
    Event NewKey;

    // Statement shown before each open (the statement memo of the main window), when set.
    static std::function<void(TDDSet&, const QString& sql)> openTrace;
    // Connection attached to datasets without one (the session's DB).
    static std::function<TKestromDB*()> defaultConnection;
    // Where dataset-layer messages go ("Log Kaydedilemedi; ...").
    static std::function<void(const QString&)> showMessage;
    // Where the database's own texts of refused writes go (the error log).
    static std::function<void(const QString&)> logError;

    // Next number of the counter of a table for a new record; 0 and a message on failure.
    static int nextRecordNumber(TKestromDB& db, const QString& table, const QString& firstColumn);

Q_SIGNALS:
    void dataReset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();
    void fieldChanged(tavio::TField* field);

private:
    friend class TField;
    QVariant currentValue(const TField& f) const;
    QVariant oldValueOf(const TField& f) const;
    void setFieldValue(TField& f, const QVariant& v);
    QVariant decode(int row, const TField& f) const { return m_store.value(row, f.m_slot, f.dataType()); }

    void doBeforeOpen();
    void doOnNewRecord();
    void doBeforePost();
    void doBeforeDelete();
    void attachConnection();
    void runQuery();
    QList<ResultColumn> dataColumns() const;
    void rebuildFields(const QList<ResultColumn>& columns);
    void computeCalc(int row);
    void runCalcFields(int row);
    void computeAllCalc();
    // Runs the update hooks of an edited record; true when it is still being edited after them.
    bool stillEditingAfterHooks();
    void startEditBuffer();
    void beginInsert(int position);
    // The data columns of the current record, for writing it back and for its change-log row.
    std::vector<RecordColumn> recordColumns() const;
    void logChange(bool deleting);
    void writeRow();
    void setCurrent(int row, bool scrolled = true);
    void setState(State s);
    void resetFlags();

    State m_state = State::Inactive;
    RowStore m_store;
    std::vector<std::unique_ptr<TField>> m_owned; // every field ever made; pointers stay valid
    std::vector<TField*> m_fields;                // the fields of the current result
    std::vector<TField*> m_dataFields;            // data fields by store column
    std::vector<TField*> m_calcFields;            // calculated fields by slot
    std::vector<std::vector<QVariant>> m_calc;    // calculated values per row
    QVector<QVariant> m_buffer;                   // edit buffer of the data fields
    std::vector<QVariant> m_calcBuffer;
    QHash<QString, QVariant> m_params;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_inCalc = false;
    int m_controlsDisabled = 0;
    int m_calcRow = -1;
    mutable LookupCache m_lookups;
    quint64 m_generation = 0;
    std::vector<std::pair<const QObject*, std::function<void()>>> m_updateHooks;
};

} // namespace tavio
