/*
 * Builds the group form: USER rows filtered to YGRUBU<>0, with new rows marked as groups. A second
 * set, tYetkiler, reads the USERD rows of the current group's KODU through a parameter set in
 * BeforeOpen. The record page's grid RDBD shows them, and a click on a cell inverts that right.
 * The set is closed whenever the record page comes up, so it is read again for the group shown.
 * Each command button first obtains a saved group code through savedGroupCode, runs a rights
 * routine, and then reopens tYetkiler so the grid shows the result.
 */
#include "framework/admin/TFUserGrup.h"

#include "framework/admin/TFUser.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/NamedButton.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Interaction.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBEdit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace tavio {

TFUserGrup::TFUserGrup(QWidget* parent) : TFStdDev(parent) {
    setCaption(QStringLiteral("Grup Tanımları"));
    tDBG->eTableName = QStringLiteral("USER");
    tDBG->eColumns = userColumnsWithoutPassword();
    tDBG->eFilter = QStringLiteral("YGRUBU<>0");
    tDBG->eOrder = QStringLiteral("KODU");
    SetupUserDataSet(*tDBG);
    tDBG->OnNewRecord = [](TDDSet& ds) {
        UserNewRecord(ds);
        // The value 1 makes a new row pass the YGRUBU<>0 filter, so a group added here stays in
        // this form's list.
        ds.fieldByName(u"YGRUBU").setValue(1);
    };
    tDBG->defineField(QStringLiteral("KODU")).displayLabel = QStringLiteral("Grup Kodu");
    tDBG->defineField(QStringLiteral("KODU")).required = true;
    tDBG->defineField(QStringLiteral("ADI")).displayLabel = QStringLiteral("Grup Adı");
    tDBG->defineField(QStringLiteral("YETKISI")).displayLabel = QStringLiteral("Yetki Seviyesi");

    m_rights = std::make_unique<TDDSet>();
    tYetkiler = m_rights.get();
    tYetkiler->setObjectName(QStringLiteral("tYetkiler"));
    tYetkiler->eTableName = QStringLiteral("USERD");
    // The command and parameter are set on every open, so each reopen reads the rows of whichever
    // group is current. With no current group, an empty code is passed.
    tYetkiler->BeforeOpen = [this](TDDSet& ds) {
        ds.commandText = QStringLiteral("SELECT  * FROM [USERD] WHERE KODU=:KODU ");
        const bool has = tDBG->active() && !tDBG->isEmpty();
        ds.setParam(QStringLiteral("KODU"), has ? tDBG->fieldByName(u"KODU").asString() : QString());
    };
    // A new rights row belongs to the group on the record page.
    tYetkiler->OnNewRecord = [this](TDDSet& ds) {
        // The new rights row takes its KODU from the group record, which links it to that group.
        ds.fieldByName(u"KODU").setValue(tDBG->fieldByName(u"KODU").value());
    };
    LabelRightsColumns(*tYetkiler);
    tYetkiler->defineField(QStringLiteral("FORM")).displayWidth = 34;
    dsRDBD = new TDataSource(tYetkiler, this);
    RDBD->setDataSet(tYetkiler);
    // The grid has one 34-wide FORM column, followed by one 7-wide column for each name from
    // rightColumns, captioned by RightTitle.
    QList<TDDSetModel::Column> columns{{QStringLiteral("FORM"), QStringLiteral("Form"), 34, QColor()}};
    for (const QString& c : rightColumns())
        columns << TDDSetModel::Column{c, RightTitle(c), 7, QColor()};
    RDBD->setColumns(columns);
    // A click on a right inverts it and saves the row at once.
    connect(RDBD, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        guarded([&] {
            // A column with no field gives null, and the click is then ignored. Otherwise
            // ClickRight gets the model row and the field name.
            if (const TField* f = RDBD->dataModel()->fieldAt(index.column()))
                ClickRight(*tYetkiler, index.row(), f->fieldName());
        });
    });
    RDBD->setMinimumSize(620, 300);

    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PGrup"));
    auto* form = new QFormLayout(fields);
    EKodu = userFormEdit(fields, dsDBG, "EKodu", "KODU", 15);
    EAdi = userFormEdit(fields, dsDBG, "EAdi", "ADI", 30, false);
    EAdi->setMinimumWidth(260);
    QWidget* level = levelChooser(fields, dsDBG, QStringLiteral("(1 Liste,2 Ekle,3 Yenile, 4 Sil)"), CBYetki);
    CBYGrubu = new TDBCheckBox(QStringLiteral("Yetki Grubudur"), fields);
    CBYGrubu->setObjectName(QStringLiteral("CBYGrubu"));
    CBYGrubu->setDataSource(dsDBG);
    CBYGrubu->setDataField(QStringLiteral("YGRUBU"));
    CBYGrubu->setReadOnly(true);
    form->addRow(QStringLiteral("Grup &Kodu"), EKodu);
    form->addRow(QStringLiteral("Grup &Adı"), EAdi);
    form->addRow(QStringLiteral("Yetki &Seviyesi"), level);
    form->addRow(QString(), CBYGrubu);

    auto* commands = new QWidget(Panel3);
    commands->setObjectName(QStringLiteral("PYetkiKomut"));
    auto* row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    const auto command = [&](const char* name, const QString& text) {
        return namedButton(commands, row, name, text);
    };
    BtnTumModuller = command("BtnTumModuller", QStringLiteral("Tüm Modülleri Ekle"));
    BtnYetkiKopyala = command("BtnYetkiKopyala", QStringLiteral("Başka Kullanıcının Yetkilerini Al"));
    BtnYetkiVer = command("BtnYetkiVer", QStringLiteral("Seçili Satıdaki Tüm  Yetkileri Ver"));
    BtnYetkiKaldir = command("BtnYetkiKaldir", QStringLiteral("Seçili Satıdaki Tüm Yetkileri Kaldır"));
    row->addStretch(1);

    // Fields, commands, then the rights grid (which the base form keeps at the bottom).
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) {
        box->insertWidget(0, fields);
        box->insertWidget(1, commands);
        box->setStretchFactor(RDBD, 1);
    }
    connect(BtnTumModuller, &QPushButton::clicked, this,
            [this] { guarded([this] { TumModulleriEkleClick(); }); });
    connect(BtnYetkiKopyala, &QPushButton::clicked, this,
            [this] { guarded([this] { YetkiKopyalaClick(); }); });
    connect(BtnYetkiVer, &QPushButton::clicked, this,
            [this] { guarded([this] { SatirYetkileriClick(true); }); });
    connect(BtnYetkiKaldir, &QPushButton::clicked, this,
            [this] { guarded([this] { SatirYetkileriClick(false); }); });
    resize(900, 640);
}

