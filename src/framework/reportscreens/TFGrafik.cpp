/*
 * Charts one numeric field (Y) of the rows query against another field (X). The chart is redrawn
 * whenever either combo, the tab or the prepare button changes. FormShow fills both combos from
 * chartAxisFields while m_filling blocks redraws, then draws once. DrawChart always installs a
 * fresh chart and reads its points through buildChartData, either from m_rows or, on the second
 * tab, from qOzet reopened with a summary query built from the rows' command text. The last points
 * stay in m_data for chartData, and PrintChart renders the view as it stands onto a printer the
 * user picks.
 */
#include "framework/reportscreens/TFGrafik.h"

#include "framework/data/TDDSet.h"
#include "framework/reports/ChartData.h"
#include "framework/reports/DataSetCursor.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tavio {

TFGrafik::TFGrafik(TDDSet* rows, QWidget* parent)
    : TFSimple(parent), qOzet(std::make_unique<TDDSet>()), m_rows(rows),
      m_data(std::make_unique<ChartData>()) {
    setObjectName(QStringLiteral("FGrafik"));
    setCaption(QStringLiteral("Grafik"));
    qOzet->setObjectName(QStringLiteral("qOzet"));
    auto* layout = new QVBoxLayout(Panel3);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("X Ekseni"), Panel3));
    cbXFields = new QComboBox(Panel3);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    cbXFields->setMinimumWidth(160);
    top->addWidget(cbXFields);
    top->addWidget(new QLabel(QStringLiteral("Y Ekseni"), Panel3));
    cbYFields = new QComboBox(Panel3);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    cbYFields->setMinimumWidth(160);
    top->addWidget(cbYFields);
    BtnHazirla = new QPushButton(QStringLiteral("&Grafiği Hazırla"), Panel3);
    BtnHazirla->setObjectName(QStringLiteral("BtnHazirla"));
    top->addWidget(BtnHazirla);
    BtnYazdir = new QPushButton(QStringLiteral("&Yazdır"), Panel3);
    BtnYazdir->setObjectName(QStringLiteral("BtnYazdir"));
    top->addWidget(BtnYazdir);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), Panel3);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    top->addWidget(BtnKapat);
    top->addStretch();
    layout->addLayout(top);
    tcDetayOzet = new QTabBar(Panel3);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->addTab(QStringLiteral("DETAY"));
    tcDetayOzet->addTab(QStringLiteral("ÖZET"));
    layout->addWidget(tcDetayOzet);
    GChart = new QChartView(Panel3);
    GChart->setObjectName(QStringLiteral("GChart"));
    GChart->setRenderHint(QPainter::Antialiasing);
    GChart->setMinimumSize(640, 400);
    layout->addWidget(GChart, 1);
    // The chart has its own buttons; the dialog's save and cancel stay hidden.
    Panel1->hide();

    // Every trigger shares this lambda, so any draw is skipped while m_filling is set and
    // otherwise runs through guarded.
    const auto redraw = [this] {
        if (!m_filling) guarded([this] { DrawChart(); });
    };
    connect(BtnHazirla, &QPushButton::clicked, this, redraw);
    // currentIndexChanged also fires on clear, addItems and setCurrentIndex, which is why FormShow
    // raises m_filling before touching the combos.
    connect(cbXFields, &QComboBox::currentIndexChanged, this, redraw);
    connect(cbYFields, &QComboBox::currentIndexChanged, this, redraw);
    connect(tcDetayOzet, &QTabBar::currentChanged, this, redraw);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnYazdir, &QPushButton::clicked, this, [this] { guarded([this] { PrintChart(); }); });
}

TFGrafik::~TFGrafik() = default;

