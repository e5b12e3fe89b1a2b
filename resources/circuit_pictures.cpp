#include <QRect>
#include <QString>
#include <numbers>

#include "resources/picture_painters.h"
#include "resources/pixel_canvas.h"

// The circuit pictures and the symbols of their elements. Wires are 1 pixel wide and run through
// each element up to its body; elements clear the wire inside them before drawing themselves.

namespace {

constexpr double kRingWidth = 2;
constexpr int kCrossArm = 3;  // the small oblique crosses are 7 x 7 pixels

// Thin plate 72 rows from 36 above the wire, thick plate 45 rows from 23 above it.
constexpr int kThinAbove = 36;
constexpr int kThinBelow = 35;
constexpr int kThickAbove = 23;
constexpr int kThickBelow = 21;

}  // namespace

void DrawCell(TPixelCanvas& canvas, int firstColumn, int wireRow, bool positiveLeft) {
    const int thin = positiveLeft ? firstColumn : firstColumn + 14;
    const int thick = positiveLeft ? firstColumn + 12 : firstColumn;
    const int gapFrom = positiveLeft ? thin + 2 : thick + 4;
    canvas.HLine(wireRow, gapFrom, gapFrom + 9, EInk::White);
    canvas.FillBox(thin, wireRow - kThinAbove, thin + 1, wireRow + kThinBelow);
    canvas.FillBox(thick, wireRow - kThickAbove, thick + 3, wireRow + kThickBelow);
}

void DrawMeter(TPixelCanvas& canvas, QPointF centre, double radius, QChar letter) {
    canvas.Disc(centre, radius, EInk::White);
    canvas.Ring(centre, radius, kRingWidth);
    StrokeFont::DrawTextCentred(canvas, centre, QString(letter));
}

QImage PaintCellSymbol(bool positiveLeft) {
    TPixelCanvas canvas(90, 100);
    const int row = 51;
    canvas.HLine(row, 6, 82);
    DrawCell(canvas, 37, row, positiveLeft);
    canvas.ObliqueCross({6, row}, kCrossArm);
    canvas.ObliqueCross({82, row}, kCrossArm);
    return canvas.ToMono();
}

namespace {

// A rectangle of 1-pixel wires through the corners of `wires`, with the cell in its top wire from
// column `cellColumn` and a small cross on the top wire at each of the two columns given.
void DrawCellLoop(TPixelCanvas& canvas, QRect wires, int cellColumn, bool positiveLeft,
                  int leftCross, int rightCross) {
    canvas.HLine(wires.top(), wires.left(), wires.right());
    canvas.HLine(wires.bottom(), wires.left(), wires.right());
    canvas.VLine(wires.left(), wires.top(), wires.bottom());
    canvas.VLine(wires.right(), wires.top(), wires.bottom());
    DrawCell(canvas, cellColumn, wires.top(), positiveLeft);
    canvas.ObliqueCross({leftCross, wires.top()}, kCrossArm);
    canvas.ObliqueCross({rightCross, wires.top()}, kCrossArm);
}

}  // namespace

QImage PaintThreeResistorCircuit(bool positiveLeft) {
    TPixelCanvas canvas(180, 160);
    DrawCellLoop(canvas, QRect(QPoint(18, 41), QPoint(160, 145)), positiveLeft ? 86 : 85,
                 positiveLeft, 55, 131);

    canvas.FrameBox(8, 70, 27, 130, 2);
    canvas.FrameBox(57, 135, 118, 154, 2);
    canvas.FrameBox(151, 70, 170, 130, 2);
    StrokeFont::DrawTextCentred(canvas, {41, 100}, u"R1");
    StrokeFont::DrawTextCentred(canvas, {87.5, 124}, u"R2");
    StrokeFont::DrawTextCentred(canvas, {137, 100}, u"R3");
    return canvas.ToMono();
}

// The five element symbols share a 1-pixel lead on row 44 from column 37 to column 139.
namespace {

constexpr int kLeadRow = 44;

TPixelCanvas SymbolCanvas() {
    return TPixelCanvas(180, 90);
}

}  // namespace

