/*
 * Guest register form: MISAFIR on the standard form, with Turkish column titles and a computed
 * "Adı Soyadı" column. It also has lookups for nationality, VIP group and account, and rows
 * coloured by black list and group. The stay-history (COUT) and CRM-answer datasets open only
 * while their page is current and are refilled for the current guest on each page change. Saves go
 * through the guest rules, and after each save the guest's search words are refolded. A changed
 * surname or identity number can offer a jump to an existing guest; the jump is deferred and then
 * run by runPendingJump. tANA and tEk each hold one chosen MISAFIR row for a merge. There are also
 * commands for document reading, the identity lookup dialog, requests, printing and anonymisation.
 */
#include "hotel/TFMisafir.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/StdFormServices.h"
#include "framework/reportscreens/DesignedReports.h"
#include "framework/rights/Rights.h"
#include "framework/session/IdentityAccess.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/DocumentReading.h"
#include "hotel/GuestMerge.h"
#include "hotel/GuestRules.h"
#include "hotel/GuestWords.h"
#include "hotel/Retention.h"
#include "hotel/TFMisIstek.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/dbcontrols/TDBCheckBox.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBLookupComboBox.h"
#include "platform/dbcontrols/TDBMemo.h"
#include "platform/dbcontrols/TDBNavigator.h"
#include "police/IdentityNumber.h"
#include "police/TFTcKimlikNo.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavio {

namespace {

// Background of odd rows of plain guests (rows 1, 3, 5…); even rows keep the default colour.
const QColor kGreyRow(230, 230, 230);

// Turkish titles of the register's columns (list, filters, prints, messages).
const std::pair<const char*, const char*> kLabels[] = {
    {"MID", "Misafir No"},
    {"KODU", "Kodu"},
    {"AD", "Adı"},
    {"SOYAD", "Soyadı"},
    {"ADI", "Tam Adı"},
    {"UNVANI", "Ünvanı"},
    {"CINSIYETI", "Cinsiyeti"},
    {"UYRUK", "Uyruk Kodu"},
    {"GRUBU", "Grubu"},
    {"DIL", "Dil"},
    {"ADRES1", "Adres"},
    {"ADRES2", "Semt"},
    {"SEHIR", "Şehir"},
    {"ALANKODU", "Alan Kodu"},
    {"ULKE", "Ülke"},
    {"ISYERI", "İşyeri"},
    {"MESLEGI", "Mesleği"},
    {"VD", "Vergi Dairesi"},
    {"VDNO", "Vergi No"},
    {"TEL1", "Telefon"},
    {"TEL2", "Cep"},
    {"FAX", "Fax"},
    {"EMAIL", "E-Posta"},
    {"KIMLIKTURU", "Kimlik Belgesi"},
    {"KIMLIKNO", "Kimlik Seri No"},
    {"VERILDIGIYER", "Veriliş Tarihi"},
    {"BABAADI", "Baba Adı"},
    {"DOGUMYERI", "Doğum Yeri"},
    {"DOGUMTARIHI", "Doğum Tarihi"},
    {"ESIADI", "Eşinin Adı"},
    {"COCUGUNADI", "1. Çocuk"},
    {"BEGENDIGIODA", "Beğendiği Oda"},
    {"EKISTEKLERI", "Ek İstekleri"},
    {"SONODA", "Son Oda"},
    {"SONFIYAT", "Son Fiyat"},
    {"SONGELIS", "Son Geliş"},
    {"GELISSAYISI", "Geliş Sayısı"},
    {"GECELEMESAYISI", "Geceleme Sayısı"},
    {"IPTALSAYISI", "İptal Sayısı"},
    {"NOSHOWSAYISI", "NoShow Sayısı"},
    {"GELIR", "Gelir"},
    {"KARALISTE", "Kara Liste"},
    {"LISTESEBEB", "Liste Sebebi"},
    {"NOTLAR", "Notlar"},
    {"NOTLAR2", "Uzun Notlar"},
    {"EK1", "Ek 1"},
    {"EK2", "Ek 2"},
    {"EK3", "Ek 3"},
    {"KOLDYER", "Veriliş Yeri"},
    {"KOLDNO", "Kayıt No"},
    {"VERNO", "Veriliş Nedeni"},
    {"MUHKODU", "Muhasebe Kodu"},
    {"VATNO", "T.C. Kimlik No"},
    {"ANNEADI", "Anne Adı"},
    {"EVLILIKT", "Evlenme Tarihi"},
    {"KUNVAN", "Hitap"},
    {"MHALI", "Medeni Hali"},
    {"NKOIL", "Nüfus İli"},
    {"NKOILCE", "Nüfus İlçesi"},
    {"NKOMAHALLE", "Mahalle / Köy"},
    {"NCILT", "Cilt No"},
    {"NAILESIRA", "Aile Sıra No"},
    {"NSIRANO", "Sıra No"},
    {"ISI", "İşi"},
    {"PLAKANO", "Plaka No"},
    {"CARIID", "Cari No"},
    {"FUNVAN", "Fatura Ünvanı"},
    {"FADRES1", "Fatura Adresi"},
    {"FADRES2", "Fatura Adresi 2"},
    {"COCUK2", "2. Çocuk"},
    {"CCK1YAS", "1. Çocuk D.Yılı"},
    {"CCK2YAS", "2. Çocuk D.Yılı"},
    {"KARTNO", "Kart No"},
    {"KARTTURU", "Kart Türü"},
    {"INDORAN", "İndirim Oranı"},
    {"GUPCODE", "Grup Kodu"},
    {"TEL3", "Telefon 3"},
    {"TEL4", "Telefon 4"},
    {"REFERANS", "Referans"},
    {"AKTARIM", "Aktarıldı"},
    {"AKTARILAN", "Aktarıldığı Yer"},
    {"PKLC", "PKLC"},
};

// The stay history's columns.
const std::pair<const char*, const char*> kHistoryLabels[] = {
    {"KNO", "Kayıt No"},          {"KTARIHI", "Kayıt Tarihi"},      {"ACENTA", "Acenta"},
    {"CITARIHI", "Geliş Tarihi"}, {"COUTTARIHI", "Ayrılış Tarihi"}, {"ODANO", "Oda No"},
    {"MID1", "1. Misafir No"},    {"MID2", "2. Misafir No"},        {"MID3", "3. Misafir No"},
    {"MID4", "4. Misafir No"},    {"MID5", "5. Misafir No"},
};

// The CRM answers' columns.
const std::pair<const char*, const char*> kCrmLabels[] = {
    {"CRMCEVAPID", "No"}, {"MID", "Misafir No"}, {"CEVAP", "Cevap"}, {"CRMSORUID", "Soru No"}};

// Gives one field of ds its Turkish title from a pair of field name and UTF-8 text.
void label(TDDSet& ds, const std::pair<const char*, const char*>& l) {
    ds.defineField(QString::fromLatin1(l.first)).displayLabel = QString::fromUtf8(l.second);
}

} // namespace

