// Topic 4: the poles of the meters in a measuring circuit, the resistance from the readings and
// the resistance in other units.

#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

// Each slot runs one task on a fresh fixture, with its random draws queued beforehand in the order
// in which the task makes them. Nothing passes between the slots: the units task needs the
// resistance that the readings task leaves in pick1, and its slot sets that by hand.
class TestTopic4 : public QObject {
    Q_OBJECT

  private slots:
    // The current leaves the cell's long plate; a meter's positive pole is where it enters.
    void meterPolarity_data() {
        QTest::addColumn<int>("circuit");
        QTest::addColumn<int>("meter");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("right");
        // Only for the row names. The meter picks the pair, because an ammeter is asked about
        // above and below and a voltmeter about left and right; the test slot has the same pairs
        // for the expected text.
        const char* sides[2][2] = {{"зверху", "знізу"}, {"злева", "справа"}};
        // Rows: circuit; columns: ammeter above, ammeter below, voltmeter left, voltmeter right.
        const int table[4][4] = {{1, 2, 1, 2}, {2, 1, 1, 2}, {1, 2, 2, 1}, {2, 1, 2, 1}};
        for (int circuit = 1; circuit <= 4; ++circuit) {
            for (int meter = 1; meter <= 2; ++meter) {
                for (int side = 1; side <= 2; ++side) {
                    // The column is two per meter plus the side. For circuit 3 and the voltmeter's
                    // right side it is (2 - 1) × 2 + 2 - 1 = 3, and table[2][3] is 1: positive.
                    QTest::addRow("4_1%c, %s, %s", 'A' + circuit - 1,
                                  meter == 1 ? "ammeter" : "voltmeter", sides[meter - 1][side - 1])
                        << circuit << meter << side
                        << table[circuit - 1][(meter - 1) * 2 + side - 1];
                }
            }
        }
    }
    void meterPolarity() {
        QFETCH(int, circuit);
        QFETCH(int, meter);
        QFETCH(int, side);
        QFETCH(int, right);
        TTaskFixture f;
        // The order matters: circuit, then meter, then side. Each draw is one less than the pick
        // checked at the end.
        f.random.Expect(4, circuit - 1).Expect(2, meter - 1).Expect(2, side - 1);
        f.Make(MakeMeterPolarityTask);

        QVERIFY(f.ShowsPicture(u"4_1"_s + QChar(u'A' + circuit - 1)));
        const QString meterName = meter == 1 ? u"амперметра"_s : u"вальтметра"_s;
        const QStringList sides[2] = {{u"зверху"_s, u"знізу"_s}, {u"злева"_s, u"справа"_s}};
        QCOMPARE(f.sheet.taskText, u"Які полюс "_s + meterName + u" павінен знаходзіцца "_s +
                                       sides[meter - 1][side - 1] + u" ад яго?"_s);
        QCOMPARE(f.OptionTexts(),
                 QStringList({u"Дадатны."_s, u"Адмоўны."_s, u"Пэўным чынам адказаць нельга."_s}));
        // The third option is in the list but is not the right one in any row, as the circuit
        // settles each pole.
        QCOMPARE(f.RewardedOptions(), QList<int>{right});
        QCOMPARE(f.sheet.optionPoints[right], 2);
        QCOMPARE(f.sheet.taskPoints, 2);
        // Equals the 4 points for the resistance plus the 4 for its conversion.
        QCOMPARE(f.sheet.followUpPoints, 8);
        QCOMPARE(f.sheet.answerKind, ansOne);
        QCOMPARE(f.run.level, 1);
        QCOMPARE(f.sheet.pick1, circuit);
        QCOMPARE(f.sheet.pick2, meter);
        QCOMPARE(f.sheet.pick3, side);
    }

