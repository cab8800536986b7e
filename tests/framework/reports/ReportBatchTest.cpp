// Designed list reports and spreadsheets written by the program in batch mode.
#include "ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test runs the built program as a separate process, pointed at its own temporary home, which
// is deleted with the fixture.
class ReportBatch : public ::testing::Test {
protected:
    // Waits up to 120000 ms, two minutes; standard error is kept only when asked for, and the exit
    // code is the result.
    int run(const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), QStringList{QStringLiteral("--home"), home.path()} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }
    QTemporaryDir home;
};

TEST_F(ReportBatch, PdfAndSpreadsheetOfAListTemplate) {
    // --init-db creates the database under the home first; the test then opens DB/KESTROM.db
    // directly to add its own table.
    ASSERT_EQ(run({QStringLiteral("--init-db")}), 0);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reportbatch"));
        db.setDatabaseName(file(QStringLiteral("DB/KESTROM.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TB (ODA NVARCHAR(5), TUTAR FLOAT)")));
        // 120 rows: ODA runs from '101' to '220' and TUTAR from 1 to 120, whose sum is 120 × 121 /
        // 2 = 7260.
        for (int i = 1; i <= 120; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TB VALUES ('%1', %2)").arg(100 + i).arg(i)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reportbatch"));
    QDir().mkpath(file(QStringLiteral("Tsr")));
    QFile t(file(QStringLiteral("Tsr/ODA.LST")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The template uses CRLF line ends and holds a title, column heads and a braced line carrying
    // the row fields ODA and $TUTAR.
    t.write("Kestrom\r\n\r\n          ODA LISTESI\r\n\r\n Oda     Tutar\r\n ------- ----------\r\n{[ODA  ] "
            "[$TUTAR  ]}\r\n>>>>>>>>>\r\n");
    t.close();

    QString err;
    const QString pdf = file(QStringLiteral("oda.pdf"));
    ASSERT_EQ(run({QStringLiteral("--report"), QStringLiteral("ODA.LST"), QStringLiteral("--out"), pdf,
                   QStringLiteral("--sql"), QStringLiteral("SELECT * FROM TB ORDER BY ODA")},
                  &err),
              0)
        << err.toStdString();
    // The 120 rows run to three pages, and the total is printed with a comma for decimals.
    EXPECT_EQ(tavio::test::pdfPageCount(pdf), 3);
    EXPECT_TRUE(tavio::test::pdfPageText(pdf, 1).contains(QStringLiteral("ODA LISTESI")));
    EXPECT_TRUE(tavio::test::pdfPageText(pdf, 3).contains(QStringLiteral("7260,00"))); // 1 + ... + 120

    const QString xlsx = file(QStringLiteral("oda.xlsx"));
    ASSERT_EQ(run({QStringLiteral("--report"), QStringLiteral("ODA.LST"), QStringLiteral("--out"), xlsx,
                   QStringLiteral("--sql"), QStringLiteral("SELECT * FROM TB ORDER BY ODA")},
                  &err),
              0)
        << err.toStdString();
    // Rows 3 and 5 hold the title and the column heads. The 120 rows start at row 6 and end at row
    // 125, whose TUTAR is 120.
    const QString out = tavio::test::runPython(
        QStringLiteral("import openpyxl\nws = openpyxl.load_workbook(path).active\nprint(ws.title, '|', "
                       "ws['A3'].value, '|', ws['A5'].value, ws['B5'].value, ws['B125'].value)"),
        xlsx);
    // Headed as the printed list: its title and its column titles.
    EXPECT_EQ(out.trimmed(), QStringLiteral("ODA LISTESI | ODA LISTESI | Oda Tutar 120"))
        << out.toStdString();

    // A missing template says so and writes nothing.
    EXPECT_NE(
        run({QStringLiteral("--report"), QStringLiteral("YOK.LST"), QStringLiteral("--out"),
             file(QStringLiteral("y.pdf")), QStringLiteral("--sql"), QStringLiteral("SELECT * FROM TB")},
            &err),
        0);
    EXPECT_TRUE(err.contains(QStringLiteral("Form Dosyasi Bulunamadi"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("y.pdf"))));
}

} // namespace
