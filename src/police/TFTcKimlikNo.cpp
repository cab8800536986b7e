/*
 * A dialog that looks up a Turkish identity number through a KpsClient, either from personal data
 * or from the civil registry place, using provinces and districts held by KpsLists. The lists are
 * loaded from the home folder at construction and can be refreshed from the service and saved
 * back, and the district picker is refilled whenever the province changes. The update and both
 * searches run through run, which sets m_busy, shows a busy cursor and turns Error into a message,
 * so a second action, accept or reject is ignored while one is running. Enter moves focus to the
 * next input instead of closing the dialog.
 */
#include "police/TFTcKimlikNo.h"

#include "framework/forms/NamedButton.h"
#include "framework/session/IdentityAccess.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/TurkishText.h"
#include "police/KpsClient.h"
#include "police/KpsLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavio {

namespace {

// Order matters: index 0 is Erkek and index 1 is Kadın, and both searches map the gender by index.
const QString kErkek = QStringLiteral("Erkek");
const QString kKadin = QStringLiteral("Kadın");

// The service knows names only in capitals.
QString serviceName(const QLineEdit* edit) { return turkishUpper(edit->text().trimmed()); }

QLineEdit* makeEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* makePicker(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumContentsLength(16);
    return c;
}

void addRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* input) {
    auto* label = new QLabel(caption, input->parentWidget());
    // The label becomes the input's buddy, so its mnemonic moves focus to the input.
    label->setBuddy(input);
    grid->addWidget(label, row, column);
    grid->addWidget(input, row, column + 1);
}

// Returns false and leaves the selection as it was when no item carries kod.
bool selectByData(QComboBox* combo, int kod) {
    const int index = combo->findData(kod);
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    return true;
}

} // namespace

TFTcKimlikNo::TFTcKimlikNo(QWidget* parent)
    : QDialog(parent), m_lists(std::make_unique<KpsLists>()), m_client(std::make_unique<KpsClient>()) {
    setObjectName(QStringLiteral("FTcKimlikNo"));
    setWindowTitle(QStringLiteral("T.C. Kimlik No Bul"));
    build();
    // Loading problems are collected and shown after the provinces are filled, so the dialog still
    // opens with missing lists.
    const QStringList problems = m_lists->load(homeFolder());
    fillProvinces();
    for (const QString& p : problems) {
        // Messages go through the session when one exists, otherwise straight to the platform's
        // message box.
        if (FSDM)
            FSDM->ShowWarning(p);
        else
            interaction().message(MsgIcon::Warning, p);
    }
}

TFTcKimlikNo::~TFTcKimlikNo() = default;

