#include "framework/forms/TFStdDev.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/DesignedFields.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormDesigner.h"
#include "framework/forms/ListStatement.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFDilCeviri.h"
#include "framework/forms/TFFormList.h"
#include "framework/forms/TFLCSecim.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <tuple>

namespace tavio {

namespace {

const QString kLayoutSection = QStringLiteral("Kolonlar");

// A date box that may be empty: its lowest date stands for "no date".
QDateEdit* dateBox(QWidget* parent, const char* name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box->setCalendarPopup(true);
    box->setMinimumDate(QDate(1900, 1, 1));
    box->setSpecialValueText(QStringLiteral(" "));
    box->setDate(box->minimumDate());
    return box;
}

QDate boxDate(const QDateEdit* box) { return box->date() == box->minimumDate() ? QDate() : box->date(); }

void setBoxDate(QDateEdit* box, const QDate& d) { box->setDate(d.isValid() ? d : box->minimumDate()); }

// Sections of the layout file for the record-page and detail grids.
const QString kRecordGridSection = QStringLiteral("RDBD");
const QString kDetailGridSection = QStringLiteral("DBD");

// A grid's shown columns in screen order as (field, "title,width").
QList<std::pair<QString, QString>> gridEntries(const TDBGrid& grid) {
    QList<std::pair<QString, QString>> entries;
    const QHeaderView* h = grid.horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (h->isSectionHidden(logical)) continue;
        entries.append({grid.dataModel()->column(logical).field,
                        columnValue(grid.dataModel()->headerData(logical, Qt::Horizontal).toString(),
                                    h->sectionSize(logical))});
    }
    return entries;
}

} // namespace

TFStdDev::TFStdDev(QWidget* parent) : TFStdAdo(parent) {
    Panel1->hide();
    Panel4->hide();
    PDizayn = new QWidget(Panel3);
    PDizayn->setObjectName(QStringLiteral("PDizayn"));
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, PDizayn);
    Designer = new DesignSurface(PDizayn, dsDBG);
    Designer->saveRequested = [this] { guarded([&] { SaveDesign(); }); };
    Designer->closeRequested = [this] { guarded([&] { SetDesignMode(false); }); };
    buildActions();
    buildBars();

    connect(tDBG, &TDDSet::stateChanged, this, [this] { updateStateText(); });
    connect(tDBG, &TDDSet::currentChanged, this, [this] { updateRecordInfo(); });
    connect(tDBG, &TDDSet::dataReset, this, [this] { updateRecordInfo(); });
    DBG->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { guarded([&] { headerMenu(p); }); });
    // The popup of the list offers the action list.
    PupM->clear();
    for (QAction* a : StdActList)
        if (a != AKaydetYeni && a != AFormKapat && a != ATarihFilitre) PupM->addAction(a);
    updateStateText();
}

TFStdDev::~TFStdDev() { DBG->horizontalHeader()->disconnect(this); }

QAction* TFStdDev::makeAction(const char* name, const QString& caption, void (TFStdDev::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    addAction(a);
    StdActList << a;
    return a;
}

void TFStdDev::labelFields(std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [field, title] : labels)
        tDBG->defineField(QString::fromLatin1(field)).displayLabel = QString::fromUtf8(title);
}

QAction* TFStdDev::action(const QString& name) const {
    for (QAction* a : StdActList)
        if (a->objectName() == name) return a;
    return nullptr;
}

