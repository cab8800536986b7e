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
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "hotel/GuestMerge.h"
#include "hotel/GuestRules.h"
#include "hotel/GuestWords.h"
#include "hotel/TFMisIstek.h"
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

const QColor kGreyRow(230, 230, 230);

const QString kNoName = QStringLiteral("Adı veya Soyadı Olmayan Misafir Kaydedilemez; Lütfen Adını Yazınız.");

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

void label(TDDSet& ds, const std::pair<const char*, const char*>& l) {
    ds.defineField(QString::fromLatin1(l.first)).displayLabel = QString::fromUtf8(l.second);
}

// A group box whose rows are a label and one or more inputs.
class Rows {
public:
    Rows(QWidget* parent, const QString& title, const char* name) : box(new QGroupBox(title, parent)) {
        box->setObjectName(QString::fromLatin1(name));
        grid = new QGridLayout(box);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
    }
    QLabel* add(const QString& caption, std::initializer_list<QWidget*> inputs) {
        auto* label = new QLabel(caption, box);
        grid->addWidget(label, row, 0);
        int col = 1;
        for (QWidget* w : inputs) {
            w->setParent(box);
            grid->addWidget(w, row, col++, 1, inputs.size() == 1 ? 3 : 1);
        }
        if (inputs.size() > 0) label->setBuddy(*inputs.begin());
        ++row;
        return label;
    }
    void addWide(QWidget* w) {
        w->setParent(box);
        grid->addWidget(w, row++, 0, 1, 4);
    }
    QGroupBox* box;
    QGridLayout* grid;
    int row = 0;
};

} // namespace

TFMisafir::TFMisafir(QWidget* parent) : TFStdAdo(parent) {
    setCaption(QStringLiteral("Misafir Listesi"));
    tDBG->eTableName = QStringLiteral("MISAFIR");
    MandatoryFields.clear();

    const auto lookupSet = [this](std::unique_ptr<TDDSet>& ds, const char* name, const QString& sql,
                                  TDataSource** source) {
        ds = std::make_unique<TDDSet>();
        ds->setObjectName(QString::fromLatin1(name));
        ds->commandText = sql;
        ds->eNotClrCT = true;
        *source = new TDataSource(ds.get(), this);
    };
    const SqlDialect& d = FSDM ? FSDM->DB.dialect() : currentDialect();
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
    TField& shown = tDBG->addLookupField(QStringLiteral("ADSOYAD"), QStringLiteral("AD;SOYAD;ADI"), nullptr,
                                         QString(), QString(), 50);
    shown.displayLabel = QStringLiteral("Adı Soyadı");
    shown.readOnly = true;
    shown.lookupValue = [this](const TDDSet& ds, int row) -> QVariant {
        const auto text = [&](QStringView name) {
            const TField* f = ds.findField(name);
            return f ? ds.valueAt(row, *f).toString() : QString();
        };
        return guestDisplayName(text(u"AD"), text(u"SOYAD"), text(u"ADI"), m_surnameFirst);
    };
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
    tREZISIM->commandText =
        QStringLiteral("SELECT KNO, KTARIHI, ") +
        d.ifNull(QStringLiteral("(SELECT KODU FROM ACENTA WHERE ACENTAID IN (SELECT ACENTAID FROM RES WHERE "
                                "RES.KNO=COUT.KNO))"),
                 QStringLiteral("''")) +
        QStringLiteral(
            " AS ACENTA, CITARIHI, COUTTARIHI, ODANO, MID1, MID2, MID3, MID4, MID5 FROM [COUT] WHERE "
            "MID1=:MID OR MID2=:MID OR MID3=:MID OR MID4=:MID OR MID5=:MID  ORDER BY COUTTARIHI DESC ");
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
    tCRMCevap->defineField(QStringLiteral("MID")).readOnly = true;
    tCRMCevap->OnNewRecord = [this](TDDSet& ds) {
        ds.fieldByName(u"MID").setValue(tDBG->fieldByName(u"MID").value());
    };
    dsCRMCevap = new TDataSource(tCRMCevap.get(), this);

    for (auto* ds : {&tANA, &tEk}) {
        *ds = std::make_unique<TDDSet>();
        (*ds)->eTableName = QStringLiteral("MISAFIR");
    }
    tANA->setObjectName(QStringLiteral("tANA"));
    tEk->setObjectName(QStringLiteral("tEk"));
    dsANA = new TDataSource(tANA.get(), this);
    dsEk = new TDataSource(tEk.get(), this);

    // New guest, save and delete rules.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        const auto config = [](const char* key, const char* def) {
            return FSDM ? FSDM->ReadConfig(QStringLiteral("Misafir"), QString::fromUtf8(key),
                                           QString::fromUtf8(def))
                        : QString::fromUtf8(def);
        };
        ds.fieldByName(u"KARALISTE").setValue(false);
        ds.fieldByName(u"UYRUK").setValue(config("Standart Misafir Uyruk", "TC"));
        ds.fieldByName(u"CINSIYETI").setValue(config("Cinsiyet Erkek/Kadın", "E"));
        ds.fieldByName(u"KUNVAN").setValue(config("Bay / Bayan / Mr / Ms", "Bay"));
        for (const char* f : {"GELISSAYISI", "GELIR", "GECELEMESAYISI", "IPTALSAYISI", "NOSHOWSAYISI"})
            ds.fieldByName(QString::fromLatin1(f)).setValue(0);
    };
    tDBG->BeforePost = [this](TDDSet& ds) {
        m_composing = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_composing};
        TField& ad = ds.fieldByName(u"AD");
        TField& soyad = ds.fieldByName(u"SOYAD");
        const QString first = ad.asString().trimmed();
        const QString last = soyad.asString().trimmed();
        if (ad.asString() != first) ad.setValue(first);
        if (soyad.asString() != last) soyad.setValue(last);
        TField& adi = ds.fieldByName(u"ADI");
        if (lacksName(first, last, adi.asString())) throw Error(kNoName);
        const QString full = composeFullName(first, last, surnameFirstSetting(), adi.asString());
        if (full != adi.asString()) adi.setValue(full);
        const QString vatno = ds.fieldByName(u"VATNO").asString().trimmed();
        if (!vatno.isEmpty()) {
            const QString problem = tcKimlikNoError(vatno);
            if (!problem.isEmpty()) throw Error(problem);
        }
    };
    // The words the pickers and the name filter find a guest by follow every save (a deleted
    // guest's words go at the next look-up, queued by the database).
    tDBG->AfterPost = [this](TDDSet& ds) { refoldWords(ds.fieldByName(u"MID").asLargeInt()); };
    tDBG->BeforeDelete = [](TDDSet& ds) {
        if (FSDM && FSDM->OpenSQL(QStringLiteral("SELECT * FROM REZKISI WHERE MID=0") +
                                  QString::number(ds.fieldByName(u"MID").asLargeInt()))) {
            FSDM->qRapor.close();
            throw Error(QStringLiteral("Bu Misafire Ait Rezervasyon Kayıtları Var; Silinemez"));
        }
    };

    // Black-listed guests white on black, grouped ones white on green, the rest in alternating rows.
    TDDSetModel* model = DBG->dataModel();
    const auto look = [this](int row) {
        if (m_lookGeneration != tDBG->generation()) {
            m_blackField = tDBG->findField(u"KARALISTE");
            m_groupField = tDBG->findField(u"GRUBU");
            m_lookGeneration = tDBG->generation();
        }
        return guestRowLook(m_blackField && variantBool(tDBG->valueAt(row, *m_blackField)),
                            m_groupField ? tDBG->valueAt(row, *m_groupField).toString() : QString());
    };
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

    tDBG->defineField(QStringLiteral("SOYAD")).onChange = [this](TField&) { checkDuplicateName(); };
    tDBG->defineField(QStringLiteral("VATNO")).onChange = [this](TField&) { checkDuplicateIdentity(); };
    resize(1000, 700);
}

