#pragma once
// What a report run needs to know of the program around it: who prints, for which hotel, on which
// working date and connection, the settings it reads, and how it asks and tells the user. The
// report screens fill it from the session (SessionReportContext); a report runs on it alone.
#include <QDate>
#include <QString>
#include <functional>

namespace tavio {

class TKestromDB;

// Yes of a yes/no/cancel question, and an information message, through the program's dialogs.
bool AskYesNoCancelDialog(const QString& question);
void InformDialog(const QString& text);

struct ReportContext {
    // The connection the report's statements run on; its database names the "KESTROM" title.
    TKestromDB* db = nullptr;
    QString userCode;  // "PYETKILI"
    QString hotelName; // "UNVAN1"
    QString title2;    // "UNVAN2": the hotel's second title
    // The working date ("BUGUN"), read when a report asks for it.
    std::function<QDate()> workingDate = [] { return QDate::currentDate(); };
    // A setting of the program ("Rapor Baslik", "Raporlar") and one of this computer ("Printer",
    // "Rapor Ciktisi"): section, key, default; the default when nothing else is known.
    using Setting = std::function<QString(const QString& section, const QString& key, const QString& def)>;
    Setting setting = [](const QString&, const QString&, const QString& def) { return def; };
    Setting stationSetting = [](const QString&, const QString&, const QString& def) { return def; };
    // A text in the user's language.
    std::function<QString(const QString&)> translate = [](const QString& text) { return text; };
    // The question on a field the data lacks (true: go on) and the message on bad printer codes.
    std::function<bool(const QString&)> askYesNoCancel = AskYesNoCancelDialog;
    std::function<void(const QString&)> inform = InformDialog;
};

} // namespace tavio
