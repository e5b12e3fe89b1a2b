/*
 * Holds the wire format and the checks for requests to append a block to a results log or a
 * Protokol in a served folder. EncodeRequest writes one header line followed by the raw folder and
 * block bytes; DecodeRequest takes the bytes gathered so far and gives the request back once it is
 * whole. Decoding proves only the request's form: IsServedFolder compares its folder with the list
 * from ReadServedFolders, and BlockFault judges its block. Nothing here writes to a folder, and no
 * state is kept between calls.
 */
#include "platform/append_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/cp1251.h"

#ifdef Q_OS_WIN
#include <shlobj.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QByteArrayView kMagic = "VA1";
// The longest header that decodes has 40 bytes ("VA1 recover protokol" and numbers of 6, 5 and 6
// digits), so the limit leaves room and still bounds an unended line.
constexpr qsizetype kHeaderLimit = 80;

const char* VerbWord(TServiceVerb verb) {
    switch (verb) {
        case TServiceVerb::Append:
            return "append";
        case TServiceVerb::Check:
            return "check";
        case TServiceVerb::Recover:
            return "recover";
    }
    return "";
}

// A decimal number of at most `digits` digits, no sign, no leading blank.
std::optional<qsizetype> Number(QByteArrayView text, int digits) {
    // The digit cap also keeps the sum below from overflowing. Leading zeros pass: "007" is 7.
    if (text.isEmpty() || text.size() > digits) return std::nullopt;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool StartsWithByteOrderMark(QByteArrayView line) {
    return line.startsWith("\xEF\xBB\xBF") || line.startsWith("\xFF\xFE") ||
           line.startsWith("\xFE\xFF");
}

// Pure ASCII is valid UTF-8 as well, so BlockFault needs a high byte before UTF-8 validity tells
// the two encodings apart.
bool HasHighByte(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F) return true;
    }
    return false;
}

// The tail of a results-log line from `at` on, as the program writes it after the pupil's name:
// "Y-M-D h:m; бал:P з 66; час:S з 600; адзнака:N". Matched by hand, not by a regular
// expression, which the service's threads could not share safely.
bool IsResultsLogTail(QStringView line, qsizetype at) {
    // Takes up to `most` ASCII digits and fails when another digit follows, so digits(1, 2)
    // refuses "123" instead of stopping after "12".
    const auto digits = [&](int least, int most) {
        int n = 0;
        while (n < most && at < line.size() && line[at].isDigit() && line[at].unicode() < 128) {
            ++at;
            ++n;
        }
        return n >= least && !(at < line.size() && line[at].isDigit());
    };
    const auto text = [&](QStringView literal) {
        if (!line.sliced(at).startsWith(literal)) return false;
        at += literal.size();
        return true;
    };
    return digits(4, 4) && text(u"-") && digits(1, 2) && text(u"-") && digits(1, 2) && text(u" ") &&
           digits(1, 2) && text(u":") && digits(1, 2) && text(u"; бал:") && digits(1, 2) &&
           text(u" з 66; час:") && digits(1, 3) && text(u" з 600; адзнака:") && digits(1, 2) &&
           at == line.size();
}

bool IsResultsLogLine(QStringView line) {
    // A name of at least one character, then a blank and the tail; the name may hold blanks.
    for (qsizetype blank = 1; blank < line.size(); ++blank) {
        // Each blank is tried as the end of the name: in "Anna B 2024-5-7 9:05; ..." the one at 4
        // fails on "B", the one at 6 matches.
        if (line[blank] == u' ' && IsResultsLogTail(line, blank + 1)) return true;
    }
    return false;
}

}  // namespace

QString AppendServiceName() {
#ifdef Q_OS_WIN
    return u"volmera-append"_s;
#else
    return u"/run/volmera/append.sock"_s;
#endif
}

QString ServedFoldersFile() {
#ifdef Q_OS_WIN
    // The system's own answer, never an environment's: a service may be given another
    // %ProgramData% than the pupils' programs.
    QString data = u"C:\\ProgramData"_s;
    wchar_t* path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path)))
        data = QString::fromWCharArray(path);
    // The buffer is the caller's to free even when the call fails; a null pointer is ignored.
    CoTaskMemFree(path);
    return QDir(QDir::fromNativeSeparators(data)).filePath(u"Volmera Service/folders.txt"_s);
#else
    return u"/etc/volmera/append-folders"_s;
#endif
}

// An unreadable file gives an empty list, so no folder counts as served. Trimming also takes the
// CR of a file with Windows line ends; relative paths are dropped.
QStringList ReadServedFolders(const QString& file) {
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly)) return {};
    QStringList folders;
    // A list of folders is short; anything longer is no list of the administrator's.
    const QByteArray bytes = list.read(64 * 1024);
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (QDir::isAbsolutePath(line)) folders << line;
    }
    return folders;
}

