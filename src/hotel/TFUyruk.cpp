/*
 * Sets up a standard list and record form for the UYRUK table, ordered by KODU. It defines the
 * table's two labelled fields and marks the code as required. It then places two upper-casing
 * edits, both bound to the inherited dsDBG, in a form widget at the top of Panel3.
 */
#include "hotel/TFUyruk.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>

namespace tavio {

TFUyruk::TFUyruk(QWidget* parent) : TFStdAdo(parent) {
    setCaption(QStringLiteral("Uyruk Listesi"));
    tDBG->eTableName = QStringLiteral("UYRUK");
    tDBG->eOrder = QStringLiteral("KODU");
    // KODU is marked required, and ADI is not.
    TField& kodu = tDBG->defineField(QStringLiteral("KODU"));
    kodu.displayLabel = QStringLiteral("Kodu");
    kodu.required = true;
    tDBG->defineField(QStringLiteral("ADI")).displayLabel = QStringLiteral("Adı");

    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PUyruk"));
    auto* form = new QFormLayout(fields);
    EKodu = new TDBEdit(fields);
    EKodu->setObjectName(QStringLiteral("EKodu"));
    EKodu->setDataSource(dsDBG);
    EKodu->setDataField(QStringLiteral("KODU"));
    // Input is upper-cased as it is typed, for both code and name.
    EKodu->setCharCase(TDBEdit::CharCase::Upper);
    EKodu->setMaximumWidth(90);
    EAdi = new TDBEdit(fields);
    EAdi->setObjectName(QStringLiteral("EAdi"));
    EAdi->setDataSource(dsDBG);
    EAdi->setDataField(QStringLiteral("ADI"));
    EAdi->setCharCase(TDBEdit::CharCase::Upper);
    EAdi->setMinimumWidth(320);
    form->addRow(QStringLiteral("&Kodu"), EKodu);
    form->addRow(QStringLiteral("&Adı"), EAdi);
    // The record panel's fields sit above the stretch of its layout.
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, fields);
}

TFUyruk::~TFUyruk() = default;

} // namespace tavio
