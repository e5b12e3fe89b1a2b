// The built program in a real X window: its own Xvfb, bare or with a window manager and a panel
// (openbox and tint2), keys sent by xdotool from outside the process to whatever window has the
// keyboard, pupils one after another as in a classroom, and after every pupil the results log and
// Protokol checked byte for byte. The program is also ended from outside in the middle of a run,
// by a termination signal or by its display going away as at a logout.

#include <sys/resource.h>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

#include "platform/cp1251.h"
#include "platform/host_name.h"
#include "title_frame.h"

using namespace Qt::StringLiterals;

// Runs a helper that checks with QVERIFY/QCOMPARE and ends the test at its first failure.
#define CHECKED(call)                           \
    do {                                        \
        call;                                   \
        if (QTest::currentTestFailed()) return; \
    } while (false)

namespace {

// Sanitizer builds start and run the programs several times slower.
constexpr int kSlowdown = VOLMERA_E2E_SLOWDOWN;
constexpr int kStartMs = 30000 * kSlowdown;
constexpr int kStepMs = 15000 * kSlowdown;
constexpr int kToolMs = 10000 * kSlowdown;

// What the program says and files in the language of a class: Belarusian, or Russian for a list
// tagged ".ru". Written here as a pupil and a teacher read them, not taken from the program.
struct TWords {
    QString earlyStopNotice;
    QString earlyStopLine;
    QString earlyFinishQuestion;
    QString earlyFinishLine;
    QString task;        // before the task's position
    QString pointsLine;  // a pattern: the points gained and the task's points
    QString mark;        // in the summary line, before the mark
    QString points;      // before the score
    QString time;        // before the seconds
};
const TWords kBelarusian{u"Тэст завершаны! Для працягу націсніце кнопку..."_s,
                         u"Тэст завершаны датэрмінова..."_s,
                         u"Вы хочаце датэрмінова скончыць работу з тэстам?"_s,
                         u"Тэст перарваны па запатрабаванню..."_s,
                         u"Заданне "_s,
                         u"^Бал: (0|[1-9]\\d*) з ([1-9]\\d*)$"_s,
                         u". Адзнака "_s,
                         u". Балы "_s,
                         u". Час "_s};
const TWords kRussian{u"Тест завершен! Для продолжения нажмите кнопку..."_s,
                      u"Тест завершен досрочно..."_s,
                      u"Вы хотите досрочно завершить работу с тестом?"_s,
                      u"Тест прерван по требованию..."_s,
                      u"Задание "_s,
                      u"^Балл: (0|[1-9]\\d*) из ([1-9]\\d*)$"_s,
                      u". Оценка "_s,
                      u". Баллы "_s,
                      u". Время "_s};
const QString kEarlyFinishQuestion = kBelarusian.earlyFinishQuestion;

// " секунд." in Belarusian; in Russian the form the number asks for.
QString SecondsWord(int seconds, bool russian) {
    if (!russian || (seconds % 100 >= 11 && seconds % 100 <= 14)) return u" секунд."_s;
    if (seconds % 10 == 1) return u" секунда."_s;
    if (seconds % 10 >= 2 && seconds % 10 <= 4) return u" секунды."_s;
    return u" секунд."_s;
}
const QString kQuitQuestion = u"Вы сапраўды жадаеце скончыць работу з праграмай?"_s;
const QString kSeparator = QString(42, u'-');

QProcessEnvironment DisplayEnvironment(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.insert(u"DISPLAY"_s, display);
    return env;
}

struct TToolResult {
    bool ok = false;
    QString output;
};

// One run of an X client (xdotool, import) against the display, never through a shell.
TToolResult RunTool(const QString& display, const QString& tool, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(DisplayEnvironment(display));
    process.start(tool, args);
    if (!process.waitForStarted(kToolMs)) return {};
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {ok, QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Pause(int ms) {
    QThread::msleep(ms);
}

// Where the program runs: a bare X server, or a desktop with a window manager and a panel.
enum class TDesktop { Bare, OpenboxTint2 };

// An Xvfb of our own on the first free display from :90 on; it ends with the object. On a
// desktop, openbox manages the windows and tint2 keeps a 30-pixel panel along the bottom, on top
// of ordinary windows, as a school computer's desktop has one.
class TXServer {
  public:
    ~TXServer() { Stop(); }

    bool Start(TDesktop desktop = TDesktop::Bare) {
        desktop_ = desktop;
        for (int number = 90; number <= 140; ++number) {
            if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)) ||
                QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
                continue;
            if (TryDisplay(number)) return desktop == TDesktop::Bare || StartDesktop();
        }
        return false;
    }

    TDesktop Desktop() const { return desktop_; }
    // Why the desktop could not be started, for the failure message.
    const QString& Fault() const { return fault_; }

    QString Display() const { return display_; }
    bool Running() const { return process_.state() == QProcess::Running; }

    // Ends the server as a desktop session's end does: every client loses its display.
    void Stop() {
        display_.clear();
        for (QProcess* client : {&panel_, &manager_}) {
            if (client->state() == QProcess::NotRunning) continue;
            client->kill();
            client->waitForFinished();
        }
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

  private:
    bool TryDisplay(int number) {
        const QString display = u":%1"_s.arg(number);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        // Without -noreset the server resets when its last client leaves, and a program that
        // starts at that moment cannot connect.
        process_.start(u"Xvfb"_s, {display, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s,
                                   u"tcp"_s, u"-noreset"_s});
        if (!process_.waitForStarted(kToolMs)) return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStartMs && process_.state() == QProcess::Running) {
            // Another server may take the same number at the same moment: the display is ours
            // only when the lock names our server.
            if (LockHolder(number) == process_.processId() &&
                RunTool(display, u"xdotool"_s, {u"getdisplaygeometry"_s}).ok) {
                display_ = display;
                return true;
            }
            Pause(50);
            process_.waitForFinished(0);
        }
        Stop();
        return false;
    }

    // The window manager is up once it names itself on the root window, the panel once its
    // window is mapped; neither may end on its own.
    bool StartDesktop() {
        QProcessEnvironment env = DisplayEnvironment(display_);
        env.insert(u"HOME"_s, home_.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home_.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, home_.filePath(u"cache"_s));
        for (QProcess* client : {&manager_, &panel_}) {
            client->setProcessEnvironment(env);
            client->setProcessChannelMode(QProcess::MergedChannels);
            client->setStandardOutputFile(
                home_.filePath(client == &panel_ ? u"tint2.txt"_s : u"openbox.txt"_s));
        }
        manager_.start(u"openbox"_s, {u"--sm-disable"_s});
        if (!Await(manager_, u"openbox"_s, [this] {
                return RunTool(display_, u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                    .output.contains(u"window id"_s);
            }))
            return false;
        panel_.start(u"tint2"_s, {u"-c"_s, u"/etc/xdg/tint2/tint2rc"_s});
        if (!Await(panel_, u"tint2"_s, [this] {
                return !RunTool(display_, u"xdotool"_s,
                                {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"tint2"_s})
                            .output.isEmpty();
            }))
            return false;
        Pause(500);  // the panel's first paint
        return true;
    }

    bool Await(QProcess& client, const QString& name, const std::function<bool()>& ready) {
        if (!client.waitForStarted(kToolMs)) {
            fault_ = name + u" cannot be started (is it installed?)"_s;
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStartMs) {
            client.waitForFinished(0);
            if (client.state() != QProcess::Running) {
                fault_ = name + u" ended: "_s +
                         QString::fromLocal8Bit(ReadBytes(home_.filePath(name + u".txt"_s)));
                return false;
            }
            if (ready()) return true;
            Pause(50);
        }
        fault_ = name + u" did not come up"_s;
        return false;
    }

    static qint64 LockHolder(int number) {
        return QString::fromLatin1(ReadBytes(u"/tmp/.X%1-lock"_s.arg(number)))
            .trimmed()
            .toLongLong();
    }

    QProcess process_;
    QString display_;
    TDesktop desktop_ = TDesktop::Bare;
    QTemporaryDir home_;
    QProcess manager_;
    QProcess panel_;
    QString fault_;
};

// The screen and task as the probe program reports them, line by line "key=value".
struct TState {
    QHash<QString, QString> values;

    QString Get(const char* key) const { return values.value(QLatin1String(key)); }
    int Int(const char* key) const { return Get(key).toInt(); }
    QString Front() const { return Get("front"); }
    QString Modal() const { return Get("modal"); }
    QString Text() const {
        QStringList lines;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            lines << it.key() + u'=' + it.value();
        lines.sort();
        return lines.join(u"; "_s);
    }
};

// The xdotool key name of a character typed into a number field.
QString KeyName(QChar c) {
    switch (c.unicode()) {
        case u'.':
            return u"period"_s;
        case u',':
            return u"comma"_s;
        case u'-':
            return u"minus"_s;
        case u'+':
            return u"plus"_s;
        default:
            return QString(c);
    }
}

// A pupil as the registration offers them: `fileDowns` down the class files, `pupilDowns` down
// the pupils, the text the program makes of them, and whether the class is a Russian one.
struct TPupil {
    int fileDowns;
    int pupilDowns;
    QString text;
    bool russian = false;

    const TWords& Words() const { return russian ? kRussian : kBelarusian; }
};

const TPupil kPetrova{1, 0, u"Пятрова Ганна (8А)"_s};
const TPupil kIvanou{1, 1, u"Іваноў Ілья (8А)"_s};
const TPupil kShyla{1, 2, u"Шыла Уладзіслаў (8А)"_s};
const TPupil kJarmolenka{2, 0, u"Ярмоленка Алесь (8Б)"_s};
const TPupil kJorsh{2, 1, u"Ёрш Любоў (8Б)"_s};
const TPupil kSmirnova{3, 0, u"Смирнова Ольга (8Г)"_s, true};
const TPupil kSchukin{3, 1, u"Щукин Илья (8Г)"_s, true};

// MissOneTopic gives up the rest of one chain worth 8 or 9 points and answers all else right.
enum class TAnswers { Right, Wrong, Mixed, MissOneTopic };
// ProgramEnded: the program was ended with a task on screen and graded the run itself.
enum class TEnding { AllTasks, EarlyStop, EarlyFinish, TimeOut, ProgramEnded };
// How the program is ended from outside, and what is in front at that moment.
enum class TOutsideEnd { Sigterm, Sighup, Logout };
enum class TEndsOn { Task, EarlyFinishQuestion, Results, EarlyFinishResults };

// What the driver saw of one run, to hold the files against.
struct TRunRecord {
    TPupil pupil{0, 0, QString()};
    TEnding ending = TEnding::AllTasks;
    QDateTime begun;
    QDateTime graded;
    bool answersKnown = false;  // only the probe tells the points of each task
    QList<int> gained;
    QList<int> worth;
    int score = -1;
    int timeLeft = -1;
    // The seconds used, when the moment of grading is known only to lie between two looks.
    int secondsAtLeast = 0;
    int secondsAtMost = 600;
};

// One line of the results log, taken apart.
struct TLogLine {
    QString pupil;
    QString dateTime;
    QDateTime moment;
    int score = -1;
    int seconds = -1;
    int grade = -1;
};

int MarkFor(int score) {
    static const int kLowest[] = {4, 7, 14, 20, 27, 34, 40, 47, 53, 60};
    int mark = 0;
    for (int lowest : kLowest) mark += score >= lowest ? 1 : 0;
    return mark;
}

bool IsBumpScore(int score) {
    static const QSet<int> kBump{59, 52, 46, 39, 33, 26, 19, 13, 6, 3};
    return kBump.contains(score);
}

// The lines of a Windows-1251 text file whose every line ends in CR LF.
void ReadCrLfLines(const QString& path, QStringList& lines) {
    const QByteArray bytes = ReadBytes(path);
    lines.clear();
    if (bytes.isEmpty()) return;
    QVERIFY2(bytes.endsWith("\r\n"), qPrintable(path + u": the last line has no CR LF"_s));
    const QList<QByteArray> parts = bytes.chopped(2).split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        const bool last = i + 1 == parts.size();
        QVERIFY2(last || part.endsWith('\r'),
                 qPrintable(path + u": a lone LF after line %1"_s.arg(i + 1)));
        const QByteArray line = last ? part : part.chopped(1);
        QVERIFY2(!line.contains('\r'), qPrintable(path + u": a lone CR in line %1"_s.arg(i + 1)));
        lines << DecodeCp1251(line);
    }
}

void ParseLogLine(const QString& text, TLogLine& line) {
    static const QRegularExpression pattern(
        uR"(^(.+) ((\d{4})-([1-9]\d?)-([1-9]\d?) (0|[1-9]\d?):(0|[1-9]\d?)); )"
        uR"(бал:(0|[1-9]\d*) з 66; час:(0|[1-9]\d*) з 600; адзнака:(0|[1-9]\d*)$)"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(u"not a results-log line: "_s + text));
    line.pupil = match.captured(1);
    line.dateTime = match.captured(2);
    const QDate date(match.captured(3).toInt(), match.captured(4).toInt(),
                     match.captured(5).toInt());
    const QTime time(match.captured(6).toInt(), match.captured(7).toInt());
    QVERIFY2(date.isValid() && time.isValid(), qPrintable(u"no such moment: "_s + text));
    line.moment = QDateTime(date, time);
    line.score = match.captured(8).toInt();
    line.seconds = match.captured(9).toInt();
    line.grade = match.captured(10).toInt();
}

// Protokol cut into its blocks, each from its separator line to its closing " ".
void ParseProtocol(const QStringList& lines, QList<QStringList>& blocks) {
    blocks.clear();
    for (const QString& line : lines) {
        if (line == kSeparator) blocks.append(QStringList());
        QVERIFY2(!blocks.isEmpty(), "Protokol does not begin with the separator line");
        blocks.last() << line;
    }
    for (const QStringList& block : blocks)
        QVERIFY2(block.size() >= 3 && block.last() == u" "_s,
                 qPrintable(u"a Protokol block does not end with \" \": "_s + block.join(u'|')));
}

// The points of every "Бал: P з Q" line of a block (in Russian "Балл: P из Q"), in order.
void PointsOfBlock(const QStringList& block, const TWords& words, QList<int>& gained,
                   QList<int>& worth) {
    const QRegularExpression pattern(words.pointsLine);
    for (const QString& line : block) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (!match.hasMatch()) continue;
        gained << match.captured(1).toInt();
        worth << match.captured(2).toInt();
    }
}

