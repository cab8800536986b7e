/*
 * Takes a travel document's machine-readable lines in a dialog and writes the parsed fields onto
 * guest data. Each change to the text reparses it. The last successful parse is kept in m_document
 * and its fields are shown in LSonuc, and BtnAktar is enabled only while such a parse holds.
 * readGuestDocument runs the dialog and returns that document when it is accepted. The documents
 * functions then name the document type, find a guest already holding its numbers and offer that
 * guest to the clerk, and fill a guest dataset, returning notes for the clerk.
 */
#include "hotel/DocumentReading.h"

#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/TFSDM.h"
#include "hotel/FirstValue.h"
#include "hotel/GuestNames.h"
#include "hotel/GuestRules.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavio {

TFBelgeOku::TFBelgeOku(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FBelgeOku"));
    setWindowTitle(QStringLiteral("Belgeden Oku"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Pasaportu ya da kimlik kartını belge okuyucusundan okutunuz ya da "
                                  "makinece okunabilir satırlarını yapıştırınız."),
                   this));
    MZone = new QPlainTextEdit(this);
    MZone->setObjectName(QStringLiteral("MZone"));
    MZone->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MZone->setLineWrapMode(QPlainTextEdit::NoWrap);
    MZone->setTabChangesFocus(true);
    MZone->setMinimumSize(560, 90);
    layout->addWidget(MZone);
    LSonuc = new QLabel(this);
    LSonuc->setObjectName(QStringLiteral("LSonuc"));
    LSonuc->setWordWrap(true);
    LSonuc->setMinimumHeight(150);
    LSonuc->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(LSonuc);
    auto* buttons = new QDialogButtonBox(this);
    BtnAktar = buttons->addButton(QStringLiteral("&Aktar"), QDialogButtonBox::AcceptRole);
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    // Stays disabled until readZone has parsed the text and shown its fields.
    BtnAktar->setEnabled(false);
    buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(MZone, &QPlainTextEdit::textChanged, this, [this] { readZone(); });
    // The zone's text lives only in the box.
    connect(this, &QDialog::finished, this, [this] {
        // Without the blocker, clear() would emit textChanged and run readZone, which resets
        // m_document, so the accepted document would be gone by the time document() is read.
        const QSignalBlocker quiet(MZone);
        MZone->clear();
    });
}

TFBelgeOku::~TFBelgeOku() = default;

void TFBelgeOku::readZone() {
    const QString text = MZone->toPlainText();
    // Every pass starts from nothing, so a failed or partial parse never leaves an earlier
    // document acceptable.
    m_document.reset();
    BtnAktar->setEnabled(false);
    if (text.trimmed().isEmpty()) {
        LSonuc->clear();
        return;
    }
    try {
        const mrz::Document d = mrz::parse(text);
        m_document = d;
    } catch (const Error& e) {
        // Lines still coming in are not yet a fault.
        const bool complete = text.count(u'\n') >= 2 || text.trimmed().size() >= 60;
        // The parser's message appears only once the text holds at least two line breaks or 60
        // trimmed characters. For example, a first 44-character line plus its newline gives one
        // break and 44 characters, so the label stays blank while the reader continues.
        LSonuc->setText(complete ? e.message() : QString());
        return;
    }
    const mrz::Document& d = *m_document;
    const auto date = [](const QDate& v) { return v.toString(QStringLiteral("dd.MM.yyyy")); };
    const QString code = mrz::nationalityCode(d.nationality);
    const QString sex = d.sex == QLatin1String("M")   ? QStringLiteral("Erkek")
                        : d.sex == QLatin1String("F") ? QStringLiteral("Kadın")
                                                      : QStringLiteral("belirtilmemiş");
    QString shown = QStringLiteral("Soyadı: ") + d.surname + QStringLiteral("\nAdı: ") + d.givenNames +
                    QStringLiteral("\nUyruk: ") + d.nationality +
                    (code.isEmpty() ? QStringLiteral(" (listede yok)") : QStringLiteral(" (") + code + u')') +
                    QStringLiteral("\nDoğum Tarihi: ") + date(d.birthDate) + QStringLiteral("\nCinsiyet: ") +
                    sex + QStringLiteral("\nBelge: ") + documents::documentType(d) + u' ' + d.number +
                    QStringLiteral("\nSon Geçerlilik: ") + date(d.expiry);
    if (!d.tcKimlikNo.isEmpty()) shown += QStringLiteral("\nT.C. Kimlik No: ") + d.tcKimlikNo;
    LSonuc->setText(shown);
    // The button is enabled only here, after the fields are shown. The next line accepts at once
    // when the text ends in a line break, so pasted text without a trailing break waits for Aktar.
    BtnAktar->setEnabled(true);
    // A reader ends its lines with Enter: the document is taken at once.
    if (text.endsWith(u'\n') || text.endsWith(u'\r')) accept();
}

std::optional<mrz::Document> readGuestDocument(QWidget* parent) {
    TFBelgeOku box(parent);
    // Any ending but Accepted, such as Vazgeç or closing the window, gives nullopt.
    if (interaction().execDialog(box) != QDialog::Accepted) return std::nullopt;
    return box.document();
}