void TFTcKimlikNo::build() {
    auto* main = new QVBoxLayout(this);

    auto* panel = new QGroupBox(QStringLiteral("TC Kimlik No Sorgulama"), this);
    panel->setObjectName(QStringLiteral("PanelSorgu"));
    main->addWidget(panel);
    auto* panelLayout = new QVBoxLayout(panel);

    auto* person = new QGridLayout;
    panelLayout->addLayout(person);
    m_adi = makeEdit(panel, "ADI");
    m_soyadi = makeEdit(panel, "SOYADI");
    addRow(person, 0, 0, QStringLiteral("Adı"), m_adi);
    addRow(person, 0, 2, QStringLiteral("Soyadı"), m_soyadi);
    m_il = makePicker(panel, "IL");
    m_ilce = makePicker(panel, "ILCE");
    addRow(person, 1, 0, QStringLiteral("İl"), m_il);
    addRow(person, 1, 2, QStringLiteral("İlçe"), m_ilce);
    auto* place = new QLabel(QStringLiteral("(Nüfusa Kayıtlı Olduğu)"), panel);
    place->setObjectName(QStringLiteral("LblKayitYeri"));
    person->addWidget(place, 2, 1);
    auto* update = namedButton(panel, "BtnGuncelle", QStringLiteral("İl/İlçe &Güncelle"));
    person->addWidget(update, 2, 3);

    auto* searches = new QHBoxLayout;
    panelLayout->addLayout(searches);

    auto* byPerson = new QGroupBox(panel);
    byPerson->setObjectName(QStringLiteral("PanelKisi"));
    searches->addWidget(byPerson);
    auto* personGrid = new QGridLayout(byPerson);
    m_babaAdi = makeEdit(byPerson, "BABAADI");
    m_anneAdi = makeEdit(byPerson, "ANNEADI");
    m_dogumYili = makeEdit(byPerson, "DOGUMYILI");
    m_cinsiyet = makePicker(byPerson, "CINSIYETI");
    m_cinsiyet->addItems({kErkek, kKadin});
    // No gender is preselected.
    m_cinsiyet->setCurrentIndex(-1);
    addRow(personGrid, 0, 0, QStringLiteral("Baba Adı"), m_babaAdi);
    addRow(personGrid, 1, 0, QStringLiteral("Anne Adı"), m_anneAdi);
    addRow(personGrid, 2, 0, QStringLiteral("Doğum Yılı"), m_dogumYili);
    addRow(personGrid, 3, 0, QStringLiteral("Cinsiyeti"), m_cinsiyet);
    auto* findByPerson = namedButton(byPerson, "BtnKisiBul", QStringLiteral("Yukarıdaki Bilgilerle Bul"));
    personGrid->addWidget(findByPerson, 4, 1);

    auto* byRegistry = new QGroupBox(panel);
    byRegistry->setObjectName(QStringLiteral("PanelKayit"));
    searches->addWidget(byRegistry);
    auto* registryGrid = new QGridLayout(byRegistry);
    m_mahalle = makeEdit(byRegistry, "MAHALLE");
    m_ciltNo = makeEdit(byRegistry, "CILTNO");
    m_aileSiraNo = makeEdit(byRegistry, "AILESIRANO");
    m_siraNo = makeEdit(byRegistry, "SIRANO");
    addRow(registryGrid, 0, 0, QStringLiteral("Mahalle/Köy"), m_mahalle);
    addRow(registryGrid, 1, 0, QStringLiteral("Cilt No"), m_ciltNo);
    addRow(registryGrid, 2, 0, QStringLiteral("Aile Sıra No"), m_aileSiraNo);
    addRow(registryGrid, 3, 0, QStringLiteral("Sıra No"), m_siraNo);
    auto* findByRegistry =
        namedButton(byRegistry, "BtnKayitBul", QStringLiteral("Yukarıdaki Bilgilerle Bul"));
    registryGrid->addWidget(findByRegistry, 4, 1);

    auto* result = new QGridLayout;
    panelLayout->addLayout(result);
    m_kimlikNo = makeEdit(panel, "KIMLIKNO");
    m_kimlikNo->setReadOnly(true);
    m_kimlikNo->setFocusPolicy(Qt::ClickFocus); // can be selected for copying, not tabbed into
    addRow(result, 0, 0, QStringLiteral("T.C. Kimlik No"), m_kimlikNo);

    auto* buttons = new QHBoxLayout;
    main->addLayout(buttons);
    buttons->addStretch();
    auto* toForm = namedButton(this, "BtnFormaAktar", QStringLiteral("&Forma Aktar"));
    auto* close = namedButton(this, "BtnKapat", QStringLiteral("&Kapat"));
    buttons->addWidget(toForm);
    buttons->addWidget(close);

    // Every input's key presses pass through eventFilter for the Enter handling.
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_adi, m_soyadi, m_il, m_ilce, m_babaAdi, m_anneAdi, m_dogumYili,
                                         m_cinsiyet, m_mahalle, m_ciltNo, m_aileSiraNo, m_siraNo, m_kimlikNo})
        input->installEventFilter(this);

    // Every province change refills the districts; fillProvinces blocks this signal and calls
    // fillDistricts once itself.
    connect(m_il, &QComboBox::currentIndexChanged, this, [this] { fillDistricts(); });
    connect(update, &QPushButton::clicked, this, [this] { updateLists(); });
    connect(findByPerson, &QPushButton::clicked, this, [this] { searchByPersonalData(); });
    connect(findByRegistry, &QPushButton::clicked, this, [this] { searchByRegistryData(); });
    connect(toForm, &QPushButton::clicked, this, &TFTcKimlikNo::accept);
    connect(close, &QPushButton::clicked, this, &TFTcKimlikNo::reject);
}

