#pragma once
// Rules of the guest register that need no screen: the full name composed on save, the name
// shown in lists, the billing copy of the home address and the look of a guest's row in the list.
#include <QString>

namespace tavio {

// The full name ADI after a save: AD and SOYAD trimmed; SOYAD + " " + AD when surnameFirst
// (setting "SOYAD-AD KULLAN" = "1"), else AD + " " + SOYAD; the current name when both are empty.
QString composeFullName(const QString& ad, const QString& soyad, bool surnameFirst, const QString& current);

// The register's name order: setting "SOYAD-AD KULLAN" of section "Misafir", "1" (the default)
// for the surname first. True without a session.
bool surnameFirstSetting();

// The name lists and pickers show: composed from AD and SOYAD in the register's order when both
// are filled, else ADI as stored.
QString guestDisplayName(const QString& ad, const QString& soyad, const QString& adi, bool surnameFirst);

// A guest that has no name to be known by: AD, SOYAD and ADI all empty.
bool lacksName(const QString& ad, const QString& soyad, const QString& adi);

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
