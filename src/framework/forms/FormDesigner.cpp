/*
 * Implements the run-time design surface, a child widget laid over the page that holds the
 * designed controls. It builds those controls from DesignedField records in createControl and
 * reads them back in fields(), keeping class, field, items, caption and visibility as dynamic
 * properties on each widget. Mouse, keyboard and context-menu events select controls, move or size
 * them through setGeometryOf, or add, edit and remove them. Each change goes through touch, which
 * marks the design modified, grows the page with fitPage, repaints and emits changed. m_controls
 * keeps page order, and m_selected is a QPointer, so it becomes null when its widget is destroyed.
 */
#include "framework/forms/FormDesigner.h"

#include "framework/forms/TForm.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBMemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace tavio {

namespace {

// Side in pixels of the square painted at the selected control's lower right corner.
// onResizeHandle tests the same origin with a square two pixels larger, so the grab area reaches
// slightly past the drawn one.
constexpr int kHandle = 8;

// Size given to a control that addControl places. Labels, memos and date edits have their own
// sizes; every other class gets 160 by 24.
QSize defaultSize(const QString& className) {
    if (className == QLatin1String("TLabel")) return {100, 20};
    if (className == QLatin1String("TDBMemo")) return {240, 80};
    if (className == QLatin1String("TDBDateEdit")) return {112, 24};
    return {160, 24};
}

} // namespace

