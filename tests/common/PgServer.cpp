/*
 * Gives tests a throwaway PostgreSQL database on the server named by TAVIO_TEST_PGHOST,
 * TAVIO_TEST_PGPORT and TAVIO_TEST_PGUSER. Creating and dropping go through onServer, which opens
 * a short-lived connection to the server's postgres database. PgDatabase creates its database when
 * constructed and force-drops it when destroyed. The accessors read the environment on each call,
 * so the connection string and the ini text follow the same variables.
 */
#include "common/PgServer.h"

#include "framework/data/TKestromDB.h"
#include "framework/session/TFSDM.h"
#include "platform/Errors.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace tavio::test {

namespace {

QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Runs one statement on the server's maintenance database.
void onServer(const QString& sql) {
    // A random connection name keeps each admin connection distinct from any other open at the
    // same time.
    TKestromDB admin(QStringLiteral("pg-admin-") + QUuid::createUuid().toString());
    admin.setConnectionString(
        TFSDM::postgresConnectionString(env("TAVIO_TEST_PGHOST"), env("TAVIO_TEST_PGPORT"),
                                        QStringLiteral("postgres"), env("TAVIO_TEST_PGUSER"), QString()));
    admin.execute(sql);
}

} // namespace

QString pgServerMissing() {
    if (env("TAVIO_TEST_PGHOST").isEmpty())
        return QStringLiteral(
            "no PostgreSQL test server: TAVIO_TEST_PGHOST is not set (dev/test starts one; by "
            "hand: eval \"$(dev/pg-server start)\")");
    return {};
}

// Id128 gives hex digits without braces or dashes, so "t_" plus the id is a plain identifier
// needing no quotes. template0 lets the UTF8 encoding differ from the server default.
PgDatabase::PgDatabase() : m_name(QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128)) {
    try {
        onServer(QStringLiteral("CREATE DATABASE ") + m_name +
                 QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
    } catch (const Error& e) {
        // The failure is recorded without throwing, so the test goes on with a database name that
        // was never created.
        ADD_FAILURE() << "test database not made: " << e.message().toStdString();
    }
}

PgDatabase::~PgDatabase() {
    try {
        // WITH (FORCE) also ends sessions still connected to the database. Errors are swallowed so
        // the destructor never throws.
        onServer(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
    } catch (const Error&) {
    }
}

QString PgDatabase::host() const { return env("TAVIO_TEST_PGHOST"); }
QString PgDatabase::port() const { return env("TAVIO_TEST_PGPORT"); }
QString PgDatabase::user() const { return env("TAVIO_TEST_PGUSER"); }

QString PgDatabase::connectionString() const {
    return TFSDM::postgresConnectionString(host(), port(), m_name, user(), QString());
}

QString PgDatabase::iniText() const {
    return QStringLiteral("[Database]\nPostgreSQL=1\n[PostgreSQL]\nSunucu=") + host() +
           QStringLiteral("\nPort=") + port() + QStringLiteral("\nVeri Tabanı=") + m_name +
           QStringLiteral("\nKullanıcı=") + user() + u'\n';
}

} // namespace tavio::test
