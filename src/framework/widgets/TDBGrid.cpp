#include "framework/widgets/TDBGrid.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TField.h"
#include "framework/widgets/GlyphRunText.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/dbcontrols/EditMask.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace tavio {

namespace {

// Paints plain text cells straight from the dataset: background (the highlight on selected
// rows), then the text as a glyph run on the pixels where the style puts item text. Focused,
// hovered and check-box cells, and text the glyph run cannot draw, take the style's full
// drawing, so every cell looks as the style draws it. The right and bottom pixel of each cell
// are left to the grid's lines.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QWidget* w = option.widget;
        paintCell(p, option, index, option.rect.adjusted(0, 0, -1, -1),
                  w ? w->style() : QApplication::style());
    }

    // A field with an edit mask is typed through it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto* model = qobject_cast<const TDDSetModel*>(index.model());
        const TField* f = model ? model->fieldAt(index.column()) : nullptr;
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && !f->editMask.isEmpty())
            line->setInputMask(inputMaskOf(f->editMask));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = maskedEditor(editor)) line->setProperty(kShownText, line->text());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = maskedEditor(editor);
        if (!line) return QStyledItemDelegate::setModelData(editor, model, index);
        if (line->text() == line->property(kShownText).toString()) return; // nothing typed
        QString text = maskedText(*line);
        // A date typed over a value with a time of day keeps that time.
        const QString time = index.data(Qt::EditRole).toString().section(u' ', 1);
        if (!text.isEmpty() && !time.isEmpty() && !text.contains(u' ')) text += u' ' + time;
        model->setData(index, text, Qt::EditRole);
    }

private:
    static constexpr const char* kShownText = "maskedStart";
    static QLineEdit* maskedEditor(QWidget* editor) {
        auto* line = qobject_cast<QLineEdit*>(editor);
        return line && !line->inputMask().isEmpty() ? line : nullptr;
    }

    void paintCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& cell, const QStyle* style) const {
        const auto* model = qobject_cast<const TDDSetModel*>(index.model());
        constexpr auto full = QStyle::State_HasFocus | QStyle::State_MouseOver;
        QString text;
        int alignment = 0;
        QColor background, foreground;
        if (!model || (option.state & full) ||
            !model->plainCell(index.row(), index.column(), &text, &alignment, &background, &foreground))
            return paintStyled(p, option, index, cell);
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            p->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
        else if (background.isValid())
            p->fillRect(cell, background);
        if (text.isEmpty()) return;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect r = cell.adjusted(margin, 0, -margin, 0);
        setPenColour(p, selected               ? option.palette.color(group, QPalette::HighlightedText)
                        : foreground.isValid() ? foreground
                                               : option.palette.color(group, QPalette::Text));
        // Text to elide, in other scripts or in a kerning font is left to the style.
        if (!m_glyphs.draw(p, option.font, r, alignment, text)) paintStyled(p, option, index, cell);
    }

    void paintStyled(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QRect& cell) const {
        QStyleOptionViewItem inCell = option;
        inCell.rect = cell;
        QStyledItemDelegate::paint(p, inCell, index);
    }

    // Setting a pen builds one; most cells keep the colour of the cell before.
    static void setPenColour(QPainter* p, const QColor& c) {
        const QPen& pen = p->pen();
        if (pen.color() == c && pen.style() == Qt::SolidLine && pen.width() == 1 &&
            pen.brush().style() == Qt::SolidPattern)
            return;
        p->setPen(c);
    }

    mutable GlyphRunText m_glyphs;
};

// Item views ask the style for a row panel under every cell. It draws nothing unless the row is
// selected, alternately coloured or under the mouse, yet the Fusion style works out its frame
// colours (through HSV) on every call before it looks at what it is asked to draw.
class GridStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override {
        if (element == PE_PanelItemViewRow) {
            const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            if (item && !(item->state & (State_Selected | State_MouseOver)) &&
                !(item->features & QStyleOptionViewItem::Alternate))
                return;
        }
        QProxyStyle::drawPrimitive(element, option, p, widget);
    }

    // One for all grids, over the application's style; null when that style cannot be made.
    static QStyle* shared() {
        static QPointer<GridStyle> style;
        if (style) return style;
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        if (!base) return nullptr;
        style = new GridStyle(base);
        style->setParent(qApp);
        return style;
    }
};

// A grid header whose size hint survives a new list. Qt measures up to 200 section titles for
// it after every model reset, which costs more than reading a thousand rows; here the titles'
// height (or the row indicator's width) is measured once on one section and kept until the
// font or the style changes. Titles are single lines in the header's one font.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

    QSize sizeHint() const override {
        if (m_hint.isValid()) return m_hint;
        int sample = -1;
        for (int i = 0; i < count() && sample < 0; ++i)
            if (!isSectionHidden(i)) sample = i;
        if (sample < 0) return QHeaderView::sizeHint();
        QSize s = sectionSizeFromContents(sample);
        if (orientation() == Qt::Vertical) {
            // Room for each glyph of the current-record indicator.
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            for (const char16_t glyph : {u'\u25B6', u'\u270E', u'\u2731'}) {
                opt.text = QString(QChar(glyph));
                s = s.expandedTo(style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this));
            }
        }
        m_hint = s;
        return m_hint;
    }

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) m_hint = QSize();
        QHeaderView::changeEvent(e);
    }

