// The journal over a folder that the whole program wrote, driven by keys: several pupils on two
// computers, runs that end with all tasks, an early stop, the countdown and Esc. The class table
// must say what the log lines say, field by field, and every Protokol block must find its run.

#include <QtTest>
#include <random>

#include "engine/grading.h"
#include "engine/texts.h"
#include "journal/lib/journal.h"
#include "platform/cp1251.h"
#include "platform/host_name.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

enum class TEnd { AllRight, EarlyStop, Countdown, Esc };

struct TExpected {
    QString studentLine;
    QString pupil;
    QString className;
    QDateTime when;
    int points = 0;
    int seconds = 0;
    int mark = 0;
    QString computer;
    int line = 0;  // in its computer's log
    TJournalEnding ending = TJournalEnding::AllTasks;
    QStringList protocol;  // the lines the results screen held
};

// The points an answer gains: every option that gains, or the first of them only, or none.
int Gain(const TTaskSheet& sheet, bool right, TMarks marks) {
    if (!right) return 0;
    if (sheet.answerKind == ansNumber || sheet.answerKind == ansTwoNumbers) return sheet.taskPoints;
    int gain = 0;
    for (int row = 1; row <= sheet.optionCount; ++row) {
        const int points = sheet.optionPoints[sheet.optionOrder[row]];
        if (points <= 0) continue;
        gain += points;
        if (sheet.answerKind == ansOne || marks == TMarks::First) break;
    }
    return gain;
}

// Takes an answer after which the test stops early, by the engine's own rule, when there is
// one; else a right, partly right or wrong answer at random, which moves the score about.
void AnswerTowardsAnEarlyStop(TProgramRig& program, std::mt19937& choices) {
    const TTestRun& run = program.Engine().run;
    const TTaskSheet& sheet = program.Engine().sheet;
    const struct {
        bool right;
        TMarks marks;
    } answers[] = {{true, TMarks::All}, {true, TMarks::First}, {false, TMarks::All}};
    for (const auto& answer : answers) {
        const int gain = Gain(sheet, answer.right, answer.marks);
        const bool chainGoesOn = gain > 0 && run.level > 0;
        const int reserve =
            gain > 0 ? run.reserve + gain - sheet.taskPoints
                     : run.reserve - sheet.taskPoints - (run.level > 0 ? sheet.followUpPoints : 0);
        const int position = chainGoesOn ? run.taskNo : run.taskNo + 1;
        if (position <= kTopicCount && ShouldStopEarly(run.score + gain, reserve))
            return program.Answer(answer.right, answer.marks);
    }
    const auto& answer = answers[choices() % 3];
    program.Answer(answer.right, answer.marks);
}

// Grades one run that ends as told and leaves the results screen; gives what it should have
// written.
void Run(TProgramRig& program, TEnd end, TExpected& e, std::mt19937& choices) {
    switch (end) {
        case TEnd::AllRight:
            for (int task = 0; task < 40 && program.Front() == TScreen::Test; ++task)
                program.Answer(true);
            break;
        case TEnd::EarlyStop: {
            TQuestionScript::Answer(TQuestionAnswer::Yes);
            for (int task = 0; task < 40 && program.Front() == TScreen::Test; ++task)
                AnswerTowardsAnEarlyStop(program, choices);
            e.ending = TQuestionScript::asked.isEmpty() ? TJournalEnding::AllTasks
                                                        : TJournalEnding::EarlyStop;
            TQuestionScript::Reset();
            break;
        }
        case TEnd::Countdown:
            program.Answer(true);
            for (int tick = 0; tick <= kTimeAllowance; ++tick) program.flow->Test().Timer1Timer();
            break;
        case TEnd::Esc:
            program.Answer(true);
            program.Answer(false);
            program.FinishEarly();
            e.ending = TJournalEnding::EarlyFinish;
            break;
    }
    const TTestRun& run = program.Engine().run;
    e.studentLine = run.studentLine;
    e.when = program.clock.moment;
    e.when = QDateTime(e.when.date(), QTime(e.when.time().hour(), e.when.time().minute()), Qt::UTC);
    e.points = run.score;
    e.seconds = kTimeAllowance - run.timeLeft;
    e.mark = run.grade;
    e.computer = program.host.name;
    e.protocol = program.LeaveResults();
}

