// Topic 3: the meter symbols, the division value of a scale and a reading of the needle.

#include <cmath>

#include "task_fixture.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The pixels that differ between two canvases of one size.
QList<QPoint> ChangedPixels(const QImage& before, const QImage& after) {
    // The loops take their bounds from `after`, so `before` must cover the same area. Rows are
    // scanned from the top and each row from the left, so the list is ordered by y and then x, and
    // its front is the leftmost pixel of the topmost changed row. Two identical canvases give an
    // empty list.
    QList<QPoint> changed;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) changed.append({x, y});
        }
    }
    return changed;
}

// Shows scale `pick2` for meter `pick1`, then the reading task with the given draws.
struct TReading {
    // The sheet inside carries pick1 and pick2 from the scale task to the reading task, so both
    // must run on this one fixture.
    TTaskFixture f;
    // The canvas between the two tasks, with the scale but without the needle. QImage shares its
    // data until one side is written to, so painting the needle later leaves this copy as it was.
    QImage scaleOnly;
    // Each draw is a pair of bound and value, in the order in which the reading task asks for
    // them: first {2, coin} for the scales that need a coin, then {6, shift}. Scales 3 and 4 take
    // the shift alone.
    TReading(int pick1, int pick2, std::initializer_list<std::pair<int, int>> draws) {
        f.sheet.pick1 = uint8_t(pick1);
        // Draws count from 0 and picks from 1, so scale 1 is a draw of 0 out of 4.
        f.random.Expect(4, pick2 - 1);
        f.Make(MakeScaleDivisionTask);
        scaleOnly = f.screen.canvas;
        // These are queued after the scale task has run, so its single draw of 4 cannot be mixed
        // up with them.
        for (const auto& [bound, value] : draws) f.random.Expect(bound, value);
        f.Make(MakeMeterReadingTask);
    }
};

}  // namespace

// Checks the three tasks of the topic in two ways. The slots with data tables compare the whole
// wording, the answer and the points of one task; the needle slots compare the canvas before and
// after the reading task and measure the pixels that changed. The reading task depends on pick1
// (the meter) and pick2 (the scale), so a slot either runs the scale task first or sets both by
// hand.
class TestTopic3 : public QObject {
    Q_OBJECT

  private slots:
    // QFETCH needs the exact type declared for a column, so a change of type here must be made in
    // the test slot as well. The same holds for the other tables.
    void meterSymbol_data() {
        QTest::addColumn<int>("coin");
        QTest::addColumn<QString>("picture");
        QTest::newRow("ammeter") << 0 << "3_1A";
        QTest::newRow("voltmeter") << 1 << "3_1V";
    }
    void meterSymbol() {
        QFETCH(int, coin);
        QFETCH(QString, picture);
        TTaskFixture f;
        f.random.Expect(2, coin);
        f.Make(MakeMeterSymbolTask);

        QVERIFY(f.ShowsPicture(picture));
        QCOMPARE(f.sheet.taskText,
                 u"Як называецца прыбор, схематычнае абазначэнне якога паказана на малюнку?"_s);
        QCOMPARE(f.OptionTexts(), QStringList({u"Амперметр."_s, u"Вальтметр."_s,
                                               u"Пэўным чынам адказаць нельга"_s}));
        // Option numbers count from 1: coin 0 shows the ammeter and rewards option 1, coin 1 the
        // voltmeter and option 2. The third option earns nothing in either row.
        QCOMPARE(f.RewardedOptions(), QList<int>{coin + 1});
        QCOMPARE(f.sheet.optionPoints[coin + 1], 2);
        QCOMPARE(f.sheet.taskPoints, 2);
        // Equals the 4 points of the scale task plus the 4 of the reading task.
        QCOMPARE(f.sheet.followUpPoints, 8);
        QCOMPARE(f.sheet.answerKind, ansOne);
        QCOMPARE(f.run.level, 3);
    }

