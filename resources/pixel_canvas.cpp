/*
 * Paints shapes on a greyscale raster by testing pixel centres against geometry, then converts the
 * raster to indexed images. Drawing calls end in Paint, which walks a clipped bounding box and
 * overwrites the pixels a predicate accepts; nothing is blended, so the order of calls decides
 * what shows. The stroke font sits on top: text is measured, placed and broken into glyph pieces,
 * which return to the canvas as lines and arcs. The two conversions only read the raster, so
 * drawing may go on after them.
 */
#include "resources/pixel_canvas.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Projects p on the line through a and b and clamps the position t to the segment. For a = (0, 0),
// b = (10, 0), p = (13, 4), t = 1.3 becomes 1 and the result is 5, the distance to b. Strokes
// built on this get round ends.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // Coinciding ends would divide by zero below; the segment counts as a point, so Line draws a
    // dot.
    if (length2 == 0) return Distance(p, a);
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    return Distance(p, a + t * ab);
}

// The direction from `centre` to `p` in degrees clockwise from straight up, in [from, from + 360).
double CompassDegrees(QPointF centre, QPointF p, double from) {
    // Taking dx first and the negated dy second turns atan2's angle into a compass one, as rows
    // grow downwards. Straight up gives 0; with `from` 270 it becomes 360, which lets an arc from
    // 270 to 450 pass over the top without a break.
    double degrees = std::atan2(p.x() - centre.x(), centre.y() - p.y()) * 180 / std::numbers::pi;
    while (degrees < from) degrees += 360;
    while (degrees >= from + 360) degrees -= 360;
    return degrees;
}

}  // namespace

TPixelCanvas::TPixelCanvas(int width, int height)
    : shades_(width, height, QImage::Format_Grayscale8) {
    // The cast picks the overload of fill that takes a raw pixel value. A new QImage is
    // uninitialised, so this also ensures that the raster holds nothing but EInk values.
    shades_.fill(static_cast<uint>(EInk::White));
}

// Does no range check: x and y must lie inside the canvas.
EInk TPixelCanvas::At(int x, int y) const {
    return static_cast<EInk>(shades_.constScanLine(y)[x]);
}

template <typename Inside>
void TPixelCanvas::Paint(QRectF bounds, EInk ink, Inside inside) {
    // Bounds are rounded outwards, so they may be loose but must not be too small: a pixel outside
    // them is never tested. Clipping lets shapes overhang the canvas, and one wholly outside
    // leaves an empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.left())));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.top())));
    const int x1 = std::min(Width() - 1, static_cast<int>(std::ceil(bounds.right())));
    const int y1 = std::min(Height() - 1, static_cast<int>(std::ceil(bounds.bottom())));
    for (int y = y0; y <= y1; ++y) {
        uchar* row = shades_.scanLine(y);
        for (int x = x0; x <= x1; ++x) {
            if (inside(QPointF(x, y))) row[x] = static_cast<uchar>(ink);
        }
    }
}

// Needs x0 <= x1 and y0 <= y1; reversed ends paint nothing, which is why HLine and VLine sort
// theirs.
void TPixelCanvas::FillBox(int x0, int y0, int x1, int y1, EInk ink) {
    Paint(QRectF(QPointF(x0, y0), QPointF(x1, y1)), ink, [](QPointF) { return true; });
}

void TPixelCanvas::HLine(int y, int x0, int x1, EInk ink) {
    FillBox(std::min(x0, x1), y, std::max(x0, x1), y, ink);
}

void TPixelCanvas::VLine(int x, int y0, int y1, EInk ink) {
    FillBox(x, std::min(y0, y1), x, std::max(y0, y1), ink);
}

void TPixelCanvas::FrameBox(int x0, int y0, int x1, int y1, int side, EInk ink) {
    // Clearing comes first, since it covers the whole box and would wipe out the sides. With rows
    // 34 to 53 and `side` 2, the sides then take rows 34-35 and 52-53.
    FillBox(x0, y0, x1, y1, EInk::White);
    FillBox(x0, y0, x1, y0 + side - 1, ink);
    FillBox(x0, y1 - side + 1, x1, y1, ink);
    FillBox(x0, y0, x0 + side - 1, y1, ink);
    FillBox(x1 - side + 1, y0, x1, y1, ink);
}

