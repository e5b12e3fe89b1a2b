#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QStringView>

// The task pictures are painted pixel by pixel rather than through QPainter and system fonts, so
// that they come out the same on every machine and can be painted without a QGuiApplication.
//
// Coordinates are pixel coordinates with the centre of pixel (x, y) at the point (x, y). A pixel is
// inked when its centre lies inside the shape, so a shape's pixels follow from its geometry alone.

// The four shades the pictures use; black on white everywhere, grey and silver in the graphs.
enum class EInk : uchar { Black = 0, Grey = 128, Silver = 192, White = 255 };

class TPixelCanvas {
  public:
    TPixelCanvas(int width, int height);

    int Width() const { return shades_.width(); }
    int Height() const { return shades_.height(); }
    EInk At(int x, int y) const;

    // The pixels x0..x1, y0..y1, ends included.
    void FillBox(int x0, int y0, int x1, int y1, EInk ink = EInk::Black);
    void HLine(int y, int x0, int x1, EInk ink = EInk::Black);
    void VLine(int x, int y0, int y1, EInk ink = EInk::Black);
    // The outline of the box x0..x1, y0..y1 drawn inside it with sides `side` pixels wide; what
    // lay inside (a wire running through) is cleared.
    void FrameBox(int x0, int y0, int x1, int y1, int side, EInk ink = EInk::Black);

    // The pixels within width / 2 of the segment a-b.
    void Line(QPointF a, QPointF b, double width, EInk ink = EInk::Black);
    // The pixels whose distance from `centre` lies in [radius - width / 2, radius + width / 2),
    // between the directions `fromDegrees` and `toDegrees` measured clockwise from straight up
    // (so 90 is to the right); the arc runs clockwise from the first to the second.
    void Arc(QPointF centre, double radius, double fromDegrees, double toDegrees, double width,
             EInk ink = EInk::Black);
    void Ring(QPointF centre, double radius, double width, EInk ink = EInk::Black);
    // An upright ellipse with the half axes rx and ry, its outline `width` pixels wide.
    void EllipseRing(QPointF centre, double rx, double ry, double width, EInk ink = EInk::Black);
    void Disc(QPointF centre, double radius, EInk ink = EInk::Black);
    void FillPolygon(const QPolygonF& polygon, EInk ink = EInk::Black);
    // A small oblique cross (x) with arms reaching `arm` pixels from the centre along each axis.
    void ObliqueCross(QPoint centre, int arm, EInk ink = EInk::Black);

    // 1 bit per pixel, colour 0 white and 1 black; every pixel that is not white becomes black.
    QImage ToMono() const;
    // 8 bits per pixel over the 16 standard VGA colours; the four shades map to their own entries.
    QImage ToVga16() const;

  private:
    template <typename Inside>
    void Paint(QRectF bounds, EInk ink, Inside inside);

    QImage shades_;  // Grayscale8, one EInk value per pixel
};

// A small stroke font of the letters and digits the pictures carry: capitals and digits 14 pixels
// high drawn with 2-pixel strokes, 2 pixels apart. Characters it does not know are skipped.
namespace StrokeFont {

constexpr int kHeight = 14;

int TextWidth(QStringView text);
// The text with the top-left corner of its first character at (x, y).
void DrawText(TPixelCanvas& canvas, int x, int y, QStringView text, EInk ink = EInk::Black);
// The text centred on the point (cx, cy), clearing a white margin of `pad` pixels behind it.
void DrawTextCentred(TPixelCanvas& canvas, QPointF centre, QStringView text, int pad = 0,
                     EInk ink = EInk::Black);
// A Roman numeral 1 to 3 as upright bars joined by a top and a bottom bar, centred like
// DrawTextCentred; it cannot be taken for a one or an eleven.
void DrawRomanNumeral(TPixelCanvas& canvas, QPointF centre, int value, int pad = 0,
                      EInk ink = EInk::Black);

}  // namespace StrokeFont
