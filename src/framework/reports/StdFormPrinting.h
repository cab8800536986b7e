#pragma once
// The standard form's prints and exports. The list print ("&Listele"): the output kind dialog,
// the list layout Tsr/<first 8 letters of the form name>.Lst written from the grid when missing,
// the question, and the text report engine on the list dataset with only the listed fields
// visible. The list sent to a file (spreadsheet, text, HTML, XML), and the detail page's
// "Ya&zdır" and "&Excel".
#include <QString>

namespace tavio {

class TFStdAdo;

// False when cancelled; throws Error "Yazdırılacak Kayıt Yok ! " for an empty list.
bool PrintStdFormList(TFStdAdo& form);

// "Liste Çıktısını Otomaik Dizayn Et": after the question the list layout is written again from
// the grid's columns.
void RedesignStdFormListLayout(TFStdAdo& form);

// The list by the command that sends it: "AExceleGonder" a spreadsheet, "ATextGonder" a text
// table, "AHTMLGonder" an HTML page, "AXMLGonder" the dataset as XML. Text and HTML hold the
// list's columns under their titles. Without a path the file is named after the page's title
// (the spreadsheet in the Excel folder, the others in the home folder) and opened afterwards.
// Returns the file written; throws Error "Gönderilecek Kayıt Yok ! " for an empty list.
QString ExportStdFormList(TFStdAdo& form, const QString& kind, const QString& path = {});

// Detail page "&Excel": the detail list as a spreadsheet; with the setting "StdForm" /
// "Detay Listede Excel Aktif" at "0" printed from its list layout D<first 7 letters>.Lst instead.
// Throws Error "Gönderilecek Kayıt Yok ! " for an empty detail list.
void ExportStdFormDetail(TFStdAdo& form);
// Detail page "Ya&zdır": the record layout D<first 7 letters>.Rpf (written from the detail's
// fields when missing) with the detail dataset, after the question.
void PrintStdFormDetail(TFStdAdo& form);

} // namespace tavio
