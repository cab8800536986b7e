#pragma once
// The standard form's list print ("&Listele"): the output kind dialog, the list layout
// Tsr/<first 8 letters of the form name>.Lst written from the grid when missing, the question,
// and the text report engine on the list dataset with only the listed fields visible. The record
// print ("Ya&z"): the record form chosen from the form's definition file, as a designed report or
// as the text template <stem>.Rpf.
namespace tavio {

class TFStdAdo;

// False when cancelled; throws Error "Yazdırılacak Kayıt Yok ! " for an empty list.
bool PrintStdFormList(TFStdAdo& form);

// The current record with the record page's detail (frDB2) and the detail page's (frDB3); false
// when the form has no definition file or the choice was cancelled.
bool PrintStdFormRecord(TFStdAdo& form);

} // namespace tavio
