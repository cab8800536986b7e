/*
 * Carries out the designer's editing steps on the bands of the design's first page. The selection
 * is held as two indices, `band` and `object`, which are checked through
 * `selectedBand`/`selectedObject` before use. Each step that changes the design first calls
 * `checkpoint`, which pushes a full copy of the design onto a bounded undo deque; `undo` pops it
 * back and clamps the indices. `bandTop` stacks captions and band heights into canvas coordinates,
 * and `hitTest` maps a point back to a band and object. `reset` and `load` clear the undo history
 * and the modified flag; `save` clears only the flag.
 */
#include "framework/reports/DesignEditor.h"

#include <algorithm>

namespace tavio {

namespace {

// Once more than 50 copies are held, the oldest is dropped, so at most 50 steps can be undone.
constexpr size_t UndoSteps = 50;

// Text objects are numbered as "Memo…" and rectangles as "Shape…"; a kind that no case matches
// falls back to "Object".
QString objectPrefix(ObjectKind k) {
    switch (k) {
    case ObjectKind::Text:
        return QStringLiteral("Memo");
    case ObjectKind::Picture:
        return QStringLiteral("Picture");
    case ObjectKind::Line:
        return QStringLiteral("Line");
    case ObjectKind::Rect:
        return QStringLiteral("Shape");
    case ObjectKind::CheckBox:
        return QStringLiteral("CheckBox");
    }
    return QStringLiteral("Object");
}

} // namespace

// Null when `band` is -1 or beyond the list, for example after a band was deleted.
ReportBand* DesignEditor::selectedBand() {
    return band >= 0 && band < int(bands().size()) ? &bands()[size_t(band)] : nullptr;
}

ReportObject* DesignEditor::selectedObject() {
    ReportBand* b = selectedBand();
    return b && object >= 0 && object < int(b->objects.size()) ? &b->objects[size_t(object)] : nullptr;
}

// Must run before the change, because it stores the design as it stands. It also marks the design
// modified, even if the step that follows turns out to change nothing.
void DesignEditor::checkpoint() {
    m_undo.push_back(design);
    if (m_undo.size() > UndoSteps) m_undo.pop_front();
    m_modified = true;
}

// Checkpoints hold only the design, not the selection, so the indices are clamped afterwards:
// `band` goes to the last band (-1 when there are none), and `object` goes to -1 when it no longer
// exists.
bool DesignEditor::undo() {
    if (m_undo.empty()) return false;
    design = std::move(m_undo.back());
    m_undo.pop_back();
    if (band >= int(bands().size())) band = int(bands().size()) - 1;
    if (!selectedObject()) object = -1;
    return true;
}

void DesignEditor::addBand(BandKind kind) {
    checkpoint();
    // Takes the first free number: if "X1" and "X2" exist, the new band is "X3".
    int n = 1;
    const QString base = QLatin1String(ReportBand::kindName(kind));
    while (design.findBand(QString(base + QString::number(n))))
        ++n;
    ReportBand b;
    b.kind = kind;
    b.name = base + QString::number(n);
    // Report titles start 60 high and other bands 20; only a Header reprints on each page.
    b.height = kind == BandKind::ReportTitle ? 60 : 20;
    b.reprintOnNewPage = kind == BandKind::Header;
    if (kind == BandKind::GroupHeader) b.condition = QStringLiteral("frDB.\"\"");
    if (kind == BandKind::DetailData) b.dataSet = QStringLiteral("frDB2");
    auto& list = bands();
    // Bands keep the order in which they print: after the last band of the same or an earlier
    // kind (group footers go after the data, group headers before it).
    auto pos = std::find_if(list.begin(), list.end(),
                            [kind](const ReportBand& x) { return int(x.kind) > int(kind); });
    // The enum order alone would put a group footer before the data, so it goes instead before the
    // first band whose kind comes after DetailData.
    if (kind == BandKind::GroupFooter)
        pos = std::find_if(list.begin(), list.end(),
                           [](const ReportBand& x) { return int(x.kind) > int(BandKind::DetailData); });
    // The index is taken before the insert, which would invalidate `pos`.
    band = int(pos - list.begin());
    list.insert(pos, std::move(b));
    object = -1;
}

void DesignEditor::addObject(ObjectKind kind, QPointF at) {
    // The checkpoint comes after these checks, so a design without bands is not marked modified.
    // With no band selected, the object goes to the first band.
    if (bands().empty()) return;
    if (band < 0) band = 0;
    checkpoint();
    ReportObject o;
    o.kind = kind;
    int n = 1;
    const QString prefix = objectPrefix(kind);
    while (design.findObject(QString(prefix + QString::number(n))))
        ++n;
    o.name = prefix + QString::number(n);
    // Default sizes: text is 100×16 and shows its own name, a line is 100 wide with no height, a
    // check box is 14×14, and anything else is 80×40.
    switch (kind) {
    case ObjectKind::Text:
        o.rect = QRectF(at, QSizeF(100, 16));
        o.text = o.name;
        break;
    case ObjectKind::Line:
        o.rect = QRectF(at, QSizeF(100, 0));
        break;
    case ObjectKind::CheckBox:
        o.rect = QRectF(at, QSizeF(14, 14));
        break;
    default:
        o.rect = QRectF(at, QSizeF(80, 40));
        break;
    }
    ReportBand& b = bands()[size_t(band)];
    b.objects.push_back(std::move(o));
    object = int(b.objects.size()) - 1;
}

// Deletes the selected object if there is one; otherwise deletes the whole band with its objects,
// moving the selection to the band that took its place, or to the new last band.
void DesignEditor::deleteSelected() {
    ReportBand* b = selectedBand();
    if (!b) return;
    checkpoint();
    if (object >= 0 && object < int(b->objects.size())) {
        b->objects.erase(b->objects.begin() + object);
        object = -1;
    } else {
        bands().erase(bands().begin() + band);
        band = std::min(band, int(bands().size()) - 1);
        object = -1;
    }
}

// Takes no checkpoint, so a caller that wants an undo step takes one first. Negative sizes become
// 0, the top is kept at or below 0, and the left edge is held within [0, pageWidth − width]. With
// a page width of 500 and a width of 100, a left edge of 450 becomes 400. The bottom has no limit.
void DesignEditor::setSelectedRect(const QRectF& rect) {
    ReportObject* o = selectedObject();
    if (!o) return;
    QRectF r = rect;
    r.setWidth(std::max(0.0, r.width()));
    r.setHeight(std::max(0.0, r.height()));
    r.moveLeft(std::clamp(r.left(), 0.0, std::max(0.0, pageWidth() - r.width())));
    r.moveTop(std::max(0.0, r.top()));
    o->rect = r;
}

void DesignEditor::moveSelected(double dx, double dy) {
    if (ReportObject* o = selectedObject()) {
        checkpoint();
        setSelectedRect(o->rect.translated(dx, dy));
    }
}

void DesignEditor::resizeSelected(double dw, double dh) {
    if (ReportObject* o = selectedObject()) {
        checkpoint();
        setSelectedRect(o->rect.adjusted(0, 0, dw, dh));
    }
}

// Takes no checkpoint and leaves the modified flag as it is; a negative height becomes 0.
void DesignEditor::setBandHeight(int bandIndex, double height) {
    if (bandIndex < 0 || bandIndex >= int(bands().size())) return;
    bands()[size_t(bandIndex)].height = std::max(0.0, height);
}

void DesignEditor::changeSelected(const std::function<void(ReportObject&)>& change) {
    if (ReportObject* o = selectedObject()) {
        checkpoint();
        change(*o);
    }
}

// Each earlier band adds its caption and height, then this band's caption is added. With a caption
// of 16 and heights 60 and 20: bandTop(0)=16, bandTop(1)=92, bandTop(2)=128.
double DesignEditor::bandTop(int bandIndex) const {
    double y = 0;
    for (int i = 0; i < bandIndex && i < int(bands().size()); ++i)
        y += BandCaption + bands()[size_t(i)].height;
    return y + BandCaption;
}

// For the example above, 128 − 16 = 112, which is the sum of both captions and both heights.
double DesignEditor::canvasHeight() const { return bandTop(int(bands().size())) - BandCaption; }

void DesignEditor::hitTest(QPointF p, int* bandIndex, int* objectIndex) const {
    *bandIndex = -1;
    *objectIndex = -1;
    for (int i = 0; i < int(bands().size()); ++i) {
        const double top = bandTop(i);
        const ReportBand& b = bands()[size_t(i)];
        // A point on a caption counts as the band; on a shared edge, the earlier band wins.
        if (p.y() < top - BandCaption || p.y() > top + b.height) continue;
        *bandIndex = i;
        const QPointF local(p.x(), p.y() - top);
        // Objects are tested last to first so the one drawn on top wins. The 3-unit margin makes
        // zero-height lines hittable; a point in the caption has a negative local y.
        for (int j = int(b.objects.size()) - 1; j >= 0; --j)
            if (b.objects[size_t(j)].rect.adjusted(-3, -3, 3, 3).contains(local)) {
                *objectIndex = j;
                return;
            }
        return;
    }
}

void DesignEditor::reset(ReportDesign d, const QString& file) {
    design = std::move(d);
    // `bands()` reads the first page, so at least one page must exist.
    if (design.pages.empty()) design.pages.emplace_back();
    path = file;
    m_undo.clear();
    m_modified = false;
    band = bands().empty() ? -1 : 0;
    object = -1;
}

void DesignEditor::load(const QString& file) { reset(ReportDesign::load(file), file); }

void DesignEditor::save(const QString& file) {
    // The undo history is kept across a save.
    design.save(file);
    path = file;
    m_modified = false;
}

} // namespace tavio
