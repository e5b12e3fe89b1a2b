/*
 * Checks the painted task pictures pixel by pixel, because the position of plates, wires, ticks
 * and graph lines decides which answers are right. The tests fetch a picture by name through
 * TaskPicture and compare sampled points with coordinates held in their data rows. Two helpers
 * turn pixels into shapes: BlackComponent follows connected ink to test wiring, and BlackRunsAt
 * walks a circle to find scale ticks, which the needle test then uses as its targets. The tests
 * share no state of their own and can run in any order. The last slot judges nothing about the
 * pictures and saves them side by side as PNG files.
 */
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QtTest>
#include <cmath>
#include <numbers>

#include "resources/task_pictures.h"

namespace {

// The match is exact, alpha included, as qRgb gives an opaque colour. For indexed and one-bit
// images QImage::pixel looks the colour up in the colour table, so the helpers see colours and not
// raw indexes. The point must lie inside the image.
bool IsBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

bool IsWhite(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// The darker grey, 128 per channel. The lighter 192 grey that graphColours also allows does not
// count here.
bool IsGrey(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(128, 128, 128);
}

// The black pixels reached from `start` through black neighbours, corners included.
QSet<QPoint> BlackComponent(const QImage& image, QPoint start) {
    QSet<QPoint> seen;
    // A white start gives an empty set, so circuitsAreClosed fails at its first joined point
    // instead of passing by accident.
    if (!IsBlack(image, start.x(), start.y())) return seen;
    QList<QPoint> pending{start};
    seen.insert(start);
    while (!pending.isEmpty()) {
        // Taking from the end makes this a depth-first walk. The order does not affect the result,
        // and an explicit list avoids deep recursion on long wires.
        const QPoint p = pending.takeLast();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                // The bounds test comes first so that no pixel outside the image is read. The
                // offset (0, 0) needs no case of its own, because p is already in `seen`.
                if (!image.rect().contains(q) || seen.contains(q)) continue;
                if (!IsBlack(image, q.x(), q.y())) continue;
                // Marked when queued, not when taken out, so a pixel with several black neighbours
                // enters the list once.
                seen.insert(q);
                pending.append(q);
            }
        }
    }
    return seen;
}

