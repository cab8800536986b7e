/*
 * Sets up each report test with a started session, an RT table of text, number, money and date
 * columns, and a dataset named tDBG. A test can then write a template under the home folder's Tsr
 * directory, open a statement into that dataset, and run the template into out.txt to get the
 * file's lines back.
 */
#include "reports/ReportFixture.h"

#include "framework/reports/Cp1254Lines.h"
#include "framework/reportscreens/TextReport.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace tavio::test {

void ReportFixture::SetUp() {
    SessionFixture::SetUp();
    startSession();
    exec(QStringLiteral("CREATE TABLE RT (NO INT, G NVARCHAR(5), S NVARCHAR(5), AD NVARCHAR(20), ADET INT, "
                        "TUTAR FLOAT, BORC MONEY, ALACAK MONEY, GSAATI DATETIME)"));
    list = std::make_unique<TDDSet>();
    list->setObjectName(QStringLiteral("tDBG"));
}

void ReportFixture::writeTemplate(const QString& name, const QStringList& lines) {
    ensureFolder(homePath(QStringLiteral("Tsr")));
    ASSERT_TRUE(WriteCp1254Lines(homePath(QStringLiteral("Tsr/") + name), lines));
}

TDDSet& ReportFixture::open(const QString& sql) {
    // Closing first lets the same dataset run a new statement on each call.
    list->close();
    list->commandText = sql;
    list->open();
    return *list;
}

QStringList ReportFixture::run(const QString& name, const QStringList& templ, const QString& sql) {
    writeTemplate(name, templ);
    open(sql);
    sdm->DefaultOutputKind = 3;
    TextReportOptions options;
    options.outputFile = path(QStringLiteral("out.txt"));
    // A fixed clock keeps time tokens such as BUSAAT the same on every run.
    options.clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)); };
    QFile::remove(options.outputFile);
    EXPECT_TRUE(RunTextReport(name, list.get(), list.get(), {}, options));
    QFile f(options.outputFile);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no output>")};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    // The file ends in CRLF, so splitting leaves one empty last item, which is removed next.
    QStringList lines = fromCp1254(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

} // namespace tavio::test