// m_rights is destroyed before the base form's widgets, so the grid is detached from tYetkiler
// first and never refers to a freed set.
TFUserGrup::~TFUserGrup() { RDBD->setDataSet(nullptr); }

QString TFUserGrup::savedGroupCode() {
    if (!tDBG->active()) throw Error(QStringLiteral("Önce bir grup seçiniz."));
    // A new or changed group is posted so that its rights rows can refer to a stored code. A blank
    // (trimmed) code is rejected before posting, and edit() puts the record page back into edit
    // mode afterwards.
    if (tDBG->editing()) {
        tDBG->updateRecord();
        if (tDBG->fieldByName(u"KODU").asString().trimmed().isEmpty())
            throw Error(QStringLiteral("Önce Grup Kodunu Giriniz."));
        tDBG->post();
        tDBG->edit();
    }
    if (tDBG->isEmpty()) throw Error(QStringLiteral("Önce bir grup seçiniz."));
    return tDBG->fieldByName(u"KODU").asString();
}

void TFUserGrup::PCChange() {
    // Each group shows its own rows: the grid is read again whenever the record page comes up.
    if (PC->currentWidget() == TSR) tYetkiler->close();
    TFStdDev::PCChange();
}

void TFUserGrup::BtnKaydetClick() {
    // A pending change to a rights row is posted before the base saves the group.
    if (tYetkiler->editing()) tYetkiler->post();
    TFStdDev::BtnKaydetClick();
}

// Closing and then opening reruns BeforeOpen, which picks up the current group's KODU.
void TFUserGrup::reopenRights() {
    tYetkiler->close();
    tYetkiler->open();
}

void TFUserGrup::TumModulleriEkleClick() {
    const QString code = savedGroupCode();
    BusyScope busy;
    // The group's own level (YETKISI) is passed along with its code, and a busy indicator is shown
    // while the modules are added.
    AddAllModules(code, tDBG->fieldByName(u"YETKISI").asInteger());
    reopenRights();
}

void TFUserGrup::YetkiKopyalaClick() {
    const QString code = savedGroupCode();
    const auto source = interaction().inputText(
        FSDM->Translate(QStringLiteral("Kullanıcı Haklarını Kopyala")),
        FSDM->Translate(QStringLiteral("Yetkilerini Kopyalayacağınız Kullanıcı Kodunu Giriniz")), QString());
    // inputText gives nothing on cancel; both that case and a blank code return without copying.
    if (!source || source->trimmed().isEmpty()) return;
    CopyRights(code, *source);
    reopenRights();
}

void TFUserGrup::SatirYetkileriClick(bool granted) {
    // With no rights rows shown, the command does nothing instead of raising an error.
    if (!tYetkiler->active() || tYetkiler->isEmpty()) return;
    SetAllRightsOfRow(*tYetkiler, granted);
}

} // namespace tavio
