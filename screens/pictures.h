#pragma once

// Pictures the screens read from the working directory: the title screen's background and the
// test screen's start pictures.

#include <QImage>
#include <QSize>
#include <QString>

// Reads a picture file of the working directory; only its top left `keep` part, all a screen
// ever shows of it, is kept. A file that cannot be read, or whose picture would take more than
// 256 MB, gives a null image; rows a short file lacks are white.
QImage ReadPictureFile(const QString& path, QSize keep);