void TFStdDev::buildActions() {
    AEkle = makeAction("AEkle", QStringLiteral("&Ekle "), &TFStdDev::NewRecClick);
    AYenile = makeAction("AYenile", QStringLiteral("&Yenile"), &TFStdDev::EditRecClick);
    ASil = makeAction("ASil", QStringLiteral("&Sil"), &TFStdDev::KayitSil);
    ASec = makeAction("ASec", QStringLiteral("Se&ç"), &TFStdDev::SelectRecord);
    ACogalt = makeAction("ACogalt", QStringLiteral("Ç&oğalt"), &TFStdDev::CloneRecClick);
    ADetay = makeAction("ADetay", QStringLiteral("&Detay"), &TFStdDev::BtnDetayClick);
    AYazdir = makeAction("AYazdir", QStringLiteral("Ya&zdır"), &TFStdDev::PrintRecClick);
    AListele = makeAction("AListele", QStringLiteral("&Listele"), &TFStdDev::ReportClick);
    AFilitre = makeAction("AFilitre", QStringLiteral("&Filitrele"), &TFStdDev::Filitrele);
    Kapat = makeAction("Kapat", QStringLiteral("Kapa&t"), nullptr);
    AYetkiler = makeAction("AYetkiler", QStringLiteral("Form Yetki Tanımları"), &TFStdDev::openRightsCommand);
    AKayitGecmisi =
        makeAction("AKayitGecmisi", QStringLiteral("Kayıt Geçmişi"), &TFStdDev::openChangeLogCommand);
    ARaporlama =
        makeAction("ARaporlama", QStringLiteral("Rapor Tasarım"), &TFStdDev::openReportDesignerCommand);
    AExceleGonder = makeAction("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"), nullptr);
    ATextGonder = makeAction("ATextGonder", QStringLiteral("Listeyi Text Olarak Gönder"), nullptr);
    AHTMLGonder = makeAction("AHTMLGonder", QStringLiteral("Listeyi HTML Gönder"), nullptr);
    AXMLGonder = makeAction("AXMLGonder", QStringLiteral("Listeyi XML e Gönder"), nullptr);
    AFormTasKaydet =
        makeAction("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"), &TFStdDev::SaveColumnLayout);
    AFormTasAc = makeAction("AFormTasAc", QStringLiteral("Form Tasarım  Kaydını Göster"),
                            &TFStdDev::ShowDefinitionRecord);
    AKolonTasSifirla = makeAction("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Orjinale Çevir"),
                                  &TFStdDev::ResetColumnLayout);
    AFormSil =
        makeAction("AFormSil", QStringLiteral("Form Tasarımını Orjinale Çevir"), &TFStdDev::ResetFormDesign);
    ATumunuSec = makeAction("ATumunuSec", QStringLiteral("Tümünü Seç"), nullptr);
    ATumBirak = makeAction("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"), nullptr);
    AOtoKolonGenis = makeAction("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"), nullptr);
    AEkranaSig = makeAction("AEkranaSig", QStringLiteral("Tüm Kolonları Ekrana Sığdır"), nullptr);
    AKaydet = makeAction("AKaydet", QStringLiteral("&Kaydet"), &TFStdDev::BtnKaydetClick);
    AZorunlu =
        makeAction("AZorunlu", QStringLiteral("Zorunlu Alanları Seç"), &TFStdDev::ChooseMandatoryFields);
    AFormDizayn = makeAction("AFormDizayn", QStringLiteral("Form Dizayn Aktif"), nullptr);
    AOnceki = makeAction("AOnceki", QStringLiteral("Önceki"), nullptr);
    ASonraki = makeAction("ASonraki", QStringLiteral("Sonraki"), nullptr);
    AIlkKayit = makeAction("AIlkKayit", QStringLiteral("İlk Kayıt"), nullptr);
    ASonKayit = makeAction("ASonKayit", QStringLiteral("Son Kayıt"), nullptr);
    ACopyClip = makeAction("ACopyClip", QStringLiteral("Seçili Olanları Clipboarda Kopyala"), nullptr);
    ADilTablo =
        makeAction("ADilTablo", QStringLiteral("Language Conversion Table"), &TFStdDev::OpenLanguageTable);
    ATurkish = makeAction("ATurkish", QStringLiteral("Turkish"), nullptr);
    AEnglish = makeAction("AEnglish", QStringLiteral("English"), nullptr);
    AGerman = makeAction("AGerman", QStringLiteral("German"), nullptr);
    ARussian = makeAction("ARussian", QStringLiteral("Russian"), nullptr);
    AKaydetYeni = makeAction("AKaydetYeni", QStringLiteral("Kaydet Yeni"), &TFStdDev::BitBtn10Click);
    AFormKapat = makeAction("AFormKapat", QStringLiteral("Form Kapat"), nullptr);
    ATarihFilitre = makeAction("ATarihFilitre", QStringLiteral("&Filitrele  "), &TFStdDev::Filitrele);

    // Commands without a handler of their own.
    const auto on = [this](QAction* a, auto&& f) {
        connect(a, &QAction::triggered, this, [this, f] { guarded([&] { f(); }); });
    };
    on(Kapat, [this] { close(); });
    on(AFormKapat, [this] { close(); });
    for (QAction* a : {AExceleGonder, ATextGonder, AHTMLGonder, AXMLGonder})
        on(a, [this, a] { exportList(a->objectName()); });
    on(ATumunuSec, [this] {
        if (!tDBG->isEmpty()) DBG->selectRows(0, tDBG->recordCount() - 1);
    });
    on(ATumBirak, [this] { DBG->clearSelection(); });
    on(AOtoKolonGenis, [this] { DBG->resizeColumnsToContents(); });
    on(AEkranaSig, [this] {
        QHeaderView* h = DBG->horizontalHeader();
        if (h->count() == 0) return;
        const int each = std::max(30, DBG->viewport()->width() / h->count());
        for (int i = 0; i < h->count(); ++i)
            h->resizeSection(i, each);
    });
    AFormDizayn->setCheckable(true);
    on(AFormDizayn, [this] { SetDesignMode(AFormDizayn->isChecked()); });
    on(AOnceki, [this] { Navigate(Move::Prior); });
    on(ASonraki, [this] { Navigate(Move::Next); });
    on(AIlkKayit, [this] { Navigate(Move::First); });
    on(ASonKayit, [this] { Navigate(Move::Last); });
    on(ACopyClip, [this] {
        QStringList lines;
        const TDDSetModel* m = DBG->dataModel();
        QList<int> rows = DBG->selectedRows();
        if (rows.isEmpty() && tDBG->recNo() >= 0) rows << tDBG->recNo();
        for (int row : rows) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(row, c)).toString();
            lines << cells.join(u'\t');
        }
        QApplication::clipboard()->setText(lines.join(u'\n'));
    });
    const auto translate = [this](const char* digit) { FSDM->TranslateCaptions(this, QLatin1String(digit)); };
    on(ATurkish, [translate] { translate("0"); });
    on(AEnglish, [translate] { translate("1"); });
    on(AGerman, [translate] { translate("2"); });
    on(ARussian, [translate] { translate("3"); });
    AOnceki->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    ASonraki->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    AKaydet->setShortcut(QKeySequence(Qt::Key_F2));
    AFilitre->setShortcut(QKeySequence(Qt::Key_F5));
}

