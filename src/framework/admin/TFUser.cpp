/*
 * Builds the user-definitions form on table USER and provides two record-page helpers that the
 * group form also uses. The two password edits are not bound to the data source. On save they are
 * checked, the base form saves the row, and then the password is stored for the code read before
 * that save. A second data set lists group rows (YGRUBU nonzero) for the "Yetki Grubu" lookup. A
 * checkbox switches the security system for supervisor-level users, and a button opens the group
 * form for the current record's group.
 */
#include "framework/admin/TFUser.h"

#include "framework/admin/TFUserGrup.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormOpening.h"
#include "framework/rights/UserAdmin.h"
#include "framework/session/TFSDM.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBLookupComboBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavio {

// The header gives upper a default of true, so five-argument calls produce upper-case edits; only
// calls passing false keep the case as typed.
TDBEdit* userFormEdit(QWidget* parent, TDataSource* ds, const char* name, const char* field, int maxLength,
                      bool upper) {
    auto* e = new TDBEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDataSource(ds);
    e->setDataField(QLatin1String(field));
    e->setMaxLength(maxLength);
    if (upper) e->setCharCase(TDBEdit::CharCase::Upper);
    return e;
}

// The combo is created here and written back through the reference before the wrapper widget is
// built, so the caller's member is set even though only the row widget is returned.
QWidget* levelChooser(QWidget* parent, TDataSource* ds, const QString& hint, TDBComboBox*& combo) {
    combo = new TDBComboBox(parent);
    combo->setObjectName(QStringLiteral("CBYetki"));
    combo->setItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});
    combo->setDataSource(ds);
    combo->setDataField(QStringLiteral("YETKISI"));
    auto* level = new QWidget(parent);
    auto* row = new QHBoxLayout(level);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(combo);
    row->addWidget(new QLabel(hint, level), 1);
    return level;
}

