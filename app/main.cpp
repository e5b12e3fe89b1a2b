#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a page of plugin messages; one clear line is enough.
bool DisplayAvailable() {
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!DisplayAvailable()) {
        std::fputs("volmera: no display to open the test on (DISPLAY is not set)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Volmera"));
    QApplication::setApplicationDisplayName(QStringLiteral("Volmera"));

    // The screens of the test come in place of this placeholder.
    QLabel title(QStringLiteral("Volmera"));
    title.setWindowTitle(QStringLiteral("Volmera"));
    title.setAlignment(Qt::AlignCenter);
    title.setWindowFlag(Qt::FramelessWindowHint);
    title.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QShortcut quit(QKeySequence(Qt::Key_Escape), &title);
    QObject::connect(&quit, &QShortcut::activated, &app, &QApplication::quit);
    title.show();
    return app.exec();
}
