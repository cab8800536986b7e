#pragma once
// The data source of a form (dsDBG): binds data-aware controls and navigators to a TDDSet.
// It follows the dataset's signals and, with autoEdit on, puts the dataset into edit state
// when a control writes a field while browsing.
#include "platform/DataSource.h"

#include <QPointer>

namespace tavio {

class TDDSet;
class TField;

class TDataSource : public DataSource {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    explicit TDataSource(TDDSet* dataSet, QObject* parent = nullptr);
    ~TDataSource() override;

    void setDataSet(TDDSet* dataSet);
    TDDSet* dataSet() const { return m_ds; }
    // Controls may start editing by themselves (default). Off: only an explicit edit does.
    void setAutoEdit(bool on);
    bool autoEdit() const { return m_autoEdit; }

    bool isActive() const override;
    State state() const override;
    int recordCount() const override;
    int recNo() const override;
    bool bof() const override;
    bool eof() const override;

    FieldInfo fieldInfo(const QString& field) const override;
    QVariant value(const QString& field) const override;
    QString displayText(const QString& field) const override;
    void setValue(const QString& field, const QVariant& value) override;
    QVariant valueAt(int row, const QString& field) const override;
    QString displayTextAt(int row, const QString& field) const override;

    bool canModify() const override;
    bool canEdit() const override;
    bool canInsert() const override;
    bool canDelete() const override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    void insert() override;
    void deleteRecord() override;
    void edit() override;
    void post() override;
    void cancel() override;
    // Runs the dataset's statement again and returns to the same record (by its first field).
    void refresh() override;

private:
    TDDSet& requireDataSet() const;
    TField* findField(const QString& name) const;
    // Sends activeChanged when the dataset opened or closed since the last call; true then.
    bool checkActive();
    void onRowChanged(int row);
    void onFieldChanged(TField* field);

    QPointer<TDDSet> m_ds;
    bool m_autoEdit = true;
    bool m_wasActive = false;
    int m_fieldChanging = 0; // rowChanged signals still to come that follow a fieldChanged
    // A reset announced this record; the current-record signal that the dataset sends right
    // after it (opening, controls enabled) is then not a new record for the controls.
    int m_resetRow = -2;
};

} // namespace tavio
