// Topic 6: the units of current, voltage and resistance, a reading worked out by Ohm's law, and
// that reading in milli- or kilo-units.

#include "sheet_fields.h"
#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the whole expected sentence of the computation task. The resistance is written here as a
// plain integer, but the reading comes in as finished text, because its decimal separator depends
// on the row's locale: 12, true and "0,3" give a 12 ohm circuit whose ammeter shows 0,3 A, and ask
// for the voltage.
QString ComputationText(int resistance, bool voltageAsked, const QString& reading) {
    const QString circuit =
        u"На малюнку паказана схема электрычнага ланцуга. Супраціўленне ўключанага ў яго "
        u"рэзістара роўнае "_s +
        QString::number(resistance) + u" Ом. Пры гэтым "_s;
    // The shown quantity is the opposite of the asked one: with the voltage asked, the reading is
    // a current in amperes, otherwise it is a voltage in volts.
    if (voltageAsked) {
        return circuit + u"амперметр паказвае сілу току "_s + reading +
               u" А. Якое значэнне напружання павінен паказваць вальтметр? Для адказу ўвядзіце "
               u"лік - значэнне напружання ў вольтах."_s;
    }
    return circuit + u"вальтметр паказвае напружанне "_s + reading +
           u" В. Якое значэнне сілы току павінен паказваць амперметр? Для адказу ўвядзіце лік - "
           u"значэнне сілы току ў амперах."_s;
}

}  // namespace

// Each data-driven test scripts the random draws, runs one generator and compares the whole sheet
// with an expected one built from the same starting values, so a field changed without the test
// naming it shows up as a difference. The last test runs two generators in a row on one sheet.
class TestTopic6 : public QObject {
    Q_OBJECT

  private slots:
    // Amperes, volts and ohms are options 1 to 3 and the right one follows the quantity; options
    // 4 and 5 change their wording by two coins of their own and are never right.
    void units_data() {
        QTest::addColumn<int>("quantityDraw");
        QTest::addColumn<int>("newtonsCoin");
        QTest::addColumn<int>("coulombsCoin");
        QTest::addColumn<QString>("quantity");
        // Four rows cover all three quantities and all four combinations of the two coins: 0 0, 1
        // 0, 0 1 and 1 1.
        QTest::newRow("current") << 0 << 0 << 0 << u"сіла току"_s;
        QTest::newRow("voltage, newtons") << 1 << 1 << 0 << u"напружанне"_s;
        QTest::newRow("resistance, coulombs") << 2 << 0 << 1 << u"супраціўленне"_s;
        QTest::newRow("voltage, newtons and coulombs") << 1 << 1 << 1 << u"напружанне"_s;
    }
    void units() {
        QFETCH(int, quantityDraw);
        QFETCH(int, newtonsCoin);
        QFETCH(int, coulombsCoin);
        QFETCH(QString, quantity);
        TTaskFixture f;
        f.sheet = Leftovers();
        // Each Expect gives the bound of a draw and the value it yields, in the order the
        // generator draws: one of three quantities, then the two coins.
        f.random.Expect(3, quantityDraw).Expect(2, newtonsCoin).Expect(2, coulombsCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeUnitsTask));

