#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/program_end.h"
#include "app/screen_flow.h"
#include "platform/append_service.h"
#include "platform/helper_append.h"
#include "screens/fonts.h"
#include "tasks/generators.h"

namespace {

// Without a display Qt would abort with a page of plugin messages; one clear line is enough.
// Only X11 and Wayland name their display in the environment; Windows always has its desktop.
bool DisplayAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace

int RunProgram(int argc, char* argv[], const std::function<void(TScreenFlow&)>& beforeStart) {
    if (!DisplayAvailable()) {
        std::fputs("volmera: no display to open the test on (DISPLAY is not set)\n", stderr);
        return 1;
    }
#ifdef SIGXFSZ
    // A results file that may grow no more (a disk quota, a file size limit) makes its write fail,
    // and the appender cuts it back and tells the teacher; left to itself, the signal would end
    // the program with the pupil's run.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Volmera"));
    // The desktop (a Wayland dock, a task bar) finds the menu entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("volmera"));
    InstallFontSubstitutes();

    // The working directory at start-up holds the class lists and pictures and takes the files.
    const QString workDir = QDir::currentPath();
    ClockRandomSource random;
    SystemClock clock;
    SystemHostInfo host;
    // In a folder the results service serves, the results go in through it (by its messenger,
    // the results helper), so that a pupil's account, which may not write the folder, can still
    // add its run; elsewhere (a folder of one's own, the tests) the program appends itself.
    const QString messenger =
        HelperAppender::InstalledHelper(QCoreApplication::applicationDirPath());
    const QString helper =
        !messenger.isEmpty() && IsServedFolder(workDir, ReadServedFolders(ServedFoldersFile()))
            ? messenger
            : QString();
    std::unique_ptr<TextAppender> appender;
    // A block that a killed program left half-written in the results log or "Protokol" is
    // finished before anything new is written after it.
    if (!helper.isEmpty()) {
        auto through =
            std::make_unique<HelperAppender>(workDir, helper, LogFileNameFor(host.NetworkName()));
        through->FinishUnfinished();
        appender = std::move(through);
    } else {
        auto direct = std::make_unique<FileAppender>(workDir);
        direct->FinishUnfinished();
        appender = std::move(direct);
    }
    TextAppender& files = *appender;
    const TPlatform platform{random, clock, host, files};
    const TTaskBank bank = BuildTaskBank();

    TScreenFlow flow(platform, bank, workDir, QGuiApplication::primaryScreen()->geometry());
    // However the program is ended, a run under way is graded and its protocol filed.
    TProgramEnd end(flow, files);
    end.Watch(app);
    if (beforeStart) beforeStart(flow);
    flow.Start();
    return QApplication::exec();
}
