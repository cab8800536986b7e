/*
 * A standard form with a design surface on its record page, an action list, and state and record
 * texts. Column layouts are kept per user in a list layout file and a record and detail layout
 * file, and form settings are kept in the form's definition record (Definition). FormShow names
 * the form, sets up the layout files and date bar, then calls TFStdAdo::FormShow and applies the
 * designed fields, grid layouts and labels. The list statement is built by the base class from
 * this class's grid filter, date-bar and tab conditions, plus the extra filter and branch
 * condition as fixed conditions. Sorting can use several columns, and every navigation first saves
 * a row being edited.
 */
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

// Section of the list layout file holding the list grid's columns. The record and detail grids use
// their own sections in LayoutFile.
const QString kLayoutSection = QStringLiteral("Kolonlar");

// Sections of the layout file for the record-page and detail grids.
const QString kRecordGridSection = QStringLiteral("RDBD");
const QString kDetailGridSection = QStringLiteral("DBD");

// A grid's shown columns in screen order as (field, "title,width").
QList<std::pair<QString, QString>> gridEntries(const TDBGrid& grid) {
    // Columns are taken in the header's visual order, so a dragged column is saved where it is
    // shown. Hidden sections are left out.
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
    // Panel1 and Panel4 are hidden. PDizayn goes at the top of Panel3's layout, when that is a box
    // layout, and holds the design surface bound to dsDBG.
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

// The header is disconnected first, so its menu lambda cannot call into a form that is being
// destroyed.
TFStdDev::~TFStdDev() { DBG->horizontalHeader()->disconnect(this); }

// --- state texts ---------------------------------------------------------------------------------

void TFStdDev::updateStateText() { SBarState->setText(dataStateText(int(tDBG->state()))); }

void TFStdDev::updateRecordInfo() {
    const int count = tDBG->active() ? tDBG->recordCount() : 0;
    // recNo is 0-based and shown +1. For example, the third of 10 rows shows "3/10". A closed or
    // empty list shows "0/0".
    mnuRecInfo->setText(QString::number(count == 0 ? 0 : tDBG->recNo() + 1) + u'/' + QString::number(count));
}

void TFStdDev::updateCaptionTitle() { mnuFormCaption->setText(Panel1Caption->text()); }

void TFStdDev::updateDateBar() {
    // The date bar shows only when a date field is set and the current page is not TSR.
    const bool shown = !TarihAlani.isEmpty() && PC->currentWidget() != TSR;
    PStdT->setVisible(shown);
}

// --- creation and showing --------------------------------------------------------------------------

void TFStdDev::FormShow() {
    // An unnamed form takes a name from its class. The plain base form on a table is named "F" +
    // table name, so each table gets its own definition and layout files.
    if (objectName().isEmpty()) setObjectName(componentName(metaObject()->className()));
    // The base form opened on a table of its own is named after the table.
    if (objectName().toUpper() == QLatin1String("FSTDDEV") && !tDBG->eTableName.isEmpty())
        setObjectName(QStringLiteral("F") + tDBG->eTableName);
    ensureFormDefinitionTables();
    const DateRange range = dateBarRange(dtpIlk->property("tag").toInt(), QDate::currentDate());
    setBoxDate(dtpIlk, range.from);
    setBoxDate(dtpSon, range.to);

    // Layout files, per user when the setting says so.
    QString folder = homePath(QStringLiteral("Tnm"));
    // With per-user layouts on, the user code, stripped of slashes and "..", becomes a subfolder,
    // so the files stay inside the Tnm folder.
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
    // Both layout paths must be set before TFStdAdo::FormShow runs, because readFormSettings reads
    // ListLayoutFile through listLayout.
    LayoutFile = QDir(folder).filePath(stem + QStringLiteral(".tnm"));
    ListLayoutFile = QDir(folder).filePath(stem + QStringLiteral("2.tnm"));
    TabCondition.clear();
    BaseFilter = tDBG->eFilter;
    if (ListOnly && PC->indexOf(TSR) >= 0) PC->removeTab(PC->indexOf(TSR));

    TFStdAdo::FormShow();

    loadDesignedFields();
    applyGridLayouts();
    applyLabels();
    // The branch box is offered only when the list has a branch field. SUBEID counts only when
    // eSubeZorunlu is set. It starts with the user's own branch codes.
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
    // The current window and grid state is given to firstFormRecord together with the list limit,
    // and the form record it returns becomes Definition.
    const FormState built{objectName(), caption(),         isMaximized(),     width(),
                          height(),     DBG->isEditable(), DBD->isEditable(), PStdT->windowTitle()};
    Definition = loadFormRecord(firstFormRecord(built, *tDBG, FSDM->ListRecordLimit.toInt()));
    // A window state of 2 maximizes. Otherwise a saved size is applied only when both sides are
    // over 100 px.
    if (Definition.windowState == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        if (Definition.width > 100 && Definition.height > 100) resize(Definition.width, Definition.height);
    }
    if (!Definition.caption.isEmpty()) setCaption(Definition.caption);
    // A positive maxRows in the definition overrides the global list limit.
    ListLimit = Definition.maxRows > 0 ? QString::number(Definition.maxRows) : FSDM->ListRecordLimit;
}

QList<std::pair<QString, int>> TFStdDev::listLayout() const {
    QList<std::pair<QString, int>> columns;
    // Returns nothing when there is no list layout file. Otherwise it returns the saved fields in
    // the file's key order, with their widths.
    if (ListLayoutFile.isEmpty() || !QFile::exists(ListLayoutFile)) return columns;
    const IniFile ini(ListLayoutFile);
    for (const QString& key : ini.keys(kLayoutSection)) {
        const DefinitionColumn c = parseColumn(key, ini.readString(kLayoutSection, key, {}));
        columns.append({c.field, c.width});
    }
    return columns;
}

// Replaces the base settings entirely: no FormDefinition is read, everything comes from Definition
// and the layout file.
FormSettings TFStdDev::readFormSettings() {
    FormSettings s;
    // Changed labels of fields become their titles.
    applyFieldLabels(Definition, *tDBG);
    const QList<DesignedColumn> designed = designedColumns();
    const QList<std::pair<QString, int>> saved = listLayout();
    // Saved columns whose fields no longer exist are skipped. If none remain, or nothing is saved,
    // the designed default columns are used.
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
    // An empty date field is taken from a field named like the date bar's window title, and that
    // choice is written back to the form record. A date field missing from the list is dropped,
    // which also hides the date bar.
    if (TarihAlani.isEmpty() && tDBG->findField(PStdT->windowTitle())) {
        TarihAlani = PStdT->windowTitle();
        FSDM->RunSQL(formRecordUpdate(objectName(), "TARIHALANI", TarihAlani));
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
    // Fixed tab captions apply only when there is a tab field, no tab query and non-blank tab
    // text. With a query, AlanlariOku builds the captions from its rows.
    if (!Definition.tabField.isEmpty() && Definition.tabSql.isEmpty() && !Definition.tabs.trimmed().isEmpty())
        s.tabs.captions = fixedTabCaptions(Definition.tabs);
    return s;
}

void TFStdDev::applyLabels() {
    // A field's label is its title, given with the columns; the rest are captions.
    for (const auto& [component, text] : applyFieldLabels(Definition, *tDBG)) {
        QObject* target = findChild<QObject*>(component);
        // Captions only: an edit's text is its value.
        if (target && !qobject_cast<QLineEdit*>(target) && target->metaObject()->indexOfProperty("text") >= 0)
            target->setProperty("text", text);
    }
}

// --- designed fields ---------------------------------------------------------------------------------

void TFStdDev::loadDesignedFields() {
    // The designer is offered the names of all data fields. Designed fields that fail to load are
    // each reported and left out.
    QStringList names;
    for (const TField* f : tDBG->fields())
        if (f->isData()) names << f->fieldName();
    Designer->setFieldNames(names);
    QStringList failures;
    QList<DesignedField> fields = tavio::loadDesignedFields(objectName(), &failures);
    for (const QString& failure : failures)
        FSDM->ShowInfo(failure);
    m_defaultFields = false;
    // Default edits are made only when no fields were designed, Panel3 has no widgets of its own
    // other than RDBD and PDizayn, and the form is not list-only. m_defaultFields records that
    // they were generated.
    if (fields.isEmpty()) {
        // A form without controls of its own shows an edit per field until one is designed.
        bool own = false;
        for (QObject* o : Panel3->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w != RDBD && w != PDizayn) own = true;
        }
        if (!own && !ListOnly) {
            m_defaultFields = true;
            // Each visible data field gets a label at x 8 and an edit at x 132, one row under the
            // other from y 8, spaced by height + 4.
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
                // The width comes from the field size, or 12 when unknown, clamped to 6..40 chars
                // at 8 px per char plus 12, snapped to the grid and at least 64. For example, size
                // 20 gives 172 before snapping.
                const int chars = std::clamp(f->size() > 0 ? f->size() : 12, 6, 40);
                edit.geometry = QRect(132, y, std::max(64, snapToGrid(chars * 8 + 12)), height);
                fields << label << edit;
                y += height + 4;
            }
        }
    }
    Designer->load(fields);
    // Line edits bound to a list field become read-only unless the dataset allows modifying or
    // inserting.
    for (QWidget* w : Designer->controls())
        if (auto* e = qobject_cast<QLineEdit*>(w);
            e && tDBG->findField(w->property("designField").toString()))
            e->setReadOnly(!(tDBG->eAllowedUpdateKinds & (TDDSet::ukModify | TDDSet::ukInsert)));
}

