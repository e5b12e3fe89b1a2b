#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFontMetrics;
class QLabel;
class QWidget;

// The named colours of the screens, from the standard sixteen-colour palette.
inline const QColor kNavy(0, 0, 128);
inline const QColor kBlue(0, 0, 255);
inline const QColor kAqua(0, 255, 255);
inline const QColor kLime(0, 255, 0);
inline const QColor kGreen(0, 128, 0);
inline const QColor kYellow(255, 255, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kGrey(128, 128, 128);
inline const QColor kSilver(192, 192, 192);

// Text on a disabled control: grey, yet at least 4.5 : 1 against the window, button and field
// colours it stands on, so that the seconds left and the score stay readable.
inline const QColor kDisabledText(96, 96, 96);

// The style and palette of every screen, for the whole program; each screen calls it when it is
// created, and it acts only once.
//  - The keyboard focus is drawn on the control that has it from the first key on. The platform
//    style draws it only once a Tab has been pressed in the window, but the pupil is taught
//    Enter and the digit keys.
//  - Disabled texts are drawn in kDisabledText.
void InstallScreenLooks();

void SetTextColour(QWidget* widget, const QColor& colour);
// Fills the widget's background with the colour, which also makes it opaque.
void SetBackground(QWidget* widget, const QColor& colour);

// A label with its control name, text, font and text colour.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const QColor& colour = Qt::black);

// The program keeps CR between the lines of a text; a label breaks lines at LF.
QString DisplayLines(QString text);

// A line cut to `width` pixels of the font, for a label that must keep its lines. A pupil text,
// "name (class)", keeps its class whole and loses the end of its name to "…"; any other line loses
// its end. A line that fits is returned as it is.
QString ElidedLine(const QString& line, const QFontMetrics& metrics, int width);

// Shows the lines (separated by CR, LF or CR LF) in the label, each cut to the label's width as
// ElidedLine does; when a line is cut, the whole text is the label's tooltip.
void SetElidedLines(QLabel* label, const QString& text);