namespace documents {

namespace {

bool europeanUnion(const QString& state) {
    static const QStringList members = {
        QStringLiteral("AUT"), QStringLiteral("BEL"), QStringLiteral("BGR"), QStringLiteral("HRV"),
        QStringLiteral("CYP"), QStringLiteral("CZE"), QStringLiteral("DNK"), QStringLiteral("EST"),
        QStringLiteral("FIN"), QStringLiteral("FRA"), QStringLiteral("D"),   QStringLiteral("DEU"),
        QStringLiteral("GRC"), QStringLiteral("HUN"), QStringLiteral("IRL"), QStringLiteral("ITA"),
        QStringLiteral("LVA"), QStringLiteral("LTU"), QStringLiteral("LUX"), QStringLiteral("MLT"),
        QStringLiteral("NLD"), QStringLiteral("POL"), QStringLiteral("PRT"), QStringLiteral("ROU"),
        QStringLiteral("SVK"), QStringLiteral("SVN"), QStringLiteral("ESP"), QStringLiteral("SWE")};
    return members.contains(state);
}

} // namespace

// The order decides: any passport, Turkish or European, is PASAPORT before the issuer is looked
// at. A card issued by FRA gives AVRUPA BİRLİĞİ KİMLİĞİ, and one issued by USA gives DİĞER.
QString documentType(const mrz::Document& d) {
    if (d.isPassport()) return QStringLiteral("PASAPORT");
    if (d.issuer == QLatin1String("TUR")) return QStringLiteral("NÜFUS CUZDANI");
    if (europeanUnion(d.issuer)) return QStringLiteral("AVRUPA BİRLİĞİ KİMLİĞİ");
    return QStringLiteral("DİĞER");
}

// The parentheses keep the OR inside, so the MID exclusion applies to both numbers. With no T.C.
// number and except 0, the query is "... WHERE (KIMLIKNO=?) AND MID<>? ORDER BY MID" with binds
// {number, 0}. The lowest matching MID wins, and no row gives an invalid value, which toLongLong
// turns into 0.
qint64 existingGuest(TKestromDB& db, const mrz::Document& d, qint64 except) {
    QString sql = QStringLiteral("SELECT MID FROM MISAFIR WHERE (KIMLIKNO=?");
    QVariantList binds{d.number};
    if (!d.tcKimlikNo.isEmpty()) {
        sql += QStringLiteral(" OR VATNO=?");
        binds << d.tcKimlikNo;
    }
    sql += QStringLiteral(") AND MID<>? ORDER BY MID");
    binds << except;
    return firstValue(db, sql, binds).toLongLong();
}

qint64 offeredHolder(TKestromDB& db, const mrz::Document& d, qint64 except, const QString& offer) {
    const qint64 mid = existingGuest(db, d, except);
    if (!mid) return 0;
    const QString name =
        firstValue(db, QStringLiteral("SELECT ADI FROM MISAFIR WHERE MID=?"), {mid}).toString();
    return FSDM->AskYesNo(QStringLiteral("Bu belge kayıtlı misafir ") + name.trimmed() +
                          QStringLiteral(" adına kayıtlı. ") + offer)
               ? mid
               : 0;
}

QStringList fillGuest(TDDSet& guest, TKestromDB& db, const mrz::Document& d, const QDate& today) {
    QStringList notes;
    const auto put = [&](const char16_t* field, const QVariant& value) {
        if (TField* f = guest.findField(QString::fromUtf16(field))) f->setValue(value);
    };
    put(u"SOYAD", d.surname);
    put(u"AD", d.givenNames);
    put(u"ADI", composeFullName(d.givenNames, d.surname, surnameFirstSetting(), QString()));
    put(u"DOGUMTARIHI", QDateTime(d.birthDate, QTime(0, 0)));
    if (d.sex == QLatin1String("M") || d.sex == QLatin1String("F")) {
        const bool male = d.sex == QLatin1String("M");
        put(u"CINSIYETI", male ? QStringLiteral("E") : QStringLiteral("K"));
        // The form of address follows the sex, in the language the register defaulted to.
        if (const TField* title = guest.findField(u"KUNVAN")) {
            const QString now = title->asString();
            // The language follows the current title: Mr or Ms means English, and anything else,
            // including empty, means Turkish. So Ms with a male holder becomes Mr, and an empty
            // title with a female holder becomes Bayan.
            const bool english = now == QLatin1String("Mr") || now == QLatin1String("Ms");
            put(u"KUNVAN", english ? (male ? QStringLiteral("Mr") : QStringLiteral("Ms"))
                                   : (male ? QStringLiteral("Bay") : QStringLiteral("Bayan")));
        }
    }
    put(u"KIMLIKTURU", documentType(d));
    put(u"KIMLIKNO", d.number);
    if (!d.tcKimlikNo.isEmpty()) put(u"VATNO", d.tcKimlikNo);
    // The code is taken only when it is non-empty and UYRUK holds a row for it; otherwise UYRUK is
    // emptied and a note is added.
    const QString code = mrz::nationalityCode(d.nationality);
    if (!code.isEmpty() &&
        firstValue(db, QStringLiteral("SELECT KODU FROM UYRUK WHERE KODU=?"), {code}).isValid())
        put(u"UYRUK", code);
    else {
        // Not the register's default: the clerk chooses, and the save asks for it till then.
        put(u"UYRUK", QVariant());
        notes << QStringLiteral("Belgedeki uyruk (") + d.nationality +
                     QStringLiteral(") uyruk listesinde yok; Uyruk alanından seçiniz.");
    }
    // An invalid expiry adds no note, and an expiry equal to today does not count as expired.
    if (d.expiry.isValid() && d.expiry < today)
        notes << QStringLiteral("Belgenin geçerlilik süresi ") +
                     d.expiry.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tarihinde dolmuş.");
    return notes;
}

} // namespace documents
} // namespace tavio
