/*
 * Builds the message list on table MESAJ, newest first, with user names looked up from a user list
 * read once at construction. The list is filtered to the current user's messages, including read
 * ones only while the box is ticked. The form follows the dataset state: while inserting, saving
 * sends the message to the chosen user, or to everyone with "Herkese Gönder"; otherwise saving
 * marks the shown message read. After each save the list is read again.
 */
#include "framework/admin/TFMesaj.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/rights/InternalMessages.h"
#include "framework/session/TFSDM.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBLookupComboBox.h"
#include "platform/dbcontrols/TDBMemo.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>

namespace tavio {

TFMesaj::TFMesaj(QWidget* parent) : TFStdDev(parent) {
    setCaption(QStringLiteral("Mesaj Listesi"));
    tDBG->eTableName = QStringLiteral("MESAJ");
    tDBG->eOrder = QStringLiteral("TARIH DESC");
    m_users = std::make_unique<TDDSet>();
    // Only rows whose YGRUBU is 0 or NULL; this one list feeds both lookup columns and the
    // recipient combo.
    m_users->commandText =
        QStringLiteral("SELECT KODU,ADI FROM [USER] WHERE (YGRUBU=0 OR YGRUBU IS NULL) ORDER BY KODU");
    m_users->open();
    const struct {
        const char* field;
        const char* label;
    } labels[] = {{"TARIH", "Tarih"},
                  {"GONDEREN", "Gönderen"},
                  {"ALAN", "Alan"},
                  {"MESAJ", "Mesaj"},
                  {"OKUNDU", "Okundu"}};
    for (const auto& l : labels)
        tDBG->defineField(QLatin1String(l.field)).displayLabel = QString::fromUtf8(l.label);
    // Shows the ADI of the user whose KODU equals ALAN, at width 30; the next field does the same
    // for GONDEREN.
    tDBG->addLookupField(QStringLiteral("ALANADI"), QStringLiteral("ALAN"), m_users.get(),
                         QStringLiteral("KODU"), QStringLiteral("ADI"), 30)
        .displayLabel = QStringLiteral("Alan Adı");
    tDBG->addLookupField(QStringLiteral("GONDERENADI"), QStringLiteral("GONDEREN"), m_users.get(),
                         QStringLiteral("KODU"), QStringLiteral("ADI"), 30)
        .displayLabel = QStringLiteral("Gönderen Adı");
    tDBG->OnNewRecord = [](TDDSet& ds) { NewMessageDefaults(ds); };
    // Trims the message before every post, so the stored text matches what BtnKaydetClick checks.
    tDBG->BeforePost = [](TDDSet& ds) {
        TField& text = ds.fieldByName(u"MESAJ");
        text.setValue(TrimMessage(text.asString()));
    };

    cbOkunanlar = new QCheckBox(QStringLiteral("Okundu Olanları Göster"), Panel2);
    cbOkunanlar->setObjectName(QStringLiteral("cbOkunanlar"));
    // The box is placed first in Panel2 only when that panel's layout is a box layout.
    if (auto* box = qobject_cast<QBoxLayout*>(Panel2->layout())) box->insertWidget(0, cbOkunanlar);
    connect(cbOkunanlar, &QCheckBox::toggled, this, [this] { guarded([this] { reopenList(); }); });

    auto* dsUsers = new TDataSource(m_users.get(), this);
    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PMesaj"));
    auto* form = new QFormLayout(fields);
    CBAlan = new TDBLookupComboBox(fields);
    CBAlan->setObjectName(QStringLiteral("CBAlan"));
    CBAlan->setListSource(dsUsers);
    CBAlan->setKeyField(QStringLiteral("KODU"));
    CBAlan->setListField(QStringLiteral("ADI"));
    CBAlan->setDataSource(dsDBG);
    CBAlan->setDataField(QStringLiteral("ALAN"));
    CBAlan->setMinimumWidth(260);
    cbHerkese = new QCheckBox(QStringLiteral("Herkese Gönder"), fields);
    cbHerkese->setObjectName(QStringLiteral("cbHerkese"));
    MMesaj = new TDBMemo(fields);
    MMesaj->setObjectName(QStringLiteral("MMesaj"));
    MMesaj->setDataSource(dsDBG);
    MMesaj->setDataField(QStringLiteral("MESAJ"));
    MMesaj->setMinimumSize(420, 180);
    CBOkundu = new TDBCheckBox(QStringLiteral("&Okundu"), fields);
    CBOkundu->setObjectName(QStringLiteral("CBOkundu"));
    CBOkundu->setDataSource(dsDBG);
    CBOkundu->setDataField(QStringLiteral("OKUNDU"));
    form->addRow(QStringLiteral("&Alan"), CBAlan);
    form->addRow(QString(), cbHerkese);
    form->addRow(QStringLiteral("&Mesaj"), MMesaj);
    form->addRow(QString(), CBOkundu);
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, fields);
    // A message to everyone has no single recipient, so the combo is disabled while this box is
    // ticked.
    connect(cbHerkese, &QCheckBox::toggled, CBAlan, &QWidget::setDisabled);
    // Runs on each state change and once now, so the button text and the visible controls match
    // the current mode.
    connect(tDBG, &TDDSet::stateChanged, this, [this] { followState(); });
    followState();
}

