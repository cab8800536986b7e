// The standard form's list: the definition file read into columns, filter boxes and tabs, and
// the list statement built, filtered, sorted and searched.
#include "framework/forms/RightsDialogs.h"
#include "framework/forms/TFStdAdo.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/StatementPolicy.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/ListStatement.h"
#include "framework/forms/LookupColumns.h"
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

namespace {

// kSortColour marks the one column the list is sorted by. kLookupColour and kCalcColour mark
// lookup and calculated columns, and DBGTitleClick keeps these two when it clears the other
// colours.
const QColor kSortColour(0xFF, 0xFF, 0xBB);
const QColor kLookupColour(0xFF, 0xFF, 0x80);
const QColor kCalcColour(0x80, 0xFF, 0xFF);

} // namespace

// --- definition file --------------------------------------------------------------------------

QList<DesignedColumn> TFStdAdo::designedColumns() const {
    // Builds a default column for each visible field of tDBG. The width in characters is
    // displayWidth if set, otherwise the field size capped at 30. Date types get at least 10 and
    // every column gets at least its title's length. The pixel width is average char width × chars
    // + 12, clamped to 40..300. For example, size 50 with no displayWidth gives 30 chars, which is
    // 222 px at 7 px per char.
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

// Designed columns are worked out and written into the definition only when it reports that it
// needs columns. read also gets whether a detail data source (dsDBD) is set.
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
    // Restore's destructor runs on every way out of AlanlariOku, exceptions included, and also
    // when the open above failed. It closes the dataset again and puts back the saved filter and
    // command.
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
    // With no date field named in the settings, the field TARIH is used.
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
    // Widths are kept apart from the model's columns, in the same order. applyColumnWidths
    // re-applies them to DBG.
    m_columnWidths.clear();
    for (const DefinitionColumn& c : s.columns)
        m_columnWidths << c.width;
    DBG->setColumns(columns);
    applyColumnWidths();
    DBG->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:#800000;color:white;font-weight:bold;}"));
    // The grid has new columns, so no column is marked as the sort column any more.
    m_sortField.clear();
    DBG->setEditable(!s.listReadOnly);
    BtnDetay->setEnabled(dsDBD != nullptr);

    // Tabs.
    TabField = s.tabs.field;
    QStringList captions = s.tabs.captions;
    // With a tab field and a tab query, the captions come from the first column of each row the
    // query returns. A query that fails, returns nothing, or cannot be opened leaves the captions
    // empty, so no tabs are shown. The fixed captions are not used as a fallback.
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
    // Without a tab field the tab bar is emptied and hidden, even if captions were given.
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
    // The record page's detail grid is always editable, whatever detailReadOnly says. Its ellipsis
    // column and AutoOpenColumn come from the definition's record-detail parameters.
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
    // An open failure is only reported. The fields are then read anyway, and if the dataset has
    // none the section stays empty and the grid keeps its columns.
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
    // The title style is set only when at least one column was shown.
    if (!showColumns(*grid, def.columns(section))) return;
    grid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:%1;color:white;font-family:Arial;font-size:9pt;}")
            .arg(titleColour));
}

// Returns false and leaves the grid as it was when the list has no columns. The widths of RDBD and
// DBD are also kept in m_recordGridWidths and m_detailGridWidths.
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
    resizeColumns(grid, widths);
    return true;
}

void TFStdAdo::applyColumnWidths() { resizeColumns(*DBG, m_columnWidths); }

