// The database-defined standard form's commands as actions, its tool, navigation, date and status
// bars.
#include "framework/forms/TFStdDev.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/DesignedFields.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormDesigner.h"
#include "framework/forms/ListStatement.h"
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

// A date box that may be empty: its lowest date stands for "no date".
QDateEdit* dateBox(QWidget* parent, const char* name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box->setCalendarPopup(true);
    box->setMinimumDate(QDate(1900, 1, 1));
    // The minimum date shows this special value text, a blank. Setting the box to 1.1.1900
    // therefore makes it look empty.
    box->setSpecialValueText(QStringLiteral(" "));
    // The box starts empty, on the minimum date that is shown as the blank.
    box->setDate(box->minimumDate());
    return box;
}

} // namespace

// The minimum date reads as an invalid QDate, so an empty box gives QDate() and any other date
// comes back unchanged. A box that holds 1.1.1900 reads the same as an empty one.
QDate TFStdDev::boxDate(const QDateEdit* box) {
    return box->date() == box->minimumDate() ? QDate() : box->date();
}

// The reverse of boxDate: an invalid date parks the box on its minimum, which shows blank. For
// example, setBoxDate(dtpSon, QDate()) empties the last-date box.
void TFStdDev::setBoxDate(QDateEdit* box, const QDate& d) {
    box->setDate(d.isValid() ? d : box->minimumDate());
}

// Creates an action owned by the form under the given object name. A handler runs through guarded,
// so an Error raised in it shows an error box and an Abort ends it silently.
QAction* TFStdDev::makeAction(const char* name, const QString& caption, void (TFStdDev::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    // A null handler leaves the action unconnected here; buildActions wires those through its own
    // on helper afterwards.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    // Added to the form so its shortcut fires while the form has focus, and listed in StdActList
    // so action() can find it by object name.
    addAction(a);
    StdActList << a;
    return a;
}

// Sets the display label of each listed field on the list dataset. Field names are read as Latin-1
// and titles as UTF-8, so Turkish letters in titles survive.
void TFStdDev::labelFields(std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& [field, title] : labels)
        tDBG->defineField(QString::fromLatin1(field)).displayLabel = QString::fromUtf8(title);
}

// A linear search of StdActList by object name: the first match wins, and an unknown name gives
// nullptr.
QAction* TFStdDev::action(const QString& name) const {
    for (QAction* a : StdActList)
        if (a->objectName() == name) return a;
    return nullptr;
}

// Builds every command once. Its object name is the key that action() looks up, and its caption is
// what the bars show. Commands given nullptr get their behaviour from the on calls further down.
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
    ADilTablo = makeAction("ADilTablo", QStringLiteral("Dil Çeviri Tablosu"), &TFStdDev::OpenLanguageTable);
    ATurkish = makeAction("ATurkish", QStringLiteral("Turkish"), nullptr);
    AEnglish = makeAction("AEnglish", QStringLiteral("English"), nullptr);
    AGerman = makeAction("AGerman", QStringLiteral("German"), nullptr);
    ARussian = makeAction("ARussian", QStringLiteral("Russian"), nullptr);
    AKaydetYeni = makeAction("AKaydetYeni", QStringLiteral("Kaydet Yeni"), &TFStdDev::BitBtn10Click);
    AFormKapat = makeAction("AFormKapat", QStringLiteral("Form Kapat"), nullptr);
    // Shares the Filitrele handler with AFilitre; this copy sits on the date bar.
    ATarihFilitre = makeAction("ATarihFilitre", QStringLiteral("&Filitrele  "), &TFStdDev::Filitrele);

    // Commands without a handler of their own.
    const auto on = [this](QAction* a, auto&& f) {
        // Wired like makeAction's handlers: f is copied into the slot and run under guarded.
        connect(a, &QAction::triggered, this, [this, f] { guarded([&] { f(); }); });
    };
    // close() runs through TForm::closeEvent, which takes a form shown as a tab out of its tab
    // instead of closing a window.
    on(Kapat, [this] { close(); });
    on(AFormKapat, [this] { close(); });
    // The four export commands share one handler, which tells the format apart by the command's
    // own object name.
    for (QAction* a : {AExceleGonder, ATextGonder, AHTMLGonder, AXMLGonder})
        on(a, [this, a] { exportList(a->objectName()); });
    on(ATumunuSec, [this] {
        // Skipped on an empty dataset, where the row range would run from 0 to -1.
        if (!tDBG->isEmpty()) DBG->selectRows(0, tDBG->recordCount() - 1);
    });
    on(ATumBirak, [this] { DBG->clearSelection(); });
    on(AOtoKolonGenis, [this] { DBG->resizeColumnsToContents(); });
    on(AEkranaSig, [this] {
        QHeaderView* h = DBG->horizontalHeader();
        // With no columns there is nothing to share out, and the division below would be by zero.
        if (h->count() == 0) return;
        // Shares the viewport width evenly, at least 30 pixels per column. 900 pixels over 6
        // columns gives 150 each. 400 pixels over 20 columns gives 20, which is raised to 30, so
        // the columns then run past the view.
        const int each = std::max(30, DBG->viewport()->width() / h->count());
        for (int i = 0; i < h->count(); ++i)
            h->resizeSection(i, each);
    });
    // Checkable, so each trigger flips the state that SetDesignMode receives.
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
        // With no selected rows, the current record is copied alone. A negative recNo, meaning no
        // current record, leaves the list empty, and the clipboard gets an empty text.
        if (rows.isEmpty() && tDBG->recNo() >= 0) rows << tDBG->recNo();
        // Each row becomes the model's text for every column joined by tabs; rows are joined by
        // newlines, with none after the last.
        for (int row : rows) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(row, c)).toString();
            lines << cells.join(u'\t');
        }
        QApplication::clipboard()->setText(lines.join(u'\n'));
    });
    // Each language command passes its own digit string to FSDM's TranslateCaptions for this form.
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

// Expects the form's layout to already be a QVBoxLayout: the stacked bars go in at its top and the
// status bar at its bottom, around whatever it already holds. Must run after buildActions, because
// the bars take the actions that it created.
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
    // Read-only: branches are chosen through the "..." button beside it, which runs ChooseBranches
    // under guarded.
    BESubeler->setReadOnly(true);
    BESubeler->setMaximumWidth(140);
    auto* subeButton = new QToolButton(PSube);
    subeButton->setObjectName(QStringLiteral("BESubelerButton"));
    subeButton->setText(QStringLiteral("..."));
    connect(subeButton, &QToolButton::clicked, this, [this] { guarded([&] { ChooseBranches(); }); });
    sube->addWidget(subeLabel);
    sube->addWidget(BESubeler);
    sube->addWidget(subeButton);
    // The QAction returned for the embedded widget is kept, because setting that action's
    // visibility is how a tool bar shows or hides a widget it holds.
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
    // Keeps the date range in order when the first date moves. A first date of 10.05 with a last
    // date of 01.05 pulls the last date up to 10.05. If either box is empty the check is skipped,
    // and changing the last date is not checked here.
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
    // BarNav gets the stretch, so BarStd keeps its natural width and the navigation bar takes the
    // rest of the row.
    line->addWidget(BarNav, 1);
    rows->addLayout(line);
    rows->addWidget(PStdT);
    // Index 0 puts the bars above everything the root layout already holds.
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
    // The info label stretches, while the state label keeps at least 90 pixels.
    SBar->addWidget(SBarInfo, 1);
    // Added last, so the status bar stays below all other content of the layout.
    root->addWidget(SBar);
}

} // namespace tavio