// A protocol block against the log line and what the driver saw of the run.
void CheckBlock(const QStringList& block, const TLogLine& log, const TRunRecord& run) {
    QCOMPARE(block.first(), kSeparator);
    const TWords& words = run.pupil.Words();
    const QString summary = block[block.size() - 2];
    const QString expected =
        run.pupil.text + u' ' + log.dateTime + u' ' + QSysInfo::machineHostName() + words.mark +
        QString::number(log.grade) + words.points + QString::number(log.score) + words.time +
        QString::number(log.seconds) + SecondsWord(log.seconds, run.pupil.russian);
    QCOMPARE(summary, expected);

    const QStringList body = block.mid(1, block.size() - 3);
    QList<int> gained;
    QList<int> worth;
    PointsOfBlock(body, words, gained, worth);
    int sum = 0;
    for (int points : gained) sum += points;
    QCOMPARE(sum, log.score);
    for (qsizetype i = 0; i < gained.size(); ++i) QVERIFY(gained[i] <= worth[i]);
    if (run.answersKnown) {
        QCOMPARE(worth, run.worth);
        QCOMPARE(gained, run.gained);
    }
    QCOMPARE(body.filter(QRegularExpression(u'^' + words.task + u"[1-8]$"_s)).size(), worth.size());
    if (!worth.isEmpty()) QCOMPARE(body.first(), run.pupil.text);
    // Nothing of the other language in the block.
    const TWords& other = run.pupil.russian ? kBelarusian : kRussian;
    QCOMPARE(body.filter(QRegularExpression(u'^' + other.task + u"[1-8]$"_s)).size(), 0);

    const QString notice = run.ending == TEnding::EarlyStop     ? words.earlyStopLine
                           : run.ending == TEnding::EarlyFinish ? words.earlyFinishLine
                                                                : QString();
    QCOMPARE(body.count(words.earlyStopLine), run.ending == TEnding::EarlyStop ? 1 : 0);
    QCOMPARE(body.count(words.earlyFinishLine), run.ending == TEnding::EarlyFinish ? 1 : 0);
    if (!notice.isEmpty()) QCOMPARE(body.last(), notice);
    const QRegularExpression pointsLine(words.pointsLine);
    if (run.ending == TEnding::AllTasks) {
        QVERIFY(!body.isEmpty());
        QVERIFY(pointsLine.match(body.last()).hasMatch());
        QCOMPARE(body.filter(words.task).last(), words.task + u'8');
    }
    // The task on screen when the program was ended was not answered: it leaves no lines.
    if (run.ending == TEnding::ProgramEnded && !worth.isEmpty())
        QVERIFY(pointsLine.match(body.last()).hasMatch());
}

