#include <QString>
#include <cmath>
#include <numbers>

#include "resources/picture_painters.h"
#include "resources/pixel_canvas.h"
#include "resources/task_pictures.h"

// The meter scale: an arc with the marks 0, 3 and 6 and short ticks between them. Its centre and
// radius fit the needle that the reading task draws from just above the centre, so that the
// needle's line meets the arc within 2 degrees of the mark it stands for.

namespace {

constexpr double kArcWidth = 2;
constexpr double kTickWidth = 2;
constexpr double kArcFromDegrees = -51;
constexpr double kArcToDegrees = 52;
constexpr double kMiddleTick = 12;
constexpr double kEndTick = 11;  // a pixel shorter than the middle one keeps it inside the picture
constexpr double kShortTick = 7;

QPointF OnCircle(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

// A tick from the middle of the arc outward, `length` pixels beyond the arc's outer edge.
void DrawTick(TPixelCanvas& canvas, double degrees, double length) {
    const TMeterScaleGeometry scale = MeterScaleGeometry();
    canvas.Line(OnCircle(scale.centre, scale.radius, degrees),
                OnCircle(scale.centre, scale.radius + kArcWidth / 2 + length, degrees), kTickWidth);
}

}  // namespace

QImage PaintMeterScale(int divisionsPerHalf) {
    const TMeterScaleGeometry scale = MeterScaleGeometry();
    TPixelCanvas canvas(230, 200);
    canvas.Arc(scale.centre, scale.radius, kArcFromDegrees, kArcToDegrees, kArcWidth);

    DrawTick(canvas, 0, kMiddleTick);
    for (const int side : {-1, 1}) {
        DrawTick(canvas, side * scale.endMarkDegrees, kEndTick);
        for (int k = 1; k < divisionsPerHalf; ++k) {
            DrawTick(canvas, side * scale.endMarkDegrees * k / divisionsPerHalf, kShortTick);
        }
    }

    // 3 above the middle tick; 0 and 6 inside the arc just below its ends.
    const double aboveTick = scale.radius + kArcWidth / 2 + kMiddleTick + 3;
    StrokeFont::DrawTextCentred(
        canvas, {scale.centre.x(), scale.centre.y() - aboveTick - StrokeFont::kHeight / 2.0}, u"3");
    const QPointF leftEnd = OnCircle(scale.centre, scale.radius, -scale.endMarkDegrees);
    const QPointF rightEnd = OnCircle(scale.centre, scale.radius, scale.endMarkDegrees);
    StrokeFont::DrawTextCentred(canvas, leftEnd + QPointF(4, 13), u"0");
    StrokeFont::DrawTextCentred(canvas, rightEnd + QPointF(-4, 13), u"6");
    return canvas.ToMono();
}
