#pragma once
// The standard form's list print ("&Listele"): the output kind dialog, the list layout
// Tsr/<first 8 letters of the form name>.Lst written from the grid when missing, the question,
// and the text report engine on the list dataset with only the listed fields visible. The record
// print ("Ya&z"): the record form chosen from the form's definition file, as a designed report or
// as the text template <stem>.Rpf. The detail page's "Ya&zdır" and "&Excel", and the list layout
// designed again on request.
#include <QString>

namespace tavio {

class TFStdAdo;

// False when cancelled; throws Error "Yazdırılacak Kayıt Yok ! " for an empty list.
bool PrintStdFormList(TFStdAdo& form);

// The current record with the record page's detail (frDB2) and the detail page's (frDB3); false
// when the form has no definition file or the choice was cancelled.
bool PrintStdFormRecord(TFStdAdo& form);

// "Liste Çıktısını Otomatik Dizayn Et": after the question the list layout is written again from
// the grid's columns.
void RedesignStdFormListLayout(TFStdAdo& form);

// Detail page "&Excel": the detail list as a spreadsheet; with the setting "StdForm" /
// "Detay Listede Excel Aktif" at "0" printed from its list layout D<first 7 letters>.Lst instead.
// Throws Error "Gönderilecek Kayıt Yok ! " for an empty detail list.
void ExportStdFormDetail(TFStdAdo& form);
// Detail page "Ya&zdır": the record layout D<first 7 letters>.Rpf (written from the detail's
// fields when missing) with the detail dataset, after the question.
void PrintStdFormDetail(TFStdAdo& form);

// The list of a database-defined form sent to a file ("AExceleGonder", "ATextGonder",
// "AHTMLGonder", "AXMLGonder"): the shown columns, beside the program under the form's caption,
// then opened. Throws Error "Gönderilecek Kayıt Yok ! " for an empty list.
void ExportStdFormList(TFStdAdo& form, const QString& kind);

} // namespace tavio
