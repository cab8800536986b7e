// Two desk processes on the shared server check rooms in at the same moment while a third
// prepares the police list: every stay gets its own number, nothing is lost, and each list is
// a consistent picture of the stays saved so far.
#include "common/SessionFixture.h"
#include "framework/data/TDDSet.h"
#include "hotel/Stays.h"
#include "platform/Paths.h"
#include "police/NotificationList.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tavio;
using namespace tavio::test;

namespace {

constexpr int kEach = 200;
const char* const kDeskHome = "TAVIO_TEST_DESK_HOME";
const char* const kDeskRooms = "TAVIO_TEST_DESK_ROOMS"; // the rooms' first letter
const char* const kDeskFirstGuest = "TAVIO_TEST_DESK_FIRST_GUEST";

// One desk: a session on its home folder's server saving kEach stays the way the stays form
// saves them (the stay number taken in the insert's transaction). Runs only when started by
// TwoDesksCheckInAtOnce.
TEST(DeskProcess, ChecksInStays) {
    const QString home = qEnvironmentVariable(kDeskHome);
    if (home.isEmpty()) GTEST_SKIP() << "runs as a desk process of TwoDesksCheckInAtOnce";
    setHomeFolder(home);
    ScriptedInteraction ui;
    ScopedInteraction scope(ui);
    TFSDM session;
    session.start();
    ASSERT_TRUE(session.ConnectionReady);
    const QString rooms = qEnvironmentVariable(kDeskRooms);
    const int firstGuest = qEnvironmentVariable(kDeskFirstGuest).toInt();
    TDDSet cin;
    cin.connection = &session.DB;
    cin.commandText = QStringLiteral("SELECT * FROM CIN WHERE KNO<0");
    cin.open();
    cin.NewKey = [](TDDSet& ds) { ds.fieldByName(u"KNO").setValue(stays::takeStayNumber(*ds.connection)); };
    for (int i = 0; i < kEach; ++i) {
        cin.append();
        cin.fieldByName(u"ODANO").setValue(
            QString(rooms + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))));
        cin.fieldByName(u"ACENTA").setValue(QStringLiteral("DIREKT"));
        cin.fieldByName(u"CITARIHI").setValue(QDate(2026, 12, 10));
        cin.fieldByName(u"GCISAATI").setValue(QStringLiteral("14:00:00"));
        cin.fieldByName(u"MID1").setValue(firstGuest + i);
        ASSERT_NO_THROW(cin.post()) << i;
    }
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
}

// Several desks share only the server.
class DesksAtOnce : public SessionFixture {
protected:
    void SetUp() override {
        database = Server::Postgres;
        if (!pgServerMissing().isEmpty()) GTEST_SKIP() << pgServerMissing().toStdString();
        SessionFixture::SetUp();
    }
};

TEST_F(DesksAtOnce, TwoDesksCheckInAtOnce) {
    startSession();
    // A guest for every stay of both desks.
    exec(QStringLiteral("INSERT INTO UYRUK (KODU, ADI) VALUES ('DE', 'ALMANYA')"));
    exec(QStringLiteral(
             "INSERT INTO MISAFIR (MID, AD, SOYAD, ADI, UYRUK, CINSIYETI, KIMLIKTURU, KIMLIKNO, "
             "DOGUMTARIHI, ADRES1) SELECT n, 'Misafir', 'No ' || n, 'No ' || n || ' Misafir', 'DE', "
             "'E', 'PASAPORT', 'P' || n, '1980-01-01', 'Adres' FROM generate_series(1, %1) n")
             .arg(2 * kEach));
    QTemporaryDir homes[2];
    QProcess desks[2];
    for (int d = 0; d < 2; ++d) {
        QFile ini(homes[d].filePath(QStringLiteral("Database.Ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(pg->iniText().toUtf8());
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDeskHome), homes[d].path());
        env.insert(QString::fromLatin1(kDeskRooms), d == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        env.insert(QString::fromLatin1(kDeskFirstGuest), QString::number(1 + d * kEach));
        desks[d].setProcessEnvironment(env);
        desks[d].setProcessChannelMode(QProcess::MergedChannels);
        desks[d].start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=DeskProcess.ChecksInStays")});
        ASSERT_TRUE(desks[d].waitForStarted());
    }
    // The police list prepared again and again while the desks save: each one holds, of each
    // desk, the stays saved before it and none after (a consistent picture), once per guest.
    int lists = 0;
    const auto running = [&] {
        return desks[0].state() != QProcess::NotRunning || desks[1].state() != QProcess::NotRunning;
    };
    while (running() || lists == 0) {
        TDDSet qkb;
        QStringList warnings;
        NotificationList list(*sdm);
        list.prepare(qkb, warnings);
        int seen[2] = {0, 0};
        for (int r = 0; r < qkb.recordCount(); ++r) {
            const QString room = qkb.valueAt(r, colVerilenOdaNo).toString();
            const int desk = room.startsWith(u'A') ? 0 : 1;
            EXPECT_EQ(room.mid(1).toInt(), seen[desk]) << room.toStdString(); // in room order, no gap
            ++seen[desk];
        }
        EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join('\n').toStdString();
        ++lists;
        QCoreApplication::processEvents();
    }
    for (QProcess& p : desks) {
        if (p.state() != QProcess::NotRunning) {
            ASSERT_TRUE(p.waitForFinished(120000));
        }
        const QString said = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("[  PASSED  ] 1 test"))) << said.toStdString();
    }
    EXPECT_GT(lists, 1);
    QSqlQuery q(sdm->DB.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT KNO), MIN(KNO), MAX(KNO), "
                                      "COUNT(DISTINCT MID1) FROM CIN")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2 * kEach);
    EXPECT_EQ(q.value(1).toInt(), 2 * kEach);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 2 * kEach);
    EXPECT_EQ(q.value(4).toInt(), 2 * kEach);
}

} // namespace
