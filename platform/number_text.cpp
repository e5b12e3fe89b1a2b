#include "platform/number_text.h"

#include <locale.h>  // newlocale and the C locale handle, which <clocale> need not declare
#include <stdlib.h>  // strtold_l, strtold
#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

QChar DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

QString FormatGeneral(double value) {
    if (value == 0) return QStringLiteral("0");  // also -0, which the pupil should never see
    if (!std::isfinite(value)) return QString::number(value);

    // Rounded once, to 15 significant digits, by the standard library: "d.dddddddddddddde±x".
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                      kSignificantDigits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t e = sci.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (sci[i] != '.') digits += sci[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);

    const QChar separator = DecimalSeparator();
    QString text;
    if (negative) text += u'-';
    if (exponent < -5 || exponent >= kSignificantDigits) {
        text += QChar(digits[0]);
        if (digits.size() > 1) {
            text += separator;
            text += QString::fromLatin1(digits.data() + 1, digits.size() - 1);
        }
        text += u'E';
        text += QString::number(exponent);
    } else if (exponent < 0) {
        text += u'0';
        text += separator;
        text += QString(-exponent - 1, u'0');
        text += QString::fromLatin1(digits);
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += QString::fromLatin1(digits);
            text += QString(whole - digits.size(), u'0');
        } else {
            text += QString::fromLatin1(digits.data(), whole);
            text += separator;
            text += QString::fromLatin1(digits.data() + whole, digits.size() - whole);
        }
    }
    return text;
}

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

#ifdef _WIN32
// MinGW's strtold reads the whole 64-bit mantissa, but it has no strtold_l and reads the mark of
// the C library's current locale (the CRT's long double is only a double, so its _strtold_l is
// no help either): the mark, always '.' here, is handed over as that locale's.
long double StrToLongDouble(std::string text) {
    const std::string mark = localeconv()->decimal_point;
    if (const std::size_t at = text.find('.'); at != std::string::npos && mark != ".")
        text.replace(at, 1, mark);
    return strtold(text.c_str(), nullptr);
}
#else
// strtold of the "C" locale, whatever locale the process runs in.
long double StrToLongDouble(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtold_l(text.c_str(), nullptr, c);
}
#endif

}  // namespace

TTypedNumber ReadTypedNumber(QStringView text) {
    if (text == u" -") return {};
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    if (begin == end) return {};

    const TTypedNumber unreadable{TFieldState::Unreadable, 0};
    // The text rewritten for strtold: ASCII, a '.' for the mark, nothing it could read otherwise.
    std::string ascii;
    qsizetype i = begin;
    if (text[i] == u'+' || text[i] == u'-') {
        if (text[i] == u'-') ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool mark = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            ascii += static_cast<char>(c.unicode());
            ++mantissaDigits;
        } else if ((c == u'.' || c == u',') && !mark) {
            ascii += '.';
            mark = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return unreadable;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-') ascii += '-';
            ++i;
        }
        int exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i) {
            ascii += static_cast<char>(text[i].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0) return unreadable;
    }
    if (i != end) return unreadable;

    const long double value = StrToLongDouble(ascii);
    if (std::isinf(value)) return unreadable;
    return {TFieldState::Number, value};
}
