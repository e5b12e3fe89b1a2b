// Whole runs through the program's own task bank: the dispatch table reaches every task, every
// task keeps the chain's points, and the reserve stays the score plus what is still reachable.

#include <QtTest>
#include <random>
#include <utility>

#include "../engine/rig.h"
#include "engine/test_engine.h"
#include "engine/texts.h"
#include "platform/number_text.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Built on the first call and kept for the whole process, so every rig and every seed calls the
// same generators.
const TTaskBank& ProgramBank() {
    static const TTaskBank bank = BuildTaskBank();
    return bank;
}

// The topic and level of the task on the screen, noted by a bank that calls the program's own
// generators.
struct TShown {
    int topic = 0;
    int level = 0;
};
// Written by Noted just before a task is generated and read by the checks below. It keeps the last
// task's pair after a run ends, until the next StartRun puts up a new task.
TShown g_shown;

// Register takes the address of a function, which cannot carry data of its own, so the topic and
// level are fixed as template arguments, one instance for each pair.
template <int Topic, int Level>
void Noted(TTaskContext& context) {
    g_shown = {Topic, Level};
    // The result of Find is called without a null check: this relies on each pair in kChainSteps
    // having a generator, which dispatchTableIsComplete verifies.
    ProgramBank().Find(Topic, Level)(context);
}

// The index pack expands to one Register call for each row of kChainSteps. The rows serve as
// template arguments, so the table has to stay constexpr.
template <std::size_t... I>
TTaskBank MakeNotingBank(std::index_sequence<I...>) {
    TTaskBank bank;
    (bank.Register(kChainSteps[I].topic, kChainSteps[I].level,
                   &Noted<kChainSteps[I].topic, kChainSteps[I].level>),
     ...);
    return bank;
}

const TTaskBank& NotingBank() {
    static const TTaskBank bank = MakeNotingBank(std::make_index_sequence<kChainSteps.size()>());
    return bank;
}

using TRealRig = TEngineRig<SeededRandom, NotingBank>;

// A guess: right, near, far, empty, unreadable, or random marks.
void AnswerAtRandom(TRealRig& rig, std::mt19937& pupil) {
    // Choice 0 answers right. For a number, choices 1 to 3 pick typed[0] to typed[2]: 2 % too
    // high, a lone space, or text with two separators. For options, all three lead to random
    // marks, possibly none.
    const TTaskSheet& s = rig.engine.sheet;
    const int choice = std::uniform_int_distribution<int>(0, 3)(pupil);
    if (choice == 0) return rig.AnswerRight();
    if (s.answerKind == ansNumber) {
        const QStringList typed{FormatGeneral(s.correctValue * 1.02), u" "_s, u"1,2.3"_s};
        rig.screen.SetNumberEditText(1, typed[choice - 1]);
        return;
    }
    for (int k = 1; k <= s.optionCount; ++k) {
        if (pupil() % 2) rig.screen.SetOptionMarked(rig.Kind(), k, true);
    }
}

// The full points of every task that can still be given: the rest of the chain from the task on
// the screen, then the whole chains of the positions after it.
int PointsStillReachable(const TTestRun& run) {
    // Valid only while g_shown names the task now waiting for an answer. That task's own points
    // count too, and the later positions start their chains at level 0.
    int points = ChainPointsFrom(g_shown.topic, g_shown.level);
    for (int position = run.taskNo + 1; position <= kTopicCount; ++position) {
        points += ChainPointsFrom(run.topicOrder[position], 0);
    }
    return points;
}

// What the task on the screen must be, whatever was drawn for it.
QString SheetFault(const TTestRun& run, const TTaskSheet& s) {
    // Returns the first fault found, or an empty string when the sheet agrees with its row of
    // kChainSteps.
    const TChainStep& step = ChainStep(g_shown.topic, g_shown.level);
    const QString where = u"topic %1 level %2: "_s.arg(g_shown.topic).arg(g_shown.level);
    if (run.topicOrder[run.taskNo] != g_shown.topic) return where + u"another topic's task"_s;
    if (s.answerKind != step.kind) return where + u"answer kind"_s;
    if (s.taskPoints != step.taskPoints) return where + u"task points"_s;
    // While a task is shown, run.level already holds the level that follows it, so the task's own
    // level has to come from g_shown.
    if (run.level != step.nextLevel) return where + u"follow-up level"_s;
    if (step.nextLevel > 0 && s.followUpPoints != step.followUpPoints)
        return where + u"follow-up points"_s;
    if (s.taskText.isEmpty()) return where + u"no text"_s;
    if (s.answerKind == ansNumber) {
        // Written as a negated comparison so that NaN fails as well as zero and negative values.
        if (!(s.tolerance > 0) || !(s.correctValue > 0)) return where + u"expected number"_s;
        return {};
    }
    if (s.optionCount != step.optionCount || s.optionCount < 3 || s.optionCount > 9)
        return where + u"option count %1"_s.arg(s.optionCount);
    int rewarded = 0, rightOptions = 0;
    for (int k = 1; k <= s.optionCount; ++k) {
        if (s.options[k].isEmpty()) return where + u"empty option %1"_s.arg(k);
        // The comma joins both updates under the one if. Options with zero or negative points are
        // left out, so for a 3-point task rewarded options of 2 and 1 add up correctly.
        if (s.optionPoints[k] > 0) rewarded += s.optionPoints[k], ++rightOptions;
    }
    if (rewarded != s.taskPoints) return where + u"rewarded points %1"_s.arg(rewarded);
    // Only ansOne is held to a single rewarded option; other kinds may spread the points over
    // several.
    if (s.answerKind == ansOne && rightOptions != 1) return where + u"right options"_s;
    return {};
}

