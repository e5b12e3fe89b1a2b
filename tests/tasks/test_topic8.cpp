// Topic 8: current-voltage graphs of three conductors: the larger current, the larger
// resistance and the resistance of one conductor in ohms.

#include "sheet_fields.h"
#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Ends with a space because each of the three questions is appended straight to it.
const QString kGraphs =
    u"На малюнку паказаны графікі залежнасці сілы току ў трох розных правадніках ад напружання "
    u"на іх. "_s;

// The choice tasks write the numerals with the Cyrillic letter І (U+0406), never the Latin I.
QStringList ConductorOptions(const QString& lead) {
    // Built from the code point because the Cyrillic and Latin letters look alike in an editor but
    // compare as different. The lead must bring its own trailing space, as the numeral is joined
    // directly to it.
    const QString i = QString(QChar(0x0406));
    return {lead + i + u"."_s, lead + i + i + u"."_s, lead + i + i + i + u"."_s,
            u"Пэўным чынам адказаць нельга."_s};
}

}  // namespace

// The three tasks share one picture: the first draws it, shows it and records it in pick1, and the
// other two read pick1 and leave the panel as it is. Changing the meaning of pick1 therefore
// affects all three tests.
class TestTopic8 : public QObject {
    Q_OBJECT

  private slots:
    // On "8_1A" line I is the steepest and III the flattest, on "8_1B" the other way round;
    // the steepest line carries the larger current.
    void graphCurrent_data() {
        QTest::addColumn<int>("pictureCoin");
        QTest::addColumn<int>("sizeCoin");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("right");
        // The right option is 1 when the two coins are equal and 3 when they differ; conductor II
        // lies between the others and is not the answer in any row.
        QTest::newRow("8_1A, larger") << 0 << 0 << u"8_1A"_s << u"большай"_s << 1;
        QTest::newRow("8_1A, smaller") << 0 << 1 << u"8_1A"_s << u"меншай"_s << 3;
        QTest::newRow("8_1B, larger") << 1 << 0 << u"8_1B"_s << u"большай"_s << 3;
        QTest::newRow("8_1B, smaller") << 1 << 1 << u"8_1B"_s << u"меншай"_s << 1;
    }
    void graphCurrent() {
        QFETCH(int, pictureCoin);
        QFETCH(int, sizeCoin);
        QFETCH(QString, picture);
        QFETCH(QString, size);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet = Leftovers();
        // Starts as the opposite of the value expected below, so the test passes only if the
        // generator sets it to true itself.
        f.sheet.keepOrder = false;
        f.random.Expect(2, pictureCoin).Expect(2, sizeCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeGraphCurrentTask));

