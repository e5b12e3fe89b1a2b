#include "app/program_end.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

#include "app/screen_flow.h"
#include "platform/text_append.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

// The one ending that is watched: exit() from inside the platform reaches it only through here.
TProgramEnd* watched = nullptr;

void SettleAtExit() {
    if (watched != nullptr) watched->Settle();
}

#ifdef Q_OS_UNIX
// A termination signal must not drop a run under way: the handler only wakes the event loop
// through a socket, and the loop settles the run before the program ends.
int signalSocket[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

void EndOnSignals(QObject* watching, TProgramEnd& end) {
    if (signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) != 0) return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, watching);
    QObject::connect(notifier, &QSocketNotifier::activated, watching, [&end] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalSocket[1], &byte, 1);
        end.Settle();
        QApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

TProgramEnd::TProgramEnd(TScreenFlow& flow, TextAppender& files)
    : flow_(flow), files_(files), watching_(std::make_unique<QObject>()) {}

TProgramEnd::~TProgramEnd() {
    if (watched == this) watched = nullptr;
}

void TProgramEnd::Watch(QApplication& app) {
#ifdef Q_OS_UNIX
    EndOnSignals(watching_.get(), *this);
#endif
    // The end of the desktop session. On Windows it is the only warning a windowed program gets:
    // Qt answers WM_QUERYENDSESSION with this request, and after WM_ENDSESSION the system ends
    // the process without a return to the event loop, so the run is graded and filed here. Under
    // X11 the session manager sends the same request before the logout.
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&app, &QGuiApplication::commitDataRequest, watching_.get(),
                     [this](QSessionManager&) { SessionEnds(); });
#endif
    QObject::connect(&app, &QCoreApplication::aboutToQuit, watching_.get(), [this] { Settle(); });
    // When the display goes (the X server ends with the session), the platform calls exit()
    // from inside the event loop; the screens and files are all still there.
    static const bool registered = std::atexit(SettleAtExit) == 0;
    if (registered) watched = this;
}

void TProgramEnd::Settle() {
    flow_.SettleRun();
    if (!files_.FinishPending())
        std::fputs("volmera: a results line could not be written before the end\n", stderr);
    flow_.TellFailedWrites();
}