// Black pixels inside the illustration, apart from its outline.
int InkInside(const QImage& canvas) {
    int ink = 0;
    for (int y = 1; y < canvas.height(); ++y) {
        for (int x = 1; x < canvas.width(); ++x) ink += canvas.pixel(x, y) == qRgb(0, 0, 0);
    }
    return ink;
}

bool DrawsAPicture(int topic, int level) {
    static const QList<std::pair<int, int>> drawing = {{1, 0}, {1, 3}, {2, 0}, {3, 0}, {3, 3},
                                                       {3, 5}, {4, 0}, {6, 2}, {8, 0}};
    return drawing.contains({topic, level});
}

}  // namespace

class TestBankRuns : public QObject {
    Q_OBJECT

  private slots:
    // Every pair a run can reach has its generator, and no other pair has one.
    void dispatchTableIsComplete() {
        const TTaskBank bank = BuildTaskBank();
        // Both loops go one step beyond the valid range at each end, so Find must also return null
        // for topics and levels outside the table.
        for (int topic = 0; topic <= kTopicCount + 1; ++topic) {
            for (int level = -1; level <= kMaxLevel + 1; ++level) {
                const bool reachable = std::any_of(
                    kChainSteps.begin(), kChainSteps.end(),
                    [&](const TChainStep& s) { return s.topic == topic && s.level == level; });
                QCOMPARE(bank.Find(topic, level) != nullptr, reachable);
            }
        }
    }

    void allRightEndsWithTheTopMark() {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            TRealRig rig(seed);
            rig.engine.StartRun(u"Вучань (8А)"_s);
            int answers = 0;
            // The cap of 30 keeps a run that never finishes from hanging the test; the count below
            // then fails instead.
            while (!rig.engine.run.finished && answers < 30) {
                const QString fault = SheetFault(rig.engine.run, rig.engine.sheet);
                QVERIFY2(fault.isEmpty(), qPrintable(u"seed %1, "_s.arg(seed) + fault));
                rig.AnswerRight();
                rig.engine.EvaluateAnswer();
                ++answers;
            }
            QCOMPARE(answers, 23);
            QCOMPARE(rig.engine.run.score, 66);
            QCOMPARE(rig.engine.run.grade, 10);
            QVERIFY(rig.screen.protocol.filter(u"Бал: "_s).size() == 23);
            for (const QString& line : rig.screen.protocol.filter(u"Бал: "_s)) {
                // mid(5) drops the five characters of "Бал: ", so a line "Бал: 3 з 3" splits into
                // "3" and "3".
                const QStringList parts = line.mid(5).split(u" з "_s);
                QCOMPARE(parts.value(0), parts.value(1));  // full points for every task
            }
            // value() gives an empty list or string when the log line is absent, so the check
            // fails without reading out of bounds.
            QVERIFY(rig.files.files.value(u"KLAS-3"_s).value(0).contains(u"; бал:66 з 66;"_s));
        }
    }

    void randomAnswersKeepTheReserve() {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            TRealRig rig(seed);
            // The pupil has a generator of his own, seeded from the loop's seed, so his choices
            // use up none of the rig's draws and a failing seed can be repeated.
            std::mt19937 pupil(seed * 7919u);
            const TTestRun& run = rig.engine.run;
            rig.engine.StartRun(u"Вучань (8А)"_s);
            int answers = 0;
            while (!run.finished && answers < 30) {
                // The sheet is checked before the answer, because EvaluateAnswer goes on to the
                // next task.
                const QString fault = SheetFault(run, rig.engine.sheet);
                QVERIFY2(fault.isEmpty(), qPrintable(u"seed %1, "_s.arg(seed) + fault));
                if (DrawsAPicture(g_shown.topic, g_shown.level)) {
                    QVERIFY2(InkInside(rig.screen.canvas) > 50,
                             qPrintable(u"seed %1: no picture for topic %2 level %3"_s.arg(seed)
                                            .arg(g_shown.topic)
                                            .arg(g_shown.level)));
                }
                AnswerAtRandom(rig, pupil);
                rig.engine.EvaluateAnswer();
                ++answers;
                // After the last answer no new task is shown and g_shown still names the old one,
                // so the sum below would count points already settled.
                if (run.finished) break;
                // With a score of 10 and a reserve of 40, for instance, the tasks still to come
                // must be worth exactly 30.
                QVERIFY2(run.reserve - run.score == PointsStillReachable(run),
                         qPrintable(u"seed %1, answer %2"_s.arg(seed).arg(answers)));
            }
            QVERIFY(run.finished);
            const bool stoppedEarly = rig.screen.protocol.contains(kEarlyStopLine);
            // 23 is the number of tasks in an all-right run, so no run may take more; fewer than 8
            // is accepted only with the early stop line in the protocol.
            QVERIFY2(answers <= 23 && (stoppedEarly || answers >= 8),
                     qPrintable(u"seed %1: %2 tasks"_s.arg(seed).arg(answers)));
            QCOMPARE(rig.files.files.value(u"KLAS-3"_s).size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestBankRuns)
#include "test_bank_runs.moc"
