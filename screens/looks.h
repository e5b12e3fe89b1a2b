#pragma once

#include <QColor>
#include <QFont>
#include <QString>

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

void SetTextColour(QWidget* widget, const QColor& colour);
// Fills the widget's background with the colour, which also makes it opaque.
void SetBackground(QWidget* widget, const QColor& colour);

// A label with its control name, text, font and text colour.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const QColor& colour = Qt::black);

// The program keeps CR between the lines of a text; a label breaks lines at LF.
QString DisplayLines(QString text);
