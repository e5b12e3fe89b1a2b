// The Windows program under Wine against the Linux program, each in a real window on an Xvfb of
// this test's own and driven by keys from outside (xdotool): the same scripted pupils' runs must
// leave the same results-log line and the same Protokol block, byte for byte. The Windows run
// also grades and files a run when the session ends, and the journal for Windows exports what
// the Windows program wrote to CSV, XLSX and PDF as the Linux journal does.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>

#include "platform/cp1251.h"
#include "platform/host_name.h"

using namespace Qt::StringLiterals;

#define CHECKED(call)                           \
    do {                                        \
        call;                                   \
        if (QTest::currentTestFailed()) return; \
    } while (false)

namespace {

// Wine starts a program in seconds and draws more slowly than Linux does.
constexpr int kStartMs = 120000;
constexpr int kStepMs = 60000;
constexpr int kToolMs = 20000;

const QString kStage = QStringLiteral(WINDOWS_BUILD "/stage");
const QString kScriptedBuilt = QStringLiteral(WINDOWS_BUILD "/tests/windows/volmera_scripted.exe");
// The scripted program beside everything the staged programs load, as an installed program
// is: Qt finds its plugins in the program's own folder. Made by the test case's start.
QString scriptedExe;

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WindowsPath(const QString& path) {
    return u"Z:"_s + path;
}

// Where a program runs: on Linux or under Wine, with the locale both read numbers in alike.
QProcessEnvironment Environment(const QString& display, bool windows) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.remove(u"LANGUAGE"_s);
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    env.insert(u"DISPLAY"_s, display);
    if (windows) {
        env.insert(u"WINEPREFIX"_s, QStringLiteral(WINE_PREFIX));
        env.insert(u"WINEDEBUG"_s, u"-all"_s);
        env.insert(u"FONTCONFIG_FILE"_s, QStringLiteral(WINE_PREFIX "/fonts.conf"));
    }
    return env;
}

// The results service's counts of appends, a line each, in the prefix's service folder.
const QString kServiceState =
    QStringLiteral(WINE_PREFIX "/drive_c/ProgramData/Volmera Service/state");

qsizetype ServiceAppends() {
    qsizetype lines = 0;
    for (const QString& name : QDir(kServiceState).entryList(QDir::Files))
        lines += ReadBytes(kServiceState + u'/' + name).count('\n');
    return lines;
}

struct TToolResult {
    bool ok = false;
    QString output;
};

TToolResult RunTool(const QString& display, const QString& tool, const QStringList& args,
                    bool windows = false, const QString& workDir = {}, int timeoutMs = kToolMs) {
    QProcess process;
    process.setProcessEnvironment(Environment(display, windows));
    if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, args);
    if (!process.waitForStarted(kToolMs)) return {};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {ok, QString::fromLocal8Bit(process.readAll()).trimmed()};
}

// An Xvfb of the test's own, on the first free display from :170 on.
class TXServer {
  public:
    ~TXServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool Start() {
        for (int number = 170; number < 220; ++number) {
            if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(number))) continue;
            const QString display = u":%1"_s.arg(number);
            process_.setStandardOutputFile(QProcess::nullDevice());
            process_.setStandardErrorFile(QProcess::nullDevice());
            process_.start(u"Xvfb"_s, {display, u"-screen"_s, u"0"_s, u"1024x768x24"_s,
                                       u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
            if (!process_.waitForStarted(kToolMs)) return false;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 20000 && process_.state() == QProcess::Running) {
                if (RunTool(display, u"xdotool"_s, {u"getdisplaygeometry"_s}).ok) {
                    display_ = display;
                    return true;
                }
                QThread::msleep(50);
            }
            process_.kill();
            process_.waitForFinished();
        }
        return false;
    }
    const QString& Display() const { return display_; }

  private:
    QProcess process_;
    QString display_;
};

QString KeyName(QChar c) {
    switch (c.unicode()) {
        case u'.':
            return u"period"_s;
        case u',':
            return u"comma"_s;
        case u'-':
            return u"minus"_s;
        default:
            return QString(c);
    }
}

