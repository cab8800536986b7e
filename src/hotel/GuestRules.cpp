/*
 * Guest register rules built on TDDSet fields and on FSDM for settings and queries. With no FSDM
 * session, settings fall back to their defaults and the duplicate checks find nothing.
 * prepareGuestSave trims AD and SOYAD, refuses a guest with no name, composes ADI and checks
 * VATNO, in that order. firstGuest takes the first row of an open qRapor and closes it.
 */
#include "hotel/GuestRules.h"

#include "framework/data/TDDSet.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "police/IdentityNumber.h"

namespace tavio {

void fillNewGuest(TDDSet& guest) {
    // Each setting is read with its default, and the default itself is used when there is no
    // session.
    const auto config = [](const char* key, const char* def) {
        return FSDM ? FSDM->ReadConfig(QStringLiteral("Misafir"), QString::fromUtf8(key),
                                       QString::fromUtf8(def))
                    : QString::fromUtf8(def);
    };
    guest.fieldByName(u"KARALISTE").setValue(false);
    guest.fieldByName(u"UYRUK").setValue(config("Standart Misafir Uyruk", "TC"));
    guest.fieldByName(u"CINSIYETI").setValue(config("Cinsiyet Erkek/Kadın", "E"));
    guest.fieldByName(u"KUNVAN").setValue(config("Bay / Bayan / Mr / Ms", "Bay"));
    for (const char* f : {"GELISSAYISI", "GELIR", "GECELEMESAYISI", "IPTALSAYISI", "NOSHOWSAYISI"})
        guest.fieldByName(QString::fromLatin1(f)).setValue(0);
}

QString guestNoNameText() {
    return QStringLiteral("Adı veya Soyadı Olmayan Misafir Kaydedilemez; Lütfen Adını Yazınız.");
}

void prepareGuestSave(TDDSet& guest, bool surnameFirst) {
    TField& ad = guest.fieldByName(u"AD");
    TField& soyad = guest.fieldByName(u"SOYAD");
    const QString first = ad.asString().trimmed();
    const QString last = soyad.asString().trimmed();
    // A field is written only when trimming changed it, and likewise ADI below.
    if (ad.asString() != first) ad.setValue(first);
    if (soyad.asString() != last) soyad.setValue(last);
    TField& adi = guest.fieldByName(u"ADI");
    // The name check runs before ADI is composed, so a stored ADI alone is enough for a guest
    // without AD and SOYAD.
    if (lacksName(first, last, adi.asString())) throw Error(guestNoNameText());
    const QString full = composeFullName(first, last, surnameFirst, adi.asString());
    if (full != adi.asString()) adi.setValue(full);
    const QString vatno = guest.fieldByName(u"VATNO").asString().trimmed();
    if (!vatno.isEmpty()) {
        // The identity number is checked only when given. An empty result from tcKimlikNoError
        // means it passed.
        const QString problem = tcKimlikNoError(vatno);
        if (!problem.isEmpty()) throw Error(problem);
    }
}

GuestSaveGap guestSaveGap(const TDDSet& guest) {
    const auto text = [&](QStringView name) {
        // A field the dataset lacks reads as empty, so it is reported as missing.
        const TField* f = guest.findField(name);
        return f ? f->asString() : QString();
    };
    if (lacksName(text(u"AD"), text(u"SOYAD"), text(u"ADI"))) return GuestSaveGap::Name;
    if (text(u"UYRUK").trimmed().isEmpty()) return GuestSaveGap::Nationality;
    return GuestSaveGap::None;
}

void checkGuestDeletable(qint64 mid) {
    if (FSDM && FSDM->OpenSQL(QStringLiteral("SELECT * FROM REZKISI WHERE MID=0") + QString::number(mid))) {
        FSDM->qRapor.close();
        throw Error(QStringLiteral("Bu Misafire Ait Rezervasyon Kayıtları Var; Silinemez"));
    }
}

namespace {

GuestMatch firstGuest(const QString& sql) {
    GuestMatch match;
    // mid 0 and an empty name mean no session or no row. The query is closed only after a row was
    // read.
    if (!FSDM || !FSDM->OpenSQL(sql)) return match;
    match.mid = FSDM->qRapor.fieldByName(u"MID").asLargeInt();
    match.name = FSDM->qRapor.fieldByName(u"ADI").asString();
    FSDM->qRapor.close();
    return match;
}

} // namespace

GuestMatch findSameName(const QString& ad, const QString& soyad, qint64 exceptMid) {
    // The AD and SOYAD values are quoted with QuoteSQL and compared exactly, untrimmed.
    return firstGuest(QStringLiteral("SELECT MID, ADI FROM MISAFIR WHERE AD=") + QuoteSQL(ad) +
                      QStringLiteral(" AND SOYAD=") + QuoteSQL(soyad) + QStringLiteral(" AND MID<>") +
                      QString::number(exceptMid));
}

GuestMatch findSameIdentity(const QString& vatno, qint64 exceptMid) {
    const QString number = vatno.trimmed();
    // An empty or blank number is never searched, so guests without a number are not flagged.
    if (number.isEmpty()) return {};
    return firstGuest(QStringLiteral("SELECT MID, ADI FROM MISAFIR WHERE VATNO=") + QuoteSQL(number) +
                      QStringLiteral(" AND MID<>") + QString::number(exceptMid));
}

QString sameNameQuestion() {
    return QStringLiteral("Bu Ad ve Soyattan Zaten Bulunmaktadır Bu Kayda Gitmek İster misiniz ?");
}

QString sameIdentityQuestion(const GuestMatch& match) {
    return QStringLiteral("Bu T.C. Kimlik No İle Kayıtlı Bir Misafir Var: ") + match.name +
           QStringLiteral(" (Misafir No ") + QString::number(match.mid) +
           QStringLiteral("). Bu Kayda Gitmek İster misiniz ?");
}

void takeIdentityAnswer(TDDSet& guest, const QString& number,
                        const std::function<QString(const QString& control)>& answer) {
    static const std::pair<const char*, const char*> fields[] = {{"AD", "ADI"},
                                                                 {"SOYAD", "SOYADI"},
                                                                 {"BABAADI", "BABAADI"},
                                                                 {"ANNEADI", "ANNEADI"},
                                                                 {"NKOIL", "IL"},
                                                                 {"NKOILCE", "ILCE"},
                                                                 {"NCILT", "CILTNO"},
                                                                 {"NAILESIRA", "AILESIRANO"},
                                                                 {"NSIRANO", "SIRANO"},
                                                                 {"NKOMAHALLE", "MAHALLE"},
                                                                 {"CINSIYETI", "CINSIYETI"}};
    const auto put = [&](const QString& field, const QString& value) {
        // An empty text is stored as NULL, not as an empty string.
        guest.fieldByName(field).setValue(value.isEmpty() ? QVariant() : QVariant(value));
    };
    put(QStringLiteral("VATNO"), number);
    // Each pair is a guest field and the lookup control it is filled from. AD is filled from ADI
    // and NKOIL from IL.
    for (const auto& [field, control] : fields)
        put(QString::fromLatin1(field), answer(QString::fromLatin1(control)));
}

QString composeFullName(const QString& ad, const QString& soyad, bool surnameFirst, const QString& current) {
    const QString first = ad.trimmed();
    const QString last = soyad.trimmed();
    // With both parts empty, the stored name is kept. With one part empty, the space remains:
    // surname "Kaya" alone gives "Kaya ".
    if (first.isEmpty() && last.isEmpty()) return current;
    // For example, AD " Ali " and SOYAD "Kaya" give "Kaya Ali" when surnameFirst is true, and "Ali
    // Kaya" otherwise.
    return surnameFirst ? last + u' ' + first : first + u' ' + last;
}

bool surnameFirstSetting() {
    // Any value other than "1" selects first name first.
    return !FSDM || FSDM->ReadConfig(QStringLiteral("Misafir"), QStringLiteral("SOYAD-AD KULLAN"),
                                     QStringLiteral("1")) == QLatin1String("1");
}

QString guestDisplayName(const QString& ad, const QString& soyad, const QString& adi, bool surnameFirst) {
    // A guest with only one part filled shows the stored ADI rather than a composed name.
    if (ad.trimmed().isEmpty() || soyad.trimmed().isEmpty()) return adi;
    return composeFullName(ad, soyad, surnameFirst, adi);
}

bool lacksName(const QString& ad, const QString& soyad, const QString& adi) {
    return ad.trimmed().isEmpty() && soyad.trimmed().isEmpty() && adi.trimmed().isEmpty();
}

BillingAddress billingCopy(const QString& adres1, const QString& adres2, const QString& sehir,
                           const QString& ulke, const QString& ad, const QString& soyad,
                           const QString& funvan) {
    BillingAddress b;
    b.fadres1 = adres1;
    // The parts are joined even when empty: ADRES2 "" with SEHIR "Ankara" and ULKE "TR" gives "
    // Ankara TR".
    b.fadres2 = adres2 + u' ' + sehir + u' ' + ulke;
    // A filled FUNVAN is kept; AD and SOYAD are used only when it is empty.
    b.funvan = funvan.isEmpty() ? ad + u' ' + soyad : funvan;
    return b;
}

GuestRowLook guestRowLook(bool blackListed, const QString& group) {
    // Black-listing is tested first, so a black-listed guest in a group is still drawn as
    // black-listed. A blank group counts as none.
    if (blackListed) return GuestRowLook::BlackListed;
    if (!group.trimmed().isEmpty()) return GuestRowLook::Grouped;
    return GuestRowLook::Plain;
}

} // namespace tavio
