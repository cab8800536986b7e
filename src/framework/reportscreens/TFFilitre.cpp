/*
 * Runs a user-defined report from a modal screen that holds seven from-to condition rows, sort,
 * group, lines-per-page, extra-condition and output-kind controls, plus a design page showing the
 * report file's text. On its first show, FormShow reads the station's line count, translates
 * captions and calls LoadReport, which fills the field lists from the report file and may lock one
 * row to the connection's branch. Raporla turns the boxes into a statement through BuildStatement
 * (rights, an optional password and a statement check), runs it, and deliver hands the rows to the
 * chosen output. A static count of open screens and a menu-changed callback are shared with the
 * rest of the program, and closing the screen clears the shared report session's title and
 * conditions.
 */
#include "framework/reportscreens/TFFilitre.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/NamedButton.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reports/Cp1254Lines.h"
#include "framework/reports/ReportContext.h"
#include "framework/reports/Workbench.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/reportscreens/ReportOutputs.h"
#include "framework/reportscreens/TFGrafik.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavio {

// BitBtn1Click calls this after the menu file is written; while it is empty, nothing is called.
std::function<void()> TFFilitre::menuChanged;
// Counts the live filter screens: the constructor increments it and the destructor decrements it,
// so isOpen is true while any screen exists.
int TFFilitre::s_open = 0;

