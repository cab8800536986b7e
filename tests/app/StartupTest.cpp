// The program as a whole, run as its own process.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The path comes from the TAVIO_PDKB_BINARY macro set at build time; SetUp skips every test when
// no file is there.
QString program() { return QStringLiteral(TAVIO_PDKB_BINARY); }

// exitCode stays -1 when the run timed out or did not end normally.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

ProgramRun run(const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program(), args);
    ProgramRun r;
    // Waits at most 120000 ms; on timeout the process is killed and reaped and the test gets a
    // failure, and the result keeps exitCode -1 with empty output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "program did not end";
        return r;
    }
    // A crash is reported as -1, so a crashed run never matches an expected code such as 0 or 3.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(program())) GTEST_SKIP() << "program not built next to the tests";
        ASSERT_TRUE(home.isValid());
        env = QProcessEnvironment::systemEnvironment();
        // The inherited TAVIO_HOME is dropped; each run names its home only with --home.
        env.remove(QStringLiteral("TAVIO_HOME"));
    }
    QTemporaryDir home;
    QProcessEnvironment env;
};

TEST_F(Startup, ShowsMainWindowAndLoginOnAScreen) {
    // A batch run first builds the database with --demo 3 while no screen variables are set; only
    // then are the offscreen platform and the screenshot path added for the windowed run.
    const ProgramRun init = run({"--home", home.path(), "--init-db", "--demo", "3"}, env);
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QString shot = home.filePath(QStringLiteral("ekran.png"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAVIO_SCREENSHOT"), shot);
    const ProgramRun r = run({"--home", home.path()}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A null image means no readable file appeared at the path given in TAVIO_SCREENSHOT.
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The main window with its default size, a title strip above it.
    EXPECT_GE(image.width(), 1100);
    EXPECT_GE(image.height(), 720);
}

TEST_F(Startup, WithoutDisplayExplainsInTurkishAndFails) {
    // All three display routes are removed, so the windowed run finds no screen and must end with
    // code 3 and the Turkish message on stderr.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    const ProgramRun r = run({"--home", home.path()}, env);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Ekran bulunamadı"))) << r.err.toStdString();
    // Batch modes need no screen.
    const ProgramRun help = run({"--help"}, env);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Kullanım"))) << help.out.toStdString();
    const ProgramRun init = run({"--home", home.path(), "--init-db"}, env);
    EXPECT_EQ(init.exitCode, 0) << init.err.toStdString();
    // --init-db without a screen still leaves the embedded database at DB/KESTROM.db under the
    // home.
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("DB/KESTROM.db"))));
}

TEST_F(Startup, PrintsTheProjectVersion) {
    const ProgramRun r = run({"--home", home.path(), "--version"}, env);
    EXPECT_EQ(r.exitCode, 0);
    // The expected line is built by literal concatenation with the TAVIO_PROJECT_VERSION macro:
    // the name, a space, the build's version and a newline.
    EXPECT_EQ(r.out.toStdString(), "tavio-pdkb " TAVIO_PROJECT_VERSION "\n");
}

} // namespace