// Angles run clockwise from straight up, and image rows grow downwards, hence the minus before the
// cosine. With radius 10, 0 degrees gives (0, -10) from the centre and 90 degrees gives (10, 0).
QPointF OnCircle(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

// The middles, in degrees from straight up, of the black runs met when walking round the scale's
// circle at `radius` in steps of 0.05 degrees from -56 to 56.
QList<double> BlackRunsAt(const QImage& image, double radius) {
    const TMeterScaleGeometry scale = MeterScaleGeometry();
    QList<double> middles;
    double runStart = 0;
    bool inRun = false;
    // 2240 steps of 0.05 make 112 degrees, from -56 to 56. Computing each angle from the integer
    // step keeps rounding errors from adding up, as they would with a running sum.
    for (int step = 0; step <= 2240; ++step) {
        const double degrees = -56 + step * 0.05;
        const QPoint p = OnCircle(scale.centre, radius, degrees).toPoint();
        // Points that fall outside the picture count as not black, so a large radius ends a run
        // instead of reading beyond the image.
        const bool black = image.rect().contains(p) && IsBlack(image, p.x(), p.y());
        if (black && !inRun) runStart = degrees;
        // The run ended one step earlier, hence the 0.05. Black from -0.5 to 0.5 is noticed at
        // 0.55, and (-0.5 + 0.55 - 0.05) / 2 gives 0.
        if (!black && inRun) middles.append((runStart + degrees - 0.05) / 2);
        inRun = black;
    }
    // A run still open at the end of the walk is closed at 56 degrees, or it would be lost.
    if (inRun) middles.append((runStart + 56) / 2);
    return middles;
}

// A 3 x 5 pixel font for the names under the pictures on the contact sheet.
const QHash<QChar, QList<const char*>>& SheetFont() {
    // Built on the first call and kept, so the returned reference stays valid. It covers just the
    // characters of the catalogue names; a new name with another character needs a glyph here.
    static const QHash<QChar, QList<const char*>> font = {
        {u'1', {".#.", "##.", ".#.", ".#.", "###"}}, {u'2', {"##.", "..#", ".#.", "#..", "###"}},
        {u'3', {"##.", "..#", ".#.", "..#", "##."}}, {u'4', {"#.#", "#.#", "###", "..#", "..#"}},
        {u'8', {"###", "#.#", "###", "#.#", "###"}}, {u'_', {"...", "...", "...", "...", "###"}},
        {u'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {u'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {u'C', {".##", "#..", "#..", "#..", ".##"}}, {u'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {u'E', {"###", "#..", "##.", "#..", "###"}}, {u'L', {"#..", "#..", "#..", "#..", "###"}},
        {u'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {u'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    };
    return font;
}

// Draws each font pixel as a 2 x 2 block, so a letter takes 6 x 10 pixels and a four-character
// name 32 pixels with its gaps. `at` is the top left corner and is a copy, so the caller's point
// does not move. The text must fit on the sheet.
void WriteName(QImage& sheet, QPoint at, const QString& name) {
    for (const QChar c : name) {
        // A character missing from the font gives an empty list: nothing is drawn, but the
        // position still advances and leaves a blank.
        const QList<const char*> rows = SheetFont().value(c);
        for (int y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < 3; ++x) {
                if (rows[y][x] == '#') {
                    sheet.setPixel(at.x() + 2 * x, at.y() + 2 * y, qRgb(200, 0, 0));
                    sheet.setPixel(at.x() + 2 * x + 1, at.y() + 2 * y, qRgb(200, 0, 0));
                    sheet.setPixel(at.x() + 2 * x, at.y() + 2 * y + 1, qRgb(200, 0, 0));
                    sheet.setPixel(at.x() + 2 * x + 1, at.y() + 2 * y + 1, qRgb(200, 0, 0));
                }
            }
        }
        // Six pixels of letter and two of gap.
        at.rx() += 8;
    }
}

}  // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared. A slot
// named like a test with `_data` added fills its table, and the test then runs once for each row;
// a test without such a slot runs once.
class TestTaskPictures : public QObject {
    Q_OBJECT

  private slots:
    void catalogue_data();
    void catalogue();
    void namesListTheCatalogue();
    void unknownNames();

    void cellPlates_data();
    void cellPlates();
    void circuitsAreClosed_data();
    void circuitsAreClosed();
    void resistorBoxes_data();
    void resistorBoxes();
    void ammeterStandsInItsWire_data();
    void ammeterStandsInItsWire();
    void voltmeterJoinsTheBottomWire();

    void scaleTicks_data();
    void scaleTicks();
    void needlePointsAtItsMark_data();
    void needlePointsAtItsMark();

    void graphColours_data();
    void graphColours();
    void graphGrid_data();
    void graphGrid();
    void graphLines_data();
    void graphLines();

    void contactSheet();
};

// The sizes matter beyond this test, since the coordinates in the other tables are absolute
// pixels. `graph` selects the 16-colour checks over the black and white ones.
void TestTaskPictures::catalogue_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("graph");
    const QSize cell(90, 100), circuit(180, 160), symbol(180, 90), large(230, 200), graph(244, 280);
    for (const char* name : {"1_1L", "1_1R"}) QTest::newRow(name) << name << cell << false;
    for (const char* name : {"1_2L", "1_2R"}) QTest::newRow(name) << name << circuit << false;
    for (const char* name : {"2_1A", "2_1B", "2_1C", "2_1D", "2_1E", "3_1A", "3_1V"}) {
        QTest::newRow(name) << name << symbol << false;
    }
    for (const char* name : {"3_2A", "3_2B", "3_2C", "3_2D", "4_1A", "4_1B", "4_1C", "4_1D"}) {
        QTest::newRow(name) << name << large << false;
    }
    for (const char* name : {"8_1A", "8_1B"}) QTest::newRow(name) << name << graph << true;
}

void TestTaskPictures::catalogue() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, graph);
    const QImage& picture = TaskPicture(name);
    QCOMPARE(picture.size(), size);
    // Painted once and kept: the canvas code holds on to the reference it gets.
    QCOMPARE(&TaskPicture(name), &picture);
    // Graphs are indexed with a full 16-entry palette whose order is fixed here. graphColours
    // separately limits which of those entries the pixels may use.
    if (graph) {
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        const QList<QRgb> vga = {
            qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
        };
        QCOMPARE(picture.colorTable(), vga);
    } else {
        QCOMPARE(picture.format(), QImage::Format_Mono);
        // Index 0 is white and index 1 black, so a set bit means ink.
        QCOMPARE(picture.colorTable(), QList<QRgb>({qRgb(255, 255, 255), qRgb(0, 0, 0)}));
        // Black ink on a white ground: with the colours swapped the corners would be black.
        QVERIFY(IsWhite(picture, 0, 0) && IsWhite(picture, size.width() - 1, size.height() - 1));
    }
}

