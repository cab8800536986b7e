/*
 * Opens a SQLite connection on a file in a fresh temporary folder under a per-object connection
 * name, optionally creating the program's schema, and drops it on destruction; scalar reads one
 * value from a statement.
 */
#include "common/TempDb.h"

#include "framework/session/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace tavio::test {

TempDb::TempDb(bool withSchema) {
    static int counter = 0;
    m_name = QStringLiteral("tempdb_%1").arg(++counter);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(m_dir.filePath(QStringLiteral("test.db")));
    if (!m_db.open())
        ADD_FAILURE() << m_db.lastError().text().toStdString();
    else if (withSchema)
        schema::createSqliteSchema(m_db);
}

TempDb::~TempDb() {
    m_db.close();
    // Releasing this handle before removeDatabase keeps Qt from reporting the connection as still
    // in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QVariant scalar(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

} // namespace tavio::test
