#include "hotel/TFCin.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/TForm.h"
#include "framework/reports/TFFilitre.h"
#include "framework/rights/FormOpening.h"
#include "framework/rights/TFLogin.h"
#include "framework/rights/UserAdministration.h"
#include "framework/session/TFSDM.h"
#include "hotel/TFUyruk.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavio {

namespace {

// The forms strip; tells the window when its number of tabs changes.
class FormsTabWidget : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    std::function<void()> changed;

protected:
    void tabInserted(int index) override {
        QTabWidget::tabInserted(index);
        if (changed) changed();
    }
    void tabRemoved(int index) override {
        QTabWidget::tabRemoved(index);
        if (changed) changed();
    }
};

} // namespace

TFCin::TFCin(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Konaklayanlar Listesi"));
    resize(1100, 720);

    MnPolis = menuBar()->addAction(QStringLiteral("F1- Polis Kimlik Bildirim Listesi"));
    MnPolis->setObjectName(QStringLiteral("MnPolis"));
    MnPolis->setShortcut(QKeySequence(Qt::Key_F1));
    MnMisafir = menuBar()->addAction(QStringLiteral("F2- Misafir Listesi"));
    MnMisafir->setObjectName(QStringLiteral("MnMisafir"));
    MnMisafir->setShortcut(QKeySequence(Qt::Key_F2));
    QMenu* definitions = menuBar()->addMenu(QStringLiteral("&Tanımlar"));
    definitions->setObjectName(QStringLiteral("MnTanimlar"));
    MnUyruk = definitions->addAction(QStringLiteral("&Uyruklar"));
    MnUyruk->setObjectName(QStringLiteral("MnUyruk"));
    connect(MnUyruk, &QAction::triggered, this, [] {
        static QPointer<TFUyruk> form;
        guarded([] { OpenForm(form, omList); });
    });
    addUserMenu(menuBar());
    // User reports added with the filter screen's "&Menüye Ekle".
    MnRaporlar = menuBar()->addMenu(QStringLiteral("&Raporlar"));
    MnRaporlar->setObjectName(QStringLiteral("MnRaporlar"));
    FillReportsMenu(MnRaporlar);
    TFFilitre::menuChanged = [menu = QPointer<QMenu>(MnRaporlar)] {
        if (menu) FillReportsMenu(menu);
    };
    connect(MnPolis, &QAction::triggered, this, [this] { guarded([this] { MnPolisClick(); }); });
    connect(MnMisafir, &QAction::triggered, this, [this] { guarded([this] { MnMisafirClick(); }); });

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    LBaslik = new QLabel(central);
    LBaslik->setObjectName(QStringLiteral("LBaslik"));
    LBaslik->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LBaslik->setContentsMargins(16, 48, 16, 16);
    LBaslik->setWordWrap(true);
    layout->addWidget(LBaslik, 1);
    auto* tabs = new FormsTabWidget(central);
    setupFormsTabStrip(tabs);
    tabs->changed = [this] { updateCentral(); };
    PCForms = tabs;
    layout->addWidget(PCForms, 1);
    setCentralWidget(central);

    SB = statusBar();
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(true);
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(SB);
        m_panels[i]->setObjectName(QStringLiteral("SBPanel") + QString::number(i));
        m_panels[i]->setMinimumWidth(40);
        m_panels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        SB->addWidget(m_panels[i], i == 0 ? 2 : 3);
    }
    if (FSDM) FSDM->statusSink = [this](const QString& text, int panel) { setStatusText(text, panel); };

    login = [] { return RunLogin(); };
    endProgram = [this] {
        hide();
        QCoreApplication::exit(0);
    };
    updateCentral();
}

TFCin::~TFCin() {
    if (FSDM) FSDM->statusSink = nullptr;
    TFFilitre::menuChanged = nullptr;
}

void TFCin::setStatusText(const QString& text, int panel) {
    if (panel < 0 || panel > 1) return;
    m_panels[panel]->setText(text);
    m_panels[panel]->setToolTip(text);
}

QString TFCin::statusText(int panel) const {
    return panel < 0 || panel > 1 ? QString() : m_panels[panel]->text();
}

void TFCin::updateCentral() {
    const bool forms = PCForms->count() > 0;
    PCForms->setVisible(forms);
    LBaslik->setVisible(!forms);
    QString hotel = FSDM ? FSDM->HotelName : QString();
    LBaslik->setText(
        QStringLiteral("<h2>Tavio Polis Kimlik Bildirimi</h2>") +
        (hotel.isEmpty() ? QString()
                         : QStringLiteral("<p>") + hotel.toHtmlEscaped() + QStringLiteral("</p>")) +
        QStringLiteral("<p>F1: Polis Kimlik Bildirim Listesi &nbsp;&nbsp; F2: Misafir Listesi</p>"));
}

void TFCin::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown || event->spontaneous()) return;
    m_shown = true;
    // The login comes once the window is on the screen and the event loop runs.
    QTimer::singleShot(0, this, [this] { firstShow(); });
}

void TFCin::firstShow() {
    if (!login || !login()) {
        if (endProgram) endProgram();
        return;
    }
    updateCentral();
    if (tMisafir && !tMisafir->active()) {
        try {
            tMisafir->open();
        } catch (const Error& e) {
            if (FSDM) FSDM->ShowStatus(e.message(), 0);
        }
    }
}

void TFCin::MnPolisClick() {
    if (openPolis)
        openPolis();
    else if (FSDM)
        FSDM->ShowInfo(QStringLiteral("Polis Kimlik Bildirim Listesi bu sürümde henüz hazır değil."));
}

void TFCin::MnMisafirClick() {
    if (!openMisafir) {
        if (FSDM) FSDM->ShowInfo(QStringLiteral("Misafir Listesi bu sürümde henüz hazır değil."));
        return;
    }
    openMisafir();
    // Guest names shown here follow the changes made in the register.
    if (tMisafir) {
        tMisafir->close();
        tMisafir->open();
    }
}

} // namespace tavio
