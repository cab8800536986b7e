#pragma once
// Commands of the standard form that belong to other parts of the program (printing, export,
// phone book, rights forms, report designer). Each is one hook that app/Wiring.cpp fills; while
// a hook is empty the form says in Turkish that the command is not available yet.
#include <QString>
#include <functional>

namespace tavio {

class TFStdAdo;

struct StdFormServices {
    // "Ya&z": the record print of the current row; layout from "Raporlar", designed report or text.
    std::function<void(TFStdAdo& form)> printRecord;
    // "&Listele": the list print through the output dialog.
    std::function<void(TFStdAdo& form)> printList;
    // "Liste Çıktısını Otomatik Dizayn Et": the list print's layout written again from the grid.
    std::function<void(TFStdAdo& form)> redesignListLayout;
    // Detail page "Ya&zdır" and "&Excel".
    std::function<void(TFStdAdo& form)> printDetail;
    std::function<void(TFStdAdo& form)> exportDetail;
    // "Telefon Rehberi" and Ctrl+Shift+F11.
    std::function<void()> openPhoneBook;
    // Rights form in list mode with a filter: "TFYetkiT", or its banded twin "TFYetkiTDev" (for the
    // database-defined forms).
    std::function<void(const QString& filter, bool banded)> openRights;
    // The list sent to a file: kind "AExceleGonder", "ATextGonder", "AHTMLGonder" or "AXMLGonder".
    std::function<void(TFStdAdo& form, const QString& kind)> exportList;
    // Report designer with the list's statement added to its statement memo.
    std::function<void(const QString& sql)> openReportDesigner;
};

// The hooks in use (one set for the program).
StdFormServices& stdFormServices();

// The message shown for a command whose part is not built yet.
QString notAvailableText(const QString& command);

} // namespace tavio