TFMisafir::~TFMisafir() {
    for (TDDSet* ds : {tCRMCevap.get(), tREZISIM.get(), tANA.get(), tEk.get()})
        if (ds) ds->close();
}

// --- record page ---------------------------------------------------------------------------------

void TFMisafir::buildRecordPage() {
    auto* page = new QWidget(Panel3);
    page->setObjectName(QStringLiteral("PKayit"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    PCKayit = new QTabWidget(page);
    PCKayit->setObjectName(QStringLiteral("PCKayit"));
    pageLayout->addWidget(PCKayit);
    LZorunlu =
        new QLabel(QStringLiteral(" ** Kimlik Bildirme Kanununa Göre Tüm Uyruklara Zorunlu * Sadece TC "
                                  "uyruklular İçin Zorunlu Alanları Gösterir"),
                   page);
    LZorunlu->setObjectName(QStringLiteral("LZorunlu"));
    LZorunlu->setStyleSheet(QStringLiteral("color:maroon;"));
    pageLayout->addWidget(LZorunlu);

    const auto edit = [this](const char* name, const char* field, int width = 0) {
        auto* e = new TDBEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(field));
        if (width) e->setMinimumWidth(width);
        watchLength(e);
        return e;
    };
    const auto combo = [this](const char* name, const char* field, const QStringList& items) {
        auto* c = new TDBComboBox;
        c->setObjectName(QString::fromLatin1(name));
        c->setDataSource(dsDBG);
        c->setDataField(QString::fromLatin1(field));
        c->setItems(items);
        return c;
    };
    const auto dateEdit = [this](const char* name, const char* field) {
        auto* e = new TDBDateEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };

    // Page 1: address and identity.
    TSAdres = new QWidget;
    TSAdres->setObjectName(QStringLiteral("TSAdres"));
    auto* adres = new QGridLayout(TSAdres);
    {
        Rows names(TSAdres, QString(), "PAd");
        CBUnvan = combo("CBUnvan", "KUNVAN",
                        {QStringLiteral("Bay"), QStringLiteral("Bayan"), QStringLiteral("Mr"),
                         QStringLiteral("Mrs"), QStringLiteral("Ms")});
        names.add(QStringLiteral("Ünvan"), {CBUnvan});
        EAd = edit("EAd", "AD", 180);
        names.add(QStringLiteral("&Adı"), {EAd});
        ESoyad = edit("ESoyad", "SOYAD", 180);
        names.add(QStringLiteral("&Soyadı"), {ESoyad});
        CBCinsiyet = combo("CBCinsiyet", "CINSIYETI", {QStringLiteral("E"), QStringLiteral("K")});
        names.add(QStringLiteral("Cinsiyeti ** "), {CBCinsiyet, new QLabel(QStringLiteral("(Erkek/Kadın)"))});
        CBMedeniHal = combo("CBMedeniHal", "MHALI", {QStringLiteral("B"), QStringLiteral("E")});
        names.add(QStringLiteral("Medeni Hali"), {CBMedeniHal, new QLabel(QStringLiteral("(Evli/Bekar)"))});
        CBUyruk = new TDBLookupComboBox;
        CBUyruk->setObjectName(QStringLiteral("CBUyruk"));
        CBUyruk->setDataSource(dsDBG);
        CBUyruk->setDataField(QStringLiteral("UYRUK"));
        CBUyruk->setListSource(dsUyruk);
        CBUyruk->setKeyField(QStringLiteral("KODU"));
        CBUyruk->setListField(QStringLiteral("UYRUK"));
        names.add(QStringLiteral("&Uyruk **"), {CBUyruk});
        adres->addWidget(names.box, 0, 0);

        Rows identity(TSAdres, QStringLiteral("Kimlik Bilgileri"), "GBKimlik");
        CBKimlikTuru =
            combo("CBKimlikTuru", "KIMLIKTURU",
                  {QStringLiteral("AVRUPA BİRLİĞİ KİMLİĞİ"), QStringLiteral("DİĞER"),
                   QStringLiteral("EHLİYET"), QStringLiteral("NÜFUS CUZDANI"), QStringLiteral("PASAPORT")});
        identity.add(QStringLiteral("Kimlik Belgesi **"), {CBKimlikTuru});
        EKimlikNo = edit("EKimlikNo", "KIMLIKNO");
        identity.add(QStringLiteral("Kimlik Seri No **"), {EKimlikNo});
        EDogumTarihi = dateEdit("EDogumTarihi", "DOGUMTARIHI");
        identity.add(QStringLiteral("D.Tarihi **"), {EDogumTarihi});
        EDogumYeri = edit("EDogumYeri", "DOGUMYERI");
        identity.add(QStringLiteral("Doğum Yeri"), {EDogumYeri});
        EBabaAdi = edit("EBabaAdi", "BABAADI");
        EAnneAdi = edit("EAnneAdi", "ANNEADI");
        identity.add(QStringLiteral("Baba* -  Anne Adı *"), {EBabaAdi, EAnneAdi});
        EVatNo = edit("EVatNo", "VATNO");
        identity.add(QStringLiteral("&TC Kimlik No *"), {EVatNo});
        EIl = edit("EIl", "NKOIL");
        identity.add(QStringLiteral("İl *"), {EIl});
        EIlce = edit("EIlce", "NKOILCE");
        EMahalle = edit("EMahalle", "NKOMAHALLE");
        identity.add(QStringLiteral("İlçe / Mahalle *"), {EIlce, EMahalle});
        ECilt = edit("ECilt", "NCILT");
        identity.add(QStringLiteral("Cilt No"), {ECilt});
        EAileSira = edit("EAileSira", "NAILESIRA");
        ESiraNo = edit("ESiraNo", "NSIRANO");
        identity.add(QStringLiteral("Aile Sıra / Sıra No"), {EAileSira, ESiraNo});
        identity.add(QStringLiteral("Ver Tarihi / Nedeni"),
                     {edit("EVerTarihi", "VERILDIGIYER"), edit("EVerNo", "VERNO")});
        identity.add(QStringLiteral("Ver Yer/ Kayıt No"),
                     {edit("EKoldYer", "KOLDYER"), edit("EKoldNo", "KOLDNO")});
        EIsi = edit("EIsi", "ISI");
        identity.add(QStringLiteral("&İşi"), {EIsi});
        EPlaka = edit("EPlaka", "PLAKANO");
        LPlaka = identity.add(QStringLiteral("Ek 1"), {EPlaka});
        LPlaka->setObjectName(QStringLiteral("LPlaka"));
        BtnInternet = new QPushButton(QStringLiteral("Internetten Al"));
        BtnInternet->setObjectName(QStringLiteral("BtnInternet"));
        identity.addWide(BtnInternet);
        adres->addWidget(identity.box, 1, 0, 3, 1);

        Rows contact(TSAdres, QStringLiteral("İletişim"), "GBIletisim");
        contact.add(QStringLiteral("&Telefon"), {edit("ETel1", "TEL1")});
        contact.add(QStringLiteral("Cep"), {edit("ETel2", "TEL2")});
        contact.add(QStringLiteral("Fax"), {edit("EFax", "FAX"), edit("ETel4", "TEL4")});
        EEmail = edit("EEmail", "EMAIL", 200);
        contact.add(QStringLiteral("EMail"), {EEmail});
        adres->addWidget(contact.box, 0, 1);

        Rows home(TSAdres, QStringLiteral("İkamet Bilgileri"), "GBIkamet");
        EAdres1 = edit("EAdres1", "ADRES1", 260);
        home.add(QStringLiteral("Adres **"), {EAdres1});
        EAdres2 = edit("EAdres2", "ADRES2");
        home.add(QStringLiteral("Semt"), {EAdres2});
        ESehir = edit("ESehir", "SEHIR");
        EUlke = edit("EUlke", "ULKE");
        home.add(QStringLiteral("Şehir / Ülke"), {ESehir, EUlke});
        home.add(QStringLiteral("Alan K."), {edit("EAlanKodu", "ALANKODU")});
        adres->addWidget(home.box, 1, 1);

        Rows billing(TSAdres, QStringLiteral("Fatura Adres Bilgileri"), "GBFatura");
        billing.add(QStringLiteral("VD"), {edit("EVD", "VD")});
        billing.add(QStringLiteral("VD No"), {edit("EVDNo", "VDNO")});
        EFAdres1 = edit("EFAdres1", "FADRES1", 260);
        EFAdres2 = edit("EFAdres2", "FADRES2");
        billing.add(QStringLiteral("Adres"), {EFAdres1});
        billing.add(QString(), {EFAdres2});
        EFUnvan = edit("EFUnvan", "FUNVAN");
        billing.add(QStringLiteral("Unvan"), {EFUnvan});
        BtnFaturaKopya = new QPushButton(QStringLiteral("Aynıysa Adres Bilgilerini &Buraya Kopyala"));
        BtnFaturaKopya->setObjectName(QStringLiteral("BtnFaturaKopya"));
        billing.addWide(BtnFaturaKopya);
        adres->addWidget(billing.box, 2, 1);
        adres->setRowStretch(3, 1);
    }
    PCKayit->addTab(TSAdres, QStringLiteral("Adres ve Kimlik"));

    // Page 2: extras, history and notes.
    TSEk = new QWidget;
    TSEk->setObjectName(QStringLiteral("TSEk"));
    auto* ek = new QGridLayout(TSEk);
    {
        Rows extra(TSEk, QStringLiteral("Ek Bilgiler"), "GBEk");
        extra.add(QStringLiteral("Isyeri"), {edit("EIsyeri", "ISYERI")});
        extra.add(QStringLiteral("Mesleği"), {edit("EMeslek", "MESLEGI")});
        extra.add(QStringLiteral("Ünvanı"), {edit("EUnvani", "UNVANI")});
        extra.add(QStringLiteral("Dil"), {edit("EDil", "DIL")});
        CBGrup = new TDBLookupComboBox;
        CBGrup->setObjectName(QStringLiteral("CBGrup"));
        CBGrup->setDataSource(dsDBG);
        CBGrup->setDataField(QStringLiteral("GRUBU"));
        CBGrup->setListSource(dsGrup);
        CBGrup->setKeyField(QStringLiteral("GRUPK"));
        CBGrup->setListField(QStringLiteral("GRUPK"));
        extra.add(QStringLiteral("VIP Grubu"), {CBGrup});
        extra.add(QStringLiteral("Eşinin Adı"), {edit("EEsi", "ESIADI")});
        extra.add(QStringLiteral("Çocuk / D.Yılı"),
                  {edit("ECocuk1", "COCUGUNADI"), edit("ECocuk1Yas", "CCK1YAS")});
        extra.add(QStringLiteral("Çocuk / D.Yılı"),
                  {edit("ECocuk2", "COCUK2"), edit("ECocuk2Yas", "CCK2YAS")});
        extra.add(QStringLiteral("Muhasebe Kod."), {edit("EMuhKodu", "MUHKODU")});
        extra.add(QStringLiteral("Evlenme Tarihi"), {dateEdit("EEvlilik", "EVLILIKT")});
        extra.add(QStringLiteral("Referans"), {edit("EReferans", "REFERANS")});
        EEk2 = edit("EEk2", "EK2");
        LEk2 = extra.add(QStringLiteral("Ek 2"), {EEk2});
        LEk2->setObjectName(QStringLiteral("LEk2"));
        CBPklc = new TDBCheckBox;
        CBPklc->setObjectName(QStringLiteral("CBPklc"));
        CBPklc->setText(QStringLiteral("PKLC"));
        CBPklc->setToolTip(QStringLiteral("Polis Kimlik Listesinden Çıkart"));
        CBPklc->setDataSource(dsDBG);
        CBPklc->setDataField(QStringLiteral("PKLC"));
        extra.addWide(CBPklc);
        ek->addWidget(extra.box, 0, 0, 2, 1);

        Rows history(TSEk, QStringLiteral("Önceki Konaklamalara Ait Detaylar"), "GBGecmis");
        EAdi = edit("EAdi", "ADI", 240);
        EAdi->setReadOnly(true);
        history.addWide(EAdi);
        history.add(QStringLiteral("&Beğendiği Oda"), {edit("EBegendigiOda", "BEGENDIGIODA")});
        history.add(QStringLiteral("Son Oda"), {edit("ESonOda", "SONODA")});
        history.add(QStringLiteral("Son Fiyat"), {edit("ESonFiyat", "SONFIYAT")});
        history.add(QStringLiteral("Son Gelis"), {dateEdit("ESonGelis", "SONGELIS")});
        history.add(QStringLiteral("Geliş Sayısı"), {edit("EGelisSayisi", "GELISSAYISI")});
        history.add(QStringLiteral("Geceleme Sayısı"), {edit("EGecelemeSayisi", "GECELEMESAYISI")});
        history.add(QStringLiteral("İptal Sayısı"), {edit("EIptalSayisi", "IPTALSAYISI")});
        history.add(QStringLiteral("NoShow Sayısı"), {edit("ENoShowSayisi", "NOSHOWSAYISI")});
        history.add(QStringLiteral("Gelir"), {edit("EGelir", "GELIR")});
        history.add(QStringLiteral("Kart No"), {edit("EKartNo", "KARTNO")});
        history.add(QStringLiteral("Kart Türü"), {edit("EKartTuru", "KARTTURU")});
        history.add(QStringLiteral("Folyo Extra Ind Oranı"), {edit("EIndOran", "INDORAN")});
        ek->addWidget(history.box, 0, 1);

        Rows notes(TSEk, QStringLiteral("Notlar"), "GBNotlar");
        notes.add(QStringLiteral("Ek Istekleri"), {edit("EEkIstek", "EKISTEKLERI")});
        CBKaraListe = new TDBCheckBox;
        CBKaraListe->setObjectName(QStringLiteral("CBKaraListe"));
        CBKaraListe->setText(QStringLiteral("Evet"));
        CBKaraListe->setDataSource(dsDBG);
        CBKaraListe->setDataField(QStringLiteral("KARALISTE"));
        notes.add(QStringLiteral("Kara Liste"), {CBKaraListe});
        notes.add(QStringLiteral("Liste Sebeb"), {edit("EListeSebeb", "LISTESEBEB")});
        notes.add(QStringLiteral("Notlar"), {edit("ENotlar", "NOTLAR")});
        auto* memo = new TDBMemo;
        memo->setObjectName(QStringLiteral("MNotlar2"));
        memo->setDataSource(dsDBG);
        memo->setDataField(QStringLiteral("NOTLAR2"));
        memo->setMaximumHeight(70);
        notes.addWide(memo);
        ek->addWidget(notes.box, 1, 1);
    }
    PCKayit->addTab(TSEk, QStringLiteral("Ek ve Geçmiş "));

    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, page, 1);

    // "İstekler" joins the record page's buttons.
    BtnIstekler = new QPushButton(QStringLiteral("İstekler"));
    BtnIstekler->setObjectName(QStringLiteral("BtnIstekler"));
    if (auto* row = BtnKaydet->parentWidget() ? qobject_cast<QBoxLayout*>(BtnKaydet->parentWidget()->layout())
                                              : nullptr)
        row->insertWidget(1, BtnIstekler);

    connect(BtnInternet, &QPushButton::clicked, this, [this] { guarded([this] { InternettenAlClick(); }); });
    connect(BtnFaturaKopya, &QPushButton::clicked, this, [this] { guarded([this] { FaturaKopyaClick(); }); });
    connect(BtnIstekler, &QPushButton::clicked, this, [this] { guarded([this] { IsteklerClick(); }); });
}

