// The whole program driven by keys through its real screens: pupil after pupil from the title
// screen to the results and back, with the results log and Protokol checked byte for byte.

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <csignal>

#include "platform/lock_file.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
#include "screens/kto_u.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// With VOLMERA_SNAPSHOTS naming a folder, the window is saved there the first time each named
// moment comes, to look at the screens as a pupil sees them (run under Xvfb).
void Snapshot(TScreenFlow& flow, const char* name) {
    const QString folder = qEnvironmentVariable("VOLMERA_SNAPSHOTS");
    const QString path = folder + u'/' + QLatin1String(name) + u".png"_s;
    if (folder.isEmpty() || QFile::exists(path)) return;
    QApplication::processEvents();
    flow.Title().grab().save(path);
}

// The program in a working directory of its own, with two class lists and the start pictures.
struct TProgram : TProgramRig {
    explicit TProgram(const QRect& screen = QRect(0, 0, 1024, 768)) : TProgramRig(2026) {
        const bool written = WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}) &&
                             WriteClassList(u"8Б.kl"_s, {u"Шыла Уладзіслаў"_s}) &&
                             WriteStartPictures();
        Start(screen);
        atMoment = [this](const char* name) { Snapshot(*flow, name); };
        QVERIFY(written);
    }
};

enum class TEnding { Terminate, HangUp, Logout };

// The title window as the platform shows it, read back from its drawing surface: unlike grab(),
// reading it paints nothing, so it shows what the last paints left.
QImage OnScreen(TForm0& title) {
    QApplication::processEvents();
    return title.screen()->grabWindow(title.winId()).toImage();
}

// The middle of the frame's left strip, where it shows the peak colour itself.
constexpr QPoint kFramePeak(25, 300);

// Each inner screen, as it comes to the front, lies inside the title window, at the place the
// window's own size gives it, wherever the window lies on the desktop.
void CheckInside(TForm0& title, QWidget& screen, const QRect& expected) {
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.parentWidget(), &title);
    QCOMPARE(screen.geometry(), expected);
    const QRect onDesktop(screen.mapToGlobal(QPoint(0, 0)), screen.size());
    QVERIFY2(
        title.geometry().contains(onDesktop),
        qPrintable(u"%1 at %2,%3 lies outside the title window at %4,%5"_s.arg(
            screen.objectName(), QString::number(onDesktop.x()), QString::number(onDesktop.y()),
            QString::number(title.x()), QString::number(title.y()))));
}

#define CHECKED_INSIDE(title, screen, rect)     \
    do {                                        \
        CheckInside(title, screen, rect);       \
        if (QTest::currentTestFailed()) return; \
    } while (false)

// The lock file beside one of the program's files.
std::filesystem::path LockPathOf(const TProgramRig& program, const QString& path) {
    return QFileInfo(program.Path(FileAppender::LockName(QFileInfo(path).fileName())))
        .filesystemFilePath();
}

}  // namespace