void TFStdDev::buildBars() {
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    const auto bar = [this](const char* name) {
        auto* b = new QToolBar(this);
        b->setObjectName(QLatin1String(name));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    BarCaption = bar("BarCaption");
    BarCaption->setStyleSheet(
        QStringLiteral("QToolBar{background:#800000;} QLabel{color:white;font-weight:bold;}"));
    mnuFormCaption = new QLabel(BarCaption);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    BarCaption->addWidget(mnuFormCaption);

    BarStd = bar("BarStd");
    for (QAction* a : {AEkle, AYenile, ASil, ASec, ACogalt, ADetay, AYazdir, AListele, AFilitre, Kapat})
        BarStd->addAction(a);
    BarStd->addSeparator();
    BarStd->addAction(AKaydetYeni);
    BarStd->addAction(AFormKapat);

    BarNav = bar("BarNav");
    BarNav->addAction(AIlkKayit);
    BarNav->addAction(AOnceki);
    mnuRecInfo = new QLabel(QStringLiteral("0/0"), BarNav);
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    mnuRecInfo->setMinimumWidth(60);
    mnuRecInfo->setAlignment(Qt::AlignCenter);
    BarNav->addWidget(mnuRecInfo);
    BarNav->addAction(ASonraki);
    BarNav->addAction(ASonKayit);
    BarNav->addSeparator();
    PSube = new QWidget(BarNav);
    PSube->setObjectName(QStringLiteral("PSube"));
    auto* sube = new QHBoxLayout(PSube);
    sube->setContentsMargins(4, 0, 4, 0);
    auto* subeLabel = new QLabel(QStringLiteral("Şube :"), PSube);
    subeLabel->setObjectName(QStringLiteral("LSube"));
    BESubeler = new QLineEdit(PSube);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    BESubeler->setReadOnly(true);
    BESubeler->setMaximumWidth(140);
    auto* subeButton = new QToolButton(PSube);
    subeButton->setObjectName(QStringLiteral("BESubelerButton"));
    subeButton->setText(QStringLiteral("..."));
    connect(subeButton, &QToolButton::clicked, this, [this] { guarded([&] { ChooseBranches(); }); });
    sube->addWidget(subeLabel);
    sube->addWidget(BESubeler);
    sube->addWidget(subeButton);
    m_branchItem = BarNav->addWidget(PSube);

    PStdT = bar("PStdT");
    PStdT->setWindowTitle(QStringLiteral("TARIH"));
    auto* l1 = new QLabel(QStringLiteral("İlk Tarih : "), PStdT);
    l1->setObjectName(QStringLiteral("LIlkTarih"));
    dtpIlk = dateBox(PStdT, "dtpIlk");
    auto* l2 = new QLabel(QStringLiteral("Son Tarih : "), PStdT);
    l2->setObjectName(QStringLiteral("LSonTarih"));
    dtpSon = dateBox(PStdT, "dtpSon");
    PStdT->addWidget(l1);
    PStdT->addWidget(dtpIlk);
    PStdT->addWidget(l2);
    PStdT->addWidget(dtpSon);
    PStdT->addAction(ATarihFilitre);
    connect(dtpIlk, &QDateEdit::dateChanged, this, [this] {
        const QDate from = boxDate(dtpIlk), to = boxDate(dtpSon);
        if (from.isValid() && to.isValid() && from > to) setBoxDate(dtpSon, from);
    });

    auto* bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("PBars"));
    auto* rows = new QVBoxLayout(bars);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(BarCaption);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(BarStd);
    line->addWidget(BarNav, 1);
    rows->addLayout(line);
    rows->addWidget(PStdT);
    root->insertWidget(0, bars);

    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(false);
    SBarState = new QLabel(SBar);
    SBarState->setObjectName(QStringLiteral("SBarState"));
    SBarState->setMinimumWidth(90);
    SBarInfo = new QLabel(SBar);
    SBarInfo->setObjectName(QStringLiteral("SBarInfo"));
    SBar->addWidget(SBarState);
    SBar->addWidget(SBarInfo, 1);
    root->addWidget(SBar);
}

// --- state texts ---------------------------------------------------------------------------------

void TFStdDev::updateStateText() { SBarState->setText(dataStateText(int(tDBG->state()))); }

void TFStdDev::updateRecordInfo() {
    const int count = tDBG->active() ? tDBG->recordCount() : 0;
    mnuRecInfo->setText(QString::number(count == 0 ? 0 : tDBG->recNo() + 1) + u'/' + QString::number(count));
}

void TFStdDev::updateCaptionTitle() { mnuFormCaption->setText(Panel1Caption->text()); }

void TFStdDev::updateDateBar() {
    const bool shown = !TarihAlani.isEmpty() && PC->currentWidget() != TSR;
    PStdT->setVisible(shown);
}

// --- creation and showing --------------------------------------------------------------------------