TFMisafir::TFMisafir(QWidget* parent) : TFStdAdo(parent) {
    setCaption(QStringLiteral("Misafir Listesi"));
    tDBG->eTableName = QStringLiteral("MISAFIR");
    // The standard form requires no field; BtnKaydetClick checks the name and nationality itself.
    MandatoryFields.clear();

    // Each lookup dataset is owned by the form through the unique_ptr, and its data source is
    // parented to the form.
    const auto lookupSet = [this](std::unique_ptr<TDDSet>& ds, const char* name, const QString& sql,
                                  TDataSource** source) {
        ds = std::make_unique<TDDSet>();
        ds->setObjectName(QString::fromLatin1(name));
        ds->commandText = sql;
        ds->eNotClrCT = true;
        *source = new TDataSource(ds.get(), this);
    };
    // Uses the session connection's dialect when a data module exists, else the current one, so
    // that the concatenation and ifNull below match the database.
    const SqlDialect& d = FSDM ? FSDM->DB.dialect() : currentDialect();
    // UYRUK holds the code, a space and the name, so the nationality combo shows both.
    lookupSet(tUyruk, "tUyruk",
              QStringLiteral("SELECT KODU, ") +
                  d.concat({QStringLiteral("KODU"), QStringLiteral("' '"), QStringLiteral("ADI")}) +
                  QStringLiteral(" AS UYRUK FROM [UYRUK] ORDER BY KODU "),
              &dsUyruk);
    lookupSet(tGrup, "tGrup", QStringLiteral("SELECT  * FROM [MISGRUP]"), &dsGrup);
    lookupSet(tCari, "tCari", QStringLiteral("SELECT CARIID,UNVANI FROM [CARI] ORDER BY UNVANI "), &dsCari);
    for (const auto& l : kLabels)
        label(*tDBG, l);
    // ADI is shown as ADSOYAD, in the register's name order.
    tDBG->defineField(QStringLiteral("ADI")).visible = false;
    // ADSOYAD is given no lookup dataset; its text is computed per row by lookupValue from AD,
    // SOYAD and ADI.
    TField& shown = tDBG->addLookupField(QStringLiteral("ADSOYAD"), QStringLiteral("AD;SOYAD;ADI"), nullptr,
                                         QString(), QString(), 50);
    shown.displayLabel = QStringLiteral("Adı Soyadı");
    shown.readOnly = true;
    // A field missing from the dataset counts as empty text. The name order comes from
    // m_surnameFirst, which FormShow reads again on each show.
    shown.lookupValue = [this](const TDDSet& ds, int row) -> QVariant {
        const auto text = [&](QStringView name) {
            const TField* f = ds.findField(name);
            return f ? ds.valueAt(row, *f).toString() : QString();
        };
        return guestDisplayName(text(u"AD"), text(u"SOYAD"), text(u"ADI"), m_surnameFirst);
    };
    // LUYRUK shows the UYRUK text of the tUyruk row whose KODU equals the guest's UYRUK code.
    tDBG->addLookupField(QStringLiteral("LUYRUK"), QStringLiteral("UYRUK"), tUyruk.get(),
                         QStringLiteral("KODU"), QStringLiteral("UYRUK"), 5)
        .displayLabel = QStringLiteral("Uyruğu");
    tDBG->addLookupField(QStringLiteral("GRUBUL"), QStringLiteral("GRUBU"), tGrup.get(),
                         QStringLiteral("GRUPK"), QStringLiteral("GRUPK"), 15)
        .displayLabel = QStringLiteral("VIP Grubu");
    tDBG->addLookupField(QStringLiteral("CAIUNVANI"), QStringLiteral("CARIID"), tCari.get(),
                         QStringLiteral("CARIID"), QStringLiteral("UNVANI"), 50)
        .displayLabel = QStringLiteral("Cari Ünvanı");

    // Stay history: the agency code of each stay's reservation is read with it.
    tREZISIM = std::make_unique<TDDSet>();
    tREZISIM->setObjectName(QStringLiteral("tREZISIM"));
    tREZISIM->eNotClrCT = true;
    // The one :MID parameter is matched against all five guest columns, so every stay the guest
    // shared is listed, newest check-out first. A stay whose reservation has no agency shows ''.
    tREZISIM->commandText =
        QStringLiteral("SELECT KNO, KTARIHI, ") +
        d.ifNull(QStringLiteral("(SELECT KODU FROM ACENTA WHERE ACENTAID IN (SELECT ACENTAID FROM RES WHERE "
                                "RES.KNO=COUT.KNO))"),
                 QStringLiteral("''")) +
        QStringLiteral(
            " AS ACENTA, CITARIHI, COUTTARIHI, ODANO, MID1, MID2, MID3, MID4, MID5 FROM [COUT] WHERE "
            "MID1=:MID OR MID2=:MID OR MID3=:MID OR MID4=:MID OR MID5=:MID  ORDER BY COUTTARIHI DESC ");
    // The history admits no kind of update.
    tREZISIM->eAllowedUpdateKinds = 0;
    for (const auto& l : kHistoryLabels)
        label(*tREZISIM, l);
    dsREZISIM = new TDataSource(tREZISIM.get(), this);

    tCRMSoru = std::make_unique<TDDSet>();
    tCRMSoru->setObjectName(QStringLiteral("tCRMSoru"));
    tCRMSoru->commandText = QStringLiteral("SELECT CRMSORUID, SORU FROM CRMSORU ORDER BY CRMSORUID");
    tCRMSoru->eNotClrCT = true;
    tCRMCevap = std::make_unique<TDDSet>();
    tCRMCevap->setObjectName(QStringLiteral("tCRMCevap"));
    tCRMCevap->eTableName = QStringLiteral("CRMCEVAP");
    tCRMCevap
        ->addLookupField(QStringLiteral("CRMSORUL"), QStringLiteral("CRMSORUID"), tCRMSoru.get(),
                         QStringLiteral("CRMSORUID"), QStringLiteral("SORU"), 150)
        .displayLabel = QStringLiteral("Soru");
    for (const auto& l : kCrmLabels)
        label(*tCRMCevap, l);
    // New answers take MID from the current guest, so the column is locked.
    tCRMCevap->defineField(QStringLiteral("MID")).readOnly = true;
    tCRMCevap->OnNewRecord = [this](TDDSet& ds) {
        // Reads tDBG's current row at the moment of insertion, so the answer belongs to the guest
        // selected then.
        ds.fieldByName(u"MID").setValue(tDBG->fieldByName(u"MID").value());
    };
    dsCRMCevap = new TDataSource(tCRMCevap.get(), this);

    // Both merge datasets read MISAFIR; choose() loads one guest into each of them.
    for (auto* ds : {&tANA, &tEk}) {
        *ds = std::make_unique<TDDSet>();
        (*ds)->eTableName = QStringLiteral("MISAFIR");
    }
    tANA->setObjectName(QStringLiteral("tANA"));
    tEk->setObjectName(QStringLiteral("tEk"));
    dsANA = new TDataSource(tANA.get(), this);
    dsEk = new TDataSource(tEk.get(), this);

    // New guest, save and delete rules.
    tDBG->OnNewRecord = [](TDDSet& ds) { fillNewGuest(ds); };
    // m_composing is set while prepareGuestSave fills fields, so the SOYAD onChange does not run
    // the duplicate-name question during a save.
    tDBG->BeforePost = [this](TDDSet& ds) {
        m_composing = true;
        // The destructor clears the flag even when prepareGuestSave throws.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_composing};
        prepareGuestSave(ds, surnameFirstSetting());
    };
    // The words the pickers and the name filter find a guest by follow every save (a deleted
    // guest's words go at the next look-up, queued by the database).
    tDBG->AfterPost = [this](TDDSet& ds) { refoldWords(ds.fieldByName(u"MID").asLargeInt()); };
    tDBG->BeforeDelete = [](TDDSet& ds) { checkGuestDeletable(ds.fieldByName(u"MID").asLargeInt()); };

    // Black-listed guests white on black, grouped ones white on green, the rest in alternating rows.
    TDDSetModel* model = DBG->dataModel();
    // The KARALISTE and GRUBU fields are found again only when the dataset's generation changes.
    // Both colour hooks share this cache through the members.
    const auto look = [this](int row) {
        if (m_lookGeneration != tDBG->generation()) {
            m_blackField = tDBG->findField(u"KARALISTE");
            m_groupField = tDBG->findField(u"GRUBU");
            m_lookGeneration = tDBG->generation();
        }
        return guestRowLook(m_blackField && variantBool(tDBG->valueAt(row, *m_blackField)),
                            m_groupField ? tDBG->valueAt(row, *m_groupField).toString() : QString());
    };
    // For example, a black-listed row is black with white text, a grouped row is dark green with
    // white text, and plain row 3 is grey with default text.
    model->rowColour = [look](int row) {
        switch (look(row)) {
        case GuestRowLook::BlackListed:
            return QColor(Qt::black);
        case GuestRowLook::Grouped:
            return QColor(Qt::darkGreen);
        default:
            return row % 2 == 1 ? kGreyRow : QColor();
        }
    };
    model->rowTextColour = [look](int row) {
        return look(row) == GuestRowLook::Plain ? QColor() : QColor(Qt::white);
    };

    buildRecordPage();
    buildOwnPages();
    buildMergeControls();

    // Editing the surname asks about guests with the same name; editing VATNO asks about guests
    // with the same identity number.
    tDBG->defineField(QStringLiteral("SOYAD")).onChange = [this](TField&) { checkDuplicateName(); };
    tDBG->defineField(QStringLiteral("VATNO")).onChange = [this](TField&) { checkDuplicateIdentity(); };
    resize(1000, 700);
}