void CheckLogLine(const TLogLine& log, const TRunRecord& run) {
    QCOMPARE(log.pupil, run.pupil.text);
    const QDateTime from =
        run.begun.addSecs(-run.begun.time().second()).addMSecs(-run.begun.time().msec());
    QVERIFY2(log.moment >= from && log.moment <= run.graded,
             qPrintable(log.dateTime + u" is not the time of the grading"_s));
    const int mark = MarkFor(log.score);
    QVERIFY2(log.grade == mark || (IsBumpScore(log.score) && log.grade == mark + 1),
             qPrintable(u"mark %1 for %2 points"_s.arg(log.grade).arg(log.score)));
    if (run.score >= 0) QCOMPARE(log.score, run.score);
    if (run.timeLeft >= 0) QCOMPARE(log.seconds, 600 - run.timeLeft);
    if (run.ending == TEnding::TimeOut) QCOMPARE(log.seconds, 600);
    QVERIFY2(log.seconds >= run.secondsAtLeast && log.seconds <= run.secondsAtMost,
             qPrintable(u"%1 seconds used, not within %2..%3"_s.arg(log.seconds)
                            .arg(run.secondsAtLeast)
                            .arg(run.secondsAtMost)));
}

void WriteClassList(const QString& path, const QStringList& pupils) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString& pupil : pupils) file.write(EncodeCp1251(pupil) + "\r\n");
}

void WritePicture(const QString& path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRect(QPoint(4, 4), size - QSize(9, 9)));
    painter.end();
    QVERIFY(image.save(path, "BMP"));
}

// A screenshot of the whole display, once per name in this test program.
void Shot(const QString& display, const QString& name) {
    static QSet<QString> taken;
    if (taken.contains(name)) return;
    taken.insert(name);
    QVERIFY(QDir().mkpath(QStringLiteral(VOLMERA_E2E_SCREENS)));
    Pause(250);  // the last key's repaint
    const QString path = QStringLiteral(VOLMERA_E2E_SCREENS) + u'/' + name + u".png"_s;
    QVERIFY2(RunTool(display, u"import"_s, {u"-window"_s, u"root"_s, path}).ok,
             qPrintable(u"import could not save "_s + path));
}

// One start of a program in a working directory of its own, with the class lists and pictures
// a classroom has, and what it wrote so far.
class TClassroom {
  public:
    explicit TClassroom(const QString& display) : display_(display) {}

    ~TClassroom() {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
        if (QTest::currentTestFailed()) KeepForInspection();
    }