    void scaleDivision_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("pick1");
        QTest::addColumn<int>("pick2");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("divisionValue");
        QTest::addColumn<QString>("text");
        // Both meters share the four pictures, so only the wording differs between them. In each
        // row the division value times the number of divisions is 3, the reading at the end of
        // half the scale: 4 × 0.75, 6 × 0.5, 2 × 1.5 and 3 × 1.0.
        for (int meter = 1; meter <= 2; ++meter) {
            const char* name = meter == 1 ? "ammeter" : "voltmeter";
            // Both units begin with a Cyrillic letter.
            const QString text =
                u"На малюнку паказана шкала "_s + (meter == 1 ? u"амперметра"_s : u"вальтметра"_s) +
                u". Вызначце цану дзялення гэтай шкалы. Для адказу ўвядзіце лік у "_s +
                (meter == 1 ? u"\u0410/дзял."_s : u"\u0412/дзял."_s) + u"."_s;
            QTest::addRow("%s, 4 divisions", name) << false << meter << 1 << "3_2A" << 0.75 << text;
            QTest::addRow("%s, 6 divisions", name) << false << meter << 2 << "3_2B" << 0.5 << text;
            QTest::addRow("%s, 2 divisions", name) << false << meter << 3 << "3_2C" << 1.5 << text;
            QTest::addRow("%s, 3 divisions", name) << false << meter << 4 << "3_2D" << 1.0 << text;
        }
        // In Russian the unit's own full stop ends the sentence; its letters are Cyrillic too.
        QTest::newRow("ammeter, 4 divisions, Russian")
            << true << 1 << 1 << "3_2A" << 0.75
            << u"На рисунке изображена шкала амперметра. Определите цену деления этой шкалы. "
               u"Ответ введите в \u0410/дел."_s;
        QTest::newRow("voltmeter, 3 divisions, Russian")
            << true << 2 << 4 << "3_2D" << 1.0
            << u"На рисунке изображена шкала вольтметра. Определите цену деления этой шкалы. "
               u"Ответ введите в \u0412/дел."_s;
    }
    void scaleDivision() {
        QFETCH(bool, russian);
        QFETCH(int, pick1);
        QFETCH(int, pick2);
        QFETCH(QString, picture);
        QFETCH(double, divisionValue);
        QFETCH(QString, text);
        TTaskFixture f;
        f.run.language = russian ? TLanguage::Russian : TLanguage::Belarusian;
        f.sheet.pick1 = uint8_t(pick1);
        f.sheet.keepOrder = true;  // left from the task before: not this task's to change
        // Like keepOrder, this has to come through the task unchanged, since a task answered with
        // a number has no options to count.
        f.sheet.optionCount = 3;
        f.random.Expect(4, pick2 - 1);
        f.Make(MakeScaleDivisionTask);

        QVERIFY(f.ShowsPicture(picture));
        QCOMPARE(f.sheet.taskText, text);
        QCOMPARE(f.sheet.correctValue, divisionValue);
        // The four division values lie at least 0.25 apart, so this tolerance cannot let the
        // answer for one scale pass for another.
        QCOMPARE(f.sheet.tolerance, 0.05);
        QCOMPARE(f.sheet.taskPoints, 4);
        QCOMPARE(f.sheet.followUpPoints, 4);
        QCOMPARE(f.sheet.answerKind, ansNumber);
        QCOMPARE(f.sheet.keepOrder, true);
        QCOMPARE(f.sheet.optionCount, 3);
        QCOMPARE(f.run.level, 5);
        // The reading task takes the scale from here, so the pick must be the number from 1 to 4
        // and not the raw draw.
        QCOMPARE(f.sheet.pick2, pick2);
    }

    // The finer scales draw how many divisions the needle stands left of 3; the coarse ones
    // always put it one division left. Then the pivot's shift is drawn.
    void meterReading_data() {
        // The expected reading is 3 minus pick3 times the division value. For 3_2A with coin 1,
        // pick3 is 2 and the reading 3 - 2 × 0.75 = 1.5; for 3_2D, pick3 is 1 and the reading 3 -
        // 1.0 = 2.0. The shift moves only the picture and has no part in the number.
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("pick1");
        QTest::addColumn<int>("pick2");
        QTest::addColumn<QList<int>>("coin");  // empty: no coin drawn
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("pick3");
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("text");
        // A Latin A for amperes in Belarusian, a Cyrillic В for volts.
        const QString ammeter =
            u"Вызначце паказанні амперметра, шкала якога паказана на малюнку. "
            u"Для адказу ўвядзіце лік у A."_s;
        const QString voltmeter =
            u"Вызначце паказанні вальтметра, шкала якога паказана на "
            u"малюнку. Для адказу ўвядзіце лік у \u0412."_s;
        QTest::newRow("3_2A one division")
            << false << 1 << 1 << QList<int>{0} << 0 << 1 << 2.25 << ammeter;
        QTest::newRow("3_2A two divisions")
            << false << 2 << 1 << QList<int>{1} << 5 << 2 << 1.5 << voltmeter;
        QTest::newRow("3_2B one division")
            << false << 1 << 2 << QList<int>{0} << 3 << 1 << 2.5 << ammeter;
        QTest::newRow("3_2B two divisions")
            << false << 2 << 2 << QList<int>{1} << 1 << 2 << 2.0 << voltmeter;
        QTest::newRow("3_2C") << false << 1 << 3 << QList<int>{} << 2 << 1 << 1.5 << ammeter;
        QTest::newRow("3_2D") << false << 2 << 4 << QList<int>{} << 4 << 1 << 2.0 << voltmeter;
        // Both units Cyrillic in Russian.
        QTest::newRow("3_2A two divisions, ammeter, Russian")
            << true << 1 << 1 << QList<int>{1} << 5 << 2 << 1.5
            << u"Определите показания амперметра, шкала которого изображена на рисунке. Ответ "
               u"введите в \u0410."_s;
        QTest::newRow("3_2D, voltmeter, Russian")
            << true << 2 << 4 << QList<int>{} << 4 << 1 << 2.0
            << u"Определите показания вольтметра, шкала которого изображена на рисунке. Ответ "
               u"введите в \u0412."_s;
    }
    void meterReading() {
        QFETCH(bool, russian);
        QFETCH(int, pick1);
        QFETCH(int, pick2);
        QFETCH(QList<int>, coin);
        QFETCH(int, shift);
        QFETCH(int, pick3);
        QFETCH(double, reading);
        QFETCH(QString, text);
        TTaskFixture f;
        f.run.language = russian ? TLanguage::Russian : TLanguage::Belarusian;
        // The scale task is not run here, so both picks it would leave are set by hand.
        f.sheet.pick1 = uint8_t(pick1);
        f.sheet.pick2 = uint8_t(pick2);
        // An empty list queues nothing, which makes the shift the first draw for the two coarse
        // scales.
        for (int c : coin) f.random.Expect(2, c);
        f.random.Expect(6, shift);
        // Set to what the scale task leaves, and compared with the same 4 after the reading task.
        f.sheet.followUpPoints = 4;
        f.Make(MakeMeterReadingTask);

        QCOMPARE(f.sheet.taskText, text);
        QCOMPARE(f.sheet.pick3, pick3);
        QCOMPARE(f.sheet.correctValue, reading);
        QCOMPARE(f.sheet.tolerance, 0.05);
        QCOMPARE(f.sheet.taskPoints, 4);
        QCOMPARE(f.sheet.followUpPoints, 4);
        QCOMPARE(f.sheet.answerKind, ansNumber);
        QCOMPARE(f.sheet.keepOrder, false);
        QCOMPARE(f.run.level, 0);
        QCOMPARE(f.screen.illustrationChanges, 1);
    }

    // The needle is a 1-pixel black line from the pivot to the tip, drawn over the scale.
    void needleOnCanvas() {
        // Scale 3_2A, needle one division left of 3, pivot not shifted.
        TReading r(1, 1, {{2, 0}, {6, 0}});
        const QImage& canvas = r.f.screen.canvas;
        // The pixel positions below, and the centring in needlePointsAtTheMark, hold for this
        // canvas size only.
        QCOMPARE(canvas.size(), QSize(244, 330));
        QCOMPARE(canvas.pixel(122, 245), qRgb(0, 0, 0));  // pivot
        // One of the four divisions is a quarter of a radian here. With a needle of 120 pixels the
        // offsets are -29.69 and -116.27, so the tip falls at 92.31 and 128.73, truncated to 92
        // and 128.
        QCOMPARE(canvas.pixel(92, 128), qRgb(0, 0, 0));   // tip
        const QList<QPoint> changed = ChangedPixels(r.scaleOnly, canvas);
        QVERIFY(!changed.isEmpty());
        // The line is steeper than 45 degrees and so takes one pixel in each row, and rows 128 to
        // 245 make 118. The count may be lower, because a pixel that was already black on the
        // scale does not show as changed.
        QVERIFY(changed.size() <= 118);
        const QLineF needle(122, 245, 92, 128);
        for (const QPoint& p : changed) {
            // Demands pure black, so an antialiased line with grey edges would fail.
            QCOMPARE(canvas.pixel(p), qRgb(0, 0, 0));
            const QPointF d = needle.p2() - needle.p1();
            // The cross product of the needle and the vector from the point to the pivot, divided
            // by the length, is the distance to the line. For (122, 244), d is (-30, -117), the
            // product is 30 and the length about 120.8, which gives 0.25 pixels.
            const double distance =
                std::abs(d.x() * (needle.p1().y() - p.y()) - d.y() * (needle.p1().x() - p.x())) /
                needle.length();
            QVERIFY2(distance < 1.0,
                     qPrintable(QStringLiteral("(%1, %2) off the needle").arg(p.x()).arg(p.y())));
            // The distance above is to the endless line through both ends, so a needle drawn too
            // long would pass it; the rows bound the length.
            QVERIFY(p.y() >= 128 && p.y() <= 245);
        }
    }

    // Extended to the scale's arc, the needle meets it within 2 degrees of the mark that the
    // expected reading names, for every scale, reading and shift of the pivot.
    void needlePointsAtTheMark_data() {
        QTest::addColumn<int>("pick2");
        QTest::addColumn<QList<int>>("coin");
        QTest::addColumn<int>("pick3");
        QTest::addColumn<int>("shift");
        // Six pairs of scale and coin with six shifts make 36 rows. The shift is part of the name
        // to keep the names distinct.
        for (int shift = 0; shift < 6; ++shift) {
            QTest::addRow("3_2A 1, shift %d", shift) << 1 << QList<int>{0} << 1 << shift;
            QTest::addRow("3_2A 2, shift %d", shift) << 1 << QList<int>{1} << 2 << shift;
            QTest::addRow("3_2B 1, shift %d", shift) << 2 << QList<int>{0} << 1 << shift;
            QTest::addRow("3_2B 2, shift %d", shift) << 2 << QList<int>{1} << 2 << shift;
            QTest::addRow("3_2C 1, shift %d", shift) << 3 << QList<int>{} << 1 << shift;
            QTest::addRow("3_2D 1, shift %d", shift) << 4 << QList<int>{} << 1 << shift;
        }
    }
    void needlePointsAtTheMark() {
        QFETCH(int, pick2);
        QFETCH(QList<int>, coin);
        QFETCH(int, pick3);
        QFETCH(int, shift);
        TTaskFixture f;
        f.sheet.pick1 = 1;
        f.random.Expect(4, pick2 - 1);
        f.Make(MakeScaleDivisionTask);
        const QImage scaleOnly = f.screen.canvas;
        for (int c : coin) f.random.Expect(2, c);
        f.random.Expect(6, shift);
        f.Make(MakeMeterReadingTask);

        // The needle as drawn: its lowest pixel is the pivot, its highest the tip.
        const QList<QPoint> changed = ChangedPixels(scaleOnly, f.screen.canvas);
        QVERIFY(!changed.isEmpty());
        // Both start from a changed pixel, which is why the list must not be empty. The
        // comparisons are strict, so of several pixels in one row the leftmost is kept.
        QPoint pivot = changed.front(), tip = changed.front();
        for (const QPoint& p : changed) {
            if (p.y() > pivot.y()) pivot = p;
            if (p.y() < tip.y()) tip = p;
        }
        // Into the picture's own pixels, then along the needle to the arc.
        const QString picture = QStringList{"3_2A", "3_2B", "3_2C", "3_2D"}[pick2 - 1];
        const QImage& scale = TaskPicture(picture);
        // Integer division gives the whole-pixel position of a picture centred on the 244 by 330
        // canvas. Without taking it away, the pivot could not be compared with the geometry, which
        // is in the picture's pixels.
        const QPointF offset((244 - scale.width()) / 2, (330 - scale.height()) / 2);
        const TMeterScaleGeometry geometry = MeterScaleGeometry();
        // From here on the origin is the centre of the arc.
        const QPointF from = QPointF(pivot) - offset - geometry.centre;
        QPointF direction = QPointF(tip - pivot);
        direction /= std::hypot(direction.x(), direction.y());
        // Points on the needle are from + t × direction. Setting their length equal to the radius,
        // with a direction of length 1, gives t² + 2bt + c = 0. A pivot inside the arc makes c
        // negative, so the roots have opposite signs and the plus sign picks the one ahead of the
        // tip. With the pivot exactly on the centre, b is 0 and t is the radius. If the needle
        // missed the arc, the root would be NaN and the check below would fail.
        const double b = QPointF::dotProduct(from, direction);
        const double c = QPointF::dotProduct(from, from) - geometry.radius * geometry.radius;
        const double t = -b + std::sqrt(b * b - c);
        const QPointF onArc = from + t * direction;
        // y grows downwards on the canvas, so both signs are turned to measure from the upward
        // vertical, with left positive: a point at (-10, -10) gives 45 degrees.
        const double degreesLeft = std::atan2(-onArc.x(), -onArc.y()) * 180 / M_PI;
        // The marks are evenly spaced from the vertical to the end mark, so with 4 divisions in
        // the half and pick3 of 2 the mark is at half the end angle.
        const double markLeft = geometry.endMarkDegrees * pick3 / ScaleDivisionsPerHalf(picture);
        QVERIFY2(std::abs(degreesLeft - markLeft) <= 2.0,
                 qPrintable(QStringLiteral("meets the arc at %1 degrees, the mark is at %2")
                                .arg(degreesLeft)
                                .arg(markLeft)));
        // The tip stops short of the arc.
        const double tipToArc =
            geometry.radius - std::hypot(QPointF(tip).x() - offset.x() - geometry.centre.x(),
                                         QPointF(tip).y() - offset.y() - geometry.centre.y());
        QVERIFY2(tipToArc >= 5 && tipToArc <= 12, qPrintable(QString::number(tipToArc)));
    }

    // Where the scale is centred on a control of another size, the pivot moves with it.
    void pivotFollowsTheControl() {
        TTaskFixture f;
        f.screen.canvas = QImage(244, 500, QImage::Format_RGB32);
        // A new QImage has undefined contents. The fill makes the comparison with `before`
        // meaningful, and grey lets each black pixel of the needle count as a change.
        f.screen.canvas.fill(Qt::gray);
        f.sheet.pick1 = 2;
        f.sheet.pick2 = 4;
        const QImage before = f.screen.canvas;
        // Scale 4 draws no coin, so the shift is the only draw.
        f.random.Expect(6, 5);
        f.Make(MakeMeterReadingTask);
        // The shift of 5 moves the pivot from 122 to 127. The extra height of 170 is split evenly
        // above and below, so the row goes from 245 to 245 + 85 = 330.
        QCOMPARE(f.screen.canvas.pixel(127, 330), qRgb(0, 0, 0));
        // 1/3 radian left of the vertical: tip offsets -39.26 and -113.39, truncated.
        QCOMPARE(f.screen.canvas.pixel(87, 216), qRgb(0, 0, 0));
        // The needle covers rows 216 to 330, 115 in all, on a plain background, so a count near
        // 100 would mean that part of it is not drawn.
        QVERIFY(ChangedPixels(before, f.screen.canvas).size() > 100);
    }
};

// Drawing on a QImage needs no window system, so a core application is enough. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTopic3)
#include "test_topic3.moc"
