#pragma once
// Printing of the notification form: the list through the text report engine with the form's own
// template Tsr/FPolis.Lst, and the warnings as they are shown.
class QPlainTextEdit;
class QPrinter;

namespace tavio {

class TDBGrid;
class TDDSet;

// "Ya&z": output kind dialog, the template written when missing, the question, the report.
// False when cancelled; throws Error for an empty list.
bool PrintPoliceList(TDDSet& list, const TDBGrid& grid);
// "Uyarı Listesini Yazdır": the warnings as shown, as the print job "Uyari Listesi", on the
// printer chosen in the desktop's print dialog. False when there is nothing to print (said so)
// or the dialog was cancelled.
bool PrintWarnings(const QPlainTextEdit& warnings);
// The same on a chosen printer; throws Error, in Turkish, when the printer cannot be opened.
void PrintWarnings(const QPlainTextEdit& warnings, QPrinter& printer);

} // namespace tavio