// The detail and merge datasets are closed before their unique_ptrs release them.
TFMisafir::~TFMisafir() {
    for (TDDSet* ds : {tCRMCevap.get(), tREZISIM.get(), tANA.get(), tEk.get()})
        if (ds) ds->close();
}

// --- showing, pages, closing -------------------------------------------------------------------------

void TFMisafir::FormShow() {
    // The history grid is bound here; tREZISIM itself opens only in PCChange.
    DBGKonaklama->setDataSet(tREZISIM.get());
    const QString section = FSDM ? FSDM->Translate(QStringLiteral("Misafir")) : QStringLiteral("Misafir");
    if (FSDM) {
        LPlaka->setText(
            FSDM->ReadConfig(section, QStringLiteral("Ek 1 Alan Etiketi"), QStringLiteral("Ek 1")));
        LEk2->setText(FSDM->ReadConfig(section, QStringLiteral("Ek 2 Alan Etiketi"), QStringLiteral("Ek 2")));
        // The EK2 column title follows the configured label of the input.
        tDBG->defineField(QStringLiteral("EK2")).displayLabel = LEk2->text();
    }
    m_surnameFirst = surnameFirstSetting();
    // A lookup that fails to open is reported on the status line and does not stop the form from
    // showing.
    for (TDDSet* ds : {tUyruk.get(), tGrup.get(), tCari.get()}) {
        try {
            if (!ds->active()) ds->open();
        } catch (const Error& e) {
            if (FSDM) FSDM->ShowStatus(e.message());
        }
    }
    TFStdAdo::FormShow();
    PC->tabBar()->show();
    PCKayit->setCurrentIndex(0);
    m_lastPage = PC->currentIndex();
    // A document waiting for the next guest fills the new record only when the form shows in
    // insert state.
    if (documentOfNextGuest && tDBG->state() == TDDSet::State::Insert) fillFromDocument(*documentOfNextGuest);
}