// The surface is a child of the page, so it only lies over the controls while raised above them.
// It filters the page's events so it can follow page resizes, and it starts hidden until
// setActive(true).
DesignSurface::DesignSurface(QWidget* page, DataSource* ds) : QWidget(page), m_page(page), m_ds(ds) {
    setObjectName(QStringLiteral("DesignSurface"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    page->installEventFilter(this);
    hide();
}

DesignSurface::~DesignSurface() = default;

// Creates the widget on the page, not on the surface. Bound classes get the data source and field;
// the combo box gets its choices from items, split on newlines with empty lines dropped. Any other
// class name throws Error before anything is created.
QWidget* DesignSurface::createControl(const DesignedField& d) {
    QWidget* w = nullptr;
    const QString& c = d.className;
    if (c == QLatin1String("TLabel")) {
        w = new QLabel(d.caption, m_page);
    } else if (c == QLatin1String("TDBEdit")) {
        auto* e = new TDBEdit(m_page);
        e->setDataSource(m_ds);
        e->setDataField(d.field);
        w = e;
    } else if (c == QLatin1String("TDBDateEdit")) {
        auto* e = new TDBDateEdit(m_page);
        e->setDataSource(m_ds);
        e->setDataField(d.field);
        w = e;
    } else if (c == QLatin1String("TDBMemo")) {
        auto* e = new TDBMemo(m_page);
        e->setDataSource(m_ds);
        e->setDataField(d.field);
        w = e;
    } else if (c == QLatin1String("TDBCheckBox")) {
        auto* e = new TDBCheckBox(d.caption, m_page);
        e->setDataSource(m_ds);
        e->setDataField(d.field);
        w = e;
    } else if (c == QLatin1String("TDBComboBox")) {
        auto* e = new TDBComboBox(m_page);
        e->setItems(d.items.split(u'\n', Qt::SkipEmptyParts));
        e->setDataSource(m_ds);
        e->setDataField(d.field);
        w = e;
    } else {
        throw Error(QStringLiteral("Bilinmeyen denetim türü: ") + c);
    }
    // An empty object name gets a fresh one. For example, class TDBEdit with DDBEdit1 already
    // present yields DDBEdit2.
    w->setObjectName(d.objectName.isEmpty() ? newObjectName(c) : d.objectName);
    w->setProperty("designClass", c);
    w->setProperty("designField", d.field);
    w->setProperty("designItems", d.items);
    // Labels and check boxes keep the caption as their own text. Every other class keeps it in
    // designCaption and shows it as a tooltip; fields() reads it back from the same place.
    if (c != QLatin1String("TLabel") && c != QLatin1String("TDBCheckBox")) {
        w->setProperty("designCaption", d.caption);
        w->setToolTip(d.caption);
    }
    w->setGeometry(d.geometry);
    w->setVisible(d.visible);
    // fields() reads visibility from this property rather than from the widget, whose isVisible
    // also depends on whether the page itself is shown.
    w->setProperty("designVisible", d.visible);
    return w;
}

// All current controls are deleted and the new ones are built in list order. If createControl
// throws for an unknown class, the controls built before it stay in m_controls.
void DesignSurface::load(const QList<DesignedField>& fields) {
    qDeleteAll(m_controls);
    m_controls.clear();
    for (const DesignedField& d : fields) {
        QWidget* w = createControl(d);
        m_controls << w;
    }
    // A freshly loaded design counts as unchanged.
    m_modified = false;
    fitPage();
    // New children stack above older siblings, so the surface is raised to stay over the controls
    // just created.
    raise();
}

// Produces one record per control, in m_controls order. A widget that casts to QLabel or QCheckBox
// gives its caption from its text; any other widget gives it from designCaption.
QList<DesignedField> DesignSurface::fields() const {
    QList<DesignedField> out;
    for (QWidget* w : m_controls) {
        DesignedField d;
        d.className = w->property("designClass").toString();
        d.objectName = w->objectName();
        d.field = w->property("designField").toString();
        d.items = w->property("designItems").toString();
        if (auto* l = qobject_cast<QLabel*>(w))
            d.caption = l->text();
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            d.caption = b->text();
        else
            d.caption = w->property("designCaption").toString();
        // The live widget geometry is read, so moves and resizes need no separate bookkeeping.
        d.geometry = w->geometry();
        d.visible = w->property("designVisible").toBool();
        out << d;
    }
    return out;
}

// The search is linear and ignores case, so newObjectName treats DDBEdit1 and ddbedit1 as the same
// name. It returns null when nothing matches.
QWidget* DesignSurface::control(const QString& objectName) const {
    for (QWidget* w : m_controls)
        if (w->objectName().compare(objectName, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// The stem is D plus the class name without its first letter. Numbers are tried from 1 upward
// until control() finds no match; with DDBMemo1 and DDBMemo2 present, TDBMemo gives DDBMemo3.
QString DesignSurface::newObjectName(const QString& className) const {
    const QString stem = QStringLiteral("D") + className.mid(1);
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!control(name)) return name;
    }
}

// When activated, the surface covers the page, comes to the top and takes focus for the arrow,
// Delete, Tab and Enter keys.
void DesignSurface::setActive(bool on) {
    if (on) {
        setGeometry(m_page->rect());
        show();
        raise();
        setFocus();
    } else {
        hide();
    }
    // fitPage runs after the visibility change because its minimum depends on isVisible: an active
    // designer keeps the page at least 640 by 420.
    fitPage();
    update();
}

// Validation happens before anything is built. The caption falls back to the field name, then to a
// fixed label text; a bound class with field ADI and no caption is captioned ADI. The top left
// comes from at and the size from defaultSize, both snapped.
QWidget* DesignSurface::addControl(const QString& className, const QString& field, const QPoint& at,
                                   const QString& caption) {
    if (!designedClassNames().contains(className))
        throw Error(QStringLiteral("Bilinmeyen denetim türü: ") + className);
    if (designedClassBinds(className) && field.isEmpty())
        throw Error(QStringLiteral("Bu denetim için bir alan seçiniz."));
    DesignedField d;
    d.className = className;
    d.field = field;
    d.caption = caption.isEmpty() ? (field.isEmpty() ? QStringLiteral("Etiket") : field) : caption;
    d.geometry = snapToGrid(QRect(at, defaultSize(className)));
    QWidget* w = createControl(d);
    w->show();
    m_controls << w;
    select(w);
    touch();
    return w;
}

// Passing null clears the selection. The repaint redraws the selection frame.
void DesignSurface::select(QWidget* control) {
    m_selected = control;
    update();
}

// Every mouse and keyboard geometry change ends here. The rectangle is snapped, then pushed so
// neither coordinate is negative while its size is kept; a control dragged past the left edge
// stops at x 0.
void DesignSurface::setGeometryOf(QWidget* control, const QRect& r) {
    QRect g = snapToGrid(r);
    g.moveTopLeft(QPoint(std::max(0, g.x()), std::max(0, g.y())));
    control->setGeometry(g);
    touch();
}

// Does nothing without a selection. The Left arrow arrives here as dx -4.
void DesignSurface::moveSelected(int dx, int dy) {
    if (!m_selected) return;
    setGeometryOf(m_selected, m_selected->geometry().translated(dx, dy));
}

// The top left stays put and neither side drops below 8 pixels. Shrinking a 10-pixel-wide control
// by 4 gives 8, not 6.
void DesignSurface::resizeSelected(int dw, int dh) {
    if (!m_selected) return;
    const QRect g = m_selected->geometry();
    setGeometryOf(m_selected,
                  QRect(g.topLeft(), QSize(std::max(8, g.width() + dw), std::max(8, g.height() + dh))));
}

// The widget leaves the list and the selection before it is deleted, so no later paint or hit test
// reaches it.
void DesignSurface::removeSelected() {
    if (!m_selected) return;
    QWidget* w = m_selected;
    m_controls.removeAll(w);
    m_selected = nullptr;
    delete w;
    touch();
}

// Null or foreign widgets are ignored. A replacement is built from the control's name, position
// and visibility plus the new values, and it takes the old index, so page order and fields() order
// stay the same.
void DesignSurface::setControlProperties(QWidget* control, const QString& caption, const QString& field,
                                         const QSize& size, const QString& items) {
    if (!control || !m_controls.contains(control)) return;
    const QString className = control->property("designClass").toString();
    // The check runs before anything is built, so a throw leaves the old control untouched.
    if (designedClassBinds(className) && field.isEmpty())
        throw Error(QStringLiteral("Bu denetim için bir alan seçiniz."));
    DesignedField d;
    d.className = className;
    d.objectName = control->objectName();
    d.field = field;
    d.caption = caption;
    d.items = items;
    d.geometry = snapToGrid(QRect(control->pos(), size));
    d.visible = control->property("designVisible").toBool();
    // A control is rebuilt so that its binding follows the new field.
    QWidget* rebuilt = createControl(d);
    const qsizetype i = m_controls.indexOf(control);
    m_controls[i] = rebuilt;
    // A widget created now would stack above the surface and catch its clicks, so it is put back
    // underneath.
    rebuilt->stackUnder(this);
    // The selection follows the replacement before the old widget is deleted.
    if (m_selected == control) m_selected = rebuilt;
    delete control;
    touch();
}

// The current values are found through fields() by an exact name compare, unlike control(), which
// ignores case. An empty record is used when nothing matches.
void DesignSurface::editSelected() {
    if (!m_selected) return;
    QWidget* w = m_selected;
    const DesignedField current = [&] {
        for (const DesignedField& d : fields())
            if (d.objectName == w->objectName()) return d;
        return DesignedField{};
    }();
    // The dialog lives on the stack and its child widgets are parented to it, so they are freed
    // when the method returns.
    QDialog dlg(window());
    dlg.setObjectName(QStringLiteral("FDizaynOzellik"));
    dlg.setWindowTitle(QStringLiteral("Denetim Özellikleri"));
    auto* form = new QFormLayout(&dlg);
    auto* caption = new QLineEdit(current.caption, &dlg);
    caption->setObjectName(QStringLiteral("ECaption"));
    auto* field = new QComboBox(&dlg);
    field->setObjectName(QStringLiteral("CBAlan"));
    field->addItem(QString());
    field->addItems(m_fieldNames);
    // On this non-editable combo box, a field that is not among m_fieldNames leaves the empty
    // first entry selected.
    field->setCurrentText(current.field);
    // Only classes that bind to a field can change it; only the combo box edits choices.
    field->setEnabled(designedClassBinds(current.className));
    auto* width = new QSpinBox(&dlg);
    width->setObjectName(QStringLiteral("SEGenislik"));
    width->setRange(8, 2000);
    width->setValue(current.geometry.width());
    auto* height = new QSpinBox(&dlg);
    height->setObjectName(QStringLiteral("SEYukseklik"));
    height->setRange(8, 2000);
    height->setValue(current.geometry.height());
    auto* items = new QPlainTextEdit(current.items, &dlg);
    items->setObjectName(QStringLiteral("MSecimler"));
    items->setEnabled(current.className == QLatin1String("TDBComboBox"));
    form->addRow(QStringLiteral("&Başlık"), caption);
    form->addRow(QStringLiteral("&Alan"), field);
    form->addRow(QStringLiteral("&Genişlik"), width);
    form->addRow(QStringLiteral("&Yükseklik"), height);
    form->addRow(QStringLiteral("&Seçimler"), items);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    // A cancelled dialog changes nothing. On acceptance setControlProperties may throw, which is
    // why callers wrap this method in guarded.
    if (interaction().execDialog(dlg) != QDialog::Accepted) return;
    setControlProperties(w, caption->text(), field->currentText(), QSize(width->value(), height->value()),
                         items->toPlainText());
}

// Every edit passes through here, which keeps the modified flag, the page size, the painting and
// the changed signal in step.
void DesignSurface::touch() {
    m_modified = true;
    fitPage();
    update();
    Q_EMIT changed();
}

// The page minimum is the union of all control rectangles with 200 by 60 at the origin, plus 16. A
// control at (300,500) sized 160 by 24 gives 460 by 524, then 476 by 540, and 640 by 540 while
// active. The page only grows here; its minimum can shrink.
void DesignSurface::fitPage() {
    QRect bounds(0, 0, 200, 60);
    for (QWidget* w : m_controls)
        bounds |= w->geometry();
    QSize size = bounds.size() + QSize(16, 16);
    if (isVisible()) size = size.expandedTo(QSize(640, 420));
    m_page->setMinimumSize(size);
    m_page->resize(m_page->size().expandedTo(size));
    if (isVisible()) setGeometry(m_page->rect());
}

// The search runs from last to first, so the control latest in the list wins an overlap. Each
// rectangle is widened by 2 pixels per side so clicks on the frame drawn just outside it still
// hit.
QWidget* DesignSurface::controlAt(const QPoint& p) const {
    for (auto it = m_controls.crbegin(); it != m_controls.crend(); ++it)
        if ((*it)->geometry().adjusted(-2, -2, 2, 2).contains(p)) return *it;
    return nullptr;
}

bool DesignSurface::onResizeHandle(const QPoint& p) const {
    if (!m_selected) return false;
    const QRect g = m_selected->geometry();
    return QRect(g.right() - kHandle + 2, g.bottom() - kHandle + 2, kHandle + 2, kHandle + 2).contains(p);
}

// Draws a dot grid every 16 pixels, a dotted frame just outside each control, and for the
// selection a thicker frame plus the handle square.
void DesignSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    for (int x = 0; x < width(); x += 16)
        for (int y = 0; y < height(); y += 16)
            p.drawPoint(x, y);
    for (QWidget* w : m_controls) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        p.drawRect(w->geometry().adjusted(-1, -1, 0, 0));
    }
    if (m_selected) {
        const QRect g = m_selected->geometry();
        p.setPen(QPen(QColor(0x00, 0x40, 0xC0), 2));
        p.drawRect(g.adjusted(-2, -2, 1, 1));
        p.fillRect(QRect(g.right() - kHandle + 2, g.bottom() - kHandle + 2, kHandle, kHandle),
                   QColor(0x00, 0x40, 0xC0));
    }
}

// A press on the handle resizes the current selection without reselecting. Otherwise whatever lies
// under the pointer is selected, and an empty area clears the selection and starts no drag. The
// start point and geometry are kept so each move applies the total delta.
void DesignSurface::mousePressEvent(QMouseEvent* e) {
    setFocus();
    if (e->button() != Qt::LeftButton) return;
    if (onResizeHandle(e->pos())) {
        m_drag = Drag::Resize;
    } else {
        select(controlAt(e->pos()));
        m_drag = m_selected ? Drag::Move : Drag::None;
    }
    m_dragStart = e->pos();
    if (m_selected) m_startGeometry = m_selected->geometry();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* e) {
    // Mouse tracking is on, so the cursor shape updates even when no button is pressed.
    setCursor(onResizeHandle(e->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    if (m_drag == Drag::None || !m_selected) return;
    // The rectangle is recomputed from the start geometry and the total delta, so snapping never
    // accumulates. Dragging 10 pixels right from x 40 asks for x 50 before snapping.
    const QPoint delta = e->pos() - m_dragStart;
    if (m_drag == Drag::Move)
        setGeometryOf(m_selected, m_startGeometry.translated(delta));
    else
        setGeometryOf(m_selected, QRect(m_startGeometry.topLeft(),
                                        QSize(std::max(8, m_startGeometry.width() + delta.x()),
                                              std::max(8, m_startGeometry.height() + delta.y()))));
}

void DesignSurface::mouseReleaseEvent(QMouseEvent*) { m_drag = Drag::None; }

// A double click on an empty area clears the selection, and editSelected then returns at once.
// guarded handles errors thrown by the dialog.
void DesignSurface::mouseDoubleClickEvent(QMouseEvent* e) {
    select(controlAt(e->pos()));
    guarded([&] { editSelected(); });
}

// The arrow keys move and Shift with an arrow sizes, by 4 pixels either way. Unhandled keys go to
// QWidget and return without being accepted here.
void DesignSurface::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    constexpr int step = 4;
    switch (e->key()) {
    case Qt::Key_Left:
        shift ? resizeSelected(-step, 0) : moveSelected(-step, 0);
        break;
    case Qt::Key_Right:
        shift ? resizeSelected(step, 0) : moveSelected(step, 0);
        break;
    case Qt::Key_Up:
        shift ? resizeSelected(0, -step) : moveSelected(0, -step);
        break;
    case Qt::Key_Down:
        shift ? resizeSelected(0, step) : moveSelected(0, step);
        break;
    case Qt::Key_Delete:
        removeSelected();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded([&] { editSelected(); });
        break;
    case Qt::Key_Tab: {
        if (m_controls.isEmpty()) break;
        // Tab cycles in list order and wraps around. With three controls and the last one
        // selected, i is 2 and (2+1)%3 selects index 0. With no selection, i is -1, so the first
        // control is selected.
        const qsizetype i = m_selected ? m_controls.indexOf(m_selected.data()) : -1;
        select(m_controls[(i + 1) % m_controls.size()]);
        break;
    }
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

bool DesignSurface::eventFilter(QObject* watched, QEvent* e) {
    // The surface re-covers the page after a page resize only while active. The event is not
    // consumed.
    if (watched == m_page && e->type() == QEvent::Resize && isVisible()) setGeometry(m_page->rect());
    return QWidget::eventFilter(watched, e);
}

// A right click on a control selects it; on an empty area the current selection stays. Each add
// action captures the click position so the new control appears where the menu was opened. A class
// that binds gets one action per offered field, so with no field names its submenu is empty.
void DesignSurface::contextMenuEvent(QContextMenuEvent* e) {
    const QPoint at = e->pos();
    if (QWidget* w = controlAt(at)) select(w);
    QMenu menu(this);
    QMenu* add = menu.addMenu(QStringLiteral("&Ekle"));
    for (const QString& c : designedClassNames()) {
        if (!designedClassBinds(c)) {
            add->addAction(designedClassTitle(c), this,
                           [this, c, at] { guarded([&] { addControl(c, {}, at); }); });
            continue;
        }
        QMenu* sub = add->addMenu(designedClassTitle(c));
        for (const QString& f : m_fieldNames)
            sub->addAction(f, this, [this, c, f, at] { guarded([&] { addControl(c, f, at); }); });
    }
    QAction* props =
        menu.addAction(QStringLiteral("&Özellikler..."), this, [this] { guarded([&] { editSelected(); }); });
    QAction* del = menu.addAction(QStringLiteral("&Sil"), this, [this] { removeSelected(); });
    // Properties and Delete act on the selection, so they are disabled when there is none.
    props->setEnabled(m_selected);
    del->setEnabled(m_selected);
    menu.addSeparator();
    // Save and exit appear only when the form has set the matching callback.
    if (saveRequested) menu.addAction(QStringLiteral("Dizaynı &Kaydet"), this, [this] { saveRequested(); });
    if (closeRequested) menu.addAction(QStringLiteral("Dizayndan &Çık"), this, [this] { closeRequested(); });
    menu.exec(e->globalPos());
}

} // namespace tavio
