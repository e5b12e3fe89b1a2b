#include "journal/lib/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

#include "engine/texts.h"
#include "journal/lib/task_kinds.h"
#include "platform/cp1251.h"
#include "platform/host_name.h"
#include "platform/text_append.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool IsDamage(TSkipReason reason) {
    switch (reason) {
        case TSkipReason::NotAFile:
        case TSkipReason::Empty:
        case TSkipReason::NotAResultsLog:
        case TSkipReason::Converted:
        case TSkipReason::Duplicate:
            return false;
        default:
            return true;
    }
}

// ---- What each line is written in ----
//
// Every line is read in the encoding its own bytes show, never in one guessed for the whole
// file: a teacher's editor may re-save a whole file as UTF-8 or UTF-16 and the test then goes on
// appending Windows-1251 to it, and whatever bytes a pupil gets into one line, they decide how
// that line alone is read.

enum class TEncoding { Cp1251, Utf8, Utf8Bom, Utf16LE, Utf16BE };

// What is read of a file to tell whether it is a results file at all.
constexpr qsizetype kHead = 64 * 1024;

// The longest line the test writes is a task text of a few hundred characters; a line many times
// longer is no line of its files and is not decoded.
constexpr qsizetype kLongestLine = 16 * 1024;

// Strict UTF-8 (no overlong forms, no surrogates, no sequence cut short); `high` tells whether
// any byte was not ASCII.
bool IsUtf8(QByteArrayView bytes, bool& high) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    high = false;
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        high = true;
        const int length = p[i] >= 0xC2 && p[i] <= 0xDF   ? 2
                           : p[i] >= 0xE0 && p[i] <= 0xEF ? 3
                           : p[i] >= 0xF0 && p[i] <= 0xF4 ? 4
                                                          : 0;
        if (length == 0 || i + length > size) return false;
        const unsigned char low = p[i] == 0xE0 ? 0xA0 : p[i] == 0xF0 ? 0x90 : 0x80;
        const unsigned char top = p[i] == 0xED ? 0x9F : p[i] == 0xF4 ? 0x8F : 0xBF;
        for (int k = 1; k < length; ++k) {
            const unsigned char c = p[i + k];
            if (k == 1 ? (c < low || c > top) : (c & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

QString EncodingName(TEncoding encoding) {
    switch (encoding) {
        case TEncoding::Cp1251:
            return u"Windows-1251"_s;
        case TEncoding::Utf8:
            return u"UTF-8"_s;
        case TEncoding::Utf8Bom:
            return u"UTF-8 (BOM)"_s;
        case TEncoding::Utf16LE:
            return u"UTF-16LE"_s;
        case TEncoding::Utf16BE:
            return u"UTF-16BE"_s;
    }
    return {};
}

// The encodings other than Windows-1251 that the lines read from a file were in, one bit each.
class TEncodingsMet {
  public:
    void Add(TEncoding encoding) { bits_ |= 1u << unsigned(encoding); }
    void Add(const TEncodingsMet& other) { bits_ |= other.bits_; }
    bool Any() const { return (bits_ & ~1u) != 0; }
    // Their names, for the teacher: a file re-saved as UTF-8 with a byte-order mark has it on
    // its first line only, and is named by it.
    QString Names() const {
        QStringList names;
        for (const TEncoding encoding :
             {TEncoding::Utf8Bom, TEncoding::Utf8, TEncoding::Utf16LE, TEncoding::Utf16BE}) {
            if (!(bits_ & (1u << unsigned(encoding)))) continue;
            if (encoding == TEncoding::Utf8 && (bits_ & (1u << unsigned(TEncoding::Utf8Bom))))
                continue;
            names << EncodingName(encoding);
        }
        return names.join(u", "_s);
    }

  private:
    unsigned bits_ = 0;
};

// The text of bytes in that encoding, without a byte-order mark.
QString DecodeAs(QByteArrayView bytes, TEncoding encoding) {
    switch (encoding) {
        case TEncoding::Cp1251:
            return DecodeCp1251(bytes);
        case TEncoding::Utf8:
        case TEncoding::Utf8Bom:
            return QStringDecoder(QStringDecoder::Utf8)(bytes);
        case TEncoding::Utf16LE:
            return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
        case TEncoding::Utf16BE:
            return QStringDecoder(QStringDecoder::Utf16BE)(bytes);
    }
    return {};
}

// Text as the teacher sees it in the list of what was not read: control characters shown by
// their pictures, cut to a few hundred characters.
QString ShownText(QString text) {
    constexpr qsizetype kShown = 200;
    if (text.size() > kShown) text = text.first(kShown) + u'…';
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return text;
}

// A skipped line, given in Windows-1251 as every line is handed on.
QString ShownLine(QByteArrayView bytes) {
    return ShownText(DecodeCp1251(bytes.first(std::min<qsizetype>(bytes.size(), 201))));
}

// Where one line ends that starts at the first of the bytes read, and what it is written in.
struct TLineSplit {
    enum class TKind {
        Whole,  // ended by a line end
        Torn,   // cut off by the file's end
        More,   // more bytes are needed to tell
    };
    TKind kind = TKind::More;
    qsizetype from = 0;  // where its text begins, after a byte-order mark
    qsizetype to = 0;    // where its text ends
    qsizetype next = 0;  // where the next line begins
    TEncoding encoding = TEncoding::Cp1251;
};

// A 16-bit line end and the unit after it are what is looked at past a line's first CR or LF.
constexpr qsizetype kLookAhead = 4;

// The first CR or LF byte from `from`, or -1.
qsizetype LineEndByte(QByteArrayView bytes, qsizetype from) {
    const char* data = bytes.data();
    const void* lf = std::memchr(data + from, '\n', size_t(bytes.size() - from));
    const qsizetype limit = lf ? static_cast<const char*>(lf) - data : bytes.size();
    if (const void* cr = std::memchr(data + from, '\r', size_t(limit - from)))
        return static_cast<const char*>(cr) - data;
    return lf ? limit : -1;
}

// Whether the bytes from `from` on, up to `end`, the line's first CR or LF byte, are a line of
// UTF-16: the unit CR or LF ends it, and no byte before that unit is a CR or an LF of its own
// (an LF that is the low byte of a letter, as in U+040A Њ, is part of it). Bytes that are a
// Windows-1251 line, ended as the test ends it by CR LF, never are. The end unit's offset; -1
// when they are no such line, -2 when more bytes must be read to tell.
qsizetype Utf16LineEnd(QByteArrayView bytes, qsizetype from, qsizetype end, bool bigEndian,
                       bool atEnd) {
    for (;;) {
        const bool lowByte = ((end - from) % 2 == 0) != bigEndian;
        if (!lowByte) return -1;
        const qsizetype high = bigEndian ? end - 1 : end + 1;
        if (high >= bytes.size()) return -1;
        if (bytes[high] == 0) return bigEndian ? end - 1 : end;
        if (bytes[end] == '\r') return -1;
        // No more than a line's length is looked at, so that what is kept to be looked at again
        // once more is read stays that short.
        const qsizetype within = std::min<qsizetype>(bytes.size(), kLongestLine + 1);
        end = LineEndByte(bytes.first(within), end + 1);
        if (end < 0) return atEnd || within < bytes.size() ? -1 : -2;
        if (!atEnd && bytes.size() - end < kLookAhead) return -2;
    }
}

// A line of 8-bit bytes: UTF-8 when it is valid UTF-8 with letters beyond ASCII, which
// Windows-1251 Cyrillic text never is (a teacher's edit in another editor), else Windows-1251.
void EightBitLine(QByteArrayView line, TLineSplit& split) {
    bool high = false;
    if (line.startsWith("\xEF\xBB\xBF") && IsUtf8(line.sliced(3), high)) {
        split.from = 3;
        split.encoding = TEncoding::Utf8Bom;
    } else if (IsUtf8(line, high) && high) {
        split.encoding = TEncoding::Utf8;
    }
}

// The last piece of a file, with no line end: UTF-16 by its byte-order mark or by zero bytes in
// one half of every unit (every character of a log line below U+0100 has one), else 8-bit.
void TornLine(QByteArrayView piece, TLineSplit& split) {
    split.kind = TLineSplit::TKind::Torn;
    split.to = split.next = piece.size();
    if (piece.size() % 2 == 0) {
        qsizetype zeros[2] = {0, 0};
        for (qsizetype i = 0; i < piece.size(); ++i) zeros[i % 2] += piece[i] == 0;
        const bool markLE = piece.startsWith("\xFF\xFE"), markBE = piece.startsWith("\xFE\xFF");
        if (markLE || markBE || (zeros[0] == 0) != (zeros[1] == 0)) {
            split.encoding =
                markLE || (!markBE && zeros[0] == 0) ? TEncoding::Utf16LE : TEncoding::Utf16BE;
            split.from = markLE || markBE ? 2 : 0;
            return;
        }
    }
    EightBitLine(piece, split);
}

// The line that starts at the first of `bytes`, whose first CR or LF byte is at `end`, as a line
// of UTF-16 when it is one: true with `split` filled, or left for more bytes to be read.
bool Utf16Line(QByteArrayView bytes, qsizetype end, bool atEnd, TLineSplit& split) {
    for (const bool bigEndian : {false, true}) {
        const char* own = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        const char* other = bigEndian ? "\xFF\xFE" : "\xFE\xFF";
        const qsizetype from = bytes.startsWith(own) ? 2 : 0;
        if (from == 0 && bytes.startsWith(other)) continue;
        const qsizetype unit = Utf16LineEnd(bytes, from, end, bigEndian, atEnd);
        if (unit == -2) return true;
        if (unit < 0) continue;
        const auto isUnit = [&](qsizetype at, char c) {
            return at + 1 < bytes.size() && bytes[at + (bigEndian ? 1 : 0)] == c &&
                   bytes[at + (bigEndian ? 0 : 1)] == 0;
        };
        split.kind = TLineSplit::TKind::Whole;
        split.from = from;
        split.to = unit;
        split.next = unit + (isUnit(unit, '\r') && isUnit(unit + 2, '\n') ? 4 : 2);
        split.encoding = bigEndian ? TEncoding::Utf16BE : TEncoding::Utf16LE;
        return true;
    }
    return false;
}

// The line that starts at the first of `bytes` (what is read of the file from there on; `atEnd`
// when that is all of it). Its first CR or LF byte ends it, with the LF after a CR, unless the
// bytes up to there are a line of UTF-16, which its CR or LF unit ends (with the LF unit after
// a CR unit). A byte-order mark at its start tells the order of UTF-16, and is no part of it.
TLineSplit SplitLine(QByteArrayView bytes, bool atEnd) {
    TLineSplit split;
    const qsizetype end = LineEndByte(bytes, 0);
    if (end < 0) {
        if (atEnd) TornLine(bytes, split);
        return split;
    }
    // A CR at the end of what is read waits for the byte after it.
    if (!atEnd && bytes[end] == '\r' && end + 1 == bytes.size()) return split;
    const auto eightBit = [&] {
        split.kind = TLineSplit::TKind::Whole;
        split.to = end;
        split.next =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    };
    // Too long for any line of the test: passed over as it is.
    if (end > kLongestLine) {
        eightBit();
        return split;
    }
    if (!atEnd && bytes.size() - end < kLookAhead) return split;
    // The test's own line end, a CR between bytes that are not zero, ends no line of UTF-16.
    const bool wide = bytes[end] == '\n' || (end + 1 < bytes.size() && bytes[end + 1] == 0) ||
                      (end > 0 && bytes[end - 1] == 0);
    if (wide && Utf16Line(bytes, end, atEnd, split)) return split;
    eightBit();
    EightBitLine(bytes.first(end), split);
    return split;
}

// A file of the folder opened to be read, never through a link: a name that has turned into a
// link since the folder was listed is not followed, and one that has turned into a pipe is not
// waited on.
enum class TOpened { Opened, Link, NotAFile, Failed };

TOpened OpenInFolder(QFile& file, const QString& path) {
#ifdef Q_OS_WIN
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? TOpened::Opened
                                                                  : TOpened::Failed;
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? TOpened::Link : TOpened::Failed;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return TOpened::NotAFile;
    }
    // Reads of a regular file wait for the disk, as they should.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TOpened::Failed;
    }
    return TOpened::Opened;
#endif
}

constexpr qint64 kChunk = 1 << 20;

// The lines of a file, read a chunk at a time so that a file of any size costs little memory,
// each handed on in Windows-1251 whatever it was written in.
class TLineReader {
  public:
    // One buffer for the whole file: a chunk and the longest line kept from the one before. It
    // is the caller's, so that the files of a folder share it and its pages are touched once.
    TLineReader(QIODevice& file, QByteArray& buffer) : file_(file), buffer_(buffer) {
        if (buffer_.size() < kCapacity) buffer_.resize(kCapacity);
    }

    enum class TLine { Whole, Torn, Long, End, Failed };

    // The next line without its line end, in Windows-1251: valid until the next call.
    TLine Next(QByteArrayView& line) {
        for (;;) {
            const QByteArrayView rest(buffer_.constData() + pos_, size_ - pos_);
            if (rest.isEmpty() && atEnd_) {
                if (!skipping_) return TLine::End;
                skipping_ = false;
                return TLine::Long;
            }
            const TLineSplit split = SplitLine(rest, atEnd_);
            if (split.kind != TLineSplit::TKind::More) {
                pos_ += split.next;
                encoding_ = split.encoding;
                if (skipping_ || split.to - split.from > kLongestLine) {
                    skipping_ = false;
                    return TLine::Long;
                }
                line = rest.sliced(split.from, split.to - split.from);
                if (encoding_ != TEncoding::Cp1251) {
                    converted_ = EncodeCp1251(DecodeAs(line, encoding_));
                    line = converted_;
                }
                return split.kind == TLineSplit::TKind::Torn ? TLine::Torn : TLine::Whole;
            }
            qsizetype kept = rest.size();
            // A line longer than any the test writes is passed over up to its end.
            if (kept > kLongestLine + kLookAhead) {
                skipping_ = true;
                kept = 0;
            }
            std::memmove(buffer_.data(), buffer_.constData() + size_ - kept, size_t(kept));
            pos_ = 0;
            size_ = kept;
            const qint64 got = file_.read(buffer_.data() + kept, kCapacity - kept);
            if (got < 0) return TLine::Failed;
            size_ += got;
            if (got == 0) atEnd_ = true;
        }
    }
    // What the last line was written in.
    TEncoding Encoding() const { return encoding_; }

  private:
    static constexpr qsizetype kCapacity = kChunk + kLongestLine + kLookAhead + 1;
    QIODevice& file_;
    QByteArray& buffer_;
    QByteArray converted_;
    qsizetype size_ = 0;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    bool skipping_ = false;
    TEncoding encoding_ = TEncoding::Cp1251;
};

bool ReadNumber(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

QDateTime MomentOf(const QRegularExpressionMatch& m, int first) {
    const QDate date(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                     m.captured(first + 2).toInt());
    const QTime time(m.captured(first + 3).toInt(), m.captured(first + 4).toInt());
    if (!date.isValid() || !time.isValid()) return {};
    // The wall-clock time as written, with no zone: no daylight-saving change can move it.
    return QDateTime(date, time, Qt::UTC);
}

// "name (class) 2026-3-5 9:7; бал:41 з 66; час:412 з 600; адзнака:7"
bool ParseLogLine(const QString& line, TJournalRun& run) {
    // A class list may carry any character but a line end, and the test writes the pupil's line
    // as it is: TABs and other control characters belong to it. Zero bytes at its start are
    // what a write cut short by a crash leaves before the next line, not a pupil's name.
    if (line.startsWith(QChar(0))) return false;
    static const QRegularExpression pattern(
        u"^(.*) (\\d{1,4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}); бал:(\\d{1,4}) з "
        u"(\\d{1,4}); час:(\\d{1,5}) з (\\d{1,5}); адзнака:(\\d{1,2})$"_s);
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch()) return false;
    run.when = MomentOf(m, 2);
    if (!run.when.isValid()) return false;
    run.studentLine = m.captured(1);
    if (!ReadNumber(m.captured(7), run.points) || !ReadNumber(m.captured(8), run.maxPoints) ||
        !ReadNumber(m.captured(9), run.seconds) || !ReadNumber(m.captured(10), run.allowance) ||
        !ReadNumber(m.captured(11), run.mark))
        return false;
    if (run.mark > 10) return false;
    SplitStudentLine(run.studentLine, run.pupil, run.className);
    return true;
}

// The words of the summary line in each language the test writes, Belarusian and Russian side by
// side. The Russian seconds take the form their number asks for: 1, 21 секунда; 2, 22 секунды;
// 5, 11, 12 секунд.
struct TSummaryWords {
    QString mark;
    QString points;
    QString time;
    QStringList seconds;
};

const std::array<TSummaryWords, 2>& SummaryWords() {
    static const std::array<TSummaryWords, 2> words{{
        {u". Адзнака "_s, u". Балы "_s, u". Час "_s, {u" секунд."_s}},
        {u". Оценка "_s,
         u". Баллы "_s,
         u". Время "_s,
         {u" секунд."_s, u" секунда."_s, u" секунды."_s}},
    }};
    return words;
}

// "name (class) 2026-3-5 9:7 KLAS-3. Адзнака 7. Балы 41. Час 412 секунд.", or the same in
// Russian: "... KLAS-3. Оценка 7. Баллы 41. Время 412 секунд.". One line is in one language.
bool ParseSummaryLine(const QString& line, TJournalBlock& block) {
    static const auto patterns = [] {
        QList<QRegularExpression> made;
        for (const TSummaryWords& w : SummaryWords()) {
            QStringList seconds;
            for (const QString& form : w.seconds) seconds << QRegularExpression::escape(form);
            made << QRegularExpression(
                u"^(.*) (\\d{1,4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}) (.*)"_s +
                QRegularExpression::escape(w.mark) + u"(\\d{1,2})"_s +
                QRegularExpression::escape(w.points) + u"(\\d{1,4})"_s +
                QRegularExpression::escape(w.time) + u"(\\d{1,5})(?:"_s + seconds.join(u'|') +
                u")$"_s);
        }
        return made;
    }();
    for (const QRegularExpression& pattern : patterns) {
        const QRegularExpressionMatch m = pattern.match(line);
        if (!m.hasMatch()) continue;
        block.when = MomentOf(m, 2);
        if (!block.when.isValid()) return false;
        block.studentLine = m.captured(1);
        block.computer = m.captured(7);
        return ReadNumber(m.captured(8), block.mark) && ReadNumber(m.captured(9), block.points) &&
               ReadNumber(m.captured(10), block.seconds);
    }
    return false;
}

// The same two lines read straight from their Windows-1251 bytes, right to left: every number
// of a line's tail sits between fixed characters that are no digits, so the tail has one shape
// and only the pupil's line (and the summary's computer) is decoded. A line with control
// characters in it is left to the patterns above.

// The fixed words of the results-log line, the same in every language, and of the summary line
// in each language.
struct TLineWords {
    QByteArray mark = EncodeCp1251(u"; адзнака:");
    QByteArray of = EncodeCp1251(u" з ");
    QByteArray seconds = EncodeCp1251(u"; час:");
    QByteArray points = EncodeCp1251(u"; бал:");
    struct TSummary {
        QByteArray mark, points, time;
        QList<QByteArray> seconds;
    };
    QList<TSummary> summary = [] {
        QList<TSummary> encoded;
        for (const TSummaryWords& w : SummaryWords()) {
            TSummary words{EncodeCp1251(w.mark), EncodeCp1251(w.points), EncodeCp1251(w.time), {}};
            for (const QString& form : w.seconds) words.seconds << EncodeCp1251(form);
            encoded << words;
        }
        return encoded;
    }();
};

const TLineWords& LineWords() {
    static const TLineWords words;
    return words;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HasControl(QByteArrayView line) {
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The digits that end line[0, end), 1 to `most` of them, a character that is no digit before
// them; `end` moves back past them.
bool DigitsBefore(QByteArrayView line, qsizetype& end, int most, int& value) {
    qsizetype begin = end;
    while (begin > 0 && IsDigit(line[begin - 1])) --begin;
    if (begin == end || end - begin > most) return false;
    value = 0;
    for (qsizetype i = begin; i < end; ++i) value = value * 10 + (line[i] - '0');
    end = begin;
    return true;
}

// The digits that start line[begin, ...), 1 to `most` of them, followed by `next`.
bool DigitsAfter(QByteArrayView line, qsizetype& begin, int most, char next, int& value) {
    qsizetype end = begin;
    while (end < line.size() && IsDigit(line[end])) ++end;
    if (end == begin || end - begin > most || end >= line.size() || line[end] != next) return false;
    value = 0;
    for (qsizetype i = begin; i < end; ++i) value = value * 10 + (line[i] - '0');
    begin = end + 1;
    return true;
}

bool WordBefore(QByteArrayView line, qsizetype& end, QByteArrayView word) {
    if (end < word.size() || line.sliced(end - word.size(), word.size()) != word) return false;
    end -= word.size();
    return true;
}

bool CharBefore(QByteArrayView line, qsizetype& end, char c) {
    if (end < 1 || line[end - 1] != c) return false;
    --end;
    return true;
}

QDateTime Moment(int year, int month, int day, int hour, int minute) {
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

bool ParseLogLine(QByteArrayView line, TJournalRun& run) {
    if (HasControl(line)) return ParseLogLine(DecodeCp1251(line), run);
    const TLineWords& w = LineWords();
    qsizetype end = line.size();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int mark = 0, allowance = 0, seconds = 0, maxPoints = 0, points = 0;
    if (!DigitsBefore(line, end, 2, mark) || !WordBefore(line, end, w.mark) ||
        !DigitsBefore(line, end, 5, allowance) || !WordBefore(line, end, w.of) ||
        !DigitsBefore(line, end, 5, seconds) || !WordBefore(line, end, w.seconds) ||
        !DigitsBefore(line, end, 4, maxPoints) || !WordBefore(line, end, w.of) ||
        !DigitsBefore(line, end, 4, points) || !WordBefore(line, end, w.points) ||
        !DigitsBefore(line, end, 2, minute) || !CharBefore(line, end, ':') ||
        !DigitsBefore(line, end, 2, hour) || !CharBefore(line, end, ' ') ||
        !DigitsBefore(line, end, 2, day) || !CharBefore(line, end, '-') ||
        !DigitsBefore(line, end, 2, month) || !CharBefore(line, end, '-') ||
        !DigitsBefore(line, end, 4, year) || !CharBefore(line, end, ' '))
        return false;
    run.when = Moment(year, month, day, hour, minute);
    if (!run.when.isValid()) return false;
    run.studentLine = DecodeCp1251(line.first(end));
    run.points = points;
    run.maxPoints = maxPoints;
    run.seconds = seconds;
    run.allowance = allowance;
    run.mark = mark;
    if (run.mark > 10) return false;
    SplitStudentLine(run.studentLine, run.pupil, run.className);
    return true;
}

// The numbers of a summary line's tail in one language's words, right to left; `tail` is left
// where its mark word begins.
bool SummaryTail(QByteArrayView line, const TLineWords::TSummary& w, qsizetype& tail, int& mark,
                 int& points, int& seconds) {
    tail = line.size();
    const auto form = std::find_if(w.seconds.begin(), w.seconds.end(),
                                   [&](const QByteArray& word) { return line.endsWith(word); });
    return form != w.seconds.end() && WordBefore(line, tail, *form) &&
           DigitsBefore(line, tail, 5, seconds) && WordBefore(line, tail, w.time) &&
           DigitsBefore(line, tail, 4, points) && WordBefore(line, tail, w.points) &&
           DigitsBefore(line, tail, 2, mark) && WordBefore(line, tail, w.mark);
}

// The pupil's line ends at the last place where a date and time can stand before the computer.
bool ParseSummaryLine(QByteArrayView line, TJournalBlock& block) {
    if (HasControl(line)) return ParseSummaryLine(DecodeCp1251(line), block);
    qsizetype tail = 0;
    int mark = 0, points = 0, seconds = 0;
    const QList<TLineWords::TSummary>& languages = LineWords().summary;
    if (std::none_of(languages.begin(), languages.end(), [&](const TLineWords::TSummary& w) {
            return SummaryTail(line, w, tail, mark, points, seconds);
        }))
        return false;
    for (qsizetype at = tail - 1; at >= 0; --at) {
        if (line[at] != ' ') continue;
        qsizetype next = at + 1;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        if (!DigitsAfter(line, next, 4, '-', year) || !DigitsAfter(line, next, 2, '-', month) ||
            !DigitsAfter(line, next, 2, ' ', day) || !DigitsAfter(line, next, 2, ':', hour) ||
            !DigitsAfter(line, next, 2, ' ', minute) || next > tail)
            continue;
        block.when = Moment(year, month, day, hour, minute);
        if (!block.when.isValid()) return false;
        block.studentLine = DecodeCp1251(line.first(at));
        block.computer = DecodeCp1251(line.sliced(next, tail - next));
        block.mark = mark;
        block.points = points;
        block.seconds = seconds;
        return true;
    }
    return false;
}

// Task texts and answers repeat from run to run: each is decoded once, and one copy is kept.
class TInterned {
  public:
    const QString& Text(QByteArrayView bytes) { return Find(bytes).text; }
    // The task kind of a task text, told once per text.
    int Kind(QByteArrayView bytes) {
        TEntry& entry = Find(bytes);
        if (entry.kind == kNotTold) entry.kind = TaskKindOfText(entry.text);
        return entry.kind;
    }

  private:
    static constexpr int kNotTold = -2;
    struct TEntry {
        QString text;
        int kind = kNotTold;
    };
    TEntry& Find(QByteArrayView bytes) {
        // Looked up without a copy of the bytes; only a new text is copied and decoded.
        const auto found = entries_.find(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found != entries_.end()) return *found;
        return *entries_.insert(bytes.toByteArray(), TEntry{DecodeCp1251(bytes)});
    }
    QHash<QByteArray, TEntry> entries_;

  public:
    // A task's answer lines, kept once per different list (mostly a task's right answer).
    QHash<QByteArray, QStringList> answerLists;
    QByteArray answerKey;  // reused, so that a list met before costs no allocation
};

// The fixed lines of a block in one language, as the test writes them.
struct TBlockWords {
    explicit TBlockWords(const TEngineWords& words)
        : taskPrefix(EncodeCp1251(words.taskLinePrefix)),
          answer(EncodeCp1251(words.answerLine)),
          earlyStop(EncodeCp1251(words.earlyStopLine)),
          earlyFinish(EncodeCp1251(words.earlyFinishLine)),
          pointsPrefix(EncodeCp1251(words.pointsPrefix)),
          of(EncodeCp1251(words.pointsOf)) {}
    QByteArray taskPrefix;
    QByteArray answer;
    QByteArray earlyStop;
    QByteArray earlyFinish;
    QByteArray pointsPrefix;
    QByteArray of;
};

// Both languages' words: a block may hold runs of either, and each line is read in its own.
const std::array<TBlockWords, 2>& Words() {
    static const std::array<TBlockWords, 2> words{TBlockWords(kBelarusianWords),
                                                  TBlockWords(kRussianWords)};
    return words;
}

// The line that ends a run early, in either language.
bool IsEarlyEnd(QByteArrayView line, TJournalEnding& ending) {
    for (const TBlockWords& words : Words()) {
        if (line == words.earlyStop || line == words.earlyFinish) {
            ending =
                line == words.earlyStop ? TJournalEnding::EarlyStop : TJournalEnding::EarlyFinish;
            return true;
        }
    }
    return false;
}

// Whether the line can be a summary line: it ends as one does in some language.
bool EndsLikeSummary(QByteArrayView line) {
    for (const TLineWords::TSummary& w : LineWords().summary)
        for (const QByteArray& form : w.seconds)
            if (line.endsWith(form)) return true;
    return false;
}

// A whole number of at most 9 digits, with a minus sign when `sign` allows one.
bool ReadDigits(QByteArrayView text, int& value, bool sign = false) {
    bool negative = false;
    if (sign && text.startsWith('-')) {
        negative = true;
        text = text.sliced(1);
    }
    if (text.isEmpty() || text.size() > 9) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    return true;
}

// "Заданне 3" or "Задание 3": the words of the task's other lines are then in its language.
const TBlockWords* ParseTaskNumber(QByteArrayView line, int& position) {
    for (const TBlockWords& words : Words()) {
        const QByteArray& prefix = words.taskPrefix;
        if (line.startsWith(prefix) && line.size() <= prefix.size() + 2 &&
            ReadDigits(line.sliced(prefix.size()), position))
            return &words;
    }
    return nullptr;
}

// "Бал: 2 з 4", "Балл: 2 из 4"
bool ParsePointsLine(QByteArrayView line, const TBlockWords& words, int& points, int& outOf) {
    if (!line.startsWith(words.pointsPrefix)) return false;
    const QByteArrayView rest = line.sliced(words.pointsPrefix.size());
    const qsizetype of = rest.indexOf(words.of);
    return of >= 0 && ReadDigits(rest.first(of), points, true) &&
           ReadDigits(rest.sliced(of + words.of.size()), outOf, true);
}

// The lines of a block between its separator and its closing line, as spans of `bytes`.
struct TBlockLines {
    QByteArray bytes;
    QList<std::pair<qsizetype, qsizetype>> spans;

    qsizetype size() const { return spans.size(); }
    QByteArrayView operator[](qsizetype i) const {
        return QByteArrayView(bytes.constData() + spans[i].first, spans[i].second);
    }
    void Add(QByteArrayView line) {
        spans.append({bytes.size(), line.size()});
        bytes.append(line.data(), line.size());
    }
    void Clear() {
        bytes.resize(0);
        spans.resize(0);
    }
};

// The answer lines from..to-1 of a block as one shared list.
QStringList InternedAnswers(TInterned& interned, const TBlockLines& lines, qsizetype from,
                            qsizetype to) {
    QByteArray& key = interned.answerKey;
    key.resize(0);
    for (qsizetype k = from; k < to; ++k) key.append(lines[k]).append('\n');
    const auto found = interned.answerLists.constFind(key);
    if (found != interned.answerLists.constEnd()) return *found;
    QStringList answers;
    answers.reserve(to - from);
    for (qsizetype k = from; k < to; ++k) answers.append(interned.Text(lines[k]));
    interned.answerLists.insert(key, answers);
    return answers;
}

// A task of a block as read, before it is known which run it belongs to.
struct TBlockTask {
    TJournalTask task;
    qsizetype before = -1;  // the line before its "Заданне" line when that is no task's line
};

// Which of a stretch's tasks the graded run answered. A run dropped without grading leaves its
// lines before the graded run's, so the graded run's tasks are the last ones, from one at
// position 1 on. Every run writes the pupil's line before each task at position 1, and moves
// on by the test's rule: the next task is at the next position, or at the same one when the
// task gained points and its chain goes on. Of the places where such a stretch can start,
// the one whose points add up to the summary's and whose pupil is the summary's is taken;
// when none fits all that (hand-made files), the first that keeps the rule with the pupil,
// then the first that keeps the rule, then whatever follows the last step back.
qsizetype GradedStart(const TBlockLines& lines, const QList<TBlockTask>& tasks,
                      const QByteArray& pupil, int points) {
    const qsizetype m = tasks.size();
    if (m == 0) return 0;
    QList<char> valid(m + 1, 1);
    QList<int> sum(m + 1, 0);
    for (qsizetype k = m - 1; k >= 0; --k) {
        const TJournalTask& a = tasks[k].task;
        sum[k] = sum[k + 1] + a.points;
        if (k + 1 < m) {
            const TJournalTask& b = tasks[k + 1].task;
            const bool step =
                b.position == a.position + 1 || (b.position == a.position && a.points > 0);
            valid[k] = step && valid[k + 1];
        }
    }
    const auto startsRun = [&](qsizetype k) { return k == m || tasks[k].task.position == 1; };
    const auto samePupil = [&](qsizetype k) {
        return k == m || (tasks[k].before >= 0 && lines[tasks[k].before] == pupil);
    };
    for (int tier = 0; tier < 3; ++tier) {
        for (qsizetype k = 0; k <= m; ++k) {
            if (!startsRun(k) || !valid[k]) continue;
            if (tier < 2 && !samePupil(k)) continue;
            if (tier < 1 && sum[k] != points) continue;
            return k;
        }
    }
    qsizetype start = 0;
    for (qsizetype k = 1; k < m; ++k)
        if (tasks[k].task.position < tasks[k - 1].task.position) start = k;
    return start;
}

// The runs of one block. A block holds the lines of every run since the results screen last
// closed: runs dropped without grading, and graded runs whose results screen was left behind,
// each closed by its own summary line, before the last graded run's. Each summary line gives
// one TJournalBlock with the tasks of its run. False when the block is not in the shape the
// test writes (no summary line at its end, a task without its points).
bool ParseBlocks(const TBlockLines& lines, int sourceLine, QList<TJournalBlock>& out,
                 TInterned& interned, bool tasksToo) {
    const qsizetype n = lines.size();
    QList<TBlockTask> tasks;
    qsizetype other = -1;  // the last line that is no part of a task
    TJournalEnding ending = TJournalEnding::AllTasks;
    qsizetype endingLine = -2;
    bool closed = false;
    qsizetype i = 0;
    while (i < n) {
        const QByteArrayView line = lines[i];
        closed = false;
        int position = 0;
        const TBlockWords* words = tasksToo ? ParseTaskNumber(line, position) : nullptr;
        if (words && i + 2 < n && lines[i + 2] == words->answer) {
            TBlockTask read;
            read.before = other == i - 1 && i > 0 ? other : -1;
            TJournalTask& task = read.task;
            task.position = position;
            task.text = interned.Text(lines[i + 1]);
            task.kind = interned.Kind(lines[i + 1]);
            qsizetype j = i + 3;
            while (j < n && !ParsePointsLine(lines[j], *words, task.points, task.outOf)) ++j;
            if (j >= n) return false;
            task.answers = InternedAnswers(interned, lines, i + 3, j);
            tasks.append(std::move(read));
            i = j + 1;
            continue;
        }
        if (IsEarlyEnd(line, ending)) {
            endingLine = i;
        } else if (EndsLikeSummary(line)) {
            TJournalBlock block;
            if (ParseSummaryLine(line, block)) {
                block.sourceLine = sourceLine;
                block.ending = endingLine == i - 1 ? ending : TJournalEnding::AllTasks;
                const qsizetype start =
                    GradedStart(lines, tasks, EncodeCp1251(block.studentLine), block.points);
                block.tasks.reserve(tasks.size() - start);
                for (qsizetype k = start; k < tasks.size(); ++k)
                    block.tasks.append(std::move(tasks[k].task));
                out.append(std::move(block));
                tasks.clear();
                ending = TJournalEnding::AllTasks;
                closed = true;
            }
        }
        other = i;
        ++i;
    }
    return closed;
}

bool IsSeparator(QByteArrayView line) {
    if (line.size() != 42) return false;
    for (const char c : line)
        if (c != '-') return false;
    return true;
}

// Text that looks like a results log whatever shape it was put in: the log's dates with their
// times, or its words. The zero bytes of a wider encoding are passed over.
bool LooksLikeLog(QByteArrayView head) {
    QByteArray narrow;
    narrow.reserve(head.size());
    for (const char c : head)
        if (c != 0) narrow.append(c);
    static const QRegularExpression pattern(
        u"\\d{4}-\\d{1,2}-\\d{1,2}[ \\t]+\\d{1,2}:\\d{1,2}|бал:|адзнака:|Адзнака \\d|Оценка \\d"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (const TEncoding encoding : {TEncoding::Cp1251, TEncoding::Utf8})
        if (pattern.match(DecodeAs(narrow, encoding)).hasMatch()) return true;
    return false;
}

// A block that cannot be read, for the skip list: its first line after the separator.
QString ShownBlock(const TBlockLines& lines) {
    return lines.size() > 0 ? ShownLine(lines[0]) : QString();
}

class TFolderReader {
  public:
    TFolderReader(TJournal& journal, bool tasksToo) : journal_(journal), tasksToo_(tasksToo) {}

    void ReadLog(const QString& path, const QString& name) {
        QFile file;
        if (!Open(file, path, name)) return;
        TLineReader reader(file, lineBuffer_);
        QList<TJournalSkip> skips;
        QList<TJournalRun> runs;
        TEncodingsMet encodings;  // of the lines read as runs
        int lineNo = 0;
        bool any = false;
        QByteArray head;  // the first lines, to tell what the file is when none is a log line
        for (;;) {
            QByteArrayView bytes;
            const TLineReader::TLine kind = reader.Next(bytes);
            if (kind == TLineReader::TLine::End) break;
            ++lineNo;
            any = true;
            if (kind == TLineReader::TLine::Failed) {
                skips.append({name, lineNo, TSkipReason::Unreadable, {}});
                break;
            }
            if (kind == TLineReader::TLine::Long) {
                skips.append({name, lineNo, TSkipReason::LongLine, {}});
                continue;
            }
            if (runs.isEmpty() && head.size() < kHead)
                head.append(bytes.data(), bytes.size()).append('\n');
            TJournalRun run;
            const bool parsed = ParseLogLine(bytes, run);
            if (kind == TLineReader::TLine::Torn) {
                skips.append({name, lineNo, TSkipReason::TornLine, ShownLine(bytes)});
                continue;
            }
            if (!parsed) {
                skips.append({name, lineNo, TSkipReason::ForeignLine, ShownLine(bytes)});
                continue;
            }
            run.computer = name;
            run.sourceFile = name;
            run.sourceLine = lineNo;
            runs.append(std::move(run));
            encodings.Add(reader.Encoding());
        }
        if (!any) {
            Skip(name, 0, TSkipReason::Empty);
        } else if (runs.isEmpty() &&
                   !(skips.size() == 1 && skips[0].reason == TSkipReason::Unreadable)) {
            // Not one line of it is a results-log line. A file that still looks like one (its
            // dates, its words) lost its runs; anything else is another file: a class list is
            // the test's own and not told, a picture or a document is told but lost nothing.
            if (LooksLikeLog(head))
                Skip(name, 0, TSkipReason::LogLikeFile);
            else if (!name.endsWith(u".kl"_s, Qt::CaseInsensitive))
                Skip(name, 0, TSkipReason::NotAResultsLog);
        } else {
            if (encodings.Any())
                journal_.skips.append({name, 0, TSkipReason::Converted, encodings.Names(), false});
            journal_.runs.append(std::move(runs));
            journal_.skips.append(std::move(skips));
        }
    }

    void ReadProtocol(const QString& path, const QString& name) {
        QFile file;
        if (!Open(file, path, name)) return;
        TLineReader reader(file, lineBuffer_);
        TInterned interned;
        TBlockLines lines;
        // Of the lines of the block being read, and of every block read.
        TEncodingsMet blockEncodings, encodings;
        bool lastKept = false;
        bool inBlock = false;
        bool foreign = false;  // within a stretch of lines outside any block
        int blockLine = 0;
        int lineNo = 0;
        bool any = false;
        for (;;) {
            QByteArrayView bytes;
            const TLineReader::TLine kind = reader.Next(bytes);
            if (kind == TLineReader::TLine::End) break;
            ++lineNo;
            any = true;
            if (kind == TLineReader::TLine::Failed) {
                Skip(name, lineNo, TSkipReason::Unreadable);
                break;
            }
            if (kind == TLineReader::TLine::Long) {
                Skip(name, lineNo, TSkipReason::LongLine);
                continue;
            }
            if (kind == TLineReader::TLine::Torn) {
                // A block cut off by the file's end is told below.
                if (!inBlock) Skip(name, lineNo, TSkipReason::TornLine);
                break;
            }
            if (IsSeparator(bytes)) {
                if (inBlock) Skip(name, blockLine, TSkipReason::TornBlock);
                inBlock = true;
                foreign = false;
                blockLine = lineNo;
                lines.Clear();
                blockEncodings = {};
                blockEncodings.Add(reader.Encoding());
                continue;
            }
            if (!inBlock) {
                if (!foreign) Skip(name, lineNo, TSkipReason::ForeignBlockLine, ShownLine(bytes));
                foreign = true;
                continue;
            }
            blockEncodings.Add(reader.Encoding());
            if (bytes.size() == 1 && bytes[0] == ' ') {
                QList<TJournalBlock> read;
                if ((tasksToo_ || lastKept) &&
                    ParseBlocks(lines, blockLine, read, interned, tasksToo_)) {
                    journal_.blocks.append(std::move(read));
                    encodings.Add(blockEncodings);
                } else
                    Skip(name, blockLine, TSkipReason::TornBlock, ShownBlock(lines));
                inBlock = false;
                lines.Clear();
                continue;
            }
            // Without the tasks, only the lines that can close a run are kept (and the first,
            // to show); the block must still end with one.
            TJournalEnding ending = TJournalEnding::AllTasks;
            lastKept = tasksToo_ || lines.size() == 0 || EndsLikeSummary(bytes) ||
                       IsEarlyEnd(bytes, ending);
            if (lastKept) lines.Add(bytes);
        }
        if (inBlock) Skip(name, blockLine, TSkipReason::TornBlock);
        if (!any) Skip(name, 0, TSkipReason::Empty);
        if (encodings.Any()) Skip(name, 0, TSkipReason::Converted, encodings.Names());
    }

    void Skip(const QString& name, int line, TSkipReason reason, const QString& text = {}) {
        journal_.skips.append({name, line, reason, text, IsDamage(reason)});
    }

  private:
    // Opens a file of the folder to read; false, with the file told, when it cannot be.
    bool Open(QFile& file, const QString& path, const QString& name) {
        switch (OpenInFolder(file, path)) {
            case TOpened::Opened:
                return true;
            case TOpened::Link:
                Skip(name, 0, TSkipReason::Link);
                return false;
            case TOpened::NotAFile:
                Skip(name, 0, TSkipReason::NotAFile);
                return false;
            case TOpened::Failed:
                break;
        }
        Skip(name, 0, TSkipReason::Unreadable);
        return false;
    }

    TJournal& journal_;
    bool tasksToo_ = true;
    QByteArray lineBuffer_;  // every file's lines pass through it
};

// What makes a run the same run in two places: its pupil's line, moment, computer and figures.
struct TRunKey {
    QString studentLine;
    qint64 when = 0;
    QString computer;
    int mark = 0;
    int points = 0;
    int seconds = 0;
    int maxPoints = 0;
    int allowance = 0;
    bool operator==(const TRunKey&) const = default;
};

size_t qHash(const TRunKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.studentLine, key.when, key.computer, key.mark, key.points,
                      key.seconds, key.maxPoints, key.allowance);
}

TRunKey RunKey(const QString& studentLine, const QDateTime& when, const QString& computer, int mark,
               int points, int seconds) {
    return {studentLine, when.toSecsSinceEpoch(), computer, mark, points, seconds};
}

// A copied log (a teacher's "lab-01 (копія)") holds the same lines as its computer's log. The
// same run, the same to the minute, points and seconds, in two files is one run: kept where
// the computer named in its Protokol block wrote it, else in the file of the shortest name
// (the copy's name is the original's and more), and the other files' lines are told as copies.
// Within one file two equal lines are two runs.
void DropCopies(TJournal& journal) {
    QSet<TRunKey> blockKeys;
    blockKeys.reserve(journal.blocks.size());
    for (const TJournalBlock& b : journal.blocks)
        blockKeys.insert(
            RunKey(b.studentLine, b.when, LogFileNameFor(b.computer), b.mark, b.points, b.seconds));
    const auto lineKey = [](const TJournalRun& r) {
        TRunKey key = RunKey(r.studentLine, r.when, QString(), r.mark, r.points, r.seconds);
        key.maxPoints = r.maxPoints;
        key.allowance = r.allowance;
        return key;
    };
    // The runs of one line, chained by index from the first: no list per line.
    QHash<TRunKey, int> firstOf;
    firstOf.reserve(journal.runs.size());
    QList<int> nextOf(journal.runs.size(), -1);
    for (int i = int(journal.runs.size()) - 1; i >= 0; --i) {
        TRunKey key = lineKey(journal.runs[i]);
        const auto found = firstOf.find(key);
        if (found == firstOf.end()) {
            firstOf.insert(std::move(key), i);
        } else {
            nextOf[i] = *found;
            *found = i;
        }
    }
    QList<char> dropped(journal.runs.size(), 0);
    QHash<QString, QString> keptIn;  // a dropped run's file name and line -> the file kept
    bool any = false;
    QList<int> group;
    for (const int head : std::as_const(firstOf)) {
        if (nextOf[head] < 0) continue;
        group.clear();
        for (int i = head; i >= 0; i = nextOf[i]) group.append(i);
        const QString& first = journal.runs[group.first()].sourceFile;
        if (std::all_of(group.begin(), group.end(),
                        [&](int i) { return journal.runs[i].sourceFile == first; }))
            continue;
        int keeper = -1;
        for (const int i : group) {
            const TJournalRun& r = journal.runs[i];
            if (blockKeys.contains(
                    RunKey(r.studentLine, r.when, r.computer, r.mark, r.points, r.seconds))) {
                keeper = i;
                break;
            }
        }
        if (keeper < 0) {
            keeper = group.first();
            for (const int i : group) {
                const QString& a = journal.runs[i].sourceFile;
                const QString& b = journal.runs[keeper].sourceFile;
                if (a.size() < b.size() || (a.size() == b.size() && a < b)) keeper = i;
            }
        }
        const QString& keptFile = journal.runs[keeper].sourceFile;
        for (const int i : group) {
            TJournalRun& r = journal.runs[i];
            if (r.sourceFile == keptFile) continue;
            dropped[i] = 1;
            any = true;
            if (!journal.runs[keeper].copies.contains(r.sourceFile))
                journal.runs[keeper].copies.append(r.sourceFile);
            keptIn.insert(r.sourceFile + u'\x1f' + QString::number(r.sourceLine), keptFile);
        }
    }
    if (!any) return;
    // A file whose every run is a copy is told once; else each copied line.
    QHash<QString, QPair<int, int>> perFile;  // runs, dropped
    for (int i = 0; i < journal.runs.size(); ++i) {
        auto& count = perFile[journal.runs[i].sourceFile];
        ++count.first;
        count.second += dropped[i];
    }
    QList<TJournalRun> kept;
    kept.reserve(journal.runs.size());
    QSet<QString> told;
    for (int i = 0; i < journal.runs.size(); ++i) {
        TJournalRun& r = journal.runs[i];
        if (!dropped[i]) {
            kept.append(std::move(r));
            continue;
        }
        const QString original =
            keptIn.value(r.sourceFile + u'\x1f' + QString::number(r.sourceLine));
        const auto count = perFile.value(r.sourceFile);
        if (count.first == count.second) {
            if (told.contains(r.sourceFile)) continue;
            told.insert(r.sourceFile);
            journal.skips.append({r.sourceFile, 0, TSkipReason::Duplicate, original, false});
        } else {
            journal.skips.append(
                {r.sourceFile, r.sourceLine, TSkipReason::Duplicate, original, false});
        }
    }
    journal.runs = std::move(kept);
}

void MatchBlocks(TJournal& journal) {
    // The runs still waiting for a block, per key the first in file order, chained by index.
    QHash<TRunKey, int> waiting;
    waiting.reserve(journal.runs.size());
    QList<int> nextOf(journal.runs.size(), -1);
    for (int i = int(journal.runs.size()) - 1; i >= 0; --i) {
        const TJournalRun& r = journal.runs[i];
        TRunKey key = RunKey(r.studentLine, r.when, r.computer, r.mark, r.points, r.seconds);
        const auto found = waiting.find(key);
        if (found == waiting.end()) {
            waiting.insert(std::move(key), i);
        } else {
            nextOf[i] = *found;
            *found = i;
        }
    }
    for (int b = 0; b < journal.blocks.size(); ++b) {
        TJournalBlock& block = journal.blocks[b];
        // The log is named after the computer as a plain file name.
        const TRunKey key = RunKey(block.studentLine, block.when, LogFileNameFor(block.computer),
                                   block.mark, block.points, block.seconds);
        const auto found = waiting.find(key);
        if (found == waiting.end() || *found < 0) {
            journal.skips.append({QString::fromUtf16(kJournalProtocolFile), block.sourceLine,
                                  TSkipReason::UnmatchedBlock, block.studentLine.left(200)});
            continue;
        }
        block.run = *found;
        *found = nextOf[block.run];
    }
    // A block without its run is listed as skipped and kept out of the journal.
    QList<TJournalBlock> matched;
    matched.reserve(journal.blocks.size());
    for (TJournalBlock& block : journal.blocks) {
        if (block.run < 0) continue;
        journal.runs[block.run].block = int(matched.size());
        matched.append(std::move(block));
    }
    journal.blocks = std::move(matched);
    for (TJournalRun& run : journal.runs) {
        if (run.block < 0) continue;
        run.ending = journal.blocks[run.block].ending;
        if (run.ending == TJournalEnding::AllTasks && run.seconds >= run.allowance)
            run.ending = TJournalEnding::TimeOut;
    }
}

// The test's lock files beside the files it appends to are its own, not something unread.
bool IsLockFile(const QString& name) {
    const QString suffix = FileAppender::LockName(QString()).mid(1);
    if (name.size() <= suffix.size() + 1 || !name.endsWith(suffix)) return false;
    return name == FileAppender::LockName(name.mid(1, name.size() - 1 - suffix.size()));
}

}  // namespace

QString JournalEndingText(TJournalEnding ending) {
    switch (ending) {
        case TJournalEnding::AllTasks:
            return QCoreApplication::translate("Journal", "усе заданні");
        case TJournalEnding::EarlyStop:
            return QCoreApplication::translate("Journal", "датэрмінова: адзнака не магла вырасці");
        case TJournalEnding::EarlyFinish:
            return QCoreApplication::translate("Journal", "датэрмінова: Esc");
        case TJournalEnding::TimeOut:
            return QCoreApplication::translate("Journal", "скончыўся час");
        case TJournalEnding::Unknown:
            break;
    }
    return {};
}

bool LooksLikeResults(QByteArrayView head) {
    // The last piece of a full head may be cut anywhere.
    const bool whole = head.size() < kHead;
    for (qsizetype pos = 0; pos < head.size();) {
        const TLineSplit split = SplitLine(head.sliced(pos), whole);
        if (split.kind == TLineSplit::TKind::More) break;
        const QString line =
            DecodeAs(head.sliced(pos + split.from, split.to - split.from), split.encoding);
        TJournalRun run;
        TJournalBlock block;
        if (line == QString(42, u'-') || ParseLogLine(line, run) || ParseSummaryLine(line, block))
            return true;
        pos += split.next;
    }
    return false;
}

bool JournalFileId(const QString& path, TJournal::TFileId& id, bool followLinks) {
#ifdef Q_OS_WIN
    // No inodes here: the resolved path stands for the file.
    const QFileInfo info(path);
    if (!followLinks && info.isSymLink()) {
        id = {1, qHash(info.absoluteFilePath())};
        return true;
    }
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) return false;
    id = {0, qHash(canonical.toCaseFolded())};
    return true;
#else
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if ((followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return false;
    id = {quint64(status.st_dev), quint64(status.st_ino)};
    return true;
#endif
}

bool TJournal::Damaged() const {
    return std::any_of(skips.begin(), skips.end(), [](const TJournalSkip& s) { return s.damage; });
}

QList<int> LatestRuns(const QList<TJournalRun>& runs, const QList<int>& shown) {
    // Keyed by class and pupil as they are: their copies share the runs' text.
    QHash<std::pair<QString, QString>, int> latest;
    latest.reserve(shown.size());
    for (const int i : shown) {
        const TJournalRun& r = runs[i];
        std::pair<QString, QString> pupil(r.className, r.pupil);
        const auto found = latest.find(pupil);
        if (found == latest.end())
            latest.insert(std::move(pupil), i);
        else if (runs[*found].when < r.when || (runs[*found].when == r.when && *found < i))
            *found = i;
    }
    QList<char> isLatest(runs.size(), 0);
    for (const int i : std::as_const(latest)) isLatest[i] = 1;
    QList<int> kept;
    kept.reserve(latest.size());
    for (const int i : shown)
        if (isLatest[i]) kept.append(i);
    return kept;
}

void MarkLatest(QList<TJournalRun>& runs, const QList<int>& shown) {
    for (TJournalRun& run : runs) run.latest = false;
    for (const int i : LatestRuns(runs, shown)) runs[i].latest = true;
}

QString SkipReasonText(TSkipReason reason) {
    switch (reason) {
        case TSkipReason::Unreadable:
            return QCoreApplication::translate("Journal", "файл не чытаецца");
        case TSkipReason::Link:
            return QCoreApplication::translate("Journal", "спасылка, не прачытана");
        case TSkipReason::NotAFile:
            return QCoreApplication::translate("Journal", "не файл");
        case TSkipReason::Empty:
            return QCoreApplication::translate("Journal", "пусты файл");
        case TSkipReason::NotAResultsLog:
            return QCoreApplication::translate("Journal", "не файл вынікаў");
        case TSkipReason::ForeignLine:
            return QCoreApplication::translate("Journal", "чужы радок");
        case TSkipReason::TornLine:
            return QCoreApplication::translate("Journal", "радок без канца");
        case TSkipReason::LongLine:
            return QCoreApplication::translate("Journal", "задоўгі радок");
        case TSkipReason::TornBlock:
            return QCoreApplication::translate("Journal", "пратакол абарваны");
        case TSkipReason::ForeignBlockLine:
            return QCoreApplication::translate("Journal", "радкі па-за пратаколам");
        case TSkipReason::UnmatchedBlock:
            return QCoreApplication::translate("Journal", "пратакол без радка вынікаў");
        case TSkipReason::LogLikeFile:
            return QCoreApplication::translate("Journal", "файл вынікаў невядомага выгляду");
        case TSkipReason::Converted:
            return QCoreApplication::translate("Journal",
                                               "перазапісаны ў іншым кадаванні, прачытаны");
        case TSkipReason::Duplicate:
            return QCoreApplication::translate("Journal", "копія, палічана адзін раз");
    }
    return {};
}

namespace {

TJournal Read(const QString& folder, bool tasksToo) {
    TJournal journal;
    journal.folder = folder;
    TFolderReader reader(journal, tasksToo);
    JournalFileId(folder, journal.folderId);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    QString protocolPath;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Every entry, read or not, links included: none is ever an export's target.
        for (const bool follow : {true, false})
            if (TJournal::TFileId id; JournalFileId(entry.filePath(), id, follow))
                journal.filesRead.append(id);
        if (IsLockFile(name)) continue;
        // No link is followed: it may lead anywhere, into a pupil's own folder too.
        if (entry.isSymbolicLink() || entry.isJunction()) {
            reader.Skip(name, 0, TSkipReason::Link, ShownText(entry.symLinkTarget()));
            continue;
        }
        // Only regular files: a directory, a pipe or a device is not read (a pipe would wait).
        if (!entry.isFile()) {
            reader.Skip(name, 0, entry.exists() ? TSkipReason::NotAFile : TSkipReason::Unreadable);
            continue;
        }
        if (name == QStringView(kJournalProtocolFile)) {
            protocolPath = entry.filePath();
            continue;
        }
        reader.ReadLog(entry.filePath(), name);
    }
    if (!protocolPath.isEmpty())
        reader.ReadProtocol(protocolPath, QString::fromUtf16(kJournalProtocolFile));
    DropCopies(journal);
    MatchBlocks(journal);
    QList<int> all(journal.runs.size());
    std::iota(all.begin(), all.end(), 0);
    MarkLatest(journal.runs, all);
    std::stable_sort(journal.skips.begin(), journal.skips.end(),
                     [](const TJournalSkip& a, const TJournalSkip& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    return journal;
}

}  // namespace

TJournal ReadJournal(const QString& folder) {
    return Read(folder, true);
}

TJournal ReadJournalRuns(const QString& folder) {
    return Read(folder, false);
}

void SplitStudentLine(const QString& studentLine, QString& pupil, QString& className) {
    const qsizetype open = studentLine.lastIndexOf(u" ("_s);
    if (open < 0 || !studentLine.endsWith(u')')) {
        pupil = studentLine;
        className.clear();
        return;
    }
    pupil = studentLine.left(open);
    className = studentLine.mid(open + 2, studentLine.size() - open - 3);
}

QString JournalDateText(const QDateTime& when) {
    return when.toString(u"yyyy-MM-dd HH:mm");
}
