#include "framework/reports/ChartData.h"

#include "framework/reports/ReportCursor.h"
#include "framework/reports/ReportFormat.h"

#include <QLocale>
#include <algorithm>

namespace tavio {

bool isChartValueType(FieldType t) {
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

void chartAxisFields(const ReportCursor& rows, QStringList* xFields, QStringList* yFields) {
    xFields->clear();
    yFields->clear();
    for (int c = 0; c < rows.columnCount(); ++c)
        (isChartValueType(rows.columnType(c)) ? yFields : xFields)->append(rows.columnName(c));
}

ChartData buildChartData(const ReportCursor& rows, const QString& xField, const QString& yField) {
    ChartData data;
    const int x = rows.columnOf(xField);
    const int y = rows.columnOf(yField);
    if (x < 0 || y < 0)
        return data;
    data.bars = isDateType(rows.columnType(x));
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (int r = 0; r < rows.rowCount(); ++r) {
        ChartPoint p;
        const QVariant xv = rows.value(r, x);
        p.value = rows.value(r, y).toDouble();
        if (data.bars) {
            p.when = variantDateTime(xv);
            if (!p.when.isValid())
                continue;
            p.label = turkish.toString(p.when.date(), QStringLiteral("dd MMM"));
        } else {
            p.label = reportValueText(xv);
        }
        data.points.push_back(std::move(p));
    }
    if (data.bars)
        std::stable_sort(data.points.begin(), data.points.end(),
                         [](const ChartPoint& a, const ChartPoint& b) { return a.when < b.when; });
    else
        std::stable_sort(data.points.begin(), data.points.end(),
                         [](const ChartPoint& a, const ChartPoint& b) { return a.value < b.value; });
    return data;
}

QString chartSummarySql(const QString& statement, const QString& xField, const QString& yField) {
    const qsizetype order = statement.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    const QString inner = order < 0 ? statement : statement.left(order);
    return QStringLiteral("SELECT ") + xField + QStringLiteral(",SUM(") + yField + QStringLiteral(") AS ") + yField +
           QStringLiteral(" FROM (") + inner + QStringLiteral(") AS TBL1 GROUP BY ") + xField;
}

} // namespace tavio
