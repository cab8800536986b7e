#pragma once
// A plain SQLite database in a temporary folder (optionally with the program's schema), and
// one-line queries on it for tests that need no session.
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace tavio::test {

class TempDb {
public:
    explicit TempDb(bool withSchema = false);
    ~TempDb();
    TempDb(const TempDb&) = delete;
    TempDb& operator=(const TempDb&) = delete;
    QSqlDatabase& db() { return m_db; }

private:
    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_db;
};

// First column of the first row; fails the test when the statement fails.
QVariant scalar(QSqlDatabase& db, const QString& sql);

} // namespace tavio::test
