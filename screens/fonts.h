#pragma once

#include <QFont>
#include <QString>

// The typefaces the screens name. Where a machine lacks one, the substitutes installed by
// InstallFontSubstitutes take its place (metric-compatible faces first).
namespace faces {
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kScript = QStringLiteral("Monotype Corsiva");
inline const QString kTahoma = QStringLiteral("Tahoma");
inline const QString kCourier = QStringLiteral("Courier New");
}  // namespace faces

void InstallFontSubstitutes();

// A font of the family with a size in pixels or in points.
QFont PixelFont(const QString& family, int pixels, bool bold = false, bool underline = false,
                bool italic = false);
QFont PointFont(const QString& family, int points, bool bold = false, bool underline = false,
                bool italic = false);
