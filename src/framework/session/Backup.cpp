/*
 * Copies an SQLite database with the online backup API into owner-only files, checks copies,
 * prunes old ones and restores a copy. Handle owns one connection, and copyPages steps pages
 * between two handles. copyInto adds the file checks and removes a half-written copy.
 * restoreDatabase checks the copy, sets the current database aside through copyInto without a
 * check, then copies the pages back over the live file.
 */
#include "framework/session/Backup.h"

#include "framework/session/TFSDM.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace tavio::backup {

namespace {

const QString kFolder = QStringLiteral("Yedek");

// One SQLite connection, closed on every way out.
class Handle {
public:
    Handle(const QString& file, int flags) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so the message is read from
        // it and it is closed before throwing.
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
            sqlite3_close(m_db);
            m_db = nullptr;
            throw Error(QStringLiteral("Veri tabanı açılamadı: ") + file +
                        (why.isEmpty() ? QString() : u' ' + why));
        }
        // Waits up to 30 s for other desks' locks before a call reports busy.
        sqlite3_busy_timeout(m_db, 30000);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return m_db; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }
    // The first column of the statement's rows.
    QStringList column(const char* sql) const {
        // On a failed prepare or step the list holds only the error text, so callers compare the
        // whole list, as checkCopy does with {"ok"}.
        QStringList values;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return {error()};
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_DONE) values = {error()};
        sqlite3_finalize(st);
        return values;
    }

private:
    sqlite3* m_db = nullptr;
};

// Copies every page of from into to. Pages go over in steps so that writers at other desks get
// the database between them; when they keep changing it the rest goes in one step.
void copyPages(const Handle& from, const Handle& to, const Progress& progress) {
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b) throw Error(QStringLiteral("Yedekleme başlatılamadı: ") + to.error());
    int rc = SQLITE_OK;
    // A rise in the remaining pages means the source changed and the backup started over.
    int restarts = 0, lastRemaining = -1;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // After more than three restarts, -1 copies all remaining pages in one step, so constant
        // writers cannot keep the backup from finishing.
        rc = sqlite3_backup_step(b, restarts > 3 ? -1 : 2048);
        const int remaining = sqlite3_backup_remaining(b), total = sqlite3_backup_pagecount(b);
        if (lastRemaining >= 0 && remaining > lastRemaining) ++restarts;
        lastRemaining = remaining;
        if (progress) progress(total - remaining, total);
        // Busy or locked steps are retried after 50 ms; any other result ends the loop.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    }
    sqlite3_backup_finish(b);
    // Only SQLITE_DONE counts as a full copy.
    if (rc != SQLITE_DONE) throw Error(QStringLiteral("Yedekleme tamamlanamadı: ") + to.error());
}

QString stamp(const QDateTime& now) { return now.toString(QStringLiteral("yyyy-MM-dd_HHmmss")); }

} // namespace

QString defaultTarget(const QString& databaseFile, const QDateTime& now) {
    // Names have the form <database base name>_yyyy-MM-dd_HHmmss.db, the pattern pruneCopies
    // recognises.
    return homePath(kFolder + u'/' + QFileInfo(databaseFile).completeBaseName() + u'_' + stamp(now) +
                    QStringLiteral(".db"));
}

namespace {

void copyInto(const QString& databaseFile, const QString& target, const Progress& progress, bool check) {
    if (!QFileInfo(databaseFile).isFile())
        throw Error(QStringLiteral("Veri tabanı dosyası bulunamadı: ") + databaseFile);
    // An existing file is never overwritten; two backups in the same second fail rather than mix.
    if (QFileInfo::exists(target)) throw Error(QStringLiteral("Yedek dosyası zaten var: ") + target);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(folder) && !ensurePrivateFolder(folder))
        throw Error(QStringLiteral("Yedek klasörü açılamadı: ") + folder);
    // The copy is the owner's alone from its first byte.
    {
        // The empty file is created owner-only here because the target handle opens without
        // SQLITE_OPEN_CREATE and needs the file to exist.
        QFile file(target);
        if (!openOwnerOnly(file)) throw Error(QStringLiteral("Yedek dosyası yazılamadı: ") + target);
    }
    try {
        const Handle from(databaseFile, SQLITE_OPEN_READONLY);
        {
            // The inner scope closes the target before checkCopy, so the check reads the finished
            // file.
            const Handle to(target, SQLITE_OPEN_READWRITE);
            copyPages(from, to, progress);
        }
        if (const QString fault = check ? checkCopy(target) : QString(); !fault.isEmpty())
            throw Error(QStringLiteral("Alınan yedek denetimden geçmedi: ") + fault);
    } catch (...) {
        // Any failure, including a failed check, removes the partial copy and its journal before
        // rethrowing.
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        throw;
    }
    makePrivateFile(target);
}

} // namespace