void TPixelCanvas::Line(QPointF a, QPointF b, double width, EInk ink) {
    const double half = width / 2;
    // The ends may come in either order, so the rectangle is normalised before it grows by half
    // the width; otherwise a negative size would give empty bounds.
    const QRectF bounds = QRectF(a, b).normalized().adjusted(-half, -half, half, half);
    // The edge counts as inside, and 1e-9 absorbs rounding. A width of 2 covers two rows when the
    // line runs midway between them, but three when it runs along pixel centres.
    Paint(bounds, ink, [&](QPointF p) { return DistanceToSegment(p, a, b) <= half + 1e-9; });
}

void TPixelCanvas::Arc(QPointF centre, double radius, double fromDegrees, double toDegrees,
                       double width, EInk ink) {
    const double inner = radius - width / 2;
    const double outer = radius + width / 2;
    const QRectF bounds(centre - QPointF(outer, outer), centre + QPointF(outer, outer));
    Paint(bounds, ink, [&](QPointF p) {
        const double d = Distance(p, centre);
        // The half-open range keeps the width exact: radius 18 and width 2 accept distances 17 and
        // 18 along an axis but not 19. The tolerance shifts both limits the same way.
        if (d < inner - 1e-9 || d >= outer - 1e-9) return false;
        return CompassDegrees(centre, p, fromDegrees) <= toDegrees;
    });
}

void TPixelCanvas::Ring(QPointF centre, double radius, double width, EInk ink) {
    Arc(centre, radius, 0, 360, width, ink);
}

void TPixelCanvas::EllipseRing(QPointF centre, double rx, double ry, double width, EInk ink) {
    const double half = width / 2;
    const QRectF bounds(centre - QPointF(rx + half, ry + half),
                        centre + QPointF(rx + half, ry + half));
    Paint(bounds, ink, [&](QPointF p) {
        // The level of f = |(dx / rx, dy / ry)| divided by its gradient: the distance to the
        // outline, near enough for an ellipse that is almost a circle.
        const double dx = p.x() - centre.x();
        const double dy = p.y() - centre.y();
        const double f = std::hypot(dx / rx, dy / ry);
        // The centre has no gradient, and dividing by f would fail there.
        if (f == 0) return false;
        const double gradient = std::hypot(dx / (rx * rx), dy / (ry * ry)) / f;
        // For a circle of radius r the gradient is 1 / r, so this is exactly the distance from the
        // centre minus r: negative inside, positive outside.
        const double d = (f - 1) / gradient;
        return d >= -half - 1e-9 && d < half - 1e-9;
    });
}