// The blocker keeps the forced return to TSR from calling this handler again.
void TFMisafir::onPageChanged(int index) {
    // A new guest stays on its record page until it is saved or given up.
    if (tDBG->state() == TDDSet::State::Insert && PC->widget(index) != TSR && PC->indexOf(TSR) >= 0) {
        QSignalBlocker block(PC);
        PC->setCurrentWidget(TSR);
        return;
    }
    m_lastPage = index;
    guarded([this] { PCChange(); });
}

void TFMisafir::PCChange() {
    TFStdAdo::PCChange();
    // Uses MID 0 when the list is closed or empty.
    const qint64 mid = tDBG->active() && !tDBG->isEmpty() ? tDBG->fieldByName(u"MID").asLargeInt() : 0;
    noteIdentityPage();
    // The answers are reopened with the current guest's filter each time this page becomes
    // current, and closed on every other page.
    if (PC->currentWidget() == TSCRM) {
        tCRMCevap->close();
        tCRMCevap->eFilter = QStringLiteral("MID=0") + QString::number(mid);
        if (!tCRMSoru->active()) tCRMSoru->open();
        tCRMCevap->open();
    } else {
        tCRMCevap->close();
    }
    // The history is requeried with the guest as parameter only while its page is current.
    if (PC->currentWidget() == TSKonaklama) {
        tREZISIM->close();
        tREZISIM->setParam(QStringLiteral("MID"), mid);
        tREZISIM->open();
    } else {
        tREZISIM->close();
    }
}

