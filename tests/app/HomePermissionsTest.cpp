// A home folder made with a permissive umask: the program makes what holds identity data
// owner-only when it starts, says which paths it changed, and says nothing the next time.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// lstat reads a symlink's own mode rather than its target's, and the 0777 mask keeps only the
// permission bits. The zeroed stat gives 0 for a path that cannot be read.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

TEST(HomePermissions, IdentityDataIsMadeOwnerOnlyAtStartAndTheRestIsLeftAlone) {
    QTemporaryDir home, outside;
    ASSERT_TRUE(home.isValid() && outside.isValid());
    // Creates the parent folders, writes one byte, and then sets the mode explicitly, so the
    // starting mode does not depend on the test's umask.
    const auto put = [](const QString& path, mode_t mode) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    const QString h = home.path() + u'/';
    const QStringList tightened = {"Database.Ini",
                                   "DB/KESTROM.db",
                                   "DB/KESTROM.db-wal",
                                   "DB/KESTROM.db-shm",
                                   "XMLPolis/46000.xml",
                                   "XMLPolis/eski/45000.xml",
                                   "Yedek/KESTROM_2026.db",
                                   "Errors/ErrorLog.Txt",
                                   "Excel/Misafir Listesi.xlsx",
                                   "Actions/SQL"};
    for (const QString& f : tightened)
        put(h + f, 0644);
    // The Tsr file and the file outside home are controls that must still be 0644 after the run.
    put(h + "Tsr/MISAFIR.Tsr", 0644);
    put(outside.path() + "/hedef.txt", 0644);
    // The link inside XMLPolis points outside home. If the program followed it, hedef.txt would
    // lose its 0644.
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path() + "/hedef.txt").constData(),
                        QFile::encodeName(h + "XMLPolis/bag.xml").constData()),
              0);
    // Tsr is opened to 0755 too, so the later check that it stays 0755 proves the program left it
    // alone.
    for (const char* folder :
         {"DB", "XMLPolis", "XMLPolis/eski", "Yedek", "Errors", "Excel", "Actions", "Tsr"})
        ::chmod(QFile::encodeName(h + folder).constData(), 0755);

    // Runs the binary on this home with --help and returns its standard error, where the program
    // names each path it changed.
    const auto run = [&] {
        QProcess p;
        p.start(QStringLiteral(TAVIO_PDKB_BINARY), {"--home", home.path(), "--help"});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardError());
    };
    // The first run must tighten each file to 0600 and name it. The second run at the end must
    // find nothing left to change and say nothing.
    const QString said = run();
    for (const QString& f : tightened) {
        EXPECT_EQ(modeOf(h + f), 0600u) << f.toStdString();
        EXPECT_TRUE(said.contains(h + f)) << f.toStdString();
    }
    // Every folder except Tsr must become owner-only (0700).
    for (const char* folder : {"DB", "XMLPolis", "XMLPolis/eski", "Yedek", "Errors", "Excel", "Actions"})
        EXPECT_EQ(modeOf(h + folder), 0700u) << folder;
    EXPECT_EQ(modeOf(h + "Tsr"), 0755u);
    EXPECT_EQ(modeOf(h + "Tsr/MISAFIR.Tsr"), 0644u);
    EXPECT_EQ(modeOf(outside.path() + "/hedef.txt"), 0644u) << "a link's target is not the program's";
    EXPECT_TRUE(run().isEmpty()) << "nothing to say when everything is right";
}

} // namespace
