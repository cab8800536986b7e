#pragma once
// Ini files read and written the way Windows profile functions treat them: sections and keys stay
// in file order, names compare case-insensitively, a value is the text after the first "=" with
// blanks around it trimmed and one pair of matching quotes removed. Comments and any other lines
// survive a rewrite. Files may be UTF-8 or Windows-1254 and keep their encoding and line ends.
// Every change is written to disk at once, atomically. Not thread-safe.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tavio {

class IniFile {
public:
    // Loads the file when it exists; a missing file is an empty one.
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }

    // Reads the file again, dropping what was loaded (for changes made by someone else).
    void reload();

    QString readString(const QString& section, const QString& key, const QString& def) const;
    bool hasKey(const QString& section, const QString& key) const;
    // Whole number, decimal or hexadecimal ("$1F", "0x1F"); def when missing or not a number.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Any number but 0 is true; def when missing or not a number.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Sets the value and saves the file. Line breaks in the value become blanks. Throws
    // tavio::Error when the name is unusable or the file cannot be read or written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"

    // Section names in file order (each once), and the keys of one section in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

    // Remove a section with all its lines, or one key; the file is saved when something went.
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    // Gives a section exactly these keys and values, in this order, with one write: the section
    // keeps its place (a new one goes to the end), its comments and blank lines stay; no entries
    // remove the section.
    void replaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries);

    enum class Encoding { Utf8, Utf8Bom, Cp1254 };
    Encoding encoding() const { return m_encoding; }
    bool usesCrLf() const { return m_eol == QLatin1String("\r\n"); }

private:
    struct Line {
        enum Kind { Other, Section, Key };
        Kind kind = Other;
        QString text;   // the line without its end
        QString eol;    // "\r\n", "\n", or empty for a last line without an end
        QString name;   // section or key name as written, trimmed
        QString folded; // nameKey() of the name
    };
    struct SectionIndex {
        int header = 0;   // line of the first "[name]"
        int end = 0;      // one past its last line
        int lastKey = -1; // last key line, -1 when none
        QStringList keyOrder;
        QHash<QString, int> keys; // folded key -> first line holding it
    };
    struct DiskStamp {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const DiskStamp&) const = default;
    };

    static Line parseLine(QString text, QString eol);
    static QString valueOf(const Line& line);
    static DiskStamp stampOf(const QString& path);
    void load();
    void rebuildIndex();
    const Line* findKey(const QString& section, const QString& key) const;
    void prepareChange();
    void commit(std::vector<Line> lines);
    QByteArray serialize(const std::vector<Line>& lines, Encoding& encoding) const;

    QString m_path;
    std::vector<Line> m_lines;
    QHash<QString, SectionIndex> m_index; // folded section name -> its first occurrence
    QStringList m_sectionOrder;
    Encoding m_encoding = Encoding::Utf8;
    QString m_eol;
    bool m_readFailed = false;
    QString m_readError;
    DiskStamp m_stamp;
};

} // namespace tavio
