/*
 * Builds the phone book form on table REHBER. The constructor names every column with its label
 * from kFields, lays out the record page with editors bound to dsDBG, and adds the address-print,
 * SMS and e-mail menu items. eventFilter routes F2 and F4 to those items from anywhere in the
 * form. The selected rows are read from the last to the first, each made the current record as it
 * is read. The SMS dialog gets a callback that reads the recipients only while the form still
 * exists.
 */
#include "tools/TFRehber.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TDataSource.h"
#include "framework/forms/FormOpening.h"
#include "framework/reportscreens/TextReport.h"
#include "framework/session/TFSDM.h"
#include "framework/widgets/TDBGrid.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/dbcontrols/TDBComboBox.h"
#include "platform/dbcontrols/TDBDateEdit.h"
#include "platform/dbcontrols/TDBEdit.h"
#include "platform/dbcontrols/TDBMemo.h"
#include "tools/AddressPrint.h"
#include "tools/PhoneBook.h"
#include "tools/SmsRun.h"
#include "tools/TFSendSMS.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QUrl>

namespace tavio {

namespace {

// A REHBER column and the label shown for it in the grid and the record page.
struct PhoneField {
    const char* name;
    const char* label;
};

// REHBER's columns in the order of the form's fields, with their labels.
constexpr PhoneField kFields[] = {
    {"COUNTER", "Sayaç"},      {"ADISOYADI", "Adı Soyadı"}, {"DYERI", "D.Yeri"},
    {"BABAADI", "Baba Adı"},   {"DTARIHI", "D. Tarihi"},    {"CINSIYETI", "Cins."},
    {"YAZISMA", "Yazış Adr."}, {"NOT", "Notlar"},           {"FIRMA", "Firma"},
    {"ISADRES", "İş Adresi"},  {"ISADRES2", "İş Adresi"},   {"ISADRES3", "İş Adresi 2"},
    {"ISPKODU", "İş PKodu"},   {"VD", "Vergi D"},           {"VDNO", "VD No"},
    {"EMAIL", "E Mail"},       {"ISTEL", "İş Tel"},         {"ISTEL2", "İş Tel 2"},
    {"ISTEL3", "İş Tel 3"},    {"ISFAXNO", "İş Fax No"},    {"CEPTEL", "Cep Tel"},
    {"EVADRES", "Ev Adresi"},  {"EVADRES2", "Ev Adresi 2"}, {"EVADRES3", "Ev Adresi 3"},
    {"EVPKODU", "Ev P.Kodu"},  {"EVTEL", "Ev Tel"},         {"EVFAX", "Ev Fax"},
    {"GRUBU", "Grubu"},        {"GOREVI", "Görevi"},        {"ARACTEL", "Araç Tel"},
    {"NOTLAR", "Notlar 2"},    {"WEB", "Web Adresi"},       {"OzelKod1", "ÖzelKod1"},
    {"OzelKod2", "Özel Kod2"},
};

// A linear search of kFields; a field it does not list is labelled with its own name.
QString labelOf(const char* field) {
    for (const PhoneField& f : kFields)
        if (qstrcmp(f.name, field) == 0) return QString::fromUtf8(f.label);
    return QString::fromLatin1(field);
}

} // namespace

TFRehber::TFRehber(QWidget* parent) : TFStdDev(parent) {
    setObjectName(QStringLiteral("FRehber"));
    setCaption(QStringLiteral("Rehber"));
    tDBG->eTableName = QStringLiteral("REHBER");
    tDBG->eOrder = QStringLiteral("ADISOYADI");
    // Every column in kFields is defined here, so later lookups through findField find them.
    for (const PhoneField& f : kFields)
        tDBG->defineField(QString::fromLatin1(f.name)).displayLabel = QString::fromUtf8(f.label);
    buildRecordPage();
    buildMenu();
}

TFRehber::~TFRehber() = default;

void TFRehber::buildRecordPage() {
    auto* fields = new QWidget(Panel3);
    fields->setObjectName(QStringLiteral("PRehber"));
    auto* columns = new QHBoxLayout(fields);
    columns->setContentsMargins(4, 4, 4, 4);

    // Each box gets a grid of label and editor; column 1 stretches, so the editors take the spare
    // width.
    const auto box = [fields](const QString& title, const char* name) {
        auto* g = new QGroupBox(title, fields);
        g->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(g);
        grid->setVerticalSpacing(3);
        grid->setColumnStretch(1, 1);
        return g;
    };
    // Adds a row below the grid's existing rows. The label is the editor's buddy, so its mnemonic
    // moves focus to the editor. With extra, the editor and the extra widget share the editor
    // cell, and only the editor stretches.
    const auto addRow = [](QGroupBox* g, QWidget* editor, const char* field, QWidget* extra = nullptr) {
        auto* grid = static_cast<QGridLayout*>(g->layout());
        const int row = grid->rowCount();
        auto* label = new QLabel(labelOf(field), g);
        label->setBuddy(editor);
        grid->addWidget(label, row, 0);
        if (extra) {
            auto* line = new QHBoxLayout;
            line->setSpacing(2);
            line->addWidget(editor, 1);
            line->addWidget(extra);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(editor, row, 1);
        }
    };
    // Object name is "E" plus the field, such as "ECEPTEL". A width of 0 leaves the width free; a
    // positive width caps it.
    const auto edit = [this](QWidget* parent, const char* field, int width = 0) {
        auto* e = new TDBEdit(parent);
        e->setObjectName(QStringLiteral("E") + QString::fromLatin1(field));
        e->setDataSource(dsDBG);
        e->setDataField(QString::fromLatin1(field));
        if (width > 0) e->setMaximumWidth(width);
        return e;
    };
    // Editable, so values outside the pick list can still be typed.
    const auto combo = [this](QWidget* parent, const char* field, const char* name) {
        auto* c = new TDBComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->setDataSource(dsDBG);
        c->setDataField(QString::fromLatin1(field));
        c->setEditable(true);
        return c;
    };

    auto* left = new QVBoxLayout;
    auto* ozet = box(QStringLiteral("Özet Bilgi"), "GBOzet");
    addRow(ozet, edit(ozet, "ADISOYADI"), "ADISOYADI");
    // Its items come from LoadPickLists, called in FormShow, not from here.
    CBGrubu = combo(ozet, "GRUBU", "CBGrubu");
    SBGrupDuzelt = new QToolButton(ozet);
    SBGrupDuzelt->setObjectName(QStringLiteral("SBGrupDuzelt"));
    SBGrupDuzelt->setText(QStringLiteral("..."));
    SBGrupDuzelt->setToolTip(QStringLiteral("Grup listesini düzelt"));
    SBGrupDuzelt->setFocusPolicy(Qt::NoFocus);
    addRow(ozet, CBGrubu, "GRUBU", SBGrupDuzelt);
    addRow(ozet, edit(ozet, "FIRMA"), "FIRMA");
    addRow(ozet, edit(ozet, "GOREVI"), "GOREVI");
    // Filled by LoadPickLists like the group list.
    CBCinsiyeti = combo(ozet, "CINSIYETI", "CBCinsiyeti");
    addRow(ozet, CBCinsiyeti, "CINSIYETI");
    CBYazisma = combo(ozet, "YAZISMA", "CBYazisma");
    // The only combo with a fixed list.
    CBYazisma->setItems({QStringLiteral("EV"), QStringLiteral("IS"), QStringLiteral("EMAIL")});
    addRow(ozet, CBYazisma, "YAZISMA");
    addRow(ozet, edit(ozet, "DYERI"), "DYERI");
    auto* birth = new TDBDateEdit(ozet);
    birth->setObjectName(QStringLiteral("EDTARIHI"));
    birth->setDataSource(dsDBG);
    birth->setDataField(QStringLiteral("DTARIHI"));
    addRow(ozet, birth, "DTARIHI");
    addRow(ozet, edit(ozet, "BABAADI"), "BABAADI");
    left->addWidget(ozet);

    // Plain edits of the other boxes: field and, for short codes, a width.
    struct EditField {
        const char* field;
        int width;
    };
    // Captures box, addRow and edit by reference; it runs only inside this method, while they
    // exist.
    const auto editBox = [&](QVBoxLayout* column, const QString& title, const char* name,
                             std::initializer_list<EditField> edits) {
        QGroupBox* g = box(title, name);
        for (const EditField& e : edits)
            addRow(g, edit(g, e.field, e.width), e.field);
        column->addWidget(g);
    };
    editBox(left, QStringLiteral("İletişim"), "GBIletisim",
            {{"CEPTEL", 0}, {"ARACTEL", 0}, {"EMAIL", 0}, {"WEB", 0}, {"OzelKod1", 0}, {"OzelKod2", 0}});
    left->addStretch();

    auto* right = new QVBoxLayout;
    editBox(right, QStringLiteral("İş Bilgileri"), "GBIs",
            {{"ISADRES", 0},
             {"ISADRES2", 0},
             {"ISADRES3", 0},
             {"ISPKODU", 90},
             {"ISTEL", 0},
             {"ISTEL2", 0},
             {"ISTEL3", 0},
             {"ISFAXNO", 0},
             {"VD", 0},
             {"VDNO", 0}});
    editBox(right, QStringLiteral("Ev Bilgileri"), "GBEv",
            {{"EVADRES", 0}, {"EVADRES2", 0}, {"EVADRES3", 0}, {"EVPKODU", 90}, {"EVTEL", 0}, {"EVFAX", 0}});
    right->addStretch();

    auto* notes = new QVBoxLayout;
    auto* notlar = box(QStringLiteral("Notlar"), "GBNotlar");
    auto* memo = new TDBMemo(notlar);
    memo->setObjectName(QStringLiteral("MNOT"));
    memo->setDataSource(dsDBG);
    memo->setDataField(QStringLiteral("NOT"));
    addRow(notlar, memo, "NOT");
    addRow(notlar, edit(notlar, "NOTLAR"), "NOTLAR");
    notes->addWidget(notlar, 1);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    columns->addLayout(notes, 1);
    // The page is put at the top of Panel3 only when Panel3 has a box layout; otherwise it stays
    // an unplaced child.
    if (auto* layout = qobject_cast<QBoxLayout*>(Panel3->layout())) layout->insertWidget(0, fields);

    connect(SBGrupDuzelt, &QToolButton::clicked, this, [this] { guarded([this] { GrupDuzeltClick(); }); });
}

void TFRehber::buildMenu() {
    QMenu* address = StdMenu->addMenu(QStringLiteral("&1 Adres Yazdır"));
    address->setObjectName(QStringLiteral("MnAdres"));
    // The kind is captured by value, so each item prints its own kind.
    const auto printItem = [this, address](const QString& text, const char* name, AddressPrintKind kind) {
        QAction* a = address->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this,
                [this, kind] { guarded([this, kind] { PrintAddressesClick(kind); }); });
        return a;
    };
    MnEtiket = printItem(QStringLiteral("Etiket Bas"), "MnEtiket", AddressPrintKind::Label);
    MnKucukZarf = printItem(QStringLiteral("Küçük Zarf Bas"), "MnKucukZarf", AddressPrintKind::SmallEnvelope);
    MnBuyukZarf = printItem(QStringLiteral("Büyük Zarf Bas"), "MnBuyukZarf", AddressPrintKind::LargeEnvelope);

