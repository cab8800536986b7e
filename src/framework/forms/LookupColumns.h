#pragma once
// Looked-up columns of the data grids: their cells are edited with a drop-down of the values the
// lookup table offers, and the forms open that list by themselves where the user is expected to
// choose ("Otomatik Acilacak Kolon" of the record-page grid, any looked-up column of a list being
// edited).
class QModelIndex;

namespace tavio {

class TDBGrid;

// Gives every looked-up column of the grid (now and after its columns change) a drop-down editor
// listing the lookup dataset's result values in that dataset's order.
void installLookupEditors(TDBGrid& grid);

// Opens the drop-down of a looked-up cell: the lookup dataset is sorted by its result field (a
// failure there is ignored), the cell's editor is opened and Alt+Down shows its list. False when
// the cell is not a looked-up one or may not be edited.
bool openLookupList(TDBGrid& grid, const QModelIndex& cell);

} // namespace tavio