    void Prepare() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir(dir_.path()).mkdir(u"work"_s));
        work_ = dir_.filePath(u"work"_s);
        CHECKED(WriteClassList(
            WorkFile(u"8А.kl"_s),
            {kPetrova.text.chopped(5), kIvanou.text.chopped(5), kShyla.text.chopped(5)}));
        CHECKED(WriteClassList(WorkFile(u"8Б.kl"_s),
                               {kJarmolenka.text.chopped(5), kJorsh.text.chopped(5)}));
        CHECKED(WriteClassList(WorkFile(u"8Г.ru.kl"_s),
                               {kSmirnova.text.chopped(5), kSchukin.text.chopped(5)}));
        CHECKED(WritePicture(WorkFile(u"bor6.bmp"_s), QSize(48, 48), QColor(230, 220, 190)));
        const QColor starts[] = {QColor(250, 200, 80), QColor(120, 200, 250),
                                 QColor(150, 230, 120)};
        for (int n = 1; n <= 3; ++n)
            CHECKED(WritePicture(WorkFile(QString::number(n) + u".Bmp"_s), QSize(160, 120),
                                 starts[n - 1]));
    }

    // Starts the program; the probe reports its state to a file outside the working directory.
    void Launch(const QString& program, bool probe, int countdownMs = 0) {
        probe_ = probe;
        QProcessEnvironment env = DisplayEnvironment(display_);
        if (probe) env.insert(u"VOLMERA_PROBE_STATE"_s, StatePath());
        if (countdownMs > 0) env.insert(u"VOLMERA_COUNTDOWN_MS"_s, QString::number(countdownMs));
        CHECKED(SuppressSystemLeaks(env));
        program_.setProcessEnvironment(env);
        if (fileSizeLimit_ > 0) {
            const rlim_t limit = rlim_t(fileSizeLimit_);
            program_.setChildProcessModifier([limit] {
                const rlimit size{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &size);
            });
        }
        program_.setWorkingDirectory(work_);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        // Every start of the program in this classroom adds its output to the same file.
        program_.setStandardOutputFile(dir_.filePath(u"output.txt"_s), QIODevice::Append);
        // A state left by an earlier start must not pass for this one's.
        QFile::remove(StatePath());
        program_.start(program, {});
        QVERIFY2(program_.waitForStarted(kStartMs), qPrintable(u"cannot start "_s + program));
        CHECKED(WaitForWindow(u"Volmera"_s));
        title_ = window_;
        // Nothing here gives the window the keyboard: the program takes it itself, with or
        // without a window manager.
        if (probe)
            CHECKED(WaitFor([](const TState& s) { return s.Front() == u"title"_s; },
                            u"the title screen"_s));
    }

    void Keys(const QStringList& keys) {
        QVERIFY2(
            RunTool(display_, u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"40"_s} + keys).ok,
            qPrintable(u"xdotool key "_s + keys.join(u' ')));
    }

    TState State() const {
        TState state;
        const QString text = QString::fromUtf8(ReadBytes(StatePath()));
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) state.values.insert(line.left(eq), line.mid(eq + 1));
        }
        return state;
    }

    // Polls until `done` holds (the probe rewrites its file within a few milliseconds of a
    // change); a hang, or a program that ended, fails with what was waited for.
    void WaitFor(const std::function<bool(const TState&)>& done, const QString& what,
                 int timeoutMs = kStepMs) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const TState state = State();
            if (done(state)) return;
            CHECKED(CheckRunning(what));
            QVERIFY2(clock.elapsed() < timeoutMs,
                     qPrintable(u"timed out waiting for "_s + what + u"; the probe says: "_s +
                                state.Text()));
            Pause(10);
        }
    }

    void WaitForFront(const QString& front, int timeoutMs = kStepMs) {
        CHECKED(
            WaitFor([front](const TState& s) { return s.Front() == front && s.Modal().isEmpty(); },
                    u"the "_s + front + u" screen"_s, timeoutMs));
    }

    void WaitForModal(const QString& text) {
        CHECKED(WaitFor([text](const TState& s) { return s.Modal() == text; },
                        u"the question \""_s + text + u'"'));
        CHECKED(WaitForWindow(u"Confirm"_s));
    }

    void WaitForWindow(const QString& name, int timeoutMs = kStartMs) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const TToolResult found =
                RunTool(display_, u"xdotool"_s,
                        {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + name + u'$'});
            if (found.ok && !found.output.isEmpty()) {
                window_ = found.output.split(u'\n').first();
                return;
            }
            CHECKED(CheckRunning(u"the window "_s + name));
            QVERIFY2(clock.elapsed() < timeoutMs,
                     qPrintable(u"timed out waiting for the window "_s + name));
            Pause(50);
        }
    }

    void WaitForNoWindow(const QString& name) {
        QElapsedTimer clock;
        clock.start();
        while (RunTool(display_, u"xdotool"_s,
                       {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + name + u'$'})
                   .ok) {
            QVERIFY2(clock.elapsed() < kStepMs, qPrintable(name + u" stays open"_s));
            Pause(50);
        }
    }

    // Title screen -> registration -> class file -> pupil -> Далей, and the run has begun.
    void Register(const TPupil& pupil, TRunRecord& run) {
        run = TRunRecord();
        run.pupil = pupil;
        run.begun = QDateTime::currentDateTime();
        run.answersKnown = probe_;
        shots_ = pupil.russian ? u"ru-"_s : QString();
        CHECKED(Shot(display_, shots_ + u"1-title"_s));
        CHECKED(Keys({u"space"_s}));
        if (probe_) CHECKED(WaitForFront(u"registration"_s));
        QStringList keys;
        for (int i = 0; i < pupil.fileDowns; ++i) keys << u"Down"_s;
        keys << u"Return"_s;
        for (int i = 0; i < pupil.pupilDowns; ++i) keys << u"Down"_s;
        CHECKED(Keys(keys));
        CHECKED(Shot(display_, shots_ + u"2-registration"_s));
        CHECKED(Keys({u"Return"_s, u"Return"_s}));
        if (!probe_) return;
        CHECKED(WaitFor(
            [](const TState& s) {
                return s.Front() == u"test"_s && s.Int("finished") == 0 && s.Int("task") == 1;
            },
            u"the test screen with a new run"_s));
        QCOMPARE(State().Int("score"), 0);
    }

    // Answers the task on screen by keys: its right options or number, or a wrong one.
    void AnswerTask(const TState& task, bool right, TRunRecord& run) {
        const int kind = task.Int("kind");
        QVERIFY2(kind >= 0 && kind <= 2, qPrintable(u"unknown answer kind: "_s + task.Text()));
        CHECKED(Shot(display_, shots_ + (kind == 2 ? u"4-test-number"_s : u"3-test-choice"_s)));
        QStringList keys;
        for (const QChar c : task.Get(right ? "right" : "wrong")) keys << KeyName(c);
        keys << u"Return"_s << u"Return"_s;
        CHECKED(Keys(keys));
        run.worth << task.Int("points");
        run.gained << (right ? task.Int("points") : 0);
        CHECKED(WaitFor(
            [&task](const TState& s) {
                return s.Front() != u"test"_s || !s.Modal().isEmpty() ||
                       s.Get("task") != task.Get("task") || s.Get("level") != task.Get("level") ||
                       s.Get("score") != task.Get("score");
            },
            u"the answer to be taken: "_s + task.Text()));
    }

    // Answers task after task until the results screen; acknowledges the early-stop notice.
    void AnswerUntilResults(TAnswers how, TRunRecord& run, int stopAfter = 1000) {
        for (int n = 0;; ++n) {
            QVERIFY2(n < 60, "the run does not end");
            const TState state = State();
            if (state.Front() == u"results"_s) break;
            if (!state.Modal().isEmpty()) {
                QCOMPARE(state.Modal(), run.pupil.Words().earlyStopNotice);
                QCOMPARE(state.Front(), u"test"_s);
                CHECKED(WaitForWindow(u"Confirm"_s));
                CHECKED(Shot(display_, shots_ + u"6-early-stop-notice"_s));
                CHECKED(Keys({u"Return"_s}));
                run.ending = TEnding::EarlyStop;
                CHECKED(WaitForFront(u"results"_s));
                continue;
            }
            if (n == stopAfter) return;
            const bool right = ChoosesRight(how, n, state, run);
            CHECKED(AnswerTask(state, right, run));
        }
        CHECKED(NoteGrading(run));
    }

    static bool ChoosesRight(TAnswers how, int n, const TState& task, const TRunRecord& run) {
        switch (how) {
            case TAnswers::Right:
                return true;
            case TAnswers::Wrong:
                return false;
            case TAnswers::Mixed:
                return n % 2 == 0;
            case TAnswers::MissOneTopic: {
                const bool missed = run.gained != run.worth;
                // A chain's last task leaves the follow-up points of the task before it on the
                // sheet; they count only while the generator has set a follow-up level.
                const int followUp = task.Int("level") > 0 ? task.Int("followup") : 0;
                const int chainLeft = task.Int("points") + followUp;
                return missed || (chainLeft != 8 && chainLeft != 9);
            }
        }
        return true;
    }

    // The run on screen just before the program is ended from outside: it is graded with the
    // points so far, and the seconds used then or a little later.
    void NoteRunUnderWay(TRunRecord& run) {
        const TState state = State();
        QCOMPARE(state.Front(), u"test"_s);
        QCOMPARE(state.Modal(), QString());
        QCOMPARE(state.Int("finished"), 0);
        run.ending = TEnding::ProgramEnded;
        run.score = state.Int("score");
        run.secondsAtLeast = 600 - state.Int("timeleft");
    }

    void NoteGrading(TRunRecord& run) {
        run.graded = QDateTime::currentDateTime();
        if (!probe_) return;
        const TState state = State();
        QCOMPARE(state.Front(), u"results"_s);
        QCOMPARE(state.Int("finished"), 1);
        run.score = state.Int("score");
        run.timeLeft = state.Int("timeleft");
    }

    // Esc on the test screen: No keeps the run and its task, then Yes grades it.
    void FinishEarly(TRunRecord& run, const QString& yesKey, const QString& noKey,
                     TDesktop desktop = TDesktop::Bare) {
        const TState before = State();
        const QString question = run.pupil.Words().earlyFinishQuestion;
        CHECKED(Keys({u"Escape"_s}));
        CHECKED(WaitForModal(question));
        CHECKED(Shot(display_, shots_ + u"5-question"_s));
        if (desktop != TDesktop::Bare) {
            CHECKED(Shot(display_, u"desktop-5-question"_s));
            CHECKED(CheckWindowsOnDesktop());
        }
        CHECKED(Keys({noKey}));
        CHECKED(WaitFor([](const TState& s) { return s.Modal().isEmpty(); },
                        u"the question to close on No"_s));
        const TState after = State();
        QCOMPARE(after.Front(), u"test"_s);
        QCOMPARE(after.Int("finished"), 0);
        for (const char* key : {"task", "level", "score", "kind", "right"})
            QCOMPARE(after.Get(key), before.Get(key));
        QCOMPARE(LogLines().size(), runsGraded_);

        CHECKED(Keys({u"Escape"_s}));
        CHECKED(WaitForModal(question));
        CHECKED(Keys({yesKey}));
        CHECKED(WaitForFront(u"results"_s));
        run.ending = TEnding::EarlyFinish;
        CHECKED(NoteGrading(run));
    }

    // Enter alone does nothing on the results; Tab, Tab, Enter files the protocol.
    void LeaveResults(const TRunRecord& run) {
        CHECKED(Shot(display_, shots_ + u"7-results"_s));
        CHECKED(Keys({u"Return"_s}));
        Pause(300);
        QCOMPARE(State().Front(), u"results"_s);
        CHECKED(Keys({u"Tab"_s, u"Tab"_s, u"Return"_s}));
        CHECKED(WaitForFront(u"title"_s));
        CHECKED(CheckFiles(run));
    }

    // The files after a closed results screen: one more log line and one more Protokol block,
    // both for this run, and nothing else in the working directory but their lock files.
    void CheckFiles(const TRunRecord& run) {
        ++runsGraded_;
        const QStringList log = LogLines();
        QCOMPARE(log.size(), runsGraded_);
        TLogLine line;
        CHECKED(ParseLogLine(log.last(), line));
        CHECKED(CheckLogLine(line, run));

        QStringList protocol;
        CHECKED(ReadCrLfLines(WorkFile(u"Protokol"_s), protocol));
        QList<QStringList> blocks;
        CHECKED(ParseProtocol(protocol, blocks));
        QCOMPARE(blocks.size(), runsGraded_);
        CHECKED(CheckBlock(blocks.last(), line, run));

        // Beside the two files only their hidden lock files: nothing piles up.
        QStringList expected{u"1.Bmp"_s,         u"2.Bmp"_s,
                             u"3.Bmp"_s,         u"8А.kl"_s,
                             u"8Б.kl"_s,         u"8Г.ru.kl"_s,
                             u"bor6.bmp"_s,      LogName(),
                             u"Protokol"_s,      u'.' + LogName() + u".lock"_s,
                             u".Protokol.lock"_s};
        expected.sort();
        QStringList present = QDir(work_).entryList(QDir::Files | QDir::Hidden);
        present.sort();
        QCOMPARE(present, expected);
    }

    // The teacher's journal over the working folder, as a scheduled job runs it: every run is
    // read (exit status 0, no damage), and its export holds each pupil's line with the mark.
    void CheckJournalReads(const QStringList& pupils) {
        QProcess journal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        journal.setProcessEnvironment(env);
        journal.setProcessChannelMode(QProcess::MergedChannels);
        const QString csv = dir_.filePath(u"lesson.csv"_s);
        journal.start(QStringLiteral(VOLMERA_RESULTS), {u"--export"_s, csv, work_});
        QVERIFY(journal.waitForFinished(kStartMs));
        const QString said = QString::fromLocal8Bit(journal.readAll());
        QVERIFY2(journal.exitStatus() == QProcess::NormalExit && journal.exitCode() == 0,
                 qPrintable(u"the journal exited with %1: "_s.arg(journal.exitCode()) + said));
        const QString table = QString::fromUtf8(ReadBytes(csv));
        QCOMPARE(table.count(u'\n'), pupils.size() + 1);
        for (const QString& pupil : pupils) QVERIFY2(table.contains(pupil), qPrintable(pupil));
    }

    QStringList LogLines() const {
        QStringList lines;
        ReadCrLfLines(WorkFile(LogName()), lines);
        return lines;
    }

    // Esc on the title screen answered Yes: the program ends by itself, cleanly.
    void Quit(const QString& yesKey) {
        CHECKED(Keys({u"Escape"_s}));
        if (probe_)
            CHECKED(WaitForModal(kQuitQuestion));
        else
            CHECKED(WaitForWindow(u"Confirm"_s));
        CHECKED(Keys({yesKey}));
        CHECKED(WaitForEnd(true));
    }

    // The program ends by itself; `clean` asks for exit code 0, otherwise any code will do, but
    // not a crash. A sanitizer build ends with code 1 on a memory fault too, as Qt does on a lost
    // display, so its report is looked for as well.
    void WaitForEnd(bool clean) {
        QVERIFY2(program_.waitForFinished(kStepMs),
                 qPrintable(u"the program does not end: "_s + Output()));
        QVERIFY2(program_.exitStatus() == QProcess::NormalExit,
                 qPrintable(u"the program crashed: "_s + Output()));
        static const QRegularExpression sanitizerReport(u"ERROR: \\w+Sanitizer|runtime error:"_s);
        QVERIFY2(!Output().contains(sanitizerReport), qPrintable(Output()));
        QVERIFY2(!clean || program_.exitCode() == 0,
                 qPrintable(u"the program ended with "_s + QString::number(program_.exitCode()) +
                            u": "_s + Output()));
    }

    void Signal(int signal) {
        QVERIFY(program_.state() == QProcess::Running);
        QVERIFY(::kill(pid_t(program_.processId()), signal) == 0);
    }

    // The names in the working directory and the bytes of the two files, to hold a later start
    // against.
    // No file the program writes may grow past this many bytes (a disk quota, a file size limit).
    void LimitFileSize(qint64 bytes) { fileSizeLimit_ = bytes; }

    void WriteWorkFile(const QString& name, const QByteArray& bytes) const {
        QFile file(WorkFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    // Waits a while for the program to have said `text` on its output.
    void WaitForOutput(const QString& text) const {
        QElapsedTimer waited;
        waited.start();
        while (!Output().contains(text) && waited.elapsed() < kStepMs) QTest::qWait(100);
        QVERIFY2(Output().contains(text), qPrintable(u"not said: "_s + text + u"\n"_s + Output()));
    }

    struct TWritten {
        QStringList names;
        QByteArray log;
        QByteArray protocol;
    };
    TWritten Written() const {
        return {QDir(work_).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                ReadBytes(WorkFile(LogName())), ReadBytes(WorkFile(u"Protokol"_s))};
    }

    void CheckUnchanged(const TWritten& before) const {
        const TWritten now = Written();
        QCOMPARE(now.names, before.names);
        QCOMPARE(now.log, before.log);
        QCOMPARE(now.protocol, before.protocol);
    }

    // The real program has no probe: it is waited for through its files and windows.
    void WaitForLogLines(int count) {
        QElapsedTimer clock;
        clock.start();
        while (LogLines().size() < count) {
            CHECKED(CheckRunning(u"the results log"_s));
            QVERIFY2(clock.elapsed() < kStepMs, "no line comes to the results log");
            Pause(20);
        }
    }

    void WaitForProtocolBlocks(int count) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const QByteArray bytes = ReadBytes(WorkFile(u"Protokol"_s));
            if (bytes.count(kSeparator.toLatin1() + "\r\n") >= count && bytes.endsWith(" \r\n"))
                return;
            CHECKED(CheckRunning(u"Protokol"_s));
            QVERIFY2(clock.elapsed() < kStepMs, "no block comes to Protokol");
            Pause(20);
        }
    }

    // The title screen covers the whole display, a panel included: the frame runs along all four
    // edges. Its outline k lies at row k from the top and at row H - k from the bottom, so the two
    // edges of a screenshot mirror each other for the frame's width, and they differ from outline
    // to outline. A panel or a gap along one edge breaks the mirror. The frame drifts every
    // 99 ms, so a shot taken in the middle of a repaint is taken again.
    void CheckTitleCoversDisplay(const QString& shotName) {
        QString fault;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const QString path = dir_.filePath(u"cover.png"_s);
            QVERIFY(RunTool(display_, u"import"_s, {u"-window"_s, u"root"_s, path}).ok);
            const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!shot.isNull());
            fault = TitleFrameFault(shot);
            if (fault.isEmpty()) {
                QFile::remove(QStringLiteral(VOLMERA_E2E_SCREENS) + u'/' + shotName + u".png"_s);
                QDir().mkpath(QStringLiteral(VOLMERA_E2E_SCREENS));
                QVERIFY(QFile::copy(
                    path, QStringLiteral(VOLMERA_E2E_SCREENS) + u'/' + shotName + u".png"_s));
                return;
            }
            Pause(37);
        }
        QFAIL(qPrintable(u"the title screen does not cover the display: "_s + fault));
    }

    // The title window is the full-screen one, and the open question belongs to it: the window
    // manager keeps it above the title and centres it there.
    void CheckWindowsOnDesktop() {
        const TToolResult state =
            RunTool(display_, u"xprop"_s, {u"-id"_s, title_, u"_NET_WM_STATE"_s});
        QVERIFY2(state.output.contains(u"_NET_WM_STATE_FULLSCREEN"_s), qPrintable(state.output));
        CHECKED(WaitForWindow(u"Confirm"_s));
        const TToolResult transient =
            RunTool(display_, u"xprop"_s, {u"-id"_s, window_, u"WM_TRANSIENT_FOR"_s});
        static const QRegularExpression windowId(u"window id # (0x[0-9a-f]+)"_s);
        const QRegularExpressionMatch owner = windowId.match(transient.output);
        QVERIFY2(owner.hasMatch(), qPrintable(transient.output));
        bool ok = false;
        QCOMPARE(owner.captured(1).toULongLong(&ok, 16), title_.toULongLong());
        const TToolResult place =
            RunTool(display_, u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, window_});
        QHash<QString, int> at;
        for (const QString& line : place.output.split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) at.insert(line.left(eq), line.mid(eq + 1).toInt());
        }
        // The window manager's frame around it: left, right, top, bottom.
        const TToolResult extents =
            RunTool(display_, u"xprop"_s, {u"-id"_s, window_, u"_NET_FRAME_EXTENTS"_s});
        const QStringList sides = extents.output.section(u'=', 1).split(u',');
        QVERIFY2(sides.size() == 4, qPrintable(extents.output));
        const int left = sides[0].trimmed().toInt(), right = sides[1].trimmed().toInt();
        const int top = sides[2].trimmed().toInt(), bottom = sides[3].trimmed().toInt();
        const QRect frame(at.value(u"X"_s) - left, at.value(u"Y"_s) - top,
                          at.value(u"WIDTH"_s) + left + right,
                          at.value(u"HEIGHT"_s) + top + bottom);
        // Within half a title bar: Qt alone puts it half its height too high.
        const QPoint off = frame.center() - QPoint(1024 / 2, 768 / 2);
        QVERIFY2(std::abs(off.x()) <= 12 && std::abs(off.y()) <= 12,
                 qPrintable(u"the question is not centred: "_s + place.output + extents.output));
    }

    int RunsGraded() const { return runsGraded_; }
    QString Display() const { return display_; }
    // The next start goes to another X server; the working directory stays.
    void MoveTo(const QString& display) { display_ = display; }

  private:
    // In a sanitizer build the leak checker runs when the program ends; libdbus, which Qt's X11
    // platform opens, keeps a buffer that is not ours to free, and so does fontconfig when Qt
    // exits the process on a lost display without taking down its font database.
    void SuppressSystemLeaks(QProcessEnvironment& env) const {
        const QString path = dir_.filePath(u"lsan.supp"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("leak:libdbus-1.so\nleak:libfontconfig.so\n");
        const QString options = env.value(u"LSAN_OPTIONS"_s);
        env.insert(u"LSAN_OPTIONS"_s,
                   (options.isEmpty() ? QString() : options + u':') + u"suppressions="_s + path);
    }

    // A failed scenario leaves its files and the program's output beside the screenshots.
    void KeepForInspection() const {
        const QString kept = QStringLiteral(VOLMERA_E2E_SCREENS) + u"/failed-"_s +
                             QLatin1String(QTest::currentTestFunction());
        QDir(kept).removeRecursively();
        QDir().mkpath(kept);
        for (const QString& name : QDir(work_).entryList(QDir::Files))
            QFile::copy(WorkFile(name), kept + u'/' + name);
        QFile::copy(dir_.filePath(u"output.txt"_s), kept + u"/output.txt"_s);
        qWarning("the working directory is kept in %s", qPrintable(kept));
    }

    QString WorkFile(const QString& name) const { return work_ + u'/' + name; }

    QString StatePath() const { return dir_.filePath(u"state"_s); }
    static QString LogName() { return LogFileNameFor(QSysInfo::machineHostName()); }
    QString Output() const {
        return QString::fromLocal8Bit(ReadBytes(dir_.filePath(u"output.txt"_s)));
    }

    void CheckRunning(const QString& what) {
        program_.waitForFinished(0);  // lets QProcess notice an end without an event loop
        QVERIFY2(program_.state() == QProcess::Running,
                 qPrintable(u"the program ended while waiting for "_s + what + u": "_s + Output()));
    }

    QString display_;
    QTemporaryDir dir_;
    QString work_;
    qint64 fileSizeLimit_ = 0;
    QProcess program_;
    QString window_;
    QString title_;
    bool probe_ = false;
    int runsGraded_ = 0;
    QString shots_;  // before the screenshots' names: "ru-" while a Russian class is registered
};

