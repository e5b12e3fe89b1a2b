// Every task kind told from texts that the test's own generators make, over many seeds, in both
// decimal separators and in both languages: a Russian task is the kind of its Belarusian twin.
// Texts that no generator makes are told apart.

#include <QLocale>
#include <QtTest>

#include "journal/lib/task_kinds.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

// Checks that the kind lookups and the generators agree on one numbering of task kinds. Kinds
// count up from 0, topic after topic, with one number for each step of a topic's chain. The
// expected numbers are not listed here but built up from the longest chain seen in each topic, so
// an error in one topic shifts those after it. Other slots check that foreign texts get no kind
// and that names don't clash.
class TestJournalKinds : public QObject {
    Q_OBJECT

  private slots:
    void every_kind_from_the_generators_texts_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<unsigned>("firstSeed");
        QTest::newRow("Belarusian, decimal point")
            << TLanguage::Belarusian << QLocale::c() << 7000U;
        QTest::newRow("Belarusian, decimal comma")
            << TLanguage::Belarusian << QLocale(QLocale::Belarusian, QLocale::Belarus) << 9000U;
        QTest::newRow("Russian, decimal point") << TLanguage::Russian << QLocale::c() << 7000U;
        QTest::newRow("Russian, decimal comma")
            << TLanguage::Russian << QLocale(QLocale::Russian, QLocale::Russia) << 11000U;
    }

    // The kinds follow the topics and, within a topic, the chain of its tasks.
    void every_kind_from_the_generators_texts() {
        QFETCH(TLanguage, language);
        QFETCH(QLocale, locale);
        QFETCH(unsigned, firstSeed);
        // Set before the first ChainTexts call, because the texts take their decimal separator
        // from the default locale.
        QLocale::setDefault(locale);
        QList<int> seen(kJournalTaskKindCount, 0);
        int firstKindOfTopic = 0;
        for (int topic = 1; topic <= kJournalTopicCount; ++topic) {
            int chainLength = 0;
            for (unsigned seed = firstSeed; seed < firstSeed + 400; ++seed) {
                const QStringList texts = ChainTexts(topic, seed, language);
                // Chains may differ in length from seed to seed, and the longest sets how many
                // kinds the topic owns. If topic 1 reaches 3 steps, it owns kinds 0 to 2 and topic
                // 2 starts at 3.
                chainLength = std::max(chainLength, int(texts.size()));
                for (int step = 0; step < texts.size(); ++step) {
                    const int kind = TaskKindOfText(texts[step]);
                    // A mismatch leaves the slot here, so the -1 of an unknown text never becomes
                    // an index into seen.
                    QVERIFY2(
                        kind == firstKindOfTopic + step,
                        qPrintable(
                            u"kind %1 for topic %2 step %3: "_s.arg(kind).arg(topic).arg(step + 1) +
                            texts[step]));
                    ++seen[kind];
                }
            }
            for (int step = 0; step < chainLength; ++step) {
                QCOMPARE(TopicOfKind(firstKindOfTopic + step), topic);
                QCOMPARE(StepOfKind(firstKindOfTopic + step), step + 1);
            }
            firstKindOfTopic += chainLength;
        }
        QCOMPARE(firstKindOfTopic, kJournalTaskKindCount);
        // The list holds counts, so a 0 in it is a kind that no seed produced.
        QVERIFY(!seen.contains(0));
        QLocale::setDefault(QLocale::c());
    }

    void texts_of_no_task_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("foreign words") << u"The quick brown fox jumps over the lazy dog."_s;
        QTest::newRow("pupil's line") << u"Пятрова Ганна (8А)"_s;
        QTest::newRow("answer line") << kAnswerLine;
        QTest::newRow("summary line")
            << u"Пятрова Ганна (8А) 2026-3-5 9:7 KLAS-3. Адзнака 7. Балы 41. Час 412 секунд."_s;
        QTest::newRow("Russian answer line") << kRussianWords.answerLine;
        QTest::newRow("Russian summary line")
            << u"Петрова Анна (8А) 2026-3-5 9:7 KLAS-3. Оценка 7. Баллы 41. Время 1 секунда."_s;
        QTest::newRow("numbers only") << u"12 34,5 6E-7"_s;
    }

    void texts_of_no_task() {
        QFETCH(QString, text);
        // Kind 0 is a real kind, so "no task" has to be -1.
        QCOMPARE(TaskKindOfText(text), -1);
    }

    void names_for_every_topic_and_kind() {
        QSet<QString> names;
        for (int topic = 1; topic <= kJournalTopicCount; ++topic) names.insert(TopicName(topic));
        for (int kind = 0; kind < kJournalTaskKindCount; ++kind) names.insert(TaskKindName(kind));
        // Topic and kind names share one set, so a name used twice, even once for each, makes it
        // smaller than the sum.
        QCOMPARE(names.size(), kJournalTopicCount + kJournalTaskKindCount);
        // A single empty name would still count as distinct above.
        QVERIFY(!names.contains(QString()));
    }
};

QTEST_GUILESS_MAIN(TestJournalKinds)
#include "test_journal_kinds.moc"