class TestFlow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init() { TQuestionScript::Reset(); }
    void cleanup() { TQuestionScript::Reset(); }

    void two_pupils_in_a_row_by_keys_only() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        QCOMPARE(program.Front(), TScreen::Title);

        // The first pupil answers everything right: 23 tasks, all the points.
        program.Register(1, 1);
        QCOMPARE(program.flow->Test().StatusLine(), u"Тэст праходзіць\rІваноў Ілья (8А)"_s);
        for (int task = 0; task < 40 && program.Front() == TScreen::Test; ++task)
            program.Answer(true);
        QCOMPARE(program.Front(), TScreen::Results);
        QCOMPARE(program.Engine().run.score, kTestMaximum);
        const QString firstLog = program.ExpectedLogLine();
        const QStringList first = program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(first.first(), u"Іваноў Ілья (8А)"_s);

        // The second pupil answers everything wrong: no points at any of the eight positions.
        // The last chain always keeps points in reserve, so this run does not stop early.
        program.Register(2, 0);
        QCOMPARE(program.Engine().run.score, 0);
        QCOMPARE(program.Engine().run.timeLeft, kTimeAllowance);
        for (int task = 0; task < 40 && program.Front() == TScreen::Test; ++task)
            program.Answer(false);
        QCOMPARE(program.Front(), TScreen::Results);
        QCOMPARE(program.Engine().run.score, 0);
        const QString secondLog = program.ExpectedLogLine();
        const QStringList second = program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(second.first(), u"Шыла Уладзіслаў (8Б)"_s);

        QCOMPARE(program.Log(), Lines({firstLog, secondLog}));
        // Each block holds the run's lines as the results screen held them.
        QCOMPARE(program.Protocol(), ProtocolBlock(first) + ProtocolBlock(second));
    }

    void Esc_with_No_keeps_the_task_and_its_marks() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.Register(1, 0);
        // Move on to a task with options, answering number tasks right.
        while (program.Engine().sheet.answerKind == ansNumber) program.Answer(true);
        const QString task = program.Engine().sheet.taskText;
        const TOptionKind kind = program.Engine().sheet.answerKind == ansSeveral
                                     ? TOptionKind::CheckBox
                                     : TOptionKind::Radio;
        Press(Qt::Key_1);
        TQuestionScript::Answer(TQuestionAnswer::No);
        Press(Qt::Key_Escape);
        QCOMPARE(TQuestionScript::asked.size(), 1);
        QCOMPARE(program.Front(), TScreen::Test);
        QCOMPARE(program.Engine().sheet.taskText, task);
        QVERIFY(program.flow->Test().IsOptionMarked(kind, 1));

        program.FinishEarly();
        QCOMPARE(program.Log(), Lines({program.ExpectedLogLine()}));
    }

    void the_countdown_grades_with_600_seconds_used() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.Register(1, 0);
        for (int tick = 0; tick < kTimeAllowance; ++tick) program.flow->Test().Timer1Timer();
        QCOMPARE(program.Front(), TScreen::Test);
        program.flow->Test().Timer1Timer();
        QCOMPARE(program.Front(), TScreen::Results);
        QVERIFY(program.ExpectedLogLine().contains(u"; час:600 з 600;"_s));
        QCOMPARE(program.Log(), Lines({program.ExpectedLogLine()}));
    }

    void the_close_command_acts_on_the_screen_in_front() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.Register(1, 0);
        // During a run: the run is graded once and the results come up.
        QVERIFY(!program.flow->Title().close());
        QCOMPARE(program.Front(), TScreen::Results);
        const QByteArray log = program.Log();
        QCOMPARE(log, Lines({program.ExpectedLogLine()}));
        // On the results: they are filed and the title screen is back.
        const QStringList lines = program.flow->Results().ProtocolLines();
        QVERIFY(!program.flow->Title().close());
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(program.Protocol(), ProtocolBlock(lines));
        QCOMPARE(program.Log(), log);
        // On the registration: it closes.
        Press(Qt::Key_Space);
        QVERIFY(!program.flow->Title().close());
        QCOMPARE(program.Front(), TScreen::Title);
        // On the title screen: the program ends.
        QVERIFY(program.flow->Title().close());
    }

    // However the program is ended, the run is graded once and its Protokol block filed once,
    // byte for byte what leaving the results screen would have written; the results stay on
    // screen, and leaving them afterwards adds nothing.
    void ending_the_program_files_the_run_once_data() {
        QTest::addColumn<TEnding>("ending");
        QTest::addColumn<bool>("duringRun");
        QTest::newRow("SIGTERM during a run") << TEnding::Terminate << true;
        QTest::newRow("SIGTERM with the results on screen") << TEnding::Terminate << false;
        QTest::newRow("SIGHUP with the results on screen") << TEnding::HangUp << false;
        QTest::newRow("logout during a run") << TEnding::Logout << true;
        QTest::newRow("logout with the results on screen") << TEnding::Logout << false;
    }
    void ending_the_program_files_the_run_once() {
        QFETCH(TEnding, ending);
        QFETCH(bool, duringRun);
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.Register(1, 0);
        program.AnswerRight();
        if (!duringRun) {
            program.FinishEarly();
            QCOMPARE(program.Protocol(), QByteArray());
        }

        switch (ending) {
            case TEnding::Terminate:
            case TEnding::HangUp:
                QCOMPARE(::raise(ending == TEnding::Terminate ? SIGTERM : SIGHUP), 0);
                QTRY_VERIFY(!program.Protocol().isEmpty());
                break;
            case TEnding::Logout:
                program.end->SessionEnds();
                break;
        }
        QCOMPARE(program.Front(), TScreen::Results);
        QStringList shown = program.flow->Results().ProtocolLines();
        QCOMPARE(shown.takeLast(), u" "_s);
        QCOMPARE(shown.last(), program.ExpectedSummaryLine());
        const QByteArray log = Lines({program.ExpectedLogLine()});
        QCOMPARE(program.Log(), log);
        QCOMPARE(program.Protocol(), ProtocolBlock(shown));

        program.end->Settle();
        program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(program.Log(), log);
        QCOMPARE(program.Protocol(), ProtocolBlock(shown));

        // The next pupil's block holds that pupil's run alone.
        program.Register(1, 1);
        program.FinishEarly();
        const QStringList next = program.LeaveResults();
        QVERIFY(next.last().startsWith(u"Іваноў Ілья (8А) "_s));
        QCOMPARE(program.Protocol(), ProtocolBlock(shown) + ProtocolBlock(next));
    }

    void clicks_beside_the_controls_leave_the_keys_with_the_screen_in_front() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.Register(1, 0);
        QWidget* answering = QApplication::focusWidget();
        QVERIFY(answering != nullptr);
        // The task text, and the title screen's margin where its frame runs.
        QTest::mouseClick(program.flow->Test().findChild<QWidget*>(u"Label10"_s), Qt::LeftButton);
        QTest::mouseClick(&program.flow->Title(), Qt::LeftButton, {}, QPoint(20, 300));
        QCOMPARE(QApplication::focusWidget(), answering);
        QCOMPARE(program.Front(), TScreen::Test);
    }

    // Another computer holds both files (here a lock taken by hand): the grading still ends in
    // the results screen at once, and the line and the block go in, in order, once it lets go.
    void a_held_lock_never_keeps_the_pupil_waiting() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        TLockFile logLock;
        TLockFile protocolLock;
        QVERIFY(logLock.Open(LockPathOf(program, program.LogPath())));
        QVERIFY(protocolLock.Open(LockPathOf(program, program.ProtocolPath())));
        QCOMPARE(logLock.TryLock(), TLockTry::Taken);
        QCOMPARE(protocolLock.TryLock(), TLockTry::Taken);

        program.Register(1, 0);
        program.FinishEarly();
        QCOMPARE(program.Front(), TScreen::Results);
        const QByteArray log = Lines({program.ExpectedLogLine()});
        const QStringList shown = program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(program.Log(), QByteArray());
        QCOMPARE(program.Protocol(), QByteArray());

        logLock.Unlock();
        protocolLock.Unlock();
        QTRY_COMPARE(program.Log(), log);
        QTRY_COMPARE(program.Protocol(), ProtocolBlock(shown));
        QVERIFY(!program.files.HasPending());
    }

    void the_frame_takes_a_new_colour_when_a_screen_in_front_closes_data() {
        QTest::addColumn<int>("height");
        // Up to 700 pixels high the test screen covers the whole window, so what its closing
        // uncovers is only the frame's margin, just what an animation tick draws.
        QTest::newRow("600 high") << 600;
        QTest::newRow("700 high") << 700;
        QTest::newRow("768 high") << 768;
    }
    void the_frame_takes_a_new_colour_when_a_screen_in_front_closes() {
        QFETCH(int, height);
        TProgram program(QRect(0, 0, 1024, height));
        TForm0& title = program.flow->Title();
        QVERIFY(QTest::qWaitForWindowActive(&title));
        title.findChild<QTimer*>(u"Timer2"_s)->stop();
        program.Register(1, 0);

        // The results come in front of the test: the test screen closed.
        title.Timer2Timer();
        const QColor drifted = title.PeakColour();
        program.FinishEarly();
        QImage shown = OnScreen(title);
        QVERIFY(title.PeakColour() != drifted);
        QCOMPARE(shown.pixelColor(kFramePeak), title.PeakColour());

        // The results screen closes and the title screen is in front again.
        title.Timer2Timer();
        const QColor driftedAgain = title.PeakColour();
        program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        shown = OnScreen(title);
        QVERIFY(title.PeakColour() != driftedAgain);
        QCOMPARE(shown.pixelColor(kFramePeak), title.PeakColour());
        QCOMPARE(shown.pixelColor(1024 / 2, height - 26), title.PeakColour());
    }

    void the_inner_screens_lie_inside_a_window_away_from_the_origin_data() {
        QTest::addColumn<QRect>("display");
        QTest::newRow("at the origin") << QRect(0, 0, 1024, 768);
        QTest::newRow("right of another display") << QRect(1920, 0, 1024, 768);
        QTest::newRow("left of the primary display") << QRect(-1366, 0, 1366, 768);
        QTest::newRow("below and low") << QRect(0, 1080, 1024, 600);
    }
    void the_inner_screens_lie_inside_a_window_away_from_the_origin() {
        QFETCH(QRect, display);
        TProgram program(display);
        TForm0& title = program.flow->Title();
        QVERIFY(QTest::qWaitForWindowActive(&title));
        QCOMPARE(title.geometry(), display);
        const QRect inset(50, 50, display.width() - 99, display.height() - 99);
        const QRect testRect = display.height() > 700 ? inset : QRect(QPoint(0, 0), display.size());

        Press(Qt::Key_Space);
        CHECKED_INSIDE(title, program.flow->Registration(), inset);
        Press(Qt::Key_Escape);
        QCOMPARE(program.Front(), TScreen::Title);
        program.Register(1, 0);
        CHECKED_INSIDE(title, program.flow->Test(), testRect);
        program.FinishEarly();
        CHECKED_INSIDE(title, program.flow->Results(), inset);
        program.LeaveResults();
        QCOMPARE(program.Front(), TScreen::Title);
        QCOMPARE(program.Log().count("\r\n"), 1);
    }

    // The window manager or the compositor decides the window's size in the end: the title
    // screen lays itself out again at once, the inner screens as soon as no pupil is on them.
    void the_screens_follow_the_size_the_window_gets() {
        TProgram program;
        TForm0& title = program.flow->Title();
        QVERIFY(QTest::qWaitForWindowActive(&title));
        title.resize(1366, 700);
        QTRY_COMPARE(program.flow->Registration().size(), QSize(1366 - 99, 700 - 99));
        QCOMPARE(title.findChild<QWidget*>(u"Bevel1"_s)->geometry(),
                 QRect(140, 140, 1366 - 280, 700 - 280));
        QCOMPARE(title.TickerRect().topLeft(), QPoint(140, 700 - 119));
        QCOMPARE(title.Ticker().Visible(), TickerVisible(1366));
        QCOMPARE(program.flow->Test().size(), QSize(1366, 700));

        // During a run the screens stay as they are; they follow when the title is back.
        program.Register(1, 0);
        title.resize(1024, 768);
        QTest::qWait(20);
        QCOMPARE(program.flow->Test().size(), QSize(1366, 700));
        QCOMPARE(program.Front(), TScreen::Test);
        program.FinishEarly();
        program.LeaveResults();
        QTRY_COMPARE(program.flow->Test().size(), QSize(1024 - 99, 768 - 99));
        QCOMPARE(program.flow->Results().geometry(), QRect(50, 50, 1024 - 99, 768 - 99));
        program.Register(1, 0);
        program.FinishEarly();
        program.LeaveResults();
        QCOMPARE(program.Log().count("\r\n"), 2);
    }

    void Esc_on_the_title_screen_asks_and_No_keeps_the_program() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        TQuestionScript::Answer(TQuestionAnswer::No);
        Press(Qt::Key_Escape);
        QCOMPARE(TQuestionScript::asked,
                 QStringList{u"Вы сапраўды жадаеце скончыць работу з праграмай?"_s});
        QVERIFY(program.flow->Title().isVisible());
        TQuestionScript::Answer(TQuestionAnswer::Yes);
        Press(Qt::Key_Escape);
        QVERIFY(!program.flow->Title().isVisible());
    }
};

QTEST_MAIN(TestFlow)
#include "test_flow.moc"
