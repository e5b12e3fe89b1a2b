// The program under Wayland, as the default sessions of Ubuntu and GNOME run it: a weston of its
// own (headless, drawing in memory, with its desktop shell and the shell's panel along the top),
// and the whole program in this process on Qt's wayland platform. The title screen must cover the
// output, the panel included, and a whole run must write its files, with no word from the
// platform. Weston that cannot be started fails the test: it is never skipped.

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rig/program_rig.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
#include "screens/questions.h"
#include "title_frame.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize kOutput(1024, 768);
constexpr int kStartMs = 30000;
// The desktop shell's panel along the top of the output.
constexpr int kPanelHeight = 32;

// A weston of our own: started before the application connects to it, ended with the object.
class TWeston {
  public:
    ~TWeston() { Stop(); }

    bool Start() {
        runtime_ = QDir::tempPath() + u"/volmera-wayland-"_s + QString::number(::getpid());
        QDir(runtime_).removeRecursively();
        if (!QDir().mkpath(runtime_) || ::chmod(runtime_.toLocal8Bit().constData(), 0700) != 0)
            return Fail("no runtime folder for weston");
        socket_ = u"volmera-"_s + QString::number(::getpid());
        ::setenv("XDG_RUNTIME_DIR", runtime_.toLocal8Bit().constData(), 1);
        const std::vector<std::string> args = {
            "weston", "--backend=headless-backend.so", "--use-pixman", "--shell=desktop-shell.so",
            "--width=" + std::to_string(kOutput.width()),
            "--height=" + std::to_string(kOutput.height()), "--socket=" + socket_.toStdString(),
            // Lets weston-screenshooter take the output's picture.
            "--debug", "--idle-time=0", "--log=" + LogPath().toStdString()};
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // Weston ends with this process, however this process ends.
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ < 0) return Fail("weston cannot be started");
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(127);
            ::execvp("weston", argv.data());
            ::_exit(127);
        }
        QThread::msleep(20);
        if (Ended()) return Fail("weston cannot be started (is it installed?)");
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(runtime_ + u'/' + socket_)) {
            if (Ended()) return Fail("weston ended at its start");
            if (clock.elapsed() > kStartMs) return Fail("weston does not open its socket");
            QThread::msleep(50);
        }
        return true;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        QDir(runtime_).removeRecursively();
    }

    bool Ended() {
        int status = 0;
        return pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_;
    }

    const QString& Socket() const { return socket_; }
    const QString& Fault() const { return fault_; }
    QString LogPath() const { return runtime_ + u"/weston.log"_s; }
    QString Log() const {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // The output as it is shown now, taken by weston-screenshooter into `folder`.
    QImage Screenshot(const QString& folder) const {
        QDir dir(folder);
        for (const QString& old : dir.entryList({u"wayland-screenshot-*.png"_s})) dir.remove(old);
        QProcess shooter;
        shooter.setWorkingDirectory(folder);
        shooter.start(u"weston-screenshooter"_s, {});
        if (!shooter.waitForFinished(kStartMs) || shooter.exitCode() != 0) return {};
        const QStringList taken = dir.entryList({u"wayland-screenshot-*.png"_s});
        if (taken.size() != 1) return {};
        return QImage(dir.filePath(taken.first())).convertToFormat(QImage::Format_RGB32);
    }

  private:
    bool Fail(const char* why) {
        fault_ = QString::fromLatin1(why);
        return false;
    }

    pid_t pid_ = 0;
    QString runtime_;
    QString socket_;
    QString fault_;
};

TWeston* weston = nullptr;

// Every warning the platform gives, kept: the test fails on any of them.
QStringList platformWords;
QtMessageHandler passOn = nullptr;

void KeepPlatformWords(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QLatin1String category(context.category != nullptr ? context.category : "");
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (category.startsWith("qt.qpa"_L1) || text.contains(u"wayland"_s, Qt::CaseInsensitive)))
        platformWords << category + u": "_s + text;
    if (passOn != nullptr) passOn(type, context, text);
}

