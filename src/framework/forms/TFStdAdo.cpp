/*
 * Provides the standard data form over the dataset tDBG, which its grid DBG shows, with PC pages
 * for the list (TSG), the record (TSR with Panel3 and the record-detail grid RDBD) and the detail
 * (TSD with DBD). FormShow runs once, on the first show: it picks the page from FormModu (0 list,
 * 1 record, 2 detail), opens the data through Filitrele with a reconnect fallback, removes empty
 * pages and applies rights. PCChange runs after each page switch; it opens detail datasets when
 * their page is entered, and confirms and closes them when it is left. Keys pass through an
 * application-wide event filter, limited by ownsControl to this form's widgets.
 */
#include "framework/forms/TFStdAdo.h"

#include "framework/data/AmountWords.h"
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
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Interaction.h"

#include <QAbstractItemView>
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
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavio {

// Static and shared by every TFStdAdo; readWindowDefaults overwrites it for each form from its
// definition, falling back to FSDM->ListRecordLimit or to the previous value.
QString TFStdAdo::ListLimit = QStringLiteral("1000");
// Static; in record mode it receives the first field's text of the saved record before the form
// closes with Accepted, so the caller can read it.
QString TFStdAdo::SelectedValue;

namespace {

// Focus on the first control of a panel that takes focus by Tab.
void focusFirstControl(QWidget* panel) {
    // Takes the first match in findChildren order, which need not be the tab order.
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->isVisibleTo(panel) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus();
            return;
        }
}

} // namespace

// Any language other than TURKISH, in any letter case, counts as English; without a session the
// form is Turkish.
bool TFStdAdo::isEnglish() { return FSDM && FSDM->Language.compare(u"TURKISH", Qt::CaseInsensitive) != 0; }

void TFStdAdo::resizeColumns(TDBGrid& grid, const QList<int>& widths) {
    // Extra widths or extra sections are ignored; for example, five widths on a three-column
    // header size only the first three sections.
    for (int i = 0; i < widths.size() && i < grid.horizontalHeader()->count(); ++i)
        grid.horizontalHeader()->resizeSection(i, widths[i]);
}

// --- creation ---------------------------------------------------------------------------------

TFStdAdo::TFStdAdo(QWidget* parent) : TForm(parent, Kind::Standard) {
    // The form owns its default dataset, and tDBG starts out pointing at it.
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
    // FormShow installed this filter on the whole application, so it must be removed before the
    // form's members are destroyed.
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
// Filters the log by the first field's text as the record number and by the dataset's table name,
// with both values quoted through QuoteSQL.
void TFStdAdo::openChangeLogCommand() {
    // The change-log list shows the view LOGLISTESI, whose table column is TABLOADI.
    const QString filter = QStringLiteral("KAYITNO=") + QuoteSQL(firstFieldText()) +
                           QStringLiteral(" AND [TABLOADI]=") + QuoteSQL(tDBG->TableNameFind());
    OpenChangeLog(filter);
}

void TFStdAdo::openRightsCommand() {
    // The rights editor opens only after the master password is given.
    if (!AskMasterPassword()) return;
    if (stdFormServices().openRights)
        stdFormServices().openRights(RightsFilter(caption()), opensBandedRights());
    else
        notAvailable(QStringLiteral("Yetki tanımları"));
}

void TFStdAdo::openReportDesignerCommand() {
    // The workbench asks its own password ("Rapor Tasarıma Giriş Şifresi").
    if (stdFormServices().openReportDesigner)
        stdFormServices().openReportDesigner(tDBG->commandText);
    else
        notAvailable(QStringLiteral("Rapor tasarımı"));
}

void TFStdAdo::openCalculatorCommand() {
    const QString program =
        FSDM->ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Hesap Makinesi Programı"),
                         QStringLiteral("gnome-calculator"));
    // The program name comes from the config (default gnome-calculator) and is started with no
    // arguments; if the start fails, a message is shown.
    if (!QProcess::startDetached(program, {}))
        FSDM->ShowInfo(QStringLiteral("Hesap makinesi başlatılamadı: ") + program);
}

void TFStdAdo::openPhoneBookCommand() {
    if (stdFormServices().openPhoneBook)
        stdFormServices().openPhoneBook();
    else
        notAvailable(QStringLiteral("Telefon rehberi"));
}

