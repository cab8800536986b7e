#pragma once
// Raw print jobs through CUPS: the printers (CUPS destinations) and a file sent to one of them
// unchanged, for dot-matrix printers that take the program's own control codes.
#include <QString>
#include <QStringList>
#include <functional>

namespace tavio {

// The CUPS scheduler to talk to (a host, host:port or a socket path); empty: CUPS's default.
void setRawPrintServer(const QString& server);

// Names of the CUPS destinations, and the default one (empty when there is none).
QStringList rawPrinterNames();
QString defaultRawPrinter();

// Sends a file to a printer as a raw job (the spooler's raw print component).
class TTranPrn {
public:
    QString FileName;
    QString DocumentName; // job title; FileName when empty
    QString PrinterName;
    bool DefaultMessage = true; // errors without a handler are shown in a message box

    std::function<void()> OnBeforePrint, OnAfterPrint;
    // Error handlers; the text is one of "Error:OpenPrinter!", "Error:OpenFile!",
    // "Error:StartDocPrinter!", "Error:WritePrinter!".
    std::function<void(const QString&)> OnOpenPrinterError, OnOpenFileError, OnStartDocPrinterError,
        OnWritePrinterError;

    // True when the whole file was handed to the printer's queue.
    bool print();
    // CUPS's own words for the last failure.
    QString lastReason() const { return m_reason; }

private:
    void report(const std::function<void(const QString&)>& handler, const QString& text);
    QString m_reason;
};

} // namespace tavio
