// volmera-results: the teacher's journal over a folder where the test has run.

#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "journal/app/command_line.h"
#include "journal/app/qt_belarusian.h"
#include "journal/app/reading_heap.h"
#include "journal/app/results_window.h"

int main(int argc, char* argv[]) {
    PrepareHeapForReading();
    // The command line needs no display; it draws its charts on the offscreen platform, so it
    // runs the same over SSH, in a cron job or on a machine without a desktop.
    const bool window = TResultsCommand::OpensWindow(argc, argv);
    if (!window) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (window && !TResultsCommand::HasDisplay()) {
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
    InstallQtBelarusian();
    QTextStream out(stdout), errors(stderr);
    const TCommandLine command = TResultsCommand::Parse(QApplication::arguments().mid(1));
    if (!window) return TResultsCommand::Run(command, out, errors);

    TResultsWindow journal;
    journal.show();
    journal.OpenFolder(command.folder);
    return application.exec();
}