    MnSMS = StdMenu->addAction(QStringLiteral("F2 SMS Gönder"));
    MnSMS->setObjectName(QStringLiteral("MnSMS"));
    MnSMS->setShortcut(QKeySequence(Qt::Key_F2));
    MnEMail = StdMenu->addAction(QStringLiteral("F4 EMail At"));
    MnEMail->setObjectName(QStringLiteral("MnEMail"));
    MnEMail->setShortcut(QKeySequence(Qt::Key_F4));
    // The keys are taken by eventFilter wherever the focus is on the form (also as a tab of the
    // main window, whose own F2 they must not meet, and before the form's own F2 "Kaydet" on the
    // list page); the shortcuts only label the menu.
    for (QAction* a : {MnSMS, MnEMail})
        a->setShortcutContext(Qt::WidgetShortcut);
    connect(MnSMS, &QAction::triggered, this, [this] { guarded([this] { SMSClick(); }); });
    connect(MnEMail, &QAction::triggered, this, [this] { guarded([this] { EMailClick(); }); });
    // Makes the form's menu shown.
    StdMenu->setVisible(true);
}

bool TFRehber::eventFilter(QObject* watched, QEvent* e) {
    // Both event types are taken: accepting ShortcutOverride keeps any other shortcut from
    // claiming the key, and the following KeyPress then fires the action.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        QAction* action = nullptr;
        // F2 sends messages from the list; on the record page it stays the save key.
        if (key->modifiers() == Qt::NoModifier)
            action = key->key() == Qt::Key_F2   ? (PC->currentWidget() == TSG ? MnSMS : nullptr)
                     : key->key() == Qt::Key_F4 ? MnEMail
                                                : nullptr;
        auto* w = qobject_cast<QWidget*>(watched);
        // Disabled actions and keys outside this form pass on to the base class.
        if (action && action->isEnabled() && w && (w == this || isAncestorOf(w))) {
            e->accept();
            // Triggered on KeyPress only, so one key press fires the action once, not also on its
            // ShortcutOverride.
            if (e->type() == QEvent::KeyPress) action->trigger();
            return true;
        }
    }
    return TFStdDev::eventFilter(watched, e);
}

