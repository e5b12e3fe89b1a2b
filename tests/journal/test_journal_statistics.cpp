// The class summaries and the topic and task-kind statistics, against a small lesson counted by
// hand.

#include <QtTest>

#include "journal/lib/statistics.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// given, gained, possible, all, part, none
using TCounts = std::array<int, 6>;

// Puts the fields in the order of TCounts, so that one QCOMPARE covers a whole statistic. The
// expected rows rely on this order, and two swapped ints would still compile.
TCounts CountsOf(const TTaskStat& s) {
    return {s.given, s.gained, s.possible, s.all, s.part, s.none};
}

}  // namespace

// QtTest calls initTestCase first and skips the other slots if it fails, so they can index
// journal_ without checking its sizes again. They only read journal_, so their order does not
// matter.
class TestJournalStatistics : public QObject {
    Q_OBJECT

  private:
    TSmallLesson lesson_;
    QTemporaryDir folder_;
    TJournal journal_;

  private slots:
    void initTestCase() {
        QVERIFY(lesson_.WriteTo(folder_.path()));
        journal_ = ReadJournal(folder_.path());
        QCOMPARE(journal_.runs.size(), 4);
        QCOMPARE(journal_.blocks.size(), 3);
        QVERIFY(journal_.skips.isEmpty());
        QCOMPARE(journal_.blocks[1].ending, TJournalEnding::EarlyFinish);
        // The dropped run's two tasks are not the graded run's.
        QCOMPARE(journal_.blocks[2].tasks.size(), 2);
    }

    // In each row given equals all + part + none, as in 4 = 2 + 0 + 2 for topic 6. The runs are
    // positions in journal_.runs.
    void topics_and_kinds_data() {
        QTest::addColumn<QList<int>>("runs");
        QTest::addColumn<QList<TCounts>>("topics");  // topics 1..8
        QTest::addColumn<TCounts>("unknown");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QList<int>>("weakestFirst");
        const TCounts never{0, 0, 0, 0, 0, 0};
        // The order follows gained / possible: topic 8 has 0/3, topic 1 3/7, topic 6 6/10 and
        // topic 7 3/3. Topics never given have no share and come last, by number.
        QTest::newRow("all runs") << QList<int>{0, 1, 2, 3} << QList<TCounts>{{3, 3, 7, 1, 1, 1},
                                                                              never,
                                                                              never,
                                                                              never,
                                                                              never,
                                                                              {4, 6, 10, 2, 0, 2},
                                                                              {1, 3, 3, 1, 0, 0},
                                                                              {1, 0, 3, 0, 0, 1}}
                                  << TCounts{1, 1, 2, 0, 1, 0} << 3
                                  << QList<int>{8, 1, 6, 7, 2, 3, 4, 5};
        // Without run 0, topic 1 loses 3 of 5 points and falls to 0/2. That ties with topic 8's
        // 0/3, and the lower number goes first.
        QTest::newRow("the latest of each pupil")
            << QList<int>{1, 2, 3} << QList<TCounts>{{1, 0, 2, 0, 0, 1},
                                                     never,
                                                     never,
                                                     never,
                                                     never,
                                                     {3, 6, 8, 2, 0, 1},
                                                     {1, 3, 3, 1, 0, 0},
                                                     {1, 0, 3, 0, 0, 1}}
            << TCounts{1, 1, 2, 0, 1, 0} << 2 << QList<int>{1, 8, 6, 7, 2, 3, 4, 5};
        // Run 3 has no Protokol block, so it adds neither tasks nor a block, and the order falls
        // back to the topic numbers.
        QTest::newRow("a run without its block")
            << QList<int>{3} << QList<TCounts>(8, never) << never << 0
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    }

