/*
 * The main window for the stays in progress (table CIN): a sortable, filterable list, a record
 * page with three guest pickers, menus, check-out and its same-day undo, filling a guest slot from
 * a read identity document, a tab strip for other forms, a status bar and an SQL trace pane. The
 * constructor wires fields, defaults and save checks; the login runs only after the first show,
 * and afterLogin restores the user's placement and sort, refreshes guest names, filters and
 * applies rights. m_loggedIn gates filtering, rights, check-out and document reading, m_names is
 * one cache shared by the name columns and the pickers, and check-out and undo go through a
 * StayDesk made on first use, after which the list is reloaded.
 */
#include "hotel/TFCin.h"

#include "framework/admin/TFLogin.h"
#include "framework/admin/UserAdministration.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/TForm.h"
#include "framework/forms/WindowPlacement.h"
#include "framework/reportscreens/TFFilitre.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/DocumentReading.h"
#include "hotel/GuestNames.h"
#include "hotel/GuestPicker.h"
#include "hotel/GuestWords.h"
#include "hotel/Stays.h"
#include "hotel/TFUyruk.h"
#include "platform/Interaction.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBTimeEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavio {

namespace {

// The forms strip; tells the window when its number of tabs changes.
class FormsTabWidget : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // Called after the base class has handled each tab insertion or removal, so count() already
    // shows the new number; the window uses it to choose between the list and the forms.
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

// m_names is built in the initializer list because the name columns defined below attach to it.
TFCin::TFCin(QWidget* parent) : TFStdAdo(parent), m_names(std::make_unique<GuestNames>()) {
    setObjectName(QStringLiteral("FMain"));
    setCaption(QStringLiteral("Konaklayanlar Listesi"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(1100, 720);

    // The stays and their fields.
    tDBG->eTableName = QStringLiteral("CIN");
    // Defines a field of the stay dataset with its column title and returns it, so a caller can
    // set more on it.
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
    // Every name column is attached with this same list of the three key fields.
    const QStringList keys{QStringLiteral("MID1"), QStringLiteral("MID2"), QStringLiteral("MID3")};
    // Each slot gets a lookup column LMISAFIRn showing MISAFIR.ADI for the key in MIDn, 50 wide;
    // slot 2, for example, gives LMISAFIR2 from MID2, titled "2. Misafir".
    for (int slot = 1; slot <= 3; ++slot) {
        const QString key = QStringLiteral("MID") + QString::number(slot);
        TField& name =
            tDBG->addLookupField(QStringLiteral("LMISAFIR") + QString::number(slot), key, m_guestTable.get(),
                                 QStringLiteral("MID"), QStringLiteral("ADI"), 50);
        name.displayLabel = QString::number(slot) + QStringLiteral(". Misafir");
        m_names->attach(name, key, keys);
    }
    // These fields are loaded but have no grid column; MID4 and MID5 get no name column or picker
    // here, while stays::hasGuest still reads all five slots.
    for (const char* hidden : {"MID1", "MID2", "MID3", "MID4", "MID5", "GCISAATI"})
        tDBG->defineField(QString::fromLatin1(hidden)).visible = false;
    // A new stay arrives now: on the working date at the clock's time, leaving the next day.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        // The registration date is today's calendar date, whereas arrival and departure follow the
        // session's working date when there is one: with a working date of the 3rd, arrival is the
        // 3rd at 00:00 and departure the 4th at 00:00.
        ds.fieldByName(u"KTARIHI").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        const QDate day = FSDM ? FSDM->ProgramDate() : QDate::currentDate();
        ds.fieldByName(u"CITARIHI").setValue(QDateTime(day, QTime(0, 0)));
        // Kept as "HH:mm:ss" text, the form stays::arrivalMoment reads from the last eight
        // characters of the value.
        ds.fieldByName(u"GCISAATI").setValue(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        ds.fieldByName(u"COUTTARIHI").setValue(QDateTime(day.addDays(1), QTime(0, 0)));
        if (FSDM) {
            // The agency comes from the "Konaklama" settings, "DIREKT" when unset; a value that
            // trims to nothing leaves the field as it is.
            const QString agency =
                FSDM->ReadConfig(QStringLiteral("Konaklama"), QStringLiteral("Yeni Konaklama Acentası"),
                                 QStringLiteral("DIREKT"));
            if (!agency.trimmed().isEmpty()) ds.fieldByName(u"ACENTA").setValue(agency.trimmed());
        }
    };
    // A new stay takes its place among the rooms.
    tDBG->AfterPost = [this](TDDSet&) { applySortOrder(); };
    // takeStayNumber raises the counter before returning, so the number is not given out again
    // even if this save later fails.
    tDBG->NewKey = [](TDDSet& ds) { ds.fieldByName(u"KNO").setValue(stays::takeStayNumber(*ds.connection)); };
    // The order matters: typed guest names are resolved first so the checks below see guest keys;
    // hard problems throw Error and refuse the save; each question answered "no" throws Abort.
    // Without a session no question is asked and those checks let the save go on.
    tDBG->BeforePost = [this](TDDSet& ds) {
        // A guest typed on the record page and not chosen: taken when the name is a guest's.
        for (int i = 0; i < 3; ++i)
            if (CBMisafir[i])
                if (const QString why =
                        CBMisafir[i]->resolveTyped(QString::number(i + 1) + QStringLiteral(". Misafir"));
                    !why.isEmpty())
                    throw Error(why);
        // saveProblem's Turkish sentence becomes the error text shown to the user.
        const QString problem = stays::saveProblem(ds);
        if (!problem.isEmpty()) throw Error(problem);
        if (!stays::hasGuest(ds) && FSDM &&
            !FSDM->AskYesNo(QStringLiteral("Misafiri olmayan konaklamalar polis bildirimine girmez. "
                                           "Yine de kaydedilsin mi?")))
            throw Abort();
        // The room's nationality is that of its first guest.
        if (const qint64 first = ds.fieldByName(u"MID1").asLargeInt(); first > 0 && FSDM) {
            const QString nation = FSDM->SQLLookup(QStringLiteral("SELECT UYRUK FROM MISAFIR WHERE MID=") +
                                                   QString::number(first));
            if (!nation.isEmpty()) ds.fieldByName(u"MUYRUK1").setValue(nation.left(5));
        }
        // roomsElsewhere can throw on a database failure; its sentences, one per guest, are put in
        // front of the question.
        if (const QString elsewhere = stays::roomsElsewhere(*ds.connection, ds);
            !elsewhere.isEmpty() && FSDM &&
            !FSDM->AskYesNo(elsewhere + QStringLiteral("\nBir misafir polis bildirimine iki odadan girer. "
                                                       "Yine de kaydedilsin mi?")))
            throw Abort();
        if (ds.fieldByName(u"ACENTA").asString().trimmed().isEmpty() && FSDM &&
            !FSDM->AskYesNo(QStringLiteral("Acentası boş olan konaklamalar polis bildirimine girmez. "
                                           "Yine de kaydedilsin mi?")))
            throw Abort();
    };

    // Record page.
    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PKonaklama"));
    auto* form = new QFormLayout(fields);
    // Binds an editor to dsDBG and a field and returns it as TDBEdit; the lines below cast back to
    // the type they just created, which is what the static_cast relies on.
    const auto edit = [&](TDBEdit* e, const char* name, const char* dataField) {
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(dataField));
        return e;
    };
    EAcenta = edit(new TDBEdit(fields), "EAcenta", "ACENTA");
    EGelis = static_cast<TDBDateEdit*>(edit(new TDBDateEdit(fields), "EGelis", "CITARIHI"));
    ESaat = static_cast<TDBTimeEdit*>(edit(new TDBTimeEdit(fields), "ESaat", "GCISAATI"));
    EAyrilis = static_cast<TDBDateEdit*>(edit(new TDBDateEdit(fields), "EAyrilis", "COUTTARIHI"));
    EOdaNo = edit(new TDBEdit(fields), "EOdaNo", "ODANO");
    form->addRow(QStringLiteral("Acenta"), EAcenta);
    form->addRow(QStringLiteral("Geliş Tarihi"), EGelis);
    form->addRow(QStringLiteral("Giriş Saati"), ESaat);
    form->addRow(QStringLiteral("Ayrılış Tarihi"), EAyrilis);
    form->addRow(QStringLiteral("Odano"), EOdaNo);
    // The three pickers write MID1 to MID3, share the name cache and are kept in CBMisafir for
    // BeforePost and document reading.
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
    // The F1 and F2 actions are added to the window as well, matching their window-wide shortcut
    // context.
    addAction(MnPolis);
    addAction(MnMisafir);
    QMenu* definitions = StdMenu->addMenu(QStringLiteral("&Tanımlar"));
    definitions->setObjectName(QStringLiteral("MnTanimlar"));
    MnUyruk = definitions->addAction(QStringLiteral("&Uyruklar"));
    MnUyruk->setObjectName(QStringLiteral("MnUyruk"));
    // The static pointer lasts across clicks and is handed to OpenForm with omList; being a
    // QPointer, it turns null once that form is destroyed.
    connect(MnUyruk, &QAction::triggered, this, [] {
        static QPointer<TFUyruk> nations;
        guarded([] { OpenForm(nations, omList); });
    });
    QAction* backupNow = definitions->addAction(QStringLiteral("Veri Tabanını &Yedekle"));
    backupNow->setObjectName(QStringLiteral("MnYedekle"));
    connect(backupNow, &QAction::triggered, this, [] { guarded([] { backupDatabaseNow(); }); });
    // Checked each time the menu opens, so the backup item follows the user logged in at that
    // moment: supervisor level and above only.
    connect(definitions, &QMenu::aboutToShow, backupNow,
            [backupNow] { backupNow->setEnabled(FSDM && FSDM->UserLevel >= SupervisorLevel); });
    addUserMenu(StdMenu, [this] { ChangeUserClick(); });
    // User reports added with the filter screen's "&Menüye Ekle".
    MnRaporlar = StdMenu->addMenu(QStringLiteral("&Raporlar"));
    MnRaporlar->setObjectName(QStringLiteral("MnRaporlar"));
    FillReportsMenu(MnRaporlar);
    // Check-out: a button beside the list's own, F3, and the list's right-click menu.
    BtnCikis = new QPushButton(QStringLiteral("Çı&kış (F3)"), Panel4);
    BtnCikis->setObjectName(QStringLiteral("BtnCikis"));
    BtnCikis->setAutoDefault(false);
    if (auto* row = qobject_cast<QBoxLayout*>(Panel4->layout()))
        row->insertWidget(row->indexOf(DeleteRec) + 1, BtnCikis);
    MnCikis = new QAction(QStringLiteral("Çıkış"), this);
    MnCikis->setObjectName(QStringLiteral("MnCikis"));
    MnCikis->setShortcut(QKeySequence(Qt::Key_F3));
    MnCikis->setShortcutContext(Qt::WindowShortcut);
    addAction(MnCikis);
    MnCikisGeriAl = new QAction(QStringLiteral("Çıkışı Geri Al"), this);
    MnCikisGeriAl->setObjectName(QStringLiteral("MnCikisGeriAl"));
    // Both actions go before the first existing menu item and the separator before the third, that
    // is right after them; with an empty menu, value() yields null and both are appended.
    PupM->insertActions(PupM->actions().value(0), {MnCikis, MnCikisGeriAl});
    PupM->insertSeparator(PupM->actions().value(2));
    // The button only fires the action, so button, F3 and the menu share one handler.
    connect(BtnCikis, &QPushButton::clicked, MnCikis, &QAction::trigger);
    connect(MnCikis, &QAction::triggered, this, [this] { guarded([this] { CikisClick(); }); });
    connect(MnCikisGeriAl, &QAction::triggered, this, [this] { guarded([this] { CikisGeriAlClick(); }); });
    MnBelgeOku = new QAction(QStringLiteral("Belgeden Oku"), this);
    MnBelgeOku->setObjectName(QStringLiteral("MnBelgeOku"));
    MnBelgeOku->setShortcut(QKeySequence(Qt::Key_F6));
    MnBelgeOku->setShortcutContext(Qt::WindowShortcut);
    addAction(MnBelgeOku);
    BtnBelgeOku = new QPushButton(QStringLiteral("Belgeden Oku (F6)"), fields);
    BtnBelgeOku->setObjectName(QStringLiteral("BtnBelgeOku"));
    BtnBelgeOku->setAutoDefault(false);
    form->addRow(QString(), BtnBelgeOku);
    connect(BtnBelgeOku, &QPushButton::clicked, MnBelgeOku, &QAction::trigger);
    connect(MnBelgeOku, &QAction::triggered, this, [this] { guarded([this] { BelgedenOkuClick(); }); });
    connect(MnPolis, &QAction::triggered, this, [this] { guarded([this] { MnPolisClick(); }); });
    connect(MnMisafir, &QAction::triggered, this, [this] { guarded([this] { MnMisafirClick(); }); });

    // Forms opened as tabs cover the stays list until they close; the status bar below all.
    auto* root = qobject_cast<QBoxLayout*>(layout());
    // The strip's changed callback runs updateCentral, so opening the first tab hides the list and
    // closing the last brings it back.
    auto* tabs = new FormsTabWidget(this);
    setupFormsTabStrip(tabs);
    tabs->changed = [this] { updateCentral(); };
    PCForms = tabs;
    SB = new QStatusBar(this);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(true);
    // Two panels stretched 2 to 3; the Ignored width policy keeps long status text from widening
    // the window.
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(SB);
        panel->setObjectName(QStringLiteral("SBPanel") + QString::number(i));
        panel->setMinimumWidth(40);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        SB->addWidget(panel, i == 0 ? 2 : 3);
        m_panels[i] = panel;
    }
    // The SQL pane starts hidden; its visibility is what addSqlLine and openTrace test, so lines
    // are collected only while it is shown.
    mmoSQL = new QPlainTextEdit(this);
    mmoSQL->setObjectName(QStringLiteral("mmoSQL"));
    mmoSQL->setReadOnly(true);
    mmoSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoSQL->setMaximumHeight(160);
    mmoSQL->hide();
    SBSQL = new QToolButton(Panel1);
    SBSQL->setObjectName(QStringLiteral("SBSQL"));
    SBSQL->setText(QStringLiteral("SQL İzle"));
    SBSQL->setToolTip(QStringLiteral("Çalışan SQL Cümlelerini Gösterir"));
    SBSQL->setCheckable(true);
    SBSQL->setAutoRaise(true);
    SBSQL->setStyleSheet(QStringLiteral("color: white;"));
    if (auto* row = qobject_cast<QBoxLayout*>(Panel1->layout())) row->addWidget(SBSQL);
    connect(SBSQL, &QToolButton::toggled, mmoSQL, &QWidget::setVisible);
    // Without a box layout at the root, the tabs, SQL pane and status bar are never added.
    if (root) {
        root->addWidget(PCForms, 1);
        root->addWidget(mmoSQL);
        root->addWidget(SB);
    }
    // Both callbacks capture this and are cleared again in the destructor.
    if (FSDM) {
        FSDM->statusSink = [this](const QString& text, int panel) { setStatusText(text, panel); };
        FSDM->sqlMemo = [this](const QString& line) { return addSqlLine(line); };
    }
    TDDSet::openTrace = [this](TDDSet& ds, const QString& sql) {
        if (!mmoSQL->isVisible()) return;
        const TKestromDB* db = ds.connection;
        addSqlLine(QStringLiteral("/* ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                   QStringLiteral(" ** (") +
                   (db ? db->connectionName() + u':' + db->defaultDatabase() : QString()) +
                   QStringLiteral(").") + (ds.parent() ? ds.parent()->objectName() : QString()) + u'.' +
                   ds.objectName() + QStringLiteral(" */ ") + sql + u'\r');
    };

    login = [] { return RunLogin(); };
    // Hides the window before leaving the event loop with exit code 0.
    endProgram = [this] {
        hide();
        QCoreApplication::exit(0);
    };
    // No tabs exist yet, so this shows the list pages.
    updateCentral();
}

// The session and every TDDSet hold callbacks into this window, so they are cleared before it is
// gone.
TFCin::~TFCin() {
    if (FSDM) {
        FSDM->statusSink = nullptr;
        FSDM->sqlMemo = nullptr;
    }
    TDDSet::openTrace = nullptr;
    // The name columns stop asking the cache before it goes.
    for (int slot = 1; slot <= 3; ++slot)
        tDBG->defineField(QStringLiteral("LMISAFIR") + QString::number(slot)).lookupValue = nullptr;
}

// Only panels 0 and 1 exist; any other index is ignored.
void TFCin::setStatusText(const QString& text, int panel) {
    if (panel < 0 || panel > 1) return;
    auto* label = static_cast<QLabel*>(m_panels[panel]);
    label->setText(text);
    label->setToolTip(text);
}

// Returns false while the pane is hidden so the caller knows the line was not kept. Past 200
// blocks the pane is emptied entirely, and each line is inserted at the top, newest first.
bool TFCin::addSqlLine(const QString& line) {
    if (!mmoSQL->isVisible()) return false;
    if (mmoSQL->blockCount() > 200) mmoSQL->clear();
    QTextCursor top(mmoSQL->document());
    top.insertText(line.endsWith(u'\r') ? line.chopped(1) + u'\n' : line + u'\n');
    return true;
}

QString TFCin::statusText(int panel) const {
    return panel < 0 || panel > 1 ? QString() : static_cast<QLabel*>(m_panels[panel])->text();
}

// The forms and the list never show together: any open tab hides the list pages and Panel1.
void TFCin::updateCentral() {
    const bool forms = PCForms->count() > 0;
    PCForms->setVisible(forms);
    PC->setVisible(!forms);
    Panel1->setVisible(!forms);
}

void TFCin::showEvent(QShowEvent* event) {
    TFStdAdo::showEvent(event);
    // Only the first show made by the program counts; shows from the window system and later ones
    // do nothing here.
    if (m_firstShown || event->spontaneous()) return;
    m_firstShown = true;
    fitToColumns();
    // The login comes once the list is on the screen and the event loop runs.
    QTimer::singleShot(0, this, [this] { firstShow(); });
}

// Key presses inside the forms strip get TForm's handling, not this window's. Esc on the list page
// while not editing is swallowed, so it does not end the program.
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
    // No login function, or a failed login, ends the program.
    if (!login || !login()) {
        if (endProgram) endProgram();
        return;
    }
    afterLogin();
}

void TFCin::ChangeUserClick() {
    // The leaving user's work is saved and their forms close; nothing stays on the screen while
    // the next user logs in.
    if (tDBG->editing()) postList();
    // Each round closes the first tab and delivers pending deletions so the closed form leaves the
    // strip; if the count did not drop, that form refused to close and the user change stops with
    // the current user still logged in.
    for (int n = PCForms->count(); n > 0; --n) {
        PCForms->widget(0)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (PCForms->count() >= n) return; // a form kept itself open
    }
    PC->setCurrentWidget(TSG);
    // Cleared before the login so filtering and rights do nothing while no user is logged in; the
    // list and name cache are emptied for the same reason.
    m_loggedIn = false;
    tDBG->close();
    m_names->clear();
    RecordNoShow();
    if (!login || !login()) {
        if (endProgram) endProgram();
        return;
    }
    afterLogin();
}

void TFCin::afterLogin() {
    // The sort is reset, then read from the station setting "<UserCode> Sıralama": "ODANO DESC"
    // gives column ODANO, descending, and a value without " DESC" is ascending.
    m_loggedIn = true;
    m_sortColumn.clear();
    m_sortAscending = true;
    // Compared after RestorePlacement: an unchanged geometry means the user has no saved size, so
    // the width is fitted to the columns.
    const QRect before = geometry();
    if (FSDM) {
        RestorePlacement(*this);
        const QString order = FSDM->ReadStationConfig(
            QStringLiteral("Konaklayanlar Listesi"), FSDM->UserCode + QStringLiteral(" Sıralama"), QString());
        if (!order.isEmpty()) {
            m_sortColumn = order.section(u' ', 0, 0);
            m_sortAscending = order.section(u' ', 1, 1) != QLatin1String("DESC");
        }
    }
    updateCentral();
    refreshGuestNames();
    guarded([this] { Filitrele(); });
    // Without a size of the user's own, the window takes the room its rows need.
    if (geometry() == before) fitToColumns();
    ApplyRights();
}

// Only guest name columns get a condition here: LMISAFIR2 searches by key field MID2, taken from
// the last character; any other column gets an empty string.
QString TFCin::ownFilterCondition(const TField& field, const QString& text) const {
    // A guest column finds its guests by the start of any word of their names.
    const QString name = field.fieldName();
    if (!name.startsWith(QLatin1String("LMISAFIR"))) return {};
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    return guestwords::nameFilterCondition(d, QStringLiteral("MID") + name.right(1), text);
}

void TFCin::Filitrele() {
    // Nobody sees a guest's name before logging in.
    if (!m_loggedIn) return;
    // The word catch-up runs once, and only when some guest filter box has text.
    for (int slot = 1; slot <= 3; ++slot)
        if (const QLineEdit* box = filterBox(QStringLiteral("LMISAFIR") + QString::number(slot));
            box && !box->text().isEmpty()) {
            guestwords::catchUpForList();
            break;
        }
    TFStdAdo::Filitrele();
    applySortOrder();
    if (tDBG->active()) tDBG->first();
}

void TFCin::applySortOrder() {
    if (!tDBG->active()) return;
    // The saved column, or ODANO when none is saved; a saved name the dataset lacks also falls
    // back to ODANO, and without ODANO nothing is sorted.
    const TField* f = tDBG->findField(m_sortColumn.isEmpty() ? QStringLiteral("ODANO") : m_sortColumn);
    if (!f) f = tDBG->findField(u"ODANO");
    if (!f) return;
    // The sort is bracketed by disableControls and enableControls.
    tDBG->disableControls();
    tDBG->sortBy(*f, m_sortAscending);
    tDBG->enableControls();
    // The title of the sort column shows the direction.
    TDDSetModel* model = DBG->dataModel();
    // Shows the direction on the header of the column whose field was sorted.
    for (int i = 0; i < model->columnCount(); ++i) {
        if (model->fieldAt(i) != f) continue;
        DBG->horizontalHeader()->setSortIndicator(i,
                                                  m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        DBG->horizontalHeader()->setSortIndicatorShown(true);
    }
}

// A title click sorts the list by that column (again: the other way round); the choice is kept
// for the user on this computer. Room numbers sort naturally: 9, 10, 101, G01.
void TFCin::DBGTitleClick(int column) {
    const TField* f = DBG->dataModel()->fieldAt(column);
    if (!f) return;
    // The same column, compared without case, or ODANO while nothing is saved reverses the order;
    // any other column starts ascending. Sorted by ODANO ascending, a click on ODANO gives
    // descending and then one on ACENTA gives ACENTA ascending.
    if (m_sortColumn.compare(f->fieldName(), Qt::CaseInsensitive) == 0 ||
        (m_sortColumn.isEmpty() && f->fieldName() == QLatin1String("ODANO")))
        m_sortAscending = !m_sortAscending;
    else
        m_sortAscending = true;
    m_sortColumn = f->fieldName();
    applySortOrder();
    // Saved only for a logged-in user, as "COLUMN" or "COLUMN DESC".
    if (FSDM && m_loggedIn)
        FSDM->WriteStationConfig(QStringLiteral("Konaklayanlar Listesi"),
                                 FSDM->UserCode + QStringLiteral(" Sıralama"),
                                 m_sortColumn + (m_sortAscending ? QString() : QStringLiteral(" DESC")));
}

void TFCin::ApplyRights() {
    // The rights come with the user: nothing to apply before the login.
    if (!m_loggedIn) return;
    TFStdAdo::ApplyRights();
    // Check-out and its undo are allowed exactly when editing is, as set by the base rights just
    // applied.
    const bool canEnd = EditRec->isEnabled();
    BtnCikis->setEnabled(canEnd);
    MnCikis->setEnabled(canEnd);
    MnCikisGeriAl->setEnabled(canEnd);
}

// Wide enough for every column of the list, as far as the screen allows.
void TFCin::fitToColumns() {
    // The chrome terms cancel out: needed is the visible column widths plus everything in the
    // window outside the grid's viewport. Window 1100, viewport 900, columns 1000 give 1200; on a
    // 1920-wide screen the window becomes 1200, and on a 1000-wide one it stays 1100, since it
    // never shrinks.
    int needed =
        DBG->verticalHeader()->width() + DBG->verticalScrollBar()->sizeHint().width() + 2 * DBG->frameWidth();
    for (int c = 0; c < DBG->model()->columnCount(); ++c)
        if (!DBG->isColumnHidden(c)) needed += DBG->columnWidth(c);
    needed += width() - DBG->viewport()->width() - DBG->verticalHeader()->width() -
              DBG->verticalScrollBar()->sizeHint().width() - 2 * DBG->frameWidth();
    const QScreen* screen = this->screen();
    const int available = screen ? screen->availableGeometry().width() : needed;
    if (needed > width()) resize(std::min(needed, std::max(available, width())), height());
}

void TFCin::CikisClick() {
    // Works only on the list page with a current record; pending edits are saved first so the stay
    // ended is the one saved.
    if (!m_loggedIn || PC->currentWidget() != TSG || !tDBG->active() || tDBG->isEmpty()) return;
    if (tDBG->editing()) postList();
    const qint64 number = tDBG->fieldByName(u"KNO").asLargeInt();
    const QString room = tDBG->fieldByName(u"ODANO").asString();
    QStringList guests;
    for (int slot = 1; slot <= 3; ++slot) {
        const QString name =
            tDBG->fieldByName(QString(QStringLiteral("LMISAFIR") + QString::number(slot))).asString();
        if (!name.isEmpty()) guests << name;
    }
    if (!FSDM->AskYesNo(
            room + QStringLiteral(" nolu odanın çıkışı yapılacak") +
            (guests.isEmpty() ? QString() : QStringLiteral(" (") + guests.join(QStringLiteral(", ")) + u')') +
            QStringLiteral(". Emin misiniz?")))
        return;
    if (!m_desk) m_desk = std::make_unique<StayDesk>(*FSDM);
    const QDate day = FSDM->ProgramDate();
    const QDateTime now = QDateTime::currentDateTime();
    // The departure is the working date with the clock's time, milliseconds dropped: working date
    // the 3rd at 14:05:33.7 gives the 3rd at 14:05:33.
    m_desk->checkOut(number,
                     QDateTime(day, QTime(now.time().hour(), now.time().minute(), now.time().second())));
    const int row = tDBG->recNo();
    tDBG->close();
    Filitrele();
    // The reload keeps the position, clamped to the last row: row 7 of a list now holding 7 rows
    // becomes 6.
    if (!tDBG->isEmpty()) tDBG->setRecNo(std::min(row, tDBG->recordCount() - 1));
    RecordNoShow();
    FSDM->ShowStatus(room + QStringLiteral(" nolu odanın çıkışı yapıldı."));
}

void TFCin::CikisGeriAlClick() {
    if (!m_loggedIn) return;
    if (!m_desk) m_desk = std::make_unique<StayDesk>(*FSDM);
    const QDate day = FSDM->ProgramDate();
    // Only stays that ended on the working date are offered, as StayDesk allows undoing only
    // those.
    const QList<EndedStay> ended = m_desk->endedOn(day);
    if (ended.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Bugün çıkışı yapılmış konaklama yok."));
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("FCikisGeriAl"));
    dialog.setWindowTitle(QStringLiteral("Çıkışı Geri Al"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("Bugün çıkışı yapılan konaklamalar; geri alınacak olanı seçiniz:"), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("LCikislar"));
    // Each row reads "room  HH:mm  guests" and carries the stay number in UserRole; the first is
    // preselected and a double-click accepts.
    for (const EndedStay& s : ended) {
        auto* item = new QListWidgetItem(s.room + QStringLiteral("  ") +
                                             s.departure.toString(QStringLiteral("HH:mm")) +
                                             QStringLiteral("  ") + s.guests,
                                         list);
        item->setData(Qt::UserRole, s.number);
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Geri Al"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(520, 300);
    if (interaction().execDialog(dialog) != QDialog::Accepted || !list->currentItem()) return;
    const qint64 number = list->currentItem()->data(Qt::UserRole).toLongLong();
    m_desk->undoCheckOut(number, day);
    tDBG->close();
    Filitrele();
    // After the reload the list moves to the stay that came back, found by KNO passed as a double.
    tDBG->locate(QStringLiteral("KNO"), {double(number)});
    RecordNoShow();
}

void TFCin::BelgedenOkuClick() {
    if (!m_loggedIn) return;
    // Outside editing, a new stay is started when the rights allow it; if that does not end in
    // editing, nothing is read.
    if (!tDBG->editing()) {
        if (!NewRec->isEnabled()) return;
        NewRecClick();
        if (!tDBG->editing()) return;
    }
    int slot = 0;
    // The first slot whose key is zero or less takes the guest: with MID1 set and MID2 empty, slot
    // 2.
    for (int i = 0; i < 3 && !slot; ++i)
        if (tDBG->fieldByName(QString(QStringLiteral("MID") + QString::number(i + 1))).asLargeInt() <= 0)
            slot = i + 1;
    if (!slot) {
        FSDM->ShowInfo(QStringLiteral("Bu konaklamanın misafir yerleri dolu."));
        return;
    }
    const std::optional<mrz::Document> document = readGuestDocument(this);
    if (!document) return;
    // A known holder of the document is offered first; 0 means none was taken, and then the guest
    // may be registered, after which the names are refreshed so the new one shows.
    qint64 mid = documents::offeredHolder(*tDBG->connection, *document, 0,
                                          QStringLiteral("Konaklamaya o misafir yazılsın mı?"));
    if (!mid && registerFromDocument) {
        mid = registerFromDocument(*document);
        refreshGuestNames();
    }
    if (!mid) return;
    tDBG->fieldByName(QString(QStringLiteral("MID") + QString::number(slot))).setValue(mid);
    CBMisafir[slot - 1]->setFocus();
}

void TFCin::refreshGuestNames() {
    // The cache is emptied and the name columns pointed at tMisafir when it names a table; the
    // repaints and the disable/enable pair make the grid and pickers show the names again.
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
    // Without an openPolis callback the user is told the list is not ready.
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
