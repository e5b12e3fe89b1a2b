// Topic 2: naming a circuit symbol, then the effects of the current through that element.

#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

// Checks the topic's two linked tasks: one names the symbol drawn, the other asks which effects of
// the current that element shows. The first draws the element and leaves its number in pick1; the
// second takes it from there and makes no draw of its own, so its test writes pick1 by hand. The
// element number also serves as the number of the right option in the first task, which ties the
// order of the option texts to the order of the pictures.
class TestTopic2 : public QObject {
    Q_OBJECT

  private slots:
    void circuitSymbol_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("picture");
        QTest::newRow("resistor") << 1 << "2_1A";
        QTest::newRow("lamp") << 2 << "2_1B";
        QTest::newRow("electric bell") << 3 << "2_1C";
        QTest::newRow("electric motor") << 4 << "2_1D";
        QTest::newRow("current source") << 5 << "2_1E";
    }
    void circuitSymbol() {
        QFETCH(int, element);
        QFETCH(QString, picture);
        TTaskFixture f;
        // The bound is 5 although seven options are offered, since only the first five have a
        // picture to show. Element 2, the lamp, comes from draw 1.
        f.random.Expect(5, element - 1);
        f.Make(MakeCircuitSymbolTask);

        QVERIFY(f.ShowsPicture(picture));
        QCOMPARE(f.sheet.taskText,
                 u"Укажыце назву часткі электрычнага ланцуга, умоўнае "
                 u"абазначэнне якой паказана на малюнку."_s);
        QCOMPARE(f.OptionTexts(), QStringList({u"Рэзістар"_s, u"Лямпа"_s, u"Электразванок"_s,
                                               u"Электрарухавік"_s, u"Крыніца току"_s, u"Ключ"_s,
                                               u"Такое абазначэнне мне не вядомае"_s}));
        // Only the element shown earns; the switch and "not known" never do.
        QCOMPARE(f.RewardedOptions(), QList<int>{element});
        QCOMPARE(f.sheet.optionPoints[element], 2);
        QCOMPARE(f.OptionPoints().count(0), 6);
        QCOMPARE(f.sheet.taskPoints, 2);
        // Matches the 4 points that the effects task offers next, whichever element was drawn.
        QCOMPARE(f.sheet.followUpPoints, 4);
        QCOMPARE(f.sheet.answerKind, ansOne);
        QCOMPARE(f.run.level, 3);
        QCOMPARE(f.sheet.pick1, element);
    }

    // Thermal, magnetic, chemical: what each element shows most clearly; a wrong mark costs 2.
    void currentEffects_data() {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("genitive");
        QTest::addColumn<QList<int>>("points");
        // The positive points of each row add up to the 4 of taskPoints: 4 alone for the resistor,
        // 1 + 3 for the bell. Marking all three for the bell would add up to only 1 + 3 - 2 = 2.
        QTest::newRow("resistor") << 1 << "рэзістара" << QList<int>{4, -2, -2};
        QTest::newRow("lamp") << 2 << "электралямпы" << QList<int>{4, -2, -2};
        QTest::newRow("electric bell") << 3 << "электразванка" << QList<int>{1, 3, -2};
        QTest::newRow("electric motor") << 4 << "электрарухавіка" << QList<int>{1, 3, -2};
        QTest::newRow("current source") << 5 << "крыніцы току" << QList<int>{1, -2, 3};
    }
    void currentEffects() {
        QFETCH(int, element);
        QFETCH(QString, genitive);
        QFETCH(QList<int>, points);
        TTaskFixture f;
        f.sheet.pick1 = uint8_t(element);
        f.sheet.optionPoints[4] = 7;  // beyond the three options: left alone
        f.sheet.followUpPoints = 4;
        f.Make(MakeCurrentEffectsTask);  // no draws

        // The sentence needs the element's name in the genitive, so the words come from the data
        // rows and cannot be taken from the option texts of the task before.
        QCOMPARE(f.sheet.taskText, u"На малюнку паказана абазначэнне "_s + genitive +
                                       u". Якія дзеянні току найбольш яскрава праяўляюцца пры яго "
                                       u"праходжанні праз гэтую частку ланцуга?"_s);
        QCOMPARE(f.OptionTexts(), QStringList({u"Цеплавое."_s, u"Магнітнае."_s, u"Хімічнае."_s}));
        QCOMPARE(f.OptionPoints(), points);
        QCOMPARE(f.sheet.optionPoints[4], 7);
        QCOMPARE(f.sheet.taskPoints, 4);
        QCOMPARE(f.sheet.followUpPoints, 4);
        // Several marks must be allowed, because the bell, the motor and the current source each
        // have two options that earn.
        QCOMPARE(f.sheet.answerKind, ansSeveral);
        QCOMPARE(f.sheet.keepOrder, false);
        QCOMPARE(f.run.level, 0);
        // The text still speaks of the symbol in the picture, so the drawing left by the first
        // task has to stay.
        QVERIFY(f.CanvasUntouched());
    }
};

QTEST_GUILESS_MAIN(TestTopic2)
#include "test_topic2.moc"
