#pragma once
// Plain-text printing on a dot-matrix printer: the report lines with condensed print, page breaks
// with the page header repeated, in the printer's OEM 857 code page, sent as a raw CUPS job.
#include <QByteArray>
#include <QStringList>

namespace tavio {

class TFSDM;

struct PlainTextSettings {
    bool condensed = true;     // "DOS Çıktısında Dar Yazı Komutu Gönder"
    int pageLength = 55;       // "DOS Çıktı Satır Sayısı"; 0: no page breaks
    bool formFeedAtEnd = true; // "Sayfa Sonu Komutu Gonder"
    static PlainTextSettings read(TFSDM& session);
};

// The lines as they go to the printer (still Unicode): condensed-print code on the first line,
// a form feed and the page header after every page, a form feed line at the end.
QStringList PlainTextLines(QStringList lines, QString pageHeader1, QString pageHeader2,
                           const PlainTextSettings& settings);
// Those lines in OEM 857, each ended by CRLF.
QByteArray PlainTextBytes(const QStringList& printLines);
// Writes the print file under Temp/, sends it to the printer as a raw job and removes it. False
// (after the message) when the file cannot be written or the printer refuses the job.
bool PrintPlainText(const QStringList& lines, const QString& pageHeader1, const QString& pageHeader2,
                    const QString& printerName);

// "Satir Sayisi:… Yaklaşık Sayfa Sayısı:…" for a preview of lineCount lines.
QString PageCountText(int lineCount, const QString& dosPageLength);

} // namespace tavio
