/*
 * Keeps an ini file in memory as a vector of lines, each holding its text, its own line end and,
 * for headers and keys, the name as written and its folded form. rebuildIndex maps each folded
 * section name to its first occurrence, with key positions and order, and every reader looks up
 * through that index. Every change runs prepareChange, which reloads when the disk copy moved on
 * or the last read failed. It then builds a new line vector from m_lines and hands it to commit.
 * commit saves atomically and only then adopts the lines and rebuilds the index. The encoding is
 * chosen once at load: a UTF-8 byte order mark, else valid UTF-8, else Windows-1254.
 */
#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio {
namespace {

// Line end used for new lines until the file shows its own, and kept for files with no line break
// at all.
const QString kCrLf = QStringLiteral("\r\n");

QString normalizedName(const QString& name) { return name.trimmed(); }
// Trimmed and then passed through nameKey, so " Veri " and "VERİ" give the same key.
QString folded(const QString& name) { return nameKey(name.trimmed()); }

// Rejects names that are blank after trimming or that hold a line break, since a break would split
// the header line. It throws before anything is read or written.
void checkSectionName(const QString& section) {
    const QString name = normalizedName(section);
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        throw Error(QStringLiteral("Geçersiz ayar bölümü adı: \"%1\"").arg(section));
}

// Each forbidden form would not read back as this key: an "=" moves the split point, a leading ";"
// makes the line a comment, and a leading "[" makes it a section header.
void checkKeyName(const QString& key) {
    const QString name = normalizedName(key);
    if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r')) || name.startsWith(QLatin1Char(';')) ||
        name.startsWith(QLatin1Char('[')))
        throw Error(QStringLiteral("Geçersiz ayar adı: \"%1\"").arg(key));
}

// A value must stay on its own line.
QString oneLine(const QString& value) {
    // Fast path: a value without breaks is returned as it is.
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) return value;
    QString v = value;
    // CRLF goes first so that a Windows break becomes one blank, not two: "a\r\nb" gives "a b".
    v.replace(kCrLf, QStringLiteral(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Makes the rename itself durable.
void syncFolder(const QString& folder) {
    // Errors are ignored here, because the file is already in place when this runs.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// A missing file loads as no lines and sets no read error.
IniFile::IniFile(const QString& path) : m_path(path), m_eol(kCrLf) { load(); }

void IniFile::reload() { load(); }

// Device and inode change when the file is replaced, for example by another atomic save; size and
// nanosecond mtime change on in-place edits. A failed stat gives an all-default stamp, so two
// missing files compare equal.
IniFile::DiskStamp IniFile::stampOf(const QString& path) {
    DiskStamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    return s;
}

// Every field is reset first, so a reload keeps nothing of the earlier contents.
void IniFile::load() {
    m_lines.clear();
    m_encoding = Encoding::Utf8;
    m_eol = kCrLf;
    m_readFailed = false;
    m_readError.clear();
    // The stamp is taken before reading, so a change made between stat and read leaves an older
    // stamp. The next prepareChange then sees a difference and reloads.
    m_stamp = stampOf(m_path);

    QFile file(m_path);
    if (m_stamp.exists) {
        if (!file.open(QIODevice::ReadOnly)) {
            m_readFailed = true;
            m_readError = file.errorString();
        }
    }
    QByteArray bytes;
    if (file.isOpen()) {
        bytes = file.readAll();
        // Partial bytes are dropped so that a half-read file is never parsed; m_readFailed then
        // makes prepareChange refuse writes.
        if (file.error() != QFileDevice::NoError) {
            m_readFailed = true;
            m_readError = file.errorString();
            bytes.clear();
        }
    }

    QString text;
    // The mark is stripped before decoding, and serialize puts it back for Utf8Bom.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else {
        // The stateless decoder checks the whole buffer, so one invalid sequence anywhere makes
        // the entire file decode as Windows-1254. Pure ASCII stays Utf8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            m_encoding = Encoding::Cp1254;
            text = fromCp1254(bytes);
        }
    }

    // Only the first break decides the style: "a\nb\r\n" gives "\n".
    const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
    if (firstLf >= 0)
        m_eol = firstLf > 0 && text.at(firstLf - 1) == QLatin1Char('\r') ? kCrLf : QStringLiteral("\n");

    // Each line keeps its own end, so mixed ends survive a rewrite. Text ending in "\n" adds no
    // empty line, because the loop stops once start reaches the size.
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            m_lines.push_back(parseLine(text.mid(start), QString()));
            break;
        }
        qsizetype end = lf;
        QString eol = QStringLiteral("\n");
        // The end > start test keeps the check inside the current line; for an empty line the
        // previous character is the last "\n".
        if (end > start && text.at(end - 1) == QLatin1Char('\r')) {
            --end;
            eol = kCrLf;
        }
        m_lines.push_back(parseLine(text.mid(start, end - start), eol));
        start = lf + 1;
    }
    rebuildIndex();
}

