/*
 * Builds the shared simple dialog: a bold caption label and a help button on a top panel, an empty
 * client panel (Panel3) that descendants fill, and save and cancel buttons on a bottom panel. Each
 * button click reaches a virtual handler through guarded(); the default handlers accept or reject
 * the dialog. On every non-spontaneous show, FormShow copies the caption to the label and, when a
 * session FSDM exists, applies save rights and records the form name. Return and Enter move focus
 * to the next control unless the focus is inside an item view.
 */
#include "framework/forms/TFSimple.h"

#include "framework/data/SqlDialect.h"
#include "framework/forms/TFHelp.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

// Shared by every TFSimple; when it is empty, SBHelpClick shows an info message instead of opening
// help.
std::function<void(const QString&)> TFSimple::openHelp = ShowHelp;

namespace {
// Dynamic property under which each grid keeps its own edit triggers, so that a later pass with
// the right granted can restore them.
const char* kEditTriggers = "tavioEditTriggers";
}

TFSimple::TFSimple(QWidget* parent) : TForm(parent, Kind::Simple) {
    setWindowTitle(QStringLiteral("Dialog"));
    // Only the title hint is kept after CustomizeWindowHint, so window managers that honor the
    // hints draw no minimize, maximize or close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* top = new QHBoxLayout(Panel2);
    top->setContentsMargins(8, 4, 4, 4);
    LCaption = new QLabel(QStringLiteral("Adı"), Panel2);
    LCaption->setObjectName(QStringLiteral("LCaption"));
    QFont bold = LCaption->font();
    bold.setBold(true);
    LCaption->setFont(bold);
    // The stretch factor lets the caption take the spare width and pushes the help button to the
    // right edge.
    top->addWidget(LCaption, 1);
    SBHelp = new QPushButton(QStringLiteral("&Help"), Panel2);
    SBHelp->setObjectName(QStringLiteral("SBHelp"));
    // Never a default button and never focused, so Enter cannot press it and focus stepping skips
    // it.
    SBHelp->setAutoDefault(false);
    SBHelp->setFocusPolicy(Qt::NoFocus);
    top->addWidget(SBHelp);
    outer->addWidget(Panel2);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // Stretch factor 1 gives the client panel all the extra height.
    outer->addWidget(Panel3, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addStretch();
    Panel44 = new QWidget(Panel1);
    Panel44->setObjectName(QStringLiteral("Panel44"));
    auto* buttons = new QHBoxLayout(Panel44);
    buttons->setContentsMargins(0, 0, 0, 0);
    BtnPost = new QPushButton(QStringLiteral("&Kaydet"), Panel44);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), Panel44);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    bottom->addWidget(Panel44);
    outer->addWidget(Panel1);

    connect(BtnPost, &QPushButton::clicked, this, [this] { guarded([this] { BtnPostClick(); }); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { guarded([this] { BtnVazgecClick(); }); });
    connect(SBHelp, &QPushButton::clicked, this, [this] { guarded([this] { SBHelpClick(); }); });
}

void TFSimple::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimized window, so
    // FormShow does not run again for those.
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

// setWindowTitle in the constructor runs before LCaption exists, which is why the caption update
// below checks for null.
void TFSimple::changeEvent(QEvent* event) {
    TForm::changeEvent(event);
    // The top panel follows the caption, so the dialog is sized for it before it shows.
    if (event->type() == QEvent::WindowTitleChange && LCaption) LCaption->setText(caption());
}

void TFSimple::FormShow() {
    LCaption->setText(caption());
    // A longer caption widens the dialog at once.
    if (layout()) layout()->activate();
    // Without a session only the caption and layout are updated.
    if (!FSDM) return;
    applyRights();
    FSDM->NoteFormName(caption());
}

void TFSimple::applyRights() {
    // Rights are applied only when this config value is "1" and SecurityOn is set; otherwise the
    // controls keep whatever state they already have.
    if (FSDM->ReadConfig(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"),
                         QStringLiteral("0")) != QLatin1String("1") ||
        !FSDM->SecurityOn)
        return;
    const QString user = FSDM->RightsCode;
    FSDM->ShowStatus(QStringLiteral("User : ") + user + QStringLiteral("    Form : ") + caption() +
                         QStringLiteral("  ve  ") + caption() + QStringLiteral(" Menu "),
                     0);
    const bool allowed = SimpleFormSaveRight(user, caption());
    BtnPost->setEnabled(allowed);
    // Grids edit only with the save right; other data-aware controls follow the save button.
    for (QWidget* w : Panel3->findChildren<QWidget*>()) {
        if (auto* grid = qobject_cast<QAbstractItemView*>(w)) {
            // The triggers are stored only once, so a grid that was locked on an earlier show does
            // not save NoEditTriggers as its original value.
            if (!grid->property(kEditTriggers).isValid())
                grid->setProperty(kEditTriggers, int(grid->editTriggers()));
            grid->setEditTriggers(allowed
                                      ? QAbstractItemView::EditTriggers(grid->property(kEditTriggers).toInt())
                                      : QAbstractItemView::NoEditTriggers);
        } else if (QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("TDB"))) {
            w->setEnabled(allowed);
        }
    }
    BtnVazgec->setEnabled(true);
}

void TFSimple::BtnPostClick() { accept(); }

void TFSimple::BtnVazgecClick() { reject(); }

void TFSimple::SBHelpClick() {
    if (openHelp)
        openHelp(objectName());
    else if (FSDM)
        FSDM->ShowInfo(QStringLiteral("Bu form için yardım metni yok."));
}

void TFSimple::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        bool inGrid = false;
        // Walks up from the focused widget to the dialog; an item view anywhere on that path keeps
        // Enter for the grid.
        for (QWidget* w = focus; w && w != this; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w)) inGrid = true;
        if (!inGrid) {
            // Outside grids Enter acts like Tab, so it never presses a default button.
            focusNextChild();
            event->accept();
            return;
        }
    }
    TForm::keyPressEvent(event);
}

} // namespace tavio
