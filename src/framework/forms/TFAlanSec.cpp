/*
 * A field-choosing dialog that moves names between a source list and a chosen list. The chosen
 * list can be reordered, and on Aktar a SELECT statement is built from it into Statement. FormShow
 * fills the source list from the columns of TableName, so TableName must be set before the dialog
 * is shown. TFKolonD is the same dialog without sorting or all-fields options. ChooseListColumns
 * shows it with a form definition's lists and, when accepted, hands the chosen order back to that
 * definition.
 */
#include "framework/forms/TFAlanSec.h"

#include "framework/data/TDDSet.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/NamedButton.h"
#include "platform/Interaction.h"
#include "platform/QtInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavio {

namespace {

QPushButton* smallButton(QWidget* parent, const char* name, const QString& text) {
    QPushButton* b = namedButton(parent, name, text);
    // One fixed width keeps the move and order buttons equally narrow.
    b->setFixedWidth(44);
    return b;
}

// A multi-select list in a captioned box, added to the row.
QListWidget* fieldList(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    auto* list = new QListWidget(box);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(170, 240);
    layout->addWidget(list);
    row->addWidget(box, 1);
    return list;
}

// Texts come in list order, and for the chosen list that order becomes the column order of the
// statement.
QStringList itemsOf(const QListWidget* list) {
    QStringList r;
    for (int i = 0; i < list->count(); ++i)
        r << list->item(i)->text();
    return r;
}

// Index of the first selected item; -1 when nothing is selected.
int firstSelected(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) return i;
    return -1;
}

// An out-of-range row, such as -1 on an empty list, finds no item and so leaves nothing selected.
void selectOnly(QListWidget* list, int row) {
    list->clearSelection();
    if (QListWidgetItem* item = list->item(row)) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

} // namespace

TFAlanSec::TFAlanSec(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));

    auto* root = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;

    SrcList = fieldList(this, lists, "SrcList", QStringLiteral("Alan Seçenekleri"));

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    IncludeBtn = smallButton(this, "IncludeBtn", QStringLiteral(">"));
    IncAllBtn = smallButton(this, "IncAllBtn", QStringLiteral(">>"));
    ExcludeBtn = smallButton(this, "ExcludeBtn", QStringLiteral("<"));
    ExAllBtn = smallButton(this, "ExAllBtn", QStringLiteral("<<"));
    for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves);

    DstList = fieldList(this, lists, "DstList", QStringLiteral("Seçilenler"));

    auto* order = new QVBoxLayout;
    order->addStretch();
    auto* orderLabel = new QLabel(QStringLiteral("Sıra"), this);
    orderLabel->setAlignment(Qt::AlignCenter);
    UpBtn = smallButton(this, "UpBtn", QStringLiteral("^"));
    DownBtn = smallButton(this, "DownBtn", QStringLiteral("v"));
    order->addWidget(UpBtn);
    order->addWidget(orderLabel);
    order->addWidget(DownBtn);
    order->addStretch();
    lists->addLayout(order);
    root->addLayout(lists, 1);

    auto* options = new QHBoxLayout;
    LSiralama = new QLabel(QStringLiteral("Sıralama"), this);
    LSiralama->setObjectName(QStringLiteral("LSiralama"));
    cbSiralama = new QComboBox(this);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    cbSiralama->setMinimumWidth(170);
    LSiralama->setBuddy(cbSiralama);
    Hepsi = new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this);
    Hepsi->setObjectName(QStringLiteral("Hepsi"));
    options->addWidget(LSiralama);
    options->addWidget(cbSiralama);
    options->addSpacing(16);
    options->addWidget(Hepsi);
    options->addStretch();
    root->addLayout(options);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkBtn = new QPushButton(QStringLiteral("&Aktar"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    BtnVazgec->setAutoDefault(false);
    buttons->addWidget(OkBtn);
    buttons->addWidget(BtnVazgec);
    root->addLayout(buttons);

    connect(IncludeBtn, &QPushButton::clicked, this, &TFAlanSec::IncludeBtnClick);
    connect(IncAllBtn, &QPushButton::clicked, this, &TFAlanSec::IncAllBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TFAlanSec::ExcludeBtnClick);
    connect(ExAllBtn, &QPushButton::clicked, this, &TFAlanSec::ExcAllBtnClick);
    connect(UpBtn, &QPushButton::clicked, this, &TFAlanSec::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TFAlanSec::DownBtnClick);
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &TFAlanSec::SrcListDblClick);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &TFAlanSec::DstListDblClick);
    // OKBtnClick runs first, so Statement already holds the new text when the dialog is accepted.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        guarded([this] {
            OKBtnClick();
            accept();
        });
    });
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // The move buttons start disabled because both lists are still empty.
    updateButtons();
}

void TFAlanSec::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Only shows the program causes reload the fields. A spontaneous re-show from the window
    // system keeps the user's choices.
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

void TFAlanSec::setLists(const QStringList& left, const QStringList& right) {
    SrcList->clear();
    DstList->clear();
    SrcList->addItems(left);
    DstList->addItems(right);
    updateButtons();
}

QStringList TFAlanSec::sourceItems() const { return itemsOf(SrcList); }
QStringList TFAlanSec::chosenItems() const { return itemsOf(DstList); }

