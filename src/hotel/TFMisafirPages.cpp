// The guest register's pages: the record page of a guest, the stay history and CRM pages, and the
// merge controls of the list page.
#include "hotel/TFMisafir.h"

#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TDDSetModel.h"
#include "framework/data/TDataSource.h"
#include "framework/data/TKestromDB.h"
#include "framework/forms/FormDefinition.h"
#include "framework/forms/FormOpening.h"
#include "framework/forms/GenericList.h"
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

#include <QAction>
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

// A group box whose rows are a label and one or more inputs.
class Rows {
public:
    // Builds an empty group box with a grid of four columns: column 0 holds the captions and
    // columns 1 to 3 the inputs. The object name lets the form's settings and rules find the box.
    // The box is parented to the page, so it stays on the page after the Rows object goes out of
    // scope at the end of its block.
    Rows(QWidget* parent, const QString& title, const char* name) : box(new QGroupBox(title, parent)) {
        box->setObjectName(QString::fromLatin1(name));
        grid = new QGridLayout(box);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
    }
    // Adds one row and returns its caption label, so a caller can keep the label and reach it
    // later. Every call moves to the next grid row, including a call with an empty caption.
    QLabel* add(const QString& caption, std::initializer_list<QWidget*> inputs) {
        auto* label = new QLabel(caption, box);
        grid->addWidget(label, row, 0);
        int col = 1;
        for (QWidget* w : inputs) {
            w->setParent(box);
            // A lone input spans columns 1 to 3 so single fields line up with the full row width.
            // With two inputs, each takes one column. For example, {CBCinsiyet, hint label} puts
            // the combo in column 1 and the hint in column 2.
            grid->addWidget(w, row, col++, 1, inputs.size() == 1 ? 3 : 1);
        }
        // The buddy makes the caption's & mnemonic, as in "&Adı", move focus to the first input of
        // the row.
        if (inputs.size() > 0) label->setBuddy(*inputs.begin());
        ++row;
        return label;
    }
    // Puts a widget on its own row across all four columns, caption column included. It is used
    // for buttons, check boxes and the notes memo.
    void addWide(QWidget* w) {
        w->setParent(box);
        grid->addWidget(w, row++, 0, 1, 4);
    }
    QGroupBox* box;
    QGridLayout* grid;
    // The next free grid row, shared by add and addWide.
    int row = 0;
};

} // namespace

// --- record page ---------------------------------------------------------------------------------

