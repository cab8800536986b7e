#pragma once
// Report texts on disk: Windows-1254 lines, CRLF after each.
#include <QByteArray>
#include <QSaveFile>
#include <QStringList>

namespace tavio {

// Lines of a Windows-1254 text file (CRLF or LF); throws Error when it cannot be read.
QStringList ReadCp1254Lines(const QString& path);
// Writes lines as Windows-1254 text, CRLF after every line; the file is replaced whole or not at
// all, and is readable by its owner only (report texts carry guests' data). False when it cannot
// be written.
bool WriteCp1254Lines(const QString& path, const QStringList& lines);

// Windows-1254 lines written through one reused buffer (a long report needs no copy of its whole
// size) into a file that is replaced whole or not at all, readable by its owner only.
class Cp1254File {
public:
    explicit Cp1254File(const QString& path);
    bool open();
    void add(QStringView line);
    bool commit();

private:
    static constexpr qsizetype piece = 256 * 1024;
    QSaveFile m_file;
    QByteArray m_bytes;
};

} // namespace tavio
