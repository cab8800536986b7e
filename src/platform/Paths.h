#pragma once
// The home folder (what the program keeps beside itself: Database.Ini, DB/, Tsr/, XMLPolis/, ...)
// and paths whose names may be written in another letter case than the one on disk.
#include <QIODeviceBase>
#include <QString>
#include <QStringList>

class QFileDevice;

namespace tavio {

// "--home DIR" or "--home=DIR" from the command line, else $TAVIO_HOME, else
// ~/.local/share/TavioPDKB. Absolute and clean, without a trailing "/".
QString resolveHomeFolder(const QStringList& args);

// The home folder of this process; resolveHomeFolder({}) until one is set.
void setHomeFolder(const QString& folder);
QString homeFolder();

// A path inside the home folder. The name may use "\" or "/" ("XMLPolis\", "DB\KESTROM.MDB");
// every part that exists on disk in another letter case is given as it is on disk, parts that do
// not exist are kept as asked. A trailing separator is kept as "/".
QString homePath(const QString& relative);

// The same resolution for any path ("\" counts as "/"); a relative path is taken from the current
// folder. The result is absolute and clean.
QString resolvePathCase(const QString& path);

// Creates the folder with its parents when missing; true when it exists afterwards.
bool ensureFolder(const QString& path);

// Folders and files holding identity data or passwords are the owner's alone, whatever the
// umask: the folder is created when missing and set to 0700; an existing file is set to 0600.
bool ensurePrivateFolder(const QString& path);
void makePrivateFile(const QString& path);
// Makes what the home folder keeps of identity data and passwords owner-only where it is wider
// (an older installation, a copy made with another umask): Database.Ini, and DB/ (the database
// with its -wal and -shm), XMLPolis/, Yedek/, Errors/, Excel/, Text/, Temp/ and Actions/ with
// everything in them; folders 0700, files 0600. Symbolic links are left alone. Returns the paths
// it changed.
QStringList tightenHomeFolder();
// Opens a file (a QFile, or a QSaveFile whose new content replaces the old file in one rename)
// that will hold personal data, readable and writable by its owner only (0600) before anything
// is written. False when it cannot be opened.
bool openOwnerOnly(QFileDevice& file, QIODeviceBase::OpenMode mode = QIODeviceBase::WriteOnly);

// A Turkish text for an errno value of a failed file operation.
QString fileErrorText(int errnoValue);

} // namespace tavio