QImage PaintResistorSymbol() {
    TPixelCanvas canvas = SymbolCanvas();
    canvas.HLine(kLeadRow, 37, 139);
    canvas.FrameBox(57, 34, 117, 53, 2);
    return canvas.ToMono();
}

QImage PaintLampSymbol() {
    TPixelCanvas canvas = SymbolCanvas();
    const QPointF centre(85, kLeadRow);
    const double radius = 20;
    canvas.HLine(kLeadRow, 37, 139);
    canvas.Disc(centre, radius, EInk::White);
    canvas.Ring(centre, radius, kRingWidth);
    // The cross runs from the ring's inner edge to its inner edge.
    const double reach = (radius - kRingWidth / 2) / std::numbers::sqrt2;
    canvas.Line(centre + QPointF(-reach, -reach), centre + QPointF(reach, reach), 1.5);
    canvas.Line(centre + QPointF(-reach, reach), centre + QPointF(reach, -reach), 1.5);
    return canvas.ToMono();
}

QImage PaintBellSymbol() {
    TPixelCanvas canvas = SymbolCanvas();
    // The lead stops at the legs: the bell closes the circuit, not a wire between its legs.
    canvas.HLine(kLeadRow, 37, 78);
    canvas.HLine(kLeadRow, 94, 139);
    canvas.FillBox(77, 28, 78, kLeadRow);
    canvas.FillBox(94, 28, 95, kLeadRow);
    canvas.FillBox(73, 26, 99, 27);
    // The dome stands on the bar's top row; its outer edge reaches row 15.
    canvas.Arc({86.5, 26}, 10.9, 270, 450, kRingWidth);
    return canvas.ToMono();
}

QImage PaintMotorSymbol() {
    TPixelCanvas canvas = SymbolCanvas();
    canvas.HLine(kLeadRow, 37, 56);
    canvas.HLine(kLeadRow, 118, 139);
    // The outline fills the box x 64-110, y 18-69 exactly, so it is a shade taller than wide.
    canvas.EllipseRing({87, 43.5}, 22.5, 25, kRingWidth);
    canvas.FillBox(56, 26, 64, 62);
    canvas.FillBox(110, 26, 118, 62);
    StrokeFont::DrawTextCentred(canvas, {87, 43.5}, u"M");
    return canvas.ToMono();
}

QImage PaintSourceSymbol() {
    TPixelCanvas canvas = SymbolCanvas();
    canvas.HLine(kLeadRow, 49, 125);
    DrawCell(canvas, 80, kLeadRow, true);
    canvas.ObliqueCross({49, kLeadRow}, kCrossArm);
    canvas.ObliqueCross({125, kLeadRow}, kCrossArm);
    return canvas.ToMono();
}

QImage PaintMeterSymbol(QChar letter) {
    TPixelCanvas canvas = SymbolCanvas();
    canvas.FillBox(14, 44, 165, 45);
    DrawMeter(canvas, {85, 44.5}, 28, letter);
    return canvas.ToMono();
}

QImage PaintMeasuringCircuit(bool positiveLeft, bool ammeterLeft, int ammeterCentreY) {
    TPixelCanvas canvas(230, 200);
    const int top = 41, left = 27, right = 195, bottom = 160;
    DrawCellLoop(canvas, QRect(QPoint(left, top), QPoint(right, bottom)), positiveLeft ? 103 : 104,
                 positiveLeft, 72, 149);

    canvas.FrameBox(72, 148, 143, 172, 2);
    DrawMeter(canvas, QPointF(ammeterLeft ? left : right, ammeterCentreY), 18, u'A');

    // The voltmeter across the resistor, joined to the bottom wire either side of it.
    const int voltmeterRow = 107;
    canvas.HLine(voltmeterRow, 59, 165);
    canvas.VLine(59, voltmeterRow, bottom);
    canvas.VLine(165, voltmeterRow, bottom);
    DrawMeter(canvas, QPointF(108, voltmeterRow), 18, u'V');
    canvas.Disc(QPointF(59, bottom), 2.5);
    canvas.Disc(QPointF(165, bottom), 2.5);
    return canvas.ToMono();
}