namespace {

// Radio button captions in button-id order, so index k is output kind k; translateCaptions keeps
// the first three characters, the "&n " accelerator, of each.
const char* const kKinds[] = {
    "&1 Ekran I",    "&2 Ekran II",    "&3 Excele Gönder",        "&4 Dosyaya Ekle",
    "&5 Grafik Çiz", "&6 XML Oluştur", "&7 Tasarım Raporu (FRF)", "&8 Tasarım Raporu (FR3)"};

// Prefers the session's SQL dialect and falls back to the process-wide one when there is no
// session object.
const SqlDialect& sessionDialect() { return FSDM ? FSDM->SessionDialect() : currentDialect(); }

// Strips the last extension, e.g. "STOK.TSR" gives "STOK"; a name without a dot is returned whole.
QString stemOf(const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Holds the busy flag for the object's lifetime, so the flag is cleared even when the report run
// throws.
struct Busy {
    Busy() { interaction().setBusy(true); }
    ~Busy() { interaction().setBusy(false); }
};

} // namespace

// The layout is built here, but the report file is not read until the first show.
TFFilitre::TFFilitre(const QString& reportName, QWidget* parent) : TForm(parent), m_name(reportName) {
    setObjectName(QStringLiteral("FFilitre"));
    setCaption(QStringLiteral("Sorgu"));
    buildLayout();
    ++s_open;
}

TFFilitre::~TFFilitre() { --s_open; }

void TFFilitre::buildLayout() {
    resize(760, 600);
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    QFont f = Panel1->font();
    f.setBold(true);
    Panel1->setFont(f);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Yetkiler"));
    cb1 = new QCheckBox(QStringLiteral("Satır Kaydır"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    // Hidden until the design page is shown; PCChange toggles it.
    cb1->hide();
    bar->addWidget(Panel1, 1);
    bar->addWidget(cb1);
    bar->addWidget(SpeedButton1);
    top->addLayout(bar);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    Rapor = new QWidget;
    Rapor->setObjectName(QStringLiteral("Rapor"));
    Tasarim = new QWidget;
    Tasarim->setObjectName(QStringLiteral("Tasarim"));
    PC->addTab(Rapor, QStringLiteral("Rapor"));
    PC->addTab(Tasarim, QStringLiteral("&Tasarım"));
    top->addWidget(PC, 1);

    // The condition rows.
    auto* page = new QVBoxLayout(Rapor);
    auto* rows = new QGridLayout;
    const auto label = [](const char* name, const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    rows->addWidget(label("Label1", QStringLiteral("Alan"), Rapor), 0, 0);
    rows->addWidget(label("Label2", QStringLiteral("İlk Değer"), Rapor), 0, 1, 1, 2);
    rows->addWidget(label("Label3", QStringLiteral("Son Değer"), Rapor), 0, 4, 1, 2);
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i);
        TableCB[i] = new QComboBox(Rapor);
        TableCB[i]->setObjectName(QStringLiteral("TableCB") + n);
        TableCB[i]->setMinimumWidth(150);
        EDeger[i] = new QLineEdit(Rapor);
        EDeger[i]->setObjectName(QStringLiteral("EDeger") + n);
        EDegerAdi[i] = new QLabel(Rapor);
        EDegerAdi[i]->setObjectName(QStringLiteral("EDeger") + n + QStringLiteral("adi"));
        EDegerAdi[i]->setMinimumWidth(70);
        BtnCopy[i] = new QToolButton(Rapor);
        BtnCopy[i]->setObjectName(QStringLiteral("BtnCopy") + n);
        BtnCopy[i]->setText(QStringLiteral(">"));
        EDegerS[i] = new QLineEdit(Rapor);
        EDegerS[i]->setObjectName(QStringLiteral("EDeger") + n + u's');
        EDegerSAdi[i] = new QLabel(Rapor);
        EDegerSAdi[i]->setObjectName(QStringLiteral("EDeger") + n + QStringLiteral("sadi"));
        EDegerSAdi[i]->setMinimumWidth(70);
        rows->addWidget(TableCB[i], i + 1, 0);
        rows->addWidget(EDeger[i], i + 1, 1);
        rows->addWidget(EDegerAdi[i], i + 1, 2);
        rows->addWidget(BtnCopy[i], i + 1, 3);
        rows->addWidget(EDegerS[i], i + 1, 4);
        rows->addWidget(EDegerSAdi[i], i + 1, 5);
        // Key presses in both value boxes go through eventFilter, which sends them to valueKey for
        // Up/Down stepping and label clearing.
        EDeger[i]->installEventFilter(this);
        EDegerS[i]->installEventFilter(this);
        connect(BtnCopy[i], &QToolButton::clicked, this, [this, i] { BtnCopyClick(i); });
        // Typing into a value box clears that box's own name label, since the label described the
        // previous value.
        for (QLineEdit* box : {EDeger[i], EDegerS[i]})
            connect(box, &QLineEdit::textEdited, this,
                    [this, i, box] { (box == EDeger[i] ? EDegerAdi[i] : EDegerSAdi[i])->clear(); });
    }
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(4, 1);
    page->addLayout(rows);

    auto* middle = new QHBoxLayout;
    auto* GroupBox5 = new QGroupBox(Rapor);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* g5 = new QGridLayout(GroupBox5);
    OrderByEdit = new QComboBox(GroupBox5);
    OrderByEdit->setObjectName(QStringLiteral("OrderByEdit"));
    OrderByEdit->setEditable(true);
    ESS = new QLineEdit(GroupBox5);
    ESS->setObjectName(QStringLiteral("ESS"));
    ESS->setMaximumWidth(60);
    GruplaE = new QComboBox(GroupBox5);
    GruplaE->setObjectName(QStringLiteral("GruplaE"));
    QLabel* sortLabel = label("Label4", QStringLiteral("Göre &Sırala"), GroupBox5);
    sortLabel->setBuddy(OrderByEdit); // Alt+S goes to the sort box
    g5->addWidget(sortLabel, 0, 0);
    g5->addWidget(OrderByEdit, 0, 1);
    g5->addWidget(label("Label5", QStringLiteral("Sayfadaki Satır Sayısı"), GroupBox5), 1, 0);
    g5->addWidget(ESS, 1, 1);
    g5->addWidget(label("Label6", QStringLiteral("Göre Grupla"), GroupBox5), 2, 0);
    g5->addWidget(GruplaE, 2, 1);
    middle->addWidget(GroupBox5, 1);

    RGCiktiTuru = new QGroupBox(QStringLiteral("Çıktı Şekli"), Rapor);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    auto* kinds = new QGridLayout(RGCiktiTuru);
    CiktiTuru = new QButtonGroup(this);
    // Ids run from okPreview to fkDesign, four per column at grid row k % 4 and column k / 4; e.g.
    // id 5 goes to row 1, column 1.
    for (int k = okPreview; k <= fkDesign; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(kKinds[k]), RGCiktiTuru);
        b->setObjectName(QStringLiteral("RGCiktiTuru") + QString::number(k));
        CiktiTuru->addButton(b, k);
        kinds->addWidget(b, k % 4, k / 4);
    }
    // Preview stays checked until LoadReport applies the file's own kind.
    CiktiTuru->button(okPreview)->setChecked(true);
    connect(CiktiTuru, &QButtonGroup::idClicked, this, [this] { RGCiktiTuruClick(); });
    middle->addWidget(RGCiktiTuru, 1);
    page->addLayout(middle);

    GroupBox7 = new QGroupBox(QStringLiteral("Ek Koşullar"), Rapor);
    GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
    auto* g7 = new QVBoxLayout(GroupBox7);
    EkWhere = new QLineEdit(GroupBox7);
    EkWhere->setObjectName(QStringLiteral("EkWhere"));
    g7->addWidget(EkWhere);
    g7->addWidget(label("Label8", QStringLiteral("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21"), GroupBox7));
    // The group box itself is filtered, so that a left click on it opens the report designer (see
    // eventFilter).
    GroupBox7->installEventFilter(this);
    page->addWidget(GroupBox7);
    page->addStretch();

    // The design page.
    auto* design = new QVBoxLayout(Tasarim);
    NRaporAdi = new QLabel(Tasarim);
    NRaporAdi->setObjectName(QStringLiteral("NRaporAdi"));
    MMTasarim = new QPlainTextEdit(Tasarim);
    MMTasarim->setObjectName(QStringLiteral("MMTasarim"));
    MMTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    MMTasarim->setFont(mono);
    design->addWidget(NRaporAdi);
    design->addWidget(MMTasarim, 1);
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) {
        MMTasarim->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text) {
        return namedButton(this, buttons, name, text);
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("&Menüye Ekle"));
    BDizayn = button("BDizayn", QStringLiteral("&Dizayn"));
    BDizayn->hide();
    buttons->addStretch();
    Raporla = button("Raporla", QStringLiteral("&Raporla"));
    Vazgec = button("Vazgec", QStringLiteral("&Kapat"));
    top->addLayout(buttons);

