/*
 * Builds the screens' fonts from a family name and a size, and registers with Qt the faces to try
 * when a named family is not installed.
 */
#include "screens/fonts.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

void InstallFontSubstitutes() {
    // Debian's Liberation faces share the metrics of the Windows ones, so texts sized for them
    // keep their lines; Z003 is a chancery script that carries Cyrillic.
    QFont::insertSubstitutions(faces::kSansSerif,
                               QStringList{u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(faces::kTimes,
                               QStringList{u"Liberation Serif"_s, u"DejaVu Serif"_s});
    // Tried in order: the serif faces come last, for a machine with neither chancery face.
    QFont::insertSubstitutions(
        faces::kScript,
        QStringList{u"Z003"_s, u"URW Chancery L"_s, u"Liberation Serif"_s, u"DejaVu Serif"_s});
    // The reverse of the order for kSansSerif: Liberation Sans serves only where DejaVu Sans is
    // missing.
    QFont::insertSubstitutions(faces::kTahoma, QStringList{u"DejaVu Sans"_s, u"Liberation Sans"_s});
    QFont::insertSubstitutions(faces::kCourier,
                               QStringList{u"Liberation Mono"_s, u"DejaVu Sans Mono"_s});
}

namespace {

QFont Styled(QFont font, bool bold, bool underline, bool italic) {
    font.setBold(bold);
    font.setUnderline(underline);
    font.setItalic(italic);
    return font;
}

}  // namespace

// Pixels ignore the screen's resolution; the size must be above zero, or Qt rejects it.
QFont PixelFont(const QString& family, int pixels, bool bold, bool underline, bool italic) {
    QFont font(family);
    font.setPixelSize(pixels);
    return Styled(font, bold, underline, italic);
}

// Points grow with the logical resolution: 12 points at 96 dpi make 12 * 96 / 72 = 16 pixels.
QFont PointFont(const QString& family, int points, bool bold, bool underline, bool italic) {
    QFont font(family);
    font.setPointSize(points);
    return Styled(font, bold, underline, italic);
}