void TFStdDev::ensureDefinitionTables() {
    if (!FSDM->IsSqlServer) return;
    // Each step runs once per database, behind its guard setting.
    const auto once = [](const char* guard, const std::function<void()>& step) {
        const QString key = QString::fromUtf8(guard);
        if (FSDM->ReadConfig(QStringLiteral("Sistem"), key, QStringLiteral("0")) != QLatin1String("0"))
            return;
        step();
        FSDM->WriteConfig(QStringLiteral("Sistem"), key, QStringLiteral("1"));
    };
    once("Formlar Tablosu Eklendi", [] {
        FSDM->CreateTableOnce(
            QStringLiteral("FORMLAR"), QStringLiteral("FORMADI"),
            QStringLiteral(
                "[FORMADI] [nvarchar] (50) NOT NULL , [CAPTION] [nvarchar] (50) NULL , [WSTATE] [smallint] "
                "NULL , [MAXKAYIT] [int] NULL , [LBASLIK] [nvarchar] (50) NULL , [KBASLIK] [nvarchar] (50) "
                "NULL , [DBASLIK] [nvarchar] (50) NULL , [LGIRIS] [smallint] NULL , [DGIRIS] [smallint] NULL "
                ", [TARIHALANI] [nvarchar] (15) NULL , [TABALAN] [nvarchar] (15) NULL , [TABGENISLIK] [int] "
                "NULL , [TABSQL] [nvarchar] (100) NULL , [TABS] [nvarchar] (150) NULL , [ETABLENAME] "
                "[nvarchar] (50) NULL , [EFILTER] [nvarchar] (150) NULL , [ECOLUMNS] [nvarchar] (100) NULL , "
                "[EORDER] [nvarchar] (15) NULL , [ZORUNLUALAN] [nvarchar] (100) NULL , [ETIKETLER] "
                "[nvarchar] (250) NULL , [ETIKETPASIF] [smallint] NULL , [RDBDDIZAYN] [ntext] NULL , "
                "[DBDDIZAYN] [ntext] NULL ) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]"));
        FSDM->CreateTableOnce(
            QStringLiteral("FORMDETAY"), QStringLiteral("FORMDETAYID"),
            QStringLiteral(
                "[FORMDETAYID] [int] IDENTITY (1, 1) NOT NULL , [FORMADI] [nvarchar] (50) NULL , [SAHIBI] "
                "[nvarchar] (50) NULL , [TABLOADI] [nvarchar] (50) NULL , [ALANADI] [nvarchar] (50) NULL , "
                "[ALANTIPI] [nvarchar] (20) NULL , [ALANUZUNLUK] [int] NULL , [ALANETIKETI] [nvarchar] (50) "
                "NULL , [ETIKETUZAKLIGI] [int] NULL , [UST] [int] NULL , [SOL] [int] NULL , [YUKSEKLIK] "
                "[int] NULL , [GENISLIK] [int] NULL , [GORUNUR] [bit] NULL , [SIRALAMA] [int] NULL , "
                "[LTABLOSQL] [nvarchar] (250) NULL , [LLISTEALANI] [nvarchar] (50) NULL , [LKEYALANI] "
                "[nvarchar] (50) NULL , [SECIMLISTESI] [ntext] NULL , [OBJEADI] [nvarchar] (50) NULL , "
                "[CLASSNAME] [nvarchar] (50) NULL , [PARENT] [nvarchar] (50) NULL ) ON [PRIMARY] "
                "TEXTIMAGE_ON [PRIMARY]"));
        FSDM->CreateTableOnce(
            QStringLiteral("LANGCAPT"), QStringLiteral("LANGID"),
            QStringLiteral(
                "[LANGID] [int] IDENTITY (1, 1) NOT NULL , [FORMNAME] [nvarchar] (50) NULL , [COMPNAME] "
                "[nvarchar] (50) NULL , [CAPTION] [nvarchar] (100) NULL , [LANG1] [nvarchar] (100) NULL , "
                "[LANG2] [nvarchar] (100) NULL , [LANG3] [nvarchar] (100) NULL , [LANG4] [nvarchar] (100) "
                "NULL , [LANG5] [nvarchar] (100) NULL ) ON [PRIMARY]"));
    });
    once("Formlar Tablosu Yenilendi", [] {
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR ADD WIDTH  Integer"));
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR ADD HEIGHT Integer"));
    });
    once("Formlar Tablosu 3.Kez Yenilendi", [] {
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR DROP COLUMN EFILTER"));
        FSDM->RunSQL(QStringLiteral("ALTER TABLE FORMLAR ADD   EFILTER [nvarchar] (150)  NULL "));
    });
}

void TFStdDev::FormShow() {
    if (objectName().isEmpty()) setObjectName(componentName(metaObject()->className()));
    // The base form opened on a table of its own is named after the table.
    if (objectName().toUpper() == QLatin1String("FSTDDEV") && !tDBG->eTableName.isEmpty())
        setObjectName(QStringLiteral("F") + tDBG->eTableName);
    ensureDefinitionTables();
    const DateRange range = dateBarRange(dtpIlk->property("tag").toInt(), QDate::currentDate());
    setBoxDate(dtpIlk, range.from);
    setBoxDate(dtpSon, range.to);

    // Layout files, per user when the setting says so.
    QString folder = homePath(QStringLiteral("Tnm"));
    if (FSDM->ReadConfig(QStringLiteral("Formlar"),
                         QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                         QStringLiteral("1")) == QLatin1String("1") &&
        !FSDM->UserCode.isEmpty()) {
        QString user = FSDM->UserCode;
        user.remove(u'/').remove(u'\\').remove(QStringLiteral(".."));
        folder = QDir(folder).filePath(user);
    }
    ensureFolder(folder);
    QString stem = objectName();
    stem.remove(u'/').remove(u'\\');
    LayoutFile = QDir(folder).filePath(stem + QStringLiteral(".tnm"));
    ListLayoutFile = QDir(folder).filePath(stem + QStringLiteral("2.tnm"));
    TabCondition.clear();
    BaseFilter = tDBG->eFilter;
    if (ListOnly && PC->indexOf(TSR) >= 0) PC->removeTab(PC->indexOf(TSR));

    TFStdAdo::FormShow();

    loadDesignedFields();
    applyGridLayouts();
    applyLabels();
    m_branchItem->setVisible(tDBG->findField(u"KSKODU") || tDBG->findField(u"SKODU") ||
                             tDBG->findField(u"SUBEKODU") ||
                             (tDBG->findField(u"SUBEID") && tDBG->eSubeZorunlu));
    if (m_branchItem->isVisible()) BESubeler->setText(FSDM->UserBranchCodes);
    if (FormModu == 1) dsDBG->setAutoEdit(true);
    updateDateBar();
    updateCaptionTitle();
    updateStateText();
    updateRecordInfo();
    syncActionsFromButtons();
    const QString digit = FSDM->CaptionLanguageDigit();
    if (!digit.isEmpty()) FSDM->TranslateCaptions(this, digit);
}

