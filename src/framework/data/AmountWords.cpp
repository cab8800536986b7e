/*
 * Formats numbers with "." between thousands and "," before decimals, spells amounts in Turkish
 * words and builds debit/credit texts. appendNumber writes small values digit by digit and leaves
 * larger ones to QString::number before inserting the separators; formatNumber and the balance
 * texts rest on it. NumberToWords splits a whole number into five groups of three digits and
 * spells each with groupWords, and AmountInWords calls it once for the lira and once for the
 * kuruş. BalanceText sums two columns over every row of a dataset and leaves the dataset open or
 * closed and positioned as before.
 */
#include "framework/data/AmountWords.h"

#include "framework/data/TDDSet.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <cstdint>

namespace tavio {

void appendNumber(QString& out, double value, int decimals) {
    // NaN and infinity go out as QString::number writes them, with no separators.
    if (!std::isfinite(value)) {
        out += QString::number(value);
        return;
    }
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Clamping keeps the index within the 16 powers.
    decimals = std::clamp(decimals, 0, 15);
    const double scale = powers[decimals];
    // std::round takes halves away from zero: 1234.5 with 0 decimals gives 1235, -1234.5 gives
    // -1235.
    const double scaled = std::round(value * scale);
    // Below 1e15 the whole number of units fits a uint64 exactly, and 48 characters hold its 15
    // digits, the dots, the comma and the sign.
    if (std::fabs(scaled) < 1e15) {
        // Exactly the digits of the rounded whole number of units, written from the right;
        // reports print many numbers, and this costs a fraction of a decimal conversion.
        std::uint64_t u = std::uint64_t(std::fabs(scaled));
        char16_t text[48];
        int at = 48;
        // Traced for -1234567.891 with 2 decimals: scaled is -123456789, this loop writes "89",
        // then the comma, the next loop "1.234.567" and the sign, giving "-1.234.567,89".
        for (int i = 0; i < decimals; ++i, u /= 10)
            text[--at] = char16_t(u'0' + u % 10);
        if (decimals > 0) text[--at] = u',';
        for (int group = 0;; ++group, u /= 10) {
            if (group > 0 && group % 3 == 0) text[--at] = u'.';
            text[--at] = char16_t(u'0' + u % 10);
            // The break comes after the leading digit is written, so 0 with 2 decimals still gives
            // "0,00".
            if (u < 10) break;
        }
        // Tested on scaled, so -0.001 at 2 decimals rounds to -0 and prints "0,00" without a sign.
        if (scaled < 0) text[--at] = u'-';
        out.append(reinterpret_cast<const QChar*>(text + at), 48 - at);
        return;
    }
    // Up to 1e17 the rounded units are scaled back; beyond that the value itself goes to
    // QString::number, which does its own rounding.
    const double rounded = std::fabs(scaled) < 1e17 ? scaled / scale : value;
    const bool negative = rounded < 0;
    QString digits = QString::number(std::fabs(rounded), 'f', decimals);
    // Drops the decimals and the point to leave the digits that get thousands dots.
    QString whole = decimals > 0 ? digits.left(digits.size() - decimals - 1) : digits;
    out.reserve(out.size() + whole.size() + whole.size() / 3 + decimals + 2);
    if (negative) out += u'-';
    // The first group takes the leftover digits: "1234567" has 7, so "1" comes first, then ".234"
    // and ".567".
    const int lead = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
    out += QStringView(whole).left(lead);
    for (int i = lead; i < whole.size(); i += 3) {
        out += u'.';
        out += QStringView(whole).mid(i, 3);
    }
    if (decimals > 0) {
        out += u',';
        out += QStringView(digits).right(decimals);
    }
}

QString ShortDateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
QString LongTimeText(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

QString formatNumber(double value, int decimals) {
    QString out;
    appendNumber(out, value, decimals);
    return out;
}

namespace {

// Index 0 is empty, so zero digits add nothing to the words.
const char16_t* const ones[] = {u"",    u"Bir",  u"İki",  u"Üç",    u"Dört",
                                u"Beş", u"Altı", u"Yedi", u"Sekiz", u"Dokuz"};
const char16_t* const tens[] = {u"",     u"On",     u"Yirmi",  u"Otuz",   u"Kırk",
                                u"Elli", u"Altmış", u"Yetmiş", u"Seksen", u"Doksan"};

// n is a group of 0 to 999; 215 gives "İki"+"Yüz"+"On"+"Beş", a hundreds digit of 1 gives "Yüz"
// alone, and 0 gives an empty string.
QString groupWords(int n) {
    const int h = n / 100, t = n / 10 % 10, u = n % 10;
    QString s;
    if (h >= 2) s += QStringView(ones[h]);
    if (h >= 1) s += QStringView(u"Yüz");
    s += QStringView(tens[t]);
    s += QStringView(ones[u]);
    return s;
}

} // namespace

QString NumberToWords(double value) {
    // Zero, negatives, NaN and values of 1e15 or more give an empty string.
    if (!(value > 0) || value >= 1e15) return {};
    // Padded to 15 digits, groups[0] holds the trillions and groups[4] the units.
    const QString digits = QString::number(std::round(value), 'f', 0).rightJustified(15, u'0');
    int groups[5];
    for (int g = 0; g < 5; ++g)
        groups[g] = digits.mid(g * 3, 3).toInt();
    QString out = groupWords(groups[4]);
    // One thousand is "Bin", not "BirBin".
    if (groups[3] == 1)
        out.prepend(QStringLiteral("Bin"));
    else if (groups[3] > 0)
        out.prepend(groupWords(groups[3]) + QStringLiteral("Bin"));
    const char16_t* const names[] = {u"Trilyon", u"Milyar", u"Milyon"};
    // Prepending from millions up to trillions puts the largest group leftmost: 2.001.000 gives ""
    // then "Bin" then "İkiMilyonBin".
    for (int g = 2; g >= 0; --g)
        if (groups[g] > 0) out.prepend(groupWords(groups[g]) + QStringView(names[g]));
    return out;
}

QString AmountInWords(double amount, const std::function<QString(const QString&)>& translate) {
    const auto translated = [&](const QString& text) { return translate ? translate(text) : text; };
    double lira = std::trunc(amount);
    double kurus = std::nearbyint((amount - lira) * 100); // halves to even
    // Kuruş rounded up to 100 carry into the lira: 5.999 gives lira 6, kuruş 0, and the kuruş
    // words stay empty since NumberToWords gives nothing for 0; negative amounts get no words at
    // all.
    if (kurus >= 100) {
        lira += 1;
        kurus = 0;
    }
    // translate reaches only the two fixed texts; the number words and "TL-" / "KR" are never
    // translated.
    return translated(QStringLiteral("YALNIZ:")) + NumberToWords(lira) + QStringLiteral("TL-") +
           NumberToWords(kurus) + QStringLiteral("KR") + translated(QStringLiteral(" tur. "));
}

// Positive values are marked B, negatives A with their absolute value, zero "(-)".
QString BalanceSuffix(int decimals, double value) {
    if (value > 0) return formatNumber(value, decimals) + QStringLiteral(" (B)");
    if (value < 0) return formatNumber(-value, decimals) + QStringLiteral(" (A)");
    return formatNumber(0, decimals) + QStringLiteral(" (-)");
}

namespace {

// Two decimals and " TL", as used in each part of BalanceText.
QString currency(double v) { return formatNumber(v, 2) + QStringLiteral(" TL"); }

} // namespace

QString BalanceText(TDDSet& dataset, const QString& debitField, const QString& creditField) {
    const bool wasActive = dataset.active();
    // A closed dataset is opened only for the sum and closed again afterwards, on error as well.
    if (!wasActive) dataset.open();
    const int position = dataset.recNo();
    dataset.disableControls();
    double debit = 0, credit = 0, balance = 0;
    try {
        const TField& d = dataset.fieldByName(debitField);
        const TField& c = dataset.fieldByName(creditField);
        // Rows are read by index through valueAt, so the sum does not move the current record.
        for (int row = 0; row < dataset.recordCount(); ++row) {
            const double dv = variantFloat(dataset.valueAt(row, d));
            const double cv = variantFloat(dataset.valueAt(row, c));
            debit += dv;
            credit += cv;
            // The balance is the running debit minus credit, so it equals debit - credit at the
            // end.
            balance += dv - cv;
        }
    } catch (...) {
        // Controls are enabled again and a dataset opened here is closed before the error goes on;
        // the position is not restored on this path.
        dataset.enableControls();
        if (!wasActive) dataset.close();
        throw;
    }
    // A negative record number means there was no current record, so none is set.
    if (position >= 0) dataset.setRecNo(position);
    dataset.enableControls();
    if (!wasActive) dataset.close();
    return QStringLiteral("Borç :") + currency(debit) + QStringLiteral("  Alacak :") + currency(credit) +
           QStringLiteral("  Bakiye :") + currency(balance);
}

} // namespace tavio
