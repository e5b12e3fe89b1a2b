// Topic 1: the sign of a cell's pole, the direction of the current in a resistor and the motion
// of charges through it.

#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

// Checks the three linked tasks of the topic one at a time, with the random draws fixed in advance
// so that each data row has one known outcome. Each test sets up a fixture, queues the draws, runs
// a single generator and compares the sheet, the level and, where one is drawn, the picture. The
// generators pass state along through the sheet, so the second and third tests first write by hand
// the picks and phrase that the task before would have left. The levels checked, 3, then 5, then
// 0, lead from one task to the next and end the chain.
class TestTopic1 : public QObject {
    Q_OBJECT

  private slots:
    void cellPolarity_data() {
        QTest::addColumn<int>("pictureCoin");
        QTest::addColumn<int>("poleCoin");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("pole");
        // Option 1 is positive and 2 negative, so equal coins give 1 and different coins give 2:
        // plate on the right (1) and left pole (0) make the left pole negative.
        QTest::addColumn<int>("right");
        QTest::newRow("positive plate left, left pole") << 0 << 0 << "1_1L"
                                                        << "левага" << 1;
        QTest::newRow("positive plate left, right pole") << 0 << 1 << "1_1L"
                                                         << "правага" << 2;
        QTest::newRow("positive plate right, left pole") << 1 << 0 << "1_1R"
                                                         << "левага" << 2;
        QTest::newRow("positive plate right, right pole") << 1 << 1 << "1_1R"
                                                          << "правага" << 1;
    }
    void cellPolarity() {
        QFETCH(int, pictureCoin);
        QFETCH(int, poleCoin);
        QFETCH(QString, picture);
        QFETCH(QString, pole);
        QFETCH(int, right);
        TTaskFixture f;
        // The picture's coin comes before the pole's. Both have the bound 2, so swapping them
        // would show up only in the rows where the coins differ.
        f.random.Expect(2, pictureCoin).Expect(2, poleCoin);
        f.Make(MakeCellPolarityTask);

        QVERIFY(f.ShowsPicture(picture));
        QCOMPARE(f.sheet.taskText, u"На малюнку паказаны гальванічны элемент. Які знак яго "_s +
                                       pole + u" полюса?"_s);
        QCOMPARE(f.OptionTexts(),
                 QStringList({u"Дадатны"_s, u"Адмоўны"_s, u"Пэўным чынам адказаць нельга"_s}));
        QCOMPARE(f.RewardedOptions(), QList<int>{right});
        QCOMPARE(f.sheet.optionPoints[right], 2);
        // With one option of three earning 2, two zeros prove that a wrong answer costs nothing
        // here.
        QCOMPARE(f.OptionPoints().count(0), 2);
        QCOMPARE(f.sheet.taskPoints, 2);
        // Equals what the two later tasks of the chain offer: 3 for the current direction and 2
        // for the charge motion.
        QCOMPARE(f.sheet.followUpPoints, 5);
        QCOMPARE(f.sheet.answerKind, ansOne);
        QCOMPARE(f.sheet.keepOrder, false);
        QCOMPARE(f.run.level, 3);
        // The draw counts from 0 but the sheet from 1: 1 stands for the positive plate on the
        // left, 2 for the right. Both later tasks depend on this value.
        QCOMPARE(f.sheet.pick1, pictureCoin + 1);
    }