        TTaskSheet expected = Leftovers();
        // 1 stands for "8_1A" and 2 for "8_1B"; the resistance tests below start from these
        // values.
        expected.pick1 = static_cast<uint8_t>(1 + pictureCoin);
        expected.pick2 = static_cast<uint8_t>(1 + sizeCoin);
        expected.phrase1 = size;
        expected.taskText = kGraphs +
                            u"Па якому з гэтых праваднікоў пры аднолькавым напружанні будзе "
                            u"праходзіць ток "_s +
                            size + u" сілы?"_s;
        QList<int> points = {0, 0, 0, 0};
        points[right - 1] = 2;
        SetOptions(expected, ConductorOptions(u"Па правадніку, пазначанаму рымскай лічбай "_s),
                   points);
        expected.taskPoints = 2;
        expected.followUpPoints = 4;
        expected.keepOrder = true;
        expected.answerKind = ansOne;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 1);
        QVERIFY(f.ShowsPicture(picture));
    }

    // The mirror of the current question on the picture left on the panel: the flattest line
    // has the larger resistance.
    void graphResistance_data() {
        QTest::addColumn<int>("pick1");
        QTest::addColumn<int>("sizeCoin");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("right");
        QTest::newRow("8_1A, larger") << 1 << 0 << u"большае"_s << 3;
        QTest::newRow("8_1A, smaller") << 1 << 1 << u"меншае"_s << 1;
        QTest::newRow("8_1B, larger") << 2 << 0 << u"большае"_s << 1;
        QTest::newRow("8_1B, smaller") << 2 << 1 << u"меншае"_s << 3;
    }
    void graphResistance() {
        QFETCH(int, pick1);
        QFETCH(int, sizeCoin);
        QFETCH(QString, size);
        QFETCH(int, right);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.sheet.keepOrder = false;
        f.sheet.pick1 = static_cast<uint8_t>(pick1);
        const TTaskSheet before = f.sheet;
        // A single draw, larger or smaller: the picture is not drawn again but taken from pick1.
        f.random.Expect(2, sizeCoin);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeGraphResistanceTask));

        TTaskSheet expected = before;
        // Replaces the size choice of the current task, while pick1 has to stay for the value task
        // that comes next.
        expected.pick2 = static_cast<uint8_t>(1 + sizeCoin);
        expected.phrase1 = size;
        expected.taskText = kGraphs + u"Супраціўленне якога з гэтых праваднікоў "_s + size + u"?"_s;
        QList<int> points = {0, 0, 0, 0};
        points[right - 1] = 2;
        SetOptions(expected, ConductorOptions(u"Правадніка, пазначанага рымскай лічбай "_s),
                   points);
        expected.taskPoints = 2;
        expected.followUpPoints = 2;
        expected.keepOrder = true;
        expected.answerKind = ansOne;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 3);
        QVERIFY(f.CanvasUntouched());
    }

    // Ohms read off the graphs; the conductor is named with Latin capitals here.
    void graphResistanceValue_data() {
        QTest::addColumn<int>("pick1");
        QTest::addColumn<int>("conductorDraw");
        QTest::addColumn<QString>("conductor");
        QTest::addColumn<double>("ohms");
        QTest::newRow("8_1A, I") << 1 << 0 << u"I"_s << 0.5;
        QTest::newRow("8_1A, II") << 1 << 1 << u"II"_s << 1.0;
        QTest::newRow("8_1A, III") << 1 << 2 << u"III"_s << 2.0;
        QTest::newRow("8_1B, I") << 2 << 0 << u"I"_s << 3.0;
        QTest::newRow("8_1B, II") << 2 << 1 << u"II"_s << 1.5;
        QTest::newRow("8_1B, III") << 2 << 2 << u"III"_s << 0.75;
    }
    void graphResistanceValue() {
        QFETCH(int, pick1);
        QFETCH(int, conductorDraw);
        QFETCH(QString, conductor);
        QFETCH(double, ohms);
        TTaskFixture f;
        f.sheet = Leftovers();
        f.sheet.pick1 = static_cast<uint8_t>(pick1);
        const TTaskSheet before = f.sheet;
        // The draw is the conductor's number less one: draw 2 names III and is stored as pick 3.
        f.random.Expect(3, conductorDraw);
        QVERIFY_THROWS_NO_EXCEPTION(f.Make(MakeGraphResistanceValueTask));

        TTaskSheet expected = before;
        expected.pick2 = static_cast<uint8_t>(1 + conductorDraw);
        expected.phrase1 = conductor;
        expected.taskText = kGraphs + u"Чаму роўнае супраціўленне правадніка "_s + conductor +
                            u"? Для адказу ўвядзіце лік - значэнне супраціўлення правадніка ў "
                            u"омах"_s;
        expected.correctValue = ohms;
        // Tight enough to refuse a rounded answer: 0.8 for 0.75 ohms is off by 0.05.
        expected.tolerance = 0.001;
        expected.taskPoints = 2;
        expected.answerKind = ansNumber;
        QCOMPARE(Differences(f.sheet, expected), QString());
        QCOMPARE(f.run.level, 0);
        // The graphs must still be on the panel for the pupil to read, so the generator may not
        // clear or redraw it.
        QVERIFY(f.CanvasUntouched());
    }
};

QTEST_GUILESS_MAIN(TestTopic8)
#include "test_topic8.moc"