        TTaskSheet expected = Leftovers();
        expected.pick1 = static_cast<uint8_t>(1 + quantityDraw);
        expected.phrase1 = quantity;
        expected.taskText = u"У якіх адзінках вымяраецца "_s + quantity + u"?"_s;
        // Only the unit of the drawn quantity earns points: draw 1 gives 0, 2, 0, 0, 0, the volts
        // option.
        QList<int> points(5, 0);
        points[quantityDraw] = 2;
        SetOptions(expected,
                   {u"У амперах."_s, u"У вольтах."_s, u"У омах."_s,
                    newtonsCoin == 1 ? u"У ньютанах."_s : u"У джоулях."_s,
                    coulombsCoin == 1 ? u"У кулонах."_s : u"У ватах."_s},
                   points);
        expected.taskPoints = 2;
        // Equals the 4 and 2 points that the computation and prefix tests below expect for their
        // own tasks.
        expected.followUpPoints = 6;
        expected.keepOrder = false;
        expected.answerKind = ansOne;
        // An empty string means that no field differs; comparing strings rather than a bool lets a
        // failure print what Differences reported.
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 2);
        QVERIFY(f.CanvasUntouched());
    }

    // The draws: the picture, R - 12, k - 3 (k the current in tenths of an ampere), the reading
    // asked. The expected values are the doubles nearest to the exact quotients: 13 ohms at
    // 0.3 A make 3.9 V, not the 3.9000000000000004 of 39 * 0.1.
    void ohmComputation_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("pictureCoin");
        // The draws have bounds 35 and 15, so R runs from 12 to 46 ohms and the current from 0.3
        // to 1.7 A; the rows use both ends of each range.
        QTest::addColumn<int>("resistance");
        QTest::addColumn<int>("tenths");
        QTest::addColumn<int>("askedCoin");
        QTest::addColumn<QString>("reading");  // as the text shows it
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("picture");
        const QLocale comma = CommaLocale();
        const QLocale point = PointLocale();
        QTest::newRow("12 ohm and 0,3 A: voltage")
            << comma << 0 << 12 << 3 << 0 << u"0,3"_s << 3.6 << u"4_1A"_s;
        QTest::newRow("12 ohm and 3,6 V: current")
            << comma << 1 << 12 << 3 << 1 << u"3,6"_s << 0.3 << u"4_1B"_s;
        QTest::newRow("12 ohm and 0.3 A: voltage")
            << point << 1 << 12 << 3 << 0 << u"0.3"_s << 3.6 << u"4_1B"_s;
        QTest::newRow("12 ohm and 3.6 V: current")
            << point << 0 << 12 << 3 << 1 << u"3.6"_s << 0.3 << u"4_1A"_s;
        QTest::newRow("46 ohm and 1,7 A: voltage")
            << comma << 0 << 46 << 17 << 0 << u"1,7"_s << 78.2 << u"4_1A"_s;
        QTest::newRow("46 ohm and 78,2 V: current")
            << comma << 1 << 46 << 17 << 1 << u"78,2"_s << 1.7 << u"4_1B"_s;
        QTest::newRow("46 ohm and 78.2 V: current")
            << point << 0 << 46 << 17 << 1 << u"78.2"_s << 1.7 << u"4_1A"_s;
        QTest::newRow("13 ohm and 0,3 A: voltage")
            << comma << 1 << 13 << 3 << 0 << u"0,3"_s << 3.9 << u"4_1B"_s;
        // 20 ohms at 0.5 A make exactly 10 V, which the text must show as "10", without a
        // separator or a trailing zero.
        QTest::newRow("20 ohm and a whole 10 V: current")
            << comma << 0 << 20 << 5 << 1 << u"10"_s << 0.5 << u"4_1A"_s;
    }
    void ohmComputation() {
        QFETCH(QLocale, locale);
        QFETCH(int, pictureCoin);
        QFETCH(int, resistance);
        QFETCH(int, tenths);
        QFETCH(int, askedCoin);
        QFETCH(QString, reading);
        QFETCH(double, value);
        QFETCH(QString, picture);
        const TLocaleScope scope(locale);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.sheet.keepOrder = false;
        f.random.Expect(2, pictureCoin)
            .Expect(35, resistance - 12)
            .Expect(15, tenths - 3)
            .Expect(2, askedCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeOhmComputationTask));

        TTaskSheet expected = Leftovers();
        expected.keepOrder = false;
        // 1 when the voltage was asked, 2 when the current was; unitPrefix feeds the same code
        // back in through its "asked" column.
        expected.pick1 = static_cast<uint8_t>(1 + askedCoin);
        expected.pick2 = static_cast<uint8_t>(resistance);
        expected.pick3 = static_cast<uint8_t>(tenths);
        expected.taskText = ComputationText(resistance, askedCoin == 0, reading);
        expected.carriedValue = value;
        expected.correctValue = value;
        // Every right answer is a whole number of tenths, R * k / 10 or k / 10, and the tolerance
        // is half of one tenth.
        expected.tolerance = 0.05;
        expected.taskPoints = 4;
        expected.followUpPoints = 2;
        expected.answerKind = ansNumber;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 3);
        QVERIFY(f.ShowsPicture(picture));
    }

    // The computed reading converted: pick1 says whether it is a voltage (1) or a current (2).
    void unitPrefix_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("asked");
        QTest::addColumn<double>("carried");
        QTest::addColumn<int>("prefixCoin");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("tolerance");
        const QLocale comma = CommaLocale();
        const QLocale point = PointLocale();
        // Coin 0 multiplies by 1000 and coin 1 divides by it: 0.3 A is 300 mA or 0.0003 kA. The
        // tolerance has to shrink with the unit, since the 0.5 allowed for milli-units would
        // swallow the whole kilo-unit answer.
        QTest::newRow("0,3 A in milliamperes")
            << comma << 2 << 0.3 << 0
            << u"Выразіце значэнне сілы току 0,3 А ў міліамперах. Для адказу ўвядзіце лік - "
               u"значэнне сілы току ў міліамперах."_s
            << 300.0 << 0.5;
        QTest::newRow("0,3 A in kiloamperes")
            << comma << 2 << 0.3 << 1
            << u"Выразіце значэнне сілы току 0,3 А ў кілаамперах. Для адказу ўвядзіце лік - "
               u"значэнне сілы току ў кілаамперах."_s
            << 0.0003 << 0.00005;
        // The preposition after the number is "у" for volts but "ў" for amperes, so the rows spell
        // out each text in full.
        QTest::newRow("78,2 V in millivolts")
            << comma << 1 << 78.2 << 0
            << u"Выразіце значэнне напружання 78,2 В у мілівольтах. Для адказу ўвядзіце лік - "
               u"значэнне напружання ў мілівольтах."_s
            << 78200.0 << 0.5;
        QTest::newRow("78,2 V in kilovolts")
            << comma << 1 << 78.2 << 1
            << u"Выразіце значэнне напружання 78,2 В у кілавольтах. Для адказу ўвядзіце лік - "
               u"значэнне напружання ў кілавольтах."_s
            << 0.0782 << 0.00005;
        QTest::newRow("0.3 A in milliamperes")
            << point << 2 << 0.3 << 0
            << u"Выразіце значэнне сілы току 0.3 А ў міліамперах. Для адказу ўвядзіце лік - "
               u"значэнне сілы току ў міліамперах."_s
            << 300.0 << 0.5;
        QTest::newRow("78.2 V in kilovolts")
            << point << 1 << 78.2 << 1
            << u"Выразіце значэнне напружання 78.2 В у кілавольтах. Для адказу ўвядзіце лік - "
               u"значэнне напружання ў кілавольтах."_s
            << 0.0782 << 0.00005;
    }
    void unitPrefix() {
        QFETCH(QLocale, locale);
        QFETCH(int, asked);
        QFETCH(double, carried);
        QFETCH(int, prefixCoin);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(double, tolerance);
        const TLocaleScope scope(locale);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.sheet.pick1 = static_cast<uint8_t>(asked);
        f.sheet.carriedValue = carried;
        // Copied after the two inputs are set and before the generator runs, so that the expected
        // sheet keeps pick1 and carriedValue and the comparison proves that the generator left
        // them alone.
        const TTaskSheet before = f.sheet;
        f.random.Expect(2, prefixCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeUnitPrefixTask));

        TTaskSheet expected = before;
        // The computation kept the resistance in pick2; the prefix task overwrites it with 1 for
        // milli or 2 for kilo.
        expected.pick2 = static_cast<uint8_t>(1 + prefixCoin);
        expected.phrase1 = prefixCoin == 0 ? u"мілі"_s : u"кіла"_s;
        expected.taskText = text;
        expected.correctValue = value;
        expected.tolerance = tolerance;
        expected.taskPoints = 2;
        expected.answerKind = ansNumber;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 0);
        QVERIFY(f.CanvasUntouched());
    }

    // The prefix task converts the value the computation left, the right answer, and keeps the
    // computation's picture on the panel.
    void prefixFollowsComputation() {
        const TLocaleScope scope(CommaLocale());
        TTaskFixture f;
        // The largest draws: picture "4_1B", 12 + 34 = 46 ohms, 3 + 14 = 17 tenths, and the
        // current asked. This leaves pick1 = 2 and 1.7 on the sheet, which the second task must
        // use, as nothing is set by hand in between.
        f.random.Expect(2, 1).Expect(35, 34).Expect(15, 14).Expect(2, 1);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeOhmComputationTask));
        f.random.Expect(2, 0);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeUnitPrefixTask));

        QCOMPARE(f.sheet.taskText,
                 u"Выразіце значэнне сілы току 1,7 А ў міліамперах. Для адказу ўвядзіце лік - "
                 u"значэнне сілы току ў міліамперах."_s);
        QCOMPARE(f.sheet.correctValue, 1700.0);
        QCOMPARE(f.run.level, 0);
        QVERIFY(f.ShowsPicture(u"4_1B"_s));
        // Counted over both tasks: the computation puts up the picture once, and a second change
        // would mean that the prefix task had drawn it again.
        QCOMPARE(f.screen.illustrationChanges, 1);
    }
};

QTEST_GUILESS_MAIN(TestTopic6)
#include "test_topic6.moc"
