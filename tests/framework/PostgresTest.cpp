// The shared PostgreSQL server: statements as the server reads them, connecting, Turkish name
// matching through the name indexes, counters taken by two desks at once, and moving a hotel's
// embedded database to the server.
#include "common/PgServer.h"
#include "demo/DemoHotel.h"
#include "framework/data/Counters.h"
#include "framework/data/SqlDialect.h"
#include "framework/data/TDDSet.h"
#include "framework/data/TKestromDB.h"
#include "framework/session/ServerCopy.h"
#include "framework/session/TFSDM.h"
#include "hotel/GuestWords.h"
#include "platform/Errors.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <thread>

using namespace tavio;
using tavio::test::PgDatabase;
using tavio::test::pgServerMissing;

namespace {

TEST(ServerText, BracketedNamesBecomeQuotedOnes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT * FROM [USER] WHERE KODU='S'", "SELECT * FROM \"user\" WHERE KODU='S'"},
        {"SELECT ODANO AS [Oda No], [TABLE] FROM [LOG]",
         "SELECT ODANO AS \"Oda No\", \"table\" FROM \"log\""},
        // Brackets inside literals and quoted names stay as they are.
        {"SELECT '[USER]' AS \"[X]\" FROM CONFIG", "SELECT '[USER]' AS \"[X]\" FROM CONFIG"},
        {"SELECT 1 -- [yorum]\nFROM [Otel]", "SELECT 1 -- [yorum]\nFROM \"otel\""},
    };
    // Most bracketed names are lower-cased as they become double-quoted, but the alias [Oda No]
    // keeps its case. Text inside single-quoted literals, double-quoted names and -- comments is
    // skipped.
    for (const auto& c : cases)
        EXPECT_EQ(SqlDialect::postgres().serverText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    // The other servers read brackets themselves.
    EXPECT_EQ(SqlDialect::sqlite().serverText("SELECT * FROM [USER]"), "SELECT * FROM [USER]");
}

class Postgres : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a reachable server, each test of this fixture is skipped with the reason text;
        // otherwise a new PgDatabase is made for each test.
        if (!pgServerMissing().isEmpty()) GTEST_SKIP() << pgServerMissing().toStdString();
        pg = std::make_unique<PgDatabase>();
    }
    std::unique_ptr<PgDatabase> pg;
};

// The server's schema has every table, column, key and index of the embedded one.
TEST_F(Postgres, TheServerSchemaMatchesTheEmbeddedOne) {
    TFSDM::CreatePostgresSchema(pg->connectionString());
    // The embedded file lives in a temporary folder that is removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath("KESTROM.db");
    TFSDM::CreateEmbeddedDatabase(file);
    TKestromDB embedded(QStringLiteral("embedded")), server(QStringLiteral("server"));
    embedded.setConnectionString("Driver=SQLite;Data Source=" + file);
    server.setConnectionString(pg->connectionString());
    // Collects the first column of every row, upper-cased and sorted, so the SQLite and PostgreSQL
    // catalogs compare regardless of case and order.
    const auto names = [](TKestromDB& db, const QString& sql) {
        db.open();
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList list;
        while (q.next())
            list << q.value(0).toString().toUpper();
        list.sort();
        return list;
    };
    const QStringList tables =
        names(embedded,
              "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite%'");
    EXPECT_EQ(
        tables,
        names(server, "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'"));
    // Columns are compared in the order tableColumns returns them, unsorted, so column order must
    // match as well as column names.
    for (const QString& t : tables) {
        QStringList a, b;
        for (const auto& [column, type] : embedded.tableColumns(t))
            a << column.toUpper();
        for (const auto& [column, type] : server.tableColumns(t))
            b << column.toUpper();
        EXPECT_EQ(a, b) << t.toStdString();
        EXPECT_EQ(embedded.primaryKey(t), server.primaryKey(t)) << t.toStdString();
    }
    // Every index of the embedded schema, by name; the server adds its Turkish name indexes.
    const QStringList embeddedIndexes =
        names(embedded, "SELECT name FROM sqlite_master WHERE type='index' AND name NOT LIKE 'sqlite%'");
    const QStringList serverIndexes =
        names(server, "SELECT indexname FROM pg_indexes WHERE schemaname = 'public'");
    for (const QString& index : embeddedIndexes)
        EXPECT_TRUE(serverIndexes.contains(index)) << index.toStdString();
}

