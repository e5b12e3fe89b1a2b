// Typed numbers on arbitrary text: ReadTypedNumber against a regular expression of the number
// forms and the C library's own conversion, and FormatGeneral read back.
//
// Input: the whole of it as text, read once as Latin-1 and once as UTF-8; its first 8 bytes
// also as a double to write in the general form (first byte odd: with a decimal comma).

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/number_text.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void Require(bool holds, const char* what, const QString& text) {
    if (holds) return;
    std::fprintf(stderr, "typed number invariant broken: %s on \"%s\"\n", what,
                 qUtf8Printable(text));
    std::abort();
}

const QRegularExpression& NumberForm() {
    static const QRegularExpression form(
        uR"(^[ \t]*([+-]?(?:[0-9]+[.,]?[0-9]*|[.,][0-9]+)(?:[eE][+-]?[0-9]+)?)[ \t]*\z)"_s);
    return form;
}

bool IsBlanks(const QString& text) {
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t') return false;
    }
    return true;
}

// The C library's reading of the number with a full stop for the mark.
double StrToDouble(QString number) {
    number.replace(u',', u'.');
    return std::strtod(number.toLatin1().constData(), nullptr);
}

// One step of the last binary digit apart at most: strtold then a rounding to double may end
// one step away from strtod's single rounding when the text lies near a halfway point.
bool WithinOneStep(double a, double b) {
    return a == b || std::nextafter(a, b) == b;
}

void CheckRead(const QString& text) {
    const TTypedNumber read = ReadTypedNumber(text);
    if (text == u" -"_s || IsBlanks(text)) {
        Require(read.state == TFieldState::Empty && read.value == 0, "not empty", text);
        return;
    }
    const QRegularExpressionMatch match = NumberForm().match(text);
    if (!match.hasMatch()) {
        Require(read.state == TFieldState::Unreadable && read.value == 0, "not unreadable", text);
        return;
    }
    const double expected = StrToDouble(match.captured(1));
    // Beyond the extended range the text is no number the scoring could use.
    if (read.state == TFieldState::Unreadable) {
        Require(std::isinf(expected), "a number form unreadable", text);
        return;
    }
    Require(read.state == TFieldState::Number, "a number form not read", text);
    Require(std::isfinite(read.value), "a value that is not finite", text);
    Require(std::isinf(expected) || WithinOneStep(static_cast<double>(read.value), expected),
            "another value than the C library reads", text);
    Require(std::signbit(read.value) == std::signbit(expected), "another sign", text);
}

// The general form holds 15 significant digits, which a double carries exactly: reading it back
// and writing it again gives the same text, and the value read is within half its last digit.
void CheckGeneralForm(double value) {
    const QString text = FormatGeneral(value);
    const TTypedNumber read = ReadTypedNumber(text);
    if (!std::isfinite(value)) {
        Require(read.state == TFieldState::Unreadable, "infinity or NaN readable", text);
        return;
    }
    Require(read.state == TFieldState::Number, "the general form unreadable", text);
    Require(std::fabs(read.value - value) <= std::fabs(value) * 6e-15L,
            "the general form is off by more than its last digit", text);
    // The 15 digits of the very largest doubles round up past the largest double.
    const auto back = static_cast<double>(read.value);
    Require(std::isinf(back) || FormatGeneral(back) == text,
            "the general form changes when read back", text);
    Require(text.size() <= 24, "the general form is too long", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The process locale must not matter; a comma locale would show it if it did.
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    CheckRead(QString::fromLatin1(chars, length));
    CheckRead(QString::fromUtf8(chars, length));
    if (size >= sizeof(double)) {
        static bool comma = false;
        if (comma != ((data[0] & 1) != 0)) {
            comma = !comma;
            QLocale::setDefault(QLocale(comma ? QLocale::Belarusian : QLocale::C));
        }
        double value;
        std::memcpy(&value, data, sizeof value);
        CheckGeneralForm(value);
    }
    return 0;
}