// One start of the scripted program, on Linux or under Wine, in a classroom's folder.
class TClassroom {
  public:
    TClassroom(const QString& display, bool windows, int seed)
        : display_(display), windows_(windows), seed_(seed) {}
    ~TClassroom() { Stop(); }

    void Prepare() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir(dir_.path()).mkdir(u"work"_s));
        const auto list = [this](const QString& name, const QStringList& pupils) {
            QFile file(Work(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (const QString& pupil : pupils) file.write(EncodeCp1251(pupil) + "\r\n");
        };
        CHECKED(list(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}));
        CHECKED(list(u"8Б.kl"_s, {u"Ярмоленка Алесь"_s, u"Ёрш Любоў"_s}));
        CHECKED(list(u"8Г.ru.kl"_s, {u"Смирнова Ольга"_s, u"Щукин Илья"_s}));
        const QColor colours[] = {QColor(230, 220, 190), QColor(250, 200, 80),
                                  QColor(120, 200, 250), QColor(150, 230, 120)};
        const QStringList names{u"bor6.bmp"_s, u"1.Bmp"_s, u"2.Bmp"_s, u"3.Bmp"_s};
        for (int i = 0; i < 4; ++i) {
            QImage image(i == 0 ? QSize(48, 48) : QSize(160, 120), QImage::Format_RGB32);
            image.fill(colours[i]);
            QPainter(&image).drawEllipse(QRect(4, 4, image.width() - 9, image.height() - 9));
            QVERIFY(image.save(Work(names[i]), "BMP"));
        }
    }

    // The program's results go in through the results service, as an installed program's do.
    void ThroughService() { throughService_ = true; }
    // The computer's name the program takes, and with it its results log's name.
    void SetHost(const QString& name) { host_ = name; }

    void Launch() {
        QProcessEnvironment env = Environment(display_, windows_);
        env.insert(u"VOLMERA_SCRIPT_SEED"_s, QString::number(seed_));
        env.insert(u"VOLMERA_PROBE_STATE"_s, windows_ ? WindowsPath(StatePath()) : StatePath());
        if (throughService_) env.insert(u"VOLMERA_SCRIPT_SERVICE"_s, u"1"_s);
        env.insert(u"VOLMERA_SCRIPT_HOST"_s, host_);
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(Work());
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.setStandardOutputFile(dir_.filePath(u"output.txt"_s), QIODevice::Append);
        QFile::remove(StatePath());
        if (windows_)
            program_.start(QStringLiteral(WINE64), {scriptedExe});
        else
            program_.start(QStringLiteral(LINUX_SCRIPTED), {});
        QVERIFY(program_.waitForStarted(kToolMs));
        CHECKED(
            WaitFor([](const QHash<QString, QString>& s) { return s[u"front"_s] == u"title"_s; },
                    u"the title screen"_s, kStartMs));
        CHECKED(Focus(u"Volmera"_s));
    }

    // Under Wine the X window that should have the keyboard is given it by hand, whatever Wine
    // and a bare X server make of Windows's activation; Linux's program takes it itself.
    void Focus(const QString& windowName) {
        QElapsedTimer clock;
        clock.start();
        QString window;
        for (;;) {
            window =
                RunTool(display_, u"xdotool"_s,
                        {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + windowName + u'$'})
                    .output.section(u'\n', 0, 0);
            if (!window.isEmpty()) break;
            QVERIFY2(clock.elapsed() < kStartMs, qPrintable(u"no window named "_s + windowName));
            QThread::msleep(100);
        }
        if (windows_) RunTool(display_, u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, window});
    }

    void Stop() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.kill();
        program_.waitForFinished();
    }

    QHash<QString, QString> State() const {
        QHash<QString, QString> state;
        for (const QString& line : QString::fromUtf8(ReadBytes(StatePath())).split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) state.insert(line.left(eq), line.mid(eq + 1));
        }
        return state;
    }

    void WaitFor(const std::function<bool(const QHash<QString, QString>&)>& done,
                 const QString& what, int timeoutMs = kStepMs) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (done(State())) return;
            program_.waitForFinished(0);
            QVERIFY2(program_.state() == QProcess::Running,
                     qPrintable(u"the program ended waiting for "_s + what + u": "_s + Output()));
            QVERIFY2(clock.elapsed() < timeoutMs,
                     qPrintable(u"timed out waiting for "_s + what + u"; state: "_s +
                                QString::fromUtf8(ReadBytes(StatePath()))));
            QThread::msleep(20);
        }
    }

    void Keys(const QStringList& keys) {
        QVERIFY2(
            RunTool(display_, u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"60"_s} + keys).ok,
            qPrintable(keys.join(u' ')));
    }

    void Shot(const QString& name) {
        if (!windows_) return;
        QThread::msleep(400);
        QDir().mkpath(QStringLiteral(WINE_SCREENS));
        QVERIFY(RunTool(display_, u"import"_s,
                        {u"-window"_s, u"root"_s, QStringLiteral(WINE_SCREENS "/") + name})
                    .ok);
    }

    // Title -> registration -> a pupil of a list (the first one unless told) -> Далей: a run
    // has begun.
    void Register(int pupilDowns, int fileDowns = 1) {
        CHECKED(Shot(u"title.png"_s));
        CHECKED(Keys({u"space"_s}));
        CHECKED(WaitFor([](const auto& s) { return s[u"front"_s] == u"registration"_s; },
                        u"the registration"_s));
        QStringList keys;
        for (int i = 0; i < fileDowns; ++i) keys << u"Down"_s;
        keys << u"Return"_s;
        for (int i = 0; i < pupilDowns; ++i) keys << u"Down"_s;
        CHECKED(Keys(keys << u"Return"_s << u"Return"_s));
        CHECKED(WaitFor(
            [](const auto& s) {
                return s[u"front"_s] == u"test"_s && s[u"finished"_s] == u"0"_s &&
                       s[u"task"_s] == u"1"_s;
            },
            u"a new run"_s));
    }

    // Answers every task, right where `right` says so (a wrong answer is none at all), until the
    // results screen; the early-stop notice is taken with Enter.
    void AnswerUntilResults(const std::function<bool(int)>& right) {
        for (int n = 0;; ++n) {
            QVERIFY2(n < 60, "the run does not end");
            const QHash<QString, QString> state = State();
            if (state[u"front"_s] == u"results"_s) break;
            if (!state[u"modal"_s].isEmpty()) {
                CHECKED(Focus(u"Confirm"_s));
                CHECKED(Keys({u"Return"_s}));
                CHECKED(WaitFor([](const auto& s) { return s[u"modal"_s].isEmpty(); },
                                u"the notice to close"_s));
                continue;
            }
            if (n == 1) CHECKED(Shot(u"task.png"_s));
            QStringList keys;
            if (right(n))
                for (const QChar c : state[u"right"_s]) keys << KeyName(c);
            CHECKED(Keys(keys << u"Return"_s << u"Return"_s));
            CHECKED(WaitFor(
                [&state](const auto& s) {
                    return s[u"front"_s] != u"test"_s || !s[u"modal"_s].isEmpty() ||
                           s[u"task"_s] != state[u"task"_s] || s[u"level"_s] != state[u"level"_s] ||
                           s[u"seq"_s] != state[u"seq"_s];
                },
                u"the answer to be taken"_s));
        }
        CHECKED(Shot(u"results.png"_s));
    }

    // Tab, Tab, Enter on the results files the Protokol block.
    void LeaveResults(int blocks) {
        CHECKED(Keys({u"Tab"_s, u"Tab"_s, u"Return"_s}));
        CHECKED(WaitFor([](const auto& s) { return s[u"front"_s] == u"title"_s; },
                        u"the title screen"_s));
        CHECKED(WaitForBlocks(blocks));
        CHECKED(Shot(u"title-after-run.png"_s));
    }

    void WaitForBlocks(int blocks) {
        QElapsedTimer clock;
        clock.start();
        while (Protocol().count(QByteArray(42, '-') + "\r\n") < blocks ||
               !Protocol().endsWith(" \r\n")) {
            QVERIFY2(clock.elapsed() < kStepMs,
                     qPrintable(u"no block comes to Protokol: "_s + Output()));
            QThread::msleep(50);
        }
    }

    QString Work(const QString& name = {}) const {
        const QString work = dir_.filePath(u"work"_s);
        return name.isEmpty() ? work : work + u'/' + name;
    }
    QByteArray Log() const { return ReadBytes(Work(LogFileNameFor(host_))); }
    QByteArray Protocol() const { return ReadBytes(Work(u"Protokol"_s)); }
    QProcess& Program() { return program_; }
    QString Output() const {
        return QString::fromLocal8Bit(ReadBytes(dir_.filePath(u"output.txt"_s)));
    }

  private:
    QString StatePath() const { return dir_.filePath(u"state"_s); }

    QString display_;
    bool windows_;
    int seed_;
    QTemporaryDir dir_;
    bool throughService_ = false;
    QString host_ = u"KLAS-3"_s;
    QProcess program_;
};

}  // namespace

