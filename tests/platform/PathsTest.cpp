/*
 * Tests path handling. homePath joins a name onto the home folder with slashes and takes each
 * existing part's letter case from disk. resolveHomeFolder picks the home from --home, then
 * TAVIO_HOME, then a default, and ensureFolder makes nested folders. EnvVar and HomeGuard put the
 * variable and the process home folder back when their scope ends.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavio;

namespace {

// Sets or clears an environment variable for a scope.
class EnvVar {
public:
    // Records whether the variable was set as well as its value, so the destructor can tell unset
    // from set-to-empty; a null value unsets it.
    EnvVar(const char* name, const char* value) : m_name(name) {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvVar() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Keeps the process home folder as it was.
class HomeGuard {
public:
    HomeGuard() : m_old(homeFolder()) {}
    ~HomeGuard() { setHomeFolder(m_old); }

private:
    QString m_old;
};

// Makes any missing parent folders and an empty file; a failed ASSERT_TRUE returns only from this
// helper.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Paths, NamesResolveToTheLetterCaseOnDisk) {
    QTemporaryDir tmp;
    const QString home = QDir(tmp.path()).canonicalPath();
    touch(home + "/db/kestrom.DB");
    touch(home + "/Çıktılar/Şablon.txt");
    touch(home + "/XMLPolis/.keep");
    HomeGuard guard;
    setHomeFolder(home);

    // Existing parts take the case on disk and missing parts keep the asked case. Repeated
    // separators collapse, '..' is resolved, and an empty name gives the home folder itself.
    const std::pair<const char*, const char*> cases[] = {
        {"DB\\KESTROM.db", "/db/kestrom.DB"},
        {"db/kestrom.DB", "/db/kestrom.DB"},
        {"Db//Kestrom.Db", "/db/kestrom.DB"},
        {"DB\\yeni.db", "/db/yeni.db"},                // missing file kept as asked
        {"YOK\\Alt\\Dosya.txt", "/YOK/Alt/Dosya.txt"}, // missing folder kept as asked
        {"xmlpolis\\", "/XMLPolis/"},                  // a folder asked with a trailing separator
        {"ÇIKTILAR\\ŞABLON.TXT", "/Çıktılar/Şablon.txt"},
        {"çıktılar/şablon.txt", "/Çıktılar/Şablon.txt"},
        {"DB\\..\\XMLPOLIS", "/XMLPolis"},
        {"", ""},
    };
    for (const auto& [asked, expected] : cases) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(homePath(QString::fromUtf8(asked)), home + QString::fromUtf8(expected));
    }
    // An absolute path under the home folder is accepted too, with either separator.
    EXPECT_EQ(resolvePathCase(home + "/DB/KESTROM.DB"), home + "/db/kestrom.DB");
    EXPECT_EQ(resolvePathCase(home + "\\DB\\KESTROM.DB"), home + "/db/kestrom.DB");
    EXPECT_EQ(homePath(home + "/DB/KESTROM.DB"), home + "/db/kestrom.DB");
}

TEST(Paths, ExactNameWinsOverOtherLetterCase) {
    QTemporaryDir tmp;
    const QString home = QDir(tmp.path()).canonicalPath();
    touch(home + "/Tnm/a.tnm");
    touch(home + "/TNM/b.tnm");
    // The two folders differ only in case, so the part spelled exactly as asked wins over the
    // other match.
    EXPECT_EQ(resolvePathCase(home + "/TNM/B.TNM"), home + "/TNM/b.tnm");
    EXPECT_EQ(resolvePathCase(home + "/Tnm/A.TNM"), home + "/Tnm/a.tnm");
}

TEST(Paths, HomeFolderPrecedence) {
    const QString cwd = QDir::currentPath();
    // Results are cleaned of trailing separators, '.' and '..'. A relative --home is taken from
    // the current folder, --home with no value is skipped, and nothing after -- is read as an
    // option.
    struct Case {
        const char* name;
        QStringList args;
        const char* env; // nullptr: not set
        QString expected;
    } cases[] = {
        {"--home over TAVIO_HOME", {"tavio-pdkb", "--home", "/srv/otel/"}, "/env/home", "/srv/otel"},
        {"--home=", {"tavio-pdkb", "--home=/srv/./otel//x/.."}, "/env/home", "/srv/otel"},
        {"relative --home", {"tavio-pdkb", "--home", "otel"}, nullptr, cwd + "/otel"},
        {"TAVIO_HOME over default", {"tavio-pdkb", "KESTROM.db"}, "/env/home/", "/env/home"},
        {"--home without a folder", {"tavio-pdkb", "--home"}, "/env/home", "/env/home"},
        {"empty TAVIO_HOME", {"tavio-pdkb"}, "", QDir::homePath() + "/.local/share/TavioPDKB"},
        {"default", {}, nullptr, QDir::homePath() + "/.local/share/TavioPDKB"},
        {"after --",
         {"tavio-pdkb", "--", "--home", "/x"},
         nullptr,
         QDir::homePath() + "/.local/share/TavioPDKB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar env("TAVIO_HOME", c.env);
        EXPECT_EQ(resolveHomeFolder(c.args), c.expected);
    }
}

TEST(Paths, ProcessHomeFolder) {
    HomeGuard guard;
    setHomeFolder("/srv/otel/");
    EXPECT_EQ(homeFolder(), "/srv/otel");
    EXPECT_EQ(homePath("DB\\KESTROM.db"), "/srv/otel/DB/KESTROM.db");
}

TEST(Paths, EnsureFolder) {
    QTemporaryDir tmp;
    EXPECT_TRUE(ensureFolder(tmp.filePath("a/b/c")));
    EXPECT_TRUE(QFileInfo(tmp.filePath("a/b/c")).isDir());
    EXPECT_TRUE(ensureFolder(tmp.filePath("a/b/c")));
    touch(tmp.filePath("file"));
    // A folder that already exists counts as success; a file standing where a parent folder must
    // go gives false.
    EXPECT_FALSE(ensureFolder(tmp.filePath("file/sub")));
}