void TFMisafir::buildOwnPages() {
    TSKonaklama = new QWidget;
    TSKonaklama->setObjectName(QStringLiteral("TSKonaklama"));
    auto* k = new QVBoxLayout(TSKonaklama);
    DBGKonaklama = new TDBGrid(TSKonaklama);
    DBGKonaklama->setObjectName(QStringLiteral("DBGKonaklama"));
    k->addWidget(DBGKonaklama);
    PC->addTab(TSKonaklama, QStringLiteral("Konaklama"));

    TSCRM = new QWidget;
    TSCRM->setObjectName(QStringLiteral("TSCRM"));
    auto* c = new QVBoxLayout(TSCRM);
    DBGCRM = new TDBGrid(TSCRM);
    DBGCRM->setObjectName(QStringLiteral("DBGCRM"));
    DBGCRM->setDataSet(tCRMCevap.get());
    DBGCRM->setEditable(true);
    c->addWidget(DBGCRM);
    auto* nav = new TDBNavigator(TSCRM);
    nav->setObjectName(QStringLiteral("NavCRM"));
    nav->setDataSource(dsCRMCevap);
    c->addWidget(nav);
    PC->addTab(TSCRM, QStringLiteral("CRM Bilgileri"));

    PC->tabBar()->show();
    // The form's own tabs only; the record page's inner tabs keep their natural size.
    PC->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 20px; width: 100px; }"));
    connect(PC, &QTabWidget::currentChanged, this, [this](int index) { onPageChanged(index); });
}

