#pragma once
// Rules of the guest register that need no screen: the full name composed on save, the split of
// a typed name for the identity lookup, the billing copy of the home address and the look of a
// guest's row in the list.
#include <QString>
#include <utility>

namespace tavio {

// The full name ADI after a save: AD and SOYAD trimmed; SOYAD + " " + AD when surnameFirst
// (setting "SOYAD-AD KULLAN" = "1"), else AD + " " + SOYAD; the current name when both are empty.
QString composeFullName(const QString& ad, const QString& soyad, bool surnameFirst, const QString& current);

// A name split at its first blank: the part before it and the part after it; a text without a
// blank gives an empty first part and the whole text as the second.
std::pair<QString, QString> splitAtFirstBlank(const QString& text);

// Billing address copied from the home address: FADRES1 = ADRES1, FADRES2 = ADRES2 + " " +
// SEHIR + " " + ULKE, FUNVAN = AD + " " + SOYAD only when it is empty.
struct BillingAddress {
    QString fadres1, fadres2, funvan;
};
BillingAddress billingCopy(const QString& adres1, const QString& adres2, const QString& sehir,
                           const QString& ulke, const QString& ad, const QString& soyad,
                           const QString& funvan);

// How a guest's row is drawn in the list: black-listed wins over grouped.
enum class GuestRowLook { Plain, BlackListed, Grouped };
GuestRowLook guestRowLook(bool blackListed, const QString& group);

} // namespace tavio
