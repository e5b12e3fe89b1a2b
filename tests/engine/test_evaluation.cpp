// Scoring of answers and the protocol lines of a task.

#include <QtTest>

#include "engine/evaluation.h"
#include "engine/texts.h"
#include "rig.h"

// Qt Test runs each slot, first filling its table from the slot of the same name ending in _data,
// and then calls it once per row. Each call that needs an engine builds its own rig, so no row
// depends on another. The bands are checked once by calling BandPoints directly; the other tests
// go through EvaluateAnswer and read the score and the protocol.
class TestEvaluation : public QObject {
    Q_OBJECT

  private slots:
    void bandProducts_data();
    void bandProducts();
    void typedNumberBands_data();
    void typedNumberBands();
    void fieldWithoutAnAnswer_data();
    void fieldWithoutAnAnswer();
    void unreadableTextGainsNothing_data();
    void unreadableTextGainsNothing();
    void choicePointsAreSigned_data();
    void choicePointsAreSigned();
    void oneAnswerLeftUnmarked();
    void twoNumbersSignRule_data();
    void twoNumbersSignRule();
};

void TestEvaluation::bandProducts_data() {
    QTest::addColumn<int>("taskPoints");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<int>("points");
    // Tolerance 1: the bands end at 1, 1.5, 2 and 3.
    const int expected[3][5] = {{2, 1, 1, 0, 0}, {3, 2, 1, 0, 0}, {4, 3, 2, 1, 0}};
    // The first four deviations lie exactly on the end of a band, which still belongs to that
    // band; the last lies just past 3 and gains nothing. Products are cut, not rounded: 3 points
    // in the 30 % band make 0.9 and count as 0.
    const double deviations[5] = {1.0, 1.5, 2.0, 3.0, 3.0000001};
    for (int tp = 2; tp <= 4; ++tp) {
        for (int b = 0; b < 5; ++b) {
            QTest::addRow("%d points, deviation %g", tp, deviations[b])
                << tp << deviations[b] << expected[tp - 2][b];
        }
    }
    // 0.3 in extended precision lies above 0.3: whole products stay whole.
    QTest::newRow("10 points in the 30 % band") << 10 << 2.5 << 3;
    // A factor slightly below 0.3 could make this product fall just short of 6 and be cut to 5.
    QTest::newRow("20 points in the 30 % band") << 20 << 2.5 << 6;
}

void TestEvaluation::bandProducts() {
    QFETCH(int, taskPoints);
    QFETCH(double, deviation);
    // With tolerance 1 the deviation is itself the number of tolerances, so the table can give the
    // band ends directly.
    QTEST(BandPoints(taskPoints, deviation, 1.0), "points");
}

// With tolerance 0.05 the bands end at deviations of 0.05, 0.075, 0.1 and 0.15. So 3.07 for 3 is
// off by 0.07 and falls in the second band, 3 points of 4.
void TestEvaluation::typedNumberBands_data() {
    QTest::addColumn<double>("correct");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("points");
    // Tolerance 0.05, 4 points.
    QTest::newRow("3.04") << 3.0 << "3.04" << 4;
    QTest::newRow("3.05") << 3.0 << "3.05" << 4;
    QTest::newRow("3.07") << 3.0 << "3.07" << 3;
    QTest::newRow("3.1") << 3.0 << "3.1" << 2;
    QTest::newRow("3.15") << 3.0 << "3.15" << 1;
    QTest::newRow("3.2") << 3.0 << "3.2" << 0;
    // The deviation has no sign: 0.1 below the right number gains the same 2 points as 0.1 above
    // it.
    QTest::newRow("2.9") << 3.0 << "2.9" << 2;
    // Read in extended precision these land a band higher than plain doubles would put them.
    QTest::newRow("0.7") << 0.75 << "0.7" << 4;
    // In plain doubles 0.8 - 0.75 comes out slightly above 0.05 and would miss the full points.
    QTest::newRow("0.8") << 0.75 << "0.8" << 4;
    QTest::newRow("0.65") << 0.75 << "0.65" << 2;
    QTest::newRow("0.85") << 0.75 << "0.85" << 2;
    QTest::newRow("0.6") << 0.75 << "0.6" << 1;
    QTest::newRow("0.9") << 0.75 << "0.9" << 1;
    // Either decimal mark, blanks around, an exponent.
    QTest::newRow("comma") << 0.75 << "0,8" << 4;
    QTest::newRow("blanks around") << 3.0 << "  3.04 " << 4;
    QTest::newRow("exponent") << 3.0 << "30.4e-1" << 4;
    QTest::newRow("signed exponent") << 3.0 << "+0.0304E+2" << 4;
    QTest::newRow("negative") << -3.0 << "-3.1" << 2;
}

