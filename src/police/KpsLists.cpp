/*
 * Loads and saves the province and district lists as tab-separated UTF-8 files. load clears both
 * lists, then reads each file through readLines with a callback that parses and appends a record.
 * It collects one message for each file that had refused lines. save builds both texts in memory,
 * then writes each file through QSaveFile.
 */
#include "police/KpsLists.h"

#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tavio {

namespace {

// The file of the folder, found whatever the letter case of its name on disk.
QString filePath(const QString& folder, const char* name) {
    return resolvePathCase(QDir(folder).filePath(QString::fromUtf8(name)));
}

// Tabs and line breaks would break the record structure.
QString cleanName(const QString& name) {
    // For example, a name "A\tB" is saved as "A B", so its line keeps the right number of fields.
    QString s = name;
    for (QChar& c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return s;
}

bool toNumber(const QString& text, int& value) {
    bool ok = false;
    // Surrounding blanks are ignored, so " 34 " reads as 34; empty or non-numeric text fails.
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Calls record(fields) for each non-empty line; returns the count of lines it refused.
template <class Record> int readLines(const QString& path, int fieldCount, Record record) {
    QFile file(path);
    // A missing or unreadable file yields no records and no refused lines, so load reports nothing
    // for it.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromUtf8(file.readAll());
    int refused = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Removing a trailing carriage return accepts files with Windows line ends; blank lines
        // are skipped without counting as refused.
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const QStringList fields = line.toString().split(u'\t');
        // A line is refused when its field count is wrong or the callback rejects it; both
        // callbacks reject before appending, so a refused line adds nothing.
        if (fields.size() != fieldCount || !record(fields)) ++refused;
    }
    return refused;
}

void writeFile(const QString& path, const QByteArray& data) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file. Any failure throws with the path and the reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(path + QStringLiteral(" dosyası yazılamadı: ") + file.errorString());
}

} // namespace

QList<IlceBilgisi> KpsLists::districtsOf(int ilKod) const {
    QList<IlceBilgisi> result;
    for (const IlceBilgisi& d : m_districts)
        if (d.IlKod == ilKod) result.append(d);
    return result;
}

void KpsLists::clear() {
    m_provinces.clear();
    m_districts.clear();
}

QStringList KpsLists::load(const QString& folder) {
    clear();
    QStringList problems;
    const auto report = [&](const char* name, int refused) {
        if (refused > 0)
            problems.append(QString::fromUtf8(name) +
                            QStringLiteral(" dosyasında okunamayan %1 satır atlandı.").arg(refused));
    };
    report(ProvinceFile, readLines(filePath(folder, ProvinceFile), 2, [this](const QStringList& f) {
               IlBilgisi il;
               if (!toNumber(f[0], il.Kod)) return false;
               il.Ad = f[1];
               m_provinces.append(il);
               return true;
           }));
    report(DistrictFile, readLines(filePath(folder, DistrictFile), 3, [this](const QStringList& f) {
               IlceBilgisi ilce;
               if (!toNumber(f[0], ilce.Kod) || !toNumber(f[2], ilce.IlKod)) return false;
               ilce.Ad = f[1];
               m_districts.append(ilce);
               return true;
           }));
    return problems;
}

void KpsLists::save(const QString& folder) const {
    QString provinces;
    for (const IlBilgisi& il : m_provinces)
        provinces += QString::number(il.Kod) + u'\t' + cleanName(il.Ad) + u'\n';
    QString districts;
    for (const IlceBilgisi& d : m_districts)
        districts +=
            QString::number(d.Kod) + u'\t' + cleanName(d.Ad) + u'\t' + QString::number(d.IlKod) + u'\n';
    // The province file is committed before the district file is written; each write throws on its
    // own failure.
    ensureFolder(folder);
    writeFile(filePath(folder, ProvinceFile), provinces.toUtf8());
    writeFile(filePath(folder, DistrictFile), districts.toUtf8());
}

} // namespace tavio
