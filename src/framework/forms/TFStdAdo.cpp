#include "framework/forms/TFStdAdo.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/ListStatement.h"
#include "framework/forms/LookupColumns.h"
#include "framework/forms/RightsDialogs.h"
#include "framework/forms/StdFormRules.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFAlanSec.h"
#include "framework/forms/TFHelp.h"
#include "framework/forms/TFLog.h"
#include "framework/rights/Rights.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/AmountWords.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavio {

QString TFStdAdo::ListLimit = QStringLiteral("1000");
QString TFStdAdo::SelectedValue;

namespace {

const QColor kSortColour(0xFF, 0xFF, 0xBB);
const QColor kLookupColour(0xFF, 0xFF, 0x80);
const QColor kCalcColour(0x80, 0xFF, 0xFF);
const QColor kEvenRow(0xE6, 0xE6, 0xE6);
constexpr int kDateBoxTag = 99;

// Widths in pixels for a grid's first columns.
void resizeSections(TDBGrid& grid, const QList<int>& widths) {
    for (int i = 0; i < widths.size() && i < grid.horizontalHeader()->count(); ++i)
        grid.horizontalHeader()->resizeSection(i, widths[i]);
}

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Focus on the first control of a panel that takes focus by Tab.
void focusFirstControl(QWidget* panel) {
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->isVisibleTo(panel) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus();
            return;
        }
}

bool isEnglish() { return FSDM && FSDM->Language.compare(u"TURKISH", Qt::CaseInsensitive) != 0; }

} // namespace

// --- creation ---------------------------------------------------------------------------------