void TPixelCanvas::Disc(QPointF centre, double radius, EInk ink) {
    const QRectF bounds(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    Paint(bounds, ink, [&](QPointF p) { return Distance(p, centre) <= radius + 1e-9; });
}

void TPixelCanvas::FillPolygon(const QPolygonF& polygon, EInk ink) {
    Paint(polygon.boundingRect(), ink,
          [&](QPointF p) { return polygon.containsPoint(p, Qt::OddEvenFill); });
}

void TPixelCanvas::ObliqueCross(QPoint centre, int arm, EInk ink) {
    const QPointF c(centre);
    // At width 1 a diagonal takes just its own pixels, as the neighbours lie about 0.71 away,
    // beyond the 0.5 allowed. Arm 3 thus gives 7 x 7 pixels.
    Line(c + QPointF(-arm, -arm), c + QPointF(arm, arm), 1, ink);
    Line(c + QPointF(-arm, arm), c + QPointF(arm, -arm), 1, ink);
}

QImage TPixelCanvas::ToMono() const {
    QImage mono(shades_.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < Height(); ++y) {
        // Mono packs eight pixels in a byte, so setPixel places the colour index instead of a
        // direct write to the row.
        for (int x = 0; x < Width(); ++x) mono.setPixel(x, y, At(x, y) == EInk::White ? 0 : 1);
    }
    return mono;
}

QImage TPixelCanvas::ToVga16() const {
    QImage indexed(shades_.size(), QImage::Format_Indexed8);
    // The order matters: the switch below writes positions in this table, 7 for the 192 grey and 8
    // for the 128 one.
    indexed.setColorTable({
        qRgb(0, 0, 0),
        qRgb(128, 0, 0),
        qRgb(0, 128, 0),
        qRgb(128, 128, 0),
        qRgb(0, 0, 128),
        qRgb(128, 0, 128),
        qRgb(0, 128, 128),
        qRgb(192, 192, 192),
        qRgb(128, 128, 128),
        qRgb(255, 0, 0),
        qRgb(0, 255, 0),
        qRgb(255, 255, 0),
        qRgb(0, 0, 255),
        qRgb(255, 0, 255),
        qRgb(0, 255, 255),
        qRgb(255, 255, 255),
    });
    for (int y = 0; y < Height(); ++y) {
        uchar* row = indexed.scanLine(y);
        for (int x = 0; x < Width(); ++x) {
            // No default is needed while the raster holds only these four shades; a new EInk value
            // needs its own case, or its pixels stay unset.
            switch (At(x, y)) {
                case EInk::Black:
                    row[x] = 0;
                    break;
                case EInk::Silver:
                    row[x] = 7;
                    break;
                case EInk::Grey:
                    row[x] = 8;
                    break;
                case EInk::White:
                    row[x] = 15;
                    break;
            }
        }
    }
    return indexed;
}

// The stroke font. Each glyph is drawn in its own box, `width` by 14, with the pixel (u, v) of the
// box covering the square from (u, v) to (u + 1, v + 1); strokes lie on whole numbers, so a
// 2-pixel stroke covers exactly two rows or columns. Stroke centre lines keep 1 unit inside the
// box.
namespace StrokeFont {
namespace {

constexpr double kStroke = 2;
constexpr int kSpacing = 2;

// One stroke of a glyph in box units. The fields change meaning with `arc`, so pieces are best
// made through Seg, Arc and Circle.
struct TPiece {
    // A segment (x0, y0)-(x1, y1), or with `arc` set an arc of centre (x0, y0) and radius x1
    // from the direction y1 clockwise to the direction `to` (degrees, 0 straight up).
    bool arc;
    double x0, y0, x1, y1, to;
};

TPiece Seg(double x0, double y0, double x1, double y1) {
    return {false, x0, y0, x1, y1, 0};
}

TPiece Arc(double cx, double cy, double r, double from, double to) {
    return {true, cx, cy, r, from, to};
}

TPiece Circle(double cx, double cy, double r) {
    return Arc(cx, cy, r, 0, 360);
}

struct TGlyph {
    int width = 0;
    QList<TPiece> pieces;
};

// Built on first use and never changed afterwards, so the pointers GlyphOf hands out stay valid.
// Arcs may end past 360: the top of the 0 runs from 270 to 450, left over the top to right. The
// comma reaches below the 14-row box.
const QHash<QChar, TGlyph>& Glyphs() {
    static const QHash<QChar, TGlyph> glyphs = {
        {u'0',
         {8, {Seg(1, 4, 1, 10), Seg(7, 4, 7, 10), Arc(4, 4, 3, 270, 450), Arc(4, 10, 3, 90, 270)}}},
        {u'1', {8, {Seg(5, 1, 5, 13), Seg(5, 1, 1.5, 4.5)}}},
        {u'2', {8, {Arc(4, 4.2, 3.2, 280, 480), Seg(6.8, 5.8, 1, 13), Seg(1, 13, 7, 13)}}},
        {u'3', {8, {Arc(4, 4, 3, 290, 540), Arc(4, 10, 3, 0, 250)}}},
        {u'4', {8, {Seg(5, 13, 5, 1), Seg(5, 1, 1, 10), Seg(1, 10, 7, 10)}}},
        {u'6', {8, {Seg(1, 4, 1, 10), Arc(4, 4, 3, 270, 420), Circle(4, 10, 3)}}},
        {u'8', {8, {Circle(4, 4, 3), Circle(4, 10, 3)}}},
        {u'A', {10, {Seg(1, 13, 5, 1), Seg(5, 1, 9, 13), Seg(2.4, 9, 7.6, 9)}}},
        {u'B',
         {8,
          {Seg(1, 1, 1, 13), Seg(1, 1, 4, 1), Arc(4, 4, 3, 0, 180), Seg(4, 7, 1, 7),
           Arc(4, 10, 3, 0, 180), Seg(4, 13, 1, 13)}}},
        {u'I', {4, {Seg(2, 1, 2, 13)}}},
        {u'M', {10, {Seg(1, 13, 1, 1), Seg(1, 1, 5, 9), Seg(5, 9, 9, 1), Seg(9, 1, 9, 13)}}},
        {u'R',
         {8,
          {Seg(1, 13, 1, 1), Seg(1, 1, 4, 1), Arc(4, 4, 3, 0, 180), Seg(4, 7, 1, 7),
           Seg(4, 7, 7, 13)}}},
        {u'U', {8, {Seg(1, 1, 1, 10), Arc(4, 10, 3, 90, 270), Seg(7, 10, 7, 1)}}},
        {u'V', {10, {Seg(1, 1, 5, 13), Seg(5, 13, 9, 1)}}},
        {u',', {3, {Seg(2, 11.5, 1, 15)}}},
    };
    return glyphs;
}

// Returns null for a character without a glyph; TextWidth and DrawText must both skip it, or
// centring would drift.
const TGlyph* GlyphOf(QChar c) {
    // The Cyrillic capital Ve of "U,В" has the shape of the Latin B.
    if (c == QChar(0x0412)) c = u'B';
    const auto it = Glyphs().constFind(c);
    return it == Glyphs().constEnd() ? nullptr : &*it;
}

void DrawGlyph(TPixelCanvas& canvas, int x, int y, const TGlyph& glyph, EInk ink) {
    // Box unit (u, v) is the corner of pixel (x + u, y + v), whose centre is half a pixel further.
    const auto at = [&](double u, double v) { return QPointF(x + u - 0.5, y + v - 0.5); };
    for (const TPiece& piece : glyph.pieces) {
        if (piece.arc) {
            canvas.Arc(at(piece.x0, piece.y0), piece.x1, piece.y1, piece.to, kStroke, ink);
        } else {
            canvas.Line(at(piece.x0, piece.y0), at(piece.x1, piece.y1), kStroke, ink);
        }
    }
}

// Halves round away from zero: width 18 centred on 41 gives 32.5, hence column 33, and the text
// fills columns 33 to 50.
QPoint TopLeftForCentre(QPointF centre, int width) {
    // The pixels x .. x + width - 1 have their middle at x + (width - 1) / 2.
    return QPoint(static_cast<int>(std::lround(centre.x() - (width - 1) / 2.0)),
                  static_cast<int>(std::lround(centre.y() - (kHeight - 1) / 2.0)));
}

}  // namespace

int TextWidth(QStringView text) {
    int width = 0;
    for (const QChar c : text) {
        // Spacing goes only between known glyphs: "R1" is 8 + 2 + 8 = 18 wide.
        if (const TGlyph* glyph = GlyphOf(c)) width += (width > 0 ? kSpacing : 0) + glyph->width;
    }
    return width;
}

void DrawText(TPixelCanvas& canvas, int x, int y, QStringView text, EInk ink) {
    for (const QChar c : text) {
        const TGlyph* glyph = GlyphOf(c);
        if (!glyph) continue;
        DrawGlyph(canvas, x, y, *glyph, ink);
        x += glyph->width + kSpacing;
    }
}

void DrawTextCentred(TPixelCanvas& canvas, QPointF centre, QStringView text, int pad, EInk ink) {
    const int width = TextWidth(text);
    const QPoint topLeft = TopLeftForCentre(centre, width);
    // The margin is cleared before the text is drawn, and with `pad` 0 the glyphs go straight over
    // what is there.
    if (pad > 0) {
        canvas.FillBox(topLeft.x() - pad, topLeft.y() - pad, topLeft.x() + width - 1 + pad,
                       topLeft.y() + kHeight - 1 + pad, EInk::White);
    }
    DrawText(canvas, topLeft.x(), topLeft.y(), text, ink);
}

void DrawRomanNumeral(TPixelCanvas& canvas, QPointF centre, int value, int pad, EInk ink) {
    // Bars 2 pixels wide with 3 pixels between them; the top and bottom bars reach 2 pixels past
    // the outer bars.
    const int width = 5 * value + 1;
    const QPoint p = TopLeftForCentre(centre, width);
    if (pad > 0) {
        canvas.FillBox(p.x() - pad, p.y() - pad, p.x() + width - 1 + pad, p.y() + kHeight - 1 + pad,
                       EInk::White);
    }
    canvas.FillBox(p.x(), p.y(), p.x() + width - 1, p.y() + 1, ink);
    canvas.FillBox(p.x(), p.y() + kHeight - 2, p.x() + width - 1, p.y() + kHeight - 1, ink);
    for (int k = 0; k < value; ++k) {
        // For value 3 the bars start at offsets 2, 7 and 12, leaving columns 14 and 15 as the
        // overhang on the right.
        const int bar = p.x() + 2 + 5 * k;
        canvas.FillBox(bar, p.y(), bar + 1, p.y() + kHeight - 1, ink);
    }
}

}  // namespace StrokeFont