private:
    mutable QSize m_hint;
};

} // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_model(new TDDSetModel(this)) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    if (QStyle* style = GridStyle::shared()) setStyle(style);
    setShowGrid(false);   // paintEvent draws the lines
    QFont plain = font(); // no kerning, as in the classic grids; lets cells skip text shaping
    plain.setKerning(false);
    setFont(plain);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::onTitleClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) Q_EMIT rowActivated(index.row());
    });
    connect(m_model, &TDDSetModel::columnsChanged, this, &TDBGrid::applyColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_sorting) {
            m_sortField = nullptr;
            horizontalHeader()->setSortIndicatorShown(false);
        }
        followDataSet();
    });
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::setDataSet(TDDSet* ds) {
    if (TDDSet* old = m_model->dataSet()) disconnect(old, nullptr, this, nullptr);
    m_model->setDataSet(ds);
    if (ds) connect(ds, &TDDSet::currentChanged, this, &TDBGrid::followDataSet);
    followDataSet();
}

TDDSet* TDBGrid::dataSet() const { return m_model->dataSet(); }

// The grid lines, as the right and bottom pixel of each cell: one stroke for each row and column
// in the repainted area. The view's own grid strokes each cell's lines through the general path,
// which costs more than the cells' text.
void TDBGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    const QRect area = e->rect();
    const int left = qMax(area.left(), -across->offset());
    const int top = qMax(area.top(), -down->offset());
    const int right = qMin(area.right(), across->length() - across->offset() - 1);
    const int bottom = qMin(area.bottom(), down->length() - down->offset() - 1);
    if (right < left || bottom < top) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor line =
        QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter p(viewport());
    p.setClipRegion(e->region());
    const auto stroke = [&](const QHeaderView* h, int from, int to, auto fill) {
        for (int v = h->visualIndexAt(from); v >= 0 && v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            if (h->isSectionHidden(logical)) continue;
            const int at = h->sectionViewportPosition(logical) + h->sectionSize(logical) - 1;
            if (at > to) break;
            fill(at);
        }
    };
    stroke(across, left, right, [&](int x) { p.fillRect(QRect(x, top, 1, bottom - top + 1), line); });
    stroke(down, top, bottom, [&](int y) { p.fillRect(QRect(left, y, right - left + 1, 1), line); });
}

void TDBGrid::setEditable(bool on) {
    m_model->setEditable(on);
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

void TDBGrid::setSortOnTitleClick(bool on) {
    m_sortOnTitle = on;
    if (!on) {
        m_sortField = nullptr;
        horizontalHeader()->setSortIndicatorShown(false);
    }
}

void TDBGrid::showError(const QString& text) { interaction().message(MsgIcon::Error, text); }

// Dataset -> view.
void TDBGrid::followDataSet() {
    if (m_following || m_model->updating()) return;
    TDDSet* ds = dataSet();
    const int row = ds ? ds->recNo() : -1;
    QScopedValueRollback guard(m_syncing, true);
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex cur = currentIndex();
    int column = cur.isValid() ? cur.column() : 0;
    while (column < m_model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex target = m_model->index(row, column);
    if (!target.isValid()) return;
    if (cur.row() != row) {
        // Programmatic moves keep a selection of several rows; otherwise the mark goes along.
        const bool keepMarks = selectionModel()->selectedRows().size() > 1;
        selectionModel()->setCurrentIndex(target, keepMarks ? QItemSelectionModel::NoUpdate
                                                            : QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    }
    scrollTo(target);
}

// View -> dataset.
void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    placeEllipsis();
    TDDSet* ds = dataSet();
    if (m_syncing || m_following || m_model->updating() || !ds || !current.isValid() || !ds->active()) return;
    if (current.row() == ds->recNo()) return;
    {
        QScopedValueRollback guard(m_following, true);
        const QPersistentModelIndex target(current);
        try {
            // Leaving the edited record first: an empty new row may go and shift the target.
            ds->checkBrowseMode();
            if (target.isValid()) ds->setRecNo(target.row());
        } catch (const Error& e) {
            showError(e.message());
        } catch (const Abort&) {
        }
    }
    followDataSet();
}

void TDBGrid::onTitleClicked(int column) {
    TField* f = m_model->fieldAt(column);
    Q_EMIT titleClicked(column, f);
    TDDSet* ds = dataSet();
    if (!m_sortOnTitle || !f || !ds || !ds->active()) return;
    const bool ascending = !(m_sortField == f && m_sortAscending);
    try {
        QScopedValueRollback guard(m_sorting, true);
        ds->sortBy(*f, ascending);
        m_sortField = f;
        m_sortAscending = ascending;
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    } catch (const Error& e) {
        showError(e.message());
    } catch (const Abort&) {
    }
}

QList<int> TDBGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TDBGrid::selectRows(int first, int last) {
    const int n = m_model->rowCount();
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last || m_model->columnCount() == 0) return;
    selectionModel()->select(
        QItemSelection(m_model->index(first, 0), m_model->index(last, m_model->columnCount() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TDBGrid::applyColumnWidths() {
    const int ch = std::max(1, fontMetrics().averageCharWidth());
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, m_model->columnWidthChars(c) * ch + 14);
}

void TDBGrid::moveToNextColumn() {
    const int columns = m_model->columnCount();
    if (columns == 0) return;
    const QModelIndex cur = currentIndex();
    int column = cur.isValid() ? cur.column() + 1 : 0;
    while (column < columns && isColumnHidden(column))
        ++column;
    TDDSet* ds = dataSet();
    int row = cur.isValid() ? cur.row() : 0;
    if (column >= columns) {
        column = 0;
        while (column < columns - 1 && isColumnHidden(column))
            ++column;
        if (isEditable() && ds && ds->active() && (ds->eAllowedUpdateKinds & TDDSet::ukInsert)) {
            try {
                ds->append();
            } catch (const Error& e) {
                showError(e.message());
                return;
            } catch (const Abort&) {
                return;
            }
            row = ds->recNo();
        }
    }
    const QModelIndex target = m_model->index(row, column);
    if (!target.isValid()) return;
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void TDBGrid::setEllipsisColumn(int column) {
    m_ellipsisColumn = column;
    if (!m_ellipsis) {
        auto* button = new QToolButton(viewport());
        button->setObjectName(QStringLiteral("Ellipsis"));
        button->setText(QStringLiteral("…"));
        button->setCursor(Qt::ArrowCursor);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this] {
            if (currentIndex().isValid()) Q_EMIT ellipsisClicked(currentIndex().row());
        });
        m_ellipsis = button;
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TDBGrid::placeEllipsis);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TDBGrid::placeEllipsis);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TDBGrid::placeEllipsis);
        connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::placeEllipsis);
    }
    placeEllipsis();
}

