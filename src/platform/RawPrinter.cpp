/*
 * Sends print jobs through the CUPS client library, fetching the destination list fresh for each
 * query and freeing it at once. TTranPrn::print checks the printer name and the file before it
 * hands the file to CUPS with the raw option, so the spooler passes the bytes on unfiltered. Each
 * failure sets lastReason() and goes to the matching handler, or to a message box when
 * DefaultMessage is set.
 */
#include "platform/RawPrinter.h"

#include "platform/Interaction.h"

#include <QFile>
#include <cups/cups.h>

namespace tavio {

void setRawPrintServer(const QString& server) {
    // nullptr makes CUPS go back to its default server; encodeName gives a socket path in the file
    // system's byte encoding.
    cupsSetServer(server.isEmpty() ? nullptr : QFile::encodeName(server).constData());
}

QStringList rawPrinterNames() {
    QStringList names;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance) names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    return names;
}

QString defaultRawPrinter() {
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    // A null name and a null instance ask cupsGetDest for the default destination among dests.
    if (const cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests)) name = QString::fromUtf8(d->name);
    cupsFreeDests(n, dests);
    return name;
}

void TTranPrn::report(const std::function<void(const QString&)>& handler, const QString& text) {
    if (handler)
        handler(text);
    else if (DefaultMessage)
        interaction().message(MsgIcon::None, text);
}

bool TTranPrn::print() {
    m_reason.clear();
    if (OnBeforePrint) OnBeforePrint();
    if (PrinterName.isEmpty() || !rawPrinterNames().contains(PrinterName)) {
        m_reason = QStringLiteral("Yazıcı bulunamadı: ") + PrinterName;
        report(OnOpenPrinterError, QStringLiteral("Error:OpenPrinter!"));
        return false;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_reason = file.errorString();
        report(OnOpenFileError, QStringLiteral("Error:OpenFile!"));
        return false;
    }
    // The file is opened only to check that it can be read; CUPS reads it again by its path.
    file.close();
    const QByteArray printer = PrinterName.toUtf8();
    const QByteArray path = QFile::encodeName(FileName);
    const QByteArray title = (DocumentName.isEmpty() ? FileName : DocumentName).toUtf8();
    cups_option_t* options = nullptr;
    const int count = cupsAddOption("raw", "true", 0, &options);
    const int job = cupsPrintFile(printer.constData(), path.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) {
        m_reason = QString::fromUtf8(cupsLastErrorString());
        // A destination that CUPS does not know is reported as a printer that could not be opened;
        // any other failure is reported as a write failure.
        report(cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? OnOpenPrinterError : OnWritePrinterError,
               cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? QStringLiteral("Error:OpenPrinter!")
                                                             : QStringLiteral("Error:WritePrinter!"));
        return false;
    }
    if (OnAfterPrint) OnAfterPrint();
    return true;
}

} // namespace tavio