TFUser::TFUser(QWidget* parent) : TFStdAdo(parent) {
    setCaption(QStringLiteral("Kullanici Tanimlari"));
    tDBG->eTableName = QStringLiteral("USER");
    tDBG->eColumns = userColumnsWithoutPassword();
    tDBG->eOrder = QStringLiteral("KODU");
    SetupUserDataSet(*tDBG);
    // YGRUBU is set to 0 so that a row added here is a person; the group form sets it to 1, and
    // the group lookup below lists only nonzero rows.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        UserNewRecord(ds);
        ds.fieldByName(u"YGRUBU").setValue(0);
    };
    const struct {
        const char* field;
        const char* label;
    } labels[] = {{"KODU", "Kodu"},        {"ADI", "Adı"},
                  {"GOREVI", "Görevi"},    {"YETKISI", "Yetki Seviyesi"},
                  {"DIL", "Dil"},          {"GRUBU", "Yetki Grubu"},
                  {"SKODU", "Şubesi"},     {"DEPT", "Departman"},
                  {"YGRUBU", "Grup Kartı"}};
    // Each defineField call reaches the field definition by name, so the table above only has to
    // pair field names with their Turkish captions.
    for (const auto& l : labels)
        tDBG->defineField(QLatin1String(l.field)).displayLabel = QString::fromUtf8(l.label);
    tDBG->defineField(QStringLiteral("KODU")).required = true;
    tDBG->defineField(QStringLiteral("USERID")).visible = false;

    // The form owns the set through m_groups; tGruplar is the non-owning pointer that other code
    // uses.
    m_groups = std::make_unique<TDDSet>();
    tGruplar = m_groups.get();
    tGruplar->commandText =
        QStringLiteral("SELECT KODU,ADI FROM [USER] WHERE ( (YGRUBU<>0) ) ORDER BY KODU ");
    auto* dsGruplar = new TDataSource(tGruplar, this);

    // The fields panel goes in at index 0 of Panel3's box layout, above what the base form put
    // there. If the layout is not a QBoxLayout, the panel is not inserted.
    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PUser"));
    auto* form = new QFormLayout(fields);
    EKodu = userFormEdit(fields, dsDBG, "EKodu", "KODU", 15);
    ESifre = new QLineEdit(fields);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre2 = new QLineEdit(fields);
    ESifre2->setObjectName(QStringLiteral("ESifre2"));
    // Both password edits are plain QLineEdits, so a stored password is never loaded into them;
    // they only carry what the user types.
    for (QLineEdit* e : {ESifre, ESifre2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(64);
        e->setPlaceholderText(QStringLiteral("değiştirmek için yazınız"));
    }
    EGorevi = userFormEdit(fields, dsDBG, "EGorevi", "GOREVI", 15, false);
    EAdi = userFormEdit(fields, dsDBG, "EAdi", "ADI", 30, false);
    EAdi->setMinimumWidth(260);
    QWidget* level = levelChooser(fields, dsDBG, QStringLiteral("(1:Liste 2:Ekle 3:Yenile 4:Sil )"), CBYetki);
    CBDil = new TDBComboBox(fields);
    CBDil->setObjectName(QStringLiteral("CBDil"));
    CBDil->setItems({QStringLiteral("TURKISH"), QStringLiteral("ENGLISH"), QStringLiteral("GERMAN"),
                     QStringLiteral("FRENCH"), QStringLiteral("RUSSIAN"), QStringLiteral("ARABIC"),
                     QStringLiteral("OTHER1"), QStringLiteral("OTHER2"), QStringLiteral("OTHER3")});
    CBDil->setDataSource(dsDBG);
    CBDil->setDataField(QStringLiteral("DIL"));
    CBGrup = new TDBLookupComboBox(fields);
    CBGrup->setObjectName(QStringLiteral("CBGrup"));
    CBGrup->setListSource(dsGruplar);
    CBGrup->setKeyField(QStringLiteral("KODU"));
    CBGrup->setListField(QStringLiteral("ADI"));
    CBGrup->setDataSource(dsDBG);
    CBGrup->setDataField(QStringLiteral("GRUBU"));
    ESube = userFormEdit(fields, dsDBG, "ESube", "SKODU", 10);
    EDept = userFormEdit(fields, dsDBG, "EDept", "DEPT", 15);
    CBGrupKarti = new TDBCheckBox(QStringLiteral("Grup Kartı"), fields);
    CBGrupKarti->setObjectName(QStringLiteral("CBGrupKarti"));
    CBGrupKarti->setDataSource(dsDBG);
    CBGrupKarti->setDataField(QStringLiteral("YGRUBU"));
    // YGRUBU is fixed by OnNewRecord, so the box only shows whether the row is a group.
    CBGrupKarti->setReadOnly(true);
    BtnGrupYetki = new QPushButton(QStringLiteral("Grup Yetki Tanımları"), fields);
    BtnGrupYetki->setObjectName(QStringLiteral("BtnGrupYetki"));
    BtnGrupYetki->setAutoDefault(false);

    form->addRow(QStringLiteral("&Kodu"), EKodu);
    form->addRow(QStringLiteral("Şif&resi"), ESifre);
    form->addRow(QStringLiteral("Şifre Te&krar"), ESifre2);
    form->addRow(QStringLiteral("&Görevi"), EGorevi);
    form->addRow(QStringLiteral("&Adı"), EAdi);
    form->addRow(QStringLiteral("Yetki &Seviyesi"), level);
    form->addRow(QStringLiteral("&Dil"), CBDil);
    form->addRow(QStringLiteral("Yetki G&rubu"), CBGrup);
    form->addRow(QStringLiteral("Şu&besi"), ESube);
    form->addRow(QStringLiteral("De&partman"), EDept);
    form->addRow(QString(), CBGrupKarti);
    form->addRow(QString(), BtnGrupYetki);
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, fields);

    // The rights system is switched on and off here, by a supervisor.
    CBGuvenlik = new QCheckBox(QStringLiteral("Güvenlik Sistemi Devrede"), Panel4);
    CBGuvenlik->setObjectName(QStringLiteral("CBGuvenlik"));
    CBGuvenlik->setToolTip(
        QStringLiteral("Açıkken her kullanıcı yalnızca yetkili olduğu formları ve komutları kullanır."));
    // Without a session (FSDM null), the box starts unchecked and disabled.
    CBGuvenlik->setChecked(FSDM && FSDM->SecurityOn);
    CBGuvenlik->setEnabled(FSDM && FSDM->UserLevel >= SupervisorLevel);
    if (auto* row = qobject_cast<QBoxLayout*>(Panel4->layout())) row->insertWidget(0, CBGuvenlik);
    // The handler uses clicked rather than toggled, so the setChecked call below does not trigger
    // it again.
    connect(CBGuvenlik, &QCheckBox::clicked, this, [this](bool on) {
        try {
            SetSecurityOn(on);
        } catch (const Error& e) {
            ShowException(e);
        }
        // The box is reset from FSDM->SecurityOn after every attempt, so a refused or throwing
        // SetSecurityOn leaves it showing the real state.
        CBGuvenlik->setChecked(FSDM->SecurityOn);
    });
    connect(BtnGrupYetki, &QPushButton::clicked, this, [this] { guarded([this] { GrupYetkiClick(); }); });
    tGruplar->open();
}