void TFAlanSec::moveSelected(QListWidget* from, QListWidget* to, bool all) {
    // The first selected index is kept so that, after the move, the item now in that place gets
    // the selection.
    const int first = all ? (from->count() ? 0 : -1) : firstSelected(from);
    // Items leave in list order and join the end of the other list.
    for (int i = 0; i < from->count();) {
        if (all || from->item(i)->isSelected()) {
            QListWidgetItem* item = from->takeItem(i);
            item->setSelected(false);
            to->addItem(item);
        } else {
            ++i;
        }
    }
    from->setFocus();
    int row = first < 0 ? 0 : first;
    // The selection is clamped to the new last item. For example, if items 3 and 4 of 5 leave,
    // first=3 and count=3, so row 2 is selected. An emptied list gives -1 and nothing is selected.
    if (row >= from->count()) row = from->count() - 1;
    selectOnly(from, row);
    updateButtons();
}

void TFAlanSec::IncludeBtnClick() { moveSelected(SrcList, DstList, false); }
void TFAlanSec::ExcludeBtnClick() { moveSelected(DstList, SrcList, false); }
void TFAlanSec::IncAllBtnClick() { moveSelected(SrcList, DstList, true); }
void TFAlanSec::ExcAllBtnClick() { moveSelected(DstList, SrcList, true); }

void TFAlanSec::UpBtnClick() {
    const int row = firstSelected(DstList);
    // Only the first selected item moves, and selectOnly drops the rest of a multi-selection. Row
    // 0 or no selection leaves the list as it is.
    if (row <= 0) return;
    DstList->insertItem(row - 1, DstList->takeItem(row));
    selectOnly(DstList, row - 1);
}

void TFAlanSec::DownBtnClick() {
    const int row = firstSelected(DstList);
    // The last row, or no selection, cannot move down.
    if (row < 0 || row >= DstList->count() - 1) return;
    DstList->insertItem(row + 1, DstList->takeItem(row));
    selectOnly(DstList, row + 1);
}

// Up and Down stay enabled and do nothing without a selection.
void TFAlanSec::updateButtons() {
    const bool left = SrcList->count() > 0;
    const bool right = DstList->count() > 0;
    IncludeBtn->setEnabled(left);
    IncAllBtn->setEnabled(left);
    ExcludeBtn->setEnabled(right);
    ExAllBtn->setEnabled(right);
}

void TFAlanSec::FormShow() {
    // With no table, the lists keep whatever setLists put in them.
    if (TableName.trimmed().isEmpty()) return;
    TDDSet probe;
    probe.eTableName = TableName.trimmed();
    // The 1=0 filter opens the table with no rows, only to learn its field names.
    probe.eFilter = QStringLiteral("1=0");
    probe.open();
    const QStringList fields = probe.fieldNames();
    probe.close();
    setLists(fields, {});
    cbSiralama->clear();
    // The empty first entry means no sort, so the statement gets no ORDER BY.
    cbSiralama->addItem(QString());
    cbSiralama->addItems(fields);
}

void TFAlanSec::OKBtnClick() {
    Statement = fieldSelectStatement(chosenItems(), TableName.trimmed(), cbSiralama->currentText().trimmed(),
                                     Hepsi->isChecked());
}

TFKolonD::TFKolonD(QWidget* parent) : TFAlanSec(parent) {
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    // Hidden options keep their defaults: an empty sort and an unchecked Hepsi.
    LSiralama->hide();
    cbSiralama->hide();
    Hepsi->hide();
}

QString fieldSelectStatement(const QStringList& fields, const QString& table, const QString& sortField,
                             bool all) {
    // All fields, or an empty choice, select "*". For fields {A,B}, table T and sort A the result
    // is "SELECT A,B  FROM T WHERE 1=1  ORDER BY A".
    const QString list = all || fields.isEmpty() ? QStringLiteral("*") : fields.join(u',');
    QString sql = QStringLiteral("SELECT ") + list + QStringLiteral(" ") + QStringLiteral(" FROM ") + table +
                  QStringLiteral(" WHERE 1=1 ");
    if (!sortField.isEmpty()) sql += QStringLiteral(" ORDER BY ") + sortField;
    return sql;
}

QString replaceFirstLine(const QString& text, const QString& line) {
    const int end = text.indexOf(u'\n');
    // Text without a line break is replaced as a whole.
    if (end < 0) return line;
    // A line ending in "\r\n" keeps it.
    const int cut = end > 0 && text.at(end - 1) == u'\r' ? end - 1 : end;
    return line + text.mid(cut);
}

bool ChooseListColumns(FormDefinition& definition, const QStringList& allFields, int gridWidth,
                       const std::function<QString(const QString&)>& labelOf) {
    const FormDefinition::ChooserLists lists = definition.chooserLists(allFields);
    TFKolonD dialog(dialogParent());
    dialog.setLists(lists.left, lists.right);
    // A cancelled dialog returns false and leaves the definition unchanged.
    if (interaction().execDialog(dialog) != QDialog::Accepted) return false;
    // Columns are applied in the order the user arranged them in the chosen list.
    definition.applyChosenColumns(dialog.chosenItems(), gridWidth, labelOf);
    return true;
}

} // namespace tavio
