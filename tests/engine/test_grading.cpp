// The mark, its random bump, and what grading leaves behind: the results-log line, the results
// screen's heading and the summary line.

#include <QtTest>

#include "engine/grading.h"
#include "platform/cp1251.h"
#include "rig.h"

// Each test sets up a run, ends it with FinishRun and looks at what is left in the run, the screen
// and the log. Two tests write real files in a temporary folder through FileAppender, to see the
// exact bytes and the appending; the others keep the log in memory.
class TestGrading : public QObject {
    Q_OBJECT

  private slots:
    void markAndBump_data();
    void markAndBump();
    void logLineByteForByte();
    void secondRunAppendsASecondLine();
    void logThatCannotBeWritten();
    void gradedOnce();
    void logNamedAfterTheHost_data();
    void logNamedAfterTheHost();
};

namespace {

// A run under way at the last position with the given score, ready to be graded.
template <class Random>
void PrepareGrading(TEngineRig<Random>& rig, int score, int secondsUsed) {
    TTestRun& run = rig.engine.run;
    // FinishRun does nothing for a finished run, so this has to be cleared first. No task is
    // given, which keeps the protocol down to the summary line.
    run.finished = false;
    run.taskNo = 8;
    run.score = score;
    run.reserve = score;
    run.timeLeft = static_cast<uint16_t>(kTimeAllowance - secondsUsed);
    run.studentLine = QStringLiteral("Іваноў Пётр (8А)");
}

}  // namespace

void TestGrading::markAndBump_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("bump");
    const int marks[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3,  3,  3,  3,  3,  3,  4, 4, 4,
                         4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6,  6,  6,  7,  7,  7,  7, 7, 7,
                         7, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10};
    // These are the last scores of marks 0 to 9: 13 is the highest score for mark 2, and 14 gives
    // 3. Mark 10 has no bump above it.
    const QSet<int> bumps{3, 6, 13, 19, 26, 33, 39, 46, 52, 59};
    for (int score = 0; score <= 66; ++score) {
        QTest::addRow("score %d", score) << score << marks[score] << bumps.contains(score);
    }
}

void TestGrading::markAndBump() {
    QFETCH(int, score);
    QFETCH(int, mark);
    QFETCH(bool, bump);
    QCOMPARE(GradeFromScore(score), mark);
    // Only the ten scores below a threshold draw, once, with bound 2; a 1 raises the mark.
    for (int coin = 0; coin < 2; ++coin) {
        TEngineRig<ScriptedRandom> rig;
        // For other scores the script stays empty, so any draw throws. Score 13 ends as 2 with
        // coin 0 and as 3 with coin 1.
        if (bump) rig.random.Expect(2, coin);
        PrepareGrading(rig, score, 100);
        rig.engine.FinishRun();
        QVERIFY(rig.random.AllDrawn());
        QCOMPARE(rig.engine.run.grade, mark + (bump && coin == 1 ? 1 : 0));
    }
}

void TestGrading::logLineByteForByte() {
    QTemporaryDir dir;
    FileAppender files(dir.path());
    TEngineRig<ScriptedRandom> rig;
    TPlatform platform{rig.random, rig.clock, rig.host, files};
    // A second engine writes through the real appender while sharing the rig's screen, random
    // source, clock and host, so its output is still read from the rig.
    TTestEngine engine(rig.screen, platform, TestBank());
    engine.run.finished = false;
    // 41 lies within the span 40 to 46 for mark 7 and not at its end, so no draw is made; the
    // empty script would throw on one.
    engine.run.score = 41;
    engine.run.reserve = 45;
    // The log gives the time used, not the time left: 600 - 188 = 412.
    engine.run.timeLeft = 188;
    engine.run.taskNo = 8;
    engine.run.studentLine = QStringLiteral("Іваноў Пётр (8А)");
    engine.FinishRun();

    QFile log(dir.filePath("KLAS-3"));
    // Opened without text mode, so the line end is compared as the two bytes really written.
    QVERIFY(log.open(QIODevice::ReadOnly));
    // "Іваноў Пётр (8А) 2026-3-5 9:7; бал:41 з 66; час:412 з 600; адзнака:7" in Windows-1251.
    const QByteArray expected =
        "\xB2\xE2\xE0\xED\xEE\xA2 \xCF\xB8\xF2\xF0 (8\xC0) 2026-3-5 9:7; \xE1\xE0\xEB:41 \xE7 66; "
        "\xF7\xE0\xF1:412 \xE7 600; \xE0\xE4\xE7\xED\xE0\xEA\xE0:7\r\n";
    QCOMPARE(log.readAll(), expected);

    QCOMPARE(rig.screen.heading,
             QStringLiteral("Іваноў Пётр (8А)\rТэст скончаны!\rВаша адзнака 7"));
    QCOMPARE(
        rig.screen.protocol,
        QStringList{"Іваноў Пётр (8А) 2026-3-5 9:7 KLAS-3. Адзнака 7. Балы 41. Час 412 секунд."});
    QVERIFY(engine.run.finished);
    QVERIFY(!rig.screen.testEnabled);
    QCOMPARE(rig.screen.resultsShown, 1);
    // The final display shows the run's own numbers; the reserve stays at 45 although the run
    // ended with 41.
    QCOMPARE(rig.screen.progress, (std::array<int, 3>{8, 41, 45}));
}