QString FrameFault(const QImage& shot) {
    if (shot.size() != kOutput)
        return u"the screenshot is %1 x %2"_s.arg(shot.width()).arg(shot.height());
    return TitleFrameFault(shot);
}

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InstallFontSubstitutes();
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    }

    void cleanup() { TQuestionScript::Reset(); }

    // The shell keeps its panel across the top of the output; the title screen, in the
    // full-screen state, lies over it, and its frame runs along all four edges.
    void the_title_screen_covers_the_output_and_a_run_writes_its_files() {
        QTemporaryDir shots;
        QVERIFY(shots.isValid());
        // The panel is there to be covered: its colour differs from the desktop's below it, once
        // the shell's client has drawn it.
        const auto panelShown = [](const QImage& desktop) {
            return !desktop.isNull() && desktop.pixel(kOutput.width() / 2, kPanelHeight / 2) !=
                                            desktop.pixel(kOutput.width() / 2, kPanelHeight + 40);
        };
        QImage desktop;
        for (int attempt = 0; attempt < 100 && !panelShown(desktop); ++attempt) {
            QTest::qWait(100);
            desktop = weston->Screenshot(shots.path());
        }
        QVERIFY2(panelShown(desktop), qPrintable(u"the shell shows no panel: "_s + weston->Log()));

        TProgramRig program(2026);
        QVERIFY(program.WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}));
        QVERIFY(program.WriteStartPictures());
        program.Start(QRect(QPoint(0, 0), kOutput));
        TForm0& title = program.flow->Title();
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        QTRY_VERIFY(title.isFullScreen());
        QTRY_COMPARE(title.size(), kOutput);

        QString fault = u"no screenshot"_s;
        QImage shot;
        for (int attempt = 0; attempt < 20 && !fault.isEmpty(); ++attempt) {
            QTest::qWait(150);
            shot = weston->Screenshot(shots.path());
            fault = shot.isNull() ? u"no screenshot"_s : FrameFault(shot);
        }
        const QString kept = qEnvironmentVariable("VOLMERA_WAYLAND_SHOT");
        if (!kept.isEmpty()) shot.save(kept);
        QVERIFY2(fault.isEmpty(),
                 qPrintable(u"the title screen does not cover the output: "_s + fault));

        // A whole run by keys, and the files it leaves.
        QApplication::setActiveWindow(&title);
        program.Register(1, 1);
        QCOMPARE(program.Front(), TScreen::Test);
        program.AnswerRight();
        program.FinishEarly();
        const QByteArray log = Lines({program.ExpectedLogLine()});
        const QStringList shown = program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(program.Log(), log);
        QCOMPARE(program.Protocol(), ProtocolBlock(shown));
        QVERIFY(shown.last().startsWith(u"Іваноў Ілья (8А) "_s));

        QVERIFY2(platformWords.isEmpty(), qPrintable(platformWords.join(u'\n')));
        QVERIFY2(!weston->Ended(), qPrintable(weston->Log()));
    }
};

// In a sanitizer build the leak checker runs at the end: Qt's Wayland platform leaves proxies of
// libwayland-client to the process's end, which are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libwayland-client.so\n";
}

int main(int argc, char* argv[]) {
    TWeston server;
    if (!server.Start()) {
        std::fprintf(stderr, "FAIL: %s\n%s\n", qPrintable(server.Fault()),
                     qPrintable(server.Log()));
        return 1;
    }
    weston = &server;
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("WAYLAND_DISPLAY", server.Socket().toLocal8Bit());
    qunsetenv("DISPLAY");
    // Headless weston has no seat: no keyboard, so the keys come from QTest inside the process.
    // Qt's own Wayland input context reaches for the seat's keyboard whenever a number field
    // loses the focus and crashes without one; a desktop session always has a seat. The test
    // does without the compositor's input method.
    qputenv("QT_IM_MODULE", "none");
    passOn = qInstallMessageHandler(KeepPlatformWords);
    int result = 1;
    {
        QApplication app(argc, argv);
        TestWayland test;
        result = QTest::qExec(&test, argc, argv);
    }
    server.Stop();
    return result;
}

#include "test_wayland.moc"
