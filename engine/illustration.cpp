#include "engine/illustration.h"

#include <QPainter>

void ClearIllustration(QImage& canvas) {
    if (canvas.isNull()) return;
    QPainter painter(&canvas);
    painter.fillRect(QRect(0, 0, 250, 400), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, 249, 399));
}

void DrawPicture(QImage& canvas, const QImage& picture, QPoint at) {
    if (canvas.isNull() || picture.isNull()) return;
    QPainter painter(&canvas);
    painter.drawImage(at, picture);
}