void TestGrading::secondRunAppendsASecondLine() {
    QTemporaryDir dir;
    FileAppender files(dir.path());
    TEngineRig<> rig(31u);
    TPlatform platform{rig.random, rig.clock, rig.host, files};
    TTestEngine engine(rig.screen, platform, TestBank());
    for (int run = 0; run < 2; ++run) {
        // Starting again on the same engine clears the finished state and takes the new pupil's
        // line, while the log file keeps its earlier content.
        engine.StartRun(QStringLiteral("Вучань %1 (8А)").arg(run + 1));
        engine.run.timeLeft = 500;
        engine.FinishRun();
    }
    QFile log(dir.filePath("KLAS-3"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Two lines, each closed by a line feed, split into three parts, the last of them empty.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(EncodeCp1251(u"Вучань 1 (8А) 2026-3-5 9:7; бал:0 з 66; час:100")));
    QVERIFY(lines[1].startsWith(EncodeCp1251(u"Вучань 2 (8А) ")));
    QVERIFY(lines[0].endsWith('\r') && lines[1].endsWith('\r') && lines[2].isEmpty());
}

void TestGrading::logThatCannotBeWritten() {
    TEngineRig<> rig(32u);
    rig.files.failing = true;
    // 20 is the lowest score for mark 4, so no draw can change it; 600 seconds used leave 0.
    PrepareGrading(rig, 20, 600);
    rig.engine.FinishRun();
    // A failed append costs just the log line: the mark, the heading, the summary and the results
    // screen follow as usual.
    QVERIFY(rig.files.files.isEmpty());
    QVERIFY(rig.engine.run.finished);
    QCOMPARE(rig.engine.run.grade, 4);
    QVERIFY(rig.screen.heading.endsWith("Ваша адзнака 4"));
    QCOMPARE(rig.screen.protocol.size(), 1);
    QVERIFY(rig.screen.protocol.last().endsWith(". Час 600 секунд."));
    QCOMPARE(rig.screen.resultsShown, 1);
}

void TestGrading::gradedOnce() {
    TEngineRig<> rig(33u);
    // 30 lies inside the span 27 to 33 for mark 5, away from its end, so the mark does not hang on
    // the seed.
    PrepareGrading(rig, 30, 50);
    rig.engine.FinishRun();
    // Once the run is finished, grading again, a clock tick, a request to end early and an
    // evaluation must all change nothing and open no question.
    rig.engine.FinishRun();
    rig.engine.CountdownTick();
    rig.engine.AskEarlyFinish();
    rig.engine.EvaluateAnswer();
    QCOMPARE(rig.files.files.value("KLAS-3").size(), 1);
    QCOMPARE(rig.screen.protocol.size(), 1);
    QCOMPARE(rig.screen.resultsShown, 1);
    QVERIFY(rig.screen.questions.isEmpty());
    // The run's values stay until the next run starts.
    QCOMPARE(rig.engine.run.score, 30);
    QCOMPARE(rig.engine.run.grade, 5);
    QCOMPARE(rig.engine.run.studentLine, QStringLiteral("Іваноў Пётр (8А)"));
}

void TestGrading::logNamedAfterTheHost_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "KLAS-3"
                           << "KLAS-3";
    // The separators become underscores and the dots stay, so the result is a single file name and
    // not a path.
    QTest::newRow("with a separator") << "../etc/x"
                                      << ".._etc_x";
    // Just the file name falls back to localhost; the summary line keeps the empty name.
    QTest::newRow("empty") << ""
                           << "localhost";
}

void TestGrading::logNamedAfterTheHost() {
    QFETCH(QString, host);
    TEngineRig<> rig(34u);
    rig.host.name = host;
    PrepareGrading(rig, 10, 10);
    rig.engine.FinishRun();
    // One run makes one file, so the first key is the log's name. Score 10 gives mark 2 without a
    // draw.
    QTEST(rig.files.files.firstKey(), "file");
    // The summary names the computer as the system does.
    QVERIFY(rig.screen.protocol.last().contains(" 2026-3-5 9:7 " + host + ". Адзнака 2."));
}

QTEST_GUILESS_MAIN(TestGrading)
#include "test_grading.moc"