void TFStdDev::readWindowDefaults() {
    Definition = FormRecord{};
    Definition.name = objectName();
    std::unique_ptr<TDDSet> row;
    if (!FSDM->OpenNewQuery(row, formRecordSelect(objectName()))) {
        FormRecord first;
        first.name = objectName();
        first.caption = caption();
        first.windowState = isMaximized() ? 2 : 0;
        first.maxRows = FSDM->ListRecordLimit.toInt();
        first.listTitle = first.cardTitle = first.detailTitle = caption();
        first.listEditable = DBG->isEditable();
        first.detailEditable = DBD->isEditable();
        first.tableName = tDBG->eTableName;
        first.filter = tDBG->eFilter;
        first.columns = tDBG->eColumns;
        first.order = tDBG->eOrder;
        first.width = width();
        first.height = height();
        first.dateField = PStdT->windowTitle();
        FSDM->RunSQLW(formRecordInsert(first));
        row.reset();
        if (!FSDM->OpenNewQuery(row, formRecordSelect(objectName()))) {
            // No table to keep it in: the form runs on its state as built.
            Definition = first;
            Definition.dateField.clear();
            ListLimit = FSDM->ListRecordLimit;
            return;
        }
    }
    Definition = formRecordOf(*row);
    if (Definition.windowState == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        if (Definition.width > 100 && Definition.height > 100) resize(Definition.width, Definition.height);
    }
    if (!Definition.caption.isEmpty()) setCaption(Definition.caption);
    ListLimit = Definition.maxRows > 0 ? QString::number(Definition.maxRows) : FSDM->ListRecordLimit;
}

QList<std::pair<QString, int>> TFStdDev::listLayout() const {
    QList<std::pair<QString, int>> columns;
    if (ListLayoutFile.isEmpty() || !QFile::exists(ListLayoutFile)) return columns;
    const IniFile ini(ListLayoutFile);
    for (const QString& key : ini.keys(kLayoutSection)) {
        const DefinitionColumn c = parseColumn(key, ini.readString(kLayoutSection, key, {}));
        columns.append({c.field, c.width});
    }
    return columns;
}

FormSettings TFStdDev::readFormSettings() {
    FormSettings s;
    // Changed labels of fields become their titles.
    if (!Definition.labelsOff)
        for (const auto& [component, text] : parseLabelList(Definition.labels))
            if (TField* f = tDBG->findField(component)) f->displayLabel = text;
    const QList<DesignedColumn> designed = designedColumns();
    const QList<std::pair<QString, int>> saved = listLayout();
    if (!saved.isEmpty()) {
        const IniFile ini(ListLayoutFile);
        for (const auto& [field, width] : saved) {
            if (!tDBG->findField(field)) continue;
            DefinitionColumn c = parseColumn(field, ini.readString(kLayoutSection, field, {}));
            c.width = width;
            s.columns << c;
        }
    }
    if (s.columns.isEmpty())
        for (const DesignedColumn& d : designed) {
            DefinitionColumn c;
            c.field = d.field;
            c.title = d.title;
            c.width = d.width;
            s.columns << c;
        }
    s.listTitle = Definition.listTitle.isEmpty() ? caption() : Definition.listTitle;
    s.cardTitle = Definition.cardTitle.isEmpty() ? caption() : Definition.cardTitle;
    s.detailTitle = Definition.detailTitle.isEmpty() ? caption() : Definition.detailTitle;
    s.listReadOnly = !Definition.listEditable;
    s.detailReadOnly = !Definition.detailEditable;
    DBD->setEditable(Definition.detailEditable);

    // Date field: an empty one is taken from a field named like the date bar.
    TarihAlani = Definition.dateField;
    if (TarihAlani.isEmpty() && tDBG->findField(PStdT->windowTitle())) {
        TarihAlani = PStdT->windowTitle();
        FSDM->RunSQL(QStringLiteral("UPDATE FORMLAR SET TARIHALANI=") + QuoteSQL(TarihAlani) +
                     QStringLiteral(" WHERE FORMADI=") + QuoteSQL(objectName()));
    }
    if (!TarihAlani.isEmpty() && !tDBG->findField(TarihAlani)) TarihAlani.clear();

    // Mandatory fields.
    for (TField* f : tDBG->fields())
        if (f->isData() && mandatoryByList(f->fieldName(), Definition.mandatory)) {
            f->required = true;
            s.mandatory << f->fieldName();
        }

    s.tabs.field = Definition.tabField;
    s.tabs.width = Definition.tabWidth;
    s.tabs.sql = Definition.tabSql;
    if (!Definition.tabField.isEmpty() && Definition.tabSql.isEmpty() && !Definition.tabs.trimmed().isEmpty())
        s.tabs.captions = fixedTabCaptions(Definition.tabs);
    return s;
}

void TFStdDev::applyLabels() {
    if (Definition.labelsOff) return;
    for (const auto& [component, text] : parseLabelList(Definition.labels)) {
        if (tDBG->findField(component)) continue; // a field's title, given with the columns
        QObject* target = findChild<QObject*>(component);
        // Captions only: an edit's text is its value.
        if (target && !qobject_cast<QLineEdit*>(target) && target->metaObject()->indexOfProperty("text") >= 0)
            target->setProperty("text", text);
    }
}

// --- designed fields ---------------------------------------------------------------------------------

