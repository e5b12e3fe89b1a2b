#include "screens/class_list.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <array>
#include <utility>

#include "platform/cp1251.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

bool HasNonAscii(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

bool IsValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Lists written by the old program are Windows-1251; newer editors save UTF-8, with or without
// a BOM. Plain ASCII reads the same either way.
bool IsUtf8(QByteArrayView bytes, bool hasBom) {
    return hasBom || (HasNonAscii(bytes) && IsValidUtf8(bytes));
}

QString DecodeLine(QByteArrayView line, bool utf8) {
    return utf8 ? QString::fromUtf8(line) : DecodeCp1251(line);
}

// The whole lines of the bytes, by the line rules; CR never belongs to a line.
QList<QByteArray> SplitLines(QByteArrayView bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    bool atLineStart = true;
    for (const char c : bytes) {
        if (atLineStart && c == kCtrlZ) return lines;
        atLineStart = false;
        if (c == '\n') {
            lines.append(std::exchange(line, QByteArray()));
            atLineStart = true;
        } else if (c != '\r') {
            line.append(c);
        }
    }
    if (!atLineStart) lines.append(line);
    return lines;
}

// Reads to the end; on a failing read returns what came before it and sets `failed`.
QByteArray ReadAllBytes(QFile& file, bool& failed) {
    QByteArray bytes;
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

TClassList ParseClassList(QByteArrayView bytes) {
    const bool hasBom = bytes.startsWith(kUtf8Bom);
    const QByteArrayView body = hasBom ? bytes.sliced(kUtf8Bom.size()) : bytes;
    const bool utf8 = IsUtf8(body, hasBom);
    TClassList list;
    list.opened = true;
    for (const QByteArray& line : SplitLines(body)) list.lines.append(DecodeLine(line, utf8));
    return list;
}

TClassList ReadClassList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    bool failed = false;
    QByteArray bytes = ReadAllBytes(file, failed);
    // A line cut short by the failure was not read in full, so it is not a pupil's line.
    if (failed) bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return ParseClassList(bytes);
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