void TFStdDev::SetDesignMode(bool on) {
    // Asking for the current mode does nothing. Refusing the password unchecks the action again.
    if (on == Designer->isActive()) return;
    if (on) {
        if (!AskSystemPassword(QStringLiteral("Form Dizayn Şifresi"))) {
            AFormDizayn->setChecked(false);
            return;
        }
        // Design happens on the record page. PCChange is called here so its grid is opened and the
        // date bar and title follow the page.
        if (PC->currentWidget() != TSR) {
            PC->setCurrentWidget(TSR);
            PCChange();
        }
        Designer->setActive(true);
    } else {
        // Leaving design mode with changes asks whether to save them first.
        if (Designer->modified() &&
            FSDM->AskYesNo(QStringLiteral("Form dizaynında yapılan değişiklikler kaydedilsin mi ?")))
            SaveDesign();
        Designer->setActive(false);
    }
    // Blocked so that setting the check does not trigger the action and call this again.
    const QSignalBlocker block(AFormDizayn);
    AFormDizayn->setChecked(on);
}

bool TFStdDev::DesignMode() const { return Designer->isActive(); }

void TFStdDev::SaveDesign() {
    // Stored under the form's name and its table. The generated default fields then count as
    // designed.
    saveDesignedFields(objectName(), tDBG->TableNameFind(), Designer->fields());
    Designer->setModified(false);
    m_defaultFields = false;
}