void TFGrafik::FormShow() {
    TFSimple::FormShow();
    // Without the flag, the two clears, two fills and two index sets here could each start a draw
    // with half-filled combos.
    m_filling = true;
    QStringList xs, ys;
    // With no rows or an inactive query, both lists stay empty, so both combos end up empty and
    // the warning below follows.
    if (m_rows && m_rows->active()) chartAxisFields(DataSetCursor(*m_rows), &xs, &ys);
    cbXFields->clear();
    cbXFields->addItems(xs);
    cbYFields->clear();
    cbYFields->addItems(ys);
    // Index -1 leaves the combo without current text, which makes DrawChart return before drawing.
    cbXFields->setCurrentIndex(xs.isEmpty() ? -1 : 0);
    cbYFields->setCurrentIndex(ys.isEmpty() ? -1 : 0);
    m_filling = false;
    setWindowState(windowState() | Qt::WindowMaximized);
    if (ys.isEmpty()) {
        FSDM->ShowWarning(QStringLiteral("Grafik çizilemez: raporda sayısal bir alan yok. Grafik, "
                                         "raporun sayı alanlarından biri üzerinden çizilir."));
        return;
    }
    guarded([this] { DrawChart(); });
}

void TFGrafik::DrawChart() {
    // A new chart is set before any early return, so changing fields never leaves the previous
    // chart showing. An empty chart is what remains when x or y is blank.
    auto* chart = new QChart;
    GChart->setChart(chart); // the view owns it and frees the previous one
    *m_data = ChartData();
    const QString x = cbXFields->currentText();
    const QString y = cbYFields->currentText();
    if (!m_rows || x.isEmpty() || y.isEmpty()) return;
    TDDSet* source = m_rows;
    // Tab 1 is "ÖZET". qOzet is closed before its commandText changes and reopened, so each draw
    // runs the summary for the current x and y. A failing open leaves DrawChart with m_data
    // already reset.
    if (tcDetayOzet->currentIndex() == 1) {
        qOzet->close();
        qOzet->commandText = chartSummarySql(m_rows->commandText, x, y);
        qOzet->open();
        source = qOzet.get();
    }
    DataSetCursor rows(*source);
    *m_data = buildChartData(rows, x, y);
    // Whether bars or a pie are drawn is decided by buildChartData through the bars flag, not by
    // this screen.
    if (m_data->bars) {
        auto* set = new QBarSet(QStringLiteral("Bar"));
        set->setColor(QColor(0x00, 0x80, 0xFF));
        QStringList labels;
        for (const ChartPoint& p : m_data->points) {
            *set << p.value;
            // The category axis keeps one category per text: rows of the same day get their own
            // bar through invisible marks.
            QString label = p.label;
            // Each repeat gets one more zero-width space. For example, three points labelled
            // "01.02" become "01.02", "01.02" plus one mark, and "01.02" plus two marks, so three
            // bars appear instead of one shared category.
            while (labels.contains(label))
                label += QChar(0x200B);
            labels << label;
        }
        auto* series = new QBarSeries;
        series->append(set);
        series->setLabelsVisible(true);
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(labels);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisX);
        auto* axisY = new QValueAxis;
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
        chart->legend()->hide();
    } else {
        auto* series = new QPieSeries;
        series->setName(QStringLiteral("Pie"));
        for (const ChartPoint& p : m_data->points)
            series->append(p.label, p.value);
        // Percentages are read only after every slice is appended, so they share the final total.
        // A slice of 25 out of 200 is labelled "A %12.5", because percentage() is a fraction from
        // 0 to 1.
        for (QPieSlice* slice : series->slices()) {
            slice->setLabel(slice->label() + QStringLiteral(" %") +
                            QString::number(slice->percentage() * 100, 'f', 1));
            slice->setLabelVisible(true);
        }
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->show();
    }
    // The title reads "Y / X", for example "Tutar / Tarih".
    chart->setTitle(y + QStringLiteral(" / ") + x);
}

void TFGrafik::PrintChart() {
    // Cancelling the print dialog returns with nothing printed. A painter that cannot open the
    // printer raises Error, and the view is rendered exactly as last drawn.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    // The printer is chosen, as for every other print.
    QPrintDialog dialog(&printer, this);
    if (interaction().execDialog(dialog) != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("Yazıcı açılamadı."));
    GChart->render(&painter);
    painter.end();
}

} // namespace tavio