TEST_F(Postgres, AServerThatCannotBeReachedIsNamedInTurkish) {
    const struct {
        QString connection;
        const char* says;
    } cases[] = {
        {TFSDM::postgresConnectionString(pg->host(), pg->port(), "yok_boyle_bir_vt", pg->user(), {}),
         "yok_boyle_bir_vt veri tabanı yok"},
        {TFSDM::postgresConnectionString(pg->host(), pg->port(), pg->name(), "yabanci", {}),
         "yabanci kullanıcısı tanımlı değil"},
        {TFSDM::postgresConnectionString("/tmp/tavio-pg-yok", "5432", pg->name(), pg->user(), {}),
         "PostgreSQL sunucusuna (/tmp/tavio-pg-yok:5432) bağlanılamadı"},
    };
    for (const auto& c : cases) {
        TKestromDB db(QStringLiteral("unreachable"));
        db.setConnectionString(c.connection);
        QElapsedTimer clock;
        clock.start();
        try {
            db.open();
            ADD_FAILURE() << "connected: " << c.connection.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
        // Each failure must end within 15 seconds, so an unreachable target cannot stall the open.
        EXPECT_LT(clock.elapsed(), 15000);
    }
}

TEST_F(Postgres, TurkishNamePrefixesMatchEveryCaseThroughTheIndex) {
    TFSDM::CreatePostgresSchema(pg->connectionString());
    TKestromDB db(QStringLiteral("names"));
    db.setConnectionString(pg->connectionString());
    const char* names[] = {"ışık deniz", "IŞIL KAYA",   "Işıklı Ömer",
                           "İsmail Şen", "ismet çelik", "Iraz Ünal"};
    int mid = 1;
    for (const char* n : names)
        db.execute(QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (?, ?)"),
                   {mid++, QString::fromUtf8(n)});
    const SqlDialect& d = db.dialect();
    const auto matching = [&](const char* op, const char* value) {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT MID FROM MISAFIR WHERE ") +
                           d.textCondition(u"ADI", QString::fromLatin1(op), QString::fromUtf8(value)) +
                           QStringLiteral(" ORDER BY MID")));
        QList<int> mids;
        while (q.next())
            mids << q.value(0).toInt();
        return mids;
    };
    // ışı% takes rows 1 to 3: ışık, IŞIL and Işıklı fold to the same letters, while dotted İsmail
    // and Iraz do not.
    EXPECT_EQ(matching(" LIKE ", "ışı%"), (QList<int>{1, 2, 3}));
    // Dotted capital İ and small i fold together, so İS% takes İsmail and ismet.
    EXPECT_EQ(matching(" LIKE ", "İS%"), (QList<int>{4, 5}));
    // Iraz starts with dotless I, whose small form is ı, not i, so ir% finds nothing while Ir%
    // finds it.
    EXPECT_EQ(matching(" LIKE ", "ir%"), QList<int>{});
    EXPECT_EQ(matching(" LIKE ", "Ir%"), QList<int>{6});
    EXPECT_EQ(matching(" = ", "ISMET ÇELIK"), QList<int>{});
    EXPECT_EQ(matching(" = ", "İSMET ÇELİK"), QList<int>{5});
    EXPECT_EQ(matching(" LIKE ", "%ömer"), QList<int>{3});
    // The prefix condition is a range over the name index, not a scan of the register.
    QSqlQuery plan(db.database());
    // Disabling sequential scans makes the planner use the index whenever it can, so on this tiny
    // table the plan shows whether the condition can use the index at all.
    ASSERT_TRUE(plan.exec("SET enable_seqscan = off"));
    ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN SELECT MID FROM MISAFIR WHERE ") +
                          d.textCondition(u"ADI", u" LIKE ", u"ışı%")));
    QString text;
    while (plan.next())
        text += plan.value(0).toString() + u'\n';
    EXPECT_TRUE(text.contains("ix_misafir_adi_tr")) << text.toStdString();
    // ~>=~ is PostgreSQL's pattern-order comparison, showing that the prefix became a lower bound
    // on the index.
    EXPECT_TRUE(text.contains("~>=~")) << text.toStdString();
}