void TFStdDev::loadDesignedFields() {
    QStringList names;
    for (const TField* f : tDBG->fields())
        if (f->isData()) names << f->fieldName();
    Designer->setFieldNames(names);
    QStringList failures;
    QList<DesignedField> fields = tavio::loadDesignedFields(objectName(), &failures);
    for (const QString& failure : failures)
        FSDM->ShowInfo(failure);
    m_defaultFields = false;
    if (fields.isEmpty()) {
        // A form without controls of its own shows an edit per field until one is designed.
        bool own = false;
        for (QObject* o : Panel3->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w != RDBD && w != PDizayn) own = true;
        }
        if (!own && !ListOnly) {
            m_defaultFields = true;
            int y = 8;
            for (const TField* f : tDBG->fields()) {
                if (!f->isData() || !f->visible) continue;
                DesignedField label;
                label.className = QStringLiteral("TLabel");
                label.objectName = QStringLiteral("L") + f->fieldName();
                label.caption = f->label();
                label.geometry = QRect(8, y + 4, 120, 20);
                DesignedField edit;
                edit.field = f->fieldName();
                edit.objectName = QStringLiteral("E") + f->fieldName();
                edit.caption = f->label();
                const FieldType t = f->dataType();
                int height = 24;
                if (t == FieldType::Memo) {
                    edit.className = QStringLiteral("TDBMemo");
                    height = 64;
                } else if (t == FieldType::Boolean) {
                    edit.className = QStringLiteral("TDBCheckBox");
                } else if (isDateType(t) && t != FieldType::Time) {
                    edit.className = QStringLiteral("TDBDateEdit");
                } else {
                    edit.className = QStringLiteral("TDBEdit");
                }
                const int chars = std::clamp(f->size() > 0 ? f->size() : 12, 6, 40);
                edit.geometry = QRect(132, y, std::max(64, snapToGrid(chars * 8 + 12)), height);
                fields << label << edit;
                y += height + 4;
            }
        }
    }
    Designer->load(fields);
    for (QWidget* w : Designer->controls())
        if (auto* e = qobject_cast<QLineEdit*>(w);
            e && tDBG->findField(w->property("designField").toString()))
            e->setReadOnly(!(tDBG->eAllowedUpdateKinds & (TDDSet::ukModify | TDDSet::ukInsert)));
}

void TFStdDev::SetDesignMode(bool on) {
    if (on == Designer->isActive()) return;
    if (on) {
        if (!AskSystemPassword(QStringLiteral("Form Dizayn Şifresi"))) {
            AFormDizayn->setChecked(false);
            return;
        }
        if (PC->currentWidget() != TSR) {
            PC->setCurrentWidget(TSR);
            PCChange();
        }
        Designer->setActive(true);
    } else {
        if (Designer->modified() &&
            FSDM->AskYesNo(QStringLiteral("Form dizaynında yapılan değişiklikler kaydedilsin mi ?")))
            SaveDesign();
        Designer->setActive(false);
    }
    const QSignalBlocker block(AFormDizayn);
    AFormDizayn->setChecked(on);
}

bool TFStdDev::DesignMode() const { return Designer->isActive(); }

void TFStdDev::SaveDesign() {
    saveDesignedFields(objectName(), tDBG->TableNameFind(), Designer->fields());
    Designer->setModified(false);
    m_defaultFields = false;
}

// --- list --------------------------------------------------------------------------------------------

QString TFStdDev::DateCondition() const {
    if (TarihAlani.isEmpty() || !PStdT->isVisibleTo(this)) return {};
    const QDate from = boxDate(dtpIlk), to = boxDate(dtpSon);
    if (!from.isValid() || !to.isValid()) return {};
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    // The last day counts to its end, also for values that carry a time of day.
    return u'(' + SqlDialect::bracketed(TarihAlani) + QStringLiteral(" BETWEEN ") + d.date(from) +
           QStringLiteral(" AND ") + d.dateTime(QDateTime(to, QTime(23, 59, 59))) + u')';
}

QString TFStdDev::BranchCondition() const {
    if (!m_branchItem->isVisible()) return {};
    const auto conditionFor = [this](const QString& codes) -> QString {
        if (codes.isEmpty()) return {};
        for (const char* name : {"KSKODU", "SKODU"})
            if (tDBG->findField(QString::fromLatin1(name)))
                return u'(' + LikeListFilter(codes, QString::fromLatin1(name)) + u')';
        if (tDBG->findField(u"SUBEKODU") || (tDBG->findField(u"SUBEID") && tDBG->eSubeZorunlu))
            return BranchFilterByCodes(codes);
        return {};
    };
    QStringList parts;
    for (const QString& codes : {BESubeler->text(), FSDM->UserBranchCodes}) {
        const QString c = conditionFor(codes);
        if (!c.isEmpty() && !parts.contains(c)) parts << c;
    }
    return parts.join(QStringLiteral(" AND "));
}

QStringList TFStdDev::listConditions() const { return {GridCondition, DateCondition(), TabCondition}; }

QStringList TFStdDev::fixedConditions() const { return {ExtraFilter, BranchCondition()}; }

void TFStdDev::SetGridFilter(const GridFilterList& filter) {
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    const QString condition = gridFilterSql(filter, *tDBG, d);
    GridFilter = filter;
    GridCondition = condition;
    SBarInfo->setText(condition.trimmed());
    Filitrele();
}

void TFStdDev::headerMenu(const QPoint& pos) {
    const int column = DBG->horizontalHeader()->logicalIndexAt(pos);
    const TField* f = DBG->dataModel()->fieldAt(column);
    QMenu menu(this);
    const auto add = [&](const QString& text, FilterOp op, bool blank, bool range) {
        menu.addAction(text, this, [this, f, op, blank, range] {
            guarded([&] {
                if (!f) return;
                GridCriterion c;
                c.field = f->fieldName();
                c.op = op;
                if (!blank) {
                    const auto v = interaction().inputText(f->label(), QStringLiteral("Değer :"), {});
                    if (!v) return;
                    c.value = *v;
                    if (range) {
                        const auto v2 =
                            interaction().inputText(f->label(), QStringLiteral("İkinci Değer :"), {});
                        if (!v2) return;
                        c.value2 = *v2;
                    }
                }
                GridFilterList next = GridFilter;
                next.criteria.push_back(c);
                SetGridFilter(next);
            });
        });
    };
    if (f && f->kind() != FieldKind::Calculated) {
        add(QStringLiteral("Boş Olanlar"), FilterOp::Equal, true, false);
        add(QStringLiteral("Boş Olmayanlar"), FilterOp::NotEqual, true, false);
        add(QStringLiteral("Eşit..."), FilterOp::Equal, false, false);
        add(QStringLiteral("Eşit Değil..."), FilterOp::NotEqual, false, false);
        add(QStringLiteral("Büyük veya Eşit..."), FilterOp::GreaterEqual, false, false);
        add(QStringLiteral("Küçük veya Eşit..."), FilterOp::LessEqual, false, false);
        add(QStringLiteral("Arasında..."), FilterOp::Between, false, true);
        add(QStringLiteral("Benzer (%)..."), FilterOp::Like, false, false);
        menu.addSeparator();
    }
    QAction* clear = menu.addAction(QStringLiteral("Süzgeci Kaldır"), this,
                                    [this] { guarded([&] { SetGridFilter(GridFilterList{}); }); });
    clear->setEnabled(!GridFilter.isEmpty());
    menu.exec(DBG->horizontalHeader()->mapToGlobal(pos));
}

