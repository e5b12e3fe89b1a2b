#include "platform/cp1251.h"

#include <array>
#include <cstdint>

namespace {

// The characters of bytes 0x80..0xFF; 0xC0..0xFF are А..я in order.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98 (0x98 unassigned)
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

struct TTwin {
    char16_t character;
    std::uint8_t byte;
};

// Characters with no byte of their own that stand for one that has one, so that a name typed
// with them stays readable in the files: apostrophes, quotation marks, dashes, hyphens, spaces.
constexpr std::array<TTwin, 35> kTwins = {{
    // Apostrophe look-alikes, as Belarusian keyboards type the apostrophe: ’
    {0x00B4, 0x92},
    {0x02B9, 0x92},
    {0x02BC, 0x92},
    {0x02BD, 0x92},
    {0x02C8, 0x92},
    {0x2032, 0x92},
    {0x2035, 0x92},
    {0xFF07, 0x92},
    // Quotation marks: ‘ “ ”, and the straight one
    {0x02BB, 0x91},
    {0x201B, 0x91},
    {0x201F, 0x93},
    {0x2033, 0x94},
    {0xFF02, '"'},
    // Hyphens and minus: -; dashes: – —
    {0x2010, '-'},
    {0x2011, '-'},
    {0x2043, '-'},
    {0x2212, '-'},
    {0xFE63, '-'},
    {0xFF0D, '-'},
    {0x2012, 0x96},
    {0x2015, 0x97},
    // Spaces: the breaking ones a plain space, the no-break ones the no-break space
    {0x2000, ' '},
    {0x2001, ' '},
    {0x2002, ' '},
    {0x2003, ' '},
    {0x2004, ' '},
    {0x2005, ' '},
    {0x2006, ' '},
    {0x2008, ' '},
    {0x2009, ' '},
    {0x200A, ' '},
    {0x205F, ' '},
    {0x3000, ' '},
    {0x2007, 0xA0},
    {0x202F, 0xA0},
}};

// The reverse table covers every code unit up to the highest one in the table (U+2122), so that
// encoding is one look-up per character; 0 means "no byte" (U+0000 is handled as ASCII). The few
// twins above it are looked up one by one.
constexpr char16_t kReverseEnd = 0x2123;

constexpr std::array<std::uint8_t, kReverseEnd> MakeReverse() {
    std::array<std::uint8_t, kReverseEnd> reverse{};
    for (int i = 0; i < 128; ++i) {
        const char16_t c = kHighHalf[i];
        if (c < kReverseEnd) reverse[c] = static_cast<std::uint8_t>(0x80 + i);
    }
    for (const TTwin& twin : kTwins) {
        if (twin.character < kReverseEnd) reverse[twin.character] = twin.byte;
    }
    return reverse;
}

constexpr std::array<std::uint8_t, kReverseEnd> kReverse = MakeReverse();

std::uint8_t ByteOf(char16_t c) {
    if (c < kReverseEnd) return kReverse[c];
    for (const TTwin& twin : kTwins) {
        if (twin.character == c) return twin.byte;
    }
    return 0;
}

}  // namespace

QByteArray EncodeCp1251(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        // A character beyond the BMP is one '?', not one per half of its surrogate pair.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const std::uint8_t b = ByteOf(c);
        bytes.append(b != 0 ? static_cast<char>(b) : '?');
    }
    return bytes;
}

QString DecodeCp1251(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return text;
}

namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = SequenceLength(p[i]);
        if (length == 0 || i + length > size) return false;
        // The second byte's range excludes the overlong forms, the surrogates and the overflow.
        const unsigned char low = p[i] == 0xE0 ? 0xA0 : p[i] == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = p[i] == 0xED ? 0x9F : p[i] == 0xF4 ? 0x8F : 0xBF;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (int k = 2; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}
