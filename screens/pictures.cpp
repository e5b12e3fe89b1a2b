#include "screens/pictures.h"

#include <QImageReader>

namespace {

constexpr qint64 kPictureMemoryLimit = qint64(256) << 20;

qint64 PictureBytes(QSize size, QImage::Format format) {
    const qint64 bitsPerRow = qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    return (bitsPerRow + 31) / 32 * 4 * size.height();
}

}  // namespace

QImage ReadPictureFile(const QString& path, QSize keep) {
    QImageReader reader(path);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid) return {};
    if (PictureBytes(size, format) > kPictureMemoryLimit) return {};
    // Given an image of its size and format, the reader fills it instead of allocating one under
    // its own limit, which counts four bytes a pixel even for a 1-bit picture.
    QImage image(size, format);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    if (!reader.read(&image)) return {};
    if (keep.isEmpty() || (image.width() <= keep.width() && image.height() <= keep.height()))
        return image;
    return image.copy(QRect(QPoint(0, 0), image.size().boundedTo(keep)));
}
