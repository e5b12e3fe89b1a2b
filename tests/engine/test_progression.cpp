// How a run moves on after each answer: along a topic's chain, to the next position, to an early
// stop, to the end; the pupil's early finish; the countdown; the picture kept or replaced.

#include <QtTest>

#include "engine/grading.h"
#include "engine/texts.h"
#include "rig.h"

// Qt Test runs each slot, once per row where a slot of the same name with _data fills a table.
// Apart from the instruction texts and the stop bands, each test builds its own TEngineRig, so no
// run state passes from one to the next. The usual path is Begin to put a topic and level on the
// screen, then an answer on the fake screen, then EvaluateAnswer, after which the test reads the
// run, the sheet and what the screen and files recorded.
class TestProgression : public QObject {
    Q_OBJECT

  private slots:
    void answerMovesTheRun_data();
    void answerMovesTheRun();
    void taskIsShownByItsKind_data();
    void taskIsShownByItsKind();
    void instructionTexts_data();
    void instructionTexts();
    void displayShufflesBehindANumberTaskToo();
    void resetHidesEveryRow();
    void keepOrderHoldsForOneTaskOnly();
    void studentLineHeadsTheFirstPositionOnly();
    void lastPositionEndsTheRunAtEight();
    void earlyStopBands_data();
    void earlyStopBands();
    void earlyStopGradesWhateverTheMessageReturns_data();
    void earlyStopGradesWhateverTheMessageReturns();
    void earlyStopWhileCountdownGradesAddsNothing();
    void earlyFinish_data();
    void earlyFinish();
    void illustrationKeptOnOddLevels();
    void illustrationBelowRow400IsKept();
    void countdownGradesOnTheTickAfterZero();
    void startRunResetsAndShuffles();
};

// The rows give the result of one answer at position 1, from a score of 0 and a reserve of 66.
// Points lost come off the reserve, and without a gain so do the follow-ups that will no longer be
// given.
void TestProgression::answerMovesTheRun_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("answer");     // right, wrong, or a number to type
    QTest::addColumn<QList<int>>("marked");  // stored options to mark instead
    QTest::addColumn<int>("taskNo");
    QTest::addColumn<int>("levelAfter");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("reserve");

    const QList<int> none;
    // Cell polarity: 2 points, follow-ups worth 5.
    QTest::newRow("gain keeps the position, follow-up comes")
        << 1 << 0 << "right" << none << 1 << 3 << 2 << 66;
    // Topic 1 runs through levels 0, 3 and 5 for 2, 3 and 2 points. A wrong first answer loses all
    // 7, so the reserve falls to 66 - 7 = 59.
    QTest::newRow("no gain forfeits the whole chain")
        << 1 << 0 << "wrong" << none << 2 << 0 << 0 << 59;
    QTest::newRow("gain at the chain's end moves on")
        << 1 << 5 << "right" << none << 2 << 0 << 2 << 66;
    // Level 5 is the last step, so only its own 2 points go: 66 - 2 = 64.
    QTest::newRow("no gain at the chain's end costs the task only")
        << 1 << 5 << "wrong" << none << 2 << 0 << 0 << 64;
    // Scale division: 4 points, expected 3.75, tolerance 0.05.
    QTest::newRow("75 % of a number task is a gain")
        << 3 << 3 << "3.82" << none << 1 << 5 << 3 << 65;
    // 3.62 is 0.13 off, more than two tolerances. 30 % of 4 points is 1.2, counted as 1. The 3
    // points lost leave a reserve of 63, yet the follow-up still comes.
    QTest::newRow("30 % of a number task is a gain")
        << 3 << 3 << "3.62" << none << 1 << 5 << 1 << 63;
    // A single space is what an untouched number field holds. It loses the 4 points of this task
    // and the 4 still ahead in the chain: 66 - 8 = 58.
    QTest::newRow("nothing typed is no gain") << 3 << 3 << " " << none << 2 << 0 << 0 << 58;
    // Current effects: options worth 2, 2 and -2.
    QTest::newRow("marks adding up to -2 are no gain")
        << 2 << 3 << "" << QList<int>{3} << 2 << 0 << 0 << 62;
    // Option 1 gives 2 and option 3 takes them back. A sum of 0 costs the task's full 4 points,
    // just as -2 does in the row above, since the score does not go down: 66 - 4 = 62.
    QTest::newRow("marks adding up to 0 are no gain")
        << 2 << 3 << "" << QList<int>{1, 3} << 2 << 0 << 0 << 62;
    // 2 of 4 points are lost, so 66 - 2 = 64. The run goes on to position 2 despite the gain
    // because level 3 ends this topic's chain.
    QTest::newRow("half the marks is a partial gain")
        << 2 << 3 << "" << QList<int>{1} << 2 << 0 << 2 << 64;
}