TFStdAdo::TFStdAdo(QWidget* parent) : TForm(parent, Kind::Standard) {
    m_ownList = std::make_unique<TDDSet>();
    m_ownList->setObjectName(QStringLiteral("tDBG"));
    tDBG = m_ownList.get();
    dsDBG = new TDataSource(tDBG, this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    setCaption(QStringLiteral("Formun Adı"));
    buildLayout();
    buildPopupMenu();
    resize(800, 560);
}

TFStdAdo::~TFStdAdo() {
    qApp->removeEventFilter(this);
    // Nothing of the grid may call back into the form while its members go.
    DBG->verticalHeader()->disconnect(this);
    DBG->horizontalHeader()->disconnect(this);
    DBG->horizontalScrollBar()->disconnect(this);
    DBG->dataModel()->disconnect(this);
    // The grids stop following the dataset before it goes.
    DBG->setDataSet(nullptr);
    RDBD->setDataSet(nullptr);
    DBD->setDataSet(nullptr);
}

void TFStdAdo::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    StdMenu->setVisible(false);
    root->setMenuBar(StdMenu);

    // Title bar.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(
        QStringLiteral("#Panel1{background:#800000;} #Panel1 QLabel{color:white;font-weight:bold;}"));
    auto* titleRow = new QHBoxLayout(Panel1);
    titleRow->setContentsMargins(6, 3, 6, 3);
    LOGO = toolButton(Panel1, "LOGO", QStringLiteral("SQL"), QStringLiteral("Listenin sorgusu"));
    Panel1Caption = label(Panel1, "Panel1Caption", QStringLiteral("Formun Adı"));
    LogImage = toolButton(Panel1, "LogImage", QStringLiteral("Log"),
                          QStringLiteral("Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız"));
    GuvenlikImage = toolButton(Panel1, "GuvenlikImage", QStringLiteral("Yetki"),
                               QStringLiteral("Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız"));
    RapImg = toolButton(Panel1, "RapImg", QStringLiteral("Rapor"),
                        QStringLiteral("Rapor Hazırlamak İçin Tıklayınız"));
    SBHelp = toolButton(Panel1, "SBHelp", QStringLiteral("?"), QStringLiteral("Yardım"));
    for (QToolButton* b : {LOGO, LogImage, GuvenlikImage, RapImg, SBHelp})
        b->setStyleSheet(QStringLiteral("color:white;"));
    titleRow->addWidget(LOGO);
    titleRow->addWidget(Panel1Caption, 1);
    titleRow->addWidget(LogImage);
    titleRow->addWidget(GuvenlikImage);
    titleRow->addWidget(RapImg);
    titleRow->addWidget(SBHelp);
    root->addWidget(Panel1);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->tabBar()->hide();
    root->addWidget(PC, 1);

    // --- list page ---
    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    auto* listLayout = new QVBoxLayout(TSG);
    listLayout->setContentsMargins(2, 2, 2, 2);
    listLayout->setSpacing(2);
    Panel2 = new QWidget(TSG);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->setSpacing(0);
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(0);
    PFilter = new QWidget(Panel2);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    PFilter->setFixedHeight(30);
    auto* PFilitreSil = new QWidget(Panel2);
    PFilitreSil->setObjectName(QStringLiteral("PFilitreSil"));
    auto* silLayout = new QHBoxLayout(PFilitreSil);
    silLayout->setContentsMargins(0, 0, 0, 0);
    SBSil = toolButton(PFilitreSil, "SBSil", QStringLiteral("X"),
                       QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    silLayout->addWidget(SBSil);
    filterRow->addWidget(PFilter, 1);
    filterRow->addWidget(PFilitreSil);
    p2->addLayout(filterRow);
    DBG = new TDBGrid(Panel2);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setDataSet(tDBG);
    DBG->setSortOnTitleClick(false);
    DBG->setWheelMovesRecord(true);
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    DBG->dataModel()->rowColour = [](int row) { return row % 2 == 1 ? kEvenRow : QColor(); };
    p2->addWidget(DBG, 1);
    listLayout->addWidget(Panel2, 1);

    auto* GBALt = new QWidget(TSG);
    GBALt->setObjectName(QStringLiteral("GBALt"));
    auto* bottom = new QHBoxLayout(GBALt);
    bottom->setContentsMargins(2, 0, 2, 0);
    LBul = label(GBALt, "LBul");
    LBul->hide();
    LCount = label(GBALt, "LCount");
    LCount->setToolTip(QStringLiteral("Tüm Kayıtlar İçin % Yazıp Filitreleyiniz..."));
    EkFilitre = label(GBALt, "EkFilitre");
    EkFilitre->setStyleSheet(QStringLiteral("color:#800000;"));
    EkFilitre->hide();
    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    cbTarihFiltreVar->setChecked(true);
    cbTarihFiltreVar->hide();
    EAra = new QLineEdit(GBALt);
    EAra->setObjectName(QStringLiteral("EAra"));
    EAra->setMaximumWidth(180);
    BBul = button(GBALt, bottom, "BBul", QStringLiteral("&Bul"));
    bottom->removeWidget(BBul);
    SBEkFilitre = toolButton(GBALt, "SBEkFilitre", QStringLiteral("+"),
                             QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    bottom->addWidget(LCount, 1);
    bottom->addWidget(EkFilitre);
    bottom->addWidget(cbTarihFiltreVar);
    bottom->addWidget(EAra);
    bottom->addWidget(BBul);
    bottom->addWidget(SBEkFilitre);
    listLayout->addWidget(GBALt);

    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setShape(QTabBar::RoundedSouth);
    TabG->hide();
    listLayout->addWidget(TabG);

    Panel4 = new QWidget(TSG);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* buttons = new QHBoxLayout(Panel4);
    buttons->setContentsMargins(2, 2, 2, 2);
    NewRec = button(Panel4, buttons, "NewRec", QStringLiteral("&Ekle"));
    EditRec = button(Panel4, buttons, "EditRec", QStringLiteral("&Yenile"));
    DeleteRec = button(Panel4, buttons, "DeleteRec", QStringLiteral(" &Sil"));
    SelectRec = button(Panel4, buttons, "SelectRec", QStringLiteral(" Se&ç"));
    CloneRec = button(Panel4, buttons, "CloneRec", QStringLiteral("Ç&oğalt"));
    PrintRec = button(Panel4, buttons, "PrintRec", QStringLiteral("Ya&z"));
    Report = button(Panel4, buttons, "Report", QStringLiteral("&Listele"));
    BtnDetay = button(Panel4, buttons, "BtnDetay", QStringLiteral("&Detay"));
    SelectRecBYKCHE = button(Panel4, buttons, "SelectRecBYKCHE", QStringLiteral(" Se&Ç "));
    SelectRecBYKCHE->hide();
    btnFilitrele = button(Panel4, buttons, "btnFilitrele", QStringLiteral("&Filtrele"));
    BtnPost = button(Panel4, buttons, "BtnPost", QStringLiteral("Kapa&t"));
    listLayout->addWidget(Panel4);
    PC->addTab(TSG, QStringLiteral("Liste"));

    // --- record page ---
    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    auto* recLayout = new QVBoxLayout(TSR);
    auto* centred = new QHBoxLayout;
    Panel3 = new QWidget(TSR);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* p3 = new QVBoxLayout(Panel3);
    RDBD = new TDBGrid(Panel3);
    RDBD->setObjectName(QStringLiteral("RDBD"));
    RDBD->setWheelMovesRecord(true);
    RDBD->dataModel()->rowColour = [](int row) { return row % 2 == 1 ? QColor(0xFE, 0xEB, 0xF0) : QColor(); };
    RDBD->hide();
    p3->addStretch();
    p3->addWidget(RDBD);
    // Panel3's own layout is left to descendants: they add their controls to it.
    centred->addStretch(1);
    centred->addWidget(Panel3, 0);
    centred->addStretch(1);
    recLayout->addLayout(centred, 1);
    auto* Panel5 = new QWidget(TSR);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* recButtons = new QHBoxLayout(Panel5);
    recButtons->addStretch();
    BitBtn22 = button(Panel5, recButtons, "BitBtn22", QStringLiteral("Satır &Sil  "));
    BitBtn22->hide();
    KYaz = button(Panel5, recButtons, "KYaz", QStringLiteral("Kaydet ve Ya&zdır"));
    BitBtn10 = button(Panel5, recButtons, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
    BtnKaydet = button(Panel5, recButtons, "BtnKaydet", QStringLiteral("&Kaydet"));
    BtnKaydet->setToolTip(QStringLiteral("Kaydı kaydeder"));
    BtnVazgec = button(Panel5, recButtons, "BtnVazgec", QStringLiteral("&Vazgeç"));
    BtnVazgec->setToolTip(QStringLiteral("Kayıttaki değişiliklerin geri alınmasını sağlar"));
    recLayout->addWidget(Panel5);
    PC->addTab(TSR, QStringLiteral("Kayıt"));

    // --- detail page ---
    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    auto* detLayout = new QVBoxLayout(TSD);
    DBD = new TDBGrid(TSD);
    DBD->setObjectName(QStringLiteral("DBD"));
    DBD->setWheelMovesRecord(true);
    DBD->dataModel()->rowColour = [](int row) { return row % 2 == 1 ? kEvenRow : QColor(); };
    detLayout->addWidget(DBD, 1);
    auto* GB1 = new QWidget(TSD);
    GB1->setObjectName(QStringLiteral("GB1"));
    auto* gb = new QHBoxLayout(GB1);
    LCountD = label(GB1, "LCountD");
    DBakiye = label(GB1, "DBakiye");
    EAraD = new QLineEdit(GB1);
    EAraD->setObjectName(QStringLiteral("EAraD"));
    gb->addWidget(LCountD, 1);
    gb->addWidget(DBakiye, 1);
    gb->addWidget(EAraD);
    button(GB1, gb, "SpeedButton2", QStringLiteral("&Bul"));
    detLayout->addWidget(GB1);
    auto* Panel8 = new QWidget(TSD);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    auto* det = new QHBoxLayout(Panel8);
    // Nine equal slots, each button centred in its own.
    const auto slot = [&](const char* name, const QString& text) {
        auto* b = button(Panel8, det, name, text);
        det->setStretchFactor(b, 1);
        return b;
    };
    BtnAdd = slot("BtnAdd", QStringLiteral("&Ekle"));
    BitBtn3 = slot("BitBtn3", QStringLiteral("&Yenile"));
    BitBtn4 = slot("BitBtn4", QStringLiteral(" &Sil  "));
    BitBtn5 = slot("BitBtn5", QStringLiteral(" Se&ç "));
    BitBtn6 = slot("BitBtn6", QStringLiteral("Ç&oğalt"));
    BitBtn7 = slot("BitBtn7", QStringLiteral("Ya&zdır"));
    BitBtn9 = slot("BitBtn9", QStringLiteral("&Yenile"));
    BitBtn8 = slot("BitBtn8", QStringLiteral("&Excel"));
    BitBtn1 = slot("BitBtn1", QStringLiteral("&Kapat"));
    detLayout->addWidget(Panel8);
    PC->addTab(TSD, QStringLiteral("Detay"));

    // --- wiring ---
    for (TDBGrid* grid : {DBG, RDBD, DBD})
        installLookupEditors(*grid);
    // Entering a looked-up column opens its list where a choice is expected: the record-page
    // grid's "Otomatik Acilacak Kolon" while empty, any looked-up column of a list being edited.
    connect(RDBD->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!current.isValid() || current.column() == previous.column() || AutoOpenColumn.isEmpty())
                    return;
                const TField* f = RDBD->dataModel()->fieldAt(current.column());
                if (f && f->fieldName().compare(AutoOpenColumn, Qt::CaseInsensitive) == 0 &&
                    current.data(Qt::DisplayRole).toString().isEmpty())
                    guarded([&] { openLookupList(*RDBD, current); });
            });
    connect(DBG->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && current.column() != previous.column() && tDBG->editing())
                    guarded([&] { openLookupList(*DBG, current); });
            });
    connect(DBG, &TDBGrid::titleClicked, this,
            [this](int column, TField*) { guarded([&] { DBGTitleClick(column); }); });
    connect(DBG, &TDBGrid::rowActivated, this, [this](int) { guarded([&] { EditRecClick(); }); });
    connect(DBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PupM->popup(DBG->viewport()->mapToGlobal(p)); });
    connect(DBG->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFilterBoxes(); });
    connect(DBG->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterBoxes(); });
    // Reopening the list keeps the widths of the definition file; so do the detail grids.
    connect(DBG->dataModel(), &TDDSetModel::columnsChanged, this, [this] { applyColumnWidths(); });
    connect(RDBD->dataModel(), &TDDSetModel::columnsChanged, this,
            [this] { resizeSections(*RDBD, m_recordGridWidths); });
    connect(DBD->dataModel(), &TDDSetModel::columnsChanged, this,
            [this] { resizeSections(*DBD, m_detailGridWidths); });
    // The row indicator widens with the row count: the boxes follow it.
    connect(DBG->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeFilterBoxes(); });
    connect(SBSil, &QToolButton::clicked, this, [this] { guarded([&] { SBSilClick(); }); });
    connect(btnFilitrele, &QPushButton::clicked, this, [this] { guarded([&] { Filitrele(); }); });
    connect(SBEkFilitre, &QToolButton::clicked, this, [this] { guarded([&] { SBEkFilitreClick(); }); });
    connect(cbTarihFiltreVar, &QCheckBox::clicked, this,
            [this] { guarded([&] { cbTarihFiltreVarClick(); }); });
    connect(TabG, &QTabBar::currentChanged, this, [this](int i) { guarded([&] { TabGChange(i); }); });
    connect(EAra, &QLineEdit::textEdited, this, [this] { guarded([&] { EAraChange(); }); });
    connect(BBul, &QPushButton::clicked, this, [this] {
        EAra->setFocus();
        if (!EAra->text().isEmpty()) guarded([&] { Bul(); });
    });
    connect(NewRec, &QPushButton::clicked, this, [this] { guarded([&] { NewRecClick(); }); });
    connect(EditRec, &QPushButton::clicked, this, [this] { guarded([&] { EditRecClick(); }); });
    connect(DeleteRec, &QPushButton::clicked, this, [this] { guarded([&] { KayitSil(); }); });
    connect(CloneRec, &QPushButton::clicked, this, [this] { guarded([&] { CloneRecClick(); }); });
    connect(PrintRec, &QPushButton::clicked, this, [this] { guarded([&] { PrintRecClick(); }); });
    connect(Report, &QPushButton::clicked, this, [this] { guarded([&] { ReportClick(); }); });
    connect(BtnDetay, &QPushButton::clicked, this, [this] { guarded([&] { BtnDetayClick(); }); });
    connect(SelectRec, &QPushButton::clicked, this, [this] { DBG->setFocus(); });
    connect(SelectRecBYKCHE, &QPushButton::clicked, this, [this] { DBG->setFocus(); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { guarded([&] { BtnKaydetClick(); }); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { guarded([&] { BtnVazgecClick(); }); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn10Click(); }); });
    connect(KYaz, &QPushButton::clicked, this, [this] { guarded([&] { KYazClick(); }); });
    connect(BitBtn22, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (dsRDBD && dsRDBD->dataSet() &&
                FSDM->AskYesNo(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
                dsRDBD->dataSet()->deleteRecord();
        });
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (dsDBD && dsDBD->dataSet()) {
                dsDBD->dataSet()->append();
                DBD->setFocus();
            }
        });
    });
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        guarded([&] {
            TDDSet* d = dsDBD ? dsDBD->dataSet() : nullptr;
            if (!d || !d->active() || d->isEmpty()) return;
            DBD->selectRows(d->recNo(), d->recNo());
            QList<int> rows = DBD->selectedRows();
            if (interaction().askYesNoCancel(
                    QString::number(rows.size()) +
                    QStringLiteral(" Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")) != Answer::Yes)
                return;
            std::sort(rows.begin(), rows.end(), std::greater<int>());
            for (int row : rows) {
                d->setRecNo(row);
                d->deleteRecord();
            }
            LCountD->setText(countLineText(d->recordCount(), {}, isEnglish()));
        });
    });
    connect(DBD, &TDBGrid::rowActivated, this, [this](int) {
        guarded([&] {
            TDDSet* d = dsDBD ? dsDBD->dataSet() : nullptr;
            if (d && d->active() && !d->isEmpty() && !d->editing()) d->edit();
        });
    });
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        guarded([&] {
            // The current detail row again; keys named ID are copied here too.
            TDDSet* d = dsDBD ? dsDBD->dataSet() : nullptr;
            if (!d || !d->active() || d->isEmpty()) return;
            std::vector<std::pair<TField*, QVariant>> values;
            for (TField* f : d->fields())
                if (copiedField(*f, f->index() == 0, false)) values.emplace_back(f, f->value());
            d->append();
            for (auto& [f, v] : values)
                f->setValue(v);
            DBD->setFocus();
        });
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (dsDBD && dsDBD->dataSet()) dsDBD->dataSet()->edit();
        });
    });
    connect(BitBtn9, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (dsDBD && dsDBD->dataSet()) {
                dsDBD->dataSet()->close();
                dsDBD->dataSet()->open();
            }
        });
    });
    connect(BitBtn7, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (stdFormServices().printDetail)
                stdFormServices().printDetail(*this);
            else
                notAvailable(QStringLiteral("Detay yazdırma"));
        });
    });
    connect(BitBtn8, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (stdFormServices().exportDetail)
                stdFormServices().exportDetail(*this);
            else
                notAvailable(QStringLiteral("Excel'e aktarma"));
        });
    });
    connect(LOGO, &QToolButton::clicked, this, [this] { LOGOClick(); });
    connect(SBHelp, &QToolButton::clicked, this, [this] { ShowHelp(objectName()); });
    connect(LogImage, &QToolButton::clicked, this, [this] { guarded([&] { openChangeLogCommand(); }); });
}