// --- list --------------------------------------------------------------------------------------------

QString TFStdDev::DateCondition() const {
    // Empty without a date field, while the date bar is hidden, or when either date box has an
    // invalid date.
    if (TarihAlani.isEmpty() || !PStdT->isVisibleTo(this)) return {};
    const QDate from = boxDate(dtpIlk), to = boxDate(dtpSon);
    if (!from.isValid() || !to.isValid()) return {};
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    // The last day counts to its end, also for values that carry a time of day.
    return u'(' + SqlDialect::bracketed(TarihAlani) + QStringLiteral(" BETWEEN ") + d.date(from) +
           QStringLiteral(" AND ") + d.dateTime(QDateTime(to, QTime(23, 59, 59))) + u')';
}

QString TFStdDev::BranchCondition() const {
    // Empty unless the branch box is offered.
    if (!m_branchItem->isVisible()) return {};
    const auto conditionFor = [this](const QString& codes) -> QString {
        if (codes.isEmpty()) return {};
        // KSKODU is preferred over SKODU for a LIKE list of the codes. Otherwise SUBEKODU, or
        // SUBEID when required, filter through BranchFilterByCodes.
        for (const char* name : {"KSKODU", "SKODU"})
            if (tDBG->findField(QString::fromLatin1(name)))
                return u'(' + LikeListFilter(codes, QString::fromLatin1(name)) + u')';
        if (tDBG->findField(u"SUBEKODU") || (tDBG->findField(u"SUBEID") && tDBG->eSubeZorunlu))
            return BranchFilterByCodes(codes);
        return {};
    };
    QStringList parts;
    // The box's codes and the user's own codes are both applied and joined with AND. When both
    // produce the same condition it is used once, and empty codes add nothing.
    for (const QString& codes : {BESubeler->text(), FSDM->UserBranchCodes}) {
        const QString c = conditionFor(codes);
        if (!c.isEmpty() && !parts.contains(c)) parts << c;
    }
    return parts.join(QStringLiteral(" AND "));
}