void copyDatabase(const QString& databaseFile, const QString& target, const Progress& progress) {
    copyInto(databaseFile, target, progress, true);
}

int pruneCopies(const QString& folder, const QString& databaseFile, int keep) {
    const QString base = QRegularExpression::escape(QFileInfo(databaseFile).completeBaseName());
    // Only this database's copies match; the restore's _onceki_ files do not, so pruning never
    // removes them.
    const QRegularExpression named(QStringLiteral("^") + base +
                                   QStringLiteral("_\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.db$"));
    QStringList copies;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (named.match(name).hasMatch()) copies << name;
    // The names sort by their moment; the oldest come first.
    int removed = 0;
    // At least one copy is always kept; with 16 copies and keep 14, the two oldest go. A copy that
    // cannot be removed still leaves the list and is not counted.
    while (copies.size() > std::max(keep, 1))
        if (QFile::remove(QDir(folder).filePath(copies.takeFirst()))) ++removed;
    return removed;
}

int pruneBySetting(TFSDM& session, const QString& target, const QString& databaseFile) {
    bool ok = false;
    const int keep = session
                         .ReadDatabaseIni(QStringLiteral("Yedek"), QStringLiteral("Saklanacak Yedek Sayısı"),
                                          QStringLiteral("14"))
                         .toInt(&ok);
    // A setting that is not a number falls back to 14.
    return pruneCopies(QFileInfo(target).absolutePath(), databaseFile, ok ? keep : 14);
}

QString checkCopy(const QString& file) {
    if (!QFileInfo(file).isFile()) return QStringLiteral("dosya yok: ") + file;
    QFile f(file);
    // The first 16 bytes of every SQLite 3 file are its format header; anything else is refused
    // before SQLite opens it.
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("dosya bir veri tabanı değil: ") + file;
    f.close();
    try {
        const Handle db(file, SQLITE_OPEN_READONLY);
        const QStringList integrity = db.column("PRAGMA integrity_check");
        // integrity_check gives the single row ok when the file is sound; otherwise up to three of
        // its messages are reported.
        if (integrity != QStringList{QStringLiteral("ok")})
            return QStringLiteral("veri tabanı bozuk: ") + integrity.mid(0, 3).join(QStringLiteral("; "));
        const QStringList tables = db.column("SELECT UPPER(name) FROM sqlite_master WHERE type='table'");
        // All five tables must exist, so a sound database of another program is refused too.
        for (const char* table : {"MISAFIR", "CIN", "COUT", "CONFIG", "USER"})
            if (!tables.contains(QLatin1String(table)))
                return QStringLiteral("bu programın veri tabanı değil (") + QLatin1String(table) +
                       QStringLiteral(" tablosu yok): ") + file;
    } catch (const Error& e) {
        // An open failure becomes the returned fault text instead of an exception.
        return e.message();
    }
    return {};
}

QString restoreDatabase(const QString& copy, const QString& databaseFile, const QDateTime& now,
                        const Progress& progress) {
    // The copy is checked first, so a bad copy leaves the live database untouched.
    if (const QString fault = checkCopy(copy); !fault.isEmpty())
        throw Error(QStringLiteral("Yedek geri yüklenmedi, ") + fault);
    const QString aside = homePath(kFolder + u'/' + QFileInfo(databaseFile).completeBaseName() +
                                   QStringLiteral("_onceki_") + stamp(now) + QStringLiteral(".db"));
    // The current database goes aside as it is, sound or not: it may be why the copy comes back.
    if (QFileInfo(databaseFile).isFile()) copyInto(databaseFile, aside, {}, false);
    const Handle from(copy, SQLITE_OPEN_READONLY);
    // CREATE allows restoring where no database file exists yet.
    const Handle to(databaseFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    copyPages(from, to, progress);
    makePrivateFile(databaseFile);
    return aside;
}

} // namespace tavio::backup