void TFStdAdo::openChangeLogCommand() {
    // The change-log list shows the view LOGLISTESI, whose table column is TABLOADI.
    const QString filter = QStringLiteral("KAYITNO=") + QuoteSQL(firstFieldText()) +
                           QStringLiteral(" AND [TABLOADI]=") + QuoteSQL(tDBG->TableNameFind());
    OpenChangeLog(filter);
}

void TFStdAdo::openRightsCommand() {
    if (!AskMasterPassword()) return;
    if (stdFormServices().openRights)
        stdFormServices().openRights(RightsFilter(caption()));
    else
        notAvailable(QStringLiteral("Yetki tanımları"));
}

void TFStdAdo::openReportDesignerCommand() {
    if (!AskSystemPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi"))) return;
    if (stdFormServices().openReportDesigner)
        stdFormServices().openReportDesigner(tDBG->commandText);
    else
        notAvailable(QStringLiteral("Rapor tasarımı"));
}

void TFStdAdo::openPhoneBookCommand() {
    if (stdFormServices().openPhoneBook)
        stdFormServices().openPhoneBook();
    else
        notAvailable(QStringLiteral("Telefon rehberi"));
}

void TFStdAdo::saveColumnDesign() {
    if (FSDM->ReadConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"),
                         QStringLiteral("0")) == QLatin1String("1") &&
        !AskSystemPassword(QStringLiteral("Sistem Şifresi")))
        return;
    FormDefinition def(objectName(), caption());
    QList<DefinitionColumn> shown;
    const TDBGrid* grid = PC->currentWidget() == TSD ? DBD : DBG;
    for (int i = 0; i < grid->dataModel()->columnCount(); ++i) {
        DefinitionColumn c;
        c.field = grid->dataModel()->column(i).field;
        c.title = grid->dataModel()->headerData(i, Qt::Horizontal).toString();
        c.width = grid->horizontalHeader()->sectionSize(i);
        shown << c;
    }
    if (grid == DBD)
        def.saveColumns(QString::fromLatin1(kDetailColumns), shown, 20);
    else
        def.saveColumns(QString::fromLatin1(kListColumns), shown, 10);
    AlanlariOku();
}