// QTEST takes the expected value from the column it names, so a column renamed in the table has to
// be renamed here too.
void TestProgression::answerMovesTheRun() {
    QFETCH(int, topic);
    QFETCH(int, level);
    QFETCH(QString, answer);
    QFETCH(QList<int>, marked);
    TEngineRig<> rig(1u);
    rig.Begin(topic, level);
    if (answer == "right") {
        rig.AnswerRight();
    } else if (answer == "wrong") {
        rig.AnswerWrong();
    } else if (rig.engine.sheet.answerKind == ansNumber) {
        // Reached only when the answer is neither of the two words. Choice rows leave it empty and
        // skip this branch, so the marks below are all they give.
        rig.screen.SetNumberEditText(1, answer);
    }
    // Options are named by their stored number because the row each one lands in depends on the
    // shuffle; MarkStored gets the order for that reason.
    for (int stored : marked) {
        rig.screen.MarkStored(rig.Kind(), rig.engine.sheet.optionOrder,
                              rig.engine.sheet.optionCount, {stored});
    }
    rig.engine.EvaluateAnswer();

    const TTestRun& run = rig.engine.run;
    QTEST(run.taskNo, "taskNo");
    QTEST(run.score, "score");
    QTEST(run.reserve, "reserve");
    QVERIFY(!run.finished);
    // The next task is the one the position and level lead to, and the displays show it.
    QFETCH(int, levelAfter);
    // The bank's task text names its own topic and level, so it tells which task was taken. After
    // a move to position 2 the topic is whatever the shuffle put there, hence the look-up in
    // topicOrder.
    QCOMPARE(rig.engine.sheet.taskText, QStringLiteral("Заданне тэмы %1 узроўню %2")
                                            .arg(run.topicOrder[run.taskNo])
                                            .arg(levelAfter));
    QCOMPARE(rig.screen.progress, (std::array<int, 3>{run.taskNo, run.score, run.reserve}));
    // The next task is already on the screen, yet the protocol still ends with the points of the
    // one just answered: a task's protocol lines are not written when it is shown.
    QCOMPARE(rig.screen.protocol.last(),
             QStringLiteral("Бал: %1 з %2").arg(run.score).arg(ChainStep(topic, level).taskPoints));
}

void TestProgression::taskIsShownByItsKind_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("checkRows");
    QTest::addColumn<int>("radioRows");
    QTest::addColumn<bool>("numberField");
    QTest::addColumn<QString>("focus");

    QTest::newRow("one answer of 3") << 1 << 0 << 0 << 3 << false << "radio 1";
    QTest::newRow("one answer of 9") << 5 << 4 << 0 << 9 << false << "radio 1";
    QTest::newRow("several answers of 8") << 5 << 0 << 8 << 0 << false << "check 1";
    QTest::newRow("a number") << 4 << 1 << 0 << 0 << true << "edit 1";
}

