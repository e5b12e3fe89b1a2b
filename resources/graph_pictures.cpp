#include <QPolygonF>
#include <QString>
#include <algorithm>

#include "resources/picture_painters.h"
#include "resources/pixel_canvas.h"

// Current against voltage: the current axis upwards, the voltage axis to the right, a grey grid
// of 1 V by 1 A and three black lines from the origin that stop at the grid's edge.

namespace {

constexpr int kOriginX = 24;
constexpr int kOriginY = 252;
constexpr int kPixelsPerVolt = 24;
constexpr int kPixelsPerAmpere = 22;
constexpr int kVolts = 8;       // the grid's width
constexpr int kAmperes = 10;    // and height
constexpr int kLabelRow = 265;  // the middle row of the numbers under the voltage axis

int XOfVolts(double volts) {
    return kOriginX + static_cast<int>(volts * kPixelsPerVolt);
}

int YOfAmperes(double amperes) {
    return kOriginY - static_cast<int>(amperes * kPixelsPerAmpere);
}

void DrawGrid(TPixelCanvas& canvas) {
    for (int v = 1; v <= kVolts; ++v) {
        canvas.VLine(XOfVolts(v), YOfAmperes(kAmperes), kOriginY, EInk::Grey);
    }
    for (int a = 1; a <= kAmperes; ++a) {
        canvas.HLine(YOfAmperes(a), kOriginX, XOfVolts(kVolts), EInk::Grey);
    }
}

// Axes 2 pixels wide on the lower left of the grid's edge, with filled arrowheads.
void DrawAxes(TPixelCanvas& canvas) {
    const int width = canvas.Width();
    canvas.FillBox(kOriginX - 1, 14, kOriginX, kOriginY + 1);
    canvas.FillBox(kOriginX - 1, kOriginY, width - 12, kOriginY + 1);
    const double axisX = kOriginX - 0.5;
    const double axisY = kOriginY + 0.5;
    canvas.FillPolygon(QPolygonF({{axisX, 2}, {axisX - 5, 17}, {axisX + 5, 17}}));
    canvas.FillPolygon(
        QPolygonF({{width - 1.0, axisY}, {width - 16.0, axisY - 5}, {width - 16.0, axisY + 5}}));

    StrokeFont::DrawTextCentred(canvas, {kOriginX + 20, 9}, u"I,A");
    StrokeFont::DrawTextCentred(canvas, {width - 19.0, kLabelRow}, u"U,\u0412");
    StrokeFont::DrawTextCentred(canvas, {kOriginX - 9, kLabelRow}, u"0");
    for (const int a : {2, 4, 6, 8}) {
        StrokeFont::DrawTextCentred(canvas, {kOriginX - 9, YOfAmperes(a) + 0.0},
                                    QString::number(a));
    }
    for (const int v : {2, 4, 6}) {
        StrokeFont::DrawTextCentred(canvas, {XOfVolts(v) + 0.0, kLabelRow}, QString::number(v));
    }
}

// The line of `amperesPerVolt` from the origin to the grid's top or right edge, with its numeral
// just past the end, outside the grid.
void DrawConductor(TPixelCanvas& canvas, double amperesPerVolt, int numeral) {
    const double volts = std::min<double>(kVolts, kAmperes / amperesPerVolt);
    const double amperes = volts * amperesPerVolt;
    const QPointF origin(kOriginX, kOriginY);
    const QPointF end(kOriginX + volts * kPixelsPerVolt, kOriginY - amperes * kPixelsPerAmpere);
    canvas.Line(origin, end, 2);
    const bool endsOnTop = volts < kVolts;
    const QPointF label = endsOnTop ? end + QPointF(0, -11) : end + QPointF(13, 0);
    StrokeFont::DrawRomanNumeral(canvas, label, numeral, 1);
}

}  // namespace

QImage PaintCurrentVoltageGraphs(const std::array<double, 3>& amperesPerVolt) {
    TPixelCanvas canvas(244, 280);
    DrawGrid(canvas);
    DrawAxes(canvas);
    for (int k = 0; k < 3; ++k) DrawConductor(canvas, amperesPerVolt[k], k + 1);
    return canvas.ToVga16();
}