// Writes one identity-access entry each time a saved guest's record page is shown. m_shownGuest
// stops repeats for the same guest and falls to 0 on leaving, so coming back writes again.
void TFMisafir::noteIdentityPage() {
    const bool shown = PC->currentWidget() == TSR && tDBG->active() && !tDBG->isEmpty() &&
                       tDBG->state() != TDDSet::State::Insert;
    const qint64 mid = shown ? tDBG->fieldByName(u"MID").asLargeInt() : 0;
    if (mid != 0 && mid != m_shownGuest && FSDM)
        identityaccess::record(*FSDM, identityaccess::Kind::Record, mid, caption());
    m_shownGuest = mid;
}

FormSettings TFMisafir::readFormSettings() {
    FormDefinition def(objectName(), caption());
    if (def.needsColumns()) {
        // The shown name stands where the stored full name would.
        QList<DesignedColumn> columns = designedColumns();
        const auto at = [&](const char* field) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (columns[i].field == QLatin1String(field)) return i;
            return qsizetype(-1);
        };
        const qsizetype name = at("ADSOYAD");
        const qsizetype surname = at("SOYAD");
        // Puts the shown name just after the surname when it comes later, e.g. ADSOYAD at 40 and
        // SOYAD at 3 moves ADSOYAD to 4.
        if (name >= 0 && surname >= 0) columns.move(name, surname + 1);
        def.fillColumns(columns);
    }
    return def.read(caption(), dsDBD != nullptr);
}

QString TFMisafir::ownFilterCondition(const TField& field, const QString& text) const {
    // Only the two name columns get their own condition; an empty result leaves the other fields
    // to the standard filter.
    if (field.fieldName() != QLatin1String("ADSOYAD") && field.fieldName() != QLatin1String("ADI")) return {};
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    // The typed text is matched through the guest words keyed by MID rather than against the name
    // columns.
    return guestwords::nameFilterCondition(d, QStringLiteral("MID"), text);
}

void TFMisafir::Filitrele() {
    // Guests written by other programs are found by the name filter too.
    for (const char* name : {"ADSOYAD", "ADI"}) {
        const QLineEdit* box = filterBox(QString::fromLatin1(name));
        // The catch-up runs once, even when both name boxes hold text.
        if (!box || box->text().isEmpty()) continue;
        guestwords::catchUpForList();
        break;
    }
    TFStdAdo::Filitrele();
}

void TFMisafir::FormClose() {
    TFStdAdo::FormClose();
    tANA->close();
    tEk->close();
    tCRMCevap->close();
    tREZISIM->close();
}

// --- editing ------------------------------------------------------------------------------------------

void TFMisafir::NewRecClick() {
    // A new guest always starts on the first tab of the record pages.
    TFStdAdo::NewRecClick();
    PCKayit->setCurrentIndex(0);
}

void TFMisafir::BtnKaydetClick() {
    // A jump the last input asked for leaves the typed record unsaved.
    if (m_pendingJump) {
        runPendingJump();
        return;
    }
    if (tDBG->editing()) {
        // What the inputs still hold counts.
        tDBG->updateRecord();
        // A missing name sends the user to the address page at the first-name input; a missing
        // nationality sends them to the nationality combo.
        switch (guestSaveGap(*tDBG)) {
        case GuestSaveGap::Name:
            FSDM->ShowWarning(guestNoNameText());
            PCKayit->setCurrentWidget(TSAdres);
            EAd->setFocus();
            return;
        case GuestSaveGap::Nationality:
            FSDM->ShowInfo(
                FSDM->Translate(QStringLiteral("Uyruk Olmadan Kayıt Yapılamaz.Lütfen Uyruğu Seçiniz.")));
            PCKayit->setCurrentWidget(TSAdres);
            CBUyruk->setFocus();
            return;
        case GuestSaveGap::None:
            break;
        }
    }
    TFStdAdo::BtnKaydetClick();
}