void TFMisafir::buildMergeControls() {
    CBBirlestir = new QCheckBox(QStringLiteral("Birleştirme Aktif"), Panel1);
    CBBirlestir->setObjectName(QStringLiteral("CBBirlestir"));
    CBBirlestir->setStyleSheet(QStringLiteral("color: white;"));
    if (auto* row = qobject_cast<QBoxLayout*>(Panel1->layout()))
        row->insertWidget(row->count() - 1, CBBirlestir);

    GBBirlestir = new QGroupBox(QStringLiteral("Kayıt Birleştirme"), TSG);
    GBBirlestir->setObjectName(QStringLiteral("GBBirlestir"));
    auto* grid = new QGridLayout(GBBirlestir);
    BtnAnaSec = new QPushButton(QStringLiteral("Ana Kaydı Seç"), GBBirlestir);
    BtnAnaSec->setObjectName(QStringLiteral("BtnAnaSec"));
    BtnHataliSec = new QPushButton(QStringLiteral("Hatalı Kaydı Seç"), GBBirlestir);
    BtnHataliSec->setObjectName(QStringLiteral("BtnHataliSec"));
    grid->addWidget(BtnAnaSec, 0, 0);
    grid->addWidget(BtnHataliSec, 1, 0);
    const char* columns[] = {"MID", "AD", "SOYAD", "VATNO", "DOGUMYERI", "DOGUMTARIHI"};
    for (int r = 0; r < 2; ++r) {
        TDataSource* ds = r == 0 ? dsANA : dsEk;
        int col = 1;
        for (const char* f : columns) {
            auto* e = new TDBEdit(GBBirlestir);
            e->setObjectName(QString::fromLatin1(r == 0 ? "EAna" : "EEk") + QString::fromLatin1(f));
            e->setDataSource(ds);
            e->setDataField(QString::fromLatin1(f));
            e->setReadOnly(true);
            grid->addWidget(e, r, col++);
        }
    }
    BtnBirlestir = new QPushButton(QStringLiteral("Birleştir"), GBBirlestir);
    BtnBirlestir->setObjectName(QStringLiteral("BtnBirlestir"));
    grid->addWidget(BtnBirlestir, 0, 7, 2, 1);
    PBBirlestir = new QProgressBar(GBBirlestir);
    PBBirlestir->setObjectName(QStringLiteral("PBBirlestir"));
    PBBirlestir->setRange(0, GuestMerge::kStepCount * 10);
    PBBirlestir->setValue(0);
    grid->addWidget(PBBirlestir, 2, 0, 1, 4);
    LBirlestirDurum = new QLabel(QStringLiteral("..."), GBBirlestir);
    LBirlestirDurum->setObjectName(QStringLiteral("LBirlestirDurum"));
    grid->addWidget(LBirlestirDurum, 2, 4, 1, 4);
    GBBirlestir->hide();
    if (auto* list = qobject_cast<QBoxLayout*>(TSG->layout())) list->addWidget(GBBirlestir);

    connect(CBBirlestir, &QCheckBox::toggled, this, [this](bool on) {
        GBBirlestir->setVisible(on);
        LBirlestirDurum->setText(QString());
    });
    connect(BtnAnaSec, &QPushButton::clicked, this, [this] { guarded([this] { AnaSecClick(); }); });
    connect(BtnHataliSec, &QPushButton::clicked, this, [this] { guarded([this] { HataliSecClick(); }); });
    connect(BtnBirlestir, &QPushButton::clicked, this, [this] { guarded([this] { BirlestirClick(); }); });
}

