#pragma once
// Whether a screenshot shows the title screen over the whole display.
//
// The frame runs along all four edges: outline k lies at row k from the top and at row H - k from
// the bottom (column k and W - k at the sides), so the edges of the display mirror each other for
// the frame's width, and the outlines differ. A panel across the top or bottom breaks that.

#include <QImage>
#include <QString>

inline QString TitleFrameFault(const QImage& shot) {
    using namespace Qt::StringLiterals;
    const int w = shot.width(), h = shot.height();
    for (const int x : {w / 4, w / 2, 3 * w / 4}) {
        for (int k = 1; k <= 51; ++k) {
            if (shot.pixel(x, k) != shot.pixel(x, h - k) ||
                shot.pixel(k, h / 2) != shot.pixel(w - k, h / 2))
                return u"outline %1 differs at its edges near x %2"_s.arg(k).arg(x);
        }
        if (shot.pixel(x, 1) == shot.pixel(x, 25)) return u"no frame at the top"_s;
    }
    return {};
}
