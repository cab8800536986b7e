// Settings in table CONFIG, in ini files of the home folder and in form definition files;
// counters; the form-name file.
#include "framework/data/Counters.h"
#include "framework/data/SqlDialect.h"
#include "framework/session/SettingsHelpers.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace tavio {

namespace {

// Reads and writes program settings in three stores: rows of table CONFIG keyed by program code,
// section and key; ini files in the home folder; and Tnm files under its Tnm folder. CONFIG reads
// and most ini reads share the in-memory map m_cache, keyed by section and key only, which is
// consulted when KeepSettingsInMemory is set. A setting that is not found is written back with its
// default, so each store fills itself on first use. Writing to CONFIG drops the cached entry,
// except in a read-only run, where the cache alone takes the value. Counters and the form-name
// file Users.Cfg are handled here too.
const QString kMissing = QStringLiteral("xyz123");

// Section and key are joined by one space, so ("Print", "Port") gives "Print Port".
QString cacheName(const QString& section, const QString& key) { return section + u' ' + key; }

// An ini file's section or key given without a name is read and written under "XXX".
void nameBlanks(QString& section, QString& key) {
    if (section.isEmpty()) section = QStringLiteral("XXX");
    if (key.isEmpty()) key = QStringLiteral("XXX");
}

// Database.Ini holds the SQL Server and SMS gateway passwords: it is the owner's alone before
// anything is written into it.
void prepareIni(const QString& stem, const QString& path) {
    // The stem is compared without case, so "DATABASE" also counts; the file is created only when
    // absent, but it is restricted again on every call.
    if (stem.compare(QLatin1String("Database"), Qt::CaseInsensitive) != 0) return;
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    makePrivateFile(path);
}

} // namespace

// A cache hit returns without touching the database; when the database cannot be opened, the
// default is returned and nothing is cached.
QString TFSDM::ReadConfig(const QString& section, const QString& key, const QString& def) {
    const QString name = cacheName(section, key);
    if (KeepSettingsInMemory) {
        const auto it = m_cache.constFind(name);
        if (it != m_cache.constEnd()) return *it;
    }
    QString result;
    try {
        DB.open();
    } catch (const Error& e) {
        ShowStatus(e.message(), 0);
        return def;
    }
    DB.notify(QStringLiteral(
        "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"));
    QSqlQuery query(DB.database());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=? AND "
                                      "SECTIONSTR=? AND KEYNAME=?"))) {
        ShowStatus(TKestromDB::errorText(query.lastError()), 0);
        return def;
    }
    query.addBindValue(QString::fromLatin1(ProgramCode));
    query.addBindValue(section);
    query.addBindValue(key);
    if (!query.exec()) {
        ShowMessage(TKestromDB::errorText(query.lastError()));
        return {};
    }
    // Only the first matching row is used, and column 2 is VALUESTR.
    if (query.next()) {
        result = query.value(2).toString();
    } else {
        // The select is released before the insert runs on the same connection.
        query.finish();
        try {
            // A read-only run (a dry run) leaves the database as it is.
            if (!DB.readOnly())
                DB.execute(QStringLiteral(
                               "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
                           {QString::fromLatin1(ProgramCode), section, key, def});
        } catch (const Error& e) {
            ShowStatus(QStringLiteral("Config tablosuna yazilamadi: ") + e.message(), 0);
        }
        // The default is returned and cached even when the insert was skipped or failed.
        result = def;
    }
    // An entry already cached is never overwritten here, and the result is stored even when
    // KeepSettingsInMemory is off.
    if (!m_cache.contains(name)) m_cache.insert(name, result);
    return result;
}

// The value is trimmed, and an empty result falls back to the default, so a stored "  " yields
// def.
QString ReadConfigOrDefault(TFSDM& session, const QString& section, const QString& key, const QString& def) {
    const QString value = session.ReadConfig(section, key, def).trimmed();
    return value.isEmpty() ? def : value;
}

// Any stored guard other than "0" skips the upgrade; the first read also stores "0". If upgrade
// throws, the guard is never set to "1", so the upgrade runs again next time.
void RunOnce(TFSDM& session, const QString& section, const QString& guardKey,
             const std::function<void()>& upgrade) {
    if (session.ReadConfig(section, guardKey, QStringLiteral("0")) != QLatin1String("0")) return;
    upgrade();
    session.WriteConfig(section, guardKey, QStringLiteral("1"));
}

