#pragma once
// The chart of the filter screen's query: a bar chart over a date field, a pie chart otherwise;
// "DETAY" charts the rows as they are, "ÖZET" their sums by the X field.
#include "framework/forms/TFSimple.h"

#include <memory>

class QComboBox;
class QTabBar;
class QPushButton;
class QChartView;

namespace tavio {

class TDDSet;
struct ChartData;

class TFGrafik : public TFSimple {
    Q_OBJECT
public:
    // rows: the filtered query (not owned).
    explicit TFGrafik(TDDSet* rows, QWidget* parent = nullptr);
    ~TFGrafik() override;

    QComboBox* cbXFields = nullptr;
    QComboBox* cbYFields = nullptr;
    QTabBar* tcDetayOzet = nullptr;
    QChartView* GChart = nullptr;
    QPushButton* BtnHazirla = nullptr; // "&Grafiği Hazırla"
    QPushButton* BtnKapat = nullptr;   // "&Kapat"
    QPushButton* BtnYazdir = nullptr;  // "&Yazdır"
    std::unique_ptr<TDDSet> qOzet;

    void FormShow() override;
    // Draws the chart of the chosen fields and tab; a failing summary raises the database error.
    void DrawChart();
    void PrintChart();
    // The points last drawn.
    const ChartData& chartData() const { return *m_data; }

private:
    TDDSet* m_rows;
    std::unique_ptr<ChartData> m_data;
    bool m_filling = false;
};

} // namespace tavio