// Blank lines and ";" lines stay Other, without a name.
IniFile::Line IniFile::parseLine(QString text, QString eol) {
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    const QString t = line.text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return line;
    if (t.startsWith(QLatin1Char('['))) {
        // The last "]" closes the header, so "[a]b]" names "a]b". "[abc" with no "]" stays Other,
        // and text after the last "]" is ignored.
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Line::Section;
            line.name = t.mid(1, close - 1).trimmed();
            line.folded = nameKey(line.name);
        }
        return line;
    }
    // eq > 0 keeps a line that starts with "=" as Other.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq > 0) {
        const QString name = t.left(eq).trimmed();
        if (!name.isEmpty()) {
            line.kind = Line::Key;
            line.name = name;
            line.folded = nameKey(name);
        }
    }
    return line;
}

// Example: `Yol = "C:\Veri" ` gives C:\Veri. A lone `"` or mismatched quotes such as `'x"` stay as
// written.
QString IniFile::valueOf(const Line& line) {
    const qsizetype eq = line.text.indexOf(QLatin1Char('='));
    QString v = line.text.mid(eq + 1).trimmed();
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q) v = v.mid(1, v.size() - 2);
    }
    return v;
}

// Only the first occurrence of a section is indexed. Keys before the first header, and keys in
// repeated sections, are invisible to the readers.
void IniFile::rebuildIndex() {
    m_index.clear();
    m_sectionOrder.clear();
    SectionIndex* current = nullptr; // null before the first section and in repeated sections
    const int n = int(m_lines.size());
    for (int i = 0; i < n; ++i) {
        const Line& line = m_lines[size_t(i)];
        if (line.kind == Line::Section) {
            // A section ends at the next header, even a repeat of its own name, so its range never
            // covers a later repeat.
            if (current) current->end = i;
            current = nullptr;
            if (!m_index.contains(line.folded)) {
                current = &m_index[line.folded];
                current->header = i;
                m_sectionOrder.append(line.name);
            }
        } else if (line.kind == Line::Key && current) {
            // lastKey follows every key line, duplicates included, while keys keeps only the first
            // line of each name.
            current->lastKey = i;
            if (!current->keys.contains(line.folded)) {
                current->keys.insert(line.folded, i);
                current->keyOrder.append(line.name);
            }
        }
    }
    // The last section runs to the end of the file.
    if (current) current->end = n;
}

const IniFile::Line* IniFile::findKey(const QString& section, const QString& key) const {
    const auto s = m_index.constFind(folded(section));
    if (s == m_index.constEnd()) return nullptr;
    const auto k = s->keys.constFind(folded(key));
    if (k == s->keys.constEnd()) return nullptr;
    return &m_lines[size_t(*k)];
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Line* line = findKey(section, key);
    return line ? valueOf(*line) : def;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findKey(section, key) != nullptr;
}

// "$1F" and "0x1f" give 31, "-$10" gives -16 and "12" gives 12. "-0x10", "abc" and "" fail the
// decimal parse and return def.
int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const Line* line = findKey(section, key);
    if (!line) return def;
    const QString v = valueOf(*line);
    bool ok = false;
    int result = 0;
    if (v.startsWith(QLatin1Char('$')))
        result = v.mid(1).toInt(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        result = v.mid(2).toInt(&ok, 16);
    else if (v.startsWith(QLatin1String("-$")))
        result = -v.mid(2).toInt(&ok, 16);
    else
        result = v.toInt(&ok, 10);
    return ok ? result : def;
}

