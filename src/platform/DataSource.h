#pragma once
// The link between data-aware controls and the records they show: a source with a current
// record, its fields by name, the rows of the whole list (lookup lists) and the navigator's
// commands. The dataset layer implements it; the controls know only this interface.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace tavio {

enum class FieldValueType { Unknown, Text, Integer, Float, Boolean, DateTime, Memo };

struct FieldInfo {
    bool exists = false;
    FieldValueType type = FieldValueType::Unknown;
    int size = 0;          // characters of a text field; 0: no limit
    bool readOnly = false; // also calculated fields
    bool required = false;
    QString label;
    QString editMask; // as the form definitions write it ("!99/99/0000;1;_"); empty: none
};

class DataSource : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    virtual bool isActive() const = 0;
    virtual State state() const = 0;
    bool editing() const { return state() == State::Edit || state() == State::Insert; }
    virtual int recordCount() const = 0;
    bool isEmpty() const { return recordCount() == 0; }
    virtual int recNo() const = 0; // 0-based, -1 without a current record
    // On the first (last) record, or without records.
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;

    // --- fields of the current record ----------------------------------------------------
    virtual FieldInfo fieldInfo(const QString& field) const = 0;
    virtual QVariant value(const QString& field) const = 0; // null QVariant for NULL
    virtual QString displayText(const QString& field) const = 0;
    // Writes a value into the current record, putting the data into edit state first; throws
    // Error (Turkish text) when the value or the edit is refused, Abort when refused silently.
    virtual void setValue(const QString& field, const QVariant& value) = 0;

    // --- any row (lookup lists) ------------------------------------------------------------
    virtual QVariant valueAt(int row, const QString& field) const = 0;
    virtual QString displayTextAt(int row, const QString& field) const = 0;

    // --- what may be done --------------------------------------------------------------------
    // A control may change the current record now: it is being edited, or it may be put into
    // edit state by the control itself.
    virtual bool canModify() const = 0;
    virtual bool canEdit() const = 0;   // records may be changed
    virtual bool canInsert() const = 0; // records may be added
    virtual bool canDelete() const = 0; // the current record may be deleted

    // --- navigator commands (throw Error, or Abort when refused silently) ----------------
    virtual void first() = 0;
    virtual void prior() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
    virtual void insert() = 0;
    virtual void deleteRecord() = 0;
    virtual void edit() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;
    virtual void refresh() = 0;

    // --- pending input of bound controls ------------------------------------------------------
    // A control registers how it writes the input it still holds; implementations run every
    // writer (updateRecord) before a post and before an edited record is left. A writer may
    // throw Error, which stops the post.
    void addEditor(const QObject* editor, std::function<void()> write);
    void removeEditor(const QObject* editor);
    void updateRecord();

Q_SIGNALS:
    // The current record moved, was reloaded, posted or cancelled: controls show it again.
    void recordChanged();
    void stateChanged();
    // The dataset opened or closed; recordChanged follows.
    void activeChanged();
    // One field of the current record took a new value (only this signal is sent for it).
    void fieldChanged(const QString& field);
    // Rows were added, removed, reordered, reloaded or posted (lookup lists rebuild).
    void rowsChanged();

private:
    std::vector<std::pair<const QObject*, std::function<void()>>> m_editors;
};

} // namespace tavio