void TestEvaluation::typedNumberBands() {
    QFETCH(double, correct);
    QFETCH(QString, typed);
    TEngineRig<> rig(21u);
    // Begin runs the task's generator, which sets 3.75 as the right number, so the test's own
    // values must be put in after it.
    rig.Begin(3, 3);
    rig.engine.sheet.correctValue = correct;
    rig.engine.sheet.tolerance = 0.05;
    rig.screen.SetNumberEditText(1, typed);
    rig.engine.EvaluateAnswer();
    QFETCH(int, points);
    const QStringList& p = rig.screen.protocol;
    // The answer stands in the protocol exactly as typed.
    QCOMPARE(p.mid(0, 6),
             (QStringList{rig.engine.run.studentLine, "Заданне 1", "Заданне тэмы 3 узроўню 3",
                          "Адказ", typed, QStringLiteral("Бал: %1 з 4").arg(points)}));
    // The run began with score 0, so the whole score comes from this one answer.
    QCOMPARE(rig.engine.run.score, points);
}

void TestEvaluation::fieldWithoutAnAnswer_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("untouched") << " ";
    // The leading blank matters: this text counts as no answer, while a minus without it is an
    // answer that cannot be read and is recorded.
    QTest::newRow("a minus after the space") << " -";
    QTest::newRow("emptied") << "";
    QTest::newRow("blanks only") << "   ";
}

void TestEvaluation::fieldWithoutAnAnswer() {
    QFETCH(QString, typed);
    TEngineRig<> rig(22u);
    rig.Begin(6, 2);
    rig.screen.SetNumberEditText(1, typed);
    rig.engine.EvaluateAnswer();
    const QStringList& p = rig.screen.protocol;
    // The score line follows the answer heading directly; an empty field leaves no line of its
    // own.
    QCOMPARE(p.mid(3, 2), (QStringList{"Адказ", "Бал: 0 з 4"}));
    // The reserve starts at 66 and loses the 4 points of this task and the 2 of its follow-up,
    // which can no longer be gained.
    QCOMPARE(rig.engine.run.reserve, 66 - 4 - 2);
}

void TestEvaluation::unreadableTextGainsNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("two marks") << "1.2.3";
    QTest::newRow("point and comma") << "1,2.3";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("letters") << "abc";
    QTest::newRow("inner blank") << "4 1";
}

void TestEvaluation::unreadableTextGainsNothing() {
    QFETCH(QString, typed);
    TEngineRig<> rig(23u);
    rig.Begin(6, 2);
    rig.screen.SetNumberEditText(1, typed);
    rig.engine.EvaluateAnswer();
    // Recorded once, as typed; no points; the run goes on as after a wrong answer.
    const QStringList& p = rig.screen.protocol;
    // Taking everything from index 3 on also proves that nothing more was written after the score
    // line.
    QCOMPARE(p.mid(3), (QStringList{"Адказ", typed, "Бал: 0 з 4"}));
    QCOMPARE(rig.engine.run.score, 0);
    // The task has a follow-up at level 3, but without points the run moves on from position 1 to
    // 2.
    QCOMPARE(rig.engine.run.taskNo, 2);
    // Unreadable text is judged silently, without asking the pupil to correct it.
    QVERIFY(rig.screen.questions.isEmpty());
}

void TestEvaluation::choicePointsAreSigned_data() {
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<int>("gained");
    QTest::newRow("right and wrong: 2 - 1") << QList<int>{1, 3} << 1;
    QTest::newRow("two wrong: -2 is no gain") << QList<int>{3, 4} << 0;
    QTest::newRow("both right") << QList<int>{1, 2} << 4;
    QTest::newRow("none") << QList<int>{} << 0;
}

