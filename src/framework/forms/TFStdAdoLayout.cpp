// The standard form's widgets: the title bar, the list, record and detail pages with their
// buttons, the pop-up menu of the list, and what each control starts.
#include "framework/forms/RightsDialogs.h"
#include "framework/forms/TFStdAdo.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/LookupColumns.h"
#include "framework/forms/NamedButton.h"
#include "framework/forms/StdFormRules.h"
#include "framework/forms/StdFormServices.h"
#include "framework/forms/TFAlanSec.h"
#include "framework/forms/TFHelp.h"
#include "framework/rights/Rights.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavio {

namespace {

// Shade for the odd-indexed rows of DBG and DBD; rows 1, 3, 5 (zero-based) get it, and rows 0, 2,
// 4 get an empty QColor. RDBD uses a pink shade of its own.
const QColor kEvenRow(0xE6, 0xE6, 0xE6);

// Flat, auto-raised tool button used for the title bar, the filter clear button and the
// extra-filter button. It gets an object name so the member can be found by the name it is
// declared under.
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

} // namespace

// The page order is list, record, then detail, matching FormModu's 0/1/2 numbering. connectGrids
// must come last because it reaches into all three grids and their selection models.
// buildPopupMenu is not called here, yet the list grid's context menu uses PupM, and GuvenlikImage
// and RapImg are only connected there. So it has to have run before the form is used.
void TFStdAdo::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    // The menu bar exists so its object name can be found, but it starts hidden. setMenuBar keeps
    // it above the title bar if it is shown.
    StdMenu->setVisible(false);
    root->setMenuBar(StdMenu);
    root->addWidget(buildTitleBar());

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // The user never switches pages through tabs. Code moves PC between the list, record and
    // detail pages.
    PC->tabBar()->hide();
    // Stretch 1 makes the pages take all the height the title bar leaves.
    root->addWidget(PC, 1);
    PC->addTab(buildListPage(), QStringLiteral("Liste"));
    PC->addTab(buildRecordPage(), QStringLiteral("Kayıt"));
    PC->addTab(buildDetailPage(), QStringLiteral("Detay"));
    connectGrids();
}

QWidget* TFStdAdo::buildTitleBar() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // The style sheet is scoped by object name, so only Panel1 gets the dark background and only
    // labels inside it turn white and bold.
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
    // The tool buttons need white text explicitly to stay readable on the dark bar.
    for (QToolButton* b : {LOGO, LogImage, GuvenlikImage, RapImg, SBHelp})
        b->setStyleSheet(QStringLiteral("color:white;"));
    titleRow->addWidget(LOGO);
    // The caption takes the spare width, which pushes the four buttons to the right edge.
    titleRow->addWidget(Panel1Caption, 1);
    titleRow->addWidget(LogImage);
    titleRow->addWidget(GuvenlikImage);
    titleRow->addWidget(RapImg);
    titleRow->addWidget(SBHelp);

    // LOGOClick and the help call run directly, while the change-log command runs wrapped in
    // guarded like most other handlers.
    connect(LOGO, &QToolButton::clicked, this, [this] { LOGOClick(); });
    // Help is looked up by the form's object name, so each descendant gets its own topic.
    connect(SBHelp, &QToolButton::clicked, this, [this] { ShowHelp(objectName()); });
    connect(LogImage, &QToolButton::clicked, this, [this] { guarded([&] { openChangeLogCommand(); }); });
    return Panel1;
}

