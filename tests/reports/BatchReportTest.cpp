// The --report batch mode, run as the program's own process on a real home folder.
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavio;

namespace {

// Each test gets its own empty temporary home folder. SetUp builds the database by running the
// program with --init-db, fills it through a direct SQLite connection, and writes a report
// template into Tsr.
class BatchReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run({"--init-db"}).first, 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch"));
            db.setDatabaseName(file(QStringLiteral("DB/KESTROM.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The expected output's first line begins with this hotel name, placed under the
            // template's [UNVAN1] field.
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO OTEL (OTEL) VALUES ('Çınar Otel')")));
            // This stored date is expected under [BUGUN] as 10.12.2026, while the clock under
            // [>BUSAAT] comes from --now.
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PTARIH SET TARIH='2026-12-10'")));
            // RT exists only as data for the tests' --sql queries.
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE RT (AD NVARCHAR(20), ADET INT)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RT VALUES ('Şükrü', 2), ('İpek', 3)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("batch"));
        QDir(home.path()).mkpath(QStringLiteral("Tsr"));
        QFile t(file(QStringLiteral("Tsr/liste.lst")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The template is stored as Windows-1254 with CRLF line endings. The expected output shows
        // the braced line repeated once per row, and the [+ADET] column totalled below a =====
        // line.
        t.write(toCp1254(u"[UNVAN1    ] [BUGUN   ] [>BUSAAT ]\r\nAd\r\n--\r\n{[AD    ] [+ADET]}\r\n"));
    }
    // Starts the built program with --home set to the temporary folder and waits up to two
    // minutes. EXPECT is used rather than ASSERT because gtest allows ASSERT only in functions
    // that return void. Returns the exit code and standard error read as UTF-8.
    std::pair<int, QString> run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
    // Joins a relative name onto the temporary home folder.
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }
    QTemporaryDir home;
};

TEST_F(BatchReport, WritesWindows1254LinesWithCrLf) {
    // The template is named LISTE.LST although the file on disk is liste.lst, and the test still
    // expects success. ORDER BY ADET puts Şükrü (2) before İpek (3). A fixed --now keeps the clock
    // column stable.
    const auto [code, err] = run({"--report", "LISTE.LST", "--out", file("out.txt"), "--sql",
                                  "SELECT * FROM RT ORDER BY ADET", "--now", "2026-12-13 08:07:06"});
    ASSERT_EQ(code, 0) << err.toStdString();
    QFile f(file("out.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The total is 2 + 3 = 5. "Listelenen 2" counts the two rows. Every line, the last one
    // included, ends in CRLF.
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

// Report outputs carry guests' data: the owner's alone whatever the umask, an old file replaced
// in one step, and what a killed spreadsheet export left behind removed at the start.
TEST_F(BatchReport, OutputsAreOwnerOnlyAndLeftoversGo) {
    QDir(home.path()).mkpath(QStringLiteral("Excel"));
    const QString leftover = file(QStringLiteral("Excel/Liste.xlsx.4242.part"));
    for (const QString& p : {leftover, file(QStringLiteral("out.xlsx"))}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0644), 0);
    }
    // Returns the permission bits, or 0 when stat fails, so a missing output file also fails the
    // 0600 check.
    const auto mode = [&](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(file(p)).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    const mode_t old = ::umask(0);
    // One run each for the text, PDF and spreadsheet writers.
    for (const char* out : {"out.txt", "out.pdf", "out.xlsx"}) {
        const auto [code, err] = run(
            {"--report", "LISTE.LST", "--out", file(QString::fromLatin1(out)), "--sql", "SELECT * FROM RT"});
        EXPECT_EQ(code, 0) << out << ": " << err.toStdString();
        EXPECT_EQ(mode(QString::fromLatin1(out)), 0600u) << out;
    }
    ::umask(old);
    QFile xlsx(file(QStringLiteral("out.xlsx")));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and zip archives begin with "PK".
    EXPECT_TRUE(xlsx.readAll().startsWith("PK")); // the new spreadsheet, not the old bytes
    EXPECT_FALSE(QFile::exists(leftover));
    // entryList looks only at the home folder itself, not at its subfolders.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

// Three cases: a missing template, a query that fails, and a query that lacks a field the template
// names.
TEST_F(BatchReport, FailuresSayWhyAndWriteNothing) {
    const struct {
        QStringList args;
        const char16_t* message;
    } cases[] = {
        {{"--report", "Yok.Lst", "--out", file("x.txt")}, u"Tsr/Yok.Lst Form Dosyasi Bulunamadi"},
        {{"--report", "liste.lst", "--out", file("x.txt"), "--sql", "SELECT * FROM YOKTABLO"},
         u"Sorgu Çalışmadı : "},
        {{"--report", "liste.lst", "--out", file("x.txt"), "--sql", "SELECT AD AS BASKA FROM RT"},
         u"AD isimli alan hatali"},
    };
    for (const auto& c : cases) {
        const auto [code, err] = run(c.args);
        EXPECT_NE(code, 0);
        EXPECT_TRUE(err.contains(QString::fromUtf16(c.message))) << err.toStdString();
        // Every case uses the same x.txt, so an output left behind by one case would also fail
        // every case after it.
        EXPECT_FALSE(QFile::exists(file("x.txt")));
    }
}

} // namespace
