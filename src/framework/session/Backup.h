#pragma once
// Copies of the embedded database that a hotel can trust: taken through SQLite's online backup
// while other desks may be writing (never a file copy), checked, owner-only, the newest kept;
// and put back after the current database has been kept aside.
#include <QDateTime>
#include <QString>
#include <functional>

namespace tavio {
class TFSDM;
}

namespace tavio::backup {

// Called while copying with the pages done and the pages in all.
using Progress = std::function<void(int done, int total)>;

// The default copy of a database file: "Yedek/<name>_YYYY-MM-DD_HHMMSS.db" in the home folder.
QString defaultTarget(const QString& databaseFile, const QDateTime& now);

// Writes a consistent copy of the database into target (a new file, owner-only; its folder is
// made owner-only when it is created) and checks it with PRAGMA integrity_check. A failed or
// unsound copy is removed. Throws Error with a Turkish message.
void copyDatabase(const QString& databaseFile, const QString& target, const Progress& progress = {});

// Removes the oldest copies of the database in folder beyond the newest keep; returns how many
// went. Only files named as defaultTarget names them are touched.
int pruneCopies(const QString& folder, const QString& databaseFile, int keep);

// Removes the oldest default copies beside target beyond the number of Database.Ini [Yedek]
// "Saklanacak Yedek Sayısı" (14 when missing or not a number); returns how many went.
int pruneBySetting(TFSDM& session, const QString& target, const QString& databaseFile);

// Empty when file is a sound database of this program (integrity holds, the program's tables are
// there); else the Turkish reason.
QString checkCopy(const QString& file);

// Puts a checked copy back into databaseFile: the current database is first copied aside into
// the folder of defaultTarget (named "<name>_onceki_YYYY-MM-DD_HHMMSS.db"), then the copy is
// written over it through the backup interface. Returns the path kept aside. Throws Error, having
// changed nothing, when the copy is not sound.
QString restoreDatabase(const QString& copy, const QString& databaseFile, const QDateTime& now,
                        const Progress& progress = {});

} // namespace tavio::backup