    // The readings in the text are written with the locale's decimal separator.
    void resistanceFromReadings_data() {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<int>("resistanceDraw");
        QTest::addColumn<int>("currentDraw");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<int>("resistance");
        for (bool comma : {true, false}) {
            const char* locale = comma ? "comma" : "point";
            QTest::addRow("%s, smallest", locale)
                << comma << 0 << 0 << (comma ? "0,2" : "0.2") << (comma ? "0,8" : "0.8") << 4;
            QTest::addRow("%s, largest", locale) << comma << 199 << 3 << (comma ? "0,5" : "0.5")
                                                 << (comma ? "101,5" : "101.5") << 203;
            // 0.3 has no exact binary form, yet the text must show the product with a single
            // decimal, here and in the 7 ohm row.
            QTest::addRow("%s, 202 ohm at 0.3 A", locale)
                << comma << 198 << 1 << (comma ? "0,3" : "0.3") << (comma ? "60,6" : "60.6") << 202;
            QTest::addRow("%s, 7 ohm at 0.3 A", locale)
                << comma << 3 << 1 << (comma ? "0,3" : "0.3") << (comma ? "2,1" : "2.1") << 7;
            // 50 × 0.4 is a whole number and must be written without a separator or a trailing
            // zero, so both locales expect the same "20".
            QTest::addRow("%s, whole voltage", locale)
                << comma << 46 << 2 << (comma ? "0,4" : "0.4") << "20" << 50;
        }
    }
    void resistanceFromReadings() {
        QFETCH(bool, comma);
        QFETCH(int, resistanceDraw);
        QFETCH(int, currentDraw);
        QFETCH(QString, current);
        QFETCH(QString, voltage);
        QFETCH(int, resistance);
        // A named variable, because the scope object has to live until the task has written its
        // text; a temporary would be gone at the end of this line.
        TLocaleScope locale(comma ? CommaLocale() : PointLocale());
        TTaskFixture f;
        // The answer is a number, so the option count from before has to stay as it is.
        f.sheet.optionCount = 3;
        f.random.Expect(200, resistanceDraw).Expect(4, currentDraw);
        f.Make(MakeResistanceFromReadingsTask);

        QCOMPARE(f.sheet.taskText,
                 u"Пры рабоце схемы, паказанай на рысунку, амперметр паказаў сілу току "_s +
                     current + u" ампер, а вальтметр - напружанне "_s + voltage +
                     u" вольт. Якое супраціўленне рэзістара? Для адказу ўвядзіце лік - значэнне "
                     u"супраціўлення ў омах"_s);
        QCOMPARE(f.sheet.correctValue, double(resistance));
        // The units task starts from this pick. The largest resistance, 203, still fits the
        // uint8_t that the next test casts to; a range reaching above 255 would not.
        QCOMPARE(f.sheet.pick1, resistance);
        QCOMPARE(f.sheet.tolerance, 0.05);
        QCOMPARE(f.sheet.taskPoints, 4);
        QCOMPARE(f.sheet.followUpPoints, 4);
        QCOMPARE(f.sheet.answerKind, ansNumber);
        QCOMPARE(f.sheet.optionCount, 3);
        QCOMPARE(f.run.level, 3);
        QVERIFY(f.CanvasUntouched());
    }

    void resistanceUnits_data() {
        QTest::addColumn<int>("resistance");
        QTest::addColumn<int>("coin");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("expected");
        // Coin 0 multiplies by 1000 and coin 1 divides by 1000: 150 ohm become 150000 milliohms or
        // 0.15 kilohms. The last two rows take the ends of the range that the readings task can
        // leave.
        QTest::newRow("150 ohm in milliohms") << 150 << 0 << "міліомах" << 150000.0;
        QTest::newRow("150 ohm in kilohms") << 150 << 1 << "кілаомах" << 0.15;
        QTest::newRow("4 ohm in milliohms") << 4 << 0 << "міліомах" << 4000.0;
        QTest::newRow("203 ohm in kilohms") << 203 << 1 << "кілаомах" << 0.203;
    }
    void resistanceUnits() {
        QFETCH(int, resistance);
        QFETCH(int, coin);
        QFETCH(QString, unit);
        QFETCH(double, expected);
        TTaskFixture f;
        // Stands in for the readings task, which leaves the resistance here.
        f.sheet.pick1 = uint8_t(resistance);
        f.sheet.followUpPoints = 4;
        f.random.Expect(2, coin);
        f.Make(MakeResistanceUnitsTask);

        // The unit occurs twice in the text, in the question and in the instruction for the
        // answer, and must be the same in both.
        QCOMPARE(f.sheet.taskText,
                 u"У схеме, паказанай на малюнку, супраціўленне рэзістара складае "_s +
                     QString::number(resistance) +
                     u" Ом. Выразіце супраціўленне гэтага рэзістара ў "_s + unit +
                     u"? Для адказу ўвядзіце лік - значэнне супраціўлення ў "_s + unit + u"."_s);
        QCOMPARE(f.sheet.correctValue, expected);
        // Tighter than the 0.05 of the readings task because one ohm is only 0.001 in kilohms;
        // 0.05 would accept an answer 50 ohm off.
        QCOMPARE(f.sheet.tolerance, 0.001);
        QCOMPARE(f.sheet.taskPoints, 4);
        QCOMPARE(f.sheet.followUpPoints, 4);
        QCOMPARE(f.sheet.answerKind, ansNumber);
        QCOMPARE(f.run.level, 0);
        QCOMPARE(f.sheet.pick2, coin + 1);
        QVERIFY(f.CanvasUntouched());
    }
};

// The class is declared in this source file, so its moc output has to be included after it for the
// test to link.
QTEST_GUILESS_MAIN(TestTopic4)
#include "test_topic4.moc"
