/*
 * Runs command-line tools and returns their standard output to tests: pdfinfo for a page count,
 * pdftotext for one page's text, and python3 for a snippet. When a tool takes more than 60 seconds
 * or exits non-zero, a non-fatal test failure is added and an empty string is returned.
 */
#include "ReportFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tavio::test {

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

int pdfPageCount(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Empty output from a failed pdfinfo has no match, so the result is -1.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageText(const QString& pdf, int page) {
    // Setting -f and -l to the same page limits output to that one page, and "-" sends the text to
    // standard output.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-")});
}

QString runPython(const QString& snippet, const QString& path) {
    return run(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("path = r'''") + path + QStringLiteral("'''\n") + snippet});
}

} // namespace tavio::test