void TestProgression::taskIsShownByItsKind() {
    QFETCH(int, topic);
    QFETCH(int, level);
    QFETCH(int, checkRows);
    QFETCH(int, radioRows);
    QFETCH(bool, numberField);
    TEngineRig<> rig(2u);
    rig.Begin(topic, level);
    const TTaskSheet& sheet = rig.engine.sheet;
    FakeScreen& screen = rig.screen;

    QCOMPARE(screen.taskText, sheet.taskText);
    QCOMPARE(screen.instructionText, InstructionText(sheet.answerKind));
    QTEST(screen.focus, "focus");
    // rows[0] holds the check boxes and rows[1] the radio buttons, both counted from 1. The loop
    // runs to kOptionRows and not to the option count, so a row left visible past the last option
    // is caught.
    for (int k = 1; k <= kOptionRows; ++k) {
        QCOMPARE(screen.rows[0][k].visible, k <= checkRows);
        QCOMPARE(screen.rows[1][k].visible, k <= radioRows);
        QVERIFY(!screen.rows[0][k].marked && !screen.rows[1][k].marked);
    }
    // Row k is numbered k and shows the stored option the order names.
    const int rowKind = checkRows > 0 ? 0 : 1;
    for (int k = 1; k <= checkRows + radioRows; ++k) {
        // With optionOrder[1] = 3, for example, row 1 must read "1. " followed by stored option 3.
        QCOMPARE(screen.rows[rowKind][k].text,
                 QString::number(k) + ". " + sheet.options[sheet.optionOrder[k]]);
    }
    QCOMPARE(screen.edits[1].visible, numberField);
    // The field holds one space rather than an empty string, and it does so for choice tasks too,
    // where it is hidden.
    QCOMPARE(screen.edits[1].text, QStringLiteral(" "));
    QVERIFY(!screen.edits[2].visible && !screen.labels[1].visible && !screen.labels[2].visible);
}

void TestProgression::instructionTexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("doubleSpaces");
    QTest::newRow("several") << int(ansSeveral) << "Укажыце ўсе найбольш"
                             << "клавішу \"Tab\"." << 2;
    // The quotation mark after "Далей" is never closed in this one.
    QTest::newRow("one")
        << int(ansOne) << "Укажыце адзін найбольш падыходзячы адказ і націсніце кнопку \"Далей. Пры"
        << "клавішу \"Tab\"." << 3;
    QTest::newRow("number")
        << int(ansNumber) << "Набярыце патрэбны лік"
        << "парадку сімвалам \"е\"). Для вяртання ў поле адказу выкарыстоўвайце клавішу Tab." << 0;
    QTest::newRow("two numbers") << int(ansTwoNumbers) << "У кожным полі"
                                 << "(незалежна ад знаку перад ім)" << 0;
}

void TestProgression::instructionTexts() {
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QString text = InstructionText(TAnswerKind(kind));
    QVERIFY2(text.startsWith(start), qPrintable(text));
    QVERIFY2(text.endsWith(end), qPrintable(text));
    // count() also finds overlapping matches, so three spaces in a row would count as 2.
    QTEST(int(text.count(QStringLiteral("  "))), "doubleSpaces");
    // Cyrillic letters only, apart from the key names.
    QString rest = text;
    rest.remove(QStringLiteral("Enter")).remove(QStringLiteral("Tab"));
    // A Latin "o" looks just like its Cyrillic twin, so only the character code tells them apart:
    // Latin letters lie between 'A' and 'z', Cyrillic ones far above. The isLetter test lets signs
    // within that range pass.
    for (QChar c : rest)
        QVERIFY2(c.unicode() < u'A' || c.unicode() > u'z' || !c.isLetter(), qPrintable(rest));
}

void TestProgression::displayShufflesBehindANumberTaskToo() {
    // The display shuffles the option order even for a number task, over the option count the
    // last choice task left: the draws of a run depend on it.
    TEngineRig<ScriptedRandom> rig;
    // Read as pairs, each an exchange of two places counted from 0: 1 2 3 becomes 2 1 3, then 3 1
    // 2, 1 3 2, 1 2 3, 2 1 3 and at last 3 1 2.
    const int rotation[] = {0, 1, 0, 2, 0, 1, 1, 2, 1, 0, 0, 2};  // gives 3 1 2
    for (int d : rotation) rig.random.Expect(3, d);
    rig.Begin(3, 0);  // ammeter symbol: one of 3
    QVERIFY(rig.random.AllDrawn());
    QCOMPARE(rig.engine.sheet.optionOrder[1], uint8_t(3));
    // Queued before the answer, because EvaluateAnswer also shows the next task and the shuffle
    // happens during that call.
    for (int d : rotation) rig.random.Expect(3, d);
    rig.AnswerRight();
    rig.engine.EvaluateAnswer();  // scale division: a number
    QCOMPARE(rig.engine.sheet.answerKind, ansNumber);
    // The 3 is left over from the ammeter task. Clearing it for number tasks would change how many
    // draws are made, and with them the orders that follow from the same seed.
    QCOMPARE(rig.engine.sheet.optionCount, 3);
    QVERIFY(rig.random.AllDrawn());
}