void TFStdAdo::buildPopupMenu() {
    PupM = new QMenu(this);
    PupM->setObjectName(QStringLiteral("PupM"));
    const auto item = [this](const QString& text, auto&& action) {
        QAction* a = PupM->addAction(text);
        connect(a, &QAction::triggered, this, [this, action] { guarded([&] { action(); }); });
        return a;
    };
    const auto rights = [this] { openRightsCommand(); };
    const auto designer = [this] { openReportDesignerCommand(); };
    item(QStringLiteral("Kayıt Tarihçesi (Log)"), [this] { openChangeLogCommand(); });
    item(QStringLiteral("Tüm Kayıtları Seçili Yap"), [this] {
        if (tDBG->isEmpty()) return;
        DBG->selectRows(tDBG->recNo(), tDBG->recordCount() - 1);
        tDBG->last();
    });
    item(QStringLiteral("Yetki Tanımları"), rights);
    item(QStringLiteral("Rapor Tasarımı"), designer);
    item(QStringLiteral("Telefon Rehberi"), [this] { openPhoneBookCommand(); });
    QAction* calc = item(QStringLiteral("Hesap Makinesi"), [] {
        const QString program =
            FSDM->ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Hesap Makinesi Programı"),
                             QStringLiteral("gnome-calculator"));
        if (!QProcess::startDetached(program, {}))
            FSDM->ShowInfo(QStringLiteral("Hesap makinesi başlatılamadı: ") + program);
    });
    calc->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    const auto openDesignFile = [this](DesignFile file) {
        if (designFileNeedsPassword(file) && !AskSystemPassword(QStringLiteral("Sistem Şifresi"))) return;
        openWithDesktop(designFilePath(file, objectName(), caption()));
    };
    item(QStringLiteral("Dil Tasarımı"), [openDesignFile] { openDesignFile(DesignFile::Language); });
    PupM->addSeparator();
    item(QStringLiteral("Form Tasarım Dosyasını Aç"),
         [openDesignFile] { openDesignFile(DesignFile::Definition); });
    item(QStringLiteral("Form Tasarımını Kaydet"), [this] { saveColumnDesign(); });
    item(QStringLiteral("Formda Gözükecek Alanları Seç"), [this] {
        if (!AskSystemPassword(QStringLiteral("Sistem Şifresi"))) return;
        FormDefinition def(objectName(), caption());
        QStringList fields;
        for (const TField* f : tDBG->fields())
            fields << f->fieldName();
        const auto labelOf = [this](const QString& name) {
            const TField* f = tDBG->findField(name);
            return f ? f->label() : name;
        };
        if (ChooseListColumns(def, fields, DBG->width(), labelOf)) AlanlariOku();
    });
    PupM->addSeparator();
    item(QStringLiteral("Liste Çıktısı Dizaynını Göster"),
         [openDesignFile] { openDesignFile(DesignFile::ListLayout); });
    item(QStringLiteral("Kayıt Yaz Formu Dizaynı"),
         [openDesignFile] { openDesignFile(DesignFile::RecordLayout); });
    item(QStringLiteral("Detay Listesi Rapor Dizaynı"),
         [openDesignFile] { openDesignFile(DesignFile::DetailListLayout); });
    item(QStringLiteral("Detay Listesi Kayıt Yaz Formu "),
         [openDesignFile] { openDesignFile(DesignFile::DetailRecordLayout); });
    item(QStringLiteral("Liste Çıktısını Otomaik Dizayn Et"), [this] {
        if (stdFormServices().redesignListLayout)
            stdFormServices().redesignListLayout(*this);
        else
            notAvailable(QStringLiteral("Liste çıktısı dizaynı"));
    });
    connect(GuvenlikImage, &QToolButton::clicked, this, [this, rights] { guarded(rights); });
    connect(RapImg, &QToolButton::clicked, this, [this, designer] { guarded(designer); });
}

void TFStdAdo::notAvailable(const QString& command) { FSDM->ShowInfo(notAvailableText(command)); }

// --- definition file --------------------------------------------------------------------------

QList<DesignedColumn> TFStdAdo::designedColumns() const {
    QList<DesignedColumn> designed;
    for (TField* f : tDBG->fields()) {
        if (!f->visible) continue;
        DesignedColumn c;
        c.field = f->fieldName();
        c.title = f->label();
        int chars = f->displayWidth > 0 ? f->displayWidth : std::min(f->size(), 30);
        if (isDateType(f->dataType())) chars = std::max(chars, 10); // room for dd.mm.yyyy
        chars = std::max(chars, int(c.title.size()));
        c.width = std::clamp(DBG->fontMetrics().averageCharWidth() * chars + 12, 40, 300);
        c.required = f->required;
        designed << c;
    }
    return designed;
}

FormSettings TFStdAdo::readFormSettings() {
    FormDefinition def(objectName(), caption());
    if (def.needsColumns()) def.fillColumns(designedColumns());
    return def.read(caption(), dsDBD != nullptr);
}

void TFStdAdo::AlanlariOku() {
    // The fields must be known: a closed dataset is opened without rows.
    const bool opened = !tDBG->active() && tDBG->fieldCount() == 0;
    const QString savedFilter = tDBG->eFilter;
    const QString savedCommand = tDBG->commandText;
    if (opened) {
        tDBG->eFilter = QStringLiteral("1=0");
        if (!tDBG->eNotClrCT) tDBG->commandText.clear();
        try {
            tDBG->open();
        } catch (const Error& err) {
            // A missing or broken table: opening the list asks whether to repair it.
            if (FSDM) FSDM->ShowStatus(err.message());
        }
    }
    struct Restore {
        TFStdAdo* f;
        bool opened;
        QString filter, command;
        ~Restore() {
            if (!opened) return;
            f->tDBG->close();
            f->tDBG->eFilter = filter;
            f->tDBG->commandText = command;
        }
    } restore{this, opened, savedFilter, savedCommand};

    const FormSettings s = readFormSettings();
    DateFilterActive = s.dateFilter;
    DateField = s.dateField.isEmpty() ? QStringLiteral("TARIH") : s.dateField;
    DateFieldHasTime = s.dateFieldHasTime;
    cbTarihFiltreVar->setVisible(DateFilterActive);
    MandatoryFields = s.mandatory;
    ListTitle = s.listTitle;
    CardTitle = s.cardTitle;
    DetailTitle = s.detailTitle;

    QList<TDDSetModel::Column> columns;
    for (const DefinitionColumn& c : s.columns) {
        TDDSetModel::Column col;
        col.field = c.field;
        col.title = c.title;
        if (const TField* f = tDBG->findField(c.field)) {
            if (f->kind() == FieldKind::Lookup) col.colour = kLookupColour;
            if (f->kind() == FieldKind::Calculated) col.colour = kCalcColour;
        }
        columns << col;
    }
    m_columnWidths.clear();
    for (const DefinitionColumn& c : s.columns)
        m_columnWidths << c.width;
    DBG->setColumns(columns);
    applyColumnWidths();
    DBG->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:#800000;color:white;font-weight:bold;}"));
    m_sortField.clear();
    DBG->setEditable(!s.listReadOnly);
    BtnDetay->setEnabled(dsDBD != nullptr);

    // Tabs.
    TabField = s.tabs.field;
    QStringList captions = s.tabs.captions;
    if (!TabField.isEmpty() && !s.tabs.sql.isEmpty()) {
        captions.clear();
        try {
            BusyScope busy;
            std::unique_ptr<TDDSet> q;
            if (FSDM->OpenNewQuery(q, s.tabs.sql) && q) {
                QStringList values;
                for (int r = 0; r < q->recordCount(); ++r)
                    values << variantText(q->valueAt(r, 0));
                if (!values.isEmpty()) captions = tabCaptionsFromValues(values);
            }
        } catch (const Error&) {
            captions.clear();
        }
    }
    rebuildTabs(TabField.isEmpty() ? QStringList() : captions, s.tabs.width);
    rebuildFilterBoxes();

    // The detail grids take their columns from their own sections.
    FormDefinition def(objectName(), caption());
    if (dsDBD && dsDBD->dataSet()) {
        DBD->setDataSet(dsDBD->dataSet());
        readDetailColumns(def, DBD, *dsDBD->dataSet(), QStringLiteral("Detay Alanlar"),
                          QStringLiteral("navy"));
        DBD->setEditable(!s.detailReadOnly);
    }
    if (dsRDBD && dsRDBD->dataSet()) {
        RDBD->setDataSet(dsRDBD->dataSet());
        // Detail rows of the record are typed into the grid itself.
        RDBD->setEditable(true);
        readDetailColumns(def, RDBD, *dsRDBD->dataSet(), QStringLiteral("Record Form Detay Alanlar"),
                          QStringLiteral("blue"));
        const RecordDetailParams p = def.recordDetailParams();
        RDBD->setEllipsisColumn(RDBD->dataModel()->columnOfField(p.editButtonColumn));
        AutoOpenColumn = p.autoOpenColumn;
    }
}