void TFMisafir::checkDuplicateName() {
    // Skips the check while not editing or while BeforePost composes the name; the record's own
    // MID goes with the query.
    if (!FSDM || !tDBG->editing() || m_composing) return;
    const GuestMatch found =
        findSameName(tDBG->fieldByName(u"AD").asString(), tDBG->fieldByName(u"SOYAD").asString(),
                     tDBG->fieldByName(u"MID").asLargeInt());
    if (found.mid) offerJump(found.mid, sameNameQuestion());
}

void TFMisafir::checkDuplicateIdentity() {
    if (!FSDM || !tDBG->editing()) return;
    const GuestMatch found =
        findSameIdentity(tDBG->fieldByName(u"VATNO").asString(), tDBG->fieldByName(u"MID").asLargeInt());
    if (found.mid) offerJump(found.mid, sameIdentityQuestion(found));
}

// A No answer leaves everything as it was.
void TFMisafir::offerJump(qint64 mid, const QString& question) {
    if (!FSDM->AskYesNo(question)) return;
    // The record is left once the change that asked has finished.
    m_pendingJump = mid;
    // Deferred so that the field change that asked the question finishes before the record is
    // cancelled and the list closed.
    QTimer::singleShot(0, this, [this] { runPendingJump(); });
}

// inputRejected fires when a key would pass maxLength. The warning comes once per input until the
// text is shorter again; e.g. with maximum 30, the 31st key warns, later keys are silent, and
// deleting to 29 characters re-arms it.
void TFMisafir::watchLength(QLineEdit* edit) {
    connect(edit, &QLineEdit::inputRejected, this, [this, edit] {
        if (edit->text().size() < edit->maxLength() || m_toldTooLong == edit) return;
        m_toldTooLong = edit;
        const auto* e = qobject_cast<TDBEdit*>(edit);
        const TField* f = e ? tDBG->findField(e->dataField()) : nullptr;
        const QString what = f ? f->label() : QStringLiteral("Bu alan");
        // Said once the key that went too far is handled.
        QTimer::singleShot(0, this, [what, max = edit->maxLength()] {
            if (FSDM)
                FSDM->ShowWarning(what + QStringLiteral(" en fazla ") + QString::number(max) +
                                  QStringLiteral(" karakter olabilir; fazlası alınmadı."));
        });
    });
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
        if (m_toldTooLong == edit && text.size() < edit->maxLength()) m_toldTooLong = nullptr;
    });
}

void TFMisafir::refoldWords(qint64 mid) {
    // An unsaved guest (MID 0) has no words to fold.
    if (!FSDM || !mid) return;
    try {
        guestwords::ensure(FSDM->DB);
        guestwords::refold(FSDM->DB.database(), {mid});
    } catch (const Error& e) {
        // The database queued the guest: the next look-up folds the words.
        FSDM->AppendErrorLog(e.message());
    }
}

void TFMisafir::runPendingJump() {
    if (!m_pendingJump) return;
    const qint64 mid = m_pendingJump;
    // Cleared before any work, so a second call from the timer or the save button finds nothing to
    // do.
    m_pendingJump = 0;
    guarded([&] {
        if (tDBG->editing()) tDBG->cancel();
        tDBG->close();
        // The list is requeried for that guest alone, and the record is put in edit when found.
        tDBG->eFilter = QStringLiteral("MID=") + QString::number(mid);
        tDBG->commandText.clear();
        Filitrele();
        if (!tDBG->isEmpty()) tDBG->edit();
        RecordShow();
    });
}

void TFMisafir::FaturaKopyaClick() {
    if (!tDBG->active()) return;
    if (!FSDM->AskYesNo(QStringLiteral(
            "Yukarıdaki Adres Bilgilerini Fatura Adresine Kopyalamak İstiyorsunuz; Lütfen Onaylayınız...")))
        return;
    tDBG->updateRecord();
    if (!tDBG->editing()) tDBG->edit();
    // Reads the current field values of the row, including what updateRecord has just written.
    const auto text = [this](const char* f) { return tDBG->fieldByName(QString::fromLatin1(f)).asString(); };
    const BillingAddress b = billingCopy(text("ADRES1"), text("ADRES2"), text("SEHIR"), text("ULKE"),
                                         text("AD"), text("SOYAD"), text("FUNVAN"));
    tDBG->fieldByName(u"FADRES1").setValue(b.fadres1);
    tDBG->fieldByName(u"FADRES2").setValue(b.fadres2);
    // FUNVAN is written only when billingCopy returns a different title.
    if (b.funvan != text("FUNVAN")) tDBG->fieldByName(u"FUNVAN").setValue(b.funvan);
}