// These go to the base class as list conditions, in this order. Any of them may be empty.
QStringList TFStdDev::listConditions() const { return {GridCondition, DateCondition(), TabCondition}; }

// Passed to the base class as fixed conditions.
QStringList TFStdDev::fixedConditions() const { return {ExtraFilter, BranchCondition()}; }

void TFStdDev::SetGridFilter(const GridFilterList& filter) {
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    // The SQL is built before anything is stored, so if gridFilterSql throws, the previous filter
    // stays.
    const QString condition = gridFilterSql(filter, *tDBG, d);
    GridFilter = filter;
    GridCondition = condition;
    SBarInfo->setText(condition.trimmed());
    Filitrele();
}

void TFStdDev::headerMenu(const QPoint& pos) {
    // The field is that of the column under the cursor. Off any field, or on a calculated one,
    // only the clear item is offered.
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
                // The blank and not-blank items ask for no value. Between asks for a second one.
                // Cancelling any prompt adds nothing.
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
                // Each choice adds a criterion to the existing grid filter. Only "Süzgeci Kaldır"
                // removes criteria, all at once.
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
    // Without Ctrl only the clicked column is kept, and its direction flips if it was already
    // sorted. With Ctrl the other sort columns stay in order and a new column is appended
    // ascending. For example, [A, B] with B clicked gives [B descending]; with Ctrl and C clicked
    // it gives [A, B, C].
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
    // An order that sortOrderText cannot build changes nothing and returns false.
    if (order.isEmpty()) return false;
    SortColumns = columns;
    // Closing first makes Filitrele reopen the list even when the statement text did not change.
    tDBG->close();
    tDBG->eOrder = order;
    Filitrele();
    return true;
}

