/*
 * Gives looked-up grid columns a combo box editor that lists the lookup table's result values, and
 * opens that list on request. installLookupEditors sets up one delegate per grid. It then
 * reassigns the delegate to the matching columns whenever the model's columns change or the model
 * resets. openLookupList sorts the lookup table, starts editing the cell and sends the combo box
 * the key that drops its list. The chosen text is written to the model, which sets the field.
 */
#include "framework/forms/LookupColumns.h"

#include "framework/data/TDDSet.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace tavio {

namespace {

// A column qualifies only for a lookup field that has a lookup dataset and whose lookupValue is
// not set; every other column gets nullptr.
TField* lookupFieldAt(const TDBGrid& grid, int column) {
    TField* f = grid.dataModel()->fieldAt(column);
    return f && f->kind() == FieldKind::Lookup && f->lookupDataSet && !f->lookupValue ? f : nullptr;
}

// The drop-down editor of looked-up cells; the chosen text goes to the field, which sets its keys.
class LookupDelegate : public QStyledItemDelegate {
public:
    explicit LookupDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const TField* f = lookupFieldAt(*m_grid, index.column());
        // Columns other than looked-up ones keep the default editor.
        if (!f) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("LookupList"));
        const TDDSet& table = *f->lookupDataSet;
        const TField* result = table.findField(f->lookupResultField);
        // Items are the non-empty display texts of the result field in the table's row order,
        // without exact duplicates. An inactive table or a missing result field gives an empty
        // list.
        if (result && table.active())
            for (int row = 0; row < table.recordCount(); ++row) {
                const QString text = result->displayText(table.valueAt(row, *result));
                if (!text.isEmpty() && box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                    box->addItem(text);
            }
        // A choice commits at once, as a lookup combo of the record page does.
        connect(box, &QComboBox::activated, this, [this, box] {
            // createEditor is const, but signals must be emitted from a non-const object.
            // Committing and closing on activation saves the choice without waiting for focus to
            // leave the cell.
            auto* self = const_cast<LookupDelegate*>(this);
            Q_EMIT self->commitData(box);
            Q_EMIT self->closeEditor(box);
        });
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setEditorData(editor, index);
        // A cell text missing from the list gives index -1, so nothing is selected.
        box->setCurrentIndex(box->findText(index.data(Qt::DisplayRole).toString()));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
        // Without a selection the model keeps its value.
        if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
    }

private:
    TDBGrid* m_grid;
};

void assignLookupEditors(TDBGrid& grid, LookupDelegate* delegate) {
    // Setting a column's delegate repaints the grid: only changes are set.
    for (int c = 0; c < grid.dataModel()->columnCount(); ++c) {
        QAbstractItemDelegate* wanted = lookupFieldAt(grid, c) ? delegate : nullptr;
        // Only columns whose delegate differs are set, because each assignment repaints the grid.
        if (grid.itemDelegateForColumn(c) != wanted) grid.setItemDelegateForColumn(c, wanted);
    }
}

} // namespace

void installLookupEditors(TDBGrid& grid) {
    // The property makes a second call a no-op, so a grid never gets two delegates or duplicate
    // connections.
    if (grid.property("lookupEditors").toBool()) return;
    grid.setProperty("lookupEditors", true);
    auto* delegate = new LookupDelegate(&grid);
    const auto assign = [&grid, delegate] { assignLookupEditors(grid, delegate); };
    // The connections live as long as the delegate, which is a child of the grid.
    QObject::connect(grid.dataModel(), &TDDSetModel::columnsChanged, delegate, assign);
    QObject::connect(grid.dataModel(), &QAbstractItemModel::modelReset, delegate, assign);
    assign();
}

bool openLookupList(TDBGrid& grid, const QModelIndex& cell) {
    const TField* f = cell.isValid() ? lookupFieldAt(grid, cell.column()) : nullptr;
    // The cell must be a qualifying lookup cell that the model lets the user edit.
    if (!f || !(grid.dataModel()->flags(cell) & Qt::ItemIsEditable)) return false;
    if (const TField* result = f->lookupDataSet->findField(f->lookupResultField)) {
        try {
            // A failed sort is ignored, and the list opens in the table's current order.
            f->lookupDataSet->sortBy(*result, true);
        } catch (const Error&) {
        }
    }
    if (grid.currentIndex() != cell) grid.setCurrentIndex(cell);
    grid.edit(cell);
    // When no combo box appears in the cell as its editor, the call reports false.
    auto* box = qobject_cast<QComboBox*>(grid.indexWidget(cell));
    if (!box) return false;
    box->setFocus();
    // Alt+Down is the key that opens a QComboBox's popup.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(box, &altDown);
    return true;
}

} // namespace tavio