void TFStdDev::DBGTitleClick(int column) {
    const TField* f = DBG->dataModel()->fieldAt(column);
    if (!f) return;
    QList<SortColumn> next;
    const bool adding = QApplication::keyboardModifiers() & Qt::ControlModifier;
    bool found = false;
    for (SortColumn c : SortColumns) {
        if (c.field.compare(f->fieldName(), Qt::CaseInsensitive) == 0) {
            c.descending = !c.descending;
            found = true;
            next << c;
        } else if (adding) {
            next << c;
        }
    }
    if (!found) next << SortColumn{f->fieldName(), false};
    if (SortBy(next)) {
        DBG->horizontalHeader()->setSortIndicatorShown(true);
        DBG->horizontalHeader()->setSortIndicator(column, next.last().descending ? Qt::DescendingOrder
                                                                                 : Qt::AscendingOrder);
    }
}

bool TFStdDev::SortBy(const QList<SortColumn>& columns) {
    const QString order = sortOrderText(columns, *tDBG);
    if (order.isEmpty()) return false;
    SortColumns = columns;
    tDBG->close();
    tDBG->eOrder = order;
    Filitrele();
    return true;
}

void TFStdDev::ChooseBranches() {
    const QString codes = PickBranches(BESubeler->text());
    if (codes == BESubeler->text()) return;
    BESubeler->setText(codes);
    if (PC->currentWidget() == TSD) {
        if (dsDBD && dsDBD->dataSet()) {
            dsDBD->dataSet()->close();
            dsDBD->dataSet()->open();
        }
    } else {
        Filitrele();
    }
}

// --- pages and editing ----------------------------------------------------------------------------

void TFStdDev::openRepairing(TDDSet& ds) {
    if (ds.active()) return;
    try {
        ds.open();
        return;
    } catch (const Error& err) {
        if (isConnectionFailure(err.message())) {
            FSDM->DB.close();
            FSDM->DB.open();
        } else {
            FSDM->EnsureTableFields(ds);
        }
    }
    if (!ds.active()) ds.open();
}

void TFStdDev::PCChange() {
    // The page's grid opens first, so that a table that fails is repaired.
    if (PC->currentWidget() == TSD && dsDBD && dsDBD->dataSet()) openRepairing(*dsDBD->dataSet());
    if (PC->currentWidget() == TSR && dsRDBD && dsRDBD->dataSet()) openRepairing(*dsRDBD->dataSet());
    TFStdAdo::PCChange();
    updateDateBar();
    updateCaptionTitle();
}

void TFStdDev::syncActionsFromButtons() {
    const std::pair<QAction*, QPushButton*> pairs[] = {
        {AEkle, NewRec},     {AYenile, EditRec},  {ASil, DeleteRec},  {ASec, SelectRec},
        {ACogalt, CloneRec}, {AYazdir, PrintRec}, {AListele, Report}, {ADetay, BtnDetay}};
    for (const auto& [a, b] : pairs)
        a->setEnabled(b->isEnabled());
    ADetay->setEnabled(BtnDetay->isEnabled() && dsDBD);
}

void TFStdDev::ApplyRights() {
    TFStdAdo::ApplyRights();
    syncActionsFromButtons();
    if (!hasRecordPage()) {
        // Edited in the list: changing rows follows AYenile, adding rows AEkle.
        DBG->setEditable(AYenile->isEnabled());
        if (!AEkle->isEnabled()) tDBG->eAllowedUpdateKinds &= ~int(TDDSet::ukInsert);
    }
}

void TFStdDev::navigationSave() {
    m_navigationSave = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_navigationSave};
    BtnKaydetClick();
}