    void topics_and_kinds() {
        QFETCH(QList<int>, runs);
        QFETCH(QList<TCounts>, topics);
        QFETCH(TCounts, unknown);
        QFETCH(int, blocks);
        QFETCH(QList<int>, weakestFirst);
        const TTaskStatistics statistics = CountTasks(journal_, runs);
        // The statistics index topics from 1, the expected list from 0.
        for (int topic = 1; topic <= kJournalTopicCount; ++topic)
            QCOMPARE(CountsOf(statistics.topics[topic]), topics[topic - 1]);
        // A task whose topic is not known is counted apart, so its points appear in no topic's
        // row.
        QCOMPARE(CountsOf(statistics.unknown), unknown);
        QCOMPARE(statistics.blocks, blocks);
        QCOMPARE(TopicsWeakestFirst(statistics), weakestFirst);
        // The kinds add up to their topics.
        for (int topic = 1; topic <= kJournalTopicCount; ++topic) {
            // Summing the kinds again catches a task counted under a topic but not under its kind,
            // or under a kind of another topic.
            TTaskStat sum;
            for (int kind = 0; kind < kJournalTaskKindCount; ++kind) {
                if (TopicOfKind(kind) != topic) continue;
                const TTaskStat& k = statistics.kinds[kind];
                sum.given += k.given;
                sum.gained += k.gained;
                sum.possible += k.possible;
                sum.all += k.all;
                sum.part += k.part;
                sum.none += k.none;
            }
            QCOMPARE(CountsOf(sum), topics[topic - 1]);
        }
    }

    // Topic 1's chain by kind: its first task twice (2 of 2, 0 of 2), its second once (1 of 3).
    void kinds_of_one_topic() {
        // The two kinds add up to topic 1 of the "all runs" row: 2 + 1 given, 2 + 1 gained, 4 + 3
        // possible.
        const TTaskStatistics statistics = CountTasks(journal_, AllRuns(journal_));
        const int first = TaskKindOfText(lesson_.topic1[0]);
        const int second = TaskKindOfText(lesson_.topic1[1]);
        // The extra parentheses keep the macro from taking the commas inside the braces as its
        // own.
        QCOMPARE(CountsOf(statistics.kinds[first]), (TCounts{2, 2, 4, 1, 0, 1}));
        QCOMPARE(CountsOf(statistics.kinds[second]), (TCounts{1, 1, 3, 0, 1, 0}));
        QCOMPARE(statistics.kinds[second].Share(), 1.0 / 3);
    }

    // The marks of 8А are 4, 7 and 9: the mean is 20/3 and the median 7. Three runs make two
    // pupils, as one of them took the test twice.
    void class_summaries() {
        const QList<TClassSummary> classes = SummariseClasses(journal_, AllRuns(journal_));
        QCOMPARE(classes.size(), 2);
        QCOMPARE(classes[0].className, u"8А"_s);
        QCOMPARE(classes[0].runs, 3);
        QCOMPARE(classes[0].pupils, 2);
        QCOMPARE(classes[0].meanMark, 20.0 / 3);
        QCOMPARE(classes[0].medianMark, 7.0);
        // Indexed by the mark itself, 0 to 10, hence eleven places.
        QCOMPARE(classes[0].marks, (std::array<int, 11>{0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0}));
        QCOMPARE(classes[1].className, u"8Б"_s);
        QCOMPARE(classes[1].runs, 1);
        QCOMPARE(classes[1].meanMark, 10.0);
        QCOMPARE(classes[1].marks[10], 1);

        // An even count has the mean of the middle two as its median.
        const TClassSummary all = Summarise(journal_, AllRuns(journal_));
        // Over both classes the marks are 4, 7, 9 and 10: the mean is 30/4 = 7.5 and the median (7
        // + 9)/2 = 8.
        QCOMPARE(all.runs, 4);
        QCOMPARE(all.pupils, 3);
        QCOMPARE(all.meanMark, 7.5);
        QCOMPARE(all.medianMark, 8.0);
        // No runs at all must give an empty summary, not a division by zero.
        QCOMPARE(Summarise(journal_, {}).runs, 0);
    }
};

QTEST_GUILESS_MAIN(TestJournalStatistics)
#include "test_journal_statistics.moc"