void TFStdAdo::saveColumnDesign() {
    // When the config asks for it, saving requires the system password; if it is refused, nothing
    // is saved.
    if (FSDM->ReadConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"),
                         QStringLiteral("0")) == QLatin1String("1") &&
        !AskSystemPassword(QStringLiteral("Sistem Şifresi")))
        return;
    FormDefinition def(objectName(), caption());
    QList<DefinitionColumn> shown;
    const bool recordGrid = PC->currentWidget() == TSR && dsRDBD && dsRDBD->dataSet();
    // Saves the grid of the current page: DBD on the detail page, RDBD on the record page when it
    // has a dataset, otherwise the list grid DBG.
    const TDBGrid* grid = PC->currentWidget() == TSD ? DBD : recordGrid ? RDBD : DBG;
    for (int i = 0; i < grid->dataModel()->columnCount(); ++i) {
        DefinitionColumn c;
        c.field = grid->dataModel()->column(i).field;
        c.title = grid->dataModel()->headerData(i, Qt::Horizontal).toString();
        c.width = grid->horizontalHeader()->sectionSize(i);
        shown << c;
    }
    // Each grid's columns go under their own definition key.
    if (grid == DBD)
        def.saveColumns(QString::fromLatin1(kDetailColumns), shown, 20);
    else if (grid == RDBD)
        def.saveColumns(QString::fromLatin1(kRecordDetailColumns), shown, 20);
    else
        def.saveColumns(QString::fromLatin1(kListColumns), shown, 10);
    AlanlariOku();
}
void TFStdAdo::notAvailable(const QString& command) { FSDM->ShowInfo(notAvailableText(command)); }

// --- showing and closing -----------------------------------------------------------------------

void TFStdAdo::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // m_shown limits FormShow to the first show of the form, unlike TFSimple, which runs it on
    // every show.
    if (m_shown) return;
    m_shown = true;
    guarded([&] { FormShow(); });
}