// A detail grid's columns: the section is filled from the dataset's fields when empty (the
// dataset is opened for that and left as it was), then the grid shows the section's columns.
void TFStdAdo::readDetailColumns(FormDefinition& def, TDBGrid* grid, TDDSet& ds, const QString& section,
                                 const QString& titleColour) {
    if (def.columns(section).isEmpty()) {
        const bool wasOpen = ds.active();
        try {
            if (!wasOpen) ds.open();
        } catch (const Error& e) {
            if (FSDM) FSDM->ShowStatus(e.message());
        }
        QList<DesignedColumn> designed;
        for (TField* f : ds.fields())
            if (f->visible) designed.append({f->fieldName(), f->label(), kDefaultColumnWidth, false});
        if (!wasOpen) ds.close();
        if (!designed.isEmpty()) def.fillSection(section, designed);
    }
    if (!showColumns(*grid, def.columns(section))) return;
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:%1;color:white;font-family:Arial;font-size:9pt;}")
            .arg(titleColour));
}

bool TFStdAdo::showColumns(TDBGrid& grid, const QList<DefinitionColumn>& columns) {
    QList<TDDSetModel::Column> shown;
    QList<int> widths;
    for (const DefinitionColumn& c : columns) {
        TDDSetModel::Column col;
        col.field = c.field;
        col.title = c.title;
        shown << col;
        widths << c.width;
    }
    if (shown.isEmpty()) return false;
    if (&grid == RDBD) m_recordGridWidths = widths;
    if (&grid == DBD) m_detailGridWidths = widths;
    grid.setColumns(shown);
    resizeSections(grid, widths);
    return true;
}

void TFStdAdo::applyColumnWidths() { resizeSections(*DBG, m_columnWidths); }

void TFStdAdo::rebuildTabs(const QStringList& captions, int width) {
    const QSignalBlocker block(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    for (const QString& c : captions)
        TabG->addTab(c);
    TabG->setExpanding(false);
    if (width >= 2) TabG->setStyleSheet(QStringLiteral("QTabBar::tab{width:%1px;}").arg(width));
    TabG->setVisible(!captions.isEmpty());
}

void TFStdAdo::rebuildFilterBoxes() {
    qDeleteAll(m_filterBoxes);
    m_filterBoxes.clear();
    delete m_datePicker;
    m_datePicker = nullptr;
    const TDDSetModel* model = DBG->dataModel();
    for (int i = 0; i < model->columnCount(); ++i) {
        const QString field = model->column(i).field;
        auto* box = new QLineEdit(PFilter);
        box->setObjectName(field);
        box->setFrame(false);
        const TField* f = tDBG->findField(field);
        const bool enabled = f && (f->kind() == FieldKind::Data || f->kind() == FieldKind::Lookup);
        box->setEnabled(enabled);
        box->setStyleSheet(
            enabled ? QStringLiteral("QLineEdit{background:#FCFDC8;border:1px solid #D8D8A8;}")
                    : QStringLiteral("QLineEdit{background:palette(button);border:1px solid #D8D8A8;}"));
        if (enabled)
            box->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + field);
        if (f && (f->dataType() == FieldType::DateTime || f->dataType() == FieldType::Date) &&
            DBG->horizontalHeader()->sectionSize(i) > 55)
            box->setProperty("tag", kDateBoxTag);
        m_filterBoxes << box;
        box->show();
        if (FormModu == 0 && DateFilterActive && field.compare(DateField, Qt::CaseInsensitive) == 0) {
            box->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
            m_datePicker = new QDateEdit(QDate::currentDate(), PFilter);
            m_datePicker->setObjectName(QStringLiteral("dtp") + field);
            m_datePicker->setCalendarPopup(true);
            m_datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            connect(m_datePicker, &QDateEdit::dateChanged, this, [this, box](const QDate& d) {
                if (cbTarihFiltreVar->isChecked()) box->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
                guarded([&] { Filitrele(); });
            });
            m_datePicker->show();
        }
    }
    placeFilterBoxes();
}

void TFStdAdo::placeFilterBoxes() {
    if (!DBG || m_filterBoxes.isEmpty()) return;
    const QHeaderView* header = DBG->horizontalHeader();
    const int offset =
        DBG->frameWidth() + (DBG->verticalHeader()->isVisible() ? DBG->verticalHeader()->width() : 0);
    for (int i = 0; i < m_filterBoxes.size(); ++i) {
        QLineEdit* box = m_filterBoxes[i];
        if (i >= header->count()) {
            box->hide();
            continue;
        }
        const QRect r(offset + header->sectionViewportPosition(i), 5, header->sectionSize(i) - 1, 22);
        box->setGeometry(r);
        if (m_datePicker && m_datePicker->objectName() == QStringLiteral("dtp") + box->objectName())
            m_datePicker->setGeometry(r);
    }
}