TFUser::~TFUser() = default;

// Called on new, save and cancel, so typed passwords never carry over to another record.
void TFUser::clearPasswordEdits() {
    ESifre->clear();
    ESifre2->clear();
}

void TFUser::NewRecClick() {
    clearPasswordEdits();
    // The edits are cleared before the base inserts the row, so a new user never inherits the text
    // typed for the previous one.
    TFStdAdo::NewRecClick();
    EKodu->setFocus();
}

void TFUser::BtnKaydetClick() {
    const bool newPassword = NewPasswordGiven(ESifre->text(), ESifre2->text());
    // In Insert state a new user without an accepted password is rejected before anything is
    // saved, with focus on the first password edit.
    if (!newPassword && tDBG->state() == TDDSet::State::Insert) {
        ESifre->setFocus();
        throw Error(QStringLiteral("Yeni kullanıcıya bir şifre veriniz; şifresiz giriş yapılamaz."));
    }
    QString code;
    // updateRecord copies the control values into the record first, so KODU is the code as typed
    // even while the row is still being edited.
    if (tDBG->editing()) {
        tDBG->updateRecord();
        code = tDBG->fieldByName(u"KODU").asString();
    } else if (tDBG->active() && !tDBG->isEmpty()) {
        code = tDBG->fieldByName(u"KODU").asString();
    }
    // The typed text is kept here because the edits are cleared after the base save.
    const QString typed = ESifre->text();
    TFStdAdo::BtnKaydetClick();
    // The password is stored only after the base save has returned, so a throwing save stores
    // nothing. Example: for user ALI with both edits accepted, the row is saved first and then
    // StoreUserPassword("ALI", typed) runs.
    if (newPassword && !code.isEmpty()) StoreUserPassword(code, typed);
    clearPasswordEdits();
}

void TFUser::BtnVazgecClick() {
    clearPasswordEdits();
    TFStdAdo::BtnVazgecClick();
}

// Printing is replaced by an information message, so no report is produced from this form.
void TFUser::ReportClick() { FSDM->ShowInfo(QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz")); }

void TFUser::GrupYetkiClick() {
    // The group is empty when the set is closed or has no rows, or when GRUBU is blank; all three
    // cases show the message instead of opening a form.
    const QString group =
        tDBG->active() && !tDBG->isEmpty() ? tDBG->fieldByName(u"GRUBU").asString() : QString();
    if (group.isEmpty()) {
        FSDM->ShowInfo(QStringLiteral("Lütfen Önce Bir Yetki Grubu Seçiniz"));
        return;
    }
    QPointer<TFUserGrup> form;
    // The group code goes through QuoteSQL before it is joined into the KODU= filter handed to the
    // opened group form.
    OpenForm(form, omRecord, true, QStringLiteral("KODU=") + QuoteSQL(group));
}

} // namespace tavio