// The button sits at the right end of the current row's cell of the ellipsis column.
void TDBGrid::placeEllipsis() {
    if (!m_ellipsis) return;
    const QModelIndex cur = currentIndex();
    if (m_ellipsisColumn < 0 || !cur.isValid() || m_ellipsisColumn >= m_model->columnCount()) {
        m_ellipsis->hide();
        return;
    }
    const QRect cell = visualRect(m_model->index(cur.row(), m_ellipsisColumn));
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        m_ellipsis->hide();
        return;
    }
    const int w = std::min(cell.height(), cell.width());
    m_ellipsis->setGeometry(cell.right() - w + 1, cell.top(), w, cell.height());
    m_ellipsis->show();
    m_ellipsis->raise();
}

void TDBGrid::clearLookupKey(int row, TField& field) {
    TDDSet* ds = dataSet();
    try {
        if (ds->recNo() != row) ds->setRecNo(row);
        if (!ds->editing()) ds->edit();
        field.setValue(QVariant());
    } catch (const Error& e) {
        showError(e.message());
    } catch (const Abort&) {
    }
}

void TDBGrid::keyPressEvent(QKeyEvent* e) {
    const QModelIndex cur = currentIndex();
    if (state() != QAbstractItemView::EditingState && cur.isValid()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            Q_EMIT rowActivated(cur.row());
        } else if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && isEditable()) {
            // Delete on a looked-up column empties its key field.
            TField* f = m_model->fieldAt(cur.column());
            if (f && f->kind() == FieldKind::Lookup && !f->readOnly &&
                !dataSet()->valueAt(cur.row(), *f).isNull()) {
                clearLookupKey(cur.row(), *f);
                e->accept();
                return;
            }
        }
    }
    QTableView::keyPressEvent(e);
}

void TDBGrid::keyboardSearch(const QString& search) {
    if (!isEditable()) {
        QTableView::keyboardSearch(search);
        return;
    }
    // Qt sends a key here when it opens no editor: while a click on the current cell waits to
    // start one. The key stops the wait (as a double click does) and goes into the cell.
    const QModelIndex cur = currentIndex();
    edit(cur, DoubleClicked, nullptr);
    if (!edit(cur, AnyKeyPressed, nullptr)) return;
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(cur))) line->insert(search);
}

void TDBGrid::wheelEvent(QWheelEvent* e) {
    TDDSet* ds = dataSet();
    if (!m_wheelMoves || !ds || !ds->active()) {
        QTableView::wheelEvent(e);
        return;
    }
    m_wheelRest += e->angleDelta().y();
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0) {
        try {
            // Turning towards the user (negative delta) moves forward.
            ds->moveBy(-notches * QApplication::wheelScrollLines());
        } catch (const Error& err) {
            showError(err.message());
        } catch (const Abort&) {
        }
    }
    e->accept();
}

} // namespace tavio