// Ways the program puts more than one run's lines into one Protokol block: the title screen
// brought to the front (as a click on its margin does) while a run is under way or its results
// are on screen, and a new pupil registered from there. The lines stay in the results screen's
// list until it is closed.
enum class TFlow {
    DroppedAtPositionOne,  // another pupil's run dropped after one task gained at position 1
    DroppedAtPositionOneSamePupil,  // the same pupil starts again after one task at position 1
    DroppedLater,                   // dropped after three tasks
    DroppedWithoutGains,            // dropped after two wrong answers
    ResultsLeftBehind,              // a graded run's results left, the next run graded
    LeftBehindThenDropped,          // graded and left, a run dropped, a third graded
};

struct TFlowStep {
    int pupil = 0;    // in 8А
    int answers = 0;  // right unless `wrong`
    bool wrong = false;
    bool graded = true;  // by Esc after its answers; else dropped
};

QList<TFlowStep> StepsOf(TFlow flow) {
    switch (flow) {
        case TFlow::DroppedAtPositionOne:
            return {{0, 1, false, false}, {1, 2}};
        case TFlow::DroppedAtPositionOneSamePupil:
            return {{0, 1, false, false}, {0, 2}};
        case TFlow::DroppedLater:
            return {{0, 3, false, false}, {1, 2}};
        case TFlow::DroppedWithoutGains:
            return {{0, 2, true, false}, {1, 1}};
        case TFlow::ResultsLeftBehind:
            return {{0, 2}, {1, 3}};
        case TFlow::LeftBehindThenDropped:
            return {{0, 2}, {1, 1, false, false}, {0, 1}};
    }
    return {};
}

// The results screen's lines as a block would show them, from what the journal read.
QStringList LinesOf(const TJournalBlock& block, const QString& computer) {
    QStringList shown;
    for (const TJournalTask& task : block.tasks) {
        if (task.position == 1) shown << block.studentLine;
        shown << kTaskLinePrefix + QString::number(task.position) << task.text << kAnswerLine
              << task.answers
              << u"Бал: "_s + QString::number(task.points) + u" з "_s + QString::number(task.outOf);
    }
    if (block.ending == TJournalEnding::EarlyFinish) shown << kEarlyFinishLine;
    shown << SummaryLine(block.studentLine, DateTimeText(block.when), computer, block.mark,
                         block.points, block.seconds);
    return shown;
}

}  // namespace