void TestProgression::resetHidesEveryRow() {
    TEngineRig<> rig(3u);
    rig.Begin(5, 4);  // nine radio rows
    // Row 9 is the last one this task uses, and edit 2 is not shown by it at all. The reset has to
    // clear both, or old input could turn up in a later task.
    rig.screen.SetOptionMarked(TOptionKind::Radio, 9, true);
    rig.screen.SetNumberEditText(2, "17");
    rig.engine.ResetAnswerArea();
    for (int k = 1; k <= kOptionRows; ++k) {
        for (int kind = 0; kind < 2; ++kind) {
            QVERIFY(!rig.screen.rows[kind][k].visible);
            QVERIFY(!rig.screen.rows[kind][k].marked);
        }
    }
    QCOMPARE(rig.screen.edits[1].text, QStringLiteral(" "));
    QCOMPARE(rig.screen.edits[2].text, QStringLiteral(" "));
    QVERIFY(rig.screen.taskText.isEmpty() && rig.screen.instructionText.isEmpty());
}

void TestProgression::keepOrderHoldsForOneTaskOnly() {
    // The graph tasks keep their stored order; the option shuffle of other tasks gives only
    // even orders of three options.
    TEngineRig<> rig(4u);
    rig.Begin(8, 0);
    // Places count from 1, so place 0 stays 0. The entries after the 4 are zeros as well, since
    // the initialiser fills up the array.
    QCOMPARE(rig.engine.sheet.optionOrder, (std::array<uint8_t, 10>{0, 1, 2, 3, 4}));
    // The flag is already down once the task is on the screen. Were it left up, the shuffled
    // orders checked below could not all appear.
    QVERIFY(!rig.engine.sheet.keepOrder);
    QSet<QString> orders;
    for (int i = 0; i < 60; ++i) {
        rig.Begin(1, 0);
        const auto& o = rig.engine.sheet.optionOrder;
        orders.insert(QStringLiteral("%1%2%3").arg(o[1]).arg(o[2]).arg(o[3]));
    }
    // Even orders come from an even number of exchanges: 123 itself and its two rotations. 132,
    // 213 and 321 take an odd number and must not turn up.
    QCOMPARE(orders, (QSet<QString>{"123", "231", "312"}));
}

void TestProgression::studentLineHeadsTheFirstPositionOnly() {
    TEngineRig<> rig(5u);
    rig.Begin(1, 0);
    rig.AnswerRight();
    rig.engine.EvaluateAnswer();  // follow-up at position 1
    rig.AnswerWrong();
    rig.engine.EvaluateAnswer();  // on to position 2
    // A third answer is needed because the protocol lines of position 2 are not there until its
    // task has been answered.
    rig.AnswerWrong();
    rig.engine.EvaluateAnswer();
    const QString student = rig.engine.run.studentLine;
    const QStringList& p = rig.screen.protocol;
    QCOMPARE(p.count(student), 2);
    QCOMPARE(p.mid(0, 4), (QStringList{student, "Заданне 1", "Заданне тэмы 1 узроўню 0", "Адказ"}));
    // The search starts at index 1 to pass over the heading at 0 and find the one above the
    // follow-up.
    const int second = p.indexOf(student, 1);
    QCOMPARE(p.mid(second, 3), (QStringList{student, "Заданне 1", "Заданне тэмы 1 узроўню 3"}));
    QCOMPARE(p.count("Заданне 2"), 1);
    // The line just before is the follow-up's result, 0 of its 3 points, so no student line stands
    // between the two positions.
    QCOMPARE(p.at(p.indexOf("Заданне 2") - 1), QStringLiteral("Бал: 0 з 3"));
}

void TestProgression::lastPositionEndsTheRunAtEight() {
    TEngineRig<> rig(6u);
    // Begin also takes score, reserve and position: here 40 of 44 at position 8. The task's 4
    // points bring the score to 44.
    rig.Begin(2, 3, 40, 44, 8);
    rig.AnswerRight();
    rig.engine.EvaluateAnswer();
    QVERIFY(rig.engine.run.finished);
    // The position stays at 8 and does not run on to 9, for which topicOrder has no place.
    QCOMPARE(rig.engine.run.taskNo, 8);
    QCOMPARE(rig.screen.progress, (std::array<int, 3>{8, 44, 44}));
    QCOMPARE(rig.screen.resultsShown, 1);
    QVERIFY(!rig.screen.testEnabled);
    // The last position ends the run directly, without the early-stop message.
    QVERIFY(rig.screen.questions.isEmpty());
}

