#include "hotel/GuestRules.h"

#include "framework/session/TFSDM.h"

namespace tavio {

QString composeFullName(const QString& ad, const QString& soyad, bool surnameFirst, const QString& current) {
    const QString first = ad.trimmed();
    const QString last = soyad.trimmed();
    if (first.isEmpty() && last.isEmpty()) return current;
    return surnameFirst ? last + u' ' + first : first + u' ' + last;
}

bool surnameFirstSetting() {
    return !FSDM || FSDM->ReadConfig(QStringLiteral("Misafir"), QStringLiteral("SOYAD-AD KULLAN"),
                                     QStringLiteral("1")) == QLatin1String("1");
}

QString guestDisplayName(const QString& ad, const QString& soyad, const QString& adi, bool surnameFirst) {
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
    b.fadres2 = adres2 + u' ' + sehir + u' ' + ulke;
    b.funvan = funvan.isEmpty() ? ad + u' ' + soyad : funvan;
    return b;
}

GuestRowLook guestRowLook(bool blackListed, const QString& group) {
    if (blackListed) return GuestRowLook::BlackListed;
    if (!group.trimmed().isEmpty()) return GuestRowLook::Grouped;
    return GuestRowLook::Plain;
}

} // namespace tavio