// The points of a run as the driver answered them, for a failure message.
QString Describe(const TRunRecord& run) {
    QStringList tasks;
    for (qsizetype i = 0; i < run.worth.size(); ++i)
        tasks << QString::number(run.gained[i]) + u'/' + QString::number(run.worth[i]);
    return u"score %1 after %2 (ending %3)"_s.arg(run.score)
        .arg(tasks.join(u' '))
        .arg(int(run.ending));
}

}  // namespace

class TestRealWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (!server_.Start()) QFAIL("no X server could be started (is Xvfb installed?)");
    }

    // A scenario that failed between a logout and the next server leaves none for the next.
    void init() {
        if (!server_.Running() && !server_.Start()) QFAIL("no X server could be started again");
    }

    void pupils_in_a_row_answer_to_the_results_data() {
        QTest::addColumn<TDesktop>("desktop");
        QTest::newRow("no window manager") << TDesktop::Bare;
        QTest::newRow("openbox and tint2") << TDesktop::OpenboxTint2;
    }

    // A classroom: all right, a mix, then one who gives up by Esc; last, the program is ended.
    // On a desktop too: the title covers its panel, the keys come to the program without help,
    // and its question lies above the title, centred, and gives the keys back when it closes.
    void pupils_in_a_row_answer_to_the_results() {
        QFETCH(TDesktop, desktop);
        TXServer desktopServer;
        if (desktop != TDesktop::Bare && !desktopServer.Start(desktop))
            QFAIL(qPrintable(u"no desktop could be started: "_s + desktopServer.Fault()));
        TClassroom room(desktop == TDesktop::Bare ? server_.Display() : desktopServer.Display());
        CHECKED(room.Prepare());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true));
        CHECKED(room.CheckTitleCoversDisplay(desktop == TDesktop::Bare ? u"bare-title"_s
                                                                       : u"desktop-1-title"_s));
        TRunRecord run;

        CHECKED(room.Register(kIvanou, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Right, run));
        QCOMPARE(run.ending, TEnding::AllTasks);
        QCOMPARE(run.score, 66);
        CHECKED(room.LeaveResults(run));

        CHECKED(room.Register(kJorsh, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Mixed, run));
        CHECKED(room.LeaveResults(run));

        CHECKED(room.Register(kShyla, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Right, run, 2));
        CHECKED(room.FinishEarly(run, u"alt+y"_s, u"alt+n"_s, desktop));
        CHECKED(room.LeaveResults(run));
        CHECKED(room.CheckTitleCoversDisplay(
            desktop == TDesktop::Bare ? u"bare-title-after"_s : u"desktop-8-title-after"_s));

        CHECKED(room.Quit(u"Return"_s));
    }

    // A Russian class and a Belarusian one at one computer: Russian pupils' runs by keys, in
    // Russian from the registration to the results and their Protokol blocks (one to the end,
    // one ended by Esc), then a Belarusian pupil's in Belarusian; the results log has one form for
    // all, and the journal reads the folder whole.
    void a_russian_class_and_a_belarusian_one_at_one_computer() {
        TClassroom room(server_.Display());
        CHECKED(room.Prepare());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true));
        TRunRecord run;
        CHECKED(room.Register(kSchukin, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Mixed, run));
        CHECKED(room.LeaveResults(run));
        CHECKED(room.Register(kSmirnova, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Right, run, 3));
        CHECKED(room.FinishEarly(run, u"alt+y"_s, u"alt+n"_s));
        CHECKED(room.LeaveResults(run));
        CHECKED(room.Register(kPetrova, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Mixed, run));
        CHECKED(room.LeaveResults(run));
        CHECKED(room.Quit(u"Return"_s));
        CHECKED(room.CheckJournalReads({u"Щукин Илья"_s, u"Смирнова Ольга"_s, u"Пятрова Ганна"_s}));
    }

    // The shipped program: Esc on the first task, No keeps the run, Yes grades it; two pupils.
    void the_real_program_finishes_early_on_Esc() {
        TClassroom room(server_.Display());
        CHECKED(room.Prepare());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROGRAM), false));
        for (const TPupil& pupil : {kPetrova, kJarmolenka}) {
            TRunRecord run;
            CHECKED(room.Register(pupil, run));
            CHECKED(room.Keys({u"Escape"_s}));
            CHECKED(room.WaitForWindow(u"Confirm"_s));
            CHECKED(room.Keys({u"Escape"_s}));
            CHECKED(room.WaitForNoWindow(u"Confirm"_s));
            Pause(300);
            QCOMPARE(room.LogLines().size(), room.RunsGraded());

            CHECKED(room.Keys({u"Escape"_s}));
            CHECKED(room.WaitForWindow(u"Confirm"_s));
            CHECKED(room.Keys({u"Return"_s}));
            CHECKED(room.WaitForLogLines(room.RunsGraded() + 1));
            run.ending = TEnding::EarlyFinish;
            run.graded = QDateTime::currentDateTime();
            CHECKED(room.Keys({u"Tab"_s, u"Tab"_s, u"Return"_s}));
            CHECKED(room.WaitForProtocolBlocks(room.RunsGraded() + 1));
            CHECKED(room.CheckFiles(run));
        }
        CHECKED(room.Quit(u"y"_s));
    }

    // Nothing right gives 0 points over all eight positions: the mark cannot rise, but a chain
    // of the last position always keeps 6 or more points in reserve, so no early stop. Missing 8
    // or 9 points once and answering all else right stops early at 53 points: 59 is out of reach.
    void the_test_stops_early_when_the_mark_cannot_rise() {
        TClassroom room(server_.Display());
        CHECKED(room.Prepare());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true));
        TRunRecord run;
        CHECKED(room.Register(kPetrova, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Wrong, run));
        QCOMPARE(run.ending, TEnding::AllTasks);
        QCOMPARE(run.score, 0);
        CHECKED(room.LeaveResults(run));

        CHECKED(room.Register(kJarmolenka, run));
        CHECKED(room.AnswerUntilResults(TAnswers::MissOneTopic, run));
        QVERIFY2(run.ending == TEnding::EarlyStop && run.score >= 53 && run.score <= 56,
                 qPrintable(Describe(run)));
        QVERIFY(room.State().Int("reserve") < 59);
        QVERIFY(room.State().Int("task") <= 8);
        CHECKED(room.LeaveResults(run));
        CHECKED(room.Quit(u"Return"_s));
    }

    // A countdown ticking every few milliseconds runs out while two pupils wait.
    void the_countdown_runs_out() {
        TClassroom room(server_.Display());
        CHECKED(room.Prepare());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true, 5));
        for (const TPupil& pupil : {kIvanou, kJarmolenka}) {
            TRunRecord run;
            CHECKED(room.Register(pupil, run));
            CHECKED(room.WaitForFront(u"results"_s, kStepMs + 600 * 5 * kSlowdown * 4));
            run.ending = TEnding::TimeOut;
            CHECKED(room.NoteGrading(run));
            QCOMPARE(run.timeLeft, 0);
            CHECKED(room.LeaveResults(run));
        }
        CHECKED(room.Quit(u"Return"_s));
    }

    void the_program_ended_from_outside_files_the_run_once_data() {
        QTest::addColumn<TOutsideEnd>("end");
        QTest::addColumn<TEndsOn>("on");
        QTest::addColumn<int>("answered");  // before the end; all of them for the results
        QTest::newRow("SIGTERM on the results") << TOutsideEnd::Sigterm << TEndsOn::Results << 1000;
        QTest::newRow("SIGTERM on the results of Esc, Yes")
            << TOutsideEnd::Sigterm << TEndsOn::EarlyFinishResults << 2;
        QTest::newRow("SIGTERM on task 3") << TOutsideEnd::Sigterm << TEndsOn::Task << 2;
        QTest::newRow("SIGHUP on task 1") << TOutsideEnd::Sighup << TEndsOn::Task << 0;
        QTest::newRow("logout on task 4") << TOutsideEnd::Logout << TEndsOn::Task << 3;
        QTest::newRow("SIGTERM on the question of Esc")
            << TOutsideEnd::Sigterm << TEndsOn::EarlyFinishQuestion << 1;
        QTest::newRow("logout on the question of Esc")
            << TOutsideEnd::Logout << TEndsOn::EarlyFinishQuestion << 2;
        QTest::newRow("logout on the results") << TOutsideEnd::Logout << TEndsOn::Results << 1000;
    }

    // However the program is ended from outside, before it exits the run in front is graded
    // and the Protokol block that leaving its results would write is filed: a termination
    // signal ends it cleanly, the display going away (a logout) as Qt ends it. A new start in
    // the same folder, ended on the title screen, writes nothing more.
    void the_program_ended_from_outside_files_the_run_once() {
        QFETCH(TOutsideEnd, end);
        QFETCH(TEndsOn, on);
        QFETCH(int, answered);
        TClassroom room(server_.Display());
        CHECKED(room.Prepare());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true));
        TRunRecord run;
        CHECKED(room.Register(kShyla, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Mixed, run, answered));
        if (on == TEndsOn::EarlyFinishResults)
            CHECKED(room.FinishEarly(run, u"alt+y"_s, u"alt+n"_s));
        const bool underWay = on == TEndsOn::Task || on == TEndsOn::EarlyFinishQuestion;
        if (underWay)
            CHECKED(room.NoteRunUnderWay(run));
        else
            CHECKED(room.WaitForFront(u"results"_s));
        if (on == TEndsOn::EarlyFinishQuestion) {
            CHECKED(room.Keys({u"Escape"_s}));
            CHECKED(room.WaitForModal(kEarlyFinishQuestion));
        }
        // Graded or not, nothing is in Protokol while the run is in front.
        QCOMPARE(room.LogLines().size(), underWay ? 0 : 1);
        QCOMPARE(room.Written().protocol, QByteArray());

        QElapsedTimer sinceLook;
        sinceLook.start();
        if (end == TOutsideEnd::Logout)
            server_.Stop();
        else
            CHECKED(room.Signal(end == TOutsideEnd::Sigterm ? SIGTERM : SIGHUP));
        CHECKED(room.WaitForEnd(end != TOutsideEnd::Logout));
        if (underWay) {
            run.graded = QDateTime::currentDateTime();
            run.secondsAtMost = run.secondsAtLeast + int(sinceLook.elapsed() / 1000) + 1;
        }
        CHECKED(room.CheckFiles(run));

        if (end == TOutsideEnd::Logout) {
            QVERIFY2(server_.Start(), "no X server could be started again");
            room.MoveTo(server_.Display());
        }
        const TClassroom::TWritten before = room.Written();
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true));
        CHECKED(room.Quit(u"Return"_s));
        CHECKED(room.CheckUnchanged(before));
    }

    // A Protokol that may grow no more: the pupil's run still ends on its results, the log line
    // goes in, the block fails whole, and the title screen and standard error tell the teacher.
    void a_results_file_that_may_grow_no_more_ends_no_run() {
        TClassroom room(server_.Display());
        CHECKED(room.Prepare());
        QByteArray earlier;
        while (earlier.size() < 64 * 1024) earlier += "an earlier lesson's line\r\n";
        CHECKED(room.WriteWorkFile(u"Protokol"_s, earlier));
        room.LimitFileSize(earlier.size());
        CHECKED(room.Launch(QStringLiteral(VOLMERA_PROBE), true));
        TRunRecord run;
        CHECKED(room.Register(kIvanou, run));
        CHECKED(room.AnswerUntilResults(TAnswers::Wrong, run));
        CHECKED(room.Keys({u"Tab"_s, u"Tab"_s, u"Return"_s}));
        CHECKED(room.WaitForFront(u"title"_s));
        QCOMPARE(room.LogLines().size(), 1);
        QCOMPARE(room.Written().protocol, earlier);
        CHECKED(room.WaitForOutput(u"не запісаліся ў файл «"_s));
        CHECKED(room.Quit(u"Return"_s));
    }

  private:
    TXServer server_;
};

QTEST_GUILESS_MAIN(TestRealWindow)
#include "test_real_window.moc"
