#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

// Numbers as the pupil sees and types them.

// The decimal separator of the locale (QLocale's default, which tests can fix).
QChar DecimalSeparator();

// The general form: at most 15 significant digits, no trailing zeros, no separator for whole
// values, the locale's decimal separator ("60,6" for 202 * 0.3 on a comma locale). Values below
// 1e-5 or from 1e15 on are written with an exponent ("1E-6").
QString FormatGeneral(double value);

// What a number field holds.
enum class TFieldState { Empty, Number, Unreadable };

struct TTypedNumber {
    TFieldState state = TFieldState::Empty;
    long double value = 0;  // extended precision: the bands of the scoring depend on it
};

// Reads the text of a number field: blanks around it, an optional sign, digits with at most one
// decimal mark, an optional exponent (e or E, optional sign, digits). The decimal mark may be the
// full stop or the comma whatever the locale, since the key filter lets both through. A text of
// blanks only, or exactly " -", counts as empty; any other text that is not such a number is
// unreadable.
TTypedNumber ReadTypedNumber(QStringView text);