void TestTaskPictures::namesListTheCatalogue() {
    const QStringList expected = {"1_1L", "1_1R", "1_2L", "1_2R", "2_1A", "2_1B", "2_1C",
                                  "2_1D", "2_1E", "3_1A", "3_1V", "3_2A", "3_2B", "3_2C",
                                  "3_2D", "4_1A", "4_1B", "4_1C", "4_1D", "8_1A", "8_1B"};
    // The comparison covers order as well as content, so a picture added in the middle of the
    // catalogue must be added at the same place here.
    QCOMPARE(TaskPictureNames(), expected);
}

void TestTaskPictures::unknownNames() {
    // Near misses of real names: a lower-case letter, a letter past the end of the topic, a name
    // cut short and one with a letter too many. Lookup has to be exact, and an unknown name gives
    // a null image and 0 divisions.
    for (const QString name : {"", "1_1l", "3_2E", "8_1", "8_1AB"}) {
        QVERIFY2(TaskPicture(name).isNull(), qPrintable(name));
        QCOMPARE(ScaleDivisionsPerHalf(name), 0);
    }
    // A picture that exists but has no scale also gives 0, so 0 does not tell an unknown name from
    // a picture without a scale.
    QCOMPARE(ScaleDivisionsPerHalf(u"4_1A"), 0);
}

// The cell symbol wherever it stands: which side carries the long thin (positive) plate decides
// the answers of topics 1 and 4.
void TestTaskPictures::cellPlates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("thin");   // first of the thin plate's 2 columns
    QTest::addColumn<int>("thick");  // first of the thick plate's 4 columns
    QTest::addColumn<int>("wire");   // the row of the wire or lead through the cell
    QTest::newRow("1_1L") << "1_1L" << 37 << 49 << 51;
    QTest::newRow("1_1R") << "1_1R" << 51 << 37 << 51;
    QTest::newRow("1_2L") << "1_2L" << 86 << 98 << 41;
    QTest::newRow("1_2R") << "1_2R" << 99 << 85 << 41;
    QTest::newRow("2_1E") << "2_1E" << 80 << 92 << 44;
    QTest::newRow("4_1A") << "4_1A" << 103 << 115 << 41;
    QTest::newRow("4_1B") << "4_1B" << 103 << 115 << 41;
    QTest::newRow("4_1C") << "4_1C" << 118 << 104 << 41;
    QTest::newRow("4_1D") << "4_1D" << 118 << 104 << 41;
}

// Checks both plates as solid blocks with white round them, then the gap between them. Everything
// is measured from `wire`, so one set of offsets serves cells at different heights, and swapping
// the `thin` and `thick` columns describes a turned cell.
void TestTaskPictures::cellPlates() {
    QFETCH(QString, name);
    QFETCH(int, thin);
    QFETCH(int, thick);
    QFETCH(int, wire);
    const QImage& p = TaskPicture(name);
    // The thin plate: 72 rows, the middle row just above the wire (rows 15-86 round row 51).
    const int thinTop = wire - 36, thinBottom = wire + 35;
    for (int y = thinTop; y <= thinBottom; ++y) {
        QVERIFY2(IsBlack(p, thin, y) && IsBlack(p, thin + 1, y), qPrintable(QString::number(y)));
    }
    QVERIFY(IsWhite(p, thin, thinTop - 1) && IsWhite(p, thin + 1, thinBottom + 1));
    // The sides are sampled 20 rows away from the wire, because on the wire's own row a lead
    // touches the outer side of the plate.
    QVERIFY(IsWhite(p, thin - 1, wire - 20) && IsWhite(p, thin + 2, wire + 20));
    // The thick plate: 45 rows on the same middle.
    const int thickTop = wire - 23, thickBottom = wire + 21;
    for (int y = thickTop; y <= thickBottom; ++y) {
        for (int x = thick; x < thick + 4; ++x) QVERIFY(IsBlack(p, x, y));
    }
    QVERIFY(IsWhite(p, thick, thickTop - 1) && IsWhite(p, thick + 3, thickBottom + 1));
    QVERIFY(IsWhite(p, thick - 1, wire - 10) && IsWhite(p, thick + 4, wire + 10));
    // Nothing joins the plates: the wire stops at each of them.
    const int gapFrom = std::min(thin + 2, thick + 4), gapTo = std::max(thin - 1, thick - 1);
    QCOMPARE(gapTo - gapFrom + 1, 10);
    for (int x = gapFrom; x <= gapTo; ++x) {
        for (int y = thickTop; y <= thickBottom; ++y) QVERIFY(IsWhite(p, x, y));
    }
}