void TFRehber::FormShow() {
    // The lists are loaded before the base FormShow, so the combos hold their items when the form
    // appears.
    LoadPickLists();
    TFStdDev::FormShow();
}

void TFRehber::LoadPickLists() {
    CBGrubu->setItems(
        phonebook::loadPickList(QString::fromLatin1(phonebook::GroupFile), phonebook::builtInGroups()));
    CBCinsiyeti->setItems(
        phonebook::loadPickList(QString::fromLatin1(phonebook::GenderFile), phonebook::builtInGenders()));
}

void TFRehber::GrupDuzeltClick() {
    const QString path = homePath(QString::fromLatin1(phonebook::GroupFile));
    EditTemplateFile(path);
    // Only the groups are reloaded; the gender list keeps its items.
    CBGrubu->setItems(
        phonebook::loadPickList(QString::fromLatin1(phonebook::GroupFile), phonebook::builtInGroups()));
}

bool TFRehber::PrintAddressesClick(AddressPrintKind kind) {
    // Without an open table nothing is printed and false is returned.
    if (!tDBG->active()) return false;
    return PrintAddresses(kind, *tDBG);
}

QList<int> TFRehber::SelectedRowsLastToFirst() const {
    QList<int> rows = DBG->selectedRows();
    // For example, the selected rows 2, 5 and 7 come back as 7, 5, 2.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QString TFRehber::EMailClick() {
    QStringList addresses;
    const TField* email = tDBG->findField(QStringLiteral("EMAIL"));
    for (const int row : SelectedRowsLastToFirst()) {
        tDBG->setRecNo(row);
        // Without an EMAIL column no address is collected, but the link is still built and opened.
        if (email) addresses << tDBG->valueAt(row, *email).toString();
    }
    const QString link = phonebook::mailtoText(addresses);
    // The link is returned whether or not the mail program opened, so a caller can see what was
    // tried.
    if (!phonebook::desktopOpener()(QUrl(link)))
        FSDM->ShowInfo(QStringLiteral("E-posta programı açılamadı."));
    return link;
}

