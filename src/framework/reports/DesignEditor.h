#pragma once
// The editing steps of the report designer, without a screen: bands added and sized, objects
// placed, moved, sized, changed and deleted, each step undoable, the design saved and loaded.
// The designer window draws the design and turns mouse and keys into these steps.
#include "framework/reports/ReportDesign.h"

#include <QPointF>
#include <deque>
#include <functional>

namespace tavio {

class DesignEditor {
public:
    // Height of the caption strip above each band in the designer.
    static constexpr double BandCaption = 16;

    ReportDesign design;
    QString path;    // file of the design; empty for a new one
    int band = -1;   // selected band of the first page
    int object = -1; // selected object of that band, -1 for the band itself

    std::vector<ReportBand>& bands() { return design.pages.front().bands; }
    const std::vector<ReportBand>& bands() const { return design.pages.front().bands; }
    ReportBand* selectedBand();
    ReportObject* selectedObject();

    // Undo: a checkpoint keeps the design as it is before a step.
    void checkpoint();
    bool canUndo() const { return !m_undo.empty(); }
    bool undo();
    bool modified() const { return m_modified; }

    // A band of the kind, named after it ("MasterData1", ...), put in the order the report
    // prints them; selected.
    void addBand(BandKind kind);
    // An object at a point of the selected band (or the first band); selected. Names are
    // unique ("Memo1", "Line1", ...).
    void addObject(ObjectKind kind, QPointF at = {8, 2});
    void deleteSelected();
    // Moves or sizes the selected object by a step, kept inside its band's width.
    void moveSelected(double dx, double dy);
    void resizeSelected(double dw, double dh);
    void setSelectedRect(const QRectF& rect);
    void setBandHeight(int bandIndex, double height);
    // Changes the selected object through a function, as one step.
    void changeSelected(const std::function<void(ReportObject&)>& change);

    // Layout of the designer's canvas: the band's top (of its area, below its caption).
    double bandTop(int bandIndex) const;
    double canvasHeight() const;
    double pageWidth() const { return design.pages.front().contentWidth(); }
    // What is at a canvas point: band and object (-1 when none).
    void hitTest(QPointF p, int* bandIndex, int* objectIndex) const;

    void load(const QString& file);
    void save(const QString& file);
    void reset(ReportDesign d, const QString& file);

private:
    std::deque<ReportDesign> m_undo;
    bool m_modified = false;
};

} // namespace tavio