    connect(Raporla, &QPushButton::clicked, this, [this] { guarded([this] { RaporlaClick(); }); });
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BDizayn, &QPushButton::clicked, this, [this] { guarded([this] { BDizaynClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(); });
}

// checkedId returns -1 when no button is checked, and max maps that to preview.
int TFFilitre::outputKind() const { return std::max(int(okPreview), CiktiTuru->checkedId()); }

void TFFilitre::setOutputKind(int kind) {
    // Out-of-range kinds such as -1 or 8 fall back to preview.
    if (QAbstractButton* b = CiktiTuru->button(kind < 0 || kind > fkDesign ? okPreview : kind))
        b->setChecked(true);
}

void TFFilitre::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Qt sends a show event every time the window is shown; this flag makes FormShow run on the
    // first one only.
    if (m_shown) return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void TFFilitre::FormShow() {
    // The screen starts unmaximized; only the design page maximizes it (PCChange).
    setWindowState(windowState() & ~Qt::WindowMaximized);
    if (FSDM) {
        // The lines-per-page box starts from the station setting, with "75" when none is stored.
        ESS->setText(FSDM->ReadStationConfig(QStringLiteral("Printer"),
                                             QStringLiteral("Windows Çıktısında Satır Sayısı"),
                                             QStringLiteral("75")));
        translateCaptions();
    }
    LoadReport();
    // Focus goes to the first of the first two field combos that LoadReport left enabled, so a
    // branch-locked row is skipped.
    for (int i = 0; i < 2; ++i)
        if (TableCB[i]->isEnabled()) {
            TableCB[i]->setFocus();
            break;
        }
    // m_shown is already true at this point, so for users above level 5 BDizayn follows the loaded
    // output kind.
    RGCiktiTuruClick();
}

void TFFilitre::translateCaptions() {
    const QString digit = FSDM->CaptionLanguageDigit();
    // An empty language digit or an empty translation table leaves every caption in Turkish.
    if (digit.isEmpty()) return;
    m_captions = FSDM->CaptionTranslations(objectName(), digit);
    if (m_captions.isEmpty()) return;
    for (int i = 0; i < PC->count(); ++i)
        PC->setTabText(i, caption(PC->tabText(i)));
    for (QPushButton* b : {Raporla, Vazgec, BitBtn1, BDizayn})
        b->setText(caption(b->text()));
    SpeedButton1->setText(caption(SpeedButton1->text()));
    cb1->setText(caption(cb1->text()));
    // Only labels named Label… carry fixed captions; the value name labels hold data and are left
    // alone.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("Label"))) l->setText(caption(l->text()));
    for (QGroupBox* g : findChildren<QGroupBox*>())
        g->setTitle(caption(g->title()));
    // The first six output kinds keep their "&1 " ... "&6 " prefixes; the two designed-report
    // kinds stay as they are.
    static const QRegularExpression prefix(QStringLiteral("^&\\d *-? *"));
    for (int k = okPreview; k < fkOldDesign; ++k) {
        const QString turkish = QString::fromUtf8(kKinds[k]);
        // The table may key a caption with or without its "&n " prefix; the prefixed form is
        // looked up first.
        const QString bare = turkish.mid(3);
        QString text = m_captions.value(turkish, m_captions.value(bare));
        if (text.isEmpty()) continue;
        text.remove(prefix);
        CiktiTuru->button(k)->setText(turkish.left(3) + text.trimmed());
    }
}

void TFFilitre::LoadReport() {
    // The second argument tells the loader whether the session runs on SQL Server.
    m_report = LoadReportFile(m_name, FSDM && FSDM->IsSqlServer);
    BDizayn->setVisible(m_report.outputKind == fkDesign);

    QStringList fields = m_report.fields;
    // The empty first entry lets a row, the sort or the group have no field.
    fields.prepend(QString());
    for (int i = 0; i < kRows; ++i) {
        if (!TableCB[i]->isEnabled()) continue; // the branch row stays as it was set
        const QString keep = TableCB[i]->currentText();
        TableCB[i]->clear();
        TableCB[i]->addItems(fields);
        // A previous choice survives a reload when its field is still in the list; otherwise the
        // row falls back to the empty entry.
        TableCB[i]->setCurrentIndex(std::max(0, int(fields.indexOf(keep))));
    }
    for (QComboBox* c : {OrderByEdit, GruplaE}) {
        const QString keep = c->currentText();
        c->clear();
        c->addItems(fields);
        // Sort and group keep their text across a reload; the editable sort box keeps it even when
        // no field matches.
        c->setCurrentText(keep);
    }

    // A statement on a branch's data is limited to the connection's branch.
    const QString branch = FSDM ? FSDM->DB.eSUBEID : QString();
    // This applies only when the statement mentions SUBEID and the connection has a branch id. If
    // a disabled row already holds SUBEID, nothing changes. Otherwise the first enabled row gets
    // SUBEID with both bounds set to the branch, and it is disabled so the user cannot change it.
    if (m_report.statement.contains(QLatin1String("SUBEID")) && !branch.isEmpty()) {
        bool fixed = false;
        for (int i = 0; i < kRows && !fixed; ++i)
            fixed = !TableCB[i]->isEnabled() && TableCB[i]->currentText() == QLatin1String("SUBEID");
        for (int i = 0; i < kRows && !fixed; ++i) {
            if (!TableCB[i]->isEnabled()) continue;
            // SUBEID is added when the layout's field list lacks it, so the row can still carry
            // the condition.
            if (TableCB[i]->findText(QStringLiteral("SUBEID")) < 0)
                TableCB[i]->addItem(QStringLiteral("SUBEID"));
            TableCB[i]->setCurrentText(QStringLiteral("SUBEID"));
            EDeger[i]->setText(branch);
            EDegerS[i]->setText(branch);
            for (QWidget* w : {static_cast<QWidget*>(TableCB[i]), static_cast<QWidget*>(EDeger[i]),
                               static_cast<QWidget*>(EDegerS[i])})
                w->setEnabled(false);
            fixed = true;
        }
    }

    Panel1->setText(m_report.title.trimmed());
    MMTasarim->setPlainText(m_report.text);
    NRaporAdi->setText(caption(QStringLiteral("Dosya Adi :")) + m_report.path);
    PC->setCurrentIndex(0);
    Raporla->setText(caption(QStringLiteral("&Raporla")));
    // A file that gives no output kind opens in preview.
    setOutputKind(m_report.outputKind < 0 ? okPreview : m_report.outputKind);
}

ReportRequest TFFilitre::request() const {
    ReportRequest r;
    for (int i = 0; i < kRows; ++i)
        r.rows.append({TableCB[i]->currentText(), EDeger[i]->text(), EDegerS[i]->text()});
    r.orderBy = OrderByEdit->currentText();
    r.groupBy = GruplaE->currentText();
    r.extra = EkWhere->text();
    return r;
}

ReportStatement TFFilitre::BuildStatement() {
    const QString upper = m_report.statement.toUpper();
    // A statement whose upper-cased text contains FOLYO or DEPISL, or GYR, needs the matching list
    // right; without a session these checks are skipped.
    if (FSDM) {
        if ((upper.contains(QLatin1String("FOLYO")) || upper.contains(QLatin1String("DEPISL"))) &&
            !CanList(FSDM->RightsCode, QStringLiteral("Folyo Islem Listesi")))
            throw Error(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
        if (upper.contains(QLatin1String("GYR")) &&
            !CanList(FSDM->RightsCode, QStringLiteral("Gunluk Yonetim Raporu")))
            throw Error(QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
    }
    ReportStatement st = BuildReportStatement(m_report, request(), sessionDialect(), QDate::currentDate());
    // The extra condition is SQL: only for users who may write it.
    if (!st.extra.isEmpty() && !AskSystemPassword(QStringLiteral("Ek Filitre Şifresi"))) throw Abort();
    // The finished statement is checked against the session database before it is returned.
    if (FSDM) CheckReportStatement(FSDM->DB, st);
    return st;
}

void TFFilitre::RaporlaClick() {
    // On the design page the same button saves the report file instead of running it.
    if (PC->currentIndex() == 1) {
        SaveDesign();
        return;
    }
    const ReportStatement st = BuildStatement();
    // A grouped layout is printed from Tsr/.
    if (st.layout != m_report.layout &&
        !WriteCp1254Lines(homePath(QStringLiteral("Tsr/") + m_report.templateName), st.layout))
        throw Error(homePath(QStringLiteral("Tsr/") + m_report.templateName) +
                    QStringLiteral(" yazılamadı."));
    RunReport(st);
}

void TFFilitre::RunReport(const ReportStatement& st) {
    Busy busy;
    // deliver is the callback that receives the result rows; Busy resets the busy flag whether
    // RunReportStatement returns or throws.
    RunReportStatement(SessionReportContext(*FSDM), m_report, st, [this](TDDSet& rows) { deliver(rows); });
}

void TFFilitre::deliver(TDDSet& rows) {
    const int kind = outputKind();
    const QString stem = stemOf(m_report.templateName);
    switch (kind) {
    case fkChart:
        // The chart window on the report's rows, through the guarded opening (the user's right).
        detail::openModal(
            {TFGrafik::staticMetaObject.className(), [&rows] { return new TFGrafik(&rows); }, [](TForm*) {}},
            0);
        return;
    case fkOldDesign:
        // The designed-report outputs show the session's report title in the header panel before
        // the engine runs.
        Panel1->setText(reportSession().ReportTitle);
        // The old designed engine uses the template stem with .FRF, and the new one uses .FR3.
        RunOldDesignedReport(stem + QStringLiteral(".FRF"), &rows);
        return;
    case fkDesign:
        Panel1->setText(reportSession().ReportTitle);
        RunDesignedReport(stem + QStringLiteral(".FR3"), &rows);
        return;
    default:
        break;
    }
    // For the text outputs, the trimmed line count is stored to the station setting before the run
    // and read back afterwards, so the box ends up showing the stored value.
    const QString lines = QStringLiteral("Windows Çıktısında Satır Sayısı");
    FSDM->WriteStationConfig(QStringLiteral("Printer"), lines, ESS->text().trimmed());
    RunReportText(m_report, rows, kind);
    ESS->setText(FSDM->ReadStationConfig(QStringLiteral("Printer"), lines, QStringLiteral("75")));
}

void TFFilitre::SaveDesign() {
    if (!FSDM->AskYesNo(QStringLiteral("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz"))) return;
    cb1->setChecked(false);
    // QSaveFile writes to a temporary file and replaces the report only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(m_report.path);
    if (!f.open(QIODevice::WriteOnly) || f.write(MMTasarim->toPlainText().toUtf8()) < 0 || !f.commit())
        throw Error(m_report.path + QStringLiteral(" yazılamadı."));
    FSDM->ShowInfo(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi."));
    // Reloading re-parses the saved text, so the conditions page reflects the edited file.
    LoadReport();
}

void TFFilitre::PCChange() {
    const bool design = PC->currentIndex() == 1;
    // The run button doubles as save on the design page, and its caption follows the tab.
    Raporla->setText(caption(design ? QStringLiteral("Kayde&t") : QStringLiteral("&Raporla")));
    cb1->setVisible(design);
    setCaption(design ? m_name : QStringLiteral("Sorgu"));
    // Before the window is visible only the captions change; the maximize toggle waits until it is
    // shown.
    if (!isVisible()) return;
    if (design)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TFFilitre::RGCiktiTuruClick() {
    // BDizayn follows the selected kind only for users above level 5, and only after the first
    // show.
    if (FSDM && FSDM->UserLevel > 5 && m_shown) BDizayn->setVisible(outputKind() == fkDesign);
}

void TFFilitre::BtnCopyClick(int row) {
    // Rows out of range are ignored, and so are rows whose last-value box is disabled, such as the
    // branch-locked row.
    if (row < 0 || row >= kRows || !EDegerS[row]->isEnabled()) return;
    EDegerS[row]->setText(EDeger[row]->text());
    EDegerSAdi[row]->setText(EDegerAdi[row]->text());
    EDegerS[row]->setFocus();
}

void TFFilitre::BitBtn1Click() {
    if (!FSDM->AskYesNo(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?")))
        return;
    // A false return from AddReportToMenu is reported as the user menu file not being written.
    if (!AddReportToMenu(FSDM->UserMenuFile, m_report.title, m_name))
        throw Error(FSDM->UserMenuFile + QStringLiteral(" yazılamadı."));
    FSDM->ShowInfo(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
    if (menuChanged) menuChanged();
}

void TFFilitre::BDizaynClick() {
    // The design file name comes from the template stem, e.g. STOK.TSR gives STOK.FR3.
    const QString design = stemOf(m_report.templateName) + QStringLiteral(".FR3");
    // When the configuration limits menu reports to listed ones, the user needs a list right on
    // the design file name.
    if (FSDM->ReadConfig(QStringLiteral("Raporlar"),
                         QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                         QStringLiteral("0")) == QLatin1String("1") &&
        !CanList(FSDM->RightsCode, design))
        throw Error(design + QStringLiteral(" raporunu almaya yetkili degilsiniz."));
    const ReportStatement st = BuildStatement();
    const QString path = homePath(QStringLiteral("FR3/") + design);
    // A missing design is created: the FR3 folder is ensured, and Sablon.FR3 is copied to the new
    // name.
    if (!QFileInfo::exists(path)) {
        ensureFolder(homePath(QStringLiteral("FR3")));
        LoadBaseDesign(); // the base every new design starts from
        QFile::copy(homePath(QStringLiteral("FR3/Sablon.FR3")), path);
        FSDM->ShowInfo(
            QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
    }
    // The designer previews the design over the working statement, on the designed-report query,
    // with the conditions and the title in its heading.
    FSDM->q.close();
    FSDM->q.commandText = st.sql;
    reportSession().ReportConditions = st.description;
    reportSession().ReportTitle = m_report.title.trimmed();
    // This guard closes the shared query and clears the session's title and conditions even if the
    // designer throws.
    struct End {
        ~End() {
            FSDM->q.close();
            reportSession().ReportConditions.clear();
            reportSession().ReportTitle.clear();
        }
    } end;
    DesignListReport(path, &FSDM->q);
}

void TFFilitre::SpeedButton1Click() {
    // The rights screen opens only after the system password, filtered to this report's form name.
    if (!AskSystemPassword(QStringLiteral("Sistem Şifresi"))) return;
    // The report name goes into the rights filter as a quoted SQL literal.
    const QString filter = QStringLiteral("FORM=") + QuoteSQL(m_name);
    if (stdFormServices().openRights)
        stdFormServices().openRights(filter, false);
    else
        FSDM->ShowInfo(notAvailableText(QStringLiteral("Yetki Tanımları")));
}

void TFFilitre::closeEvent(QCloseEvent* e) {
    // The report session fields are shared, so closing this screen clears them.
    reportSession().ReportConditions.clear();
    reportSession().ReportTitle.clear();
    reportSession().FilterCondition.clear();
    TForm::closeEvent(e);
}

bool TFFilitre::eventFilter(QObject* watched, QEvent* e) {
    // A click on the box (not in the condition's line) opens the report workbench on the file.
    if (watched == GroupBox7 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        guarded([this] {
            if (stdFormServices().openReportDesigner) stdFormServices().openReportDesigner(m_report.text);
        });
        // The click is consumed, so the group box does nothing else with it.
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        for (int i = 0; i < kRows; ++i)
            if (watched == EDeger[i] || watched == EDegerS[i]) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                valueKey(i, watched == EDegerS[i], key);
                // Up and Down are consumed so the line edit does not also act on them; other keys
                // pass on to the box after valueKey has dealt with the label.
                return key == Qt::Key_Up || key == Qt::Key_Down;
            }
    }
    return TForm::eventFilter(watched, e);
}

void TFFilitre::valueKey(int row, bool second, int key) {
    QLineEdit* box = second ? EDegerS[row] : EDeger[row];
    QLabel* label = second ? EDegerSAdi[row] : EDegerAdi[row];
    const QString field = TableCB[row]->currentText();
    if (key != Qt::Key_Up && key != Qt::Key_Down) {
        // Left and Right only move the cursor, so the name label stays; any other key may change
        // the value, so it clears the label.
        if (key != Qt::Key_Left && key != Qt::Key_Right) label->clear();
        return;
    }
    if (field.isEmpty()) return;
    if (m_report.isDate(field)) {
        // An empty box starts from today; a text that is no date starts again from today.
        const QDate typed =
            box->text().trimmed().isEmpty() ? QDate::currentDate() : ParseConditionDate(box->text());
        // Up subtracts one day and Down adds one, and the label shows the new date's weekday.
        const QDate d = typed.isValid() ? typed.addDays(key == Qt::Key_Up ? -1 : 1) : QDate::currentDate();
        box->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
        label->setText(WeekdayName(d));
        return;
    }
    stepValue(row, second, key == Qt::Key_Up);
}

QString TFFilitre::runStatementBase() const {
    QString sql = m_report.statement;
    // The ORDER BY tail is cut because stepValue wraps the statement in a subquery; e.g. "SELECT *
    // FROM X ORDER BY A" becomes "SELECT * FROM X".
    const int order = sql.indexOf(QLatin1String(" ORDER BY"), 0, Qt::CaseInsensitive);
    if (order >= 0) sql.truncate(order);
    // BUGUN becomes today's date literal in the session dialect. Double quotes become single
    // quotes, and a "*'" ending becomes "%'" so a star acts as the LIKE wildcard.
    sql.replace(QLatin1String("BUGUN"), sessionDialect().date(QDate::currentDate()));
    sql.replace(u'"', u'\'');
    sql.replace(QLatin1String("*'"), QLatin1String("%'"));
    return sql;
}

// Up and Down step through the field's values in the report's own data; failures are quiet.
void TFFilitre::stepValue(int row, bool second, bool up) {
    // Stepping needs a session and a statement that isWorkbenchQuery accepts.
    if (!FSDM || !isWorkbenchQuery(m_report.statement)) return;
    QLineEdit* box = second ? EDegerS[row] : EDeger[row];
    QLabel* label = second ? EDegerSAdi[row] : EDegerAdi[row];
    const QString field = TableCB[row]->currentText();
    // The field name is spliced into the SQL, so only a plain identifier is accepted: letters,
    // digits and underscores, not starting with a digit.
    static const QRegularExpression name(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    if (!name.match(field).hasMatch()) return;
    const SqlDialect& d = sessionDialect();
    // Up asks for the largest value below the box's text (in descending order), and Down for the
    // smallest above it. The dialect's top or limit clause keeps one row, and the field is
    // selected first as XYZALANI so that column 0 holds it.
    const QString sql = QStringLiteral("SELECT ") + d.topClause(QStringLiteral("1")) + field +
                        QStringLiteral(" AS XYZALANI, * FROM (") + runStatementBase() +
                        QStringLiteral(") AS TBL1 WHERE ") + field +
                        (up ? QStringLiteral(" < ") : QStringLiteral(" > ")) + QuoteSQL(box->text()) +
                        QStringLiteral(" ORDER BY ") + field + (up ? QStringLiteral(" DESC") : QString()) +
                        d.limitClause(QStringLiteral("1"));
    try {
        // The report's own statement is the user's: it reads nothing the guard refuses.
        if (!FSDM->DB.checkStatement(sql, StatementPolicy::readOnly()).allowed) return;
        TDDSet q;
        q.commandText = sql;
        q.open();
        if (q.isEmpty()) return;
        box->setText(q.field(0).asString());
        // The name label takes the first of <field>ADI, <field>NAME or ADI that the result
        // contains.
        for (const QString& n : QStringList{field + QStringLiteral("ADI"), field + QStringLiteral("NAME"),
                                            QStringLiteral("ADI")})
            if (TField* f = q.findField(n)) {
                label->setText(f->asString());
                break;
            }
    } catch (const Error&) {
    }
}

void FillReportsMenu(QMenu* menu) {
    menu->clear();
    const QList<MenuReport> reports = ReadReportMenus();
    for (const MenuReport& r : reports) {
        QAction* a = menu->addAction(r.title);
        a->setData(r.report);
        // Each action captures its own copy of the report name, so the name stays valid after the
        // loop ends.
        const QString report = r.report;
        QObject::connect(a, &QAction::triggered, menu,
                         [report] { guarded([&] { OpenMenuReport(report); }); });
    }
    // The reports menu is hidden when no report is listed.
    menu->menuAction()->setVisible(!reports.isEmpty());
}

void OpenMenuReport(const QString& reportName) {
    const bool checked =
        FSDM->SecurityOn || FSDM->ReadConfig(QStringLiteral("Raporlar"),
                                             QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                                             QStringLiteral("0")) == QLatin1String("1");
    if (checked && !CanList(FSDM->RightsCode, reportName))
        throw Error(reportName + QStringLiteral(" raporunu almaya yetkili degilsiniz."));
    OpenFilterScreen(reportName);
}

void OpenFilterScreen(const QString& reportName) {
    // The screen lives on the stack for the duration of the dialog, so its destructor lowers the
    // open count when the dialog ends.
    TFFilitre form(reportName);
    interaction().execDialog(form);
}

} // namespace tavio
