#include "hotel/TFCin.h"

#include "framework/data/TDBGrid.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/TForm.h"
#include "framework/reports/TFFilitre.h"
#include "framework/rights/FormOpening.h"
#include "framework/rights/TFLogin.h"
#include "framework/rights/UserAdministration.h"
#include "framework/session/TFSDM.h"
#include "hotel/GuestNames.h"
#include "hotel/GuestPicker.h"
#include "hotel/TFUyruk.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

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

TFCin::TFCin(QWidget* parent) : TFStdAdo(parent), m_names(std::make_unique<GuestNames>()) {
    setObjectName(QStringLiteral("FMain"));
    setCaption(QStringLiteral("Konaklayanlar Listesi"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(1100, 720);

    // The stays and their fields.
    tDBG->eTableName = QStringLiteral("CIN");
    const auto field = [this](const char* name, const char* label) -> TField& {
        TField& f = tDBG->defineField(QString::fromLatin1(name));
        f.displayLabel = QString::fromUtf8(label);
        return f;
    };
    field("KNO", "Kayıt No");
    field("KTARIHI", "Kayıt Tarihi");
    field("ACENTA", "Acenta");
    field("MUYRUK1", "Uyruk");
    field("CITARIHI", "Geliş Tarihi");
    field("COUTTARIHI", "Ayrılış Tarihi");
    field("ODANO", "Odano");
    m_guestTable = std::make_unique<TDDSet>();
    m_guestTable->eTableName = QStringLiteral("MISAFIR");
    m_guestTable->defineField(QStringLiteral("ADI"));
    const QStringList keys{QStringLiteral("MID1"), QStringLiteral("MID2"), QStringLiteral("MID3")};
    for (int slot = 1; slot <= 3; ++slot) {
        const QString key = QStringLiteral("MID") + QString::number(slot);
        TField& name =
            tDBG->addLookupField(QStringLiteral("LMISAFIR") + QString::number(slot), key, m_guestTable.get(),
                                 QStringLiteral("MID"), QStringLiteral("ADI"), 50);
        name.displayLabel = QString::number(slot) + QStringLiteral(". Misafir");
        m_names->attach(name, key, keys);
    }
    for (const char* hidden : {"MID1", "MID2", "MID3", "MID4", "MID5", "GCISAATI"})
        tDBG->defineField(QString::fromLatin1(hidden)).visible = false;
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.fieldByName(u"KTARIHI").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    };

    // Record page.
    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PKonaklama"));
    auto* form = new QFormLayout(fields);
    const auto edit = [&](TDBEdit* e, const char* name, const char* dataField) {
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(dataField));
        return e;
    };
    EAcenta = edit(new TDBEdit(fields), "EAcenta", "ACENTA");
    EGelis = static_cast<TDBDateEdit*>(edit(new TDBDateEdit(fields), "EGelis", "CITARIHI"));
    EAyrilis = static_cast<TDBDateEdit*>(edit(new TDBDateEdit(fields), "EAyrilis", "COUTTARIHI"));
    EOdaNo = edit(new TDBEdit(fields), "EOdaNo", "ODANO");
    form->addRow(QStringLiteral("Acenta"), EAcenta);
    form->addRow(QStringLiteral("Geliş Tarihi"), EGelis);
    form->addRow(QStringLiteral("Ayrılış Tarihi"), EAyrilis);
    form->addRow(QStringLiteral("Odano"), EOdaNo);
    for (int i = 0; i < 3; ++i) {
        auto* picker = new GuestPicker(*m_names, fields);
        picker->setObjectName(QStringLiteral("CBMisafir") + QString::number(i + 1));
        picker->setDataSource(dsDBG);
        picker->setDataField(QStringLiteral("MID") + QString::number(i + 1));
        picker->setMinimumWidth(320);
        CBMisafir[i] = picker;
        form->addRow(QString::number(i + 1) + QStringLiteral(". Misafir"), picker);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, fields);

    // Menu.
    StdMenu->setVisible(true);
    MnPolis = StdMenu->addAction(QStringLiteral("F1- Polis Kimlik Bildirim Listesi"));
    MnPolis->setObjectName(QStringLiteral("MnPolis"));
    MnPolis->setShortcut(QKeySequence(Qt::Key_F1));
    MnPolis->setShortcutContext(Qt::WindowShortcut);
    MnMisafir = StdMenu->addAction(QStringLiteral("F2- Misafir Listesi"));
    MnMisafir->setObjectName(QStringLiteral("MnMisafir"));
    MnMisafir->setShortcut(QKeySequence(Qt::Key_F2));
    MnMisafir->setShortcutContext(Qt::WindowShortcut);
    addAction(MnPolis);
    addAction(MnMisafir);
    QMenu* definitions = StdMenu->addMenu(QStringLiteral("&Tanımlar"));
    definitions->setObjectName(QStringLiteral("MnTanimlar"));
    MnUyruk = definitions->addAction(QStringLiteral("&Uyruklar"));
    MnUyruk->setObjectName(QStringLiteral("MnUyruk"));
    connect(MnUyruk, &QAction::triggered, this, [] {
        static QPointer<TFUyruk> nations;
        guarded([] { OpenForm(nations, omList); });
    });
    addUserMenu(StdMenu);
    // User reports added with the filter screen's "&Menüye Ekle".
    MnRaporlar = StdMenu->addMenu(QStringLiteral("&Raporlar"));
    MnRaporlar->setObjectName(QStringLiteral("MnRaporlar"));
    FillReportsMenu(MnRaporlar);
    TFFilitre::menuChanged = [menu = QPointer<QMenu>(MnRaporlar)] {
        if (menu) FillReportsMenu(menu);
    };
    connect(MnPolis, &QAction::triggered, this, [this] { guarded([this] { MnPolisClick(); }); });
    connect(MnMisafir, &QAction::triggered, this, [this] { guarded([this] { MnMisafirClick(); }); });

    // Forms opened as tabs cover the stays list until they close; the status bar below all.
    auto* root = qobject_cast<QBoxLayout*>(layout());
    auto* tabs = new FormsTabWidget(this);
    setupFormsTabStrip(tabs);
    tabs->changed = [this] { updateCentral(); };
    PCForms = tabs;
    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(true);
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(SB);
        panel->setObjectName(QStringLiteral("SBPanel") + QString::number(i));
        panel->setMinimumWidth(40);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        SB->addWidget(panel, i == 0 ? 2 : 3);
        m_panels[i] = panel;
    }
    if (root) {
        root->addWidget(PCForms, 1);
        root->addWidget(SB);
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
    // The name columns stop asking the cache before it goes.
    for (int slot = 1; slot <= 3; ++slot)
        tDBG->defineField(QStringLiteral("LMISAFIR") + QString::number(slot)).lookupValue = nullptr;
}

