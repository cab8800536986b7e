/*
 * Starts the program from its command line: parses it, fixes and prepares the home folder, then
 * either hands a batch job to runBatch under a core or offscreen GUI application, or opens the
 * front desk under a QApplication. The desktop run starts the database session, shows the main
 * window and waits in the event loop, which SIGTERM and SIGINT end through a socket pair.
 * TAVIO_SCREENSHOT makes that run save a picture of the login dialog and exit. Exit codes: 2 for a
 * bad command line, 3 without a display, 4 for a failed picture, 1 for no database or an Error
 * thrown from either run.
 */
#include "app/App.h"

#include "app/BatchModes.h"
#include "app/CommandLine.h"
#include "app/FrontDesk.h"
#include "app/Wiring.h"
#include "framework/reportscreens/ExcelExport.h"
#include "framework/session/TFSDM.h"
#include "hotel/TFCin.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/QtInteraction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace tavio {

namespace {

// A signal handler cannot touch Qt safely, so it only writes one byte to one end of a socket pair;
// a QSocketNotifier on the other end wakes the event loop, which then exits with 0.
class SignalQuit {
public:
    SignalQuit() {
        // When the pair cannot be made, no handler is installed and both signals keep their
        // default action.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_fds) != 0) return;
        m_notifier = std::make_unique<QSocketNotifier>(s_fds[1], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] {
            char c;
            if (::read(s_fds[1], &c, 1) > 0) QCoreApplication::exit(0);
        });
        struct sigaction sa = {};
        sa.sa_handler = &SignalQuit::onSignal;
        sigemptyset(&sa.sa_mask);
        // SA_RESTART lets system calls interrupted by the signal resume instead of failing with
        // EINTR.
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }
    // Default handling comes back before the sockets close, so a late signal never writes to a
    // closed descriptor.
    ~SignalQuit() {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        m_notifier.reset();
        if (s_fds[0] >= 0) {
            ::close(s_fds[0]);
            ::close(s_fds[1]);
            s_fds[0] = s_fds[1] = -1;
        }
    }

private:
    // The write's result is ignored: a handler has nothing useful to do when it fails.
    static void onSignal(int) {
        const char c = 1;
        [[maybe_unused]] const auto n = ::write(s_fds[0], &c, 1);
    }
    // Static because a handler gets no object pointer; this makes one live instance the only
    // meaningful one.
    static inline int s_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// TAVIO_SCREENSHOT=FILE: once the login dialog is on the screen, the main window with the dialog
// over it is saved as a PNG and the program ends (used by dev/screenshot).
class LoginScreenshot : public QObject {
public:
    // Installed on the whole application, the filter sees the events of every object.
    explicit LoginScreenshot(QString path) : m_path(std::move(path)) { qApp->installEventFilter(this); }
    bool failed() const { return m_failed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // m_taken limits the picture to the first time FLogin is shown.
        if (event->type() == QEvent::Show && !m_taken && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("FLogin")) {
            m_taken = true;
            // The QPointer turns null if the dialog is deleted during the 800 ms wait, and take()
            // then reports failure.
            QTimer::singleShot(800, this, [this, login = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
                take(login);
            });
        }
        // Returning false passes every event on unchanged.
        return false;
    }

private:
    void take(QWidget* login) {
        QWidget* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FMain") && w->isVisible()) main = w;
        if (!main || !login) {
            printErr(QStringLiteral("Ekran görüntüsü alınamadı: pencereler bulunamadı."));
            m_failed = true;
        } else {
            // Without a window manager the windows have no title bars: each gets a drawn one, so
            // the picture shows the captions too.
            const int bar = 26;
            // Each window is moved down by the drawn bar; for a main window at (0,0) of 800x600
            // with bar 26, mainRect is (0,26) 800x600 and the canvas starts at (0,0), so its title
            // bar fits above it.
            const QRect mainRect(main->mapToGlobal(QPoint(0, 0)) + QPoint(0, bar), main->size());
            const QRect loginRect(login->mapToGlobal(QPoint(0, 0)) + QPoint(0, bar), login->size());
            // The login rectangle is widened by one pixel on each side so its frame line fits on
            // the canvas.
            const QRect all = mainRect.adjusted(0, -bar, 0, 0).united(loginRect.adjusted(-1, -bar - 1, 1, 1));
            QPixmap canvas(all.size());
            canvas.fill(Qt::darkGray);
            {
                QPainter p(&canvas);
                const auto window = [&](QWidget* w, const QRect& r) {
                    const QRect at = r.translated(-all.topLeft());
                    const QRect title(at.left(), at.top() - bar, at.width(), bar);
                    p.fillRect(title, QColor(0x2f, 0x4f, 0x7f));
                    p.setPen(Qt::white);
                    QFont f = w->font();
                    f.setBold(true);
                    p.setFont(f);
                    p.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                               w == main ? w->windowTitle() + QStringLiteral(" — ") +
                                               QApplication::applicationDisplayName()
                                         : w->windowTitle());
                    // grab() paints the widget itself, so the picture does not depend on what a
                    // screen shows.
                    p.drawPixmap(at.topLeft(), w->grab());
                    p.setPen(QPen(Qt::black, 1));
                    p.drawRect(
                        QRect(title.topLeft() - QPoint(1, 1), QSize(at.width() + 1, at.height() + bar + 1)));
                };
                window(main, mainRect);
                window(login, loginRect);
            }
            if (!canvas.save(m_path, "PNG")) {
                printErr(QStringLiteral("Ekran görüntüsü kaydedilemedi: ") + m_path);
                m_failed = true;
            } else {
                printOut(QStringLiteral("Ekran görüntüsü: ") + m_path);
            }
        }
        // The loop ends whether or not the picture was saved; failed() turns the failure into exit
        // code 4.
        QCoreApplication::exit(0);
    }