// --- lists -----------------------------------------------------------------------------------

void TFTcKimlikNo::fillProvinces() {
    // The selection is kept by code across a refill: a province that is still present stays
    // selected, otherwise the first one, or none when the list is empty.
    const int previous = provinceCode();
    {
        // Signals stay blocked while clearing and refilling, so districts are filled only once,
        // after the final selection.
        const QSignalBlocker block(m_il);
        m_il->clear();
        for (const IlBilgisi& il : m_lists->provinces())
            m_il->addItem(il.Ad, il.Kod);
        if (!selectByData(m_il, previous)) m_il->setCurrentIndex(m_il->count() > 0 ? 0 : -1);
    }
    fillDistricts();
}

void TFTcKimlikNo::fillDistricts() {
    // Read before clear, because clearing drops the current item; a district whose code comes back
    // after a list update stays selected.
    const int previous = districtCode();
    m_ilce->clear();
    // With no province the district list stays empty.
    if (m_il->currentIndex() < 0) return;
    for (const IlceBilgisi& d : m_lists->districtsOf(provinceCode()))
        m_ilce->addItem(d.Ad, d.Kod);
    if (!selectByData(m_ilce, previous)) m_ilce->setCurrentIndex(m_ilce->count() > 0 ? 0 : -1);
}

// 0 when nothing is selected.
int TFTcKimlikNo::provinceCode() const { return m_il->currentIndex() < 0 ? 0 : m_il->currentData().toInt(); }

int TFTcKimlikNo::districtCode() const {
    return m_ilce->currentIndex() < 0 ? 0 : m_ilce->currentData().toInt();
}

bool TFTcKimlikNo::selectProvince(int kod) { return selectByData(m_il, kod); }

bool TFTcKimlikNo::selectDistrict(int kod) { return selectByData(m_ilce, kod); }

// --- inputs by name --------------------------------------------------------------------------

QString TFTcKimlikNo::text(const QString& control) const {
    // Controls are found by object name, e.g. "ADI" or "IL"; a name that matches neither a line
    // edit nor a combo gives an empty string.
    QWidget* w = findChild<QWidget*>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    return {};
}

void TFTcKimlikNo::setText(const QString& control, const QString& value) {
    QWidget* w = findChild<QWidget*>(control);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(value.isEmpty() ? -1 : combo->findText(value));
}

// --- actions ---------------------------------------------------------------------------------

void TFTcKimlikNo::showError(const QString& text) {
    if (FSDM)
        FSDM->ShowError(text);
    else
        interaction().message(MsgIcon::Error, text);
}

bool TFTcKimlikNo::run(const std::function<void()>& action) {
    // A call while an action runs does nothing and reports false.
    if (m_busy) return false;
    QString failure;
    bool failed = false;
    {
        m_busy = true;
        BusyScope cursor;
        try {
            action();
        } catch (const Error& e) {
            failed = true;
            failure = e.message();
        } catch (const Abort&) {
            failed = true;
        }
        // The flag and the busy cursor end before any message is shown.
        m_busy = false;
    }
    if (failed && !failure.isEmpty()) showError(failure);
    return !failed;
}

void TFTcKimlikNo::noteQuery(const QString& what) {
    // The lookup is recorded against guestNumber only when a session exists.
    if (FSDM) identityaccess::record(*FSDM, identityaccess::Kind::Lookup, guestNumber, what);
}

bool TFTcKimlikNo::updateLists() {
    return run([this] {
        // Uses a client built from the config at the moment of the update rather than m_client.
        KpsClient client(KpsSettings::fromConfig());
        QList<IlBilgisi> provinces = client.IlListesiGetir();
        QList<IlceBilgisi> districts = client.IlceListesiGetir();
        m_lists->setProvinces(std::move(provinces));
        m_lists->setDistricts(std::move(districts));
        // The pickers are refilled before saving, so a failed save still leaves the new lists on
        // screen, reported by run.
        fillProvinces();
        m_lists->save(homeFolder());
    });
}