QList<SmsRecipient> TFRehber::SelectedRecipients() {
    QList<SmsRecipient> recipients;
    const TField* name = tDBG->findField(QStringLiteral("ADISOYADI"));
    const TField* mobile = tDBG->findField(QStringLiteral("CEPTEL"));
    for (const int row : SelectedRowsLastToFirst()) {
        tDBG->setRecNo(row);
        // Both values are trimmed; a missing column gives empty text, and the run passes over
        // entries with an empty number.
        recipients.append({name ? tDBG->valueAt(row, *name).toString().trimmed() : QString(),
                           mobile ? tDBG->valueAt(row, *mobile).toString().trimmed() : QString()});
    }
    return recipients;
}

void TFRehber::SMSClick() {
    // The count is that of all selected rows, including those with no mobile number.
    const int count = int(DBG->selectedRows().size());
    if (!FSDM->AskYesNo(QString::number(count) +
                        QStringLiteral(" Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? ")))
        return;
    // The dialog may ask for the recipients after the form is gone; the guarded pointer then makes
    // the callback return an empty list.
    QPointer<TFRehber> self(this);
    TFSendSMS dialog([self] { return self ? self->SelectedRecipients() : QList<SmsRecipient>(); }, this);
    interaction().execDialog(dialog);
}

void openPhoneBook() {
    // Static, so the same pointer is kept across calls; QPointer turns it null once the form is
    // destroyed.
    static QPointer<TFRehber> form;
    OpenForm(form, omList);
}

} // namespace tavio