QLineEdit* TFStdAdo::filterBox(const QString& field) const {
    for (QLineEdit* b : m_filterBoxes)
        if (b->objectName().compare(field, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

// --- showing and closing -----------------------------------------------------------------------

void TFStdAdo::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    guarded([&] { FormShow(); });
}

void TFStdAdo::FormShow() {
    BusyScope busy;
    if (objectName().isEmpty()) setObjectName(componentName(metaObject()->className()));
    FormModu = activePage() < 0 ? 0 : activePage();
    readWindowDefaults();
    qApp->installEventFilter(this);

    TabCondition.clear();
    BtnVazgec->setVisible(true);
    AlanlariOku();

    if (tDBG->active()) {
        DataSetWasOpen = true;
    } else {
        if (!tDBG->eNotClrCT && tDBG->eFilter != QLatin1String(" 1=1 ")) tDBG->commandText.clear();
        try {
            Filitrele();
        } catch (const Error& err) {
            const QString text = err.message();
            if (isConnectionFailure(text)) {
                FSDM->DB.close();
                FSDM->DB.open();
                FSDM->ShowStatus(QStringLiteral("Bağlantı Açılıp Kapatıldı"));
                Panel1->setStyleSheet(QStringLiteral("#Panel1{background:maroon;}"));
                tDBG->open();
            } else if (FSDM->AskYesNo(
                           text +
                           QStringLiteral(
                               " :  Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi ?"))) {
                FSDM->EnsureTableFields(*tDBG);
                AlanlariOku();
                Filitrele();
            }
        }
    }
    if (dsRDBD && dsRDBD->dataSet()) {
        RDBD->setVisible(true);
        if (FormModu == 1) {
            try {
                dsRDBD->dataSet()->open();
            } catch (const Error& err) {
                FSDM->ShowInfo(err.message() + QStringLiteral(" :  Table Açılamadı"));
            }
        }
    }
    removeEmptyPages();
    const int page = FormModu;
    PC->setCurrentIndex(std::clamp(page, 0, PC->count() - 1));
    if (FormModu == 0)
        EAra->setFocus();
    else if (FormModu == 1 && hasRecordPage())
        focusFirstControl(Panel3);
    else if (FormModu == 2)
        EAraD->setFocus();
    showPageTitle();
    if (FormModu == 2) BtnDetayClick();
    ApplyRights();

    if (!DBG->dataModel()->columns().isEmpty()) {
        const auto first = DBG->dataModel()->column(0);
        LBul->setText(first.field);
        BBul->setText((isEnglish() ? QStringLiteral("&Find ") : QStringLiteral("&Bul  ")) +
                      DBG->dataModel()->headerData(0, Qt::Horizontal).toString());
    }
    FSDM->NoteFormName(caption());
    if (isEnglish()) setCaption(QStringLiteral("TAVIO"));
    GuvenlikImage->setVisible(FSDM->SecurityOn);
    LogImage->setVisible(tDBG->connection && !tDBG->connection->eUserCode.isEmpty());
}

void TFStdAdo::readWindowDefaults() {
    FormDefinition def(objectName(), caption());
    if (def.readKey(QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"),
                    QStringLiteral("1")) == QLatin1String("2"))
        setWindowState(windowState() | Qt::WindowMaximized);
    ListLimit = def.readKey(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"),
                            FSDM ? FSDM->ListRecordLimit : ListLimit);
}

void TFStdAdo::removeEmptyPages() {
    if (!dsDBD && !m_detailPageRemoved) {
        PC->removeTab(PC->indexOf(TSD));
        m_detailPageRemoved = true;
    }
    bool content = false;
    for (QObject* o : Panel3->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != RDBD && w->objectName() != QLatin1String("SCB") &&
            w->objectName() != QLatin1String("PAltToplam"))
            content = true;
    }
    if (!content && !(dsRDBD && dsRDBD->dataSet()) && !m_recordPageRemoved) {
        PC->removeTab(PC->indexOf(TSR));
        m_recordPageRemoved = true;
    }
}

bool TFStdAdo::isConnectionFailure(const QString& message) {
    return message.contains(QStringLiteral("Bağlantı ")) ||
           message.toUpper().contains(QStringLiteral("CONNECTION"));
}

bool TFStdAdo::hasRecordPage() const { return PC->indexOf(TSR) >= 0; }

void TFStdAdo::closeEvent(QCloseEvent* e) {
    FormClose();
    TForm::closeEvent(e);
}

void TFStdAdo::FormClose() {
    qApp->removeEventFilter(this);
    try {
        if (tDBG->editing()) {
            try {
                tDBG->post();
            } catch (const Error& err) {
                FSDM->ShowInfo(err.message() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
                tDBG->cancel();
            }
        }
        if (!DataSetWasOpen) tDBG->close();
        FSDM->ShowStatus(QString());
        if (dsDBD && dsDBD->dataSet()) {
            if (dsDBD->dataSet()->editing()) dsDBD->dataSet()->cancel();
            dsDBD->dataSet()->close();
        }
    } catch (const Error& err) {
        FSDM->ShowInfo(err.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
}

void TFStdAdo::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    placeFilterBoxes();
}

// --- the list ----------------------------------------------------------------------------------

QString TFStdAdo::buildStatement() {
    const SqlDialect& dialect = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    ListStatement builder(dialect);
    builder.dateFilterActive = DateFilterActive;
    builder.dateField = DateField;
    builder.dateFieldHasTime = DateFieldHasTime;
    if (tDBG->findField(u"MADI2") && FSDM) builder.searchBothNames = searchBothNames();
    QList<ListStatement::Filter> filters;
    QStringList own;
    for (QLineEdit* box : m_filterBoxes) {
        const TField* f = box->text().isEmpty() ? nullptr : tDBG->findField(box->objectName());
        const QString condition = f ? ownFilterCondition(*f, box->text()) : QString();
        if (condition.isEmpty())
            filters << ListStatement::Filter{box->objectName(), box->text()};
        else
            own << condition;
    }
    const auto joined = [](const QStringList& parts) {
        QStringList used;
        for (const QString& p : parts)
            if (!p.trimmed().isEmpty()) used << p;
        return used.join(QStringLiteral(" AND "));
    };
    const auto r = builder.build(*tDBG, filters, m_sortField, joined(listConditions() + own),
                                 joined(fixedConditions()), ListLimit);
    ListCondition = r.where;
    tDBG->eTop = r.top;
    return r.sql;
}

bool TFStdAdo::searchBothNames() const {
    // Read once per form: every filter would otherwise ask the settings table again.
    if (m_searchBothNames < 0)
        m_searchBothNames =
            FSDM->ReadConfig(QStringLiteral("Onburo"),
                             QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                             QStringLiteral("1")) == QLatin1String("1");
    return m_searchBothNames == 1;
}

QStringList TFStdAdo::listConditions() const { return {TabCondition}; }

QString TFStdAdo::ownFilterCondition(const TField&, const QString&) const { return {}; }

QStringList TFStdAdo::fixedConditions() const { return {ExtraFilter}; }

void TFStdAdo::postList() {
    try {
        tDBG->post();
    } catch (const Error& err) {
        throw Error(QStringLiteral("Kayıt yapılamadı : ") + err.message());
    }
}

void TFStdAdo::Filitrele() {
    interaction().setBusy(true);
    struct Idle {
        ~Idle() { interaction().setBusy(false); }
    } idle;
    if (PC->currentIndex() == 0 && tDBG->editing() && tDBG->modified()) postList();
    if (tDBG->eTableName.isEmpty() && !tDBG->commandText.isEmpty()) {
        // A list of a statement of its own (the generic list) opens that statement as it is.
        if (!tDBG->active()) {
            tDBG->open();
            RecordNoShow();
        }
        return;
    }
    const QString previousTop = tDBG->eTop;
    const QString previousWhere = ListCondition;
    QString sql;
    try {
        sql = buildStatement();
    } catch (const Error&) {
        tDBG->eTop = previousTop;
        ListCondition = previousWhere;
        throw;
    }
    if (FSDM) FSDM->ShowStatus(sql);
    if (sql == tDBG->commandText && tDBG->active()) return;
    tDBG->close();
    tDBG->commandText = sql;
    tDBG->open();
    RecordNoShow();
}

void TFStdAdo::RecordNoShow() {
    LCount->setText(countLineText(tDBG->recordCount(), tDBG->eTop, isEnglish()));
}

void TFStdAdo::DBGTitleClick(int column) {
    TDDSetModel* model = DBG->dataModel();
    const TField* f = model->fieldAt(column);
    if (!f || !f->isData()) return;
    const bool wasSort = m_sortField.compare(f->fieldName(), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < model->columnCount(); ++i) {
        const QColor c = model->column(i).colour;
        if (c != kLookupColour && c != kCalcColour) model->setColumnColour(i, QColor());
    }
    if (wasSort) {
        m_sortField.clear();
    } else {
        m_sortField = f->fieldName();
        model->setColumnColour(column, kSortColour);
    }
    Filitrele();
}

void TFStdAdo::SBSilClick() {
    for (QLineEdit* box : m_filterBoxes)
        box->clear();
    Filitrele();
}

void TFStdAdo::TabGChange(int index) {
    if (index < 0) return;
    const SqlDialect& dialect = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    TabCondition = tabCondition(TabField, parseTabCaption(TabG->tabText(index)), dialect);
    Filitrele();
}

void TFStdAdo::cbTarihFiltreVarClick() {
    QLineEdit* box = filterBox(DateField);
    if (!DateFilterActive || !box) return;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (cbTarihFiltreVar->isChecked()) {
        if (m_datePicker) m_datePicker->show();
        const QDate d = parseUserDate(box->text());
        if (box->text().isEmpty() || !d.isValid()) {
            box->setText(today);
            if (m_datePicker) {
                const QSignalBlocker b(m_datePicker);
                m_datePicker->setDate(QDate::currentDate());
            }
            Filitrele();
        } else if (m_datePicker) {
            const QSignalBlocker b(m_datePicker);
            m_datePicker->setDate(d);
        }
    } else {
        if (m_datePicker) m_datePicker->hide();
        if (!box->text().isEmpty()) {
            box->clear();
            Filitrele();
        }
    }
}

void TFStdAdo::SBEkFilitreClick() {
    if (!AskSystemPassword(QStringLiteral("Ek Filitre Şifresi"))) return;
    const auto text = interaction().inputText(QStringLiteral("Ek Filitreyi Giriniz"),
                                              QStringLiteral("Ek Filitre"), ExtraFilter);
    if (!text || *text == ExtraFilter) return;
    // One expression by the dialect's own tokens that reads nothing the guard refuses (the
    // list's own table aside: the form shows it already, but never the password columns).
    TKestromDB* db = tDBG->connection ? tDBG->connection
                                      : (TDDSet::defaultConnection ? TDDSet::defaultConnection() : nullptr);
    if (!text->trimmed().isEmpty()) {
        StatementCheck check;
        if (db && !tDBG->eTableName.isEmpty()) {
            check = db->checkCondition(
                ListStatement::tableExpression(*tDBG), *text,
                StatementPolicy::readOnly().exceptTable(SqlDialect::unbracketed(tDBG->eTableName)));
        } else {
            check.why = TKestromDB::expressionFault(*text, db && !db->isSqlite());
            check.allowed = check.why.isEmpty();
        }
        if (check.forbiddenTable)
            throw Error(QStringLiteral("Ek filtre kullanıcı ve ayar tablolarını okuyamaz: ") + check.why);
        if (!check.allowed) throw Error(QStringLiteral("Ek filtre: ") + check.why);
    }
    const QString previous = ExtraFilter;
    ExtraFilter = *text;
    EkFilitre->setText(ExtraFilter);
    EkFilitre->setVisible(!ExtraFilter.isEmpty());
    try {
        Filitrele();
    } catch (const Error&) {
        ExtraFilter = previous;
        EkFilitre->setText(ExtraFilter);
        EkFilitre->setVisible(!ExtraFilter.isEmpty());
        throw;
    }
}

void TFStdAdo::Bul() {
    const QString field = LBul->text();
    const TField* f = tDBG->findField(field);
    if (!f) return;
    QVariant value = EAra->text();
    if (isDateType(f->dataType())) {
        const QString t = EAra->text();
        if (t.size() != 5 && t.size() != 10) return;
        const QDate d = t.size() == 10
                            ? parseUserDate(t)
                            : QDate::fromString(t + u'.' + QString::number(QDate::currentDate().year()),
                                                QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) throw Error(QStringLiteral("Tarihi Lütfen Tam Giriniz !"));
        value = QDateTime(d, QTime(0, 0));
    }
    DBG->clearSelection();
    if (tDBG->locate(field, {value}, true, !isDateType(f->dataType())))
        DBG->selectRows(tDBG->recNo(), tDBG->recNo());
}

void TFStdAdo::EAraChange() {
    bool ok = false;
    int most =
        FSDM ? FSDM->ReadConfig(QStringLiteral("Genel Tanimlar"),
                                QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
                                QStringLiteral("100"))
                   .toInt(&ok)
             : 100;
    if (!ok) most = 100;
    if (tDBG->recordCount() > most) return;
    if (EAra->text().isEmpty()) {
        DBG->clearSelection();
        tDBG->first();
        return;
    }
    Bul();
}

void TFStdAdo::ApplyRights() {
    if (!FSDM || !FSDM->SecurityOn) return;
    FSDM->ShowStatus(QStringLiteral("User : ") + FSDM->UserCode + QStringLiteral("    Form : ") + caption() +
                     QStringLiteral("  ve  ") + caption() + QStringLiteral(" Menu "));
    const FormRights r = StandardFormRights(FSDM->RightsCode, caption());
    NewRec->setEnabled(r.add);
    EditRec->setEnabled(r.edit);
    DeleteRec->setEnabled(r.remove);
    SelectRec->setEnabled(r.select);
    CloneRec->setEnabled(r.copy);
    PrintRec->setEnabled(r.print);
    Report->setEnabled(r.report);
    BtnDetay->setEnabled(r.detail && dsDBD);
    if (r.listReadOnly()) DBG->setEditable(false);
    const auto actions = StdMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setEnabled(r.menuItem(i + 1));
}

void TFStdAdo::LOGOClick() {
    QString text = tDBG->commandText;
    if (dsDBD && dsDBD->dataSet())
        text += (dsDBD->dataSet()->active() ? QStringLiteral("\nDetay : (Acık) ")
                                            : QStringLiteral("\nDetay : (Kapalı) ")) +
                dsDBD->dataSet()->commandText;
    FSDM->ShowInfo(text);
}

QString TFStdAdo::firstFieldText() const {
    if (!tDBG->active() || tDBG->isEmpty() || tDBG->fieldCount() == 0) return {};
    return tDBG->field(0).asString();
}

// --- pages ---------------------------------------------------------------------------------------

void TFStdAdo::showPageTitle() {
    QString title = ListTitle;
    if (PC->currentWidget() == TSR) title = CardTitle;
    if (PC->currentWidget() == TSD)
        title = expandFieldReferences(DetailTitle, [this](const QString& f) {
            const TField* field = tDBG->findField(f);
            return field ? field->displayText() : QString();
        });
    Panel1Caption->setText(title);
}

void TFStdAdo::PCChange() {
    BusyScope busy;
    if (dsDBD && dsDBD->dataSet()) {
        TDDSet* d = dsDBD->dataSet();
        if (PC->currentWidget() == TSD) {
            if (!d->active()) d->open();
            const TField* borc = d->findField(u"BORC");
            const TField* alacak = d->findField(u"ALACAK");
            try {
                if (borc && alacak) {
                    DBakiye->setText(BalanceText(*d, QStringLiteral("BORC"), QStringLiteral("ALACAK")));
                } else if (borc) {
                    double sum = 0;
                    for (int r = 0; r < d->recordCount(); ++r)
                        sum += variantFloat(d->valueAt(r, *borc));
                    DBakiye->setText(QStringLiteral("Bakiye : ") +
                                     QLocale(QLocale::Turkish).toString(sum, 'f', 2));
                }
            } catch (const Error&) {
                DBakiye->setText(QStringLiteral("Bakiye Hesaplanamadı "));
            }
            LCountD->setText(countLineText(d->recordCount(), {}, isEnglish()));
        } else {
            d->close();
        }
    }
    if (dsRDBD && dsRDBD->dataSet()) {
        if (PC->currentWidget() == TSR) dsRDBD->dataSet()->open();
    }
    showPageTitle();
}

void TFStdAdo::RecordShow() {
    RecordNoShow();
    if (!hasRecordPage()) {
        DBG->setFocus();
        return;
    }
    BtnVazgec->setVisible(true);
    PC->setCurrentWidget(TSR);
    PCChange();
    focusFirstControl(Panel3);
}

void TFStdAdo::BtnDetayClick() {
    if (!dsDBD || PC->indexOf(TSD) < 0) return;
    PC->setCurrentWidget(TSD);
    PCChange();
}

void TFStdAdo::BitBtn1Click() {
    if (FormModu == 2) {
        done(QDialog::Accepted);
        return;
    }
    PC->setCurrentWidget(TSG);
    PCChange();
}

// --- editing -------------------------------------------------------------------------------------

void TFStdAdo::setRecordButtonsEnabled(bool on) {
    for (QPushButton* b : {BtnKaydet, BitBtn10, KYaz, BitBtn22})
        b->setEnabled(on);
}

void TFStdAdo::NewRecClick() {
    if (tDBG->eAllowedUpdateKinds & TDDSet::ukInsert) tDBG->insert();
    RecordShow();
    if (hasRecordPage()) setRecordButtonsEnabled(true);
}

void TFStdAdo::EditRecClick() {
    if (!EditRec->isEnabled() || !tDBG->active() || tDBG->isEmpty()) return;
    if (tDBG->eAllowedUpdateKinds & TDDSet::ukModify) tDBG->edit();
    RecordShow();
}

void TFStdAdo::CloneRecClick() {
    if (!tDBG->active() || tDBG->isEmpty()) return;
    std::vector<std::pair<TField*, QVariant>> values;
    for (TField* f : tDBG->fields())
        if (copiedField(*f, f->index() == 0, true)) values.emplace_back(f, f->value());
    tDBG->insert();
    for (auto& [f, v] : values)
        f->setValue(v);
    RecordShow();
}

void TFStdAdo::KayitSil() {
    if (PC->currentWidget() != TSG || !(tDBG->eAllowedUpdateKinds & TDDSet::ukDelete) || tDBG->isEmpty())
        return;
    DBG->selectRows(tDBG->recNo(), tDBG->recNo());
    QList<int> rows = DBG->selectedRows();
    if (interaction().askYesNoCancel(QString::number(rows.size()) +
                                     QStringLiteral(" Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")) !=
        Answer::Yes)
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    try {
        for (int row : rows) {
            tDBG->setRecNo(row);
            tDBG->deleteRecord();
        }
    } catch (const Error& err) {
        RecordNoShow();
        throw Error(deleteFailureText(err.message()));
    }
    DBG->clearSelection();
    RecordNoShow();
}

void TFStdAdo::ZorunluAlanKontrol() {
    if (!isVisible()) return;
    for (const QString& name : MandatoryFields) {
        const TField* f = tDBG->findField(name);
        if (f && f->isNull()) throw Error(mandatoryMessage(name));
    }
}

void TFStdAdo::BtnKaydetClick() {
    ZorunluAlanKontrol();
    if (tDBG->editing()) postList();
    if (FormModu == 1) {
        SelectedValue = firstFieldText();
        if (!SaveAndNew) {
            done(QDialog::Accepted);
            return;
        }
    }
    PC->setCurrentWidget(TSG);
    PCChange();
    RecordNoShow();
}

void TFStdAdo::BtnVazgecClick() {
    if (dsRDBD && dsRDBD->dataSet() && dsRDBD->dataSet()->editing()) dsRDBD->dataSet()->cancel();
    if (tDBG->editing()) tDBG->cancel();
    if (FormModu == 1) {
        done(QDialog::Rejected);
        return;
    }
    PC->setCurrentWidget(TSG);
    PCChange();
    RecordNoShow();
}

void TFStdAdo::BitBtn10Click() {
    FormModu = 0;
    SaveAndNew = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{SaveAndNew};
    BtnKaydetClick();
    if (!tDBG->editing()) NewRecClick();
}

void TFStdAdo::KYazClick() {
    if (!tDBG->editing() && tDBG->active() && !tDBG->isEmpty()) tDBG->edit();
    const int mode = FormModu;
    FormModu = 0; // the print comes before closing a record-mode form
    try {
        BtnKaydetClick();
    } catch (...) {
        FormModu = mode;
        throw;
    }
    FormModu = mode;
    PrintRecClick();
    if (FormModu == 1) {
        SelectedValue = firstFieldText();
        done(QDialog::Accepted);
    }
}

void TFStdAdo::PrintRecClick() {
    if (!stdFormServices().printRecord) {
        notAvailable(QStringLiteral("Kayıt yazdırma"));
        return;
    }
    stdFormServices().printRecord(*this);
}

void TFStdAdo::ReportClick() {
    if (!stdFormServices().printList) {
        notAvailable(QStringLiteral("Liste yazdırma"));
        return;
    }
    stdFormServices().printList(*this);
}

// --- keyboard ------------------------------------------------------------------------------------

bool TFStdAdo::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && watched == RDBD && tDBG->state() == TDDSet::State::Insert) {
        // Detail rows refer to a saved master: the new master row is saved before they are entered.
        guarded([&] {
            try {
                ZorunluAlanKontrol();
                tDBG->post();
                tDBG->edit();
            } catch (const Error&) {
                focusPreviousChild();
                throw;
            }
        });
        return false;
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == PFilter && !m_filterBoxes.isEmpty()) {
        guarded([&] { SBSilClick(); });
        return true;
    }
    if (e->type() != QEvent::KeyPress) return TForm::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return TForm::eventFilter(watched, e);
    bool consumed = false;
    guarded([&] { consumed = handleKey(watched, static_cast<QKeyEvent*>(e)); });
    return consumed || TForm::eventFilter(watched, e);
}

bool TFStdAdo::handleKey(QObject* watched, QKeyEvent* key) {
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = key->key();
    if (k == Qt::Key_Delete && mods == Qt::ControlModifier) return true;
    if (k == Qt::Key_F11 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        openPhoneBookCommand();
        return true;
    }
    if (k == Qt::Key_Escape && !tDBG->editing()) {
        if (PC->currentWidget() == TSG || FormModu != 0) {
            close();
        } else {
            PC->setCurrentWidget(TSG);
            PCChange();
        }
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool filterBoxKey = box && m_filterBoxes.contains(box);
    if (filterBoxKey && box->property("tag").toInt() == kDateBoxTag &&
        (k == Qt::Key_Up || k == Qt::Key_Down)) {
        box->setText(stepDateText(box->text(), k == Qt::Key_Up ? -1 : 1, QDate::currentDate()));
        return true;
    }
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (auto* grid = qobject_cast<TDBGrid*>(watched);
        enter && mods == Qt::NoModifier && grid && isAncestorOf(grid) && !grid->isEditingCell()) {
        // Enter in a data grid moves on to the next column.
        grid->moveToNextColumn();
        if (PC->currentWidget() == TSG) RecordNoShow();
        return true;
    }
    if (enter && (filterBoxKey || (m_datePicker && watched == m_datePicker))) {
        if (watched == m_datePicker || !box->text().isEmpty()) {
            Filitrele();
            return true;
        }
        focusNextChild();
        return true;
    }
    if (watched == EAra) {
        if (enter) {
            if (!EAra->text().isEmpty()) Bul();
            return true;
        }
        if (k == Qt::Key_Up) {
            tDBG->prior();
            return true;
        }
        if (k == Qt::Key_Down) {
            tDBG->next();
            return true;
        }
    }
    if (k == Qt::Key_Insert && mods == Qt::ControlModifier && PC->currentWidget() == TSR) {
        BitBtn10Click();
        return true;
    }
    if (enter && mods == Qt::NoModifier && PC->currentWidget() == TSR &&
        (qobject_cast<QLineEdit*>(watched) || qobject_cast<QCheckBox*>(watched)) &&
        TSR->isAncestorOf(static_cast<QWidget*>(watched))) {
        // Enter moves on to the next control of the record page.
        focusNextChild();
        return true;
    }
    return false;
}

void TFStdAdo::keyPressEvent(QKeyEvent* e) {
    // Esc is the form's own (handled above); the dialog must not close on it by itself.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    TForm::keyPressEvent(e);
}

} // namespace tavio