void TFMisafir::InternettenAlClick() {
    // createLookup, when set, supplies the dialog; otherwise the form makes its own.
    std::unique_ptr<TFTcKimlikNo> dialog =
        createLookup ? createLookup() : std::make_unique<TFTcKimlikNo>(this);
    // A guest not yet saved is passed as number 0.
    dialog->guestNumber = tDBG->state() == TDDSet::State::Insert ? 0 : tDBG->fieldByName(u"MID").asLargeInt();
    dialog->setText(QStringLiteral("ADI"), EAd->text());
    dialog->setText(QStringLiteral("SOYADI"), ESoyad->text());
    dialog->setText(QStringLiteral("BABAADI"), EBabaAdi->text());
    dialog->setText(QStringLiteral("ANNEADI"), EAnneAdi->text());
    dialog->setText(QStringLiteral("CILTNO"), ECilt->text());
    dialog->setText(QStringLiteral("AILESIRANO"), EAileSira->text());
    dialog->setText(QStringLiteral("SIRANO"), ESiraNo->text());
    dialog->setText(QStringLiteral("MAHALLE"), EMahalle->text());
    const QString birth = EDogumTarihi->text().trimmed();
    // Only the birth year goes to the dialog; a date that cannot be parsed is ignored.
    if (!birth.isEmpty()) {
        try {
            const QVariant date = TDBDateEdit::parseDate(birth);
            if (!date.isNull())
                dialog->setText(QStringLiteral("DOGUMYILI"), QString::number(date.toDate().year()));
        } catch (const Error&) {
        }
    }
    if (interaction().execDialog(*dialog) != QDialog::Accepted) return;
    // Confirmation is asked only when both first name and father's name are already filled.
    if (!EAd->text().isEmpty() && !EBabaAdi->text().isEmpty() &&
        !FSDM->AskYesNo(
            QStringLiteral("Misafir Kaydındaki Eski Bilgilerin Üzerine Aktarılacaktır ; Emin misiniz ? ")))
        return;
    const QString number = dialog->text(QStringLiteral("KIMLIKNO"));
    // An empty number passes; a non-empty invalid one is reported and nothing from the dialog is
    // taken.
    if (const QString problem = tcKimlikNoError(number); !number.isEmpty() && !problem.isEmpty()) {
        FSDM->ShowWarning(QStringLiteral("Bulunan kimlik numarası aktarılmadı: ") + problem);
        return;
    }
    // Edit mode comes first, so updateRecord and the answer write into an editable record.
    if (!tDBG->editing()) tDBG->edit();
    tDBG->updateRecord();
    takeIdentityAnswer(*tDBG, number, [&](const QString& control) { return dialog->text(control); });
}

void TFMisafir::BelgedenOkuClick() {
    const std::optional<mrz::Document> document = readGuestDocument(this);
    if (!document) return;
    const bool inserting = tDBG->state() == TDDSet::State::Insert;
    const qint64 current = tDBG->editing() && !inserting ? tDBG->fieldByName(u"MID").asLargeInt() : 0;
    // When the document's holder is another guest and the user accepts, that guest is opened for
    // editing instead of the current or new record.
    if (const qint64 other =
            documents::offeredHolder(*tDBG->connection, *document, current,
                                     QStringLiteral("Yeni kayıt yerine o misafir açılsın mı?"))) {
        if (tDBG->editing()) tDBG->cancel();
        if (!tDBG->locate(QStringLiteral("MID"), {other})) {
            // Not among the rows listed: the list shows that guest alone.
            tDBG->close();
            tDBG->eFilter = QStringLiteral("MID=") + QString::number(other);
            tDBG->open();
        }
        EditRecClick();
        return;
    }
    if (!tDBG->editing()) {
        NewRecClick();
        // Stops when the new record could not be begun.
        if (!tDBG->editing()) return;
    } else if (!EAd->text().isEmpty() &&
               !FSDM->AskYesNo(QStringLiteral(
                   "Misafir Kaydındaki Eski Bilgilerin Üzerine Aktarılacaktır ; Emin misiniz ? "))) {
        return;
    }
    fillFromDocument(*document);
}

void TFMisafir::fillFromDocument(const mrz::Document& document) {
    tDBG->updateRecord();
    const QStringList notes = documents::fillGuest(*tDBG, *tDBG->connection, document);
    for (const QString& note : notes)
        FSDM->ShowWarning(note);
    (notes.filter(QStringLiteral("Uyruk")).isEmpty() ? static_cast<QWidget*>(EAdres1) : CBUyruk)->setFocus();
}