void TFStdDev::NewRecClick() {
    if (PC->currentWidget() == TSR && tDBG->editing()) {
        if (!FSDM->AskYesNo(
                QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        navigationSave();
    }
    if (!tDBG->active()) tDBG->open();
    if (!(tDBG->eAllowedUpdateKinds & TDDSet::ukInsert)) {
        FSDM->ShowInfo(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    TFStdAdo::NewRecClick();
}

void TFStdDev::EditRecClick() {
    if (!AYenile->isEnabled()) return;
    if (!tDBG->active() || tDBG->isEmpty()) throw Error(QStringLiteral("Kayıt Yok!"));
    TFStdAdo::EditRecClick();
}

void TFStdDev::SelectRecord() {
    if (!tDBG->active() || tDBG->isEmpty()) throw Error(QStringLiteral("Kayıt Yok!"));
    RecordShow();
}

void TFStdDev::BtnKaydetClick() {
    if (!m_navigationSave) {
        TFStdAdo::BtnKaydetClick();
        return;
    }
    ZorunluAlanKontrol();
    if (tDBG->editing()) postList();
    SelectedValue = firstFieldText();
}

void TFStdDev::BtnVazgecClick() {
    if (tDBG->editing() && tDBG->modified() &&
        !FSDM->AskYesNo(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return;
    TFStdAdo::BtnVazgecClick();
}

void TFStdDev::closeEvent(QCloseEvent* e) {
    if (PC->currentWidget() == TSR && tDBG->editing() &&
        !FSDM->AskYesNo(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"))) {
        e->ignore();
        return;
    }
    if (Designer->isActive()) SetDesignMode(false);
    TFStdAdo::closeEvent(e);
}

void TFStdDev::Navigate(Move move) {
    if (tDBG->editing()) navigationSave();
    if (!tDBG->active() || tDBG->isEmpty()) return;
    switch (move) {
    case Move::First:
        tDBG->first();
        break;
    case Move::Prior:
        tDBG->prior();
        break;
    case Move::Next:
        tDBG->next();
        break;
    case Move::Last:
        tDBG->last();
        break;
    }
    DBG->clearSelection();
    DBG->selectRows(tDBG->recNo(), tDBG->recNo());
    updateRecordInfo();
}

// --- definition commands -----------------------------------------------------------------------------

void TFStdDev::SaveColumnLayout() {
    IniFile(ListLayoutFile).replaceSection(kLayoutSection, gridEntries(*DBG));
    const std::tuple<TDataSource*, TDBGrid*, const QString&, const char*> grids[] = {
        {dsRDBD, RDBD, kRecordGridSection, "RDBDDIZAYN"}, {dsDBD, DBD, kDetailGridSection, "DBDDIZAYN"}};
    for (const auto& [source, grid, section, column] : grids) {
        if (!source || !source->dataSet() || grid->dataModel()->columnCount() == 0) continue;
        const QList<std::pair<QString, QString>> entries = gridEntries(*grid);
        IniFile(LayoutFile).replaceSection(section, entries);
        const QString text = gridLayoutText(entries);
        FSDM->RunSQLW(QStringLiteral("UPDATE FORMLAR SET ") + QLatin1String(column) + u'=' + QuoteSQL(text) +
                      QStringLiteral(" WHERE FORMADI=") + QuoteSQL(objectName()));
        (grid == RDBD ? Definition.recordGridLayout : Definition.detailGridLayout) = text;
    }
}

void TFStdDev::showGridLayout(TDBGrid& grid, const QList<std::pair<QString, QString>>& entries) {
    const TDDSet* ds = grid.dataSet();
    QList<DefinitionColumn> columns;
    for (const auto& [field, value] : entries)
        if (!ds || ds->fieldCount() == 0 || ds->findField(field)) columns << parseColumn(field, value);
    showColumns(grid, columns);
}

void TFStdDev::applyGridLayouts() {
    const std::tuple<TDataSource*, TDBGrid*, const QString&, const QString&> grids[] = {
        {dsRDBD, RDBD, kRecordGridSection, Definition.recordGridLayout},
        {dsDBD, DBD, kDetailGridSection, Definition.detailGridLayout}};
    for (const auto& [source, grid, section, stored] : grids) {
        if (!source || !source->dataSet()) continue;
        QList<std::pair<QString, QString>> entries;
        if (QFile::exists(LayoutFile)) {
            const IniFile ini(LayoutFile);
            for (const QString& key : ini.keys(section))
                entries.append({key, ini.readString(section, key, {})});
        }
        if (entries.isEmpty() && !stored.trimmed().isEmpty()) {
            // Another computer or user saved it: the form's row brings it here.
            entries = parseGridLayout(stored);
            if (!entries.isEmpty()) IniFile(LayoutFile).replaceSection(section, entries);
        }
        showGridLayout(*grid, entries);
    }
}

void TFStdDev::ResetColumnLayout() {
    QFile::remove(ListLayoutFile);
    AlanlariOku();
    applyGridLayouts();
}

void TFStdDev::ResetFormDesign() {
    if (!FSDM->AskYesNo(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?"))) return;
    FSDM->RunSQLW(QStringLiteral("DELETE FROM FORMDETAY WHERE FORMADI=") + QuoteSQL(objectName()));
    FSDM->RunSQLW(QStringLiteral("DELETE FROM FORMLAR WHERE FORMADI=") + QuoteSQL(objectName()));
    if (FSDM->AskYesNo(QStringLiteral("Kolon Tasarımları da Silinsin mi ?"))) QFile::remove(ListLayoutFile);
    FSDM->ShowInfo(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

void TFStdDev::ChooseMandatoryFields() {
    TFLCSecim chooser(this);
    QStringList names;
    QStringList chosen;
    for (const TField* f : tDBG->fields())
        if (f->isData()) {
            names << f->fieldName();
            if (mandatoryByList(f->fieldName(), Definition.mandatory)) chosen << f->fieldName();
        }
    chooser.setLines(names, selectionTextOf(chosen));
    if (interaction().execDialog(chooser) != QDialog::Accepted) return;
    QString list;
    for (const QString& line : chooser.checkedLines())
        list += line + u',';
    FSDM->RunSQLW(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + QuoteSQL(list) +
                  QStringLiteral(" WHERE FORMADI=") + QuoteSQL(objectName()));
    Definition.mandatory = list;
    MandatoryFields.clear();
    for (TField* f : tDBG->fields())
        if (f->isData()) {
            f->required = mandatoryByList(f->fieldName(), list);
            if (f->required) MandatoryFields << f->fieldName();
        }
}

void TFStdDev::ShowDefinitionRecord() {
    if (!AskMasterPassword()) return;
    OpenFormList(QStringLiteral("FORMADI=") + QuoteSQL(objectName()));
}

void TFStdDev::OpenLanguageTable() { tavio::OpenLanguageTable(*this); }

void TFStdDev::exportList(const QString& what) {
    if (stdFormServices().exportList)
        stdFormServices().exportList(*this, what);
    else
        notAvailable(QStringLiteral("Listeyi dışa aktarma"));
}

} // namespace tavio
