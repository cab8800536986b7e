#pragma once
// The report designer: the bands of a design one below the other with their objects; objects are
// placed from the tool row, moved and sized with the mouse or the arrow keys (Shift sizes),
// deleted with Delete; their text, font, alignment and frame are edited at the side; Ctrl+Z
// undoes the last steps.
#include "framework/forms/TForm.h"
#include "framework/reports/DesignEditor.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

namespace tavio {

struct RenderedReport;
class DesignCanvas;

class TFReportDesigner : public TForm {
    Q_OBJECT
public:
    explicit TFReportDesigner(QWidget* parent = nullptr);
    ~TFReportDesigner() override;

    DesignEditor editor;
    // Lays the design out for the preview; without it the design is shown without data.
    std::function<RenderedReport(const ReportDesign&)> previewSource;
    // Folder a new design is first saved into (empty: "FR3/").
    QString newFolder;

    // Opens a design file; a foreign or damaged file is refused with a message.
    bool openFile(const QString& path);
    bool saveFile(const QString& path);
    DesignCanvas* canvas() const { return m_canvas; }
    // Shows the selection's properties at the side.
    void refresh();

    QComboBox* cbBandKind = nullptr;
    QLineEdit* edName = nullptr;
    QPlainTextEdit* edText = nullptr;
    QFontComboBox* cbFont = nullptr;
    QDoubleSpinBox* seFontSize = nullptr;
    QCheckBox* chBold = nullptr;
    QCheckBox* chItalic = nullptr;
    QComboBox* cbAlign = nullptr;
    QCheckBox* chFrame = nullptr;
    QDoubleSpinBox* seBandHeight = nullptr;
    QLineEdit* edCondition = nullptr;
    QComboBox* cbDataSet = nullptr; // dataset of a master or detail band

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyText();
    void preview();
    void saveAs();
    void open();
    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    bool m_loading = false;
};

// The drawing surface of the designer.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    DesignCanvas(DesignEditor& editor, QWidget* parent);
    void updateSize();

Q_SIGNALS:
    void selectionChanged();
    void designChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    DesignEditor& m_editor;
    Drag m_drag = Drag::None;
    QPointF m_start;
    QRectF m_startRect;
    double m_startHeight = 0;
    int m_dragBand = -1;
};

} // namespace tavio
