// The whole program driven by keys through its real screens: pupil after pupil from the title
// screen to the results and back, with the results log and Protokol checked byte for byte.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/screen_flow.h"
#include "engine/fakes.h"
#include "engine/grading.h"
#include "platform/cp1251.h"
#include "platform/number_text.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
#include "screens/kto_u.h"
#include "screens/questions.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void Press(Qt::Key key) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

QByteArray Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += EncodeCp1251(line) + "\r\n";
    return bytes;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program in a working directory of its own, with two class lists and the start pictures.
struct TProgram {
    TProgram() {
        WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s});
        WriteClassList(u"8Б.kl"_s, {u"Шыла Уладзіслаў"_s});
        for (int n = 1; n <= 3; ++n) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(QColor(n * 60, 200, 90));
            picture.save(dir.filePath(QString::number(n) + u".Bmp"_s), "BMP");
        }
        flow = std::make_unique<TScreenFlow>(platform, bank, dir.path(), QRect(0, 0, 1024, 768));
        flow->Start();
        QApplication::setActiveWindow(&flow->Title());
    }

    void WriteClassList(const QString& name, const QStringList& pupils) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Lines(pupils));
    }

    TTestEngine& Engine() { return flow->Test().Engine(); }
    TScreen Front() const { return flow->Front(); }
    QByteArray Log() { return ReadAll(dir.filePath(LogFileNameFor(host.name))); }
    QByteArray Protocol() { return ReadAll(dir.filePath(TForm1::kProtocolFile)); }

    // The log line the engine wrote for the run just graded.
    QString ExpectedLogLine() {
        const TTestRun& run = Engine().run;
        return ResultsLogLine(run.studentLine, DateTimeText(clock.moment), run.score,
                              kTimeAllowance - run.timeLeft, run.grade);
    }

    // Title screen -> registration -> class list `fileDowns` down -> pupil `pupilDowns` down.
    void Register(int fileDowns, int pupilDowns) {
        Snapshot("title");
        Press(Qt::Key_Space);
        QCOMPARE(Front(), TScreen::Registration);
        for (int i = 0; i < fileDowns; ++i) Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        for (int i = 0; i < pupilDowns; ++i) Press(Qt::Key_Down);
        Snapshot("registration");
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
        QCOMPARE(Front(), TScreen::Test);
        QVERIFY(!Engine().run.finished);
    }

    // Marks, by their digit keys, every option shown that gains points (or none of them), or
    // types the expected number (or a far-off one); then Enter to Далей and Enter to take it.
    void Answer(bool right) {
        const TTaskSheet& sheet = Engine().sheet;
        Snapshot(sheet.answerKind == ansNumber ? "test-number" : "test-choice");
        if (sheet.answerKind == ansNumber) {
            Type(right ? FormatGeneral(sheet.correctValue) : u"-987"_s);
        } else {
            for (int row = 1; row <= sheet.optionCount; ++row) {
                const bool gains = sheet.optionPoints[sheet.optionOrder[row]] > 0;
                if (gains == right) {
                    Press(Qt::Key(Qt::Key_0 + row));
                    if (sheet.answerKind == ansOne) break;
                }
            }
        }
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
    }

    // With VOLMERA_SNAPSHOTS naming a folder, the window is saved there the first time each
    // named moment comes, to look at the screens as a pupil sees them (run under Xvfb).
    void Snapshot(const char* name) {
        const QString folder = qEnvironmentVariable("VOLMERA_SNAPSHOTS");
        const QString path = folder + u'/' + QLatin1String(name) + u".png"_s;
        if (folder.isEmpty() || QFile::exists(path)) return;
        QApplication::processEvents();
        flow->Title().grab().save(path);
    }

    // From the results screen: Tab twice to Далей, then Enter.
    QStringList LeaveResults() {
        Snapshot("results");
        const QStringList lines = flow->Results().ProtocolLines();
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Return);
        return lines;
    }

    QTemporaryDir dir;
    SeededRandom random{2026};
    FixedClock clock;
    FixedHost host;
    FileAppender files{dir.path()};
    TPlatform platform{random, clock, host, files};
    TTaskBank bank = BuildTaskBank();
    std::unique_ptr<TScreenFlow> flow;
};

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
        // Each block: the separator, the run's lines as the results screen held them, one space.
        const QStringList separator{QString(42, u'-')};
        const QStringList closing{u" "_s};
        QCOMPARE(program.Protocol(),
                 Lines(separator + first + closing + separator + second + closing));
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

        TQuestionScript::Answer(TQuestionAnswer::Yes);
        Press(Qt::Key_Escape);
        QCOMPARE(program.Front(), TScreen::Results);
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
        QCOMPARE(program.Protocol(),
                 Lines(QStringList{QString(42, u'-')} + lines + QStringList{u" "_s}));
        QCOMPARE(program.Log(), log);
        // On the registration: it closes.
        Press(Qt::Key_Space);
        QVERIFY(!program.flow->Title().close());
        QCOMPARE(program.Front(), TScreen::Title);
        // On the title screen: the program ends.
        QVERIFY(program.flow->Title().close());
    }

    void ending_the_program_during_a_run_grades_it() {
        TProgram program;
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.Register(1, 0);
        program.flow->GradeRunUnderWay();
        QCOMPARE(program.Log(), Lines({program.ExpectedLogLine()}));
        program.flow->GradeRunUnderWay();
        QCOMPARE(program.Log(), Lines({program.ExpectedLogLine()}));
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
