/*
 * Turns a report cursor's rows into chart points. chartAxisFields splits the fields into axis
 * candidates. buildChartData walks the cursor from its first row and builds labelled, sorted
 * points. chartSummarySql wraps a statement so that each X value appears once with the sum of its
 * Y values.
 */
#include "framework/reports/ChartData.h"

#include <QLocale>
#include <algorithm>

namespace tavio {

void chartAxisFields(const ReportCursor& rows, QStringList* xFields, QStringList* yFields) {
    xFields->clear();
    yFields->clear();
    for (int c = 0; c < rows.fieldCount(); ++c)
        (isNumericKind(rows.fieldKind(c)) ? yFields : xFields)->append(rows.fieldName(c));
}

ChartData buildChartData(ReportCursor& rows, const QString& xField, const QString& yField) {
    ChartData data;
    const int x = rows.fieldIndex(xField);
    const int y = rows.fieldIndex(yField);
    if (x < 0 || y < 0) return data;
    const ReportFieldKind kind = rows.fieldKind(x);
    // Any date, datetime or time X field makes a bar chart; every other kind makes a pie.
    data.bars =
        kind == ReportFieldKind::Date || kind == ReportFieldKind::DateTime || kind == ReportFieldKind::Time;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (rows.first(); !rows.eof(); rows.next()) {
        ChartPoint p;
        p.value = rows.number(y);
        if (data.bars) {
            p.when = rows.dateTime(x);
            // Rows without a valid date are left out of a bar chart.
            if (!p.when.isValid()) continue;
            // The label is the day and the abbreviated month name in Turkish.
            p.label = turkish.toString(p.when.date(), QStringLiteral("dd MMM"));
        } else {
            p.label = rows.text(x);
        }
        data.points.push_back(std::move(p));
    }
    // Stable sorts keep the cursor's order among equal dates or equal values.
    if (data.bars)
        std::stable_sort(data.points.begin(), data.points.end(),
                         [](const ChartPoint& a, const ChartPoint& b) { return a.when < b.when; });
    else
        std::stable_sort(data.points.begin(), data.points.end(),
                         [](const ChartPoint& a, const ChartPoint& b) { return a.value < b.value; });
    return data;
}

QString chartSummarySql(const QString& statement, const QString& xField, const QString& yField) {
    // Only the text before the first ORDER BY, in any letter case, goes into the derived table.
    // "SELECT A,B FROM T order by A" with X=A and Y=B gives "SELECT A,SUM(B) AS B FROM (SELECT A,B
    // FROM T ) AS TBL1 GROUP BY A".
    const qsizetype order = statement.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    const QString inner = order < 0 ? statement : statement.left(order);
    return QStringLiteral("SELECT ") + xField + QStringLiteral(",SUM(") + yField + QStringLiteral(") AS ") +
           yField + QStringLiteral(" FROM (") + inner + QStringLiteral(") AS TBL1 GROUP BY ") + xField;
}

} // namespace tavio
