/*
 * Holds the phone book's non-visual helpers. Pick lists are read from home-folder text files, with
 * built-in lists written in their place when reading fails. A mailto link is built from addresses
 * with separator characters percent-encoded. One process-wide, replaceable function opens links
 * with the desktop.
 */
#include "tools/PhoneBook.h"

#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/TextReport.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QUrl>

namespace tavio::phonebook {

QStringList builtInGroups() {
    return {QStringLiteral("VIP"),        QStringLiteral("TOP VIP"),  QStringLiteral("BASIN"),
            QStringLiteral("PROTOKOL"),   QStringLiteral("YURTDISI"), QStringLiteral("YONETICI"),
            QStringLiteral("BLACK"),      QStringLiteral("SAHIBI"),   QStringLiteral("ÖĞRENCİ"),
            QStringLiteral("ÖĞRETMEN"),   QStringLiteral("İŞADAMI"),  QStringLiteral("MÜHENDİS"),
            QStringLiteral("AKADEMISYEN")};
}

QStringList builtInGenders() { return {QStringLiteral("Bay"), QStringLiteral("Bayan")}; }

// Any Error while reading, such as a missing file, writes the built-in list and returns it; the
// write's result is ignored. A readable file holding only blank lines returns an empty list, not
// the built-in one.
QStringList loadPickList(const QString& fileName, const QStringList& builtIn) {
    const QString path = homePath(fileName);
    try {
        QStringList entries;
        for (const QString& line : ReadCp1254Lines(path))
            if (!line.trimmed().isEmpty()) entries << line.trimmed();
        return entries;
    } catch (const Error&) {
        WriteCp1254Lines(path, builtIn); // a list that cannot be written still serves this time
        return builtIn;
    }
}

QString mailtoText(const QStringList& addresses) {
    QString text = QStringLiteral("mailto:");
    for (const QString& address : addresses) {
        const QString trimmed = address.trimmed();
        if (trimmed.isEmpty()) continue;
        for (const QChar c : trimmed) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u == 0x7F || u == u'?' || u == u'&' || u == u'#' || u == u';' || u == u',' ||
                u == u'%' || u == u' ')
                text += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
            else
                text += c;
        }
        text += u';';
    }
    return text;
}

// A function-local static, so every caller shares one opener, and assigning through the returned
// reference replaces it for the whole process.
std::function<bool(const QUrl&)>& desktopOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

} // namespace tavio::phonebook
