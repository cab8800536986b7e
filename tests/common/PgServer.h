#pragma once
// The private PostgreSQL server of a test run (dev/test starts it; see dev/pg-server): a fresh
// database on it for each test, dropped afterwards.
#include <QString>

namespace tavio::test {

// Why server tests cannot run here (no server given); empty when they can.
QString pgServerMissing();

// A new empty database on the test server, dropped (with its connections) when this goes.
class PgDatabase {
public:
    PgDatabase();
    ~PgDatabase();
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    const QString& name() const { return m_name; }
    QString host() const;
    QString port() const;
    QString user() const;
    // The program's connection string of this database.
    QString connectionString() const;
    // Database.Ini lines that point a home folder at this database.
    QString iniText() const;

private:
    QString m_name;
};

} // namespace tavio::test
