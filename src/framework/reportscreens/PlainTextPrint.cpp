/*
 * Prepares a list of text lines for a plain-text printer and sends them to it.
 * PlainTextSettings::read takes three station settings: the condensed flag, the page length and
 * the closing form feed. PlainTextLines adds page breaks and repeated headings, and PlainTextBytes
 * encodes each line with toOem857 and ends it with CRLF. PrintPlainText writes the bytes to a
 * fresh numbered file, hands that file to TTranPrn and then removes it. PageCountText gives an
 * estimate of lines and pages for display.
 */
#include "framework/reportscreens/PlainTextPrint.h"

#include "framework/session/TFSDM.h"
#include "platform/CodePage.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/RawPrinter.h"

#include <QFile>

namespace tavio {

namespace {
const QString printerSection = QStringLiteral("Printer");
}

PlainTextSettings PlainTextSettings::read(TFSDM& s) {
    PlainTextSettings p;
    p.condensed = s.ReadStationConfig(printerSection, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"),
                                      QStringLiteral("1")) == QLatin1String("1");
    // A value that is not a number gives 0, which turns off paging in PlainTextLines (it needs
    // more than 1).
    p.pageLength =
        s.ReadStationConfig(printerSection, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55"))
            .toInt();
    p.formFeedAtEnd = s.ReadStationConfig(printerSection, QStringLiteral("Sayfa Sonu Komutu Gonder"),
                                          QStringLiteral("1")) == QLatin1String("1");
    return p;
}

QStringList PlainTextLines(QStringList lines, QString pageHeader1, QString pageHeader2,
                           const PlainTextSettings& settings) {
    if (lines.isEmpty()) return lines;
    // The character 15 goes at the end of the first line, so it is sent only once, on the first
    // line.
    if (settings.condensed) lines[0] += QChar(15);
    const int pageLength = settings.pageLength;
    // With no headings given, the first line from index 3 on that holds a dash row ("-- --") is
    // taken as heading 2, and the line above it as heading 1.
    if (pageHeader1.isEmpty() && pageHeader2.isEmpty()) {
        for (int i = 3; i < lines.size(); ++i) {
            if (lines[i].contains(QLatin1String("-- --")) || lines[i].contains(QLatin1String("--  --"))) {
                pageHeader1 = lines[i - 1];
                pageHeader2 = lines[i];
                break;
            }
        }
    }
    const bool header = !pageHeader1.isEmpty() || !pageHeader2.isEmpty();
    for (int i = 1; pageLength > 1 && i < lines.size(); ++i) {
        if (i % (pageLength - 1) == 0 && i != lines.size() - 1) {
            lines[i] += QChar(12);
            if (header) {
                // Both are inserted at i+1, header2 first, so header1 ends up above it.
                lines.insert(i + 1, pageHeader2);
                lines.insert(i + 1, pageHeader1);
            }
        }
    }
    if (settings.formFeedAtEnd) lines << QString(QChar(12));
    return lines;
}

QByteArray PlainTextBytes(const QStringList& printLines) {
    QByteArray bytes;
    for (const QString& l : printLines) {
        bytes += toOem857(l);
        bytes += "\r\n";
    }
    return bytes;
}

bool PrintPlainText(const QStringList& lines, const QString& pageHeader1, const QString& pageHeader2,
                    const QString& printerName) {
    if (lines.isEmpty()) return true;
    TFSDM& s = *FSDM;
    const QByteArray bytes =
        PlainTextBytes(PlainTextLines(lines, pageHeader1, pageHeader2, PlainTextSettings::read(s)));
    const QString folder = homePath(QStringLiteral("Temp"));
    ensurePrivateFolder(folder);
    QFile file;
    // NewOnly makes the open fail on a name that already exists, so the first free name from
    // Dokum0.Txt to Dokum9999.Txt is used.
    for (int n = 0; n < 10000; ++n) {
        file.setFileName(folder + QStringLiteral("/Dokum") + QString::number(n) + QStringLiteral(".Txt"));
        if (openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::NewOnly)) break;
    }
    if (!file.isOpen() || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString name = file.fileName();
        file.close();
        file.remove();
        s.ShowError(QStringLiteral("Yazdırma dosyası yazılamadı: ") + name);
        return false;
    }
    // Closed before printing, so TTranPrn reads the whole file.
    file.close();
    TTranPrn printer;
    printer.FileName = file.fileName();
    printer.DocumentName = QStringLiteral("Tavio Rapor");
    printer.PrinterName = printerName;
    bool ok = false;
    {
        BusyScope busy;
        ok = printer.print();
    }
    // The file goes whether or not printing worked; a reason is logged only when the printer gives
    // one.
    file.remove();
    if (!ok && !printer.lastReason().isEmpty())
        s.AppendErrorLog(QStringLiteral("Yazdırma: ") + printer.lastReason());
    return ok;
}

QString PageCountText(int lineCount, const QString& dosPageLength) {
    // Example: "55" gives 53 lines per page, so 212 lines make 4 pages. The division is whole, so
    // a partly filled last page is not counted, and a length of 2 or less gives 0.
    const int perPage = dosPageLength.toInt() - 2;
    const int pages = perPage > 0 ? lineCount / perPage : 0;
    const auto tr = [](const QString& t) { return FSDM ? FSDM->Translate(t) : t; };
    return tr(QStringLiteral("Satir Sayisi:")) + QString::number(lineCount) + QStringLiteral("  ") +
           tr(QStringLiteral("Yaklaşık Sayfa Sayısı:")) + QString::number(pages);
}

} // namespace tavio