// --- showing, pages, closing -------------------------------------------------------------------------

void TFMisafir::FormShow() {
    DBGKonaklama->setDataSet(tREZISIM.get());
    const QString section = FSDM ? FSDM->Translate(QStringLiteral("Misafir")) : QStringLiteral("Misafir");
    if (FSDM) {
        LPlaka->setText(
            FSDM->ReadConfig(section, QStringLiteral("Ek 1 Alan Etiketi"), QStringLiteral("Ek 1")));
        LEk2->setText(FSDM->ReadConfig(section, QStringLiteral("Ek 2 Alan Etiketi"), QStringLiteral("Ek 2")));
        tDBG->defineField(QStringLiteral("EK2")).displayLabel = LEk2->text();
    }
    m_surnameFirst = surnameFirstSetting();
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
}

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
    const qint64 mid = tDBG->active() && !tDBG->isEmpty() ? tDBG->fieldByName(u"MID").asLargeInt() : 0;
    if (PC->currentWidget() == TSCRM) {
        tCRMCevap->close();
        tCRMCevap->eFilter = QStringLiteral("MID=0") + QString::number(mid);
        if (!tCRMSoru->active()) tCRMSoru->open();
        tCRMCevap->open();
    } else {
        tCRMCevap->close();
    }
    if (PC->currentWidget() == TSKonaklama) {
        tREZISIM->close();
        tREZISIM->setParam(QStringLiteral("MID"), mid);
        tREZISIM->open();
    } else {
        tREZISIM->close();
    }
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
        if (name >= 0 && surname >= 0) columns.move(name, surname + 1);
        def.fillColumns(columns);
    }
    return def.read(caption(), dsDBD != nullptr);
}

