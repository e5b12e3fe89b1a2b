// volmera-results: the teacher's journal over a folder where the test has run.

#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "journal/app/command_line.h"
#include "journal/app/reading_heap.h"
#include "journal/app/results_window.h"
#include "journal/app/window_language.h"
#include "journal/lib/language.h"

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

// A windowed program on Windows has no console: the command line writes to the console of the
// command prompt it was started from, unless its output already goes to a file or a pipe.
void SpeakThroughParentConsole() {
    const bool outputSet = GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
    const bool errorsSet = GetStdHandle(STD_ERROR_HANDLE) != nullptr;
    if ((outputSet && errorsSet) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outputSet) std::freopen("CONOUT$", "w", stdout);
    if (!errorsSet) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
    PrepareHeapForReading();
    // The command line needs no display; it draws its charts on the offscreen platform, so it
    // runs the same over SSH, in a cron job or on a machine without a desktop. Windows always has
    // its desktop, and only its own platform knows the system's fonts: offscreen, a PDF's text
    // would be drawn in filled boxes.
    const bool window = TResultsCommand::OpensWindow(argc, argv);
#ifdef Q_OS_WIN
    if (!window) SpeakThroughParentConsole();
#else
    if (!window) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    if (window && !TResultsCommand::HasDisplay()) {
        // No window can open; the reason is still told in the system's language.
        QCoreApplication core(argc, argv);
        InstallJournalLanguage(JournalLanguageFor(QLocale::system()));
        QTextStream(stderr) << TResultsCommand::NoDisplay();
        return 1;
    }
    // The command line speaks to the teacher in its own words only: Qt's notes about the
    // session (a missing runtime folder, fonts) are no part of what it reports.
    if (!window)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("volmera-results"));
    QGuiApplication::setDesktopFileName(QStringLiteral("volmera-results"));
    QApplication::setApplicationVersion(TResultsCommand::Version());
    // Russian on a Russian system, Belarusian on any other.
    InstallJournalLanguage(JournalLanguageFor(QLocale::system()));
    QTextStream out(stdout), errors(stderr);
    const TCommandLine command = TResultsCommand::Parse(QApplication::arguments().mid(1));
    if (!window) return TResultsCommand::Run(command, out, errors);

    TResultsWindow journal;
    journal.show();
    journal.OpenFolder(command.folder);
    return application.exec();
}