// Guests written straight into the register are queued by the server's triggers, folded into
// the word table, and found by the start of any word of their names.
TEST_F(Postgres, GuestsAreFoundByTheStartOfAnyWord) {
    TFSDM::CreatePostgresSchema(pg->connectionString());
    TKestromDB db(QStringLiteral("words"));
    db.setConnectionString(pg->connectionString());
    db.execute(QString::fromUtf8(
        "INSERT INTO MISAFIR (MID, AD, SOYAD, ADI) VALUES (1, 'Serkan', 'Kaya', 'Kaya "
        "Serkan'), (2, 'Işıl', 'Aydın', 'Aydın Işıl'), (3, 'Pınar', 'Kayalı', 'Kayalı Pınar')"));
    // Must run before searching, because the inserts alone leave the guests only queued.
    guestwords::catchUp(db);
    const auto found = [&](const char* typed) {
        QSqlQuery q(db.database());
        QStringList words;
        // Typed text is split on spaces, empty pieces are dropped, and each word is folded like
        // the stored words.
        for (const QString& w : QString::fromUtf8(typed).split(u' ', Qt::SkipEmptyParts))
            words << guestwords::fold(w);
        EXPECT_TRUE(q.exec(db.serverText(guestwords::findStatement(db.dialect(), words, 10))));
        QList<int> mids;
        while (q.next())
            mids << q.value(1).toInt();
        std::sort(mids.begin(), mids.end());
        return mids;
    };
    EXPECT_EQ(found("kaya"), (QList<int>{1, 3}));
    EXPECT_EQ(found("ışı"), QList<int>{2});
    // Every typed word must start some word of the name: pın and kay both hit Kayalı Pınar, while
    // Kaya Serkan has no word starting with pın.
    EXPECT_EQ(found("pın kay"), QList<int>{3});
    EXPECT_EQ(found("yok"), QList<int>{});
}

// Worked numbers: two desks take 200 each, one transaction per number, and 400 distinct values
// with minimum 1 and maximum 400 can only be exactly 1 to 400, with none skipped or shared.
TEST_F(Postgres, TwoDesksTakingNumbersAtOnceNeverShareOne) {
    TFSDM::CreatePostgresSchema(pg->connectionString());
    constexpr int kEach = 200;
    QList<int> taken[2];
    const auto desk = [&](int which) {
        // Each thread builds its own connection, named desk0 or desk1, because a Qt database
        // connection may only be used from the thread that made it.
        TKestromDB db(QStringLiteral("desk") + QString::number(which));
        db.setConnectionString(pg->connectionString());
        for (int i = 0; i < kEach; ++i) {
            TKestromDB::Transaction t(db);
            taken[which] << takeCounter(db, db.dialect(), QStringLiteral("CIN"), [] { return 1; });
            t.commit();
        }
    };
    std::thread a(desk, 0), b(desk, 1);
    a.join();
    b.join();
    QSet<int> all;
    for (const QList<int>& l : taken)
        for (int n : l)
            all.insert(n);
    EXPECT_EQ(taken[0].size() + taken[1].size(), 2 * kEach);
    EXPECT_EQ(all.size(), 2 * kEach);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 1);
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 2 * kEach);
}

