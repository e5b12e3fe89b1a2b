// The whole program driven by keys through its real screens: pupil after pupil from the title
// screen to the results and back, with the results log and Protokol checked byte for byte.

#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <csignal>

#include "platform/lock_file.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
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
    TProgram() : TProgramRig(2026) {
        const bool written = WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}) &&
                             WriteClassList(u"8Б.kl"_s, {u"Шыла Уладзіслаў"_s}) &&
                             WriteStartPictures();
        Start();
        atMoment = [this](const char* name) { Snapshot(*flow, name); };
        QVERIFY(written);
    }
};

enum class TEnding { Terminate, HangUp, Logout };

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