// Every wire reaches the elements on it: the points of a row belong to one black stroke.
void TestTaskPictures::circuitsAreClosed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QPoint>>("joined");
    QTest::addColumn<QList<QPoint>>("apart");  // points not joined to the first of `joined`
    // The first two points lie on the two plates of the cell. As cellPlates finds the gap between
    // the plates white, they can share a stroke only by way of the rest of the circuit, which
    // proves the loop is closed.
    const QList<QPoint> ring12 = {{87, 41},  {98, 41},  {18, 41},   {18, 60}, {8, 100},  {40, 145},
                                  {160, 41}, {160, 60}, {170, 100}, {55, 41}, {131, 41}, {57, 145}};
    QTest::newRow("1_2L") << "1_2L" << ring12 << QList<QPoint>{};
    QTest::newRow("1_2R") << "1_2R" << QList<QPoint>{{88, 41}, {99, 41}, {8, 100}, {170, 100}}
                          << QList<QPoint>{};
    // One list fits all four pictures although the cell is turned in two of them. Column 104 is in
    // the thin plate at 103-104 or the thick one at 104-107, and column 118 in the thick plate at
    // 115-118 or the thin one at 118-119.
    const QList<QPoint> ring41 = {{104, 41},  {118, 41},  {27, 41},   {27, 160}, {72, 160},
                                  {143, 160}, {195, 160}, {59, 107},  {90, 107}, {126, 107},
                                  {165, 107}, {59, 160},  {165, 160}, {72, 41},  {149, 41}};
    for (const char* name : {"4_1A", "4_1B", "4_1C", "4_1D"}) {
        QTest::newRow(name) << name << ring41 << QList<QPoint>{};
    }
    QTest::newRow("2_1A") << "2_1A" << QList<QPoint>{{37, 44}, {57, 44}, {117, 44}, {139, 44}}
                          << QList<QPoint>{};
    QTest::newRow("2_1B") << "2_1B" << QList<QPoint>{{37, 44}, {65, 44}, {85, 24}, {139, 44}}
                          << QList<QPoint>{};
    QTest::newRow("2_1C") << "2_1C" << QList<QPoint>{{37, 44}, {77, 30}, {86, 15}, {139, 44}}
                          << QList<QPoint>{};
    QTest::newRow("2_1D") << "2_1D" << QList<QPoint>{{37, 44}, {60, 30}, {87, 18}, {139, 44}}
                          << QList<QPoint>{};
    QTest::newRow("3_1A") << "3_1A" << QList<QPoint>{{14, 44}, {14, 45}, {57, 45}, {165, 44}}
                          << QList<QPoint>{{85, 45}};
    QTest::newRow("3_1V") << "3_1V" << QList<QPoint>{{14, 45}, {113, 44}, {165, 45}}
                          << QList<QPoint>{{85, 45}};
    // A cell alone: each plate with its own lead, ending in its cross.
    QTest::newRow("1_1L") << "1_1L" << QList<QPoint>{{6, 51}, {3, 48}, {37, 20}}
                          << QList<QPoint>{{49, 51}, {82, 51}};
    QTest::newRow("1_1R") << "1_1R" << QList<QPoint>{{82, 51}, {85, 54}, {52, 20}}
                          << QList<QPoint>{{37, 51}, {6, 51}};
    QTest::newRow("2_1E") << "2_1E" << QList<QPoint>{{49, 44}, {81, 10}}
                          << QList<QPoint>{{92, 44}, {125, 44}};
}

void TestTaskPictures::circuitsAreClosed() {
    QFETCH(QString, name);
    QFETCH(QList<QPoint>, joined);
    QFETCH(QList<QPoint>, apart);
    const QImage& p = TaskPicture(name);
    // One fill from the first joined point answers both lists. That point is itself checked in the
    // loop below, so the `apart` checks are not reached with an empty stroke.
    const QSet<QPoint> stroke = BlackComponent(p, joined.first());
    for (const QPoint& point : joined) {
        QVERIFY2(stroke.contains(point),
                 qPrintable(QString("(%1, %2) not joined").arg(point.x()).arg(point.y())));
    }
    // A point passes here whether it is white or belongs to another stroke; cellPlates checks that
    // the plates themselves are black.
    for (const QPoint& point : apart) {
        QVERIFY2(!stroke.contains(point),
                 qPrintable(QString("(%1, %2) joined").arg(point.x()).arg(point.y())));
    }
}

