#pragma once
// What the chart form draws, worked out without a screen: which fields may stand on each axis,
// the points of a bar chart over dates or of a pie chart, and the summary statement of "ÖZET".
#include "platform/ReportCursor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavio {

// Fields for the X axis (not numeric) and the Y axis (numeric), in the cursor's order.
void chartAxisFields(const ReportCursor& rows, QStringList* xFields, QStringList* yFields);

struct ChartPoint {
    QString label;
    double value = 0;
    QDateTime when; // bars only
};

struct ChartData {
    bool bars = false; // a date X field: bars in date order; otherwise a pie by ascending value
    std::vector<ChartPoint> points;
};

// Rows whose X or Y field is missing give an empty chart.
ChartData buildChartData(ReportCursor& rows, const QString& xField, const QString& yField);

// "SELECT X,SUM(Y) AS Y FROM (<statement before its ORDER BY>) AS TBL1 GROUP BY X".
QString chartSummarySql(const QString& statement, const QString& xField, const QString& yField);

} // namespace tavio