void TFStdAdo::rebuildTabs(const QStringList& captions, int width) {
    // Blocking signals keeps removeTab and addTab from calling TabGChange, which would otherwise
    // list again for each tab that changes.
    const QSignalBlocker block(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    for (const QString& c : captions)
        TabG->addTab(c);
    TabG->setExpanding(false);
    // A width below 2 leaves the tab bar's style sheet as it was.
    if (width >= 2) TabG->setStyleSheet(QStringLiteral("QTabBar::tab{width:%1px;}").arg(width));
    TabG->setVisible(!captions.isEmpty());
}

void TFStdAdo::rebuildFilterBoxes() {
    // Old boxes and the old date picker are deleted first. One line edit is then made per grid
    // column and named after its field, which is how filterBox and buildStatement find the field
    // behind a box.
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
        // Only data and lookup fields can be typed into. Calculated or unknown fields get a
        // disabled, button-coloured box.
        const bool enabled = f && (f->kind() == FieldKind::Data || f->kind() == FieldKind::Lookup);
        box->setEnabled(enabled);
        box->setStyleSheet(
            enabled ? QStringLiteral("QLineEdit{background:#FCFDC8;border:1px solid #D8D8A8;}")
                    : QStringLiteral("QLineEdit{background:palette(button);border:1px solid #D8D8A8;}"));
        if (enabled)
            box->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + field);
        // Date fields in columns wider than 55 px get kDateBoxTag.
        if (f && (f->dataType() == FieldType::DateTime || f->dataType() == FieldType::Date) &&
            DBG->horizontalHeader()->sectionSize(i) > 55)
            box->setProperty("tag", kDateBoxTag);
        m_filterBoxes << box;
        box->show();
        // Only in FormModu 0 with the date filter on does the column of DateField get today's date
        // and a QDateEdit laid over its box. A new date is written into the box only while
        // cbTarihFiltreVar is checked, but the list is built again on every change.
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
    // Header section positions are relative to the viewport, so the frame and a visible vertical
    // header are added. Each box sits at y 5, 22 px high, and is 1 px narrower than its section.
    const int offset =
        DBG->frameWidth() + (DBG->verticalHeader()->isVisible() ? DBG->verticalHeader()->width() : 0);
    for (int i = 0; i < m_filterBoxes.size(); ++i) {
        QLineEdit* box = m_filterBoxes[i];
        // A box with no matching header section, for example when the columns changed after the
        // boxes were made, is hidden rather than placed.
        if (i >= header->count()) {
            box->hide();
            continue;
        }
        const QRect r(offset + header->sectionViewportPosition(i), 5, header->sectionSize(i) - 1, 22);
        box->setGeometry(r);
        // The date picker is matched to its box by the name "dtp" + field and takes the same
        // rectangle, so it covers the box.
        if (m_datePicker && m_datePicker->objectName() == QStringLiteral("dtp") + box->objectName())
            m_datePicker->setGeometry(r);
    }
}