void TFSDM::WriteConfig(const QString& section, const QString& key, const QString& value) {
    // In a read-only run the value lives only in the cache, so later reads see it only while
    // KeepSettingsInMemory is set.
    if (DB.readOnly()) {
        m_cache.insert(cacheName(section, key), value);
        return;
    }
    try {
        // Delete then insert replaces the row, or creates it when there was none.
        DB.execute(QStringLiteral("DELETE FROM [CONFIG] WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"),
                   {QString::fromLatin1(ProgramCode), section, key});
        DB.execute(
            QStringLiteral("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
            {QString::fromLatin1(ProgramCode), section, key, value});
    } catch (const Error& e) {
        ShowInfo(e.message());
    }
    // The entry is removed even when writing failed, so the next read goes back to the table.
    m_cache.remove(cacheName(section, key));
}

// The section gets the computer name as prefix: "PC1" and "Print" give "PC1-Print".
QString TFSDM::ReadStationConfig(const QString& section, const QString& key, const QString& def) {
    return ReadConfig(ComputerName + u'-' + section, key, def);
}

void TFSDM::WriteStationConfig(const QString& section, const QString& key, const QString& value) {
    WriteConfig(ComputerName + u'-' + section, key, value);
}

QString TFSDM::ReadIni(const QString& stem, QString section, QString key, const QString& def) {
    nameBlanks(section, key);
    // Stems beginning with DATA in any case, such as "Data2", are never read from or stored in the
    // cache.
    const bool cached = !stem.toUpper().startsWith(QLatin1String("DATA")) && KeepSettingsInMemory;
    const QString name = cacheName(section, key);
    if (cached) {
        const auto it = m_cache.constFind(name);
        if (it != m_cache.constEnd()) return *it;
    }
    try {
        const QString path = homePath(stem + QStringLiteral(".Ini"));
        IniFile ini(path);
        // The marker tells an absent key from a stored empty value; an empty value is returned as
        // it is.
        QString value = ini.readString(section, key, kMissing);
        if (value == kMissing) {
            // The Database file is restricted before the default is written into it.
            prepareIni(stem, path);
            ini.writeString(section, key, def);
            value = def;
        }
        if (cached && !m_cache.contains(name)) m_cache.insert(name, value);
        return value;
    } catch (...) {
        return def;
    }
}

void TFSDM::WriteIni(const QString& stem, QString section, QString key, const QString& value) {
    nameBlanks(section, key);
    const QString path = homePath(stem + QStringLiteral(".Ini"));
    try {
        prepareIni(stem, path);
        IniFile ini(path);
        ini.writeString(section, key, value);
    } catch (const Error& e) {
        ShowError(e.message());
    }
}

// Unlike ReadIni, an empty stored value counts as missing and is replaced by the default; nothing
// is cached, and every failure returns def.
QString TFSDM::ReadTnm(const QString& stem, QString section, QString key, const QString& def) {
    nameBlanks(section, key);
    try {
        IniFile ini(homePath(QStringLiteral("Tnm/") + stem + QStringLiteral(".Tnm")));
        const QString value = ini.readString(section, key, QString());
        if (!value.isEmpty()) return value;
        ini.writeString(section, key, def);
    } catch (...) {
    }
    return def;
}

// When takeCounter throws, the value it reported through read is returned if there is one;
// otherwise the day count from 1899-12-30 is used, which gives 36526 for 2000-01-01.
int TFSDM::NextCounter(const QString& name) {
    std::optional<int> read;
    try {
        return takeCounter(
            DB, SessionDialect(), name, [] { return 1; }, &read);
    } catch (const Error& e) {
        ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") +
                    e.message() + u')');
        // Nothing read: the day number keeps numbers of different days apart.
        return read ? *read : int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    }
}

// Works only while FormNameRecordMode is set. A missing file gives no lines, and the append then
// creates it.
void TFSDM::NoteFormName(const QString& caption) {
    if (!FormNameRecordMode) return;
    const QString path = homePath(QStringLiteral("Users.Cfg"));
    QStringList lines;
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Trimming removes the '\r' left by the CRLF line ends, so the comparison that follows is
    // exact and case-sensitive.
    for (QString& l : lines)
        l = l.trimmed();
    if (lines.contains(caption)) return;
    QFile f(path);
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        f.write((caption + QStringLiteral("\r\n")).toUtf8());
    }
}

} // namespace tavio
