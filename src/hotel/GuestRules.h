#pragma once
// Rules of the guest register that need no screen: a new guest's values, the checks of a save and
// a delete, the search for another guest of the same name or identity number, the full name
// composed on save, the name shown in lists, the billing copy of the home address, the identity
// lookup's answer taken onto the guest and the look of a guest's row in the list.
#include <QString>
#include <functional>

namespace tavio {

class TDDSet;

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

// A new guest's values: not black-listed; nationality, sex and form of address from the settings
// "Standart Misafir Uyruk" ("TC"), "Cinsiyet Erkek/Kadın" ("E") and "Bay / Bayan / Mr / Ms"
// ("Bay") of section "Misafir"; no stays, income, nights, cancellations or no-shows.
void fillNewGuest(TDDSet& guest);

// The text a guest without any name is refused with.
QString guestNoNameText();

// The save of the guest record being posted: AD and SOYAD trimmed, ADI composed in the given
// name order. Throws Error: guestNoNameText, or the check-digit fault of a T.C. identity number
// in VATNO.
void prepareGuestSave(TDDSet& guest, bool surnameFirst);

// What the register's save button asks for before it saves: a name, then a nationality (UYRUK).
enum class GuestSaveGap { None, Name, Nationality };
GuestSaveGap guestSaveGap(const TDDSet& guest);

// Throws Error "Bu Misafire Ait Rezervasyon Kayıtları Var; Silinemez" when a reservation names
// the guest (REZKISI).
void checkGuestDeletable(qint64 mid);

// Another guest than exceptMid: of the same AD and SOYAD, or of the same T.C. identity number
// (VATNO, trimmed; none for an empty one). mid 0 when there is none.
struct GuestMatch {
    qint64 mid = 0;
    QString name; // ADI
};
GuestMatch findSameName(const QString& ad, const QString& soyad, qint64 exceptMid);
GuestMatch findSameIdentity(const QString& vatno, qint64 exceptMid);
// The questions that offer to go to the guest found.
QString sameNameQuestion();
QString sameIdentityQuestion(const GuestMatch& match);

// The identity lookup's answer put onto the guest (the record in edit): answer(control) gives the
// lookup's text of each control (ADI, SOYADI, BABAADI, ANNEADI, IL, ILCE, CILTNO, AILESIRANO,
// SIRANO, MAHALLE, CINSIYETI) and number the identity number found; an empty text clears the field.
void takeIdentityAnswer(TDDSet& guest, const QString& number,
                        const std::function<QString(const QString& control)>& answer);

// How a guest's row is drawn in the list: black-listed wins over grouped.
enum class GuestRowLook { Plain, BlackListed, Grouped };
GuestRowLook guestRowLook(bool blackListed, const QString& group);

} // namespace tavio
