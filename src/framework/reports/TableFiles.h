#pragma once
// A list leaves the program as a plain text table (titles, then one line per row, cells separated
// by tabs) or as an HTML page (the title and a table with a heading row), both UTF-8. Only the
// fields given are written, under the titles given. The file is replaced whole or not at all.
#include <QString>
#include <QStringList>
#include <vector>

namespace tavio {

class ReportCursor;

// Throw Error when the file cannot be written.
void writeTextTable(const QString& path, ReportCursor& rows, const std::vector<int>& fields,
                    const QStringList& titles);
void writeHtmlTable(const QString& path, ReportCursor& rows, const std::vector<int>& fields,
                    const QStringList& titles, const QString& title);

} // namespace tavio