void TFStdAdo::FormShow() {
    BusyScope busy;
    // An unnamed form is named after its class, because the definition keys and the help lookup
    // use objectName().
    if (objectName().isEmpty()) setObjectName(componentName(metaObject()->className()));
    // A negative activePage means list mode 0.
    FormModu = activePage() < 0 ? 0 : activePage();
    readWindowDefaults();
    qApp->installEventFilter(this);

    TabCondition.clear();
    BtnVazgec->setVisible(true);
    AlanlariOku();

    // If the caller opened the dataset beforehand, DataSetWasOpen makes FormClose leave it open.
    if (tDBG->active()) {
        DataSetWasOpen = true;
    } else {
        // commandText is cleared so that Filitrele builds the statement again, except when
        // eNotClrCT is set or eFilter is exactly " 1=1 ".
        if (!tDBG->eNotClrCT && tDBG->eFilter != QLatin1String(" 1=1 ")) tDBG->commandText.clear();
        try {
            Filitrele();
        } catch (const Error& err) {
            const QString text = err.message();
            // A connection error reconnects the database, colors the bottom panel maroon and opens
            // the dataset directly; other errors offer to repair the table fields and filter
            // again, and a second failure is thrown to guarded().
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
    // The record-detail grid is shown only when dsRDBD has a dataset; its open state is remembered
    // so that later closes leave a caller-opened dataset open.
    if (dsRDBD && dsRDBD->dataSet()) {
        RDBD->setVisible(true);
        BitBtn22->setVisible(true);
        m_recordDetailWasOpen = dsRDBD->dataSet()->active();
        // The record detail is opened here only in record mode; in other modes PCChange opens it
        // when TSR is entered.
        if (FormModu == 1) {
            try {
                dsRDBD->dataSet()->open();
            } catch (const Error& err) {
                FSDM->ShowInfo(err.message() + QStringLiteral(" :  Table Açılamadı"));
            }
        }
    }
    // Pages are removed before one is selected, and the clamp maps a mode onto the remaining
    // pages: with two pages left, FormModu 2 gives index 1.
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
    // Detail mode also goes through BtnDetayClick, which opens the detail dataset by way of
    // PCChange.
    if (FormModu == 2) BtnDetayClick();
    ApplyRights();

    // The find controls follow the grid's first column; for a header "Kodu" the Turkish button
    // reads "&Bul  Kodu".
    if (!DBG->dataModel()->columns().isEmpty()) {
        const auto first = DBG->dataModel()->column(0);
        LBul->setText(first.field);
        BBul->setText((isEnglish() ? QStringLiteral("&Find ") : QStringLiteral("&Bul  ")) +
                      DBG->dataModel()->headerData(0, Qt::Horizontal).toString());
    }
    FSDM->NoteFormName(caption());
    // NoteFormName above has already recorded the original caption before English sessions replace
    // it.
    if (isEnglish()) setCaption(QStringLiteral("TAVIO"));
    GuvenlikImage->setVisible(FSDM->SecurityOn);
    // The log icon appears only when the dataset's connection has a user code.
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
    // The flags keep the tabs from being removed twice.
    if (!dsDBD && !m_detailPageRemoved) {
        PC->removeTab(PC->indexOf(TSD));
        m_detailPageRemoved = true;
    }
    bool content = false;
    // Only direct children count, and RDBD, SCB and PAltToplam are not content; a record page with
    // nothing else and no record-detail dataset is removed.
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
    // Matches the Turkish word with its trailing space exactly, or CONNECTION in any letter case.
    return message.contains(QStringLiteral("Bağlantı ")) ||
           message.toUpper().contains(QStringLiteral("CONNECTION"));
}

bool TFStdAdo::hasRecordPage() const { return PC->indexOf(TSR) >= 0; }

void TFStdAdo::closeEvent(QCloseEvent* e) {
    FormClose();
    TForm::closeEvent(e);
}

// Order matters: a pending edit is posted (or cancelled if posting fails, since the form closes
// anyway), the list dataset is closed only if FormShow opened it, then detail edits are resolved;
// any Error is reported and the close goes on.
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
            confirmDetailChanges(dsDBD->dataSet());
            dsDBD->dataSet()->close();
        }
        if (dsRDBD && dsRDBD->dataSet()) {
            confirmDetailChanges(dsRDBD->dataSet());
            // The record detail stays open if it was already open when the form was shown.
            if (!m_recordDetailWasOpen) dsRDBD->dataSet()->close();
        }
    } catch (const Error& err) {
        FSDM->ShowInfo(err.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
}

void TFStdAdo::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    placeFilterBoxes();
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
            // With both BORC and ALACAK, BalanceText computes the balance; with only BORC, the sum
            // of all rows is shown in Turkish format, for example 1234.5 as "1.234,50"; with
            // neither, DBakiye keeps its text.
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
            // Leaving the detail page resolves unsaved edits and closes the dataset, so it is
            // fetched again on the next visit.
            confirmDetailChanges(d);
            d->close();
        }
    }
    if (TDDSet* r = dsRDBD ? dsRDBD->dataSet() : nullptr) {
        if (PC->currentWidget() == TSR) {
            r->open();
        } else {
            confirmDetailChanges(r);
            if (!m_recordDetailWasOpen) r->close();
        }
    }
    showPageTitle();
}

void TFStdAdo::RecordShow() {
    // Without a record page the list stays in view and the grid takes the focus.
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
    // Does nothing when there is no detail source or the detail page was removed.
    if (!dsDBD || PC->indexOf(TSD) < 0) return;
    PC->setCurrentWidget(TSD);
    PCChange();
}

void TFStdAdo::BitBtn1Click() {
    // Asked while the detail rows are still in view.
    confirmDetailChanges(detailDataSet());
    // In detail mode, leaving the detail closes the form as accepted instead of returning to the
    // list.
    if (FormModu == 2) {
        done(QDialog::Accepted);
        return;
    }
    PC->setCurrentWidget(TSG);
    PCChange();
}

// --- detail page -----------------------------------------------------------------------------------

