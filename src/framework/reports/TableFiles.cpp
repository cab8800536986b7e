/*
 * Writes the chosen fields of a cursor as a tab-separated text file or as an HTML page. Both
 * writers build the whole text in memory and then hand it to save. They walk the cursor from first
 * to eof with its controls disabled, taking every cell as the cursor's text, so the cursor is left
 * past its last record.
 */
#include "framework/reports/TableFiles.h"

#include "platform/Errors.h"
#include "platform/ReportCursor.h"

#include <QSaveFile>

namespace tavio {

namespace {

void save(const QString& path, const QString& text) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves the old file in place and raises Error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(path + QStringLiteral(" yazılamadı."));
}

// A cell of a text table: tabs and line breaks inside a value would split it.
QString plainCell(QString text) {
    // Each of these characters becomes exactly one space, so the cell keeps its length.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return text;
}

} // namespace

void writeTextTable(const QString& path, ReportCursor& rows, const std::vector<int>& fields,
                    const QStringList& titles) {
    QString out;
    QStringList cells;
    for (const QString& t : titles)
        cells << plainCell(t);
    // Lines end in CR LF, and the title row is written even when the cursor has no records.
    out += cells.join(u'\t') + QStringLiteral("\r\n");
    rows.disableControls();
    for (rows.first(); !rows.eof(); rows.next()) {
        cells.clear();
        for (int f : fields)
            cells << plainCell(rows.text(f));
        out += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    rows.enableControls();
    save(path, out);
}

void writeHtmlTable(const QString& path, ReportCursor& rows, const std::vector<int>& fields,
                    const QStringList& titles, const QString& title) {
    const QString heading = title.trimmed().toHtmlEscaped();
    QString out =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
        heading +
        QStringLiteral("</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #999;"
                       "padding:2px 6px}th{background:#800000;color:white}td.n{text-align:right}"
                       "</style>\n</head>\n<body>\n<h3>") +
        heading + QStringLiteral("</h3>\n<table>\n<tr>");
    for (const QString& t : titles)
        out += QStringLiteral("<th>") + t.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    rows.disableControls();
    for (rows.first(); !rows.eof(); rows.next()) {
        out += QStringLiteral("<tr>");
        for (int f : fields)
            out += (isNumericKind(rows.fieldKind(f)) ? QStringLiteral("<td class=\"n\">")
                                                     : QStringLiteral("<td>")) +
                   rows.text(f).toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    rows.enableControls();
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    save(path, out);
}

} // namespace tavio