QString TFMisafir::ownFilterCondition(const TField& field, const QString& text) const {
    if (field.fieldName() != QLatin1String("ADSOYAD") && field.fieldName() != QLatin1String("ADI")) return {};
    const SqlDialect& d = tDBG->connection ? tDBG->connection->dialect() : currentDialect();
    return guestwords::nameFilterCondition(d, QStringLiteral("MID"), text);
}

void TFMisafir::Filitrele() {
    // Guests written by other programs are found by the name filter too.
    for (const char* name : {"ADSOYAD", "ADI"}) {
        const QLineEdit* box = filterBox(QString::fromLatin1(name));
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
        const auto text = [this](QStringView f) { return tDBG->fieldByName(f).asString(); };
        if (lacksName(text(u"AD"), text(u"SOYAD"), text(u"ADI"))) {
            FSDM->ShowWarning(kNoName);
            PCKayit->setCurrentWidget(TSAdres);
            EAd->setFocus();
            return;
        }
    }
    const TField* uyruk = tDBG->findField(u"UYRUK");
    if (tDBG->editing() && (!uyruk || uyruk->asString().trimmed().isEmpty())) {
        FSDM->ShowInfo(
            FSDM->Translate(QStringLiteral("Uyruk Olmadan Kayıt Yapılamaz.Lütfen Uyruğu Seçiniz.")));
        PCKayit->setCurrentWidget(TSAdres);
        CBUyruk->setFocus();
        return;
    }
    TFStdAdo::BtnKaydetClick();
}