void TFStdAdo::confirmDetailChanges(TDDSet* detail) {
    // When not editing, nothing happens; a modified row is posted only if the user agrees, and
    // every other editing state is cancelled.
    if (!detail || !detail->editing()) return;
    if (detail->modified() &&
        FSDM->AskYesNo(QStringLiteral("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        detail->post();
    else
        detail->cancel();
}

// The current detail dataset, when the form has one.
TDDSet* TFStdAdo::detailDataSet() const { return dsDBD ? dsDBD->dataSet() : nullptr; }

void TFStdAdo::DetailAddClick() {
    if (TDDSet* d = detailDataSet()) {
        d->append();
        DBD->setFocus();
    }
}

void TFStdAdo::DetailEditClick() {
    if (TDDSet* d = detailDataSet()) d->edit();
}

void TFStdAdo::DetailEditRow() {
    TDDSet* d = detailDataSet();
    if (d && d->active() && !d->isEmpty() && !d->editing()) d->edit();
}

void TFStdAdo::DetailDeleteClick() {
    TDDSet* d = detailDataSet();
    if (!d || !d->active() || d->isEmpty()) return;
    DBD->selectRows(d->recNo(), d->recNo());
    QList<int> rows = DBD->selectedRows();
    if (interaction().askYesNoCancel(QString::number(rows.size()) +
                                     QStringLiteral(" Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")) !=
        Answer::Yes)
        return;
    // Deleting from the highest row down keeps the pending row numbers valid: rows 2 and 5 are
    // deleted as 5, then 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        d->setRecNo(row);
        d->deleteRecord();
    }
    LCountD->setText(countLineText(d->recordCount(), {}, isEnglish()));
}

void TFStdAdo::DetailCloneClick() {
    // The current detail row again; keys named ID are copied here too.
    TDDSet* d = detailDataSet();
    if (!d || !d->active() || d->isEmpty()) return;
    std::vector<std::pair<TField*, QVariant>> values;
    for (TField* f : d->fields())
        if (copiedField(*f, f->index() == 0, false)) values.emplace_back(f, f->value());
    // The values were collected first because append moves to the new, empty row.
    d->append();
    for (auto& [f, v] : values)
        f->setValue(v);
    DBD->setFocus();
}

void TFStdAdo::DetailReloadClick() {
    if (TDDSet* d = detailDataSet()) {
        // Closing and reopening fetches the detail rows again.
        d->close();
        d->open();
    }
}

void TFStdAdo::DetailPrintClick() {
    if (stdFormServices().printDetail)
        stdFormServices().printDetail(*this);
    else
        notAvailable(QStringLiteral("Detay yazdırma"));
}

void TFStdAdo::DetailExportClick() {
    if (stdFormServices().exportDetail)
        stdFormServices().exportDetail(*this);
    else
        notAvailable(QStringLiteral("Excel'e aktarma"));
}

void TFStdAdo::RecordRowDeleteClick() {
    if (dsRDBD && dsRDBD->dataSet() &&
        FSDM->AskYesNo(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        dsRDBD->dataSet()->deleteRecord();
}

// --- editing -------------------------------------------------------------------------------------

void TFStdAdo::setRecordButtonsEnabled(bool on) {
    for (QPushButton* b : {BtnKaydet, BitBtn10, KYaz, BitBtn22})
        b->setEnabled(on);
}

void TFStdAdo::NewRecClick() {
    // Inserts only when the dataset allows it; RecordShow runs either way, so the record page
    // opens on the current row.
    if (tDBG->eAllowedUpdateKinds & TDDSet::ukInsert) tDBG->insert();
    RecordShow();
    if (hasRecordPage()) setRecordButtonsEnabled(true);
}

void TFStdAdo::EditRecClick() {
    // A disabled EditRec button stops keyboard and menu calls as well.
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
    // Deletes only on the list page, and only when deleting is allowed and the list has rows.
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
        // Rows deleted before the failure stay deleted; the view is refreshed before the error is
        // thrown again with the failure text.
        throw Error(deleteFailureText(err.message()));
    }
    DBG->clearSelection();
    RecordNoShow();
}

void TFStdAdo::ZorunluAlanKontrol() {
    // A hidden form skips the mandatory checks.
    if (!isVisible()) return;
    for (const QString& name : MandatoryFields) {
        const TField* f = tDBG->findField(name);
        // The first empty mandatory field throws, which stops the save before anything is posted.
        if (f && f->isNull()) throw Error(mandatoryMessage(name));
    }
}

void TFStdAdo::BtnKaydetClick() {
    ZorunluAlanKontrol();
    if (tDBG->editing()) postList();
    if (FormModu == 1) {
        // In record mode the form closes as accepted, unless it came from save-and-new.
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
    // Record-detail edits are cancelled before the master's.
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
    // Mode 0 makes BtnKaydetClick return to the list instead of closing; FormModu stays 0
    // afterwards, and the destructor of Clear resets SaveAndNew even when the save throws.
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
    // Putting the row into edit makes BtnKaydetClick post it before printing.
    if (!tDBG->editing() && tDBG->active() && !tDBG->isEmpty()) tDBG->edit();
    const int mode = FormModu;
    FormModu = 0; // the print comes before closing a record-mode form
    try {
        BtnKaydetClick();
    } catch (...) {
        // The mode is restored before the error goes on, so a failed save does not leave the form
        // in list mode.
        FormModu = mode;
        throw;
    }
    FormModu = mode;
    PrintRecClick();
    // After printing, a record-mode form closes as accepted with the saved key.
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
    // On failure, focus goes back to the previous control and the error reaches guarded(); the
    // focus event itself is never consumed.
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
    // A double-click on the filter panel clears the filter boxes when there are any.
    if (e->type() == QEvent::MouseButtonDblClick && watched == PFilter && !m_filterBoxes.isEmpty()) {
        guarded([&] { SBSilClick(); });
        return true;
    }
    if (e->type() != QEvent::KeyPress) return TForm::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    // Widgets of other windows and of nested standard forms pass through untouched.
    if (!w || !ownsControl(w)) return TForm::eventFilter(watched, e);
    bool consumed = false;
    // Only an explicit true consumes the key; if handleKey throws, guarded() takes the error and
    // the key goes on.
    guarded([&] { consumed = handleKey(watched, static_cast<QKeyEvent*>(e)); });
    return consumed || TForm::eventFilter(watched, e);
}

bool TFStdAdo::handleKey(QObject* watched, QKeyEvent* key) {
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int k = key->key();
    // Ctrl+Delete is swallowed and does nothing.
    if (k == Qt::Key_Delete && mods == Qt::ControlModifier) return true;
    if (k == Qt::Key_F11 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        openPhoneBookCommand();
        return true;
    }
    if (k == Qt::Key_F12 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        openCalculatorCommand();
        return true;
    }
    if (k == Qt::Key_Escape && !tDBG->editing()) {
        // Esc closes the form on the list page or outside list mode, and otherwise returns to the
        // list; while editing, Esc is left to the control.
        if (PC->currentWidget() == TSG || FormModu != 0) {
            close();
        } else {
            PC->setCurrentWidget(TSG);
            PCChange();
        }
        return true;
    }
    if ((k == Qt::Key_Home || k == Qt::Key_End) && mods == Qt::NoModifier && PC->currentWidget() == TSG &&
        tDBG->active()) {
        if (k == Qt::Key_Home)
            tDBG->first();
        else
            tDBG->last();
        // A text box also moves its cursor; the grid's own Home and End would change the column.
        return watched == DBG;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool filterBoxKey = box && m_filterBoxes.contains(box);
    if (filterBoxKey && box->property("tag").toInt() == kDateBoxTag &&
        (k == Qt::Key_Up || k == Qt::Key_Down)) {
        // Up passes -1 and Down passes +1 to stepDateText, together with today's date.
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
        // The date picker or a non-empty box runs the filter; Enter in an empty box moves on to
        // the next control.
        if (watched == m_datePicker || !box->text().isEmpty()) {
            Filitrele();
            return true;
        }
        focusNextChild();
        return true;
    }
    if (watched == EAra) {
        if (enter) {
            // Enter in an empty search box is consumed without searching.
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
    // Ctrl+Insert on the record page saves the record and starts a new one.
    if (k == Qt::Key_Insert && mods == Qt::ControlModifier && PC->currentWidget() == TSR) {
        BitBtn10Click();
        return true;
    }
    if (enter && mods == Qt::NoModifier && PC->currentWidget() == TSR && movesOnWithEnter(watched)) {
        // Enter moves on to the next control of the record page.
        focusNextChild();
        return true;
    }
    return false;
}

bool TFStdAdo::ownsControl(const QWidget* w) const {
    // Not a popup or dialog of its own; a form opened as a tab of the main window shares its window.
    if (w->window() != window()) return false;
    // The innermost standard form above the widget decides, so the controls of a nested form
    // belong to that form.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const TFStdAdo*>(p)) return p == this;
    return false;
}

bool TFStdAdo::movesOnWithEnter(QObject* watched) const {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the focused widget on the record page qualifies.
    if (!w || w != QApplication::focusWidget() || !TSR->isAncestorOf(w)) return false;
    // Buttons take Enter as a press; memos and grids keep it.
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) return false;
    // Enter stays inside text editors and item views, up to the record page.
    for (QWidget* p = w; p && p != TSR; p = p->parentWidget())
        if (qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p) ||
            qobject_cast<QAbstractItemView*>(p))
            return false;
    return true;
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