class TestWineRun : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kScriptedBuilt), qPrintable(kScriptedBuilt + u" is not built"_s));
        QVERIFY(app_.isValid());
        for (const QString& name : QDir(kStage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(QFile::link(kStage + u'/' + name, app_.filePath(name)));
        scriptedExe = app_.filePath(u"volmera_scripted.exe"_s);
        QVERIFY(QFile::copy(kScriptedBuilt, scriptedExe));
        QVERIFY2(server_.Start(), "no Xvfb could be started");
        // A Wine session that an earlier test began lives on for a while, its desktop on that
        // test's display or on none, and the windows of this test's programs would not show:
        // the session is ended, so that the next one begins on this test's display.
        const QString wineserver = QFileInfo(QStringLiteral(WINE64)).path() + u"/wineserver"_s;
        RunTool(server_.Display(), wineserver, {u"-k"_s}, true);
        RunTool(server_.Display(), wineserver, {u"-w"_s}, true, {}, kStartMs);
        // Wine ends its session, and the services in it, whenever its last program has ended, and
        // may end a service while starting the next session: a command prompt waiting for a line
        // holds the session, as a Windows computer's session lasts, until the test ends.
        session_.setProcessEnvironment(Environment(server_.Display(), true));
        session_.setStandardOutputFile(QProcess::nullDevice());
        session_.start(QStringLiteral(WINE64), {u"cmd.exe"_s});
        QVERIFY(session_.waitForStarted(kToolMs));
        // The results service, installed and started as the installer does it; its counts from
        // earlier runs of this test cleared, so that no hour's limit is reached.
        QDir(kServiceState).removeRecursively();
        const TToolResult install =
            RunTool(server_.Display(), QStringLiteral(WINE64),
                    {WindowsPath(Service()), u"install"_s}, true, {}, kStartMs);
        QVERIFY2(install.ok,
                 qPrintable(u"the results service was not installed: "_s + install.output));
        // The service names a computer's results log after the computer, as the program does.
        const TToolResult name = RunTool(server_.Display(), QStringLiteral(WINE64),
                                         {scriptedExe, u"--host-name"_s}, true, {}, kStartMs);
        QVERIFY2(name.ok && !name.output.isEmpty(), qPrintable(name.output));
        windowsHost_ = name.output;
    }

    void cleanupTestCase() {
        const TToolResult removed =
            RunTool(server_.Display(), QStringLiteral(WINE64),
                    {WindowsPath(Service()), u"uninstall"_s}, true, {}, kStartMs);
        session_.closeWriteChannel();
        if (!session_.waitForFinished(kToolMs)) session_.kill();
        QVERIFY2(removed.ok,
                 qPrintable(u"the results service was not removed: "_s + removed.output));
    }

    void a_run_writes_the_same_bytes_on_windows_data() {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("pupilDowns");
        QTest::addColumn<int>("rightEvery");  // every n-th answer right, the others left empty
        QTest::addColumn<int>("fileDowns");   // 3: the Russian class
        QTest::newRow("all right") << 11 << 0 << 1 << 1;
        QTest::newRow("every other right") << 20261216 << 1 << 2 << 1;
        QTest::newRow("a Russian class, every third right") << 5 << 1 << 3 << 3;
    }

    void a_run_writes_the_same_bytes_on_windows() {
        QFETCH(int, seed);
        QFETCH(int, pupilDowns);
        QFETCH(int, rightEvery);
        QFETCH(int, fileDowns);
        QByteArray log[2], protocol[2];
        for (const bool windows : {false, true}) {
            TClassroom room(server_.Display(), windows, seed);
            CHECKED(room.Prepare());
            room.SetHost(windowsHost_);
            // Under Windows the run goes in through the results service, which serves the
            // classroom's folder.
            const qsizetype appends = ServiceAppends();
            if (windows) {
                room.ThroughService();
                const TToolResult served = RunTool(
                    server_.Display(), QStringLiteral(WINE64),
                    {WindowsPath(Service()), u"serve-folder"_s, WindowsPath(room.Work())}, true);
                QVERIFY2(served.ok, qPrintable(served.output));
            }
            CHECKED(room.Launch());
            CHECKED(room.Register(pupilDowns, fileDowns));
            CHECKED(room.AnswerUntilResults([rightEvery](int n) { return n % rightEvery == 0; }));
            CHECKED(room.LeaveResults(1));
            // The results log's line and the Protokol block, each counted by the service.
            if (windows) QCOMPARE(ServiceAppends(), appends + 2);
            log[windows] = room.Log();
            protocol[windows] = room.Protocol();
            room.Stop();
            if (windows && exportFolder_.isEmpty()) {
                // The journal's exports read the folder the Windows program wrote.
                QVERIFY(exports_.isValid());
                exportFolder_ = exports_.filePath(u"folder"_s);
                QVERIFY(QDir().mkpath(exportFolder_));
                for (const QString& name : QDir(room.Work()).entryList(QDir::Files))
                    QVERIFY(QFile::copy(room.Work(name), exportFolder_ + u'/' + name));
            }
        }
        static const QRegularExpression line(
            u"^(Пятрова Ганна \\(8А\\)|Іваноў Ілья \\(8А\\)|Щукин Илья \\(8Г\\)) 2026-3-5 9:7; "
            u"бал:\\d+ з 66; час:0 з 600; адзнака:\\d+\r\n$"_s);
        QVERIFY2(line.match(DecodeCp1251(log[0])).hasMatch(), log[0].constData());
        QVERIFY(protocol[0].size() > 500);
        // The Russian class's block is in Russian, the others in Belarusian.
        const bool russian = fileDowns == 3;
        QCOMPARE(protocol[0].contains(EncodeCp1251(u"\r\nЗадание 1\r\n"_s)), russian);
        QCOMPARE(protocol[0].contains(EncodeCp1251(u"\r\nЗаданне 1\r\n"_s)), !russian);
        QCOMPARE(log[1], log[0]);
        QCOMPARE(protocol[1], protocol[0]);
    }

    // The session's end (Windows sends WM_QUERYENDSESSION) grades a run under way and files it.
    void the_session_end_files_a_run_under_way() {
        TClassroom room(server_.Display(), true, 7);
        CHECKED(room.Prepare());
        CHECKED(room.Launch());
        CHECKED(room.Register(0));
        QVERIFY(room.Log().isEmpty());
        QProcess end;
        end.setProcessEnvironment(Environment(server_.Display(), true));
        end.start(QStringLiteral(WINE64), {u"wineboot"_s, u"--end-session"_s});
        QVERIFY(end.waitForFinished(kStepMs));
        QVERIFY2(room.Program().waitForFinished(kStepMs), "the program outlives the session");
        const QByteArray log = room.Log();
        QVERIFY2(log.startsWith(EncodeCp1251(u"Пятрова Ганна (8А) 2026-3-5 9:7; бал:0 з 66"_s)),
                 log.constData());
        QCOMPARE(log.count("\r\n"), 1);
        const QByteArray protocol = room.Protocol();
        QVERIFY(protocol.startsWith(QByteArray(42, '-') + "\r\n"));
        QVERIFY(protocol.endsWith(" \r\n"));
        QVERIFY(protocol.contains(EncodeCp1251(u" KLAS-3. Адзнака 0. Балы 0. Час 0 секунд."_s)));
    }

    // The journal for Windows, from the folder the Windows program wrote: the CSV as the Linux
    // journal writes it, the workbook's sheets and texts the same, a PDF with the pupil in it.
    void the_journal_exports_what_windows_wrote() {
        if (exportFolder_.isEmpty()) QSKIP("no folder from a Windows run");
        const QString out = exports_.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        const QString journalExe = kStage + u"/volmera-results.exe"_s;
        for (const QString& kind : {u"csv"_s, u"xlsx"_s, u"pdf"_s}) {
            const TToolResult windows =
                RunTool(server_.Display(), QStringLiteral(WINE64),
                        {journalExe, u"--export"_s, WindowsPath(out + u"/windows."_s + kind),
                         WindowsPath(exportFolder_)},
                        true, out, kStartMs);
            QVERIFY2(windows.ok, qPrintable(kind + u": "_s + windows.output));
            const TToolResult linux =
                RunTool(server_.Display(), QStringLiteral(LINUX_JOURNAL),
                        {u"--export"_s, out + u"/linux."_s + kind, exportFolder_});
            QVERIFY2(linux.ok, qPrintable(kind + u": "_s + linux.output));
        }
        QCOMPARE(ReadBytes(out + u"/windows.csv"_s), ReadBytes(out + u"/linux.csv"_s));
        // The folder is the first Windows run's, whichever scripted pupil took it.
        const QByteArray csv = ReadBytes(out + u"/windows.csv"_s);
        const auto inCsv = [&csv](const QString& name) {
            return csv.contains(EncodeCp1251(name)) || csv.contains(name.toUtf8());
        };
        QVERIFY2(inCsv(u"Пятрова Ганна"_s) || inCsv(u"Іваноў Ілья"_s), csv.constData());
        for (const QString& part : {u"xl/sharedStrings.xml"_s, u"xl/worksheets/sheet1.xml"_s}) {
            const TToolResult windows =
                RunTool(server_.Display(), u"unzip"_s, {u"-p"_s, out + u"/windows.xlsx"_s, part});
            const TToolResult linux =
                RunTool(server_.Display(), u"unzip"_s, {u"-p"_s, out + u"/linux.xlsx"_s, part});
            QVERIFY2(windows.ok && !windows.output.isEmpty(), qPrintable(part));
            QCOMPARE(windows.output, linux.output);
        }
        const TToolResult text =
            RunTool(server_.Display(), u"pdftotext"_s, {out + u"/windows.pdf"_s, u"-"_s});
        QVERIFY2(text.ok, qPrintable(text.output));
        QVERIFY2(text.output.contains(u"Пятрова Ганна"_s) || text.output.contains(u"Іваноў Ілья"_s),
                 qPrintable(text.output));
    }

    // The journal's window under Wine, for the screenshots.
    void the_journal_window_opens() {
        if (exportFolder_.isEmpty()) QSKIP("no folder from a Windows run");
        QProcess journal;
        journal.setProcessEnvironment(Environment(server_.Display(), true));
        journal.setWorkingDirectory(exportFolder_);
        journal.start(QStringLiteral(WINE64), {kStage + u"/volmera-results.exe"_s});
        QVERIFY(journal.waitForStarted(kToolMs));
        QElapsedTimer clock;
        clock.start();
        while (RunTool(server_.Display(), u"xdotool"_s,
                       {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"Вынікі тэста"_s})
                   .output.isEmpty()) {
            QVERIFY2(clock.elapsed() < kStartMs, "the journal shows no window");
            QThread::msleep(200);
        }
        QThread::msleep(3000);  // the tables and charts filled
        QDir().mkpath(QStringLiteral(WINE_SCREENS));
        QVERIFY(RunTool(server_.Display(), u"import"_s,
                        {u"-window"_s, u"root"_s, QStringLiteral(WINE_SCREENS "/journal.png")})
                    .ok);
        journal.kill();
        journal.waitForFinished();
    }

  private:
    QString Service() const { return app_.filePath(u"volmera-appendd.exe"_s); }

    QTemporaryDir app_;
    QProcess session_;
    QString windowsHost_;
    TXServer server_;
    QTemporaryDir exports_;
    QString exportFolder_;
};

QTEST_GUILESS_MAIN(TestWineRun)
#include "test_wine_run.moc"
