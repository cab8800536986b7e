#pragma once
// What another program does to the embedded database while a test runs, and what the session
// wrote into its error log.
#include <QString>
#include <QStringList>

namespace tavio::test {

// Another program's connection holding the write lock of an embedded database file while it
// lives: it begins an exclusive transaction and runs write, which it rolls back at the end.
class WriteLock {
public:
    WriteLock(const QString& file, const QString& write);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
};

// The texts of today's section of an error log (Errors/ErrorLog.Txt of a home folder), in file
// order.
QStringList errorLogToday(const QString& logFile);

} // namespace tavio::test