// The pairs sit on both sides of the limits. With 30 points, a reserve of 32 cannot reach the next
// mark and one of 33 can.
void TestProgression::earlyStopBands_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("reserve");
    QTest::addColumn<bool>("stops");
    QTest::newRow("30 of 32 stops") << 30 << 32 << true;
    QTest::newRow("30 of 33 goes on") << 30 << 33 << false;
    QTest::newRow("2 of 2 stops") << 2 << 2 << true;
    QTest::newRow("3 of 3 goes on") << 3 << 3 << false;
    QTest::newRow("4 of 5 stops") << 4 << 5 << true;
    QTest::newRow("13 of 13 goes on") << 13 << 13 << false;
    QTest::newRow("14 of 18 stops") << 14 << 18 << true;
    QTest::newRow("52 of 52 goes on") << 52 << 52 << false;
    QTest::newRow("53 of 58 stops") << 53 << 58 << true;
    QTest::newRow("59 of 59 goes on") << 59 << 59 << false;
    QTest::newRow("60 of 60 goes on") << 60 << 60 << false;
    QTest::newRow("66 of 66 goes on") << 66 << 66 << false;
}

void TestProgression::earlyStopBands() {
    QFETCH(int, score);
    QFETCH(int, reserve);
    QTEST(ShouldStopEarly(score, reserve), "stops");
    // The threshold is the bump score of the band, so a stop never cuts off a mark the pupil
    // could still reach.
    QVERIFY(IsBumpScore(EarlyStopThreshold(score)));
    // One point above the threshold earns the next mark: 30 points are a 5, the limit there is 32,
    // and 33 would be a 6. From 60 points on, the comparison takes 1 off again, so the mark is
    // expected to stay the same.
    QCOMPARE(GradeFromScore(EarlyStopThreshold(score) + 1),
             GradeFromScore(score) + 1 - (score >= 60));
}

void TestProgression::earlyStopGradesWhateverTheMessageReturns_data() {
    QTest::addColumn<TQuestionAnswer>("answer");
    QTest::newRow("Yes") << TQuestionAnswer::Yes;
    QTest::newRow("closed without a button") << TQuestionAnswer::Dismissed;
}

void TestProgression::earlyStopGradesWhateverTheMessageReturns() {
    QFETCH(TQuestionAnswer, answer);
    TEngineRig<> rig(7u);
    rig.screen.answers = {answer};
    // The wrong answer loses the whole chain of topic 1, 2 + 5 points: 39 - 7 = 32.
    rig.Begin(1, 0, 30, 39, 3);  // a wrong answer leaves 30 of 32
    rig.AnswerWrong();
    rig.engine.EvaluateAnswer();
    QCOMPARE(rig.screen.questions, QStringList{kEarlyStopMessage});
    // With Yes as the only button, closing the message is not a refusal, so the run is graded
    // either way.
    QCOMPARE(rig.screen.lastButtons, TQuestionButtons::YesOnly);
    QVERIFY(rig.engine.run.finished);
    const QStringList& p = rig.screen.protocol;
    // The protocol must end in this order: the points of the last answer, the early-stop line,
    // then the summary with the mark.
    QCOMPARE(p.at(p.size() - 3), QStringLiteral("Бал: 0 з 2"));
    QCOMPARE(p.at(p.size() - 2), kEarlyStopLine);
    QVERIFY(p.last().contains("Адзнака 5"));
    QCOMPARE(rig.files.files.first().size(), 1);
}

void TestProgression::earlyStopWhileCountdownGradesAddsNothing() {
    TEngineRig<> rig(8u);
    rig.Begin(1, 0, 30, 39, 3);
    // The countdown can run out while the message is open. The hook plays that case: it sets the
    // time to 0 and ticks, so the run is graded before the question returns.
    rig.screen.whileAsking = [&] {
        rig.engine.run.timeLeft = 0;
        rig.engine.CountdownTick();
    };
    rig.AnswerWrong();
    rig.engine.EvaluateAnswer();
    QVERIFY(rig.engine.run.finished);
    QVERIFY(!rig.screen.protocol.contains(kEarlyStopLine));
    // After the message EvaluateAnswer has to notice that the run is already finished. Otherwise
    // the results would be shown twice and the log would get a second line.
    QCOMPARE(rig.screen.resultsShown, 1);
    QCOMPARE(rig.files.files.first().size(), 1);
    QVERIFY(rig.files.files.first().first().contains("час:600 з 600"));
}

