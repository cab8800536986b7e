#pragma once
// The data grid: a table view over a TDDSet through TDDSetModel. Its current row and the
// dataset's current record follow each other; several rows may be selected; a title click
// reports the column's field and by default sorts the list by it (again: the other way);
// Enter and double click report the row. Read-only unless made editable.
#include "framework/data/TDDSetModel.h"
#include "framework/data/TField.h" // signal argument

#include <QTableView>

namespace tavio {

class TDDSet;

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    void setDataSet(TDDSet* dataSet);
    TDDSet* dataSet() const;
    TDDSetModel* dataModel() const { return m_model; }
    void setColumns(const QList<TDDSetModel::Column>& columns) { m_model->setColumns(columns); }

    void setEditable(bool on);
    bool isEditable() const { return m_model->isEditable(); }
    // Title clicks sort the dataset (default). Off: only titleClicked is sent.
    void setSortOnTitleClick(bool on);
    bool sortOnTitleClick() const { return m_sortOnTitle; }
    // Each wheel notch moves the current record by the desktop's wheel lines instead of scrolling.
    void setWheelMovesRecord(bool on) { m_wheelMoves = on; }

    // Selected rows (dataset row numbers), ascending.
    QList<int> selectedRows() const;
    // Adds rows first..last to the selection.
    void selectRows(int first, int last);
    // Sizes the columns from their widths in characters.
    void applyColumnWidths();
    // Enter of the data forms: the next visible column of the row; past the last one column 0,
    // on a new appended row when the grid may be edited.
    void moveToNextColumn();
    // A cell editor is open.
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // The column that shows an ellipsis button in its current cell; -1: none.
    void setEllipsisColumn(int column);
    int ellipsisColumn() const { return m_ellipsisColumn; }
    // A typed key that opens no cell editor looks for a row beginning with it, unless the grid
    // may be edited: there the key goes into the current cell and never moves to another record
    // (that would leave the record being entered, and the next keys would change the row found).
    void keyboardSearch(const QString& search) override;

Q_SIGNALS:
    // A column title was clicked; field is null for a column whose field is missing.
    void titleClicked(int column, tavio::TField* field);
    // Enter or a double click on a row (dataset row number).
    void rowActivated(int row);
    // The ellipsis button of the ellipsis column was pressed on a row.
    void ellipsisClicked(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void followDataSet();
    void onTitleClicked(int column);
    void clearLookupKey(int row, TField& field);
    void showError(const QString& text);
    void placeEllipsis();

    TDDSetModel* m_model;
    bool m_syncing = false;   // the view is being moved to the dataset's record
    bool m_following = false; // the dataset is being moved to the view's row
    bool m_sortOnTitle = true;
    bool m_sorting = false;
    bool m_wheelMoves = false;
    int m_wheelRest = 0;
    TField* m_sortField = nullptr;
    bool m_sortAscending = true;
    int m_ellipsisColumn = -1;
    QWidget* m_ellipsis = nullptr;
};

} // namespace tavio
