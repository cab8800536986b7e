/*
 * Sets up a session data module over a temporary home folder and prepares its database when asked.
 * SetUp points the home at the temporary directory, installs scripted answers and collects
 * status-bar texts. For PostgreSQL, startSession writes Database.Ini, builds the schema and
 * inserts the start rows; for the embedded case, it creates the SQLite file and inserts the same
 * rows. Either way it then starts the session. SqlServerTextFixture reuses such a session in the
 * SQL Server dialect and records every statement, which tear-down compiles on a live server when
 * one is configured.
 */
#include "common/SessionFixture.h"

#include "common/PgServer.h"

#include "framework/data/SqlDialect.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tavio::test {

void SessionFixture::SetUp() {
    ASSERT_TRUE(home.isValid());
    setHomeFolder(home.path());
    scope = std::make_unique<ScopedInteraction>(ui);
    sdm = std::make_unique<TFSDM>();
    // Each text is stored as "panel:text"; for example, panel 1 with "Ready" gives "1:Ready".
    sdm->statusSink = [this](const QString& text, int panel) {
        status << QString::number(panel) + u':' + text;
    };
}

void SessionFixture::TearDown() {
    // The order is the module first, then the scripted scope, then the PostgreSQL database, whose
    // forced drop also ends any connection still open to it.
    sdm.reset();
    scope.reset();
    pg.reset();
}

std::string serverName(const ::testing::TestParamInfo<Server>& info) {
    return info.param == Server::Postgres ? "Postgres" : "Embedded";
}

namespace {

// The rows every session test starts with: a hotel, a working date, the nationality list done.
const char* const kStartRows[] = {
    "INSERT INTO OTEL (OTEL) VALUES ('Deneme Otel')",
    "DELETE FROM PTARIH",
    "INSERT INTO PTARIH (TARIH) VALUES ('2026-12-10')",
    // The nationality list counts as completed: tests put the nationalities they need.
    "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
    "('TavioPDKB','Uyruk Guncelleme','ISO 3166 Listesi Eklendi','1')",
};

} // namespace

void SessionFixture::startSession() {
    if (database == Server::Postgres) {
        // OnServers has already skipped tests that lack a server, so this quiet return only
        // matters for direct calls.
        if (!pgServerMissing().isEmpty()) return;
        pg = std::make_unique<PgDatabase>();
        // The ini goes into the home before start, so that start reads the PostgreSQL settings
        // written here.
        QFile ini(path(QStringLiteral("Database.Ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(pg->iniText().toUtf8());
        ini.close();
        try {
            TFSDM::CreatePostgresSchema(pg->connectionString());
            // The start rows go through a separate connection named "fixture" before the module
            // starts.
            TKestromDB c(QStringLiteral("fixture"));
            c.setConnectionString(pg->connectionString());
            for (const char* sql : kStartRows)
                c.execute(QString::fromUtf8(sql));
        } catch (const Error& e) {
            // FAIL returns from this function, so the session is not started.
            FAIL() << e.message().toStdString();
        }
        sdm->start();
        ASSERT_TRUE(sdm->ConnectionReady);
        return;
    }
    const QString db = path(QStringLiteral("DB/KESTROM.db"));
    TFSDM::CreateEmbeddedDatabase(db);
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        c.setDatabaseName(db);
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        for (const char* sql : kStartRows)
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    sdm->start();
    ASSERT_TRUE(sdm->ConnectionReady);
}

// Starts on the home as it is, with no database file, ini or start rows prepared.
void SessionFixture::startFresh() { sdm->start(); }

void SessionFixture::exec(const QString& sql) {
    try {
        sdm->DB.execute(sql);
    } catch (const Error& e) {
        ADD_FAILURE() << e.message().toStdString() << " in " << sql.toStdString();
    }
}

// The dialog's edits are found by the names ESifreYeni and ESifreTekrar. A missing edit is
// reported as a failure, but the dialog is still accepted.
void SessionFixture::answerNewPassword(const QString& password) {
    ui.answerDialog([password](QDialog& d) {
        for (const char* name : {"ESifreYeni", "ESifreTekrar"}) {
            auto* edit = d.findChild<QLineEdit*>(QLatin1String(name));
            EXPECT_NE(edit, nullptr) << name;
            if (edit) edit->setText(password);
        }
        return int(QDialog::Accepted);
    });
}

// Runs on the session's own connection after opening it, passing the text through serverText
// first.
QVariant SessionFixture::scalar(const QString& sql) {
    sdm->DB.open();
    QSqlQuery q(sdm->DB.database());
    if (!q.exec(sdm->DB.serverText(sql))) {
        ADD_FAILURE() << "query failed: " << sql.toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

void SqlServerTextFixture::SetUp() {
    SessionFixture::SetUp();
    startSession();
    // Access tracking finds its table already made.
    sdm->WriteConfig(QStringLiteral("Guncelleme"), QStringLiteral("ERISIM Tablosu 1Yaratildi"),
                     QStringLiteral("1"));
    // The dialog is switched only after startSession, so the embedded database was built and
    // filled in SQLite's own dialect.
    sdm->IsSqlServer = true;
    setCurrentDialect(SqlDialect::sqlServer());
    // Every statement the connection is about to run is appended to seen, in order.
    sdm->DB.willExecute = [this](const QString& sql) { seen << sql; };
    // The test starts from a cleared script once start-up is over.
    ui.clear();
}

void expectCompilesOnLiveServer(const QStringList& statements) {
    const QByteArray cs = qgetenv("TAVIO_TEST_MSSQL");
    // Without the variable or without statements, no connection is even opened.
    if (cs.isEmpty() || statements.isEmpty()) return;
    TKestromDB live(QStringLiteral("live-text"));
    live.setConnectionString(QString::fromUtf8(cs));
    try {
        live.open();
        // With NOEXEC ON, the server compiles the statements that follow on this connection but
        // does not run them.
        live.execute(QStringLiteral("SET NOEXEC ON"));
    } catch (const Error& e) {
        ADD_FAILURE() << "live SQL Server: " << e.message().toStdString();
        return;
    }
    for (const QString& sql : statements) {
        try {
            live.execute(sql);
        } catch (const Error& e) {
            // Each refused statement adds its own failure, so one test can report several.
            ADD_FAILURE() << "refused by SQL Server: " << sql.toStdString() << "\n"
                          << e.message().toStdString();
        }
    }
    live.execute(QStringLiteral("SET NOEXEC OFF"));
}

void SqlServerTextFixture::TearDown() {
    // The hook is cleared first so statements run during tear-down are not recorded. The dialect
    // then goes back to SQLite for the tests that follow.
    sdm->DB.willExecute = nullptr;
    expectCompilesOnLiveServer(seen);
    setCurrentDialect(SqlDialect::sqlite());
    SessionFixture::TearDown();
}

QString SessionFixture::path(const QString& relative) const { return QDir(home.path()).filePath(relative); }

} // namespace tavio::test
