// The program's batch modes, run as a process on a real home folder.
#include "police/NotificationFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

class BatchMode : public ::testing::Test {
protected:
    Outcome run(const QStringList& args) {
        QProcess p;
        QStringList all{QStringLiteral("--home"), home.path()};
        all += args;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), all);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    void sql(const QString& statement) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch"));
            db.setDatabaseName(QDir(home.path()).filePath(QStringLiteral("DB/KESTROM.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(statement));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("batch"));
    }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }

    QTemporaryDir home;
};

TEST_F(BatchMode, NotifyWritesSignedFileAndReportsWarningsAndChecks) {
    ASSERT_EQ(run({"--init-db", "--demo", "30"}).exitCode, 0);
    sql("UPDATE PTARIH SET TARIH='2024-01-01'");
    const Outcome r = run({"--notify", "--now", "2026-12-12 10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Warning lines on standard output, the checks' questions and guests on standard error.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith("UYARI : ")) << l.toStdString();
    EXPECT_TRUE(r.err.contains("Kayıtlar Var; Şimdi Düzeltmek İster misiniz ?")) << r.err.toStdString();
    // Default name from the working date's day number.
    QFile saved(file("XMLPolis/45292.xml"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("    Tarih=\"2026-12-12 10:00:00\"\r\n"));
    EXPECT_EQ(notification::verify(bytes), notification::Check::Matches);

    const Outcome ok = run({"--verify", file("XMLPolis/45292.xml")});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.out.startsWith("Özet doğru"));
    QByteArray tampered = bytes;
    tampered.replace("TesisKodu=\"9999\"", "TesisKodu=\"9998\"");
    QFile t(file("tampered.xml"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(tampered);
    t.close();
    EXPECT_EQ(run({"--verify", file("tampered.xml")}).exitCode, 1);
}

TEST_F(BatchMode, FailuresExitNonZeroAndLeaveNoFile) {
    ASSERT_EQ(run({"--init-db"}).exitCode, 0);
    // The output folder cannot be made: a file stands in its place.
    QFile blocker(file("engel"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome r = run({"--notify", "--out", file("engel/bildirim.xml")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("Hata: ")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("engel/bildirim.xml")));
    // A broken list leaves no file either.
    sql("DROP TABLE CIN");
    const Outcome broken = run({"--notify", "--out", file("bildirim.xml")});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_FALSE(QFile::exists(file("bildirim.xml")));
    // Bad arguments.
    EXPECT_EQ(run({"--notify", "--now", "dün"}).exitCode, 2);
    EXPECT_EQ(run({"--verify", file("yok.xml")}).exitCode, 2);
    EXPECT_EQ(run({"--bilinmeyen"}).exitCode, 2);
}

} // namespace