void TFMisafir::checkDuplicateName() {
    if (!FSDM || !tDBG->editing() || m_composing) return;
    const QString sql = QStringLiteral("SELECT * FROM MISAFIR WHERE AD=") +
                        QuoteSQL(tDBG->fieldByName(u"AD").asString()) + QStringLiteral(" AND SOYAD=") +
                        QuoteSQL(tDBG->fieldByName(u"SOYAD").asString()) + QStringLiteral(" AND MID<>") +
                        QString::number(tDBG->fieldByName(u"MID").asLargeInt());
    if (!FSDM->OpenSQL(sql)) return;
    const qint64 found = FSDM->qRapor.fieldByName(u"MID").asLargeInt();
    FSDM->qRapor.close();
    offerJump(found, QStringLiteral("Bu Ad ve Soyattan Zaten Bulunmaktadır Bu Kayda Gitmek İster misiniz ?"));
}

void TFMisafir::checkDuplicateIdentity() {
    const QString number = tDBG->fieldByName(u"VATNO").asString().trimmed();
    if (!FSDM || !tDBG->editing() || number.isEmpty()) return;
    if (!FSDM->OpenSQL(QStringLiteral("SELECT MID, ADI FROM MISAFIR WHERE VATNO=") + QuoteSQL(number) +
                       QStringLiteral(" AND MID<>") +
                       QString::number(tDBG->fieldByName(u"MID").asLargeInt())))
        return;
    const qint64 found = FSDM->qRapor.fieldByName(u"MID").asLargeInt();
    const QString name = FSDM->qRapor.fieldByName(u"ADI").asString();
    FSDM->qRapor.close();
    offerJump(found, QStringLiteral("Bu T.C. Kimlik No İle Kayıtlı Bir Misafir Var: ") + name +
                         QStringLiteral(" (Misafir No ") + QString::number(found) +
                         QStringLiteral("). Bu Kayda Gitmek İster misiniz ?"));
}