void TFCin::setStatusText(const QString& text, int panel) {
    if (panel < 0 || panel > 1) return;
    auto* label = static_cast<QLabel*>(m_panels[panel]);
    label->setText(text);
    label->setToolTip(text);
}

QString TFCin::statusText(int panel) const {
    return panel < 0 || panel > 1 ? QString() : static_cast<QLabel*>(m_panels[panel])->text();
}

void TFCin::updateCentral() {
    const bool forms = PCForms->count() > 0;
    PCForms->setVisible(forms);
    PC->setVisible(!forms);
    Panel1->setVisible(!forms);
}

void TFCin::showEvent(QShowEvent* event) {
    TFStdAdo::showEvent(event);
    if (m_firstShown || event->spontaneous()) return;
    m_firstShown = true;
    // The login comes once the list is on the screen and the event loop runs.
    QTimer::singleShot(0, this, [this] { firstShow(); });
}

bool TFCin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys of the forms opened as tabs are theirs; Esc on the list does not end the program.
        if (w && PCForms->isAncestorOf(w)) return TForm::eventFilter(watched, event);
        if (w && w->window() == this && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            PC->currentWidget() == TSG && !tDBG->editing())
            return true;
    }
    return TFStdAdo::eventFilter(watched, event);
}

void TFCin::firstShow() {
    if (!login || !login()) {
        if (endProgram) endProgram();
        return;
    }
    updateCentral();
    refreshGuestNames();
}

void TFCin::refreshGuestNames() {
    m_names->clear();
    if (tMisafir && !tMisafir->eTableName.isEmpty()) {
        for (int slot = 1; slot <= 3; ++slot)
            tDBG->defineField(QStringLiteral("LMISAFIR") + QString::number(slot)).lookupDataSet = tMisafir;
    }
    DBG->viewport()->update();
    for (GuestPicker* p : CBMisafir)
        if (p) p->update();
    tDBG->disableControls();
    tDBG->enableControls();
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
    refreshGuestNames();
}

} // namespace tavio
