// Province and district lists and their files.
#include "police/KpsLists.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavio::test {
namespace {

// Checks that KpsLists keeps a province list (Kod, Ad) and a district list (Kod, Ad, IlKod) in the
// order given, and saves them as tab-separated UTF-8 lines in Il.txt and Ilce.txt. load replaces
// the current lists and returns one warning per file with skipped lines, or an empty list when all
// is well. It finds a file even when the name's letter case differs, and a missing file reads as
// an empty list. A failed save throws and leaves no part files behind. readAll returns empty bytes
// when a file cannot be opened; writeAll stops the test when it cannot open one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Saved order is kept rather than sorted by code: 34 is written before 6. A name holding a tab and
// a newline loads back with a space for each, so neither can split a record.
TEST(KpsLists, SaveAndLoadKeepBothListsInOrder) {
    QTemporaryDir dir;
    KpsLists lists;
    lists.setProvinces({{34, QStringLiteral("İSTANBUL")}, {6, QStringLiteral("ANKARA")}});
    lists.setDistricts({{1421, QStringLiteral("KADIKÖY"), 34},
                        {1130, QStringLiteral("ÇANKAYA"), 6},
                        {1103, QStringLiteral("ADALAR"), 34},
                        {9, QStringLiteral("TAB\tLI\nAD"), 6}});
    lists.save(dir.path());
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Il.txt"))),
              QStringLiteral("34\tİSTANBUL\n6\tANKARA\n").toUtf8());

    KpsLists loaded;
    EXPECT_EQ(loaded.load(dir.path()), QStringList());
    ASSERT_EQ(loaded.provinces().size(), 2);
    EXPECT_EQ(loaded.provinces()[0].Kod, 34);
    EXPECT_EQ(loaded.provinces()[0].Ad, QStringLiteral("İSTANBUL"));
    ASSERT_EQ(loaded.districts().size(), 4);
    EXPECT_EQ(loaded.districts()[3].Ad, QStringLiteral("TAB LI AD"));

    // districtsOf filters by IlKod and keeps saved order: KADIKÖY comes before ADALAR. An unknown
    // code gives an empty list.
    const auto istanbul = loaded.districtsOf(34);
    ASSERT_EQ(istanbul.size(), 2);
    EXPECT_EQ(istanbul[0].Ad, QStringLiteral("KADIKÖY"));
    EXPECT_EQ(istanbul[1].Ad, QStringLiteral("ADALAR"));
    EXPECT_TRUE(loaded.districtsOf(1).isEmpty());
}

TEST(KpsLists, MissingFilesGiveEmptyListsAndBadLinesAreSkippedAndReported) {
    QTemporaryDir dir;
    KpsLists lists;
    lists.setProvinces({{1, QStringLiteral("ADANA")}});
    // Loading an empty folder clears the province set just before it and reports nothing.
    EXPECT_EQ(lists.load(dir.path()), QStringList());
    EXPECT_TRUE(lists.provinces().isEmpty());
    EXPECT_TRUE(lists.districts().isEmpty());

    // Of these lines, the CRLF line and the last line without a newline are read. The blank line
    // is skipped without a report. "x" (not a number) and "2" (no name) are the two lines counted
    // in the warning.
    writeAll(dir.filePath(QStringLiteral("IL.TXT")), "1\tADANA\r\n\r\nx\tBOZUK\n2\n6\tANKARA");
    writeAll(dir.filePath(QStringLiteral("Ilce.txt")), "1130\tÇANKAYA\t6\n");
    EXPECT_EQ(lists.load(dir.path()),
              QStringList(QStringLiteral("Il.txt dosyasında okunamayan 2 satır atlandı.")));
    ASSERT_EQ(lists.provinces().size(), 2);
    EXPECT_EQ(lists.provinces()[1].Ad, QStringLiteral("ANKARA"));
    EXPECT_EQ(lists.districtsOf(6).size(), 1);
}

TEST(KpsLists, FailedSaveThrowsAndLeavesNoPartFiles) {
    QTemporaryDir dir;
    // A folder where the district file should be cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Ilce.txt")));
    KpsLists lists;
    lists.setProvinces({{6, QStringLiteral("ANKARA")}});
    lists.setDistricts({{1130, QStringLiteral("ÇANKAYA"), 6}});
    try {
        lists.save(dir.path());
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Ilce.txt dosyası yazılamadı")))
            << e.message().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("Il.txt"), QStringLiteral("Ilce.txt")}));
}

} // namespace
} // namespace tavio::test
