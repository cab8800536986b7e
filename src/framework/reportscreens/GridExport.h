#pragma once
// A listed result leaves the program as an HTML table or as tab-separated text: the columns a
// grid shows, with their titles, every row in the grid's display text. Written in UTF-8 through a
// temporary file, so a failed export leaves no half-written file.
#include <QList>
#include <QString>
#include <functional>

namespace tavio {

class TDBGrid;
class TDDSet;
struct ListColumn;

// The columns a grid shows (hidden ones left out), as the exports and list templates read them.
QList<ListColumn> ShownGridColumns(const TDBGrid& grid);

// Both throw Error with a Turkish text when the file cannot be written; they return the path.
QString ExportRowsAsHtml(const TDDSet& dataset, const QList<ListColumn>& columns, const QString& title,
                         const QString& path);
QString ExportRowsAsText(const TDDSet& dataset, const QList<ListColumn>& columns, const QString& path);

// Opens an exported file; the desktop's handler unless replaced (tests).
extern std::function<void(const QString& path)> openExportedFile;

} // namespace tavio
