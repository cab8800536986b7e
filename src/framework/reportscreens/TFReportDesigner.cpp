/*
 * Edits report designs on screen. DesignCanvas draws the bands and objects held by a DesignEditor
 * and turns mouse and keyboard input into changes to that editor. TFReportDesigner owns the
 * editor, a toolbar for files, bands and objects, and a side panel for the selected object or
 * band. Canvas and form share the editor's selection (band, object); when the canvas signals
 * selectionChanged, refresh copies the selection into the panel with m_loading set, so the panel's
 * own change signals do not write back. Edits take a checkpoint before changing anything so undo
 * can step back, and closing asks to save a modified design.
 */
#include "framework/reportscreens/TFReportDesigner.h"

#include "framework/forms/NamedButton.h"
#include "framework/reports/ReportEngine.h"
#include "framework/reportscreens/ReportOutput.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavio {

namespace {

// Canvas coordinates are page coordinates shifted by this on both axes: painting translates by it
// and mouse positions subtract it.
constexpr double Gutter = 8; // left of the page on the canvas

// Tool buttons take no focus, so after a click the arrow keys and Delete still reach the canvas.
QPushButton* toolButton(const QString& text, const char* name, QWidget* parent, QLayout* layout) {
    QPushButton* b = namedButton(parent, layout, name, text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Indexed by a band kind's numeric value, both for captions and for the band-kind chooser, whose
// index is turned back into a BandKind, so the order must follow the kind values.
const char* const BandCaptions[] = {"Rapor Başlığı", "Sayfa Başlığı", "Sütun Başlığı", "Grup Başlığı",
                                    "Veri",          "Detay Veri",    "Grup Sonu",     "Liste Sonu",
                                    "Rapor Sonu",    "Sayfa Sonu"};

} // namespace

DesignCanvas::DesignCanvas(DesignEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("DesignCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    setPalette(pal);
    // The minimum size is taken from the editor at once, so the scroll area has a size before the
    // first paint.
    updateSize();
}

void DesignCanvas::updateSize() {
    // The page plus a gutter on each side, e.g. a page 794 wide gives a minimum width of 810;
    // called after anything that changes band heights or their number.
    setMinimumSize(int(m_editor.pageWidth() + 2 * Gutter), int(m_editor.canvasHeight() + 2 * Gutter));
    update();
}

// Each band is drawn as a caption strip ending at its top, then a white body of its height with a
// dashed line at its bottom; all objects are collected into one page and painted through
// paintReportPage, then outlined on top.
void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.translate(Gutter, Gutter);
    const double width = m_editor.pageWidth();
    RenderedPage page;
    const auto& bands = m_editor.bands();
    for (int i = 0; i < int(bands.size()); ++i) {
        const ReportBand& b = bands[size_t(i)];
        const double top = m_editor.bandTop(i);
        const QRectF caption(0, top - DesignEditor::BandCaption, width, DesignEditor::BandCaption);
        // The caption is highlighted only while the band itself is selected, not one of its
        // objects.
        const bool bandSelected = i == m_editor.band && m_editor.object < 0;
        p.fillRect(caption, bandSelected ? QColor(0x9C, 0xC3, 0xE6) : QColor(0xC8, 0xD0, 0xD8));
        p.setPen(Qt::black);
        QFont f = font();
        f.setPointSizeF(7.5);
        p.setFont(f);
        // The caption shows name and kind, plus the condition when one is set and the dataset for
        // data bands, e.g. "MasterData1  (Veri)  frDB".
        QString text = b.name + QStringLiteral("  (") + QString::fromUtf8(BandCaptions[int(b.kind)]) + u')';
        if (!b.condition.isEmpty()) text += QStringLiteral("  ") + b.condition;
        if (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData)
            text += QStringLiteral("  ") + b.dataSet;
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        p.fillRect(QRectF(0, top, width, b.height), Qt::white);
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DashLine));
        p.drawLine(QPointF(0, top + b.height), QPointF(width, top + b.height));
        for (const ReportObject& o : b.objects) {
            RenderedItem item;
            item.object = &o;
            // Object rects are relative to their band; shifting by the band's top places them on
            // the page.
            item.rect = o.rect.translated(0, top);
            item.text = o.text;
            page.items.push_back(item);
        }
    }
    paintReportPage(p, page, 96.0);
    // Outlines of objects without a frame, and the selection.
    for (int i = 0; i < int(bands.size()); ++i) {
        const double top = m_editor.bandTop(i);
        for (int j = 0; j < int(bands[size_t(i)].objects.size()); ++j) {
            const QRectF r = bands[size_t(i)].objects[size_t(j)].rect.translated(0, top);
            // The selected object gets a solid outline and a 6×6 square on its bottom-right
            // corner, the grip that mousePressEvent treats as resizing.
            if (i == m_editor.band && j == m_editor.object) {
                p.setPen(QPen(QColor(0x00, 0x60, 0xD0), 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(-1, -1, 1, 1));
                p.fillRect(QRectF(r.bottomRight() - QPointF(3, 3), QSizeF(6, 6)), QColor(0x00, 0x60, 0xD0));
            } else {
                p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0.5, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
        }
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    // The press point is kept in page coordinates so later moves apply their delta from it.
    const QPointF at = event->position() - QPointF(Gutter, Gutter);
    m_start = at;
    m_drag = Drag::None;
    // The lower edge of a band sizes it.
    for (int i = 0; i < int(m_editor.bands().size()); ++i) {
        const double bottom = m_editor.bandTop(i) + m_editor.bands()[size_t(i)].height;
        // Within 3 units of a band's lower edge the drag sizes that band; edges are tested before
        // objects, so an edge wins over an object lying across it.
        if (std::abs(at.y() - bottom) <= 3) {
            // One checkpoint for the whole drag, so a single undo reverts it.
            m_editor.checkpoint();
            m_drag = Drag::BandHeight;
            m_dragBand = i;
            m_startHeight = m_editor.bands()[size_t(i)].height;
            m_editor.band = i;
            m_editor.object = -1;
            Q_EMIT selectionChanged();
            update();
            return;
        }
    }
    int band = -1, object = -1;
    // band and object stay -1 unless hitTest sets them, so a click on empty canvas clears the
    // selection.
    m_editor.hitTest(at, &band, &object);
    m_editor.band = band;
    m_editor.object = object;
    if (ReportObject* o = m_editor.selectedObject()) {
        m_editor.checkpoint();
        m_startRect = o->rect;
        // Object rects are band-relative, so the band's top is added; a press within 6 units of
        // the corner resizes, anywhere else on the object moves.
        const QPointF corner = o->rect.bottomRight() + QPointF(0, m_editor.bandTop(band));
        m_drag = (QLineF(corner, at).length() <= 6) ? Drag::Resize : Drag::Move;
    }
    Q_EMIT selectionChanged();
    update();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(Gutter, Gutter);
    // The delta from the press point is applied to the rect as it was at press, so steps do not
    // add up: pressed at (100,50) and now at (110,45), the object is its start rect moved 10 right
    // and 5 up.
    const QPointF delta = at - m_start;
    switch (m_drag) {
    case Drag::Move:
        m_editor.setSelectedRect(m_startRect.translated(delta));
        break;
    case Drag::Resize:
        // Resizing moves only the bottom-right corner.
        m_editor.setSelectedRect(m_startRect.adjusted(0, 0, delta.x(), delta.y()));
        break;
    case Drag::BandHeight:
        // A band height changes the canvas height, so the size is updated too.
        m_editor.setBandHeight(m_dragBand, m_startHeight + delta.y());
        updateSize();
        break;
    case Drag::None:
        return;
    }
    update();
    Q_EMIT designChanged();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
    // The form refreshes once a drag ends, not on every move.
    if (m_drag != Drag::None) Q_EMIT selectionChanged();
    m_drag = Drag::None;
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    // Ctrl makes a step of 8 units instead of 1; Shift resizes instead of moving.
    const double step = event->modifiers() & Qt::ControlModifier ? 8 : 1;
    const bool size = event->modifiers() & Qt::ShiftModifier;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Delete:
        m_editor.deleteSelected();
        updateSize();
        Q_EMIT selectionChanged();
        return;
    // Z without Ctrl falls through to the default handling.
    case Qt::Key_Z:
        if (event->modifiers() & Qt::ControlModifier) {
            m_editor.undo();
            updateSize();
            Q_EMIT selectionChanged();
            return;
        }
        [[fallthrough]];
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys with no object selected are passed on unhandled.
    if (!m_editor.selectedObject()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (size)
        m_editor.resizeSelected(dx, dy);
    else
        m_editor.moveSelected(dx, dy);
    update();
    Q_EMIT selectionChanged();
}

TFReportDesigner::TFReportDesigner(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FReportDesigner"));
    setCaption(QStringLiteral("Rapor Tasarımı"));
    resize(1180, 760);
    // Starts on an empty design with no path, so the first save goes through saveAs.
    editor.reset(ReportDesign(), QString());

    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    auto* bOpen = toolButton(QStringLiteral("Aç"), "BtnAc", this, tools);
    auto* bSave = toolButton(QStringLiteral("Kaydet"), "BtnKaydet", this, tools);
    auto* bSaveAs = toolButton(QStringLiteral("Farklı Kaydet"), "BtnFarkliKaydet", this, tools);
    tools->addSpacing(12);
    cbBandKind = new QComboBox(this);
    cbBandKind->setObjectName(QStringLiteral("cbBandKind"));
    for (const char* c : BandCaptions)
        cbBandKind->addItem(QString::fromUtf8(c));
    // The band kind offered first is the data band.
    cbBandKind->setCurrentIndex(int(BandKind::MasterData));
    cbBandKind->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(cbBandKind);
    auto* bBand = toolButton(QStringLiteral("Bant Ekle"), "BtnBantEkle", this, tools);
    tools->addSpacing(12);
    auto* bText = toolButton(QStringLiteral("Metin"), "BtnMetin", this, tools);
    auto* bLine = toolButton(QStringLiteral("Çizgi"), "BtnCizgi", this, tools);
    auto* bRect = toolButton(QStringLiteral("Çerçeve"), "BtnCerceve", this, tools);
    auto* bPicture = toolButton(QStringLiteral("Resim"), "BtnResim", this, tools);
    auto* bCheck = toolButton(QStringLiteral("Onay Kutusu"), "BtnOnay", this, tools);
    tools->addSpacing(12);
    auto* bDelete = toolButton(QStringLiteral("Sil"), "BtnSil", this, tools);
    auto* bUndo = toolButton(QStringLiteral("Geri Al"), "BtnGeriAl", this, tools);
    auto* bPreview = toolButton(QStringLiteral("Önizleme"), "BtnOnizleme", this, tools);
    tools->addStretch();

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    m_scroll = new QScrollArea(this);
    m_canvas = new DesignCanvas(editor, m_scroll);
    m_scroll->setWidget(m_canvas);
    // The canvas keeps the size updateSize gives it, and the area scrolls over it.
    m_scroll->setWidgetResizable(false);
    body->addWidget(m_scroll, 1);

    auto* side = new QWidget(this);
    side->setFixedWidth(290);
    auto* form = new QFormLayout(side);
    edName = new QLineEdit(side);
    edName->setObjectName(QStringLiteral("edName"));
    form->addRow(QStringLiteral("Ad"), edName);
    edText = new QPlainTextEdit(side);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setFixedHeight(90);
    form->addRow(QStringLiteral("Metin"), edText);
    auto* bApply = new QPushButton(QStringLiteral("Uygula"), side);
    bApply->setObjectName(QStringLiteral("BtnUygula"));
    form->addRow(QString(), bApply);
    cbFont = new QFontComboBox(side);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    form->addRow(QStringLiteral("Yazı Tipi"), cbFont);
    seFontSize = new QDoubleSpinBox(side);
    seFontSize->setObjectName(QStringLiteral("seFontSize"));
    seFontSize->setRange(4, 72);
    seFontSize->setDecimals(1);
    form->addRow(QStringLiteral("Boyut"), seFontSize);
    chBold = new QCheckBox(QStringLiteral("Kalın"), side);
    chBold->setObjectName(QStringLiteral("chBold"));
    chItalic = new QCheckBox(QStringLiteral("Eğik"), side);
    chItalic->setObjectName(QStringLiteral("chItalic"));
    auto* styles = new QHBoxLayout;
    styles->addWidget(chBold);
    styles->addWidget(chItalic);
    form->addRow(QString(), styles);
    cbAlign = new QComboBox(side);
    cbAlign->setObjectName(QStringLiteral("cbAlign"));
    cbAlign->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa")});
    form->addRow(QStringLiteral("Hizalama"), cbAlign);
    chFrame = new QCheckBox(QStringLiteral("Çerçeve"), side);
    chFrame->setObjectName(QStringLiteral("chFrame"));
    form->addRow(QString(), chFrame);
    seBandHeight = new QDoubleSpinBox(side);
    seBandHeight->setObjectName(QStringLiteral("seBandHeight"));
    seBandHeight->setRange(0, 2000);
    form->addRow(QStringLiteral("Bant Yüksekliği"), seBandHeight);
    edCondition = new QLineEdit(side);
    edCondition->setObjectName(QStringLiteral("edCondition"));
    form->addRow(QStringLiteral("Grup Koşulu"), edCondition);
    cbDataSet = new QComboBox(side);
    cbDataSet->setObjectName(QStringLiteral("cbDataSet"));
    // Gives frDB, frDB2 up to frDB6, the dataset names a data band can be bound to.
    for (int i = 1; i <= 6; ++i)
        cbDataSet->addItem(i == 1 ? QStringLiteral("frDB") : QStringLiteral("frDB") + QString::number(i));
    form->addRow(QStringLiteral("Veri Kümesi"), cbDataSet);
    auto* help =
        new QLabel(QStringLiteral("Oklar: taşı  Shift+Oklar: boyutlandır\nDel: sil  Ctrl+Z: geri al\n"
                                  "[frDB.\"ALAN\"]  [Page#]  [Date]\n[SUM(<frDB.\"ALAN\">,MasterData1)]"),
                   side);
    help->setWordWrap(true);
    form->addRow(help);
    body->addWidget(side);

    // Used after edits that can change band sizes or the selection: canvas size first, then the
    // panel.
    const auto changed = [this] {
        m_canvas->updateSize();
        refresh();
    };
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &TFReportDesigner::refresh);
    connect(bOpen, &QPushButton::clicked, this, [this] { open(); });
    // A design with no path yet goes to saveAs.
    connect(bSave, &QPushButton::clicked, this, [this] {
        if (editor.path.isEmpty())
            saveAs();
        else
            saveFile(editor.path);
    });
    connect(bSaveAs, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(bBand, &QPushButton::clicked, this, [this, changed] {
        editor.addBand(BandKind(cbBandKind->currentIndex()));
        changed();
    });
    // Returns one click handler per object kind; focus goes back to the canvas so arrow keys move
    // the new object at once.
    const auto adder = [this, changed](ObjectKind k) {
        return [this, changed, k] {
            editor.addObject(k);
            changed();
            m_canvas->setFocus();
        };
    };
    connect(bText, &QPushButton::clicked, this, adder(ObjectKind::Text));
    connect(bLine, &QPushButton::clicked, this, adder(ObjectKind::Line));
    connect(bRect, &QPushButton::clicked, this, adder(ObjectKind::Rect));
    connect(bPicture, &QPushButton::clicked, this, adder(ObjectKind::Picture));
    connect(bCheck, &QPushButton::clicked, this, adder(ObjectKind::CheckBox));
    connect(bDelete, &QPushButton::clicked, this, [this, changed] {
        editor.deleteSelected();
        changed();
    });
    connect(bUndo, &QPushButton::clicked, this, [this, changed] {
        editor.undo();
        changed();
    });
    connect(bPreview, &QPushButton::clicked, this, [this] { guarded([this] { preview(); }); });
    connect(bApply, &QPushButton::clicked, this, [this] { applyText(); });

    // Ignores signals raised while refresh fills the panel, so showing an object does not rewrite
    // it; otherwise the change goes to the selected object through changeSelected.
    const auto style = [this](std::function<void(ReportObject&)> f) {
        if (m_loading) return;
        editor.changeSelected(f);
        m_canvas->update();
    };
    connect(cbFont, &QFontComboBox::currentFontChanged, this,
            [style](const QFont& f) { style([f](ReportObject& o) { o.fontFamily = f.family(); }); });
    connect(seFontSize, &QDoubleSpinBox::valueChanged, this,
            [style](double v) { style([v](ReportObject& o) { o.fontSize = v; }); });
    connect(chBold, &QCheckBox::toggled, this,
            [style](bool on) { style([on](ReportObject& o) { o.bold = on; }); });
    connect(chItalic, &QCheckBox::toggled, this,
            [style](bool on) { style([on](ReportObject& o) { o.italic = on; }); });
    connect(chFrame, &QCheckBox::toggled, this,
            [style](bool on) { style([on](ReportObject& o) { o.frame = on; }); });
    connect(cbAlign, &QComboBox::currentIndexChanged, this, [style](int i) {
        style([i](ReportObject& o) {
            // Only the horizontal bits change: AlignRight|AlignVCenter with "Ortaya" chosen
            // becomes AlignHCenter|AlignVCenter.
            const Qt::Alignment h = i == 1 ? Qt::AlignHCenter : i == 2 ? Qt::AlignRight : Qt::AlignLeft;
            o.align = h | (o.align & Qt::AlignVertical_Mask);
        });
    });
    // Each value change takes its own checkpoint, so three spin steps need three undos.
    connect(seBandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_loading || !editor.selectedBand()) return;
        editor.checkpoint();
        editor.setBandHeight(editor.band, v);
        m_canvas->updateSize();
    });
    // Written when editing ends and only if the text differs, so an unchanged field adds no undo
    // step.
    connect(edCondition, &QLineEdit::editingFinished, this, [this] {
        ReportBand* b = editor.selectedBand();
        if (m_loading || !b || b->condition == edCondition->text()) return;
        editor.checkpoint();
        b->condition = edCondition->text();
        m_canvas->update();
    });
    // Like the condition: no checkpoint when the chosen name is already the band's dataset.
    connect(cbDataSet, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        ReportBand* b = editor.selectedBand();
        if (m_loading || !b || b->dataSet == name) return;
        editor.checkpoint();
        b->dataSet = name;
        m_canvas->update();
    });
    refresh();
}

TFReportDesigner::~TFReportDesigner() = default;

// m_loading stays set while the widgets are filled, so the handlers above ignore their change
// signals; it is cleared at the end so panel edits apply again.
void TFReportDesigner::refresh() {
    m_loading = true;
    const ReportObject* o = editor.selectedObject();
    const ReportBand* b = editor.selectedBand();
    for (QWidget* w :
         std::initializer_list<QWidget*>{edText, cbFont, seFontSize, chBold, chItalic, cbAlign, chFrame})
        w->setEnabled(o != nullptr);
    edName->setEnabled(o || b);
    edName->setText(o ? o->name : b ? b->name : QString());
    edText->setPlainText(o ? o->text : QString());
    // With no object selected the style fields keep their last values and are only disabled.
    if (o) {
        cbFont->setCurrentFont(QFont(o->fontFamily));
        seFontSize->setValue(o->fontSize);
        chBold->setChecked(o->bold);
        chItalic->setChecked(o->italic);
        // AlignHCenter is tested first, then AlignRight; anything else shows as "Sola".
        cbAlign->setCurrentIndex(o->align & Qt::AlignHCenter ? 1 : o->align & Qt::AlignRight ? 2 : 0);
        chFrame->setChecked(o->frame);
    }
    seBandHeight->setEnabled(b != nullptr);
    seBandHeight->setValue(b ? b->height : 0);
    // The condition works only for group headers and the dataset only for data bands; other bands
    // show them empty and disabled.
    edCondition->setEnabled(b && b->kind == BandKind::GroupHeader);
    edCondition->setText(b ? b->condition : QString());
    const bool dataBand = b && (b->kind == BandKind::MasterData || b->kind == BandKind::DetailData);
    cbDataSet->setEnabled(dataBand);
    cbDataSet->setCurrentText(dataBand ? b->dataSet : QString());
    // The caption reads "Rapor Tasarımı - Yeni Rapor" until the design has a path.
    const QString file =
        editor.path.isEmpty() ? QStringLiteral("Yeni Rapor") : QFileInfo(editor.path).fileName();
    setCaption(QStringLiteral("Rapor Tasarımı - ") + file);
    m_canvas->update();
    m_loading = false;
}

// Writes text and name to the selected object, or only the name to a selected band; with nothing
// selected it only refreshes.
void TFReportDesigner::applyText() {
    if (ReportObject* o = editor.selectedObject()) {
        editor.checkpoint();
        o->text = edText->toPlainText();
        o->name = edName->text().trimmed();
    } else if (ReportBand* b = editor.selectedBand()) {
        editor.checkpoint();
        b->name = edName->text().trimmed();
    }
    refresh();
}

// An Error from loading is shown and turned into false; the canvas is resized and the panel
// refreshed only after a successful load.
bool TFReportDesigner::openFile(const QString& path) {
    try {
        editor.load(path);
    } catch (const Error& e) {
        interaction().message(MsgIcon::Error, e.message());
        return false;
    }
    m_canvas->updateSize();
    refresh();
    return true;
}

// Like openFile; the refresh afterwards shows the saved file's name in the caption.
bool TFReportDesigner::saveFile(const QString& path) {
    try {
        editor.save(path);
    } catch (const Error& e) {
        interaction().message(MsgIcon::Error, e.message());
        return false;
    }
    refresh();
    return true;
}

void TFReportDesigner::open() {
    // The dialog starts at the current file, else at newFolder, else at "FR3/" under homePath.
    const QString start = !editor.path.isEmpty() ? editor.path
                          : newFolder.isEmpty()  ? homePath(QStringLiteral("FR3/"))
                                                 : newFolder;
    const QString file =
        interaction().openFileName(QStringLiteral("Rapor Aç"), start,
                                   QStringLiteral("Rapor Tasarımları (*.FR3 *.FRF *.fr3 *.frf);;Tümü (*)"));
    if (!file.isEmpty()) openFile(file);
}

void TFReportDesigner::saveAs() {
    const QString start = !editor.path.isEmpty() ? editor.path
                          : newFolder.isEmpty()  ? homePath(QStringLiteral("FR3/"))
                                                 : newFolder;
    const QString file =
        interaction().saveFileName(QStringLiteral("Rapor Kaydet"), start,
                                   QStringLiteral("Rapor Tasarımları (*.FR3 *.FRF)"), QStringLiteral("FR3"));
    if (!file.isEmpty()) saveFile(file);
}

// When previewSource is set it lays out the design with its caller's data; otherwise the engine
// runs the design alone, with pictures looked up in homeFolder.
void TFReportDesigner::preview() {
    if (previewSource) {
        const RenderedReport report = previewSource(editor.design);
        previewReport(report, windowTitle(), this);
        return;
    }
    ReportEngine engine(editor.design);
    engine.setPictureFolder(homeFolder());
    const RenderedReport report = engine.run();
    previewReport(report, windowTitle(), this);
}

// Only a modified design asks: Cancel keeps the window open, No closes without saving, and Yes
// saves, keeping the window open if that save fails or is cancelled.
void TFReportDesigner::closeEvent(QCloseEvent* event) {
    if (editor.modified()) {
        const Answer a = interaction().askYesNoCancel(QStringLiteral("Tasarım değişti; kaydedilsin mi ?"));
        if (a == Answer::Cancel) {
            event->ignore();
            return;
        }
        if (a == Answer::Yes) {
            // saveAs returns nothing, so success is read from the design no longer being modified
            // afterwards.
            const bool saved = editor.path.isEmpty() ? (saveAs(), !editor.modified()) : saveFile(editor.path);
            if (!saved) {
                event->ignore();
                return;
            }
        }
    }
    TForm::closeEvent(event);
}

} // namespace tavio