// def is passed as 1 or 0, so a missing or unparsable value returns def: "2" is true, "0" is
// false, "yes" is def.
bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::sections() const { return m_sectionOrder; }

bool IniFile::hasSection(const QString& section) const { return m_index.contains(folded(section)); }

// Only the keys of the first occurrence are listed, in their first-seen order.
QStringList IniFile::keys(const QString& section) const {
    const auto s = m_index.constFind(folded(section));
    return s == m_index.constEnd() ? QStringList() : s->keyOrder;
}

// Before a change: pick up what someone else wrote since we read the file, so it is not lost.
void IniFile::prepareChange() {
    // A reload is harmless here, because every change is committed at once, so m_lines matches
    // what was last saved.
    if (m_readFailed || !(stampOf(m_path) == m_stamp)) load();
    if (m_readFailed)
        throw Error(QStringLiteral("\"%1\" dosyası okunamadı, değişiklik kaydedilmedi: %2")
                        .arg(QDir::toNativeSeparators(m_path), m_readError));
}

// Names are checked before any read. The edit works on a copy, so a failed commit leaves the
// object unchanged.
void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    checkSectionName(section);
    checkKeyName(key);
    prepareChange();

    const QString v = oneLine(value);
    std::vector<Line> lines = m_lines;
    const auto s = m_index.constFind(folded(section));
    if (s != m_index.constEnd()) {
        const auto k = s->keys.constFind(folded(key));
        if (k != s->keys.constEnd()) {
            Line& line = lines[size_t(*k)];
            const QString text = line.name + QLatin1Char('=') + v;
            // The line is rebuilt from the stored name, so `Ad = "x"` becomes `Ad=x`. An identical
            // `Ad=x` skips the write while the file exists.
            if (text == line.text && m_stamp.exists) return;
            line.text = text;
        } else {
            // A new key goes after the last key of the section (blank lines and comments that
            // close the section stay after it).
            const int at = s->lastKey >= 0 ? s->lastKey + 1 : s->header + 1;
            // The line before the insert point may be the file's last line with no end; it gets
            // m_eol so that the new key does not join it.
            if (lines[size_t(at - 1)].eol.isEmpty()) lines[size_t(at - 1)].eol = m_eol;
            lines.insert(lines.begin() + at, parseLine(normalizedName(key) + QLatin1Char('=') + v, m_eol));
        }
    } else {
        // A new section is appended: the last line is given an end, and a blank separator is added
        // unless that line is already blank.
        if (!lines.empty()) {
            if (lines.back().eol.isEmpty()) lines.back().eol = m_eol;
            if (!lines.back().text.trimmed().isEmpty()) lines.push_back(parseLine(QString(), m_eol));
        }
        lines.push_back(parseLine(QLatin1Char('[') + normalizedName(section) + QLatin1Char(']'), m_eol));
        lines.push_back(parseLine(normalizedName(key) + QLatin1Char('=') + v, m_eol));
    }
    commit(std::move(lines));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Every occurrence of the section goes, from each matching header up to the next header of another
// name, comments and blanks included. When nothing matched, nothing is written.
void IniFile::eraseSection(const QString& section) {
    prepareChange();
    const QString f = folded(section);
    std::vector<Line> lines;
    lines.reserve(m_lines.size());
    bool inErased = false;
    bool changed = false;
    for (const Line& line : m_lines) {
        // Lines before the first header never match, because inErased starts false.
        if (line.kind == Line::Section) inErased = line.folded == f;
        if (inErased)
            changed = true;
        else
            lines.push_back(line);
    }
    if (changed) commit(std::move(lines));
}

// Only lines inside the first occurrence's range are removed, but every duplicate of the key there
// goes with them.
void IniFile::deleteKey(const QString& section, const QString& key) {
    prepareChange();
    const auto s = m_index.constFind(folded(section));
    // A missing section or key returns without writing.
    if (s == m_index.constEnd() || !s->keys.contains(folded(key))) return;
    const QString f = folded(key);
    std::vector<Line> lines;
    lines.reserve(m_lines.size());
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& line = m_lines[size_t(i)];
        if (i > s->header && i < s->end && line.kind == Line::Key && line.folded == f) continue;
        lines.push_back(line);
    }
    commit(std::move(lines));
}

