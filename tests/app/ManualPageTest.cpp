// The manual pages, English and Turkish, describe the options --help prints and no others.
#include "app/CommandLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

QSet<QString> optionsIn(const QString& text) {
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : option.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// The page's text up to the end of its options (name, synopsis, description, options), with
// troff's "\-" read as "-"; later sections name other programs' options (systemctl --user).
QString pageOptionsPart(const QString& name) {
    QFile f(QStringLiteral(TAVIO_TESTS_DIR "/../dist/man/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no manual page " << name.toStdString();
        return {};
    }
    QString text = QString::fromUtf8(f.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    qsizetype at = 0;
    for (int section = 0; section < 5 && at >= 0; ++section)
        at = text.indexOf(QStringLiteral("\n.SH "), at + 1);
    return at < 0 ? text : text.left(at);
}

TEST(ManualPage, EachPageNamesExactlyTheOptionsOfHelp) {
    const QSet<QString> help = optionsIn(tavio::usageText());
    ASSERT_TRUE(help.contains(QStringLiteral("--install-timers")));
    for (const char* page : {"tavio-pdkb.1.in", "tavio-pdkb.tr.1.in"}) {
        const QSet<QString> described = optionsIn(pageOptionsPart(QString::fromLatin1(page)));
        EXPECT_EQ(sorted(help - described).join(u' ').toStdString(), "") << page << ": --help prints them";
        EXPECT_EQ(sorted(described - help).join(u' ').toStdString(), "") << page << ": --help lacks them";
    }
}

} // namespace