void TestProgression::earlyFinish_data() {
    QTest::addColumn<TQuestionAnswer>("answer");
    QTest::addColumn<bool>("countdownGradesMeanwhile");
    QTest::addColumn<bool>("graded");
    // Kept apart from graded because of the last row: there the countdown has graded the run
    // already, and the Yes that follows must add no early-finish line.
    QTest::addColumn<bool>("lineAdded");
    QTest::newRow("Yes grades") << TQuestionAnswer::Yes << false << true << true;
    QTest::newRow("No goes on") << TQuestionAnswer::No << false << false << false;
    QTest::newRow("closed goes on") << TQuestionAnswer::Dismissed << false << false << false;
    QTest::newRow("Yes after the countdown graded")
        << TQuestionAnswer::Yes << true << true << false;
}

void TestProgression::earlyFinish() {
    QFETCH(TQuestionAnswer, answer);
    QFETCH(bool, countdownGradesMeanwhile);
    QFETCH(bool, graded);
    QFETCH(bool, lineAdded);
    TEngineRig<> rig(9u);
    rig.Begin(5, 0);
    // The marks are set before the question so that the refusal rows can check they are still
    // there afterwards.
    rig.screen.MarkStored(TOptionKind::CheckBox, rig.engine.sheet.optionOrder, 8, {2, 5});
    const QString task = rig.engine.sheet.taskText;
    rig.screen.answers = {answer};
    if (countdownGradesMeanwhile) {
        rig.screen.whileAsking = [&] {
            rig.engine.run.timeLeft = 0;
            rig.engine.CountdownTick();
        };
    }
    rig.engine.AskEarlyFinish();
    QCOMPARE(rig.screen.questions, QStringList{kEarlyFinishQuestion});
    QCOMPARE(rig.screen.lastButtons, TQuestionButtons::YesNo);
    QTEST(rig.engine.run.finished, "graded");
    QCOMPARE(rig.screen.protocol.contains(kEarlyFinishLine), lineAdded);
    // value() gives an empty list for a missing key, so a size of 0 also covers a log that was
    // never created.
    QCOMPARE(rig.files.files.value("KLAS-3").size(), graded ? 1 : 0);
    QCOMPARE(rig.screen.resultsShown, graded ? 1 : 0);
    if (!graded) {
        // The same task stays with the pupil's marks.
        QCOMPARE(rig.engine.sheet.taskText, task);
        int marked = 0;
        for (const auto& row : rig.screen.rows[0]) marked += row.marked;
        QCOMPARE(marked, 2);
    }
}

void TestProgression::illustrationKeptOnOddLevels() {
    TEngineRig<> rig(10u);
    rig.engine.run.startPicture = QImage(20, 20, QImage::Format_RGB32);
    rig.engine.run.startPicture.fill(Qt::blue);
    rig.Begin(1, 0);  // draws a red square at (20, 20)
    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(rig.screen.canvas.pixel(25, 25), red);

    rig.AnswerRight();  // the follow-up at level 3 refers to the same picture
    rig.engine.EvaluateAnswer();
    // run.level is already one step ahead: the task on the screen has level 3, and 5 is the level
    // that follows it.
    QCOMPARE(rig.engine.run.level, 5);
    QCOMPARE(rig.screen.canvas.pixel(25, 25), red);
    QCOMPARE(rig.screen.illustrationChanges, 0);

    rig.AnswerWrong();  // on to position 2 at level 0: the start picture again
    rig.engine.EvaluateAnswer();
    const QImage& c = rig.screen.canvas;
    QVERIFY(rig.screen.illustrationVisible);
    QCOMPARE(rig.screen.illustrationChanges, 1);
    QCOMPARE(c.pixel(5, 2), qRgb(0, 0, 255));  // the start picture's corner
    // The start picture is 20 by 20 and drawn from (5, 2), so its last pixel is (5 + 19, 2 + 19) =
    // (24, 21). The point (4, 1) checked at the end lies just outside it.
    QCOMPARE(c.pixel(24, 21), qRgb(0, 0, 255));
    QCOMPARE(c.pixel(25, 25), qRgb(255, 255, 255));    // the red square is gone
    QCOMPARE(c.pixel(0, 100), qRgb(0, 0, 0));          // left edge of the outline
    QCOMPARE(c.pixel(100, 0), qRgb(0, 0, 0));          // top edge
    QCOMPARE(c.pixel(243, 100), qRgb(255, 255, 255));  // the right edge lies beyond the image
    QCOMPARE(c.pixel(4, 1), qRgb(255, 255, 255));
}