    // Current leaves the positive plate: with it on the left the current runs down R1, right
    // through R2 and up R3; with it on the right the other way round.
    void currentDirection_data() {
        QTest::addColumn<int>("pick1");
        QTest::addColumn<int>("resistorDraw");
        QTest::addColumn<QString>("picture");
        // Numbers follow the option order checked below: 1 down, 2 up, 3 left, 4 right. Changing
        // that order means changing these rows and the table of the charge test.
        QTest::addColumn<int>("right");
        QTest::newRow("left plate, R1 down") << 1 << 0 << "1_2L" << 1;
        QTest::newRow("left plate, R2 right") << 1 << 1 << "1_2L" << 4;
        QTest::newRow("left plate, R3 up") << 1 << 2 << "1_2L" << 2;
        QTest::newRow("right plate, R1 up") << 2 << 0 << "1_2R" << 2;
        QTest::newRow("right plate, R2 left") << 2 << 1 << "1_2R" << 3;
        QTest::newRow("right plate, R3 down") << 2 << 2 << "1_2R" << 1;
    }
    void currentDirection() {
        QFETCH(int, pick1);
        QFETCH(int, resistorDraw);
        QFETCH(QString, picture);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet.pick1 = uint8_t(pick1);
        f.random.Expect(3, resistorDraw);
        f.Make(MakeCurrentDirectionTask);

        // Draws 0 to 2 name R1 to R3, so draw 2 asks about R3.
        const QString resistor = u"R"_s + QString::number(resistorDraw + 1);
        QVERIFY(f.ShowsPicture(picture));
        QCOMPARE(f.sheet.phrase1, resistor);
        QCOMPARE(f.sheet.taskText,
                 u"На малюнку паказана схема электрычнага ланцуга. Куды накіраваны электрычны ток "
                 u"у рэзістары "_s +
                     resistor + u"?"_s);
        QCOMPARE(f.OptionTexts(), QStringList({u"Уніз"_s, u"Уверх"_s, u"Улева"_s, u"Управа"_s,
                                               u"Пэўным чынам адказаць нельга"_s}));
        QCOMPARE(f.RewardedOptions(), QList<int>{right});
        QCOMPARE(f.sheet.optionPoints[right], 3);
        QCOMPARE(f.OptionPoints().count(0), 4);
        QCOMPARE(f.sheet.taskPoints, 3);
        QCOMPARE(f.sheet.followUpPoints, 2);
        QCOMPARE(f.sheet.answerKind, ansOne);
        QCOMPARE(f.run.level, 5);
        // The side of the plate must come through unchanged, since the charge task still needs it
        // to find the direction.
        QCOMPARE(f.sheet.pick1, pick1);
    }

    // Positive charges move with the current, negative ones against it.
    void chargeMotion_data() {
        QTest::addColumn<int>("chargeCoin");
        QTest::addColumn<int>("pick1");
        QTest::addColumn<int>("resistor");
        QTest::addColumn<int>("right");
        // Rows are positive charges with pictures 1 and 2, then negative charges with the same
        // two; columns are R1 to R3. Negative charges, picture 1 and R2 read row 2, column 1,
        // which is 3, left, while the current there runs right. Reversing both the charge and the
        // plate cancels out, so the first and last rows are equal.
        const int table[4][3] = {{1, 4, 2}, {2, 3, 1}, {2, 3, 1}, {1, 4, 2}};
        for (int charge = 0; charge < 2; ++charge) {
            for (int picture = 1; picture <= 2; ++picture) {
                for (int r = 1; r <= 3; ++r) {
                    // The names are built from all three values, so each of the 12 rows can be
                    // told apart when one fails.
                    QTest::addRow("%s charges, picture %d, R%d", charge ? "negative" : "positive",
                                  picture, r)
                        << charge << picture << r << table[charge * 2 + picture - 1][r - 1];
                }
            }
        }
    }
    void chargeMotion() {
        QFETCH(int, chargeCoin);
        QFETCH(int, pick1);
        QFETCH(int, resistor);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet.pick1 = uint8_t(pick1);
        f.sheet.pick2 = uint8_t(resistor);
        f.sheet.phrase1 = u"R"_s + QString::number(resistor);
        // Set beforehand so that the check after the run can tell an untouched field from a
        // rewritten one.
        f.sheet.followUpPoints = 2;
        f.random.Expect(2, chargeCoin);
        f.Make(MakeChargeMotionTask);

        const QString charges = chargeCoin ? u"адмоўныя"_s : u"дадатныя"_s;
        QCOMPARE(f.sheet.taskText,
                 u"На малюнку паказана схема электрычнага ланцуга. Куды праз "
                 u"рэзістар R"_s +
                     QString::number(resistor) + u" будуць рухацца "_s + charges + u" зарады?"_s);
        QCOMPARE(f.sheet.optionCount, 5);
        QCOMPARE(f.sheet.options[5], u"Пэўным чынам адказаць нельга"_s);
        QCOMPARE(f.RewardedOptions(), QList<int>{right});
        QCOMPARE(f.sheet.optionPoints[right], 2);
        QCOMPARE(f.sheet.taskPoints, 2);
        QCOMPARE(f.sheet.followUpPoints, 2);  // not written at the end of the chain
        // Level 0 means that no further task follows in this topic.
        QCOMPARE(f.run.level, 0);
        QCOMPARE(f.sheet.pick3, chargeCoin + 1);
        QVERIFY(f.CanvasUntouched());  // the circuit of the task before stays
    }
};

QTEST_GUILESS_MAIN(TestTopic1)
#include "test_topic1.moc"
