// Folders where the test ran in Belarusian and in Russian. Every line of a Protokol block is read
// in its own words: a Russian block gives the same fields as a Belarusian one, and a block that
// holds a run in one language before the graded run in the other (on one computer, between two
// closes of the results screen) is read whole. Nothing of it is told as damage.

#include <QtTest>

#include "journal/lib/journal.h"
#include "journal/lib/task_kinds.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// What the block holds before the graded run's lines.
enum class TBefore {
    Nothing,
    DroppedRun,  // a run given up before its grading: its tasks, no summary
    GradedRun,   // a graded run whose results screen was left behind: its tasks and summary
};

enum class TEnding { AllTasks, EarlyStop, EarlyFinish };

QString EndingLine(TEnding ending, TLanguage language) {
    const TEngineWords& words = EngineWords(language);
    switch (ending) {
        case TEnding::AllTasks:
            break;
        case TEnding::EarlyStop:
            return words.earlyStopLine;
        case TEnding::EarlyFinish:
            return words.earlyFinishLine;
    }
    return {};
}

TJournalEnding JournalEnding(TEnding ending) {
    switch (ending) {
        case TEnding::AllTasks:
            break;
        case TEnding::EarlyStop:
            return TJournalEnding::EarlyStop;
        case TEnding::EarlyFinish:
            return TJournalEnding::EarlyFinish;
    }
    return TJournalEnding::AllTasks;
}

// A run's tasks as the generators make them in its language from one seed: a chain of topic 1
// gained, then lost at its follow-up; topic 6 gained, then lost; topic 8 unanswered. With each
// task the kind of its Belarusian twin.
struct TRunTasks {
    QList<TFixtureTask> tasks;
    QList<int> kinds;
    int points = 0;

    TRunTasks(TLanguage language, unsigned seed) {
        const QStringList topic1 = ChainTexts(1, seed, language);
        const QStringList topic6 = ChainTexts(6, seed, language);
        const QString topic8 = ChainTexts(8, seed, language).first();
        const QStringList twin1 = ChainTexts(1, seed);
        const QStringList twin6 = ChainTexts(6, seed);
        const QString option =
            language == TLanguage::Russian ? u"Ответ варианта"_s : u"Адказ варыянта"_s;
        tasks = {{1, topic1[0], {option, u"+"_s}, 2, 2},
                 {1, topic1[1], {}, 0, 3},
                 {2, topic6[0], {option}, 2, 2},
                 {2, topic6[1], {u"3,6"_s}, 0, 4},
                 {3, topic8, {}, 0, 3}};
        for (const QString& twin : {twin1[0], twin1[1], twin6[0], twin6[1]})
            kinds << TaskKindOfText(twin);
        kinds << TaskKindOfText(ChainTexts(8, seed).first());
        for (const TFixtureTask& task : tasks) points += task.points;
    }
};

TFixtureRun Run(TLanguage language, const QString& belarusian, const QString& russian, QTime time,
                int points, int seconds) {
    return {language == TLanguage::Russian ? russian : belarusian,
            QDateTime(QDate(2026, 3, 5), time, Qt::UTC),
            points,
            seconds,
            GradeFromScore(points),
            u"KLAS-3"_s,
            language};
}

// The block's fields against the run and its tasks, field by field.
void CompareBlock(const TJournalBlock& block, const TFixtureRun& run, const TRunTasks& tasks,
                  TJournalEnding ending) {
    QCOMPARE(block.studentLine, run.studentLine);
    QCOMPARE(block.when, run.when);
    QCOMPARE(block.computer, run.computer);
    QCOMPARE(block.mark, run.mark);
    QCOMPARE(block.points, run.points);
    QCOMPARE(block.seconds, run.seconds);
    QCOMPARE(block.ending, ending);
    QCOMPARE(block.tasks.size(), tasks.tasks.size());
    for (qsizetype i = 0; i < tasks.tasks.size(); ++i) {
        const TJournalTask& read = block.tasks[i];
        const TFixtureTask& written = tasks.tasks[i];
        QCOMPARE(read.position, written.position);
        QCOMPARE(read.text, written.text);
        QCOMPARE(read.answers, written.answers);
        QCOMPARE(read.points, written.points);
        QCOMPARE(read.outOf, written.outOf);
        QVERIFY(tasks.kinds[i] >= 0);
        QCOMPARE(read.kind, tasks.kinds[i]);
    }
}

QStringList Described(const QList<TJournalSkip>& skips) {
    QStringList parts;
    for (const TJournalSkip& s : skips)
        parts << s.file + u':' + QString::number(s.line) + u' ' + SkipReasonText(s.reason);
    return parts;
}

}  // namespace

class TestJournalLanguages : public QObject {
    Q_OBJECT

  private slots:
    void each_line_is_read_in_its_own_language_data() {
        QTest::addColumn<TBefore>("before");
        QTest::addColumn<TLanguage>("first");   // of the run before the graded one
        QTest::addColumn<TLanguage>("graded");  // of the graded run, the block's last
        QTest::addColumn<TEnding>("ending");    // of the graded run
        const TLanguage be = TLanguage::Belarusian, ru = TLanguage::Russian;
        QTest::newRow("Belarusian") << TBefore::Nothing << be << be << TEnding::EarlyStop;
        QTest::newRow("Russian, all tasks") << TBefore::Nothing << ru << ru << TEnding::AllTasks;
        QTest::newRow("Russian, early stop") << TBefore::Nothing << ru << ru << TEnding::EarlyStop;
        QTest::newRow("Russian, Esc") << TBefore::Nothing << ru << ru << TEnding::EarlyFinish;
        QTest::newRow("a dropped Belarusian run, then a graded Russian one")
            << TBefore::DroppedRun << be << ru << TEnding::AllTasks;
        QTest::newRow("a dropped Russian run, then a graded Belarusian one")
            << TBefore::DroppedRun << ru << be << TEnding::EarlyFinish;
        QTest::newRow("a graded Russian run left behind, then a Belarusian one")
            << TBefore::GradedRun << ru << be << TEnding::EarlyStop;
        QTest::newRow("a graded Belarusian run left behind, then a Russian one")
            << TBefore::GradedRun << be << ru << TEnding::EarlyFinish;
    }