// TSG is created without a parent; PC takes ownership of it when addTab adds it.
QWidget* TFStdAdo::buildListPage() {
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
    // The strip that holds the per-column filter boxes has a fixed height, so the grid below does
    // not move when boxes are rebuilt.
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
    // The grid shows tDBG from the start; the descendant supplies that dataset's table before the
    // form is shown.
    DBG->setDataSet(tDBG);
    // The grid's own title sorting is off, because title clicks go to DBGTitleClick through
    // titleClicked in connectGrids and that sorts through the statement.
    DBG->setSortOnTitleClick(false);
    DBG->setWheelMovesRecord(true);
    // A right-click raises customContextMenuRequested, which connectGrids turns into PupM's popup.
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    // Example: row 3 gives 3 % 2 == 1 and is painted kEvenRow, while row 4 gets QColor().
    DBG->dataModel()->rowColour = [](int row) { return row % 2 == 1 ? kEvenRow : QColor(); };
    p2->addWidget(DBG, 1);
    listLayout->addWidget(Panel2, 1);

    auto* GBALt = new QWidget(TSG);
    GBALt->setObjectName(QStringLiteral("GBALt"));
    auto* bottom = new QHBoxLayout(GBALt);
    bottom->setContentsMargins(2, 0, 2, 0);
    LBul = label(GBALt, "LBul");
    // LBul, EkFilitre and cbTarihFiltreVar start hidden; other code decides when they appear. The
    // date checkbox starts checked.
    LBul->hide();
    LCount = label(GBALt, "LCount");
    // Hovering the count tells the user to type % and filter to see every record.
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
    BBul = namedButton(GBALt, "BBul", QStringLiteral("&Bul"));
    SBEkFilitre = toolButton(GBALt, "SBEkFilitre", QStringLiteral("+"),
                             QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    // The count label takes the spare width, so the search controls sit at the right.
    bottom->addWidget(LCount, 1);
    bottom->addWidget(EkFilitre);
    bottom->addWidget(cbTarihFiltreVar);
    bottom->addWidget(EAra);
    bottom->addWidget(BBul);
    bottom->addWidget(SBEkFilitre);
    listLayout->addWidget(GBALt);

    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    // The tab filter sits under the list with its tabs facing down. It stays hidden until tabs are
    // built for it.
    TabG->setShape(QTabBar::RoundedSouth);
    TabG->hide();
    listLayout->addWidget(TabG);

    Panel4 = new QWidget(TSG);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* buttons = new QHBoxLayout(Panel4);
    buttons->setContentsMargins(2, 2, 2, 2);
    // Each button is added to the row as it is created, so this order is the left-to-right order
    // on screen.
    NewRec = namedButton(Panel4, buttons, "NewRec", QStringLiteral("&Ekle"));
    EditRec = namedButton(Panel4, buttons, "EditRec", QStringLiteral("&Yenile"));
    DeleteRec = namedButton(Panel4, buttons, "DeleteRec", QStringLiteral(" &Sil"));
    SelectRec = namedButton(Panel4, buttons, "SelectRec", QStringLiteral(" Se&ç"));
    CloneRec = namedButton(Panel4, buttons, "CloneRec", QStringLiteral("Ç&oğalt"));
    PrintRec = namedButton(Panel4, buttons, "PrintRec", QStringLiteral("Ya&z"));
    Report = namedButton(Panel4, buttons, "Report", QStringLiteral("&Listele"));
    BtnDetay = namedButton(Panel4, buttons, "BtnDetay", QStringLiteral("&Detay"));
    SelectRecBYKCHE = namedButton(Panel4, buttons, "SelectRecBYKCHE", QStringLiteral(" Se&Ç "));
    SelectRecBYKCHE->hide();
    btnFilitrele = namedButton(Panel4, buttons, "btnFilitrele", QStringLiteral("&Filtrele"));
    BtnPost = namedButton(Panel4, buttons, "BtnPost", QStringLiteral("Kapa&t"));
    listLayout->addWidget(Panel4);

    connect(SBSil, &QToolButton::clicked, this, [this] { guarded([&] { SBSilClick(); }); });
    connect(btnFilitrele, &QPushButton::clicked, this, [this] { guarded([&] { Filitrele(); }); });
    connect(SBEkFilitre, &QToolButton::clicked, this, [this] { guarded([&] { SBEkFilitreClick(); }); });
    connect(cbTarihFiltreVar, &QCheckBox::clicked, this,
            [this] { guarded([&] { cbTarihFiltreVarClick(); }); });
    connect(TabG, &QTabBar::currentChanged, this, [this](int i) { guarded([&] { TabGChange(i); }); });
    // textEdited fires only on the user's typing, not on setText, so clearing EAra from code does
    // not start EAraChange.
    connect(EAra, &QLineEdit::textEdited, this, [this] { guarded([&] { EAraChange(); }); });
    // Bul always takes the focus back to EAra, but an empty search box does not call Bul.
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
    // Both select buttons only move the focus to the list grid here.
    connect(SelectRec, &QPushButton::clicked, this, [this] { DBG->setFocus(); });
    connect(SelectRecBYKCHE, &QPushButton::clicked, this, [this] { DBG->setFocus(); });
    // Kapat closes the form, which goes through closeEvent.
    connect(BtnPost, &QPushButton::clicked, this, [this] { close(); });
    return TSG;
}

// TSR is parentless like TSG and is owned by PC once added.
QWidget* TFStdAdo::buildRecordPage() {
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
    // The record page's detail grid starts hidden. The stretch above it keeps it at the bottom of
    // Panel3.
    RDBD->hide();
    p3->addStretch();
    p3->addWidget(RDBD);
    // Panel3's own layout is left to descendants: they add their controls to it.
    centred->addStretch(1);
    centred->addWidget(Panel3, 0);
    centred->addStretch(1);
    // The centred row takes the page's height above the button row.
    recLayout->addLayout(centred, 1);
    auto* Panel5 = new QWidget(TSR);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* recButtons = new QHBoxLayout(Panel5);
    // The stretch right-aligns the record buttons. BitBtn22 (row delete) starts hidden among them.
    recButtons->addStretch();
    BitBtn22 = namedButton(Panel5, recButtons, "BitBtn22", QStringLiteral("Satır &Sil  "));
    BitBtn22->hide();
    KYaz = namedButton(Panel5, recButtons, "KYaz", QStringLiteral("Kaydet ve Ya&zdır"));
    BitBtn10 = namedButton(Panel5, recButtons, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
    BtnKaydet = namedButton(Panel5, recButtons, "BtnKaydet", QStringLiteral("&Kaydet"));
    BtnKaydet->setToolTip(QStringLiteral("Kaydı kaydeder"));
    BtnVazgec = namedButton(Panel5, recButtons, "BtnVazgec", QStringLiteral("&Vazgeç"));
    BtnVazgec->setToolTip(QStringLiteral("Kayıttaki değişiliklerin geri alınmasını sağlar"));
    recLayout->addWidget(Panel5);

    connect(BtnKaydet, &QPushButton::clicked, this, [this] { guarded([&] { BtnKaydetClick(); }); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { guarded([&] { BtnVazgecClick(); }); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn10Click(); }); });
    connect(KYaz, &QPushButton::clicked, this, [this] { guarded([&] { KYazClick(); }); });
    // Satır Sil deletes a row of the record page's detail grid, not the record itself.
    connect(BitBtn22, &QPushButton::clicked, this, [this] { guarded([&] { RecordRowDeleteClick(); }); });
    return TSR;
}

// TSD is parentless until PC adopts it.
QWidget* TFStdAdo::buildDetailPage() {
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
    // This find button is not kept in a member and gets no handler here.
    namedButton(GB1, gb, "SpeedButton2", QStringLiteral("&Bul"));
    detLayout->addWidget(GB1);
    auto* Panel8 = new QWidget(TSD);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    auto* det = new QHBoxLayout(Panel8);
    // Nine equal slots, each button centred in its own.
    const auto slot = [&](const char* name, const QString& text) {
        auto* b = namedButton(Panel8, det, name, text);
        det->setStretchFactor(b, 1);
        return b;
    };
    BtnAdd = slot("BtnAdd", QStringLiteral("&Ekle"));
    // BitBtn3 and BitBtn9 share the caption "&Yenile" but start different handlers:
    // DetailEditClick and DetailReloadClick.
    BitBtn3 = slot("BitBtn3", QStringLiteral("&Yenile"));
    BitBtn4 = slot("BitBtn4", QStringLiteral(" &Sil  "));
    // BitBtn5 (select) gets no handler here.
    BitBtn5 = slot("BitBtn5", QStringLiteral(" Se&ç "));
    BitBtn6 = slot("BitBtn6", QStringLiteral("Ç&oğalt"));
    BitBtn7 = slot("BitBtn7", QStringLiteral("Ya&zdır"));
    BitBtn9 = slot("BitBtn9", QStringLiteral("&Yenile"));
    BitBtn8 = slot("BitBtn8", QStringLiteral("&Excel"));
    BitBtn1 = slot("BitBtn1", QStringLiteral("&Kapat"));
    detLayout->addWidget(Panel8);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { guarded([&] { DetailAddClick(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([&] { DetailEditClick(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { guarded([&] { DetailDeleteClick(); }); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { guarded([&] { DetailCloneClick(); }); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { guarded([&] { DetailPrintClick(); }); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { guarded([&] { DetailExportClick(); }); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { guarded([&] { DetailReloadClick(); }); });
    // Activating a detail row runs DetailEditRow, which is separate from BitBtn3's
    // DetailEditClick.
    connect(DBD, &TDBGrid::rowActivated, this, [this](int) { guarded([&] { DetailEditRow(); }); });
    return TSD;
}

// Connects the three grids. The lookup editors are installed before any signal is connected.
void TFStdAdo::connectGrids() {
    for (TDBGrid* grid : {DBG, RDBD, DBD})
        installLookupEditors(*grid);
    // Entering a looked-up column opens its list where a choice is expected: the record-page
    // grid's "Otomatik Acilacak Kolon" while empty, any looked-up column of a list being edited.
    connect(RDBD->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Staying in the same column (moving between rows) does nothing. Example: with
                // AutoOpenColumn "STOK", entering column "stok" on an empty cell opens its list,
                // because the match ignores case. Entering it on a filled cell opens nothing.
                if (!current.isValid() || current.column() == previous.column() || AutoOpenColumn.isEmpty())
                    return;
                const TField* f = RDBD->dataModel()->fieldAt(current.column());
                if (f && f->fieldName().compare(AutoOpenColumn, Qt::CaseInsensitive) == 0 &&
                    current.data(Qt::DisplayRole).toString().isEmpty())
                    guarded([&] { openLookupList(*RDBD, current); });
            });
    connect(DBG->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // In the list, any move to another column while tDBG is being edited asks for that
                // column's lookup list.
                if (current.isValid() && current.column() != previous.column() && tDBG->editing())
                    guarded([&] { openLookupList(*DBG, current); });
            });
    // Only the column index is passed on; the clicked field is ignored.
    connect(DBG, &TDBGrid::titleClicked, this,
            [this](int column, TField*) { guarded([&] { DBGTitleClick(column); }); });
    // Double-clicking or activating a list row edits that record.
    connect(DBG, &TDBGrid::rowActivated, this, [this](int) { guarded([&] { EditRecClick(); }); });
    connect(DBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PupM->popup(DBG->viewport()->mapToGlobal(p)); });
    // The filter boxes follow the columns when a column is resized or the grid scrolls sideways.
    connect(DBG->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFilterBoxes(); });
    connect(DBG->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFilterBoxes(); });
    // Reopening the list keeps the widths of the definition file; so do the detail grids.
    connect(DBG->dataModel(), &TDDSetModel::columnsChanged, this, [this] { applyColumnWidths(); });
    connect(RDBD->dataModel(), &TDDSetModel::columnsChanged, this,
            [this] { resizeColumns(*RDBD, m_recordGridWidths); });
    connect(DBD->dataModel(), &TDDSetModel::columnsChanged, this,
            [this] { resizeColumns(*DBD, m_detailGridWidths); });
    // Date columns are typed through the date mask.
    for (TDBGrid* grid : {DBG, RDBD, DBD})
        connect(grid->dataModel(), &TDDSetModel::columnsChanged, this, [grid] {
            for (int c = 0; c < grid->dataModel()->columnCount(); ++c)
                if (TField* f = grid->dataModel()->fieldAt(c)) setDateEditMask(*f);
        });
    // Leaving a detail grid for another control of the form settles its unsaved row.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus going nowhere, coming from nowhere, or landing in another form's control settles
        // nothing.
        if (!old || !now || !ownsControl(now)) return;
        // A grid whose data source is still null is skipped. The row is settled only when focus
        // leaves the grid or its cell editor for something outside it. Example: editing a DBD cell
        // and then clicking BtnAdd asks, while clicking another DBD cell does not.
        for (auto [grid, source] : {std::pair{RDBD, dsRDBD}, std::pair{DBD, dsDBD}})
            if (source && (old == grid || grid->isAncestorOf(old)) && now != grid && !grid->isAncestorOf(now))
                guarded([&] { confirmDetailChanges(source->dataSet()); });
    });
    // The row indicator widens with the row count: the boxes follow it.
    connect(DBG->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { placeFilterBoxes(); });
}

// Builds the list's context menu and connects the title bar's rights and report buttons to the
// same commands.
void TFStdAdo::buildPopupMenu() {
    PupM = new QMenu(this);
    PupM->setObjectName(QStringLiteral("PupM"));
    // Each action's handler runs inside guarded. The action is copied into the connection, so the
    // local lambdas may go out of scope.
    const auto item = [this](const QString& text, auto&& action) {
        QAction* a = PupM->addAction(text);
        connect(a, &QAction::triggered, this, [this, action] { guarded([&] { action(); }); });
        return a;
    };
    // The rights and designer commands are shared by the menu and the title-bar buttons.
    const auto rights = [this] { openRightsCommand(); };
    const auto designer = [this] { openReportDesignerCommand(); };
    item(QStringLiteral("Kayıt Tarihçesi (Log)"), [this] { openChangeLogCommand(); });
    item(QStringLiteral("Tüm Kayıtları Seçili Yap"), [this] {
        // An empty list does nothing. Otherwise rows from recNo() to recordCount() - 1 are
        // selected and the dataset moves to its last record.
        if (tDBG->isEmpty()) return;
        DBG->selectRows(tDBG->recNo(), tDBG->recordCount() - 1);
        tDBG->last();
    });
    item(QStringLiteral("Yetki Tanımları"), rights);
    item(QStringLiteral("Rapor Tasarımı"), designer);
    item(QStringLiteral("Telefon Rehberi"), [this] { openPhoneBookCommand(); });
    // The form takes the key itself (handleKey); the menu shows it.
    QAction* calc = item(QStringLiteral("Hesap Makinesi"), [this] { openCalculatorCommand(); });
    // WidgetShortcut makes the action's own shortcut work only while the menu has focus.
    calc->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    calc->setShortcutContext(Qt::WidgetShortcut);
    const auto openDesignFile = [this](DesignFile file) {
        // When the file needs the system password and it is not given, nothing opens.
        if (designFileNeedsPassword(file) && !AskSystemPassword(QStringLiteral("Sistem Şifresi"))) return;
        // The file is found by its kind, the form's object name and its caption, then handed to
        // the desktop.
        openWithDesktop(designFilePath(file, objectName(), caption()));
    };
    item(QStringLiteral("Dil Tasarımı"), [openDesignFile] { openDesignFile(DesignFile::Language); });
    PupM->addSeparator();
    item(QStringLiteral("Form Tasarım Dosyasını Aç"),
         [openDesignFile] { openDesignFile(DesignFile::Definition); });
    item(QStringLiteral("Form Tasarımını Kaydet"), [this] { saveColumnDesign(); });
    // The chooser lists every field of tDBG in dataset order. Labels fall back to the field name
    // when the field is not found. The columns are re-read only when ChooseListColumns reports a
    // change.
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
    item(QStringLiteral("Liste Çıktısını Otomatik Dizayn Et"), [this] {
        // The automatic layout is an optional service hook; without it the user is told the
        // command is not available.
        if (stdFormServices().redesignListLayout)
            stdFormServices().redesignListLayout(*this);
        else
            notAvailable(QStringLiteral("Liste çıktısı dizaynı"));
    });
    // These buttons are connected here because the rights and designer lambdas live in this
    // function.
    connect(GuvenlikImage, &QToolButton::clicked, this, [this, rights] { guarded(rights); });
    connect(RapImg, &QToolButton::clicked, this, [this, designer] { guarded(designer); });
}

} // namespace tavio
