/*
 * Builds the read-only "Log Listesi" form over LOGLISTESI, ordered by date and time descending.
 * The constructor labels the fields and builds a record page of read-only bound edits, a memo for
 * ICERIK1, and a navigator without its editing buttons. It also adds a popup action for SQL rows.
 * FormShow then disables the add, delete, copy and save controls after the base form has set them
 * up, and the new, clone and delete handlers are empty, so rows can only be viewed.
 */
#include "framework/forms/TFLog.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/StdFormServices.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBMemo.h"
#include "platform/dbcontrols/TDBNavigator.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QMenu>
#include <QPushButton>

namespace tavio {

TFLog::TFLog(QWidget* parent) : TFStdDev(parent) {
    setCaption(QStringLiteral("Log Listesi"));
    tDBG->eTableName = QStringLiteral("LOGLISTESI");
    tDBG->eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    // No update kinds are allowed here, and FormShow sets this again after the base FormShow has
    // run.
    tDBG->eAllowedUpdateKinds = 0;
    labelFields({{"LOGID", "Log No"},
                 {"TARIH", "Tarih"},
                 {"SAAT", "Saat"},
                 {"KULLANICI", "Kullanıcı"},
                 {"ISLEM", "İşlem"},
                 {"TABLOADI", "Tablo"},
                 {"ICERIK1", "İçerik"},
                 {"KAYITNO", "Kayıt No"},
                 {"DEGISIKLIK", "Değişiklik"}});

    auto* page = new QWidget(Panel3);
    page->setObjectName(QStringLiteral("PLog"));
    auto* form = new QFormLayout(page);
    // The helper captures page and form by reference; each call adds one labelled read-only row
    // and returns the edit so it can be stored in a member.
    const auto edit = [&](const char* name, const char* field, const char* title) {
        auto* e = new TDBEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(field));
        e->setReadOnly(true);
        e->setMinimumWidth(360);
        form->addRow(QString::fromUtf8(title), e);
        return e;
    };
    ETarih = edit("ETarih", "TARIH", "Tarih");
    ESaat = edit("ESaat", "SAAT", "Saat");
    EDosya = edit("EDosya", "TABLOADI", "Dosya");
    EKullanici = edit("EKullanici", "KULLANICI", "Kullanıcı");
    EDegisiklik = edit("EDegisiklik", "DEGISIKLIK", "Değişiklik");
    MIcerik = new TDBMemo(page);
    MIcerik->setObjectName(QStringLiteral("MIcerik"));
    MIcerik->setDataSource(dsDBG);
    MIcerik->setDataField(QStringLiteral("ICERIK1"));
    MIcerik->setReadOnly(true);
    MIcerik->setMinimumSize(480, 200);
    form->addRow(MIcerik);
    Navigator = new TDBNavigator(page);
    Navigator->setObjectName(QStringLiteral("DBNavigator1"));
    Navigator->setDataSource(dsDBG);
    // The buttons that would add, remove, edit, post or cancel are hidden, and the navigator keeps
    // its other buttons.
    for (auto b : {TDBNavigator::nbInsert, TDBNavigator::nbDelete, TDBNavigator::nbEdit, TDBNavigator::nbPost,
                   TDBNavigator::nbCancel})
        Navigator->setButtonVisible(b, false);
    form->addRow(Navigator);
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, page);

    ASQLRapor = new QAction(QStringLiteral("SQL Rapor Tasarıma Gönder"), this);
    ASQLRapor->setObjectName(QStringLiteral("ASQLRapor"));
    connect(ASQLRapor, &QAction::triggered, this, [this] { guarded([&] { SendSqlToWorkbench(); }); });
    PupM->addSeparator();
    PupM->addAction(ASQLRapor);
}

TFLog::~TFLog() = default;

void TFLog::FormShow() {
    // The base runs first, so the disabling below comes after whatever state the base gave these
    // controls.
    TFStdDev::FormShow();
    // Read-only: nothing is added, deleted, copied or edited in the grid.
    for (QAction* a : {AEkle, ASil, ACogalt, AKaydet, AKaydetYeni})
        a->setEnabled(false);
    for (QPushButton* b : {NewRec, DeleteRec, CloneRec, BtnKaydet, BitBtn10, KYaz})
        b->setEnabled(false);
    DBG->setEditable(false);
    dsDBG->setAutoEdit(false);
    tDBG->eAllowedUpdateKinds = 0;
}

void TFLog::EditRecClick() {
    // A closed or empty list throws "Kayıt Yok!" instead of showing an empty record page.
    if (!tDBG->active() || tDBG->isEmpty()) throw Error(QStringLiteral("Kayıt Yok!"));
    RecordShow();
}

// These empty overrides make the new, clone and delete actions do nothing on this form.
void TFLog::NewRecClick() {}
void TFLog::CloneRecClick() {}
void TFLog::KayitSil() {}

void TFLog::SendSqlToWorkbench() {
    if (!tDBG->active() || tDBG->isEmpty()) return;
    const TField* kind = tDBG->findField(u"ISLEM");
    // Only rows whose ISLEM, once trimmed, is "SQL" are sent; every other row returns silently.
    if (!kind || kind->asString().trimmed() != QLatin1String("SQL")) return;
    QString statement = tDBG->fieldByName(u"ICERIK1").asString();
    // Double quotes are turned into single quotes before the statement is handed over.
    statement.replace(u'"', u'\'');
    // The workbench asks its own password ("Rapor Tasarıma Giriş Şifresi").
    if (stdFormServices().openReportDesigner)
        stdFormServices().openReportDesigner(statement);
    else
        notAvailable(QStringLiteral("Rapor tasarımı"));
}

void OpenChangeLog(const QString& where) {
    static QPointer<TFLog> log;
    OpenForm(log, omList, false, where);
}

} // namespace tavio
