#include "hotel/GuestRules.h"

namespace tavio {

QString composeFullName(const QString& ad, const QString& soyad, bool surnameFirst, const QString& current) {
    const QString first = ad.trimmed();
    const QString last = soyad.trimmed();
    if (first.isEmpty() && last.isEmpty()) return current;
    return surnameFirst ? last + u' ' + first : first + u' ' + last;
}

std::pair<QString, QString> splitAtFirstBlank(const QString& text) {
    const qsizetype at = text.indexOf(u' ');
    if (at < 0) return {QString(), text};
    return {text.left(at), text.mid(at + 1)};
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
