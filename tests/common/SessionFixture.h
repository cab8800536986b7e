#pragma once
// A session on a real embedded database in a temporary home folder, with scripted answers.
#include "common/PgServer.h"
#include "framework/session/TFSDM.h"
#include "platform/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavio::test {

// The database a session test runs on.
enum class Server { Embedded, Postgres };
std::string serverName(const ::testing::TestParamInfo<Server>& info);

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates DB/KESTROM.db with the schema, a hotel row and a working date, then starts the
    // session on it, so start-up asks nothing.
    void startSession();
    // A fresh home: nothing prepared.
    void startFresh();

    // Runs a statement on the session's connection; fails the test on error.
    void exec(const QString& sql);
    // First column of the first row, or an invalid value.
    QVariant scalar(const QString& sql);
    QString path(const QString& relative) const;
    // Answers the next password-setting dialog (a user without a password logging in) with the
    // password typed twice.
    void answerNewPassword(const QString& password);

    // The database startSession() prepares: the embedded file, or a new database on the private
    // PostgreSQL server of the test run.
    Server database = Server::Embedded;
    std::unique_ptr<PgDatabase> pg;

    QTemporaryDir home;
    ScriptedInteraction ui;
    std::unique_ptr<ScopedInteraction> scope;
    std::unique_ptr<TFSDM> sdm;
    QStringList status; // texts written to the status bar
};

// A session fixture whose tests run once on each database (INSTANTIATE_SERVER_TESTS). On the
// server a test is skipped, saying why, when the test run has no PostgreSQL. The database is
// chosen before the fixture's own SetUp, so a fixture that starts its session there starts it on
// the right one.
template <class Base> class OnServers : public Base, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override {
        this->database = this->GetParam();
        if (this->database == Server::Postgres && !pgServerMissing().isEmpty())
            GTEST_SKIP() << pgServerMissing().toStdString();
        Base::SetUp();
    }
};

using ServerFixture = OnServers<SessionFixture>;

#define INSTANTIATE_SERVER_TESTS(Fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Servers, Fixture,                                                                                    \
        ::testing::Values(::tavio::test::Server::Embedded, ::tavio::test::Server::Postgres),                 \
        ::tavio::test::serverName)

// When TAVIO_TEST_MSSQL holds an ODBC connection string of a database made by the program's SQL
// Server script, each statement is compiled there (SET NOEXEC ON: checked, never run); a
// statement the server refuses fails the test. Without the variable it does nothing.
void expectCompilesOnLiveServer(const QStringList& statements);

// A started session whose statements are written in the SQL Server dialect (it still runs on
// the embedded database) and recorded as its connection sees them. Every recorded statement is
// also compiled on the live server when one is configured.
class SqlServerTextFixture : public SessionFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    QStringList seen;
};

} // namespace tavio::test