TFMesaj::~TFMesaj() = default;

void TFMesaj::setListFilter() { tDBG->eFilter = MessageListFilter(FSDM->UserCode, cbOkunanlar->isChecked()); }

// The filter is set before the base class runs, so listing uses the current user and the box's
// state.
void TFMesaj::FormShow() {
    setListFilter();
    TFStdDev::FormShow();
}

void TFMesaj::Filitrele() {
    setListFilter();
    TFStdDev::Filitrele();
}

void TFMesaj::reopenList() {
    tDBG->close();
    Filitrele();
}

// While a message is being written the save command sends it; otherwise it marks it read.
void TFMesaj::followState() {
    const bool writing = tDBG->state() == TDDSet::State::Insert;
    BtnKaydet->setText(writing ? QStringLiteral("&Gönder") : QStringLiteral("&Okudum"));
    CBOkundu->setVisible(!writing);
    cbHerkese->setVisible(writing);
    // Leaving insert unticks the box, so the next message starts addressed to one user.
    if (!writing) cbHerkese->setChecked(false);
    // A received message is read, not rewritten.
    MMesaj->setReadOnly(!writing);
    CBAlan->setReadOnly(!writing);
}

void TFMesaj::NewRecClick() {
    TFStdDev::NewRecClick();
    CBAlan->setFocus();
}

void TFMesaj::BtnKaydetClick() {
    // Saving an existing message sets OKUNDU to 1, which is how it gets marked read.
    if (tDBG->state() == TDDSet::State::Edit) {
        tDBG->fieldByName(u"OKUNDU").setValue(1);
        TFStdDev::BtnKaydetClick();
    } else if (tDBG->state() == TDDSet::State::Insert) {
        // Copies the edited values into the record first, so the checked text is what was typed; a
        // message of only spaces is refused.
        tDBG->updateRecord();
        const QString text = TrimMessage(tDBG->fieldByName(u"MESAJ").asString());
        if (text.isEmpty()) throw Error(QStringLiteral("Lütfen Mesajınızı Yazınız."));
        if (cbHerkese->isChecked()) {
            // The single new record is dropped and the text goes to SendToEverybody instead; the
            // form then returns to the list page.
            tDBG->cancel();
            SendToEverybody(text);
            cbHerkese->setChecked(false);
            PC->setCurrentWidget(TSG);
            PCChange();
        } else {
            if (tDBG->fieldByName(u"ALAN").asString().trimmed().isEmpty())
                throw Error(QStringLiteral("Lütfen Mesajı ALacak Olanın Adını Giriniz."));
            TFStdDev::BtnKaydetClick();
        }
    } else {
        TFStdDev::BtnKaydetClick();
    }
    // A record-mode opening has closed the form by now.
    if (isVisible()) reopenList();
}

} // namespace tavio
