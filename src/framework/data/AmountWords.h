#pragma once
// Amounts in Turkish words, the number, date and time formats of printed reports and the
// debit/credit marks of account lists.
#include <QString>
#include <functional>

class QDate;
class QTime;

namespace tavio {

class TDDSet;

// Number format of the regional settings: "." between thousands, "," before the decimals,
// rounded half away from zero to the given decimals ("-1.234.567,89").
QString formatNumber(double value, int decimals);
// The same appended to out.
void appendNumber(QString& out, double value, int decimals);

// The program's short date text ("dd.MM.yyyy") and long time text ("HH:mm:ss").
QString ShortDateText(const QDate& d);
QString LongTimeText(const QTime& t);

// Words of a whole number below 10^15 ("İkiYüzOnBeş"); empty for values not above 0.
QString NumberToWords(double value);
// "YALNIZ:" + lira in words + "TL-" + kuruş in words + "KR tur. "; translate, when given, puts
// "YALNIZ:" and " tur. " into the user's language.
QString AmountInWords(double amount, const std::function<QString(const QString&)>& translate = {});
// The absolute value in number format followed by " (B)" (debit), " (A)" (credit) or " (-)".
QString BalanceSuffix(int decimals, double value);
// "Borç :… Alacak :… Bakiye :…" over all records of the dataset, in currency format.
QString BalanceText(TDDSet& dataset, const QString& debitField, const QString& creditField);

} // namespace tavio