bool TFTcKimlikNo::searchByPersonalData() {
    // Checked here as well because the result field is cleared before run could refuse.
    if (m_busy) return false;
    m_kimlikNo->clear();
    return run([this] {
        TemelBilgilerdenKimlikBilgisi be;
        be.IlceKod = districtCode();
        be.Ad = serviceName(m_adi);
        be.Soyad = serviceName(m_soyadi);
        be.BabaAd = serviceName(m_babaAdi);
        be.AnaAd = serviceName(m_anneAdi);
        const QString year = m_dogumYili->text().trimmed();
        // An empty year is left unset; a non-number such as "19a0" stops the search before the
        // service is called.
        if (!year.isEmpty()) {
            bool ok = false;
            be.DogumYil = year.toInt(&ok);
            if (!ok) throw Error(u'\'' + year + QStringLiteral("' geçerli bir tam sayı değil."));
        }
        be.Cinsiyet = m_cinsiyet->currentIndex() == 0 ? CinsiyetTipi::Erkek : CinsiyetTipi::Kadin;

        // Noted before the query, so the lookup is recorded even when the service then fails.
        noteQuery(QStringLiteral("Kimlik bilgileriyle T.C. Kimlik No sorgusu"));
        const KimlikBilgisi k = m_client->KisiBilgisindenKimlikBilgisiSorgula(be);
        m_kimlikNo->setText(QString::number(k.TCKimlikNo));
        m_mahalle->setText(k.CiltAd);
        m_ciltNo->setText(QString::number(k.CiltKod));
        m_aileSiraNo->setText(QString::number(k.AileSiraNo));
        m_siraNo->setText(QString::number(k.BireySiraNo));
    });
}

bool TFTcKimlikNo::searchByRegistryData() {
    return run([this] {
        // Each registry number must parse, and any failure throws the same message before the
        // query.
        const auto number = [](const QLineEdit* edit) {
            bool ok = false;
            const int value = edit->text().trimmed().toInt(&ok);
            if (!ok) throw Error(QStringLiteral("Geçersiz girdi bilgileri"));
            return value;
        };
        KayitYerindenKimlikBilgisi be;
        be.IlceKod = districtCode();
        be.CiltKod = number(m_ciltNo);
        be.AileSiraNo = number(m_aileSiraNo);
        be.BireySiraNo = number(m_siraNo);

        noteQuery(QStringLiteral("Nüfus kayıt yeriyle T.C. Kimlik No sorgusu"));
        const KimlikBilgisi k =
            m_client->KayitYerindenKimlikBilgisiSorgula(be, serviceName(m_adi), serviceName(m_soyadi));
        m_kimlikNo->setText(QString::number(k.TCKimlikNo));
        m_babaAdi->setText(k.BabaAd);
        m_anneAdi->setText(k.AnaAd);
        m_dogumYili->setText(QString::number(k.DogumYil));
        m_mahalle->setText(k.CiltAd);
        // Mapped back to the picker by index, matching the order of kErkek and kKadin.
        m_cinsiyet->setCurrentIndex(k.Cinsiyet == CinsiyetTipi::Erkek ? 0 : 1);
    });
}

void TFTcKimlikNo::accept() {
    // While an action runs, neither the buttons nor Escape can close the dialog.
    if (!m_busy) QDialog::accept();
}

void TFTcKimlikNo::reject() {
    if (!m_busy) QDialog::reject();
}

// --- keyboard --------------------------------------------------------------------------------

bool TFTcKimlikNo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* current = static_cast<QWidget*>(watched);
            // Walks the focus chain from the watched input to the first widget of this dialog that
            // is enabled, visible and reachable by Tab, stopping if the walk returns to the start.
            for (QWidget* next = current->nextInFocusChain(); next && next != current;
                 next = next->nextInFocusChain()) {
                if (next->window() == this && next->isEnabled() && next->isVisibleTo(this) &&
                    (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !next->focusProxy()) {
                    next->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
            // Enter is consumed even when no next widget is found, so it never reaches the
            // dialog's default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavio
