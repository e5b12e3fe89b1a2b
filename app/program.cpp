#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "app/program.h"
#include "app/screen_flow.h"
#include "screens/fonts.h"
#include "tasks/generators.h"

namespace {

// Without a display Qt would abort with a page of plugin messages; one clear line is enough.
bool DisplayAvailable() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A termination signal must not drop a run under way: the handler only wakes the event loop
// through a socket, and the loop grades the run before the program ends.
int signalSocket[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

void EndGracefullyOnSignals(QApplication& app, TScreenFlow& flow) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) != 0) return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&flow] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalSocket[1], &byte, 1);
        flow.GradeRunUnderWay();
        QApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int RunProgram(int argc, char* argv[], const std::function<void(TScreenFlow&)>& beforeStart) {
    if (!DisplayAvailable()) {
        std::fputs("volmera: no display to open the test on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Volmera"));
    InstallFontSubstitutes();

    // The working directory at start-up holds the class lists and pictures and takes the files.
    const QString workDir = QDir::currentPath();
    ClockRandomSource random;
    SystemClock clock;
    SystemHostInfo host;
    FileAppender files(workDir);
    // A block that a killed program left half-written in the results log or "Protokol" is
    // finished before anything new is written after it.
    files.FinishUnfinished();
    const TPlatform platform{random, clock, host, files};
    const TTaskBank bank = BuildTaskBank();

    TScreenFlow flow(platform, bank, workDir, QGuiApplication::primaryScreen()->geometry());
    EndGracefullyOnSignals(app, flow);
    // A desktop logout, or any other way the program is asked to end, grades a run under way.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&flow](QSessionManager&) { flow.GradeRunUnderWay(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&flow] { flow.GradeRunUnderWay(); });
    if (beforeStart) beforeStart(flow);
    flow.Start();
    return QApplication::exec();
}