// A desk saving a guest that another desk holds in an open transaction waits for the lock wait,
// then says who holds the record; its edit stays, and saved again after the other desk is done
// it keeps both desks' changes.
TEST_F(Postgres, AHeldGuestIsWaitedForAndItsHolderNamed) {
    TFSDM::CreatePostgresSchema(pg->connectionString());
    TKestromDB other(QStringLiteral("other-desk"));
    other.setConnectionString(pg->connectionString());
    // The holder is later named as this user code, then @ and the machine's host name.
    other.eUserCode = QStringLiteral("AYSE");
    other.execute(QStringLiteral("INSERT INTO MISAFIR (MID, ADI) VALUES (1, 'AHMET YILMAZ')"));
    TKestromDB desk(QStringLiteral("this-desk"));
    desk.setConnectionString(pg->connectionString());
    // This desk gives up after one second of waiting, which the error reports as 1 saniye
    // beklendi.
    desk.setLockWait(1);
    TDDSet guests;
    guests.connection = &desk;
    guests.commandText = QStringLiteral("SELECT MID, ADI, EMAIL FROM MISAFIR");
    guests.open();
    ASSERT_EQ(guests.recordCount(), 1);

    // The other desk updates row 1 inside an open transaction and keeps the row lock until it
    // commits.
    ASSERT_TRUE(other.database().transaction());
    other.execute(QStringLiteral("UPDATE MISAFIR SET ADI='AHMET YILDIZ' WHERE MID=1"));
    guests.edit();
    guests.fieldByName(u"EMAIL").setValue(QStringLiteral("ahmet@example.com"));
    QString said;
    try {
        guests.post();
    } catch (const Error& e) {
        said = e.message();
    }
    EXPECT_TRUE(
        said.startsWith(QStringLiteral("MISAFIR tablosundaki bu kaydı AYSE@") + QSysInfo::machineHostName()))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("1 saniye beklendi"))) << said.toStdString();
    // The failed post leaves the set editing with the typed EMAIL, so the same edit can be posted
    // again.
    EXPECT_TRUE(guests.editing());
    EXPECT_EQ(guests.fieldByName(u"EMAIL").asString(), QStringLiteral("ahmet@example.com"));

    ASSERT_TRUE(other.database().commit());
    guests.post();
    QSqlQuery q(desk.database());
    // ADI shows the other desk's committed value, so the second post did not write back the ADI
    // this set had read.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ADI, EMAIL FROM MISAFIR WHERE MID=1")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("AHMET YILDIZ"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("ahmet@example.com"));
}

// MD5 of a file's bytes, or an empty array when it cannot be opened; used to show the copy leaves
// the source file unchanged.
QByteArray digestOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(&f);
    return h.result();
}

TEST_F(Postgres, AHotelMovesToTheServerWholeAndOnlyOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath("KESTROM.db");
    TFSDM::CreateEmbeddedDatabase(file);
    {
        // Opened in its own block so that removeDatabase runs after the last QSqlDatabase handle
        // is gone, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "demo");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        fillDemoHotel(db, 12);
        QSqlQuery q(db);
        // Values that must travel exactly: quotes, tabs, new lines, backslashes, Turkish letters,
        // an empty date, a table the server's schema does not have.
        ASSERT_TRUE(
            q.exec("UPDATE MISAFIR SET NOTLAR = 'O''Neil\t\\yol\nğüşiöçİı', DOGUMTARIHI = '' WHERE MID = "
                   "(SELECT MIN(MID) FROM MISAFIR)"));
        ASSERT_TRUE(
            q.exec("CREATE TABLE EKTABLO (NO INTEGER PRIMARY KEY, METIN NVARCHAR(20), ZAMAN DATETIME)"));
        ASSERT_TRUE(q.exec("INSERT INTO EKTABLO VALUES (1, 'bir', '2026-12-14 10:11:12'), (2, NULL, NULL)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("demo");
    // Taken after the connection is closed, so a later difference can come only from the copy.
    const QByteArray before = digestOf(file);

    const auto tables = servercopy::copyToServer(file, pg->connectionString());
    qint64 guests = 0;
    for (const servercopy::TableCopy& t : tables) {
        EXPECT_TRUE(t.matches()) << t.table.toStdString() << " " << t.sourceRows << "/" << t.targetRows;
        // Kept to show at the end that the refused second copy added no guests.
        if (t.table == "MISAFIR") guests = t.targetRows;
    }
    EXPECT_GT(guests, 10);
    EXPECT_EQ(digestOf(file), before);

    TKestromDB server(QStringLiteral("moved"));
    server.setConnectionString(pg->connectionString());
    server.open();
    QSqlQuery q(server.database());
    ASSERT_TRUE(q.exec("SELECT NOTLAR, DOGUMTARIHI FROM MISAFIR WHERE MID = (SELECT MIN(MID) FROM MISAFIR)"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("O'Neil\t\\yol\nğüşiöçİı"));
    // The empty DOGUMTARIHI text arrives on the server as NULL.
    EXPECT_TRUE(q.value(1).isNull());
    ASSERT_TRUE(q.exec("SELECT METIN, ZAMAN FROM EKTABLO WHERE NO = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "bir");
    // EKTABLO exists only in the embedded file, yet it arrives with its DATETIME text read back as
    // a timestamp.
    EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 11, 12)));
    // The log's own numbers continue after the copied ones.
    ASSERT_TRUE(q.exec("SELECT COALESCE(MAX(LOGID), 0) FROM \"log\""));
    ASSERT_TRUE(q.next());
    const int largest = q.value(0).toInt();
    // The bracketed [LOG] goes through the server text conversion. The next LOGID is one past the
    // copied maximum, so numbering resumes after the copied rows instead of colliding with them.
    server.execute("INSERT INTO [LOG] (ISLEM) VALUES ('DENEME')");
    ASSERT_TRUE(q.exec("SELECT MAX(LOGID) FROM \"log\""));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), largest + 1);

    // A second copy finds rows and changes nothing.
    try {
        // The refusal must come as an Error mentioning existing rows, and the count below must
        // still equal the first copy's guests.
        servercopy::copyToServer(file, pg->connectionString());
        ADD_FAILURE() << "copied twice";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("kayıt var")) << e.message().toStdString();
    }
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM MISAFIR"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), guests);
}