    void each_line_is_read_in_its_own_language() {
        QFETCH(TBefore, before);
        QFETCH(TLanguage, first);
        QFETCH(TLanguage, graded);
        QFETCH(TEnding, ending);
        const TRunTasks firstTasks(first, 21), gradedTasks(graded, 22);
        // The run before is another pupil's, on the same computer; a graded one ends early.
        const TFixtureRun firstRun = Run(first, u"Іваноў Ілья (8А)"_s, u"Иванов Илья (8А)"_s,
                                         QTime(9, 7), firstTasks.points, 412);
        const TFixtureRun gradedRun = Run(graded, u"Пятрова Ганна (8А)"_s, u"Петрова Анна (8А)"_s,
                                          QTime(9, 30), gradedTasks.points, 301);
        QStringList log, block{QString(42, u'-')};
        if (before != TBefore::Nothing) block << TaskLines(firstRun, firstTasks.tasks);
        if (before == TBefore::GradedRun) {
            block << EndingLine(TEnding::EarlyStop, first) << firstRun.Summary();
            log << firstRun.LogLine();
        }
        block << TaskLines(gradedRun, gradedTasks.tasks);
        if (ending != TEnding::AllTasks) block << EndingLine(ending, graded);
        block << gradedRun.Summary() << u" "_s;
        log << gradedRun.LogLine();
        QTemporaryDir folder;
        QVERIFY(WriteBytes(folder.filePath(u"KLAS-3"_s), Cp1251Lines(log)));
        QVERIFY(WriteBytes(folder.filePath(u"Protokol"_s), Cp1251Lines(block)));

        const TJournal journal = ReadJournal(folder.path());
        QCOMPARE(Described(journal.skips), QStringList());
        QCOMPARE(journal.runs.size(), log.size());
        QCOMPARE(journal.blocks.size(), log.size());
        const TJournalRun& run = journal.runs.last();
        QCOMPARE(run.studentLine, gradedRun.studentLine);
        QVERIFY(run.block >= 0);
        CompareBlock(journal.blocks[run.block], gradedRun, gradedTasks, JournalEnding(ending));
        QCOMPARE(run.ending, JournalEnding(ending));
        if (before == TBefore::GradedRun) {
            const TJournalRun& earlier = journal.runs.first();
            QVERIFY(earlier.block >= 0);
            CompareBlock(journal.blocks[earlier.block], firstRun, firstTasks,
                         TJournalEnding::EarlyStop);
        }

        // Without the tasks, the blocks still close in either language and tell the endings.
        const TJournal runsOnly = ReadJournalRuns(folder.path());
        QCOMPARE(Described(runsOnly.skips), QStringList());
        QCOMPARE(runsOnly.runs.size(), journal.runs.size());
        for (qsizetype i = 0; i < journal.runs.size(); ++i) {
            QVERIFY(runsOnly.runs[i].block >= 0);
            QCOMPARE(runsOnly.runs[i].ending, journal.runs[i].ending);
        }
    }

    // The Russian summary line says its seconds in the form the number asks for.
    void every_form_of_the_seconds_is_read_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::addColumn<int>("seconds");
        for (const int seconds : {1, 2, 5, 11, 12, 21, 22, 600})
            QTest::addRow("Russian, %d", seconds) << TLanguage::Russian << seconds;
        for (const int seconds : {1, 22, 600})
            QTest::addRow("Belarusian, %d", seconds) << TLanguage::Belarusian << seconds;
    }

    void every_form_of_the_seconds_is_read() {
        QFETCH(TLanguage, language);
        QFETCH(int, seconds);
        const TRunTasks tasks(language, 23);
        const TFixtureRun run = Run(language, u"Шыла Уладзіслаў (8Б)"_s, u"Шило Владислав (8Б)"_s,
                                    QTime(11, 5), tasks.points, seconds);
        QTemporaryDir folder;
        QVERIFY(WriteBytes(folder.filePath(u"KLAS-3"_s), Cp1251Lines({run.LogLine()})));
        QVERIFY(
            WriteBytes(folder.filePath(u"Protokol"_s), Cp1251Lines(BlockLines(run, tasks.tasks))));
        const TJournal journal = ReadJournal(folder.path());
        QVERIFY2(journal.skips.isEmpty(), qPrintable(run.Summary()));
        QCOMPARE(journal.blocks.size(), 1);
        QCOMPARE(journal.blocks[0].seconds, seconds);
        QCOMPARE(journal.blocks[0].tasks.size(), tasks.tasks.size());
        QCOMPARE(journal.runs[0].ending,
                 seconds == kJournalAllowance ? TJournalEnding::TimeOut : TJournalEnding::AllTasks);
    }
};

QTEST_GUILESS_MAIN(TestJournalLanguages)
#include "test_journal_languages.moc"