void IniFile::replaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries) {
    if (entries.isEmpty()) {
        eraseSection(section);
        return;
    }
    checkSectionName(section);
    for (const auto& [key, value] : entries)
        checkKeyName(key);
    prepareChange();
    // Builds fresh lines on each call; one branch or the other calls it once.
    const auto keyLines = [&] {
        std::vector<Line> added;
        for (const auto& [key, value] : entries)
            added.push_back(parseLine(normalizedName(key) + QLatin1Char('=') + oneLine(value), m_eol));
        return added;
    };
    const QString f = folded(section);
    std::vector<Line> lines;
    lines.reserve(m_lines.size() + size_t(entries.size()));
    bool inSection = false;
    bool written = false;
    // Key lines of every occurrence are dropped and the new ones follow the first header. Example:
    // "[A] x=1 ;c [B] [A] y=2" with z=3 gives "[A] z=3 ;c [B]".
    for (const Line& line : m_lines) {
        if (line.kind == Line::Section) {
            inSection = line.folded == f;
            if (inSection) {
                // Later repeats of the section lose their header; their other lines stay.
                if (written) continue;
                Line header = line;
                // The header may be the file's last line with no end.
                if (header.eol.isEmpty()) header.eol = m_eol;
                lines.push_back(header);
                for (Line& added : keyLines())
                    lines.push_back(std::move(added));
                written = true;
                continue;
            }
        }
        if (inSection && line.kind == Line::Key) continue;
        lines.push_back(line);
    }
    // With no existing occurrence, the section is appended in the same way as in writeString.
    if (!written) {
        if (!lines.empty()) {
            if (lines.back().eol.isEmpty()) lines.back().eol = m_eol;
            if (!lines.back().text.trimmed().isEmpty()) lines.push_back(parseLine(QString(), m_eol));
        }
        lines.push_back(parseLine(QLatin1Char('[') + normalizedName(section) + QLatin1Char(']'), m_eol));
        for (Line& added : keyLines())
            lines.push_back(std::move(added));
    }
    commit(std::move(lines));
}

// The reserve counts two characters per line for its end. An empty end on any line but the last
// becomes m_eol, while the last line keeps its own, possibly empty.
QByteArray IniFile::serialize(const std::vector<Line>& lines, Encoding& encoding) const {
    QString text;
    qsizetype size = 0;
    for (const Line& line : lines)
        size += line.text.size() + 2;
    text.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i].text;
        text += lines[i].eol.isEmpty() && i + 1 < lines.size() ? m_eol : lines[i].eol;
    }
    encoding = m_encoding;
    // The round trip shows whether every character fits Windows-1254. If one does not, the whole
    // file becomes UTF-8 without a byte order mark, and encoding reports it so that commit stores
    // Utf8.
    if (encoding == Encoding::Cp1254) {
        QByteArray bytes = toCp1254(text);
        if (fromCp1254(bytes) == text) return bytes;
        // Text Windows-1254 cannot hold is not dropped: the file goes over to UTF-8.
        encoding = Encoding::Utf8;
    }
    QByteArray bytes = text.toUtf8();
    if (encoding == Encoding::Utf8Bom) bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// State is replaced only after a successful save, so a throw leaves the object matching the disk.
void IniFile::commit(std::vector<Line> lines) {
    Encoding encoding = m_encoding;
    const QByteArray bytes = serialize(lines, encoding);

    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    const auto fail = [&](const QString& reason) {
        throw Error(
            QStringLiteral("\"%1\" dosyasına yazılamadı: %2").arg(QDir::toNativeSeparators(m_path), reason));
    };
    // mkpath creates missing folders, so the first write to a new path works.
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(folder)));
    // QSaveFile writes to a temporary file and renames it on commit, so a reader sees either the
    // old file or the new one.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        // Cancelling first makes sure the original file is not replaced by a short write.
        file.cancelWriting();
        fail(reason);
    }
    if (!file.commit()) fail(file.errorString());
    syncFolder(folder);

    m_lines = std::move(lines);
    m_encoding = encoding;
    // The stamp is taken after the write, so this object's own save is not mistaken for an outside
    // change.
    m_stamp = stampOf(m_path);
    rebuildIndex();
}

} // namespace tavio