// The program itself: a demo hotel made on the server, a home folder's embedded database copied
// there, a second copy and a bad target refused with the reason.
TEST_F(Postgres, TheCommandLineMakesAndFillsServerDatabases) {
    QTemporaryDir serverHome, fileHome;
    // Runs the built program with --home set to the given folder and returns its exit code and
    // combined output; each run may take up to two minutes.
    const auto run = [](const QTemporaryDir& home, const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::pair{p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    {
        // Database.Ini in the server home points that home at the test database.
        QFile ini(serverHome.filePath("Database.Ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(pg->iniText().toUtf8());
    }
    const auto [made, madeSaid] = run(serverHome, {"--init-db", "--demo", "8"});
    ASSERT_EQ(made, 0) << madeSaid.toStdString();
    EXPECT_TRUE(madeSaid.contains("PostgreSQL")) << madeSaid.toStdString();

    // The second home gets no ini file, so the same options make a database there that the copy
    // then reads.
    ASSERT_EQ(run(fileHome, {"--init-db", "--demo", "8"}).first, 0);
    PgDatabase target;
    const QString where = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                              .arg(target.host(), target.port(), target.name(), target.user());
    const auto [copied, copySaid] = run(fileHome, {"--copy-db", where});
    EXPECT_EQ(copied, 0) << copySaid.toStdString();
    EXPECT_TRUE(copySaid.contains("Denetim tuttu")) << copySaid.toStdString();
    EXPECT_TRUE(copySaid.contains(QRegularExpression("MISAFIR +\\d+ kayıt"))) << copySaid.toStdString();
    const auto [again, againSaid] = run(fileHome, {"--copy-db", where});
    // A refused copy exits with code 2 and prints the reason; the same code is expected for a
    // missing database and for a password given on the command line.
    EXPECT_EQ(again, 2);
    EXPECT_TRUE(againSaid.contains("kayıt var")) << againSaid.toStdString();
    const auto [bad, badSaid] =
        run(fileHome, {"--copy-db", "host=" + target.host() + " dbname=yok_vt user=tavio"});
    EXPECT_EQ(bad, 2);
    EXPECT_TRUE(badSaid.contains("yok_vt veri tabanı yok")) << badSaid.toStdString();
    const auto [secret, secretSaid] = run(fileHome, {"--copy-db", where + " password=gizli"});
    EXPECT_EQ(secret, 2);
    EXPECT_TRUE(secretSaid.contains("Şifre komut satırında verilmez")) << secretSaid.toStdString();
}

} // namespace
