// Class list files on arbitrary bytes: the reader, the pupil list's entries and the pupil text
// of the hand-over, checked against a plain byte-by-byte reading of the line rules.
//
// Input: one byte n, then n % 24 bytes of a file name (UTF-8), then the file's bytes. A file
// that starts with a UTF-16 byte order mark is read by the line rules on its code units.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/cp1251.h"
#include "screens/class_list.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "class list invariant broken: %s\n", what);
    std::abort();
}

QByteArrayView WithoutBom(QByteArrayView bytes) {
    return bytes.startsWith(kUtf8Bom) ? bytes.sliced(kUtf8Bom.size()) : bytes;
}

// A UTF-16 list, by its byte order mark: its code units, read pair by pair after the mark; an
// odd last byte stands for one unit U+FFFD, and so does a surrogate whose other half does not
// follow it in the file (a CR between the halves parts them, though the line rules drop the CR).
bool IsUtf16(QByteArrayView bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QList<char16_t> Utf16Units(QByteArrayView bytes) {
    const bool little = bytes.startsWith("\xFF\xFE");
    QList<char16_t> units;
    for (qsizetype at = 2; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units.append(little ? char16_t(first | second << 8) : char16_t(first << 8 | second));
    }
    if (bytes.size() % 2 != 0) units.append(u'\uFFFD');
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < units.size() &&
            QChar::isLowSurrogate(units[i + 1])) {
            ++i;
        } else if (QChar::isSurrogate(units[i])) {
            units[i] = u'\uFFFD';
        }
    }
    return units;
}

// The line rules on code units, as LinesByteByByte does on bytes.
QStringList LinesUnitByUnit(const QList<char16_t>& units) {
    QStringList lines;
    QString line;
    bool atLineStart = true;
    const auto endLine = [&] {
        lines.append(line);
        line.clear();
    };
    for (const char16_t unit : units) {
        if (atLineStart && unit == 0x1A) return lines;
        atLineStart = false;
        if (unit == u'\n') {
            endLine();
            atLineStart = true;
        } else if (unit != u'\r') {
            line.append(QChar(unit));
        }
    }
    if (!atLineStart) endLine();
    return lines;
}

// The line rules one byte at a time: LF ends a line, every CR is dropped, Ctrl+Z as the first
// byte of a line ends the file, and a line end after the last line adds nothing.
QList<QByteArray> LinesByteByByte(QByteArrayView bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    bool atLineStart = true;
    for (const char c : bytes) {
        if (atLineStart && c == kCtrlZ) return lines;
        atLineStart = false;
        if (c == '\n') {
            lines.append(line);
            line.clear();
            atLineStart = true;
        } else if (c != '\r') {
            line.append(c);
        }
    }
    if (!atLineStart) lines.append(line);
    return lines;
}

bool IsUtf8ByQt(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Windows-1251 decoding keeps every byte but the unassigned 0x98, which comes back as '?'.
QByteArray Cp1251RoundTrip(QByteArray line) {
    return line.replace('\x98', '?');
}

void CheckLine(const QString& line, const QByteArray& raw, bool utf8) {
    Require(!line.contains(u'\r') && !line.contains(u'\n'), "a line holds CR or LF");
    if (utf8) {
        Require(line.toUtf8() == raw, "a UTF-8 line does not encode back to its bytes");
    } else {
        Require(EncodeCp1251(line) == Cp1251RoundTrip(raw),
                "a Windows-1251 line does not encode back to its bytes");
    }
}

// What the registration makes of line `index`: the entry "N. line" and the pupil text
// "line (class)", whatever dots and blanks the line and the file name hold.
void CheckEntry(const TClassListText& text, qsizetype index, const QString& fileLabel) {
    const QString line = text.Line(index);
    const QString entry = text.Entry(index);
    Require(entry == QString::number(index + 1) + u". "_s + line, "the entry is not N. line");
    const QString className = ClassName(fileLabel);
    Require(!className.contains(u'.'), "the class name holds a dot");
    Require(fileLabel.startsWith(className), "the class name is not the start of the label");
    Require(PupilText(entry, fileLabel) == line + u" ("_s + className + u')',
            "the pupil text is not the line and the class");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto nameLength = std::min<size_t>(data[0] % 24, size - 1);
    const auto* chars = reinterpret_cast<const char*>(data);
    const QString fileLabel =
        QString::fromUtf8(chars + 1, static_cast<qsizetype>(nameLength)) + u", "_s;
    const QByteArrayView bytes(chars + 1 + nameLength,
                               static_cast<qsizetype>(size - 1 - nameLength));

    const TClassList list = ParseClassList(bytes);
    const TClassListText text{bytes.toByteArray()};
    Require(list.opened && text.Opened(), "bytes in memory read as unopened");

    if (IsUtf16(bytes)) {
        const QStringList expected = LinesUnitByUnit(Utf16Units(bytes));
        Require(list.lines == expected, "a UTF-16 list differs from the line rules on its units");
        Require(text.Count() == expected.size(), "the undecoded UTF-16 list counts other lines");
        for (qsizetype i = 0; i < text.Count(); ++i) {
            if (i < 16 || i >= text.Count() - 4) CheckEntry(text, i, fileLabel);
        }
        return 0;
    }
    const QByteArrayView body = WithoutBom(bytes);
    const bool utf8 = body.size() != bytes.size() || IsUtf8ByQt(body);
    const bool wellFormed = IsUtf8ByQt(body);
    const QList<QByteArray> raw = LinesByteByByte(body);
    Require(list.lines.size() == raw.size(), "the line count differs from the line rules");
    Require(text.Count() == raw.size(), "the undecoded list counts other lines");
    for (qsizetype i = 0; i < raw.size(); ++i) {
        Require(list.lines[i] == text.Line(i), "decoding on demand gives another line");
        // A BOM before malformed UTF-8 decodes with replacement characters, which cannot go back.
        if (!utf8 || wellFormed) CheckLine(list.lines[i], raw[i], utf8);
    }
    // Entries are built on demand as the list shows them; the first and last few cover the rules.
    for (qsizetype i = 0; i < text.Count(); ++i) {
        if (i < 16 || i >= text.Count() - 4) CheckEntry(text, i, fileLabel);
    }
    return 0;
}
