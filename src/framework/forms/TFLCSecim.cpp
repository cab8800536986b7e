/*
 * Implements a check-list chooser whose state is a selection text of comma-wrapped keys. A line's
 * key is its text up to the first blank. setLines ticks the lines whose key occurs in the text,
 * and selectionText rebuilds the text from the ticked lines. MultipleSelection fills the lines
 * from the first column of a query, runs the dialog modally, and returns either the rebuilt text
 * or the current text unchanged.
 */
#include "framework/forms/TFLCSecim.h"

#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "platform/Interaction.h"
#include "platform/QtInteraction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

QString selectionKey(const QString& line) {
    const int blank = line.indexOf(u' ');
    return blank < 0 ? line : line.left(blank);
}

bool inSelection(const QString& key, const QString& selection) {
    // Commas on both sides stop a key from matching inside a longer one: "12" is found in ",3,12,"
    // but not in ",112,".
    return selection.contains(u',' + key + u',');
}

QString selectionTextOf(const QStringList& keys) {
    if (keys.isEmpty()) return {};
    // Keys are joined in the given order and duplicates are kept: {"A","B"} gives ",A,B,".
    return u',' + keys.join(u',') + u',';
}

TFLCSecim::TFLCSecim(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QLabel(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız..."), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMargin(4);
    layout->addWidget(Panel1);
    CLB = new QListWidget(this);
    CLB->setObjectName(QStringLiteral("CLB"));
    CLB->setMinimumSize(320, 260);
    layout->addWidget(CLB, 1);
    auto* bottom = new QHBoxLayout;
    CBTumu = new QCheckBox(QStringLiteral("&Tümünü Seç"), this);
    CBTumu->setObjectName(QStringLiteral("CBTumu"));
    bottom->addWidget(CBTumu);
    bottom->addStretch();
    SB1 = new QPushButton(QStringLiteral("Seçili Olanları &Aktar"), this);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->setDefault(true);
    BtnPost = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    bottom->addWidget(SB1);
    bottom->addWidget(BtnPost);
    layout->addLayout(bottom);
    connect(SB1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnPost, &QPushButton::clicked, this, &QDialog::reject);
    // The box's new state is copied to every line; ticking or clearing single lines afterwards
    // does not change the box.
    connect(CBTumu, &QCheckBox::toggled, this, &TFLCSecim::checkAll);
}

void TFLCSecim::setLines(const QStringList& lines, const QString& selection) {
    CLB->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, CLB);
        // Items can be ticked and selected but not edited, so each line's text, and with it its
        // key, stays as loaded.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(inSelection(selectionKey(line), selection) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TFLCSecim::lines() const {
    QStringList r;
    for (int i = 0; i < CLB->count(); ++i)
        r << CLB->item(i)->text();
    return r;
}

QStringList TFLCSecim::checkedLines() const {
    QStringList r;
    for (int i = 0; i < CLB->count(); ++i)
        if (CLB->item(i)->checkState() == Qt::Checked) r << CLB->item(i)->text();
    return r;
}

void TFLCSecim::setChecked(int row, bool checked) {
    // A row outside the list is ignored, because item() then returns null.
    if (QListWidgetItem* item = CLB->item(row)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TFLCSecim::checkAll(bool checked) {
    for (int i = 0; i < CLB->count(); ++i)
        CLB->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString TFLCSecim::selectionText() const {
    QStringList keys;
    for (const QString& line : checkedLines())
        keys << selectionKey(line);
    return selectionTextOf(keys);
}

QString MultipleSelection(const QString& sql, const QString& current) {
    QStringList lines;
    if (FSDM) {
        std::unique_ptr<TDDSet> rows;
        // Without a session data module, or when the query does not open, the list is empty;
        // accepting it then returns an empty selection text.
        if (FSDM->OpenNewQuery(rows, sql))
            for (int r = 0; r < rows->recordCount(); ++r)
                lines << rows->valueAt(r, 0).toString();
    }
    TFLCSecim dialog(dialogParent());
    dialog.setLines(lines, current);
    // Any result other than Accepted, including Esc and "&Kapat", returns the current text
    // untouched.
    if (interaction().execDialog(dialog) != QDialog::Accepted) return current;
    return dialog.selectionText();
}

} // namespace tavio
