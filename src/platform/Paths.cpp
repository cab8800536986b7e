#include "platform/Paths.h"

#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <sys/stat.h>

namespace tavio {
namespace {

QMutex homeMutex;
// Filled lazily by homeFolder unless setHomeFolder ran first.
QString currentHome; // guarded by homeMutex

QString cleanAbsolute(QString dir) {
    // Only "~" and "~/…" are expanded; other relative paths become absolute against the current
    // folder.
    if (dir == QLatin1String("~") || dir.startsWith(QLatin1String("~/"))) dir = QDir::homePath() + dir.mid(1);
    return QDir::cleanPath(QDir(dir).absolutePath());
}

QString slashes(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// Finds `name` in `folder`: the exact name when it exists, else the first entry (in name order)
// that is the same name ignoring letter case (sameName); empty when there is none.
QString findEntry(const QString& folder, const QString& name) {
    // Checking the exact name first avoids listing the folder when the name exists as written.
    const QString exact = folder.endsWith(QLatin1Char('/')) ? QString(folder + name)
                                                            : QString(folder + QLatin1Char('/') + name);
    if (QFileInfo::exists(exact)) return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QString key = nameKey(name);
    for (const QString& entry : entries)
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0 || nameKey(entry) == key) return entry;
    return QString();
}

// Appends the parts of `relative` to the folder `base`, each part resolved on disk while the
// folders on the way exist.
QString resolveUnder(const QString& base, const QString& relative) {
    QString result = base;
    // onDisk says whether result is still an existing folder; once a part is missing, later parts
    // are appended as written. Example: "db/veri.ini" under "/h", with "/h/DB/VERI.INI" on disk,
    // gives "/h/DB/VERI.INI".
    bool onDisk = QFileInfo(result).isDir();
    const QStringList parts = slashes(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // ".." is applied to the path built so far, and onDisk is checked again.
            result = QDir::cleanPath(result + QLatin1String("/.."));
            onDisk = QFileInfo(result).isDir();
            continue;
        }
        QString name = part;
        if (onDisk) {
            const QString found = findEntry(result, part);
            onDisk = !found.isEmpty();
            if (onDisk) name = found;
        }
        if (!result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
        result += name;
        onDisk = onDisk && QFileInfo(result).isDir();
    }
    result = QDir::cleanPath(result);
    // cleanPath drops a trailing separator, so it is added back when the input had one.
    if (endsWithSeparator(relative) && !result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
    return result;
}

} // namespace

// The first usable --home wins, and "--" ends the scan. A value-less "--home" as the last
// argument, or an empty "--home=", is passed over.
QString resolveHomeFolder(const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--")) break;
        QString dir;
        if (arg == QLatin1String("--home") && i + 1 < args.size())
            dir = args[i + 1];
        else if (arg.startsWith(QLatin1String("--home=")))
            dir = arg.mid(7);
        if (!dir.isEmpty()) return cleanAbsolute(dir);
    }
    const QString env = qEnvironmentVariable("TAVIO_HOME");
    if (!env.isEmpty()) return cleanAbsolute(env);
    return cleanAbsolute(QDir::homePath() + QLatin1String("/.local/share/TavioPDKB"));
}

void setHomeFolder(const QString& folder) {
    const QString clean = cleanAbsolute(folder);
    QMutexLocker lock(&homeMutex);
    currentHome = clean;
}

QString homeFolder() {
    QMutexLocker lock(&homeMutex);
    // Resolved without arguments, so only TAVIO_HOME or the default apply unless setHomeFolder ran
    // before.
    if (currentHome.isEmpty()) currentHome = resolveHomeFolder(QStringList());
    return currentHome;
}

QString homePath(const QString& relative) {
    const QString path = slashes(relative);
    // An absolute path ignores the home folder and only has its case resolved.
    if (QDir::isAbsolutePath(path)) return resolvePathCase(path);
    return resolveUnder(homeFolder(), path);
}

QString resolvePathCase(const QString& path) {
    const QString p = slashes(path);
    if (QDir::isAbsolutePath(p)) return resolveUnder(QStringLiteral("/"), p);
    return resolveUnder(QDir::currentPath(), p);
}

// Returns true only when a folder stands at the path afterwards.
bool ensureFolder(const QString& path) { return QDir().mkpath(path) && QFileInfo(path).isDir(); }

bool ensurePrivateFolder(const QString& path) {
    if (!ensureFolder(path)) return false;
    ::chmod(QFile::encodeName(path).constData(), S_IRWXU);
    return true;
}

void makePrivateFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Only regular files whose mode is not exactly 0600 change: 0640 becomes 0600, and so does
    // 0400.
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & 0777) != (S_IRUSR | S_IWUSR))
        ::chmod(native.constData(), S_IRUSR | S_IWUSR);
}

namespace {

// Makes path (a file, or a folder with everything under it) owner-only where it is wider.
void tighten(const QString& path, QStringList& changed) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow links, so a symlink is neither a folder nor a regular file and is left
    // alone.
    if (::lstat(native.constData(), &st) != 0) return;
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode)) return;
    // Only the group's and others' bits go: 0644 becomes 0600, 0755 0700.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), st.st_mode & S_IRWXU) == 0)
        changed << path;
    if (!folder) return;
    const QStringList entries =
        QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : entries)
        tighten(path + u'/' + name, changed);
}

} // namespace

// Missing entries are skipped by the lstat failure. The result lists each path whose mode changed.
QStringList tightenHomeFolder() {
    QStringList changed;
    for (const char* name :
         {"Database.Ini", "DB", "XMLPolis", "Yedek", "Errors", "Excel", "Text", "Temp", "Actions"})
        tighten(homePath(QString::fromLatin1(name)), changed);
    return changed;
}

bool openOwnerOnly(QFileDevice& file, QIODeviceBase::OpenMode mode) {
    if (!file.open(mode)) return false;
    // fchmod on the open handle sets 0600 whether the file was new or already there; on failure
    // the file is closed and false returned.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.close();
        return false;
    }
    return true;
}

// Unlisted codes give "Sistem hatası" followed by the number.
QString fileErrorText(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Diskte yer yok");
    case EACCES:
    case EPERM:
        return QStringLiteral("Erişim izni yok");
    case EROFS:
        return QStringLiteral("Dosya sistemi yalnız okunabilir");
    case ENOENT:
        return QStringLiteral("Dosya ya da klasör yok");
    case EISDIR:
        return QStringLiteral("Bu bir klasör");
    case ENXIO:
        return QStringLiteral("Okuyan bir program yok");
    case EIO:
        return QStringLiteral("Giriş/çıkış hatası");
    case EFBIG:
        return QStringLiteral("Dosya çok büyük");
    default:
        return QStringLiteral("Sistem hatası ") + QString::number(errnoValue);
    }
}

} // namespace tavio