bool IsServedFolder(const QString& folder, const QStringList& served) {
    if (!QDir::isAbsolutePath(folder)) return false;
    // Resolves links and "..", and is empty for a path that does not exist, so two missing folders
    // never compare equal. A subfolder of a served folder does not match.
    const QString asked = QFileInfo(folder).canonicalFilePath();
    if (asked.isEmpty()) return false;
    for (const QString& one : served) {
        if (QFileInfo(one).canonicalFilePath() == asked) return true;
    }
    return false;
}

// Sizes count UTF-8 bytes, not characters. Limits are not checked here; DecodeRequest refuses what
// exceeds them.
QByteArray EncodeRequest(const TServiceRequest& request) {
    const QByteArray folder = request.folder.toUtf8();
    QByteArray bytes =
        kMagic.toByteArray() + ' ' + VerbWord(request.verb) + ' ' +
        (request.protocol ? "protokol" : "log") + ' ' + QByteArray::number(request.waitMs) + ' ' +
        QByteArray::number(folder.size()) + ' ' + QByteArray::number(request.block.size()) + '\n';
    return bytes + folder + request.block;
}

// No value with `bad` false means more bytes are needed: call again with everything received so
// far, as parsing restarts at the first byte. No value with `bad` true means the request can never
// become valid.
std::optional<TServiceRequest> DecodeRequest(const QByteArray& received, bool& bad) {
    bad = false;
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        bad = received.size() > kHeaderLimit;
        return std::nullopt;
    }
    const QList<QByteArray> words = received.left(end).split(' ');
    // Set ahead, so every early return from here until the size check counts as a refusal.
    bad = true;
    if (end > kHeaderLimit || words.size() != 6 || words[0] != kMagic) return std::nullopt;
    TServiceRequest request;
    if (words[1] == "append")
        request.verb = TServiceVerb::Append;
    else if (words[1] == "check")
        request.verb = TServiceVerb::Check;
    else if (words[1] == "recover")
        request.verb = TServiceVerb::Recover;
    else
        return std::nullopt;
    if (words[2] != "protokol" && words[2] != "log") return std::nullopt;
    request.protocol = words[2] == "protokol";
    const auto wait = Number(words[3], 6);
    const auto folderSize = Number(words[4], 5);
    const auto blockSize = Number(words[5], 6);
    if (!wait || *wait > kServiceWaitLimitMs || !folderSize || *folderSize == 0 ||
        *folderSize > kServiceFolderLimit || !blockSize || *blockSize > kServiceBlockLimit)
        return std::nullopt;
    // For "VA1 append log 5000 12 60" the line feed is at 25, so the whole is 25 + 1 + 12 + 60 =
    // 98 bytes. Fewer means wait; more is refused, as a buffer holds one request.
    const qsizetype whole = end + 1 + *folderSize + *blockSize;
    if (received.size() > whole) return std::nullopt;
    bad = false;
    if (received.size() < whole) return std::nullopt;
    request.waitMs = int(*wait);
    const QByteArray folder = received.mid(end + 1, *folderSize);
    // Checked before conversion, since fromUtf8 would replace invalid bytes and so name another
    // folder.
    if (!IsValidUtf8(folder) || folder.contains('\0')) {
        bad = true;
        return std::nullopt;
    }
    request.folder = QString::fromUtf8(folder);
    request.block = received.mid(end + 1 + *folderSize);
    return request;
}

// Returns an empty string for a good block, otherwise the reason for refusing it.
QString BlockFault(const QByteArray& block, bool protocol) {
    if (block.isEmpty()) return u"no block"_s;
    if (block.size() > kServiceBlockLimit) return u"a block longer than any run's"_s;
    if (block.contains('\0')) return u"a NUL in the block"_s;
    if (!block.endsWith("\r\n")) return u"a last line not ended by CR LF"_s;
    // Without its final CR LF, "a\r\nb\r\n" splits into "a\r" and "b": every line but the last
    // must still end in CR, which the loop strips in place for the checks after it.
    QList<QByteArray> lines = block.chopped(2).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray& line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) return u"a line ended by LF alone"_s;
            line.chop(1);
        }
        if (line.contains('\r')) return u"a CR inside a line"_s;
        if (StartsWithByteOrderMark(line)) return u"a byte-order mark"_s;
    }
    // The program writes Windows-1251, in which no run's words make valid UTF-8.
    if (HasHighByte(block) && IsValidUtf8(block)) return u"UTF-8, not Windows-1251"_s;
    if (protocol) {
        // Only the frame is tested: a first line of 42 hyphens and a last line of one blank. The
        // lines between are not matched.
        if (lines.size() < 2 || lines.first() != QByteArray(42, '-') || lines.last() != " ")
            return u"not a Protokol block"_s;
        return {};
    }
    // Exactly one line, so a single request cannot add several results.
    if (lines.size() != 1 || !IsResultsLogLine(DecodeCp1251(lines.first())))
        return u"not a results-log line"_s;
    return {};
}