void TFMisafir::offerJump(qint64 mid, const QString& question) {
    if (!FSDM->AskYesNo(question)) return;
    // The record is left once the change that asked has finished.
    m_pendingJump = mid;
    QTimer::singleShot(0, this, [this] { runPendingJump(); });
}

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
    m_pendingJump = 0;
    guarded([&] {
        if (tDBG->editing()) tDBG->cancel();
        tDBG->close();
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
    const auto text = [this](const char* f) { return tDBG->fieldByName(QString::fromLatin1(f)).asString(); };
    const BillingAddress b = billingCopy(text("ADRES1"), text("ADRES2"), text("SEHIR"), text("ULKE"),
                                         text("AD"), text("SOYAD"), text("FUNVAN"));
    tDBG->fieldByName(u"FADRES1").setValue(b.fadres1);
    tDBG->fieldByName(u"FADRES2").setValue(b.fadres2);
    if (b.funvan != text("FUNVAN")) tDBG->fieldByName(u"FUNVAN").setValue(b.funvan);
}

void TFMisafir::InternettenAlClick() {
    std::unique_ptr<TFTcKimlikNo> dialog =
        createLookup ? createLookup() : std::make_unique<TFTcKimlikNo>(this);
    dialog->setText(QStringLiteral("ADI"), EAd->text());
    dialog->setText(QStringLiteral("SOYADI"), ESoyad->text());
    dialog->setText(QStringLiteral("BABAADI"), EBabaAdi->text());
    dialog->setText(QStringLiteral("ANNEADI"), EAnneAdi->text());
    dialog->setText(QStringLiteral("CILTNO"), ECilt->text());
    dialog->setText(QStringLiteral("AILESIRANO"), EAileSira->text());
    dialog->setText(QStringLiteral("SIRANO"), ESiraNo->text());
    dialog->setText(QStringLiteral("MAHALLE"), EMahalle->text());
    const QString birth = EDogumTarihi->text().trimmed();
    if (!birth.isEmpty()) {
        try {
            const QVariant date = TDBDateEdit::parseDate(birth);
            if (!date.isNull())
                dialog->setText(QStringLiteral("DOGUMYILI"), QString::number(date.toDate().year()));
        } catch (const Error&) {
        }
    }
    if (interaction().execDialog(*dialog) != QDialog::Accepted) return;
    if (!EAd->text().isEmpty() && !EBabaAdi->text().isEmpty() &&
        !FSDM->AskYesNo(
            QStringLiteral("Misafir Kaydındaki Eski Bilgilerin Üzerine Aktarılacaktır ; Emin misiniz ? ")))
        return;
    const QString number = dialog->text(QStringLiteral("KIMLIKNO"));
    if (const QString problem = tcKimlikNoError(number); !number.isEmpty() && !problem.isEmpty()) {
        FSDM->ShowWarning(QStringLiteral("Bulunan kimlik numarası aktarılmadı: ") + problem);
        return;
    }
    if (!tDBG->editing()) tDBG->edit();
    const auto put = [this](const char* field, const QString& value) {
        tDBG->fieldByName(QString::fromLatin1(field))
            .setValue(value.isEmpty() ? QVariant() : QVariant(value));
    };
    tDBG->updateRecord();
    put("VATNO", number);
    put("AD", dialog->text(QStringLiteral("ADI")));
    put("SOYAD", dialog->text(QStringLiteral("SOYADI")));
    put("BABAADI", dialog->text(QStringLiteral("BABAADI")));
    put("ANNEADI", dialog->text(QStringLiteral("ANNEADI")));
    put("NKOIL", dialog->text(QStringLiteral("IL")));
    put("NKOILCE", dialog->text(QStringLiteral("ILCE")));
    put("NCILT", dialog->text(QStringLiteral("CILTNO")));
    put("NAILESIRA", dialog->text(QStringLiteral("AILESIRANO")));
    put("NSIRANO", dialog->text(QStringLiteral("SIRANO")));
    put("NKOMAHALLE", dialog->text(QStringLiteral("MAHALLE")));
    put("CINSIYETI", dialog->text(QStringLiteral("CINSIYETI")));
}

void TFMisafir::PrintRecClick() {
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
    if (!tDBG->active() || tDBG->isEmpty()) return;
    if (tDBG->state() == TDDSet::State::Insert) {
        FSDM->ShowInfo(QStringLiteral("İstek Girebilmek İçin Önce Misafiri Kaydediniz."));
        return;
    }
    // The requests of this guest, who gets the new ones.
    const qint64 mid = tDBG->fieldByName(u"MID").asLargeInt();
    detail::openForm({TFMisIstek::staticMetaObject.className(),
                      [mid] { return new TFMisIstek(nullptr, mid); }, [](TForm*) {}},
                     omList, true, QString());
}

// --- merge --------------------------------------------------------------------------------------------

void TFMisafir::choose(TDDSet& ds) {
    if (!tDBG->active() || tDBG->isEmpty()) return;
    ds.close();
    ds.eFilter = QStringLiteral("MID=0") + QString::number(tDBG->fieldByName(u"MID").asLargeInt());
    ds.open();
}

void TFMisafir::AnaSecClick() { choose(*tANA); }
void TFMisafir::HataliSecClick() { choose(*tEk); }

void TFMisafir::BirlestirClick() {
    GuestMerge merge(*FSDM);
    PBBirlestir->setValue(0);
    merge.step = [this] { PBBirlestir->setValue(PBBirlestir->value() + 10); };
    merge.status = [this](const QString& text) { LBirlestirDurum->setText(text); };
    merge.refreshList = [this] {
        tDBG->close();
        Filitrele();
        RecordNoShow();
    };
    merge.run(*tANA, *tEk, caption());
}

} // namespace tavio
