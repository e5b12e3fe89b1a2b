#include "screens/class_list.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/cp1251.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A line of a UTF-8 list as it stands: QString::fromUtf8 would drop a U+FEFF at its start, taking
// it for a byte order mark (the file's own mark is removed before the lines are split).
QString DecodeUtf8Line(QByteArrayView line) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(line);
}

constexpr char kCtrlZ = '\x1A';
constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";
constexpr QByteArrayView kUtf16LeBom = "\xFF\xFE";
constexpr QByteArrayView kUtf16BeBom = "\xFE\xFF";

// The UTF-16 of a list saved as "Unicode" (Notepad, a spreadsheet's "Unicode text"), by its byte
// order mark; nullopt for a list in one of the 8-bit forms.
std::optional<QStringDecoder::Encoding> Utf16ByBom(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf16LeBom)) return QStringDecoder::Utf16LE;
    if (bytes.startsWith(kUtf16BeBom)) return QStringDecoder::Utf16BE;
    return std::nullopt;
}

// A UTF-16 list re-encoded as UTF-8, without its mark. Every code unit the line rules look at (LF,
// CR, Ctrl+Z) is ASCII and becomes the same single byte, and no other unit yields an ASCII byte,
// so the rules find the same lines in the UTF-8. A lone surrogate or an odd last byte reads as
// U+FFFD.
QByteArray Utf16AsUtf8(QByteArrayView bytes, QStringDecoder::Encoding encoding) {
    QStringDecoder decoder(
        encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QByteArrayView units = bytes.sliced(kUtf16LeBom.size());
    const bool oddByte = units.size() % 2 != 0;
    QString text = decoder.decode(units.first(units.size() - (oddByte ? 1 : 0)));
    if (oddByte) text += QChar::ReplacementCharacter;
    // UTF-8 has no form for a lone surrogate; the encoder would make it a '?'.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool paired =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (paired) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text.toUtf8();
}

// The lines of the bytes by the line rules. Every byte the rules look at is ASCII, which both
// decodings keep as it is, so the lines are found on the bytes and decoded one by one later.
template <typename Span>
QList<Span> FindLines(QByteArrayView bytes) {
    QList<Span> spans;
    qsizetype at = 0;
    while (at < bytes.size() && bytes[at] != kCtrlZ) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0) end = bytes.size();
        spans.append(Span{at, end - at});
        at = end + 1;
    }
    return spans;
}

// Where the last whole line of the bytes ends: after its LF, which in UTF-16 is a whole code unit.
qsizetype WholeLinesEnd(QByteArrayView bytes) {
    const auto utf16 = Utf16ByBom(bytes);
    if (!utf16) return bytes.lastIndexOf('\n') + 1;
    const QByteArrayView lineFeed(*utf16 == QStringDecoder::Utf16LE ? "\n\0" : "\0\n", 2);
    for (qsizetype at = bytes.lastIndexOf(lineFeed); at >= 0;
         at = at == 0 ? -1 : bytes.lastIndexOf(lineFeed, at - 1)) {
        if (at % 2 == 0) return at + 2;
    }
    // Not one whole line: nothing is kept.
    return 0;
}

// Reads to the end in one go where the size is known; on a failing read returns what came
// before it and sets `failed`.
QByteArray ReadAllBytes(QFile& file, bool& failed) {
    QByteArray bytes;
    bytes.reserve(std::max<qint64>(file.size(), 0) + 1);
    std::array<char, 64 * 1024> buffer;
    failed = false;
    for (;;) {
        const qint64 count = file.read(buffer.data(), buffer.size());
        if (count == 0) break;
        if (count < 0) {
            failed = true;
            break;
        }
        bytes.append(buffer.data(), count);
    }
    return bytes;
}

}  // namespace

TClassListText::TClassListText(QByteArray bytes) : opened_(true), bytes_(std::move(bytes)) {
    if (const auto utf16 = Utf16ByBom(bytes_)) {
        bytes_ = Utf16AsUtf8(bytes_, *utf16);
        utf8_ = true;
        spans_ = FindLines<TSpan>(bytes_);
        return;
    }
    const bool hasBom = bytes_.startsWith(kUtf8Bom);
    if (hasBom) bytes_.remove(0, kUtf8Bom.size());
    // Lists written by the old program are Windows-1251; newer editors save UTF-8, with or
    // without a BOM. Plain ASCII reads the same either way.
    utf8_ = hasBom || IsValidUtf8(bytes_);
    spans_ = FindLines<TSpan>(bytes_);
}

void TClassListText::Decode(qsizetype index, QString& out) const {
    const TSpan span = spans_[index];
    const QByteArrayView line(bytes_.constData() + span.start, span.length);
    const qsizetype from = out.size();
    out += utf8_ ? DecodeUtf8Line(line) : DecodeCp1251(line);
    // A CR is never part of a line, wherever it stands.
    if (line.contains('\r')) {
        const QString kept = out.sliced(from).remove(u'\r');
        out.truncate(from);
        out += kept;
    }
}

QString TClassListText::Line(qsizetype index) const {
    QString line;
    Decode(index, line);
    return line;
}

QString TClassListText::Entry(qsizetype index) const {
    QString entry;
    entry.reserve(spans_[index].length + 12);
    entry += QString::number(index + 1);
    entry += u". "_s;
    Decode(index, entry);
    return entry;
}

TClassList ParseClassList(QByteArrayView bytes) {
    const TClassListText text{bytes.toByteArray()};
    TClassList list;
    list.opened = true;
    list.lines.reserve(text.Count());
    for (qsizetype i = 0; i < text.Count(); ++i) list.lines.append(text.Line(i));
    return list;
}

TClassList ReadClassList(const QString& path) {
    const TClassListText text = ReadClassListText(path);
    TClassList list;
    list.opened = text.Opened();
    for (qsizetype i = 0; i < text.Count(); ++i) list.lines.append(text.Line(i));
    return list;
}

TClassListText ReadClassListText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    bool failed = false;
    QByteArray bytes = ReadAllBytes(file, failed);
    // A line cut short by the failure was not read in full, so it is not a pupil's line.
    if (failed) bytes.truncate(WholeLinesEnd(bytes));
    return TClassListText(std::move(bytes));
}

QString ClassName(const QString& fileLabel) {
    const qsizetype dot = fileLabel.indexOf(u'.');
    return dot < 0 ? fileLabel : fileLabel.left(dot);
}

QString PupilText(const QString& entry, const QString& fileLabel) {
    // The entry number, its dot and the blank after it are dropped; dots in the line stay.
    const QString name = entry.mid(entry.indexOf(u'.') + 2);
    return name + u" ("_s + ClassName(fileLabel) + u')';
}

QStringList ClassListFiles(const QString& directory) {
    // Without QDir::CaseSensitive the mask matches "X.KL" too, as on the school's Windows PCs.
    return QDir(directory).entryList({u"*.kl"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

TLanguage ListLanguage(const QString& fileName) {
    return fileName.endsWith(u".ru.kl"_s, Qt::CaseInsensitive) ? TLanguage::Russian
                                                               : TLanguage::Belarusian;
}

TLanguage FolderLanguage(const QStringList& listFiles) {
    if (listFiles.isEmpty()) return TLanguage::Belarusian;
    for (const QString& name : listFiles) {
        if (ListLanguage(name) != TLanguage::Russian) return TLanguage::Belarusian;
    }
    return TLanguage::Russian;
}