// Matches field names without regard to case. Returns null when no box has that field.
QLineEdit* TFStdAdo::filterBox(const QString& field) const {
    for (QLineEdit* b : m_filterBoxes)
        if (b->objectName().compare(field, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}
// --- the list ----------------------------------------------------------------------------------

QString TFStdAdo::buildStatement() {
    // The list's own connection's dialect is used when it has one, otherwise the current dialect.
    const SqlDialect& dialect = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    ListStatement builder(dialect);
    builder.dateFilterActive = DateFilterActive;
    builder.dateField = DateField;
    builder.dateFieldHasTime = DateFieldHasTime;
    // The both-names setting is read only when the list has a MADI2 field and FSDM exists.
    if (tDBG->findField(u"MADI2") && FSDM) builder.searchBothNames = searchBothNames();
    QList<ListStatement::Filter> filters;
    QStringList own;
    for (QLineEdit* box : m_filterBoxes) {
        // A box with text may produce a raw condition through the ownFilterCondition hook. The
        // base version returns an empty condition, so the box goes to the builder as a field/text
        // pair. Empty boxes always go there as pairs too.
        const TField* f = box->text().isEmpty() ? nullptr : tDBG->findField(box->objectName());
        const QString condition = f ? ownFilterCondition(*f, box->text()) : QString();
        if (condition.isEmpty())
            filters << ListStatement::Filter{box->objectName(), box->text()};
        else
            own << condition;
    }
    // Drops blank parts, so an empty TabCondition or ExtraFilter adds no empty "AND". For example,
    // {"", "A=1", "B=2"} becomes "A=1 AND B=2".
    const auto joined = [](const QStringList& parts) {
        QStringList used;
        for (const QString& p : parts)
            if (!p.trimmed().isEmpty()) used << p;
        return used.join(QStringLiteral(" AND "));
    };
    const auto r = builder.build(*tDBG, filters, m_sortField, joined(listConditions() + own),
                                 joined(fixedConditions()), ListLimit);
    // Building changes ListCondition and tDBG->eTop as side effects. This is why Filitrele saves
    // both and puts them back when building throws.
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

// Hook: the base class adds only the tab condition. Subclasses add the date and grid conditions.
QStringList TFStdAdo::listConditions() const { return {TabCondition}; }

// Hook: the base class returns empty for every field, so every box is handed to the list builder.
QString TFStdAdo::ownFilterCondition(const TField&, const QString&) const { return {}; }

// Hook: conditions passed to the builder apart from the list conditions. The base class passes
// only ExtraFilter.
QStringList TFStdAdo::fixedConditions() const { return {ExtraFilter}; }

void TFStdAdo::postList() {
    try {
        // Any post error is thrown again with a "Kayıt yapılamadı" prefix in front of its message.
        tDBG->post();
    } catch (const Error& err) {
        throw Error(QStringLiteral("Kayıt yapılamadı : ") + err.message());
    }
}

void TFStdAdo::Filitrele() {
    // Idle's destructor clears the busy state on every way out, including exceptions from post or
    // open.
    interaction().setBusy(true);
    struct Idle {
        ~Idle() { interaction().setBusy(false); }
    } idle;
    // A modified row being edited is posted before the list is built again, but only while the
    // current page index is 0.
    if (PC->currentIndex() == 0 && tDBG->editing() && tDBG->modified()) postList();
    // A list with a command but no table name is opened as its command stands, and only if it is
    // not yet open. Filter boxes, tabs and sort have no effect on it.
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
    // The same statement on an open dataset is not run again, so the count line stays as it is.
    if (sql == tDBG->commandText && tDBG->active()) return;
    tDBG->close();
    tDBG->commandText = sql;
    tDBG->open();
    RecordNoShow();
}

void TFStdAdo::RecordNoShow() {
    // The count is of the rows loaded into tDBG. TFStdDao overrides this with a COUNT(*) query.
    LCount->setText(countLineText(tDBG->recordCount(), tDBG->eTop, isEnglish()));
}

void TFStdAdo::DBGTitleClick(int column) {
    TDDSetModel* model = DBG->dataModel();
    const TField* f = model->fieldAt(column);
    // Only data fields can be sorted by. Clicks on lookup, calculated or empty columns do nothing.
    if (!f || !f->isData()) return;
    // One sort field at a time. Clicking the sorted column turns sorting off; clicking another
    // column makes it the sort column. The sort colour is cleared from every column except lookup
    // and calculated ones before the new one is marked.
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
    // Every box is cleared, the date filter's box included, and the list is built again once.
    for (QLineEdit* box : m_filterBoxes)
        box->clear();
    Filitrele();
}

void TFStdAdo::TabGChange(int index) {
    // A negative index comes when there is no current tab, which leaves the tab condition
    // unchanged.
    if (index < 0) return;
    const SqlDialect& dialect = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    // The tab's caption is parsed back into the value the condition compares TabField with.
    TabCondition = tabCondition(TabField, parseTabCaption(TabG->tabText(index)), dialect);
    Filitrele();
}

void TFStdAdo::cbTarihFiltreVarClick() {
    QLineEdit* box = filterBox(DateField);
    if (!DateFilterActive || !box) return;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // When checked, an empty or unreadable date box is set to today and the list is built again. A
    // valid typed date only moves the picker, with its signals blocked so no second listing
    // happens.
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
        // When unchecked, the picker is hidden and the list is built again only if the box had
        // text to clear.
        if (m_datePicker) m_datePicker->hide();
        if (!box->text().isEmpty()) {
            box->clear();
            Filitrele();
        }
    }
}

void TFStdAdo::SBEkFilitreClick() {
    // Needs the system password. A cancelled input or unchanged text returns without listing.
    if (!AskSystemPassword(QStringLiteral("Ek Filitre Şifresi"))) return;
    const auto text = interaction().inputText(QStringLiteral("Ek Filitreyi Giriniz"),
                                              QStringLiteral("Ek Filitre"), ExtraFilter);
    if (!text || *text == ExtraFilter) return;
    // One expression by the dialect's own tokens that reads nothing the guard refuses (the
    // list's own table aside: the form shows it already, but never the password columns).
    TKestromDB* db = tDBG->connection ? tDBG->connection
                                      : (TDDSet::defaultConnection ? TDDSet::defaultConnection() : nullptr);
    // Blank text is not checked and simply clears the extra filter. Otherwise, with a connection
    // and a table name, the condition is checked against the list's table expression under a
    // read-only policy that excepts only the list's own table. Without them, only expressionFault
    // is asked, with its second argument true just when a connection exists that is not SQLite.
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
    // If listing with the new filter throws, the previous filter and its label are put back before
    // the error goes on, so a failing filter does not stay in force.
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
    // LBul's text names the field to search. An unknown field does nothing.
    const QString field = LBul->text();
    const TField* f = tDBG->findField(field);
    if (!f) return;
    QVariant value = EAra->text();
    if (isDateType(f->dataType())) {
        const QString t = EAra->text();
        // Dates must be typed with 5 or 10 characters; any other length returns silently. Five
        // characters such as "05.03" get "." and the current year appended and are read as
        // d.M.yyyy. Ten characters go through parseUserDate.
        if (t.size() != 5 && t.size() != 10) return;
        const QDate d = t.size() == 10
                            ? parseUserDate(t)
                            : QDate::fromString(t + u'.' + QString::number(QDate::currentDate().year()),
                                                QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) throw Error(QStringLiteral("Tarihi Lütfen Tam Giriniz !"));
        value = QDateTime(d, QTime(0, 0));
    }
    DBG->clearSelection();
    // The fourth argument is false only for date fields. A found row becomes the only selected row
    // of the grid.
    if (tDBG->locate(field, {value}, true, !isDateType(f->dataType())))
        DBG->selectRows(tDBG->recNo(), tDBG->recNo());
}

void TFStdAdo::EAraChange() {
    bool ok = false;
    // Searching as the user types runs only on lists no longer than the configured row count. The
    // default is 100, which is also used when the setting isn't a number or FSDM is missing.
    int most =
        FSDM ? FSDM->ReadConfig(QStringLiteral("Genel Tanimlar"),
                                QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
                                QStringLiteral("100"))
                   .toInt(&ok)
             : 100;
    if (!ok) most = 100;
    if (tDBG->recordCount() > most) return;
    // Emptying the search box clears the selection and moves to the first row.
    if (EAra->text().isEmpty()) {
        DBG->clearSelection();
        tDBG->first();
        return;
    }
    Bul();
}

void TFStdAdo::ApplyRights() {
    // Does nothing unless FSDM exists and security is on.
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
    // The detail button needs both the detail right and a detail data source.
    BtnDetay->setEnabled(r.detail && dsDBD);
    // Rights can only make the list read-only here; they never make it editable.
    if (r.listReadOnly()) DBG->setEditable(false);
    const auto actions = StdMenu->actions();
    // Menu rights are 1-based: action i of StdMenu takes item i+1.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setEnabled(r.menuItem(i + 1));
}

void TFStdAdo::LOGOClick() {
    // Shows the list's statement and, with a detail dataset, whether that dataset is open and its
    // statement.
    QString text = tDBG->commandText;
    if (dsDBD && dsDBD->dataSet())
        text += (dsDBD->dataSet()->active() ? QStringLiteral("\nDetay : (Acık) ")
                                            : QStringLiteral("\nDetay : (Kapalı) ")) +
                dsDBD->dataSet()->commandText;
    FSDM->ShowInfo(text);
}

QString TFStdAdo::firstFieldText() const {
    // Empty for a closed or empty list, or one without fields. Otherwise the first field of the
    // current row.
    if (!tDBG->active() || tDBG->isEmpty() || tDBG->fieldCount() == 0) return {};
    return tDBG->field(0).asString();
}

} // namespace tavio
