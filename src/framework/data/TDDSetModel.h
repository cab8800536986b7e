#pragma once
// The one item model every grid of the program shows a TDDSet through. It reads the
// dataset's rows in place (nothing is copied, a reset costs nothing per row), follows the
// dataset's signals, and writes edits through the dataset's current record.
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>
#include <vector>

namespace tavio {

class TDDSet;
class TField;

class TDDSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title; // empty: the field's display label
        int width = 0; // characters; 0: the field's display width, else from its type and size
        QColor colour; // background of the column's cells; invalid: none
    };

    explicit TDDSetModel(QObject* parent = nullptr);
    explicit TDDSetModel(TDDSet* dataSet, QObject* parent = nullptr);
    ~TDDSetModel() override;

    void setDataSet(TDDSet* dataSet);
    TDDSet* dataSet() const;

    // Explicit columns; an empty list shows the dataset's visible fields in their order.
    void setColumns(const QList<Column>& columns);
    // The columns shown now.
    QList<Column> columns() const;
    Column column(int column) const;
    void setColumnColour(int column, const QColor& colour);
    // Field of a column; null when the dataset has no such field (now).
    TField* fieldAt(int column) const;
    int columnOfField(QStringView fieldName) const;
    // Width of a column in characters (at least its title's length).
    int columnWidthChars(int column) const;

    // Cells of writable fields may be edited (off by default).
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }

    // Background of a row (dataset row number); an invalid colour leaves the column's colour.
    std::function<QColor(int row)> rowColour;
    // Text colour of a row; an invalid colour leaves the view's.
    std::function<QColor(int row)> rowTextColour;

    // What a plain cell shows, read straight from the dataset for painting: its text, alignment,
    // background (invalid: none) and text colour (invalid: the palette's). False for cells that
    // need the full item drawing (check boxes, columns without their field).
    bool plainCell(int row, int column, QString* text, int* alignment, QColor* background,
                   QColor* foreground) const;

    // Inside a begin/end pair of rows being added or removed, or a reset.
    bool updating() const { return m_updating > 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The set of columns changed (after a reset): views size them again.
    void columnsChanged();

private:
    struct Col {
        Column def;
        TField* field = nullptr;
    };
    enum class Pending { None, Insert, Remove };

    void connectDataSet();
    void reset();
    bool resolveColumns();
    void watchLookups();
    // True when the dataset's change of one row (at most lastRow, leaving newCount rows) can be
    // followed row by row; otherwise the model starts afresh and it is false.
    bool followsRowChange(int row, int lastRow, int newCount);
    // Tells the views of one row inserted or removed; the pending change is known meanwhile.
    void beginRowChange(Pending kind, int row);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onCurrentChanged(int row);
    int dataSetRow(int modelRow) const;
    // A cell's background and a row's text colour (dataset row); invalid: the view's own.
    QColor backgroundOf(int row, int column) const;
    QColor textColourOf(int row) const;
    bool writable(const TField& f, int row) const;
    QString editText(int row, const TField& f) const;

    QPointer<TDDSet> m_ds;
    QList<Column> m_explicit;
    std::vector<Col> m_cols;
    int m_rows = 0;
    bool m_editable = false;
    int m_updating = 0;
    Pending m_pending = Pending::None;
    int m_pendingRow = -1;
    int m_indicatorRow = -1;
    QObject* m_lookupWatch = nullptr;
};

} // namespace tavio