void TestProgression::illustrationBelowRow400IsKept() {
    TEngineRig<> rig(11u);
    // The canvas is 50 rows taller than the outline: rows 0 to 399 are redrawn, rows 400 to 449
    // must keep their grey.
    rig.screen.canvas = QImage(244, 450, QImage::Format_RGB32);
    rig.screen.canvas.fill(Qt::gray);
    // Level 3 ends the chain of topic 2, so the answer leads to a new position at level 0, where
    // the picture is replaced.
    rig.Begin(2, 3);
    rig.AnswerWrong();
    rig.engine.EvaluateAnswer();
    const QImage& c = rig.screen.canvas;
    QCOMPARE(c.pixel(100, 398), qRgb(255, 255, 255));
    QCOMPARE(c.pixel(100, 399), qRgb(0, 0, 0));  // bottom edge of the outline
    QCOMPARE(c.pixel(100, 400), QColor(Qt::gray).rgb());
}

void TestProgression::countdownGradesOnTheTickAfterZero() {
    TEngineRig<> rig(12u);
    for (int i = 0; i < 5; ++i) rig.engine.CountdownTick();  // no run yet: nothing happens
    QCOMPARE(rig.screen.timeLeft, -1);
    // A run that has not begun counts as finished.
    QVERIFY(rig.engine.run.finished);

    rig.Begin(4, 0);
    // These ticks take the time from 600 down to 0. Reaching 0 does not grade yet, so the pupil
    // still has the last second.
    for (int i = 0; i < kTimeAllowance; ++i) rig.engine.CountdownTick();
    QCOMPARE(rig.screen.timeLeft, 0);
    QVERIFY(!rig.engine.run.finished);
    // The tick that finds 0 does the grading. The log then gives 600 seconds used, not 601.
    rig.engine.CountdownTick();
    QVERIFY(rig.engine.run.finished);
    QVERIFY(rig.files.files.value("KLAS-3").value(0).contains("; час:600 з 600;"));
    // A tick after the end must not grade again, so the log keeps its one line.
    rig.engine.CountdownTick();
    QCOMPARE(rig.files.files.value("KLAS-3").size(), 1);
}

void TestProgression::startRunResetsAndShuffles() {
    TEngineRig<> rig(13u);
    // Values left from an earlier run, which StartRun has to clear. The level is checked through
    // the task text at the end, which must name level 0.
    rig.engine.run.score = 40;
    rig.engine.run.reserve = 41;
    rig.engine.run.level = 3;
    rig.engine.StartRun(QStringLiteral("Лук'янаў Ян (8Б)"));
    const TTestRun& run = rig.engine.run;
    QVERIFY(!run.finished);
    QCOMPARE(run.timeLeft, uint16_t(600));
    QCOMPARE(rig.screen.timeLeft, 600);
    QCOMPARE(run.taskNo, 1);
    QCOMPARE(run.score, 0);
    QCOMPARE(run.reserve, 66);
    QCOMPARE(run.studentLine, QStringLiteral("Лук'янаў Ян (8Б)"));
    QCOMPARE(rig.random.reseeds, 1);
    // auto makes a copy, so the sort does not touch the run. Place 0 is left out because positions
    // count from 1; the other eight must hold each topic from 1 to 8 once.
    auto topics = run.topicOrder;
    std::sort(topics.begin() + 1, topics.end());
    QCOMPARE(topics, (std::array<uint8_t, 9>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(rig.engine.sheet.taskText,
             QStringLiteral("Заданне тэмы %1 узроўню 0").arg(run.topicOrder[1]));
}

QTEST_GUILESS_MAIN(TestProgression)
#include "test_progression.moc"
