#pragma once
// Rules of the standard form that need no screen: the record count line, which values a copied
// row takes, the mandatory-field message, date stepping in a date filter box and the detail
// title's field references.
#include <QString>
#include <functional>

class QDate;

namespace tavio {

class TField;

// "Toplam : 1.234 Kayıt", or "İlk 1000 Kayıt ... Hepsi İçin % İle Filitreleyiniz... " when the
// list was cut at its limit (count equals top). English: "Total : n Records".
QString countLineText(int count, const QString& top, bool english = false);
// A count with thousands separators rounded to 5 significant digits (123456 -> "123.460").
QString countText(int count);

// Whether "Ç&oğalt" writes this field's value into the copy. withIdRules: the list's copy
// (the field "ID", names holding "OTOID" and a first field whose name holds "ID" are left out);
// off for the detail copy.
bool copiedField(const TField& f, bool first, bool withIdRules);

// "<field> Alanı Doldurulması Zorunludur" + line break + "Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz".
QString mandatoryMessage(const QString& field);

// The message of a failed delete: a row still referred to by another table names that table
// ("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: X"); any other
// failure keeps its own text.
QString deleteFailureText(const QString& error);

// Up/Down in a date filter box: the day before/after the box's date; today when the box is
// empty or holds no date.
QString stepDateText(const QString& text, int days, const QDate& today);

// The detail title with each ":FIELD" reference (to the next space or the end) replaced by
// value(FIELD); a reference to a missing field (value returns a null QString) is removed.
QString expandFieldReferences(const QString& title, const std::function<QString(const QString&)>& value);

// A grid column's field is typed through a mask: a date ("!99/99/0000;1;_") unless its name
// holds "SAAT" (a time); a field that has a mask keeps it.
void setDateEditMask(TField& f);

} // namespace tavio