void TFMisafir::PrintRecClick() {
    // Without a data module, or with the setting at its default "1", the designed FRF form is
    // printed.
    const bool designed =
        !FSDM || FSDM->ReadConfig(QStringLiteral("Misafir"),
                                  QStringLiteral("Misafir Kayıt Formunu FRF Dizaynında Bas"),
                                  QStringLiteral("1")) == QLatin1String("1");
    if (!designed) {
        TFStdAdo::PrintRecClick();
        return;
    }
    RunOldDesignedRecordReport(QStringLiteral("MisKayit.FRF"), {tDBG, nullptr, nullptr, nullptr}, false);
}

void TFMisafir::IsteklerClick() {
    // Requests need a saved guest, because the request form filters and fills by MID.
    if (!tDBG->active() || tDBG->isEmpty()) return;
    if (tDBG->state() == TDDSet::State::Insert) {
        FSDM->ShowInfo(QStringLiteral("İstek Girebilmek İçin Önce Misafiri Kaydediniz."));
        return;
    }
    // The requests of this guest, who gets the new ones.
    const qint64 mid = tDBG->fieldByName(u"MID").asLargeInt();
    // The request form is built with this guest's number, so it lists and creates that guest's
    // requests only.
    detail::openForm({TFMisIstek::staticMetaObject.className(),
                      [mid] { return new TFMisIstek(nullptr, mid); }, [](TForm*) {}},
                     omList, true, QString());
}

void TFMisafir::AnonimClick() {
    if (!tDBG->active() || tDBG->isEmpty()) return;
    // Only a record in browse state can be anonymised, so no typed change is mixed with the
    // deletion.
    if (tDBG->state() != TDDSet::State::Browse) {
        FSDM->ShowInfo(QStringLiteral("Önce misafirin kaydını kaydediniz ya da vazgeçiniz."));
        return;
    }
    const QString right = QString::fromUtf8(AnonymiseRight);
    if (!CanUseCommand(right)) {
        FSDM->ShowWarning(QStringLiteral("Misafirin kimlik bilgilerini silme yetkiniz yok (\"") + right +
                          QStringLiteral("\" yetkisi)."));
        return;
    }
    const qint64 mid = tDBG->fieldByName(u"MID").asLargeInt();
    Retention retention(*FSDM);
    // A non-empty refusal from the retention rules stops the command with that text.
    if (const QString why = retention.guestRefusal(mid); !why.isEmpty()) {
        FSDM->ShowWarning(why);
        return;
    }
    // Two confirmations are asked, the second one warning that the step cannot be undone.
    if (!FSDM->AskYesNo(
            tDBG->fieldByName(u"ADI").asString().trimmed() +
            QStringLiteral(" adlı misafirin kimlik bilgileri (ad, belge ve T.C. numaraları, doğum "
                           "bilgileri, adres, telefon, e-posta, plaka) silinecek; adı yerine \"") +
            Retention::marker() + QStringLiteral("\" yazılacak. Devam edilsin mi?")))
        return;
    if (!FSDM->AskYesNo(
            QStringLiteral("Bu işlem geri alınamaz. Misafirin kimlik bilgileri şimdi silinsin mi?")))
        return;
    try {
        retention.anonymiseGuest(mid);
    } catch (const Error& e) {
        FSDM->ShowError(e.message());
        return;
    }
    // The list is reloaded and the same guest located, so the new marker name is shown.
    tDBG->close();
    Filitrele();
    tDBG->locate(QStringLiteral("MID"), {mid});
    RecordNoShow();
    FSDM->ShowInfo(QStringLiteral("Misafirin kimlik bilgileri silindi."));
}

// --- merge --------------------------------------------------------------------------------------------

void TFMisafir::choose(TDDSet& ds) {
    // Loads the current guest into the given merge dataset; with no current row the dataset is
    // left as it is.
    if (!tDBG->active() || tDBG->isEmpty()) return;
    ds.close();
    ds.eFilter = QStringLiteral("MID=0") + QString::number(tDBG->fieldByName(u"MID").asLargeInt());
    ds.open();
}

// tANA receives the main record and tEk the erroneous one; BirlestirClick passes them in that
// order.
void TFMisafir::AnaSecClick() { choose(*tANA); }
void TFMisafir::HataliSecClick() { choose(*tEk); }

void TFMisafir::BirlestirClick() {
    GuestMerge merge(*FSDM);
    PBBirlestir->setValue(0);
    // Each merge step moves the progress bar by 10.
    merge.step = [this] { PBBirlestir->setValue(PBBirlestir->value() + 10); };
    merge.status = [this](const QString& text) { LBirlestirDurum->setText(text); };
    // After the merge the list is reloaded, since a merged guest's row can change or go.
    merge.refreshList = [this] {
        tDBG->close();
        Filitrele();
        RecordNoShow();
    };
    merge.run(*tANA, *tEk, caption());
}

} // namespace tavio
