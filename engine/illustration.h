#pragma once

#include <QImage>
#include <QPoint>

// Clears the illustration for a new picture: the area 250 x 400 from the top-left corner is
// filled white and outlined with a 1-pixel black line (right edge on column 249, bottom edge on
// row 399). Only what lies inside the canvas shows; rows from 400 down keep what they had.
void ClearIllustration(QImage& canvas);

// Draws a picture unscaled with its top-left corner at `at`, over what the canvas shows.
void DrawPicture(QImage& canvas, const QImage& picture, QPoint at);