void TFMisafir::buildRecordPage() {
    // The record page is built as a child of Panel3 and is put into Panel3's layout near the end
    // of this method.
    auto* page = new QWidget(Panel3);
    page->setObjectName(QStringLiteral("PKayit"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    PCKayit = new QTabWidget(page);
    PCKayit->setObjectName(QStringLiteral("PCKayit"));
    pageLayout->addWidget(PCKayit);
    // This legend explains the marks on the captions below. "**" marks a field required for every
    // nationality, and "*" marks a field required only for Turkish nationals.
    LZorunlu =
        new QLabel(QStringLiteral(" ** Kimlik Bildirme Kanununa Göre Tüm Uyruklara Zorunlu * Sadece TC "
                                  "uyruklular İçin Zorunlu Alanları Gösterir"),
                   page);
    LZorunlu->setObjectName(QStringLiteral("LZorunlu"));
    LZorunlu->setStyleSheet(QStringLiteral("color:maroon;"));
    pageLayout->addWidget(LZorunlu);

    // Every text input is bound to dsDBG, the form's main data source, so it edits the current
    // guest row. Each one is also passed to watchLength, so input cut off at its column's length
    // is reported. A width of 0 keeps the default minimum width.
    const auto edit = [this](const char* name, const char* field, int width = 0) {
        auto* e = new TDBEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(field));
        if (width) e->setMinimumWidth(width);
        watchLength(e);
        return e;
    };
    // Combo boxes get a fixed list of items. They are not passed to watchLength.
    const auto combo = [this](const char* name, const char* field, const QStringList& items) {
        auto* c = new TDBComboBox;
        c->setObjectName(QString::fromLatin1(name));
        c->setDataSource(dsDBG);
        c->setDataField(QString::fromLatin1(field));
        c->setItems(items);
        return c;
    };
    // Date inputs are bound like text inputs but are not passed to watchLength.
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
    // Layout of the first page: the names box sits at (0,0), and the identity box fills rows 1 to
    // 3 of column 0. Contact, home and billing are stacked in column 1.
    auto* adres = new QGridLayout(TSAdres);
    {
        // The name block has no title; its object name is "PAd".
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
        // The stored value is the KODU of the chosen dsUyruk row, written into UYRUK. The list
        // shows that row's UYRUK text.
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
        // The father's and mother's names share one row, each with its own column.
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
        // These inputs and the ones on the next row are not kept in members; only their object
        // names identify them.
        identity.add(QStringLiteral("Ver Tarihi / Nedeni"),
                     {edit("EVerTarihi", "VERILDIGIYER"), edit("EVerNo", "VERNO")});
        identity.add(QStringLiteral("Ver Yer/ Kayıt No"),
                     {edit("EKoldYer", "KOLDYER"), edit("EKoldNo", "KOLDNO")});
        EIsi = edit("EIsi", "ISI");
        identity.add(QStringLiteral("&İşi"), {EIsi});
        EPlaka = edit("EPlaka", "PLAKANO");
        // The label of PLAKANO is kept in LPlaka, so code elsewhere in the form can reach the "Ek
        // 1" caption.
        LPlaka = identity.add(QStringLiteral("Ek 1"), {EPlaka});
        LPlaka->setObjectName(QStringLiteral("LPlaka"));
        BtnInternet = new QPushButton(QStringLiteral("Internetten Al"));
        BtnInternet->setObjectName(QStringLiteral("BtnInternet"));
        // Both lookup buttons sit below the identity fields and span the box's full width.
        identity.addWide(BtnInternet);
        BtnBelgeOku = new QPushButton(QStringLiteral("Belgeden Oku (F6)"));
        BtnBelgeOku->setObjectName(QStringLiteral("BtnBelgeOku"));
        identity.addWide(BtnBelgeOku);
        // The identity box spans three grid rows, so it runs beside the contact, home and billing
        // boxes.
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
        // Row 3 takes the spare height, which keeps the boxes packed at the top of the page.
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
        // Key and list field are both GRUPK, so the list shows the group codes themselves, and the
        // chosen code is stored in GRUBU.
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
        // PKLC is a flag on the guest. Its tooltip says it takes the guest off the police identity
        // list.
        CBPklc = new TDBCheckBox;
        CBPklc->setObjectName(QStringLiteral("CBPklc"));
        CBPklc->setText(QStringLiteral("PKLC"));
        CBPklc->setToolTip(QStringLiteral("Polis Kimlik Listesinden Çıkart"));
        CBPklc->setDataSource(dsDBG);
        CBPklc->setDataField(QStringLiteral("PKLC"));
        extra.addWide(CBPklc);
        ek->addWidget(extra.box, 0, 0, 2, 1);

        Rows history(TSEk, QStringLiteral("Önceki Konaklamalara Ait Detaylar"), "GBGecmis");
        // ADI is shown read-only on this page, so the clerk cannot type into it; it changes only
        // through code.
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
        // The second notes field is a multi-line memo, capped at 70 pixels so the notes box stays
        // compact.
        auto* memo = new TDBMemo;
        memo->setObjectName(QStringLiteral("MNotlar2"));
        memo->setDataSource(dsDBG);
        memo->setDataField(QStringLiteral("NOTLAR2"));
        memo->setMaximumHeight(70);
        notes.addWide(memo);
        ek->addWidget(notes.box, 1, 1);
    }
    PCKayit->addTab(TSEk, QStringLiteral("Ek ve Geçmiş "));

    // The page goes first in Panel3's box layout with stretch 1, so it takes the spare height. If
    // Panel3's layout is not a box layout, the page is added to no layout.
    if (auto* box = qobject_cast<QBoxLayout*>(Panel3->layout())) box->insertWidget(0, page, 1);

    // "İstekler" joins the record page's buttons.
    BtnIstekler = new QPushButton(QStringLiteral("İstekler"));
    BtnIstekler->setObjectName(QStringLiteral("BtnIstekler"));
    // The button goes into the layout of the row that holds BtnKaydet, at index 1, just after the
    // first button. If that row has no box layout, the button is never placed on the form.
    if (auto* row = BtnKaydet->parentWidget() ? qobject_cast<QBoxLayout*>(BtnKaydet->parentWidget()->layout())
                                              : nullptr)
        row->insertWidget(1, BtnIstekler);
    // The caption reuses AnonymiseRight, the name of the right this action needs. fromUtf8 keeps
    // its Turkish letters intact.
    BtnAnonim = new QPushButton(QString::fromUtf8(AnonymiseRight));
    BtnAnonim->setObjectName(QStringLiteral("BtnAnonim"));
    // Index 2 places this button right after BtnIstekler. That holds only because BtnIstekler was
    // inserted at index 1 first.
    if (auto* row = BtnKaydet->parentWidget() ? qobject_cast<QBoxLayout*>(BtnKaydet->parentWidget()->layout())
                                              : nullptr)
        row->insertWidget(2, BtnAnonim);

    // Each button of this page runs its handler through guarded, the base form's wrapper for click
    // handlers.
    connect(BtnInternet, &QPushButton::clicked, this, [this] { guarded([this] { InternettenAlClick(); }); });
    // F6 reads a document from the list page too: a new guest, or the one who holds it.
    auto* readDocument = new QAction(QStringLiteral("Belgeden Oku"), this);
    readDocument->setShortcut(QKeySequence(Qt::Key_F6));
    readDocument->setShortcutContext(Qt::WindowShortcut);
    addAction(readDocument);
    // F6 clicks BtnBelgeOku, so it takes the same guarded path as the button.
    // QAbstractButton::click does nothing while the button is disabled, so F6 is off whenever the
    // button is.
    connect(readDocument, &QAction::triggered, BtnBelgeOku, &QPushButton::click);
    connect(BtnBelgeOku, &QPushButton::clicked, this, [this] { guarded([this] { BelgedenOkuClick(); }); });
    connect(BtnFaturaKopya, &QPushButton::clicked, this, [this] { guarded([this] { FaturaKopyaClick(); }); });
    connect(BtnIstekler, &QPushButton::clicked, this, [this] { guarded([this] { IsteklerClick(); }); });
    connect(BtnAnonim, &QPushButton::clicked, this, [this] { guarded([this] { AnonimClick(); }); });
}

// Adds the stay history and CRM pages to the form's own tab widget PC, after the pages already in
// it. tCRMCevap and dsCRMCevap must exist before this runs, because the CRM grid and navigator
// bind to them here.
void TFMisafir::buildOwnPages() {
    TSKonaklama = new QWidget;
    TSKonaklama->setObjectName(QStringLiteral("TSKonaklama"));
    auto* k = new QVBoxLayout(TSKonaklama);
    // The stay grid gets no dataset here.
    DBGKonaklama = new TDBGrid(TSKonaklama);
    DBGKonaklama->setObjectName(QStringLiteral("DBGKonaklama"));
    k->addWidget(DBGKonaklama);
    PC->addTab(TSKonaklama, QStringLiteral("Konaklama"));

    TSCRM = new QWidget;
    TSCRM->setObjectName(QStringLiteral("TSCRM"));
    auto* c = new QVBoxLayout(TSCRM);
    DBGCRM = new TDBGrid(TSCRM);
    DBGCRM->setObjectName(QStringLiteral("DBGCRM"));
    // The CRM answers grid is editable. Together with the navigator over dsCRMCevap, it edits the
    // answer rows in place.
    DBGCRM->setDataSet(tCRMCevap.get());
    DBGCRM->setEditable(true);
    c->addWidget(DBGCRM);
    auto* nav = new TDBNavigator(TSCRM);
    nav->setObjectName(QStringLiteral("NavCRM"));
    nav->setDataSource(dsCRMCevap);
    auto* bar = new QHBoxLayout;
    bar->addWidget(nav, 1);
    // The questions are kept in the generic list of their table.
    auto* questions = new QPushButton(QStringLiteral("CRM &Soruları"), TSCRM);
    questions->setObjectName(QStringLiteral("BtnCRMSoru"));
    // Opens the generic list of the CRMSORU table for editing the questions. If tCRMSoru is open,
    // it is then closed and reopened, so it reads the table again.
    connect(questions, &QPushButton::clicked, this, [this] {
        guarded([&] {
            OpenGenericList(QStringLiteral("CRMSORU"));
            if (tCRMSoru->active()) {
                tCRMSoru->close();
                tCRMSoru->open();
            }
        });
    });
    bar->addWidget(questions);
    c->addLayout(bar);
    PC->addTab(TSCRM, QStringLiteral("CRM Bilgileri"));

    // The tab bar of PC is shown, so the clerk can switch between its pages.
    PC->tabBar()->show();
    // The form's own tabs only; the record page's inner tabs keep their natural size.
    PC->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 20px; width: 100px; }"));
    // Every page switch of PC goes to onPageChanged.
    connect(PC, &QTabWidget::currentChanged, this, [this](int index) { onPageChanged(index); });
    // Moving to another guest on the record page shows that guest's identity.
    connect(tDBG, &TDDSet::currentChanged, this, [this] { noteIdentityPage(); });
}

