#pragma once

#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QStringView>

// The task pictures, painted by code to the geometry the answers depend on and looked up by name
// ("1_1L", "3_2A", "8_1B", ...). Black line art on white, 1 bit per pixel; the two graph pictures
// use 16 colours (black, grey, silver, white). Painted on first use, on the GUI thread.

// The picture called `name`, or a null image when there is none.
const QImage& TaskPicture(QStringView name);

// The names of all task pictures.
const QStringList& TaskPictureNames();

// The meter scales "3_2A" to "3_2D": where the arc lies in the picture's own pixels, and the
// angles of its marks from the upward vertical (left negative).
struct TMeterScaleGeometry {
    QPointF centre;
    double radius;
    double endMarkDegrees;  // the marks 0 and 6 stand this far left and right of the mark 3
};
TMeterScaleGeometry MeterScaleGeometry();

// Divisions between 0 and 3 (and between 3 and 6) on the scale picture `name`; 0 for others.
int ScaleDivisionsPerHalf(QStringView name);
