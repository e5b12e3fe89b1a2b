// Topic 7: what a conductor's resistance depends on, and how (and by how many times) it changes
// with the conductor's length or cross-section.

#include "sheet_fields.h"
#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

// Covers three tasks, the last two of which form a chain: the change task records the quantity and
// the direction in pick1 and pick2, and the factor task takes them from there instead of drawing
// them. The tests feed each generator its own starting sheet, so the meaning of the picks must
// stay the same in both.
class TestTopic7 : public QObject {
    Q_OBJECT

  private slots:
    // No draws at all; the three right factors share the points and every other mark costs one.
    void resistanceFactors() {
        TTaskFixture f;
        f.sheet = Leftovers();
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeResistanceFactorsTask));

        TTaskSheet expected = Leftovers();
        expected.taskText = u"Укажыце фактары, ад якіх залежыць супраціўленне правадніка."_s;
        // The three right marks add up to the 3 points of the task, and the three wrong ones take
        // the same amount away, so the points of all six options together come to 0.
        SetOptions(expected,
                   {u"Ад матэрыялу, з якога ён зроблены."_s, u"Ад яго даўжыні."_s,
                    u"Ад яго таўшчыні."_s, u"Ад сілы току ў ім."_s, u"Ад напружання на ім."_s,
                    u"Пэўным чынам адказаць нельга."_s},
                   {1, 1, 1, -1, -1, -1});
        expected.taskPoints = 3;
        // Equals the 2 points of the change task and the 4 of the factor task, as the two tests
        // below expect them.
        expected.followUpPoints = 6;
        expected.keepOrder = false;
        expected.answerKind = ansSeveral;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 2);
        QVERIFY(f.CanvasUntouched());
    }

    // The resistance grows with the length and falls with the cross-section; "Таксама" / "Также"
    // marks the option that moves the way the named quantity does, right or not. phrase1 names
    // the quantity, phrase2 the way it changes.
    void conductorChange_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("quantityCoin");
        QTest::addColumn<int>("directionCoin");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("option1");
        QTest::addColumn<QString>("option2");
        // The number of the right option, counted from 1. It is 1 when the resistance grows and 2
        // when it falls, which in these rows means 1 when the two coins are equal and 2 when they
        // differ.
        QTest::addColumn<int>("right");
        QTest::newRow("longer") << false << 0 << 0 << u"даўжыня"_s << u"павялічыцца"_s
                                << u"Як зменіцца супраціўленне правадніка, калі яго даўжыня "
                                   u"павялічыцца?"_s
                                << u"Таксама павялічыцца."_s << u"Паменшыцца."_s << 1;
        QTest::newRow("shorter") << false << 0 << 1 << u"даўжыня"_s << u"паменшыцца"_s
                                 << u"Як зменіцца супраціўленне правадніка, калі яго даўжыня "
                                    u"паменшыцца?"_s
                                 << u"Павялічыцца."_s << u"Таксама паменшыцца."_s << 2;
        // A larger cross-section lowers the resistance, so option 2 is right even though option 1
        // carries the "also" wording.
        QTest::newRow("thicker") << false << 1 << 0 << u"плошча сячэння"_s << u"павялічыцца"_s
                                 << u"Як зменіцца супраціўленне правадніка, калі яго плошча "
                                    u"сячэння павялічыцца?"_s
                                 << u"Таксама павялічыцца."_s << u"Паменшыцца."_s << 2;
        QTest::newRow("thinner") << false << 1 << 1 << u"плошча сячэння"_s << u"паменшыцца"_s
                                 << u"Як зменіцца супраціўленне правадніка, калі яго плошча "
                                    u"сячэння паменшыцца?"_s
                                 << u"Павялічыцца."_s << u"Таксама паменшыцца."_s << 1;
        // The same four cases in Russian. Here the direction stands before the quantity in the
        // sentence and both phrases take other grammatical forms, yet phrase1 still holds the
        // quantity and phrase2 the direction.
        QTest::newRow("longer, Russian")
            << true << 0 << 0 << u"его длину"_s << u"увеличить"_s
            << u"Как изменится сопротивление проводника, если увеличить его длину?"_s
            << u"Также увеличится."_s << u"Уменьшится."_s << 1;
        QTest::newRow("shorter, Russian")
            << true << 0 << 1 << u"его длину"_s << u"уменьшить"_s
            << u"Как изменится сопротивление проводника, если уменьшить его длину?"_s
            << u"Увеличится."_s << u"Также уменьшится."_s << 2;
        QTest::newRow("thicker, Russian")
            << true << 1 << 0 << u"площадь его поперечного сечения"_s << u"увеличить"_s
            << u"Как изменится сопротивление проводника, если увеличить площадь его поперечного "
               u"сечения?"_s
            << u"Также увеличится."_s << u"Уменьшится."_s << 2;
        QTest::newRow("thinner, Russian")
            << true << 1 << 1 << u"площадь его поперечного сечения"_s << u"уменьшить"_s
            << u"Как изменится сопротивление проводника, если уменьшить площадь его поперечного "
               u"сечения?"_s
            << u"Увеличится."_s << u"Также уменьшится."_s << 1;
    }
    void conductorChange() {
        QFETCH(bool, russian);
        QFETCH(int, quantityCoin);
        QFETCH(int, directionCoin);
        QFETCH(QString, quantity);
        QFETCH(QString, direction);
        QFETCH(QString, text);
        QFETCH(QString, option1);
        QFETCH(QString, option2);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet = Leftovers();
        // The language belongs to the run and not to the sheet, and it has to be set before the
        // generator words the task.
        f.run.language = Language(russian);
        // The quantity is drawn before the direction. Both draws have the bound 2, so the bounds
        // alone would not tell a swapped order; the rows whose coins differ do.
        f.random.Expect(2, quantityCoin).Expect(2, directionCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeConductorChangeTask));

        TTaskSheet expected = Leftovers();
        expected.pick1 = static_cast<uint8_t>(1 + quantityCoin);
        expected.pick2 = static_cast<uint8_t>(1 + directionCoin);
        expected.phrase1 = quantity;
        expected.phrase2 = direction;
        expected.taskText = text;
        QList<int> points = {0, 0, 0, 0};
        points[right - 1] = 2;
        // Options 3 and 4, "will not change" and "cannot be said", are the same in every row of a
        // language and earn nothing.
        SetOptions(expected,
                   russian ? QStringList{option1, option2, u"Не изменится."_s,
                                         u"Однозначно ответить нельзя."_s}
                           : QStringList{option1, option2, u"Не зменіцца."_s,
                                         u"Пэўным чынам адказаць нельга."_s},
                   points);
        expected.taskPoints = 2;
        expected.followUpPoints = 4;
        expected.keepOrder = false;
        expected.answerKind = ansOne;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 4);
        QVERIFY(f.CanvasUntouched());
    }

    // The picks of the change task, worded anew with the direction first; options 1 to 3 lower
    // the resistance 2, 3 or 4 times, options 5 to 7 raise it.
    void conductorFactor_data() {
        QTest::addColumn<bool>("russian");
        // These two columns are inputs placed on the sheet, not draws; only factorDraw and
        // sixteenCoin are scripted as random values.
        QTest::addColumn<int>("pick1");  // 1 the length, 2 the cross-section
        QTest::addColumn<int>("pick2");  // 1 grows, 2 falls
        QTest::addColumn<int>("factorDraw");
        QTest::addColumn<int>("sixteenCoin");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("right");
        // Shared by the Belarusian rows alone; the Russian ones are worded differently and written
        // out whole.
        const QString lead = u"Як і ў колькі разоў зменіцца супраціўленне ўчастка ланцуга пры "_s;
        // The resistance grows when pick1 equals pick2 (longer or thinner) and falls otherwise.
        // With a factor n the right option is n + 3 for growth and n - 1 for a fall: twice the
        // length gives option 5.
        QTest::newRow("longer, 2 times, nines")
            << false << 1 << 1 << 0 << 0 << u"павелічэнні"_s << u"даўжыні"_s
            << lead + u"павелічэнні даўжыні ў 2 разы?"_s << 5;
        QTest::newRow("thinner, 3 times, sixteens")
            << false << 2 << 2 << 1 << 1 << u"памяншэнні"_s << u"плошчы сячэння"_s
            << lead + u"памяншэнні плошчы сячэння ў 3 разы?"_s << 6;
        QTest::newRow("longer, 4 times, sixteens")
            << false << 1 << 1 << 2 << 1 << u"павелічэнні"_s << u"даўжыні"_s
            << lead + u"павелічэнні даўжыні ў 4 разы?"_s << 7;
        // Twice the cross-section halves the resistance, so the right option is 2 - 1 = 1.
        QTest::newRow("thicker, 2 times, sixteens")
            << false << 2 << 1 << 0 << 1 << u"павелічэнні"_s << u"плошчы сячэння"_s
            << lead + u"павелічэнні плошчы сячэння ў 2 разы?"_s << 1;
        QTest::newRow("shorter, 3 times, nines")
            << false << 1 << 2 << 1 << 0 << u"памяншэнні"_s << u"даўжыні"_s
            << lead + u"памяншэнні даўжыні ў 3 разы?"_s << 2;
        QTest::newRow("shorter, 4 times, nines")
            << false << 1 << 2 << 2 << 0 << u"памяншэнні"_s << u"даўжыні"_s
            << lead + u"памяншэнні даўжыні ў 4 разы?"_s << 3;
        QTest::newRow("longer, 2 times, nines, Russian")
            << true << 1 << 1 << 0 << 0 << u"увеличении"_s << u"его длины"_s
            << u"Как и во сколько раз изменится сопротивление проводника при увеличении его "
               u"длины в 2 раза?"_s
            << 5;
        QTest::newRow("thinner, 3 times, sixteens, Russian")
            << true << 2 << 2 << 1 << 1 << u"уменьшении"_s << u"площади его поперечного сечения"_s
            << u"Как и во сколько раз изменится сопротивление проводника при уменьшении площади "
               u"его поперечного сечения в 3 раза?"_s
            << 6;
        // Draw 2 means 4 times, and a cross-section 4 times larger lowers the resistance 4 times:
        // option 4 - 1 = 3.
        QTest::newRow("thicker, 4 times, nines, Russian")
            << true << 2 << 1 << 2 << 0 << u"увеличении"_s << u"площади его поперечного сечения"_s
            << u"Как и во сколько раз изменится сопротивление проводника при увеличении площади "
               u"его поперечного сечения в 4 раза?"_s
            << 3;
        QTest::newRow("shorter, 2 times, sixteens, Russian")
            << true << 1 << 2 << 0 << 1 << u"уменьшении"_s << u"его длины"_s
            << u"Как и во сколько раз изменится сопротивление проводника при уменьшении его "
               u"длины в 2 раза?"_s
            << 1;
    }
    void conductorFactor() {
        QFETCH(bool, russian);
        QFETCH(int, pick1);
        QFETCH(int, pick2);
        QFETCH(int, factorDraw);
        QFETCH(int, sixteenCoin);
        QFETCH(QString, direction);
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.run.language = Language(russian);
        // The generator reads both picks, so they must be on the sheet before it runs; the copy
        // taken below then holds them as the values that have to survive.
        f.sheet.pick1 = static_cast<uint8_t>(pick1);
        f.sheet.pick2 = static_cast<uint8_t>(pick2);
        const TTaskSheet before = f.sheet;
        f.random.Expect(3, factorDraw).Expect(2, sixteenCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeConductorFactorTask));

        // The coin chooses only the number worked into the option texts, 9 or 16. It has no part
        // in which option is right, so the rows give "right" without regard to it.
        const QString many = sixteenCoin == 1 ? u"16"_s : u"9"_s;
        TTaskSheet expected = before;
        // Draws 0, 1 and 2 stand for 2, 3 and 4 times; the stored pick is the factor itself, not
        // an option number.
        expected.pick3 = static_cast<uint8_t>(2 + factorDraw);
        // Both phrases replace those left by the change task, because this sentence needs other
        // forms: "даўжыня" becomes "даўжыні", and "павялічыцца" becomes "павелічэнні".
        expected.phrase1 = quantity;
        expected.phrase2 = direction;
        expected.taskText = text;
        // Nine options with one right: for option 6 the 4 points go to index 5 and the rest stay
        // 0.
        QList<int> points(9, 0);
        points[right - 1] = 4;
        SetOptions(expected, ChangeFactorOptions(many, russian), points);
        expected.taskPoints = 4;
        // Nothing follows this task, so the generator must write 0 over what the sheet held
        // before.
        expected.followUpPoints = 0;
        expected.keepOrder = false;
        expected.answerKind = ansOne;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 0);
        QVERIFY(f.CanvasUntouched());
    }
};

// Runs the tests under a QCoreApplication, so code reached from here must not need a GUI
// application.
QTEST_GUILESS_MAIN(TestTopic7)
#include "test_topic7.moc"
