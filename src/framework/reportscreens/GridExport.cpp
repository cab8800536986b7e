/*
 * Writes a dataset's rows as an HTML table or as tab-separated text, using a given list of
 * columns. fieldsOf turns each column into the dataset field of the same name, keeping one entry
 * per column so the positions line up. Both exporters then walk every record by index, read each
 * field's display text, and pass the bytes to writeFile. writeFile goes through QSaveFile, which
 * replaces the target only when commit succeeds. ShownGridColumns supplies such a column list from
 * a grid, without its hidden columns.
 */
#include "framework/reportscreens/GridExport.h"

#include "framework/data/TDDSet.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QSaveFile>
#include <vector>

namespace tavio {

std::function<void(const QString&)> openExportedFile = openWithDesktop;

namespace {

// Gives one entry per column, in column order; an entry is null when the dataset has no field of
// that name, and the exporters then leave that cell empty.
std::vector<const TField*> fieldsOf(const TDDSet& ds, const QList<ListColumn>& columns) {
    std::vector<const TField*> fields;
    for (const ListColumn& c : columns)
        fields.push_back(ds.findField(c.fieldName));
    return fields;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // The checks run in order: open, a write of every byte, then commit. Any failure throws before
    // commit, so QSaveFile never puts a partial file in place.
    if (!openOwnerOnly(f) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(path + QStringLiteral(" dosyası yazılamadı."));
    return path;
}

// Tabs and line breaks inside a value would break the text's columns and rows.
QString plainCell(QString s) {
    for (QChar& c : s)
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return s;
}

} // namespace

// Relies on GridColumns listing the columns in the grid's own order, so index c matches
// isColumnHidden(c).
QList<ListColumn> ShownGridColumns(const TDBGrid& grid) {
    QList<ListColumn> shown;
    const QList<ListColumn> all = GridColumns(grid);
    for (int c = 0; c < all.size(); ++c)
        if (!grid.isColumnHidden(c)) shown << all[c];
    return shown;
}

QString ExportRowsAsHtml(const TDDSet& ds, const QList<ListColumn>& columns, const QString& title,
                         const QString& path) {
    const std::vector<const TField*> fields = fieldsOf(ds, columns);
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
            title.toHtmlEscaped() + QStringLiteral("</title></head>\n<body>\n<h3>") + title.toHtmlEscaped() +
            QStringLiteral("</h3>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (const ListColumn& c : columns)
        html += QStringLiteral("<th>") + c.title.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (int row = 0; row < ds.recordCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (size_t i = 0; i < fields.size(); ++i) {
            // fields has one entry per column, so i also indexes columns.
            const bool right = columns[qsizetype(i)].numeric;
            html += right ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            if (fields[i]) html += ds.displayTextAt(row, *fields[i]).toHtmlEscaped();
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return writeFile(path, html.toUtf8());
}

QString ExportRowsAsText(const TDDSet& ds, const QList<ListColumn>& columns, const QString& path) {
    const std::vector<const TField*> fields = fieldsOf(ds, columns);
    QStringList lines;
    QStringList titles;
    for (const ListColumn& c : columns)
        titles << plainCell(c.title);
    lines << titles.join(u'\t');
    for (int row = 0; row < ds.recordCount(); ++row) {
        QStringList cells;
        for (const TField* f : fields)
            cells << (f ? plainCell(ds.displayTextAt(row, *f)) : QString());
        lines << cells.join(u'\t');
    }
    // Every line ends in "\r\n", the last one included. A title row and two records give three
    // lines and three line ends.
    return writeFile(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

} // namespace tavio
