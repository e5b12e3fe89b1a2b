// Whole runs over the stand-in bank: whatever the pupil answers, the reserve stays the score plus
// the points still reachable, and a pupil who answers everything right gets 66 and a 10.

#include <QtTest>

#include "engine/texts.h"
#include "rig.h"

class TestRunProperty : public QObject {
    Q_OBJECT

  private slots:
    void randomAnswersKeepTheReserve();
    void allRightEndsWithTheTopMark();
};

namespace {

// The full points of every task that can still be given: the rest of the chain from the task
// on the screen, then the whole chains of the positions after it.
int PointsStillReachable(const TTestRun& run, const TTaskSheet& shown) {
    static const QRegularExpression levelOfText(QStringLiteral("узроўню (\\d)$"));
    const int shownLevel = levelOfText.match(shown.taskText).captured(1).toInt();
    int points = ChainPointsFrom(run.topicOrder[run.taskNo], shownLevel);
    for (int position = run.taskNo + 1; position <= kTopicCount; ++position) {
        points += ChainPointsFrom(run.topicOrder[position], 0);
    }
    return points;
}

// One answer of a pupil who guesses: right, wrong, partly right, untouched or unreadable.
void AnswerAtRandom(TEngineRig<>& rig, std::mt19937& pupil) {
    const TTaskSheet& s = rig.engine.sheet;
    const int choice = std::uniform_int_distribution<int>(0, 4)(pupil);
    if (choice == 0) return rig.AnswerRight();
    if (choice == 1) return rig.AnswerWrong();
    if (s.answerKind == ansNumber) {
        const QStringList typed{FormatGeneral(s.correctValue + 0.07), " ", "1,2.3",
                                FormatGeneral(s.correctValue - 0.12)};
        rig.screen.SetNumberEditText(1, typed[choice - 2 + (choice == 4)]);
        return;
    }
    for (int k = 1; k <= s.optionCount; ++k) {
        if (pupil() % 2) rig.screen.SetOptionMarked(rig.Kind(), k, true);
    }
}

}  // namespace

void TestRunProperty::randomAnswersKeepTheReserve() {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        TEngineRig<> rig(seed);
        std::mt19937 pupil(seed * 7919u);
        rig.engine.StartRun(QStringLiteral("Вучань (8А)"));
        const TTestRun& run = rig.engine.run;
        int answers = 0;
        while (!run.finished && answers < 30) {
            AnswerAtRandom(rig, pupil);
            rig.engine.EvaluateAnswer();
            ++answers;
            if (run.finished) break;
            QVERIFY2(run.reserve - run.score == PointsStillReachable(run, rig.engine.sheet),
                     qPrintable(QStringLiteral("seed %1, answer %2").arg(seed).arg(answers)));
            QVERIFY(run.score <= run.reserve);
        }
        QVERIFY(run.finished);
        QVERIFY(run.score <= run.reserve && run.score >= 0);
        QCOMPARE(rig.screen.protocol.count("Адказ"), answers);
        const bool stoppedEarly = rig.screen.protocol.contains(kEarlyStopLine);
        QVERIFY2(answers <= 23 && (stoppedEarly || answers >= 8),
                 qPrintable(QStringLiteral("seed %1: %2 tasks").arg(seed).arg(answers)));
        QCOMPARE(rig.files.files.value("KLAS-3").size(), 1);
        QCOMPARE(rig.screen.resultsShown, 1);
    }
}

void TestRunProperty::allRightEndsWithTheTopMark() {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        TEngineRig<> rig(seed);
        rig.engine.StartRun(QStringLiteral("Вучань (8А)"));
        int answers = 0;
        while (!rig.engine.run.finished && answers < 30) {
            rig.AnswerRight();
            rig.engine.EvaluateAnswer();
            ++answers;
        }
        QCOMPARE(answers, 23);
        QCOMPARE(rig.engine.run.score, 66);
        QCOMPARE(rig.engine.run.reserve, 66);
        QCOMPARE(rig.engine.run.grade, 10);
        QCOMPARE(rig.engine.run.taskNo, 8);
        QVERIFY(rig.screen.questions.isEmpty());
        QVERIFY(rig.files.files.value("KLAS-3").value(0).contains("; бал:66 з 66;"));
    }
}

QTEST_GUILESS_MAIN(TestRunProperty)
#include "test_run_property.moc"