// Resistors are empty rectangles with 2-pixel sides: no wire runs through them.
void TestTaskPictures::resistorBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    // QRect built from two corners includes both, so this box is 20 columns by 61 rows.
    QTest::newRow("1_2L R1") << "1_2L" << QRect(QPoint(8, 70), QPoint(27, 130));
    QTest::newRow("1_2L R2") << "1_2L" << QRect(QPoint(57, 135), QPoint(118, 154));
    QTest::newRow("1_2R R3") << "1_2R" << QRect(QPoint(151, 70), QPoint(170, 130));
    QTest::newRow("2_1A") << "2_1A" << QRect(QPoint(57, 34), QPoint(117, 53));
    QTest::newRow("4_1A") << "4_1A" << QRect(QPoint(72, 148), QPoint(143, 172));
    QTest::newRow("4_1D") << "4_1D" << QRect(QPoint(72, 148), QPoint(143, 172));
}

void TestTaskPictures::resistorBoxes() {
    QFETCH(QString, name);
    QFETCH(QRect, box);
    const QImage& p = TaskPicture(name);
    // Moving each side in by 2 leaves the hollow part: (8, 70)-(27, 130) becomes (10, 72)-(25,
    // 128). Every box pixel outside it must be black and every one inside it white.
    const QRect inside = box.adjusted(2, 2, -2, -2);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool frame = !inside.contains(x, y);
            QVERIFY2(frame ? IsBlack(p, x, y) : IsWhite(p, x, y),
                     qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    }
    // Only the diagonal neighbours of two corners are sampled, since a wire may rightly touch a
    // side, as the one in column 18 does above R1 of 1_2L.
    QVERIFY(IsWhite(p, box.left() - 1, box.top() - 1));
    QVERIFY(IsWhite(p, box.right() + 1, box.bottom() + 1));
}

// Which wire the ammeter stands in decides the polarity answers of topic 4.
void TestTaskPictures::ammeterStandsInItsWire_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");  // the wire it stands in
    QTest::addColumn<int>("middle");  // the row of its centre
    QTest::newRow("4_1A") << "4_1A" << 27 << 107;
    QTest::newRow("4_1B") << "4_1B" << 195 << 103;
    QTest::newRow("4_1C") << "4_1C" << 195 << 103;
    QTest::newRow("4_1D") << "4_1D" << 27 << 99;
}

// Samples points on and beside the ring, which is enough to tell it from a bare wire. The two
// upright wires are in columns 27 and 195, and exactly one of them may carry the meter.
void TestTaskPictures::ammeterStandsInItsWire() {
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(int, middle);
    const QImage& p = TaskPicture(name);
    // A ring of radius 18 round (column, middle), the wire meeting it at top and bottom.
    for (const QPoint& on :
         {QPoint(column - 18, middle), QPoint(column + 18, middle), QPoint(column, middle - 18),
          QPoint(column, middle + 18), QPoint(column, middle - 25), QPoint(column, middle + 25)}) {
        // The offsets of 18 are on the ring itself. Those of 25 are beyond it and show that the
        // wire goes on above and below.
        QVERIFY2(IsBlack(p, on.x(), on.y()), qPrintable(QString("%1, %2").arg(on.x()).arg(on.y())));
    }
    // The wire stops at the ring; the letter A stands where it would run.
    QVERIFY(IsWhite(p, column, middle - 15) && IsWhite(p, column, middle + 15));
    QVERIFY(IsWhite(p, column - 20, middle) && IsWhite(p, column + 20, middle));
    // The other upright wire is bare there.
    const int other = column == 27 ? 195 : 27;
    QVERIFY(IsBlack(p, other, middle));
    // Ten columns to either side would be inside a ring of radius 18, but the test needs them
    // white, with nothing but the wire at this height.
    QVERIFY(IsWhite(p, other - 10, middle) && IsWhite(p, other + 10, middle));
}

