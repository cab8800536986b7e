#pragma once
// The machine-readable zone of passports and identity cards (ICAO 9303): TD3 (passports,
// 2 lines of 44), TD2 (2 of 36) and TD1 (identity cards, 3 of 30), with every check digit
// verified, and the T.C. identity number of a Turkish identity card. Only the fields are kept;
// the zone's text is never stored.
#include <QDate>
#include <QString>
#include <QStringList>

namespace tavio::mrz {

struct Document {
    QString format;     // "TD1", "TD2" or "TD3"
    QString type;       // document code without fillers: "P", "I", "ID", "PA" …
    QString issuer;     // issuing state or organisation ("TUR", "D", "UNO" …)
    QString number;     // document number
    QString surname;    // primary identifier
    QString givenNames; // secondary identifier
    QString nationality;
    QDate birthDate;
    QDate expiry;
    QString sex;        // "M", "F" or "X"
    QString optional;   // TD1: line 1's optional data; TD2: optional data; TD3: personal number
    QString optional2;  // TD1: line 2's optional data; else empty
    QString tcKimlikNo; // a Turkish card's T.C. identity number when it is sound; else empty

    bool isPassport() const { return type.startsWith(u'P'); }
};

// Reads the zone from text as a desk reader types it or as pasted: lines separated by CR, LF
// or both, blanks around them and lower case allowed; a zone pasted as one line is taken too.
// Two-digit years: a birth year in the past century when the current one would put it after
// today; an expiry year in the current century unless that is more than 50 years ahead.
// Throws Error with a Turkish message (naming the field whose check digit fails) for anything
// that is not a sound zone.
Document parse(const QString& text, const QDate& today = QDate::currentDate());

// The ICAO check digit of a field (weights 7, 3, 1; digits as such, A = 10 … Z = 35, "<" = 0);
// -1 when the field holds another character.
int checkDigit(QStringView field);

// The raw fields as "key=value" lines: format, type, issuer, number, surname, given_names,
// nationality, birth_date, expiry (YYYY-MM-DD), sex, optional, optional2, tc_kimlik_no.
QStringList keyValueLines(const Document& document);

// The nationality code of table UYRUK for a state of the zone (Türkiye "TUR" is "TC", ICAO's
// "D" is Germany …); empty for a code of no single country or one not known.
QString nationalityCode(const QString& state);

} // namespace tavio::mrz