    QString m_path;
    bool m_taken = false;
    bool m_failed = false;
};

// True when Qt can find a screen: a platform is named, or an X or Wayland display is set.
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Any platform other than xcb, offscreen for example, counts as a screen; xcb needs DISPLAY,
    // and WAYLAND_DISPLAY counts only when no platform is named.
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;
    return !qgetenv("DISPLAY").isEmpty() || (platform.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty());
}

int runDesktop(int& argc, char** argv, const CommandLine& cl) {
    if (!displayAvailable()) {
        printErr(QStringLiteral(
            "Ekran bulunamadı: program bir masaüstü oturumunda açılmalıdır (DISPLAY tanımlı değil).\n"
            "Ekransız denemek için QT_QPA_PLATFORM=offscreen verin; toplu işler için --help."));
        return 3;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavio Polis Kimlik Bildirimi"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavio Polis Kimlik Bildirimi"));
    // The menu entry and the icon theme's icon of an installed program (tavio-pdkb.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("tavio-pdkb"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tavio-pdkb")));
    installTurkishTranslations(app);
    QtInteraction ui;
    ScopedInteraction scope(ui);
    // Made after the QApplication, because a QSocketNotifier needs the application's event
    // dispatcher.
    SignalQuit signalQuit;

    TFSDM sdm;
    wireSession(sdm);
    sdm.start(cl.databaseArgs);
    if (!sdm.ConnectionReady) {
        sdm.ShowError(QStringLiteral("Veri tabanı seçilmedi; program kapanıyor."));
        return 1;
    }
    FrontDesk desk(sdm);
    TFCin& main = desk.mainWindow();
    // Made before the event loop starts, so the filter is already watching when the login dialog
    // appears.
    std::unique_ptr<LoginScreenshot> screenshot;
    if (const QString shot = qEnvironmentVariable("TAVIO_SCREENSHOT"); !shot.isEmpty())
        screenshot = std::make_unique<LoginScreenshot>(shot);
    main.show();
    const int rc = QApplication::exec();
    // Runs after exec() returns, once no window can use the session any more.
    unwireSession(sdm);
    return screenshot && screenshot->failed() ? 4 : rc;
}

} // namespace

int runProgram(int argc, char** argv) {
    QStringList args;
    // argv[0], the program's own name, is skipped.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = parseCommandLine(args);
    if (!cl.error.isEmpty()) {
        printErr(cl.error);
        printErr(usageText());
        return 2;
    }
    QStringList homeArgs;
    if (!cl.home.isEmpty()) homeArgs << QStringLiteral("--home") << cl.home;
    // The home folder is fixed before any step below reads or writes files under it.
    const QString home = resolveHomeFolder(homeArgs);
    ensureFolder(home);
    setHomeFolder(home);
    wireProgram();
    // What an export killed half-way left behind (guests' data) goes at once.
    RemoveSpreadsheetLeftovers(homePath(QStringLiteral("Excel")));
    // Identity data left readable by others by an older installation or a copy is closed at once.
    for (const QString& path : tightenHomeFolder())
        printErr(QStringLiteral("Yalnız sahibinin erişebileceği hale getirildi: ") + path);
    try {
        if (cl.batch()) {
            // Designed reports lay out text, which needs the GUI application (without a screen).
            std::unique_ptr<QCoreApplication> app;
            // Only report runs get the GUI application, with the offscreen platform unless one is
            // already named.
            if (!cl.report.isEmpty()) {
                if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
                app = std::make_unique<QGuiApplication>(argc, argv);
            } else {
                app = std::make_unique<QCoreApplication>(argc, argv);
            }
            QCoreApplication::setApplicationName(QStringLiteral("Tavio Polis Kimlik Bildirimi"));
            // The application object lives until this return, so it outlasts the whole batch job.
            return runBatch(cl);
        }
        return runDesktop(argc, argv, cl);
    } catch (const Error& e) {
        // Errors from either run end here with exit code 1; other exceptions pass through.
        printErr(QStringLiteral("Hata: ") + e.message());
        return 1;
    }
}

} // namespace tavio