void TestTaskPictures::voltmeterJoinsTheBottomWire() {
    for (const char* name : {"4_1A", "4_1B", "4_1C", "4_1D"}) {
        const QImage& p = TaskPicture(QString(name));
        // Its ring round (108, 107), and dots (not a bare crossing) where its leads meet the wire.
        QVERIFY(IsBlack(p, 90, 107) && IsBlack(p, 126, 107) && IsBlack(p, 108, 89));
        QVERIFY(IsWhite(p, 108, 93) && IsWhite(p, 108, 121));
        for (const int x : {59, 165}) {
            // The dots are centred near (59, 160) and (165, 160). Black at 1 and 2 pixels from the
            // centre shows a filled dot, and white at 3 pixels diagonally limits its size.
            QVERIFY(IsBlack(p, x - 1, 159) && IsBlack(p, x + 1, 161) && IsBlack(p, x + 2, 160));
            QVERIFY(IsWhite(p, x - 3, 157) && IsWhite(p, x + 3, 163));
        }
        // The leads leave the bottom wire outside the resistor, on either side of it.
        QVERIFY(IsBlack(p, 59, 130) && IsBlack(p, 165, 130));
        // Columns 72 and 143 are the outer columns of the resistor, whose box starts at row 148. A
        // lead rising from the resistor's ends would be black here at row 130.
        QVERIFY(IsWhite(p, 72, 130) && IsWhite(p, 143, 130));
    }
}

void TestTaskPictures::scaleTicks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("divisions");
    QTest::newRow("3_2A") << "3_2A" << 4;
    QTest::newRow("3_2B") << "3_2B" << 6;
    QTest::newRow("3_2C") << "3_2C" << 2;
    QTest::newRow("3_2D") << "3_2D" << 3;
}

// Reads the same scale at three radii: on the arc, just outside it and further out, where the
// short ticks have ended. The size is compared before any element is used, because a failed
// QCOMPARE leaves the test and so keeps the indexing in range.
void TestTaskPictures::scaleTicks() {
    QFETCH(QString, name);
    QFETCH(int, divisions);
    QCOMPARE(ScaleDivisionsPerHalf(name), divisions);
    const QImage& p = TaskPicture(name);
    const TMeterScaleGeometry scale = MeterScaleGeometry();
    QCOMPARE(scale.endMarkDegrees, 48.5);

    // The arc: one unbroken run from about 51 degrees left to about 52 right.
    const QList<double> arc = BlackRunsAt(p, scale.radius);
    QCOMPARE(arc.size(), 1);
    QVERIFY(qAbs(arc.first() - 0.5) < 1);

    // Just outside the arc every tick shows, at equal steps from 0 to 3 to 6.
    const QList<double> ticks = BlackRunsAt(p, scale.radius + 4);
    // `divisions` counts one half of the scale, so 4 divisions give 9 ticks with the middle one
    // shared.
    QCOMPARE(ticks.size(), 2 * divisions + 1);
    for (int k = 0; k <= 2 * divisions; ++k) {
        // BlackRunsAt returns the ticks from left to right, so index k is the k-th tick. With 4
        // divisions k = 0 gives -48.5, k = 1 gives -36.375 and k = 4 gives 0.
        const double expected = scale.endMarkDegrees * (k - divisions) / divisions;
        QVERIFY2(qAbs(ticks[k] - expected) < 0.5,
                 qPrintable(QString("tick %1 at %2, not %3").arg(k).arg(ticks[k]).arg(expected)));
    }
    // Further out only the marks 0, 3 and 6 reach.
    const QList<double> marks = BlackRunsAt(p, scale.radius + 10);
    QCOMPARE(marks.size(), 3);
    QVERIFY(qAbs(marks[0] + 48.5) < 0.5 && qAbs(marks[1]) < 0.5 && qAbs(marks[2] - 48.5) < 0.5);
}

// The reading task draws its needle from (115 + j, 180) of the picture, leaning pick / n radians
// left; extended, it must meet the arc nearer the tick it stands for than any other tick.
void TestTaskPictures::needlePointsAtItsMark_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pick");
    QTest::newRow("3_2A 1") << "3_2A" << 1;
    QTest::newRow("3_2A 2") << "3_2A" << 2;
    QTest::newRow("3_2B 1") << "3_2B" << 1;
    QTest::newRow("3_2B 2") << "3_2B" << 2;
    QTest::newRow("3_2C 1") << "3_2C" << 1;
    QTest::newRow("3_2D 1") << "3_2D" << 1;
}

