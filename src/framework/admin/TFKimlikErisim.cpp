/*
 * Builds a dialog with a guest-number filter and a user filter, a list button and a read-only
 * table of six columns. Pressing the button, or Enter, since it is the default button, runs
 * Listele through guarded. Listele asks identityaccess::entries for the matching rows and rewrites
 * the table with them.
 */
#include "framework/admin/TFKimlikErisim.h"

#include "framework/forms/TForm.h"
#include "framework/session/IdentityAccess.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavio {

TFKimlikErisim::TFKimlikErisim(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FKimlikErisim"));
    setWindowTitle(QStringLiteral("Kimlik Erişim Kayıtları"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QFormLayout;
    EMisafirNo = new QLineEdit(this);
    EMisafirNo->setObjectName(QStringLiteral("EMisafirNo"));
    EKullanici = new QLineEdit(this);
    EKullanici->setObjectName(QStringLiteral("EKullanici"));
    filters->addRow(QStringLiteral("Misafir No"), EMisafirNo);
    filters->addRow(QStringLiteral("Kullanıcı"), EKullanici);
    layout->addLayout(filters);
    auto* list = new QPushButton(QStringLiteral("&Listele"), this);
    list->setObjectName(QStringLiteral("BtnListele"));
    list->setDefault(true);
    layout->addWidget(list);
    // Starts with no rows; the six columns match the six cells that Listele writes for each entry.
    DBG = new QTableWidget(0, 6, this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setHorizontalHeaderLabels({QStringLiteral("Zaman"), QStringLiteral("Kullanıcı"),
                                    QStringLiteral("Bilgisayar"), QStringLiteral("İşlem"),
                                    QStringLiteral("Misafir No"), QStringLiteral("Rapor")});
    DBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->horizontalHeader()->setStretchLastSection(true);
    DBG->verticalHeader()->hide();
    layout->addWidget(DBG, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QPushButton::clicked, this, [this] { guarded([this] { Listele(); }); });
    resize(820, 480);
}

void TFKimlikErisim::Listele() {
    // 0 means no guest filter. A typed value must be a positive whole number: "12" filters on
    // guest 12, while "12a" or "-3" throws before anything is read. The user text is passed
    // untrimmed, and empty means any user.
    qint64 mid = 0;
    if (const QString typed = EMisafirNo->text().trimmed(); !typed.isEmpty()) {
        bool ok = false;
        mid = typed.toLongLong(&ok);
        if (!ok || mid <= 0) throw Error(QStringLiteral("Misafir numarası bir sayı olmalıdır: ") + typed);
    }
    const QList<identityaccess::Entry> rows = identityaccess::entries(*FSDM, mid, EKullanici->text());
    // Setting the row count to the result's length drops the rows of an earlier listing; setItem
    // then replaces each cell.
    DBG->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const identityaccess::Entry& e = rows[r];
        // Cells follow the header order; an entry with guest number 0 shows an empty cell.
        const QStringList cells = {
            e.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e.user, e.computer, e.kind,
            e.mid ? QString::number(e.mid) : QString(),           e.what};
        for (int c = 0; c < cells.size(); ++c)
            DBG->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    DBG->resizeColumnsToContents();
}

} // namespace tavio
