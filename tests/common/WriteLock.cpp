/*
 * Holds an embedded database file's write lock from a second connection for the object's lifetime,
 * and reads back today's section of an error log.
 */
#include "common/WriteLock.h"

#include "framework/session/TFSDM.h"
#include "platform/IniFile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tavio::test {

WriteLock::WriteLock(const QString& file, const QString& write) {
    // The connection name is fixed, so only one WriteLock can be alive at a time.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    QSqlQuery(db).exec(write);
}

WriteLock::~WriteLock() {
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("locker"));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

QStringList errorLogToday(const QString& logFile) {
    const IniFile log(logFile);
    const QString day = TFSDM::shortDate(QDate::currentDate());
    QStringList texts;
    for (const QString& key : log.keys(day))
        texts << log.readString(day, key, {});
    return texts;
}

} // namespace tavio::test
