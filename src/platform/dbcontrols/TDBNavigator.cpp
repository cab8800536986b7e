/*
 * A row of tool buttons that drives one data source. Each button comes from one row of
 * buttonTexts, indexed by Button, and runs the matching DataSource call. updateButtons enables
 * each button from the source's state. It runs after every click and on each signal that changes
 * the source's position, state, rows or activity. Errors from the calls are shown as messages,
 * aborts are dropped silently, and clicked is emitted afterwards either way.
 */
#include "platform/dbcontrols/TDBNavigator.h"

#include "platform/DataSource.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace tavio {

namespace {

struct ButtonText {
    const char* name;
    const char* glyph;
    const char* hint;
};

// The order must match the Button enum. A button's index picks both its row here and its entry in
// updateButtons.
constexpr std::array<ButtonText, TDBNavigator::buttonCount> buttonTexts{{
    {"nbFirst", "|\u25C0", "İlk kayıt"},
    {"nbPrior", "\u25C0", "Önceki kayıt"},
    {"nbNext", "\u25B6", "Sonraki kayıt"},
    {"nbLast", "\u25B6|", "Son kayıt"},
    {"nbInsert", "+", "Kayıt ekle"},
    {"nbDelete", "\u2212", "Kaydı sil"},
    {"nbEdit", "\u25B2", "Kaydı düzelt"},
    {"nbPost", "\u2714", "Kaydet"},
    {"nbCancel", "\u2716", "Vazgeç"},
    {"nbRefresh", "\u21BB", "Verileri yenile"},
}};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < buttonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(buttonTexts[size_t(i)].name));
        b->setText(QString::fromUtf8(buttonTexts[size_t(i)].glyph));
        b->setToolTip(QString::fromUtf8(buttonTexts[size_t(i)].hint));
        // Clicking the button leaves focus, and with it any pending input, in the data control.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(b, &QToolButton::clicked, this, [this, i] { run(Button(i)); });
        layout->addWidget(b);
        m_buttons[size_t(i)] = b;
    }
    updateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::setDataSource(DataSource* ds) {
    if (ds == m_ds) return;
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (ds) {
        connect(ds, &DataSource::recordChanged, this, &TDBNavigator::updateButtons);
        connect(ds, &DataSource::stateChanged, this, &TDBNavigator::updateButtons);
        connect(ds, &DataSource::activeChanged, this, &TDBNavigator::updateButtons);
        connect(ds, &DataSource::rowsChanged, this, &TDBNavigator::updateButtons);
        connect(ds, &QObject::destroyed, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::setButtonVisible(Button b, bool visible) { m_buttons[size_t(b)]->setVisible(visible); }

// The click goes through the QToolButton, so a disabled button does nothing.
void TDBNavigator::click(Button b) { m_buttons[size_t(b)]->click(); }

void TDBNavigator::updateButtons() {
    const bool active = m_ds && m_ds->isActive();
    const bool editing = active && m_ds->editing();
    // bof and eof gate the moves. On the first record First and Prior are off; on the last, Next
    // and Last are off.
    const bool up = active && !m_ds->bof();
    const bool down = active && !m_ds->eof();
    // Edit is offered only outside edit state and on a non-empty set. Post and Cancel are offered
    // only in edit state, and Refresh whenever the source is active.
    const std::array<bool, buttonCount> on{
        up,
        up,
        down,
        down,
        active && m_ds->canInsert(),
        active && m_ds->canDelete(),
        active && !editing && !m_ds->isEmpty() && m_ds->canEdit(),
        editing,
        editing,
        active,
    };
    for (int i = 0; i < buttonCount; ++i)
        m_buttons[size_t(i)]->setEnabled(on[size_t(i)]);
}

void TDBNavigator::run(Button b) {
    if (!m_ds) return;
    try {
        switch (b) {
        case nbFirst:
            m_ds->first();
            break;
        case nbPrior:
            m_ds->prior();
            break;
        case nbNext:
            m_ds->next();
            break;
        case nbLast:
            m_ds->last();
            break;
        case nbInsert:
            m_ds->insert();
            break;
        case nbDelete:
            // When confirmDelete is set, the user is asked first; a No leaves the record in place.
            if (!confirmDelete || interaction().askYesNo(QStringLiteral("Kayıt silinsin mi?")))
                m_ds->deleteRecord();
            break;
        case nbEdit:
            m_ds->edit();
            break;
        case nbPost:
            m_ds->post();
            break;
        case nbCancel:
            m_ds->cancel();
            break;
        case nbRefresh:
            m_ds->refresh();
            break;
        }
    } catch (const Error& e) {
        // A refused call is shown as an error message. Abort stops the call silently.
        interaction().message(MsgIcon::Error, e.message());
    } catch (const Abort&) {
    }
    // Buttons are recomputed and clicked is emitted whether or not the call succeeded.
    updateButtons();
    Q_EMIT clicked(b);
}

} // namespace tavio