void TestEvaluation::choicePointsAreSigned() {
    QFETCH(QList<int>, marked);
    TEngineRig<> rig(24u);
    rig.Begin(5, 0);
    TTaskSheet& sheet = rig.engine.sheet;
    // Index 0 is unused, and options 5 to 8 are worth nothing. The generator's own wrong marks
    // cost 2 here; -1 lets one right and one wrong mark still leave a gain.
    sheet.optionPoints = {0, 2, 2, -1, -1, 0, 0, 0, 0, 0};
    for (int stored : marked) {
        rig.screen.MarkStored(TOptionKind::CheckBox, sheet.optionOrder, sheet.optionCount,
                              {stored});
    }
    // The marked options stand in display order, without their numbers, gain or not.
    QStringList answerLines;
    // Collected before the evaluation, because evaluating goes on to another task and the sheet
    // then holds that task's options and order.
    for (int k = 1; k <= 8; ++k) {
        if (marked.contains(sheet.optionOrder[k]))
            answerLines << TestOptionText(5, 0, sheet.optionOrder[k]);
    }
    rig.engine.EvaluateAnswer();
    QFETCH(int, gained);
    QCOMPARE(rig.engine.run.score, gained);
    const QStringList& p = rig.screen.protocol;
    // Index 3 is the answer heading, so the marked options start at 4, with the score line right
    // after them. With nothing marked the score line itself stands at 4.
    QCOMPARE(p.mid(4, answerLines.size() + 1),
             answerLines + QStringList{QStringLiteral("Бал: %1 з 4").arg(gained)});
}

void TestEvaluation::oneAnswerLeftUnmarked() {
    TEngineRig<> rig(25u);
    rig.Begin(7, 2);
    // No row was marked since the task was given, and the evaluation takes that as an answer worth
    // 0.
    rig.engine.EvaluateAnswer();
    QCOMPARE(rig.screen.protocol.mid(3, 2), (QStringList{"Адказ", "Бал: 0 з 2"}));
}

void TestEvaluation::twoNumbersSignRule_data() {
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("sixtieths");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("answerLines");
    // The second number counts sixtieths. A negative whole part takes the size of the second away,
    // whatever its sign: -2 with 30 or -30 is -2.5. Otherwise the second is added with its sign: 2
    // with -30 is 1.5.
    QTest::newRow("-2 and 30") << "-2"
                               << "30" << -2.5 << QStringList{"A: -2", "B: 30"};
    QTest::newRow("-2 and -30") << "-2"
                                << "-30" << -2.5 << QStringList{"A: -2", "B: -30"};
    QTest::newRow("2 and -30") << "2"
                               << "-30" << 1.5 << QStringList{"A: 2", "B: -30"};
    QTest::newRow("whole part only") << "7"
                                     << " " << 7.0 << QStringList{"A: 7"};
    // Neither field leaves a protocol line, yet the value is 0 and earns full points when 0 is
    // right.
    QTest::newRow("both empty count as 0") << " "
                                           << " -" << 0.0 << QStringList{};
}

void TestEvaluation::twoNumbersSignRule() {
    QFETCH(QString, whole);
    QFETCH(QString, sixtieths);
    QFETCH(double, value);
    QFETCH(QStringList, answerLines);
    TEngineRig<> rig(26u);
    rig.Begin(4, 1);
    TTaskSheet& sheet = rig.engine.sheet;
    // The test bank has no task with two numbers, so a task with one number is turned into one
    // after it was given.
    sheet.answerKind = ansTwoNumbers;
    sheet.correctValue = value;
    // So narrow a tolerance lets just the exact value through; a wrong sign rule would be off by a
    // whole 1 in the rows with 30.
    sheet.tolerance = 1e-9;
    // The protocol puts the label's text and a blank before the typed text, giving "A: -2".
    rig.screen.labels[1].text = "A:";
    rig.screen.labels[2].text = "B:";
    rig.screen.SetNumberEditText(1, whole);
    rig.screen.SetNumberEditText(2, sixtieths);
    rig.engine.EvaluateAnswer();
    QCOMPARE(rig.engine.run.score, 4);
    QCOMPARE(rig.screen.protocol.mid(4, answerLines.size() + 1),
             answerLines + QStringList{"Бал: 4 з 4"});
}

// Starts without a GUI application, so no display is needed; painting plain shapes on a QImage
// works without one.
QTEST_GUILESS_MAIN(TestEvaluation)
#include "test_evaluation.moc"