// Intersects the needle's line with the arc and compares the angle there with the painted tick.
// The needle does not simply lean by the tick's angle: for 3_2A and pick 1 it leans 1/4 radian,
// about 14.3 degrees, while the tick is at about -12.1 as seen from the scale's centre.
void TestTaskPictures::needlePointsAtItsMark() {
    QFETCH(QString, name);
    QFETCH(int, pick);
    const int n = ScaleDivisionsPerHalf(name);
    const TMeterScaleGeometry scale = MeterScaleGeometry();
    const QList<double> ticks = BlackRunsAt(TaskPicture(name), scale.radius + 4);
    QCOMPARE(ticks.size(), 2 * n + 1);
    // Index n is the middle tick and smaller indexes lie to the left, so pick 1 of 4 takes
    // ticks[3].
    const double intended = ticks[n - pick];
    for (int j = 0; j <= 5; ++j) {
        // Where the needle's line leaves the circle of the arc.
        const double lean = double(pick) / n;
        const QPointF pivot(115 + j, 180), direction(-std::sin(lean), -std::cos(lean));
        const QPointF from = pivot - scale.centre;
        // `direction` has length 1, so the distance t along the line solves t * t + 2 * b * t + c
        // = 0. With the pivot inside the circle c is negative and the roots have opposite signs;
        // the plus sign takes the crossing ahead of the needle, not the one behind.
        const double b = QPointF::dotProduct(from, direction);
        const double c = QPointF::dotProduct(from, from) - scale.radius * scale.radius;
        const QPointF hit = pivot + (-b + std::sqrt(b * b - c)) * direction;
        // The same convention as OnCircle: 0 is straight up and left is negative, so the result
        // compares directly with BlackRunsAt.
        const double degrees = std::atan2(hit.x() - scale.centre.x(), scale.centre.y() - hit.y()) *
                               180 / std::numbers::pi;
        // The finest scale has ticks about 8 degrees apart (48.5 / 6), so staying within 2 degrees
        // keeps the hit well on its own tick's side of the halfway point.
        QVERIFY2(qAbs(degrees - intended) <= 2,
                 qPrintable(QString("j %1: %2 against %3").arg(j).arg(degrees).arg(intended)));
    }
}

void TestTaskPictures::graphColours_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("8_1A") << "8_1A";
    QTest::newRow("8_1B") << "8_1B";
}

void TestTaskPictures::graphColours() {
    QFETCH(QString, name);
    const QImage& p = TaskPicture(name);
    const QSet<QRgb> allowed = {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192),
                                qRgb(255, 255, 255)};
    QSet<QRgb> used;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) used.insert(p.pixel(x, y));
    }
    QVERIFY(used.contains(qRgb(0, 0, 0)) && used.contains(qRgb(128, 128, 128)));
    // The light grey and white may appear but are not required; any colour outside the four fails.
    QVERIFY((used - allowed).isEmpty());
}

void TestTaskPictures::graphGrid_data() {
    graphColours_data();
}

// A grey line every volt (24 pixels) and every ampere (22 pixels) from the origin (24, 252),
// across 8 V and 10 A; nothing else is grey.
void TestTaskPictures::graphGrid() {
    QFETCH(QString, name);
    const QImage& p = TaskPicture(name);
    // Half a division off the origin, at row 241 and column 36, so the scan crosses the grid lines
    // of one direction without running along one of the other.
    const int betweenAmperes = 252 - 11, betweenVolts = 24 + 12;
    for (int x = 25; x < p.width(); ++x) {
        // The limit matters: column 240 is also a multiple of 24 from the origin but lies past 8 V
        // at column 216, so it must not be grey.
        const bool gridLine = (x - 24) % 24 == 0 && x <= 24 + 8 * 24;
        if (gridLine) {
            // Not white, rather than grey, because a black graph line may cover the grid at this
            // point.
            QVERIFY(!IsWhite(p, x, betweenAmperes));
            QVERIFY(IsGrey(p, x, 252 - 10 * 22) || IsBlack(p, x, 252 - 10 * 22));
        } else {
            QVERIFY2(!IsGrey(p, x, betweenAmperes), qPrintable(QString::number(x)));
        }
    }
    for (int y = 0; y < 252; ++y) {
        // Row 32 is the 10 A line, the topmost. Row 10 would be the next multiple of 22 and has to
        // stay free of grey.
        const bool gridLine = (252 - y) % 22 == 0 && y >= 252 - 10 * 22;
        if (gridLine) {
            QVERIFY(!IsWhite(p, betweenVolts, y));
            QVERIFY(IsGrey(p, 24 + 8 * 24, y) || IsBlack(p, 24 + 8 * 24, y));
        } else {
            QVERIFY2(!IsGrey(p, betweenVolts, y), qPrintable(QString::number(y)));
        }
    }
    // Black axes through the origin.
    QVERIFY(IsBlack(p, 24, 252) && IsBlack(p, 24, 20) && IsBlack(p, 230, 252));
}

