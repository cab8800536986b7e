#pragma once
// The standard form's list print ("&Listele"): the output kind dialog, the list layout
// Tsr/<first 8 letters of the form name>.Lst written from the grid when missing, the question,
// and the text report engine on the list dataset with only the listed fields visible.
namespace tavio {

class TFStdAdo;

// False when cancelled; throws Error "Yazdırılacak Kayıt Yok ! " for an empty list.
bool PrintStdFormList(TFStdAdo& form);

} // namespace tavio
