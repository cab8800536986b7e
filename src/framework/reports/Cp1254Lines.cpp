/*
 * Reads and writes Windows-1254 text files for reports. Writing goes through Cp1254File in three
 * steps: open, add for each line, then commit. The QSaveFile only replaces the target on commit,
 * so a failure before that leaves the old file in place.
 */
#include "framework/reports/Cp1254Lines.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QFile>

namespace tavio {

QStringList ReadCp1254Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Dosya okunamadı: ") + path + QStringLiteral(" (") + f.errorString() +
                    u')');
    QString text = fromCp1254(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    // A final line break leaves an empty last entry, which is dropped: "a\r\nb\r\n" gives a and b,
    // and an empty file gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

Cp1254File::Cp1254File(const QString& path) : m_file(path) {}

bool Cp1254File::open() {
    m_bytes.reserve(piece);
    return openOwnerOnly(m_file);
}

void Cp1254File::add(QStringView line) {
    // Counts one byte per character, since Windows-1254 is single-byte, plus two for CRLF. A line
    // larger than piece still goes whole into an empty buffer.
    if (!m_bytes.isEmpty() && m_bytes.size() + line.size() + 2 > piece) {
        m_file.write(m_bytes);
        m_bytes.resize(0);
    }
    appendCp1254(m_bytes, line);
    m_bytes += "\r\n";
}

// Flushes the last partial buffer; commit returns false if any write to the file failed.
bool Cp1254File::commit() {
    m_file.write(m_bytes);
    return m_file.commit();
}

bool WriteCp1254Lines(const QString& path, const QStringList& lines) {
    Cp1254File f(path);
    if (!f.open()) return false;
    for (const QString& l : lines)
        f.add(l);
    return f.commit();
}

} // namespace tavio
