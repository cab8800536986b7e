// The --report batch mode, run as the program's own process on a real home folder.
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

class BatchReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run({"--init-db"}).first, 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch"));
            db.setDatabaseName(file(QStringLiteral("DB/KESTROM.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Çınar Otel')")));
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PTARIH SET TARIH='2026-12-10'")));
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE RT (AD NVARCHAR(20), ADET INT)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RT VALUES ('Şükrü', 2), ('İpek', 3)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("batch"));
        QDir(home.path()).mkpath(QStringLiteral("Tsr"));
        QFile t(file(QStringLiteral("Tsr/liste.lst")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(toCp1254(u"[UNVAN1    ] [BUGUN   ] [>BUSAAT ]\r\nAd\r\n--\r\n{[AD    ] [+ADET]}\r\n"));
    }
    std::pair<int, QString> run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }
    QTemporaryDir home;
};

TEST_F(BatchReport, WritesWindows1254LinesWithCrLf) {
    const auto [code, err] = run({"--report", "LISTE.LST", "--out", file("out.txt"), "--sql",
                                  "SELECT * FROM RT ORDER BY ADET", "--now", "2026-12-13 08:07:06"});
    ASSERT_EQ(code, 0) << err.toStdString();
    QFile f(file("out.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = toCp1254(u"Çınar Otel   10.12.2026   08:07:06\r\n"
                                         u"Ad\r\n"
                                         u"--\r\n"
                                         u" Şükrü          2 \r\n"
                                         u" İpek           3 \r\n"
                                         u" =================\r\n"
                                         u"                5 \r\n"
                                         u" \r\n"
                                         u" _______________\r\n"
                                         u" Listelenen    2\r\n"
                                         u" \r\n");
    EXPECT_EQ(f.readAll(), expected);
}

TEST_F(BatchReport, FailuresSayWhyAndWriteNothing) {
    const struct {
        QStringList args;
        const char16_t* message;
    } cases[] = {
        {{"--report", "Yok.Lst", "--out", file("x.txt")}, u"Tsr/Yok.Lst Form Dosyasi Bulunamadi"},
        {{"--report", "liste.lst", "--out", file("x.txt"), "--sql", "SELECT * FROM YOKTABLO"},
         u"Query Calismadi : "},
        {{"--report", "liste.lst", "--out", file("x.txt"), "--sql", "SELECT AD AS BASKA FROM RT"},
         u"AD isimli alan hatali"},
    };
    for (const auto& c : cases) {
        const auto [code, err] = run(c.args);
        EXPECT_NE(code, 0);
        EXPECT_TRUE(err.contains(QString::fromUtf16(c.message))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(file("x.txt")));
    }
}

} // namespace
