#include "resources/task_pictures.h"

#include <QHash>

// Placeholder artwork of the right sizes until the pictures are painted.
namespace {

struct TPictureSize {
    const char16_t* name;
    int width;
    int height;
};

constexpr TPictureSize kSizes[] = {
    {u"1_1L", 90, 100},  {u"1_1R", 90, 100},  {u"1_2L", 180, 160}, {u"1_2R", 180, 160},
    {u"2_1A", 180, 90},  {u"2_1B", 180, 90},  {u"2_1C", 180, 90},  {u"2_1D", 180, 90},
    {u"2_1E", 180, 90},  {u"3_1A", 180, 90},  {u"3_1V", 180, 90},  {u"3_2A", 230, 200},
    {u"3_2B", 230, 200}, {u"3_2C", 230, 200}, {u"3_2D", 230, 200}, {u"4_1A", 230, 200},
    {u"4_1B", 230, 200}, {u"4_1C", 230, 200}, {u"4_1D", 230, 200}, {u"8_1A", 244, 280},
    {u"8_1B", 244, 280},
};

const QHash<QString, QImage>& Pictures() {
    static const QHash<QString, QImage> pictures = [] {
        QHash<QString, QImage> all;
        for (const TPictureSize& s : kSizes) {
            QImage image(s.width, s.height, QImage::Format_Mono);
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            image.fill(0);
            all.insert(QString::fromUtf16(s.name), image);
        }
        return all;
    }();
    return pictures;
}

}  // namespace

const QImage& TaskPicture(QStringView name) {
    static const QImage none;
    const auto it = Pictures().constFind(name.toString());
    return it == Pictures().constEnd() ? none : *it;
}

const QStringList& TaskPictureNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const TPictureSize& s : kSizes) list.append(QString::fromUtf16(s.name));
        return list;
    }();
    return names;
}

TMeterScaleGeometry MeterScaleGeometry() {
    return {QPointF(114, 192), 138, 48.5};
}

int ScaleDivisionsPerHalf(QStringView name) {
    if (name == u"3_2A") return 4;
    if (name == u"3_2B") return 6;
    if (name == u"3_2C") return 2;
    if (name == u"3_2D") return 3;
    return 0;
}