void TFStdDev::ChooseBranches() {
    const QString codes = PickBranches(BESubeler->text());
    // An unchanged choice does nothing. On the TSD page only the detail dataset is reopened;
    // elsewhere the list is built again.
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
    // A dataset that is already open is left alone.
    if (ds.active()) return;
    try {
        ds.open();
        return;
    } catch (const Error& err) {
        // A connection failure reopens the database connection. Any other error has
        // EnsureTableFields bring the table up to date. If the second open fails, its error goes
        // to the caller.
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
    // The detail action also needs a detail data source.
    ADetay->setEnabled(BtnDetay->isEnabled() && dsDBD);
}

void TFStdDev::ApplyRights() {
    TFStdAdo::ApplyRights();
    syncActionsFromButtons();
    // Without a record page, rows are edited in the list. Editing follows AYenile, and a disabled
    // AEkle takes away the right to insert. This method never grants that right back.
    if (!hasRecordPage()) {
        // Edited in the list: changing rows follows AYenile, adding rows AEkle.
        DBG->setEditable(AYenile->isEnabled());
        if (!AEkle->isEnabled()) tDBG->eAllowedUpdateKinds &= ~int(TDDSet::ukInsert);
    }
}

void TFStdDev::navigationSave() {
    m_navigationSave = true;
    // Clear resets the flag even when saving throws, so the next save through BtnKaydetClick takes
    // the normal path.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_navigationSave};
    BtnKaydetClick();
}

void TFStdDev::NewRecClick() {
    // A row being edited on the record page is saved, after a yes, before a new one is opened. A
    // no opens nothing.
    if (PC->currentWidget() == TSR && tDBG->editing()) {
        if (!FSDM->AskYesNo(
                QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        navigationSave();
    }
    if (!tDBG->active()) tDBG->open();
    // Without the insert right only a read-only notice is shown.
    if (!(tDBG->eAllowedUpdateKinds & TDDSet::ukInsert)) {
        FSDM->ShowInfo(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    TFStdAdo::NewRecClick();
}

void TFStdDev::EditRecClick() {
    // A disabled edit action makes this do nothing.
    if (!AYenile->isEnabled()) return;
    if (!tDBG->active() || tDBG->isEmpty()) throw Error(QStringLiteral("Kayıt Yok!"));
    TFStdAdo::EditRecClick();
}

void TFStdDev::SelectRecord() {
    if (!tDBG->active() || tDBG->isEmpty()) throw Error(QStringLiteral("Kayıt Yok!"));
    RecordShow();
}

void TFStdDev::BtnKaydetClick() {
    // The save made while navigating only checks mandatory fields, posts and takes the first
    // field's text as SelectedValue. Nothing else of the base class's save runs.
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
    // Closing while editing on the record page needs a yes. Leaving design mode first lets unsaved
    // design changes be offered for saving.
    if (PC->currentWidget() == TSR && tDBG->editing() &&
        !FSDM->AskYesNo(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"))) {
        e->ignore();
        return;
    }
    if (Designer->isActive()) SetDesignMode(false);
    TFStdAdo::closeEvent(e);
}

void TFStdDev::Navigate(Move move) {
    // Saves first. If the save throws, the form does not move.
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
    // Marks the row now current as the only selected row.
    DBG->selectRows(tDBG->recNo(), tDBG->recNo());
    updateRecordInfo();
}

// --- definition commands -----------------------------------------------------------------------------

void TFStdDev::SaveColumnLayout() {
    // The list grid's columns are written to the list layout file. The record and detail grids,
    // when they have a dataset and columns, go to their sections of LayoutFile and to the form
    // record, so applyGridLayouts can bring them to other computers.
    IniFile(ListLayoutFile).replaceSection(kLayoutSection, gridEntries(*DBG));
    const std::tuple<TDataSource*, TDBGrid*, const QString&, const char*> grids[] = {
        {dsRDBD, RDBD, kRecordGridSection, "RDBDDIZAYN"}, {dsDBD, DBD, kDetailGridSection, "DBDDIZAYN"}};
    for (const auto& [source, grid, section, column] : grids) {
        if (!source || !source->dataSet() || grid->dataModel()->columnCount() == 0) continue;
        const QList<std::pair<QString, QString>> entries = gridEntries(*grid);
        IniFile(LayoutFile).replaceSection(section, entries);
        const QString text = gridLayoutText(entries);
        FSDM->RunSQLW(formRecordUpdate(objectName(), column, text));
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
        // The local layout file comes first. Only when it has nothing is the form record's stored
        // layout parsed, and then it is written into the file.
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
        // Empty entries leave the grid's columns as they were, because showColumns returns false.
        showGridLayout(*grid, entries);
    }
}

void TFStdDev::ResetColumnLayout() {
    // Only the list layout is reset: AlanlariOku falls back to the designed columns. The detail
    // grids take their layouts again from the file or form record.
    QFile::remove(ListLayoutFile);
    AlanlariOku();
    applyGridLayouts();
}

void TFStdDev::ResetFormDesign() {
    if (!FSDM->AskYesNo(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?"))) return;
    // The form's detail and form rows are deleted. The list layout file goes only after a second
    // yes. The change takes effect only when the form is opened again.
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
    // Each checked field is followed by a comma. For example, A and B give "A,B,".
    for (const QString& line : chooser.checkedLines())
        list += line + u',';
    FSDM->RunSQLW(formRecordUpdate(objectName(), "ZORUNLUALAN", list));
    Definition.mandatory = list;
    MandatoryFields.clear();
    // The required flag is set again on every data field, so a field taken off the list stops
    // being required.
    for (TField* f : tDBG->fields())
        if (f->isData()) {
            f->required = mandatoryByList(f->fieldName(), list);
            if (f->required) MandatoryFields << f->fieldName();
        }
}

void TFStdDev::ShowDefinitionRecord() {
    // Needs the master password.
    if (!AskMasterPassword()) return;
    OpenFormList(QStringLiteral("FORMADI=") + QuoteSQL(objectName()));
}

void TFStdDev::OpenLanguageTable() { tavio::OpenLanguageTable(*this); }

void TFStdDev::exportList(const QString& what) {
    // Without a registered export service, a not-available notice is shown.
    if (stdFormServices().exportList)
        stdFormServices().exportList(*this, what);
    else
        notAvailable(QStringLiteral("Listeyi dışa aktarma"));
}

} // namespace tavio
