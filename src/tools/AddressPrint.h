#pragma once
// Address prints of the phone book: labels, small and large envelopes. Each is a text template
// of Tsr/ ("Etiket.Rpf", "KZarf.Rpf", "BZarf.Rpf", written with a default layout when missing)
// whose fixed lines the text report engine fills once per entry of the list. Besides the table's
// fields a template can use ADRES1, ADRES2, ADRES3, PKODU and TEL: the address that YAZISMA
// names ("IS" the business address, otherwise the home address; the other one when it is empty).
// The designed-report output kinds run the designed report "FR3/Etiket.FR3", "KZarf.FR3" or
// "BZarf.FR3" instead.
#include <QDateTime>
#include <QStringList>
#include <functional>

namespace tavio {

class TDDSet;

enum class AddressPrintKind { Label, SmallEnvelope, LargeEnvelope };

// "Etiket", "KZarf" or "BZarf".
QString addressPrintName(AddressPrintKind kind);
// The template's name under Tsr/ (name + ".Rpf").
QString addressTemplateName(AddressPrintKind kind);
// The default template written when the file is missing.
QStringList defaultAddressTemplate(AddressPrintKind kind);
// The confirmation asked before printing.
QString addressPrintQuestion(AddressPrintKind kind);

// Writes Tsr/<template> with the default layout when missing; its path. Throws Error when it
// cannot be written.
QString EnsureAddressTemplate(AddressPrintKind kind);
// The filled lines for every record of the dataset, one template after another (the template is
// written first when missing). Throws Error when the template cannot be read or written.
QStringList FillAddressPrint(AddressPrintKind kind, TDDSet& dataset,
                             const std::function<QDateTime()>& clock = {});

// The menu command: asks the question, fills the template and delivers it by the session's
// output kind (preview, text file, plain-text printer; designed kinds run the designed report).
// outputFile, when set, receives the text without a dialog. False when not printed.
bool PrintAddresses(AddressPrintKind kind, TDDSet& dataset, const QString& outputFile = {});

} // namespace tavio