// Each line passes its catalogue points and no other ampere near them, and stops at the grid's
// top or right edge.
void TestTaskPictures::graphLines_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("volts");
    QTest::addColumn<double>("amperes");
    QTest::addColumn<bool>("onLine");
    QTest::newRow("8_1A I") << "8_1A" << 4.0 << 8.0 << true;
    QTest::newRow("8_1A II") << "8_1A" << 4.0 << 4.0 << true;
    QTest::newRow("8_1A II end") << "8_1A" << 8.0 << 8.0 << true;
    QTest::newRow("8_1A III") << "8_1A" << 8.0 << 4.0 << true;
    QTest::newRow("8_1A III half") << "8_1A" << 4.0 << 2.0 << true;
    QTest::newRow("8_1B I") << "8_1B" << 6.0 << 2.0 << true;
    QTest::newRow("8_1B I third") << "8_1B" << 3.0 << 1.0 << true;
    QTest::newRow("8_1B II") << "8_1B" << 6.0 << 4.0 << true;
    QTest::newRow("8_1B III") << "8_1B" << 6.0 << 8.0 << true;
    QTest::newRow("8_1A I past the top") << "8_1A" << 5.25 << 10.5 << false;
    QTest::newRow("8_1A II past the right") << "8_1A" << 8.5 << 8.5 << false;
    QTest::newRow("8_1B III past the top") << "8_1B" << 8.25 << 11.0 << false;
    QTest::newRow("8_1B I past the right") << "8_1B" << 9.0 << 3.0 << false;
}

void TestTaskPictures::graphLines() {
    QFETCH(QString, name);
    QFETCH(double, volts);
    QFETCH(double, amperes);
    QFETCH(bool, onLine);
    const QImage& p = TaskPicture(name);
    // Amperes count upwards from row 252. 4 V and 8 A give x = 24 + 96 = 120 and y = 252 - 176 =
    // 76. The table's values all land on whole pixels, so the conversion to int cuts nothing off.
    const int x = 24 + int(volts * 24), y = 252 - int(amperes * 22);
    if (!onLine) {
        QVERIFY(IsWhite(p, x, y));
        return;
    }
    QVERIFY(IsBlack(p, x, y));
    // Half an ampere above and below lies off every line.
    QVERIFY(!IsBlack(p, x, y - 11) && !IsBlack(p, x, y + 11));
}

// Not a check: all pictures on one sheet, to look at.
void TestTaskPictures::contactSheet() {
    const QStringList names = TaskPictureNames();
    const int columns = 6, cellWidth = 260, cellHeight = 310;
    // Rounds up so that a part-filled last row gets its space: 21 names in 6 columns give 26 / 6 =
    // 4 rows.
    const int rows = (names.size() + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_RGB32);
    sheet.fill(qRgb(230, 230, 230));
    for (int k = 0; k < names.size(); ++k) {
        // The margin of 8 leaves room for the largest picture, 244 x 280: it ends at column 252 of
        // 260, and its name, 6 below and 10 high, at row 304 of 310. A larger picture needs a
        // larger cell.
        const QPoint cell((k % columns) * cellWidth + 8, (k / columns) * cellHeight + 8);
        // Converted so that pictures with different palettes can be copied onto one sheet; the
        // cached original stays as it was.
        const QImage picture = TaskPicture(names[k]).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                sheet.setPixel(cell + QPoint(x, y), picture.pixel(x, y));
            }
        }
        WriteName(sheet, cell + QPoint(0, picture.height() + 6), names[k]);
    }
    const QDir dir(QCoreApplication::applicationDirPath());
    QVERIFY(sheet.save(dir.filePath("task_pictures.png")));
    // The default scaling is the fast one without smoothing, so each pixel becomes a sharp 2 x 2
    // block.
    QVERIFY(sheet.scaled(sheet.size() * 2).save(dir.filePath("task_pictures_2x.png")));
}

// Creates a QCoreApplication without a GUI, which is enough for QImage; widgets or QPixmap could
// not be used in this program.
QTEST_GUILESS_MAIN(TestTaskPictures)
#include "test_task_pictures.moc"
