#pragma once
// How report objects show values: numbers in the Turkish way (1.234,56), dates as dd.mm.yyyy,
// and the display formats a design may name ("%2.2f", "###,###.##", "dd.mm.yyyy", "hh:nn").
#include <QString>
#include <QVariant>

namespace tavio {

// The value as a report shows it without a format: whole numbers plain, fractions with a decimal
// comma, dates dd.MM.yyyy (with HH:mm:ss when there is a time of day), booleans as text.
QString reportValueText(const QVariant& v);

// Most decimals a number format shows (a double carries no more).
constexpr int MaxNumberDecimals = 15;
// Decimals a number format asks for: P of "%W.Pf", the places after "." of "###,###.##"; 0
// without. A number too large to hold is given as a very large one.
int numberFormatDecimals(const QString& format);

// The value shown with a design's format; formatKind is "number", "datetime" or empty.
// A value that does not suit the format is shown plainly. At most MaxNumberDecimals decimals.
QString formatReportValue(const QVariant& v, const QString& formatKind, const QString& format);

// A Delphi-style date format ("dd.mm.yyyy hh:nn:ss", "HH:MM") as a Qt format: "m" after an
// hour is minutes.
QString qtDateFormat(const QString& delphiFormat);

} // namespace tavio
