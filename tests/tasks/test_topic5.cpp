// Topic 5: the statements that lead to Ohm's law, and how (and by how many times) the current
// changes with the resistance or the voltage.

#include "sheet_fields.h"
#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

// Compares whole sheets and not single fields. Each slot starts the sheet from Leftovers(), builds
// the expected sheet from the same start, or from a copy taken just before the task, and sets only
// what the task should write. An empty string from Differences() therefore also proves that the
// other fields it compares were left alone. A field newly written by a task has to be added to the
// expected sheet here.
class TestTopic5 : public QObject {
    Q_OBJECT

  private slots:
    // Each of the four coins, in order, may put a statement about the resistance in place of
    // option 3, 4, 7 or 8; the points belong to the place, not to the wording.
    void ohmStatements_data() {
        // One list entry per coin, in the order of the draws. The single replacements show which
        // coin belongs to which place, and the last row shows that they do not disturb each other.
        QTest::addColumn<QList<int>>("coins");
        QTest::newRow("no replacement") << QList<int>{0, 0, 0, 0};
        QTest::newRow("option 3 replaced") << QList<int>{1, 0, 0, 0};
        QTest::newRow("option 4 replaced") << QList<int>{0, 1, 0, 0};
        QTest::newRow("option 7 replaced") << QList<int>{0, 0, 1, 0};
        QTest::newRow("option 8 replaced") << QList<int>{0, 0, 0, 1};
        QTest::newRow("all four replaced") << QList<int>{1, 1, 1, 1};
    }
    void ohmStatements() {
        QFETCH(QList<int>, coins);
        TTaskFixture f;
        f.sheet = Leftovers();
        for (int coin : coins) f.random.Expect(2, coin);
        // An exception from the task is reported as a failure of this data row.
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeOhmStatementsTask));

        // The wording with no coin set. The first two statements together give the law and are the
        // ones that earn points. Places 1, 2, 5 and 6 keep their text in each row.
        QStringList options = {
            u"Сіла току ва участку ланцуга прама прапарцыянальная напружанню на ім."_s,
            u"Сіла току ва участку ланцуга адваротна прапарцыянальная яго супраціўленню."_s,
            u"Напружанне на ўчастку ланцуга прама прапарцыянальнае сіле току ў ім."_s,
            u"Напружанне на ўчастку ланцуга прама прапарцыянальнае яго супраціўленню."_s,
            u"Сіла току ва участку ланцуга прама прапарцыянальная яго супраціўленню."_s,
            u"Сіла току ва участку ланцуга адваротна прапарцыянальная напружанню на ім."_s,
            u"Напружанне на ўчастку ланцуга адваротна прапарцыянальнае сіле току ў ім."_s,
            u"Напружанне на ўчастку ланцуга адваротна прапарцыянальнае яго супраціўленню."_s,
        };
        // In the order of the coins, not of the options: entry 0 goes to place 3 and entry 3 to
        // place 8.
        const QStringList replacements = {
            u"Супраціўленне ўчастка ланцуга адваротна прапарцыянальнае сіле тока ў ім."_s,
            u"Супраціўленне ўчастка ланцуга прама прапарцыянальнае напружанню на ім."_s,
            u"Супраціўленне ўчастка ланцуга прама прапарцыянальнае сіле тока ў ім."_s,
            u"Супраціўленне ўчастка ланцуга адваротна прапарцыянальнае напружанню на ім."_s,
        };
        const int replaced[] = {3, 4, 7, 8};
        for (int i = 0; i < 4; ++i) {
            // Place numbers count from 1 and the list from 0. With coins {0, 0, 1, 0}, i is 2, the
            // place is 7, and options[6] takes replacements[2].
            if (coins[i] == 1) options[replaced[i] - 1] = replacements[i];
        }
        // A second call must give the same values as the one that filled f.sheet, since the
        // comparison rests on both sheets starting equal.
        TTaskSheet expected = Leftovers();
        expected.taskText = u"Укажыце правільныя сцвярджэнні, з якіх вынікае закон Ома."_s;
        // Places 3 and 4 are worth 0 and places 7 and 8 cost 2, with either wording. The two
        // rewarded places add up to the 4 points of the task.
        SetOptions(expected, options, {2, 2, 0, 0, -2, -2, -2, -2});
        expected.taskPoints = 4;
        // Equals the 3 points of the change task plus the 3 of the factor task.
        expected.followUpPoints = 6;
        expected.keepOrder = false;
        expected.answerKind = ansSeveral;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 2);
        QVERIFY(f.CanvasUntouched());
    }

    // A growing resistance or a falling voltage lowers the current. The change is worded to
    // follow "пры" / "при" and carried to the next task in phrase1 (which way) and phrase2 (which
    // quantity).
    void currentChange_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("directionCoin");
        QTest::addColumn<int>("quantityCoin");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("right");
        QTest::newRow("growing resistance")
            << false << 0 << 0 << u"павелічэнні"_s << u"яго супраціўлення"_s
            << u"Як зменіцца сіла току ва ўчастку ланцуга пры павелічэнні яго супраціўлення?"_s
            << 1;
        QTest::newRow("falling voltage")
            << false << 1 << 1 << u"памяншэнні"_s << u"напружання на ім"_s
            << u"Як зменіцца сіла току ва ўчастку ланцуга пры памяншэнні напружання на ім?"_s << 1;
        QTest::newRow("growing voltage")
            << false << 0 << 1 << u"павелічэнні"_s << u"напружання на ім"_s
            << u"Як зменіцца сіла току ва ўчастку ланцуга пры павелічэнні напружання на ім?"_s << 2;
        QTest::newRow("falling resistance")
            << false << 1 << 0 << u"памяншэнні"_s << u"яго супраціўлення"_s
            << u"Як зменіцца сіла току ва ўчастку ланцуга пры памяншэнні яго супраціўлення?"_s << 2;
        QTest::newRow("growing resistance, Russian")
            << true << 0 << 0 << u"увеличении"_s << u"его сопротивления"_s
            << u"Как изменится сила тока на участке цепи при увеличении его сопротивления?"_s << 1;
        QTest::newRow("falling voltage, Russian")
            << true << 1 << 1 << u"уменьшении"_s << u"напряжения на нем"_s
            << u"Как изменится сила тока на участке цепи при уменьшении напряжения на нем?"_s << 1;
        QTest::newRow("growing voltage, Russian")
            << true << 0 << 1 << u"увеличении"_s << u"напряжения на нем"_s
            << u"Как изменится сила тока на участке цепи при увеличении напряжения на нем?"_s << 2;
        QTest::newRow("falling resistance, Russian")
            << true << 1 << 0 << u"уменьшении"_s << u"его сопротивления"_s
            << u"Как изменится сила тока на участке цепи при уменьшении его сопротивления?"_s << 2;
    }
    void currentChange() {
        QFETCH(bool, russian);
        QFETCH(int, directionCoin);
        QFETCH(int, quantityCoin);
        QFETCH(QString, direction);
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.run.language = Language(russian);
        // The direction is drawn before the quantity. Swapping the two would still pass the rows
        // with equal coins and fail only those where they differ.
        f.random.Expect(2, directionCoin).Expect(2, quantityCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeCurrentChangeTask));

        TTaskSheet expected = Leftovers();
        // The picks are the coins plus 1. The factor task works from them, so they are part of the
        // result and not only a record.
        expected.pick1 = static_cast<uint8_t>(1 + directionCoin);
        expected.pick2 = static_cast<uint8_t>(1 + quantityCoin);
        // Both phrases are stored already inflected and in the language of the run, so that the
        // next task can put them into its own sentence as they are.
        expected.phrase1 = direction;
        expected.phrase2 = quantity;
        expected.taskText = text;
        // One option earns all 3 points and the rest nothing. The last two, no change and no
        // definite answer, are not right for any pair of coins.
        QList<int> points = {0, 0, 0, 0};
        points[right - 1] = 3;
        SetOptions(expected,
                   russian ? QStringList{u"Уменьшится."_s, u"Увеличится."_s, u"Не изменится."_s,
                                         u"Однозначно ответить нельзя."_s}
                           : QStringList{u"Паменшыцца."_s, u"Павялічыцца."_s, u"Не зменіцца."_s,
                                         u"Пэўным чынам адказаць нельга."_s},
                   points);
        expected.taskPoints = 3;
        // The 3 points of the factor task that follows.
        expected.followUpPoints = 3;
        expected.keepOrder = false;
        expected.answerKind = ansOne;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 4);
        QVERIFY(f.CanvasUntouched());
    }

    // The follow-up of the change task: it reuses that task's words and picks and adds a factor.
    // Options 1 to 3 lower the current 2, 3 or 4 times, options 5 to 7 raise it.
    void currentFactor_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("directionCoin");
        QTest::addColumn<int>("quantityCoin");
        QTest::addColumn<int>("factorDraw");
        // Chooses whether the options speak of 9 or 16 times. It does not move the right option,
        // as no change in the table is that large.
        QTest::addColumn<int>("sixteenCoin");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("right");
        QTest::newRow("growing resistance, 2 times, nines")
            << false << 0 << 0 << 0 << 0
            << u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры павелічэнні яго "
               u"супраціўлення ў 2 разы?"_s
            << 1;
        QTest::newRow("falling voltage, 3 times, sixteens")
            << false << 1 << 1 << 1 << 1
            << u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры памяншэнні "
               u"напружання на ім ў 3 разы?"_s
            << 2;
        QTest::newRow("growing resistance, 4 times, nines")
            << false << 0 << 0 << 2 << 0
            << u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры павелічэнні яго "
               u"супраціўлення ў 4 разы?"_s
            << 3;
        QTest::newRow("growing voltage, 2 times, sixteens")
            << false << 0 << 1 << 0 << 1
            << u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры павелічэнні "
               u"напружання на ім ў 2 разы?"_s
            << 5;
        QTest::newRow("growing voltage, 3 times, nines")
            << false << 0 << 1 << 1 << 0
            << u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры павелічэнні "
               u"напружання на ім ў 3 разы?"_s
            << 6;
        QTest::newRow("falling resistance, 4 times, sixteens")
            << false << 1 << 0 << 2 << 1
            << u"Як і ў колькі разоў зменіцца сіла току ва ўчастку ланцуга пры памяншэнні яго "
               u"супраціўлення ў 4 разы?"_s
            << 7;
        QTest::newRow("growing resistance, 2 times, nines, Russian")
            << true << 0 << 0 << 0 << 0
            << u"Как и во сколько раз изменится сила тока на участке цепи при увеличении его "
               u"сопротивления в 2 раза?"_s
            << 1;
        QTest::newRow("falling voltage, 3 times, sixteens, Russian")
            << true << 1 << 1 << 1 << 1
            << u"Как и во сколько раз изменится сила тока на участке цепи при уменьшении "
               u"напряжения на нем в 3 раза?"_s
            << 2;
        QTest::newRow("growing voltage, 4 times, nines, Russian")
            << true << 0 << 1 << 2 << 0
            << u"Как и во сколько раз изменится сила тока на участке цепи при увеличении "
               u"напряжения на нем в 4 раза?"_s
            << 7;
    }
    void currentFactor() {
        QFETCH(bool, russian);
        QFETCH(int, directionCoin);
        QFETCH(int, quantityCoin);
        QFETCH(int, factorDraw);
        QFETCH(int, sixteenCoin);
        QFETCH(QString, text);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.run.language = Language(russian);
        // The change task has to run first, because the factor task takes the direction, the
        // quantity and both phrases from the sheet it leaves. Setting them by hand would not show
        // that the two tasks fit together.
        f.random.Expect(2, directionCoin).Expect(2, quantityCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeCurrentChangeTask));
        // The change task leaves this false. Turning it on lets the comparison below show that the
        // factor task itself switches it off.
        f.sheet.keepOrder = true;
        // Copied after the change task, so the expected sheet keeps that task's picks and phrases
        // and fails the comparison if the factor task alters them.
        const TTaskSheet before = f.sheet;
        // Queued only now, after the first task has used its own two draws; the factor comes
        // before the choice between 9 and 16.
        f.random.Expect(3, factorDraw).Expect(2, sixteenCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeCurrentFactorTask));

        const QString many = sixteenCoin == 1 ? u"16"_s : u"9"_s;
        TTaskSheet expected = before;
        // Holds the factor itself, from 2 to 4, and not the number of an option.
        expected.pick3 = static_cast<uint8_t>(2 + factorDraw);
        expected.taskText = text;
        // Round brackets make nine zeros, one for each option; braces would make a list of the two
        // numbers 9 and 0.
        QList<int> points(9, 0);
        points[right - 1] = 3;
        SetOptions(expected, ChangeFactorOptions(many, russian), points);
        expected.taskPoints = 3;
        // This task ends the chain, so no points are left for a later one: 4 + 3 + 3 make up the
        // topic's 10.
        expected.followUpPoints = 0;
        expected.keepOrder = false;
        expected.answerKind = ansOne;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 0);
        QVERIFY(f.CanvasUntouched());
    }
};

// Needs no window system, as the tests only compare sheets and an untouched canvas. The moc output
// follows because the class has no header of its own.
QTEST_GUILESS_MAIN(TestTopic5)
#include "test_topic5.moc"