// Builds the merge controls of the list page. They are a check box in the top panel Panel1 and a
// hidden group box on TSG, which the check box shows.
void TFMisafir::buildMergeControls() {
    CBBirlestir = new QCheckBox(QStringLiteral("Birleştirme Aktif"), Panel1);
    CBBirlestir->setObjectName(QStringLiteral("CBBirlestir"));
    CBBirlestir->setStyleSheet(QStringLiteral("color: white;"));
    // The check box is inserted before the last item of Panel1's row. If the row is empty, count()
    // - 1 is -1, and QBoxLayout::insertWidget appends at a negative index.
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
    // Grid row 0 shows these six columns of the main record through dsANA, and row 1 shows them
    // for the faulty record through dsEk. Each row sits in grid columns 1 to 6, beside its select
    // button in column 0, and every field is read-only.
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
    // The merge button sits in column 7 and spans both record rows.
    grid->addWidget(BtnBirlestir, 0, 7, 2, 1);
    PBBirlestir = new QProgressBar(GBBirlestir);
    PBBirlestir->setObjectName(QStringLiteral("PBBirlestir"));
    // The bar gives ten units to each of GuestMerge's kStepCount steps, so a full bar means every
    // step was passed. The status label shares row 2 with it, in columns 4 to 7.
    PBBirlestir->setRange(0, GuestMerge::kStepCount * 10);
    PBBirlestir->setValue(0);
    grid->addWidget(PBBirlestir, 2, 0, 1, 4);
    LBirlestirDurum = new QLabel(QStringLiteral("..."), GBBirlestir);
    LBirlestirDurum->setObjectName(QStringLiteral("LBirlestirDurum"));
    grid->addWidget(LBirlestirDurum, 2, 4, 1, 4);
    // The group box stays hidden until merging is switched on. It is appended to TSG's layout only
    // if that layout is a box layout.
    GBBirlestir->hide();
    if (auto* list = qobject_cast<QBoxLayout*>(TSG->layout())) list->addWidget(GBBirlestir);

    // Switching merging on or off shows or hides the group box and clears the status text of the
    // last merge.
    connect(CBBirlestir, &QCheckBox::toggled, this, [this](bool on) {
        GBBirlestir->setVisible(on);
        LBirlestirDurum->setText(QString());
    });
    connect(BtnAnaSec, &QPushButton::clicked, this, [this] { guarded([this] { AnaSecClick(); }); });
    connect(BtnHataliSec, &QPushButton::clicked, this, [this] { guarded([this] { HataliSecClick(); }); });
    connect(BtnBirlestir, &QPushButton::clicked, this, [this] { guarded([this] { BirlestirClick(); }); });
}

} // namespace tavio
