// The one shuffle of the program: its draws, its exchanges, and the orders it can give.

#include <QtTest>

#include "engine/shuffle.h"
#include "fakes.h"

class TestShuffle : public QObject {
    Q_OBJECT

  private slots:
    void scriptedDraws_data();
    void scriptedDraws();
    void onlyEvenPermutations_data();
    void onlyEvenPermutations();
};

using Bytes = QList<int>;

void TestShuffle::scriptedDraws_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<Bytes>("draws");  // values, each drawn with bound `count`
    QTest::addColumn<Bytes>("result");
    QTest::newRow("none") << 0 << Bytes{} << Bytes{1, 2, 3};
    QTest::newRow("one") << 1 << Bytes{} << Bytes{1, 2, 3};
    // Four exchanges of the only pair: two entries always come back in their order.
    QTest::newRow("two") << 2 << Bytes{0, 1, 0, 1, 1, 0, 0, 1} << Bytes{1, 2, 3};
    // j is drawn again while it equals i.
    QTest::newRow("three, with repeated j")
        << 3 << Bytes{0, 0, 0, 1, 1, 2, 2, 0, 0, 1, 2, 1, 1, 1, 2} << Bytes{3, 1, 2};
    QTest::newRow("three, a rotation")
        << 3 << Bytes{0, 1, 0, 2, 0, 1, 1, 2, 1, 0, 0, 2} << Bytes{3, 1, 2};
}

void TestShuffle::scriptedDraws() {
    QFETCH(int, count);
    QFETCH(Bytes, draws);
    QFETCH(Bytes, result);
    ScriptedRandom random;
    for (int d : draws) random.Expect(count, d);
    std::array<uint8_t, 3> list{1, 2, 3};
    ShuffleOrder(random, static_cast<uint8_t>(count), list);
    QVERIFY(random.AllDrawn());
    QCOMPARE((Bytes{list[0], list[1], list[2]}), result);
}

void TestShuffle::onlyEvenPermutations_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("orders");  // how many orders can come out: n! / 2
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("4") << 4 << 12;
    QTest::newRow("8") << 8 << 20160;
}

void TestShuffle::onlyEvenPermutations() {
    QFETCH(int, count);
    SeededRandom random(7);
    QSet<QByteArray> seen;
    for (int round = 0; round < 200000 && seen.size() < 20160; ++round) {
        std::array<uint8_t, 9> list{1, 2, 3, 4, 5, 6, 7, 8, 9};
        const int before = random.drawn;
        ShuffleOrder(random, static_cast<uint8_t>(count), list);
        QVERIFY(random.drawn - before >= 4 * count);
        QCOMPARE(list[8], uint8_t(9));  // entries past the count stay
        int inversions = 0;
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b) inversions += list[a] > list[b];
        }
        QCOMPARE(inversions % 2, 0);
        seen.insert(QByteArray(reinterpret_cast<const char*>(list.data()), count));
        if (count < 8 && round > 2000) break;
    }
    if (count < 8)
        QTEST(int(seen.size()), "orders");
    else
        QVERIFY(seen.size() > 10000);  // many distinct orders, all of them even
}

QTEST_GUILESS_MAIN(TestShuffle)
#include "test_shuffle.moc"