class TestJournalReading : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void every_task_goes_to_the_run_that_answered_it_data() {
        QTest::addColumn<TFlow>("flow");
        QTest::newRow("another pupil's run dropped at position 1") << TFlow::DroppedAtPositionOne;
        QTest::newRow("the same pupil's run dropped at position 1")
            << TFlow::DroppedAtPositionOneSamePupil;
        QTest::newRow("a run dropped at position 3") << TFlow::DroppedLater;
        QTest::newRow("a run dropped without a point") << TFlow::DroppedWithoutGains;
        QTest::newRow("results left behind") << TFlow::ResultsLeftBehind;
        QTest::newRow("results left behind, then a run dropped") << TFlow::LeftBehindThenDropped;
    }

    // The block the program writes in each flow, read back: each graded run has the tasks it
    // answered, no more and no fewer, and its own ending.
    void every_task_goes_to_the_run_that_answered_it() {
        QFETCH(TFlow, flow);
        TProgramRig program(77);
        QVERIFY(program.WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}));
        QVERIFY(program.WriteStartPictures());
        program.Start();
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));
        program.clock.moment = QDateTime(QDate(2026, 3, 5), QTime(9, 0));

        QList<QStringList> graded;  // each graded run's own lines, as the screen added them
        const QList<TFlowStep> steps = StepsOf(flow);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const TFlowStep& step = steps[i];
            const qsizetype before = program.flow->Results().ProtocolLines().size();
            program.Register(1, step.pupil);
            for (int a = 0; a < step.answers; ++a) program.Answer(!step.wrong);
            QCOMPARE(program.Front(), TScreen::Test);
            if (step.graded) {
                program.FinishEarly();
                QCOMPARE(program.Front(), TScreen::Results);
                graded << program.flow->Results().ProtocolLines().mid(before);
            }
            program.clock.moment = program.clock.moment.addSecs(60);
            if (i + 1 < steps.size()) {
                // The title screen in front, the run or the results behind it.
                program.flow->TitleToFront();
                QCOMPARE(program.Front(), TScreen::Title);
            }
        }
        program.LeaveResults();
        // One block for all of it.
        QCOMPARE(program.Protocol().count(QByteArray(42, '-')), 1);

        const TJournal journal = ReadJournal(program.Folder());
        QVERIFY(journal.skips.size() == 3);  // the start pictures
        QCOMPARE(journal.runs.size(), graded.size());
        QCOMPARE(journal.blocks.size(), graded.size());
        for (int r = 0; r < journal.runs.size(); ++r) {
            const TJournalRun& run = journal.runs[r];
            QVERIFY(run.block >= 0);
            QCOMPARE(run.ending, TJournalEnding::EarlyFinish);
            QCOMPARE(LinesOf(journal.blocks[run.block], program.host.name), graded[r]);
        }
    }

    void cleanup() { TQuestionScript::Reset(); }

    void a_lesson_on_two_computers() {
        TProgramRig program(4242);
        QVERIFY(program.WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s, u"Іваноў Ілья"_s}));
        QVERIFY(program.WriteClassList(u"8Б.kl"_s, {u"Шыла Уладзіслаў"_s}));
        QVERIFY(program.WriteStartPictures());
        program.Start();
        QVERIFY(QTest::qWaitForWindowActive(&program.flow->Title()));

        struct TStep {
            const char* computer;
            QDateTime when;
            int file;
            int pupil;
            TEnd end;
            const char* expected;
        };
        const TStep steps[] = {
            {"KLAS-1", {{2026, 3, 5}, {9, 7, 41}}, 1, 0, TEnd::EarlyStop, "Пятрова Ганна"},
            {"KLAS-1", {{2026, 3, 5}, {9, 25}}, 1, 1, TEnd::AllRight, "Іваноў Ілья"},
            {"Kab 12", {{2026, 3, 12}, {10, 3}}, 2, 0, TEnd::Countdown, "Шыла Уладзіслаў"},
            {"Kab 12", {{2026, 11, 12}, {14, 45}}, 1, 1, TEnd::Esc, "Іваноў Ілья"},
        };
        QList<TExpected> expected;
        QHash<QString, int> lines;
        std::mt19937 choices(7);
        bool stoppedEarly = false;
        for (const TStep& step : steps) {
            // An early stop needs the score just so before the last tasks: the pupil tries again
            // until it comes, and every try is a graded run like any other.
            for (int attempt = 0; attempt < (step.end == TEnd::EarlyStop ? 40 : 1); ++attempt) {
                program.host.name = QString::fromUtf8(step.computer);
                program.clock.moment = step.when.addSecs(60 * attempt);
                program.Register(step.file, step.pupil);
                TExpected e;
                Run(program, step.end, e, choices);
                if (QTest::currentTestFailed()) return;
                QCOMPARE(program.Front(), TScreen::Title);
                e.computer = LogFileNameFor(e.computer);
                e.line = ++lines[e.computer];
                e.pupil = QString::fromUtf8(step.expected);
                e.className = step.file == 1 ? u"8А"_s : u"8Б"_s;
                QCOMPARE(e.studentLine, e.pupil + u" ("_s + e.className + u')');
                expected.append(e);
                if (e.ending == TJournalEnding::EarlyStop) {
                    stoppedEarly = true;
                    break;
                }
            }
        }
        QVERIFY(stoppedEarly);

        const TJournal journal = ReadJournal(program.Folder());
        // The logs in name order, "KLAS-1" before "Kab_12".
        QCOMPARE(journal.runs.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const TJournalRun& run = journal.runs[i];
            const TExpected& e = expected[i];
            QCOMPARE(run.studentLine, e.studentLine);
            QCOMPARE(run.pupil, e.pupil);
            QCOMPARE(run.className, e.className);
            QCOMPARE(run.when, e.when);
            QCOMPARE(run.points, e.points);
            QCOMPARE(run.maxPoints, 66);
            QCOMPARE(run.seconds, e.seconds);
            QCOMPARE(run.allowance, 600);
            QCOMPARE(run.mark, e.mark);
            QCOMPARE(run.computer, e.computer);
            QCOMPARE(run.sourceFile, e.computer);
            QCOMPARE(run.sourceLine, e.line);
            // The same fields make the line the log holds, byte for byte.
            const QList<QByteArray> logLines = ReadAll(program.Path(run.sourceFile)).split('\n');
            QCOMPARE(EncodeCp1251(ResultsLogLine(run.studentLine, DateTimeText(run.when),
                                                 run.points, run.seconds, run.mark)) +
                         '\r',
                     logLines[run.sourceLine - 1]);
        }
        QCOMPARE(journal.runs[expected.size() - 2].seconds, 600);  // the countdown
        // A pupil's latest run is the last he took; Іваноў Ілья took his again elsewhere.
        for (int i = 0; i < expected.size(); ++i) {
            bool later = false;
            for (int j = i + 1; j < expected.size(); ++j)
                later = later || expected[j].studentLine == expected[i].studentLine;
            QCOMPARE(journal.runs[i].latest, !later);
        }
        QCOMPARE(expected.last().studentLine, u"Іваноў Ілья (8А)"_s);

        // Every block found its run, and holds its tasks as the results screen showed them.
        QCOMPARE(journal.blocks.size(), expected.size());
        for (int b = 0; b < journal.blocks.size(); ++b) {
            const TJournalBlock& block = journal.blocks[b];
            QCOMPARE(block.run, b);
            QCOMPARE(journal.runs[b].block, b);
            const TExpected& e = expected[b];
            QCOMPARE(block.ending, e.ending);
            QStringList shown;
            for (const TJournalTask& task : block.tasks) {
                if (task.position == 1) shown << e.studentLine;
                shown << kTaskLinePrefix + QString::number(task.position) << task.text
                      << kAnswerLine << task.answers
                      << u"Бал: "_s + QString::number(task.points) + u" з "_s +
                             QString::number(task.outOf);
                QVERIFY2(task.kind >= 0, qPrintable(task.text));
            }
            if (e.ending == TJournalEnding::EarlyStop) shown << kEarlyStopLine;
            if (e.ending == TJournalEnding::EarlyFinish) shown << kEarlyFinishLine;
            shown << SummaryLine(e.studentLine, DateTimeText(e.when), program.host.name, e.mark,
                                 e.points, e.seconds)
                         .replace(program.host.name, block.computer);
            QCOMPARE(shown, e.protocol);
        }

        // The start pictures are told as other files, which lose nothing; the class lists are
        // the test's own and not told at all.
        QStringList skipped;
        for (const TJournalSkip& skip : journal.skips) {
            QCOMPARE(skip.reason, TSkipReason::NotAResultsLog);
            QVERIFY(!skip.damage);
            skipped << skip.file;
        }
        QCOMPARE(skipped, (QStringList{u"1.Bmp"_s, u"2.Bmp"_s, u"3.Bmp"_s}));
        QVERIFY(!journal.Damaged());
    }
};

QTEST_MAIN(TestJournalReading)
#include "test_journal_reading.moc"
