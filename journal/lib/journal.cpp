#include "journal/lib/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "engine/texts.h"
#include "journal/lib/task_kinds.h"
#include "platform/cp1251.h"
#include "platform/host_name.h"
#include "platform/text_append.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The longest line the test writes is a task text of a few hundred characters; a line many times
// longer is no line of its files and is not decoded.
constexpr qsizetype kLongestLine = 16 * 1024;
constexpr qint64 kChunk = 1 << 20;

// The lines of a file, read a chunk at a time so that a file of any size costs little memory.
class TLineReader {
  public:
    explicit TLineReader(QFile& file) : file_(file) {}

    enum class TLine { Whole, Torn, Long, End, Failed };

    // The next line without its line end (LF, with or without CR before it).
    TLine Next(QByteArrayView& line) {
        for (;;) {
            const qsizetype end = buffer_.indexOf('\n', pos_);
            if (end >= 0) {
                const qsizetype begin = pos_;
                pos_ = end + 1;
                if (skipping_) {
                    skipping_ = false;
                    return TLine::Long;
                }
                qsizetype length = end - begin;
                if (length > kLongestLine) return TLine::Long;
                if (length > 0 && buffer_[end - 1] == '\r') --length;
                line = QByteArrayView(buffer_.constData() + begin, length);
                return TLine::Whole;
            }
            if (atEnd_) {
                const qsizetype begin = pos_;
                pos_ = buffer_.size();
                if (skipping_) {
                    skipping_ = false;
                    return TLine::Long;
                }
                if (begin >= buffer_.size()) return TLine::End;
                line = QByteArrayView(buffer_.constData() + begin, buffer_.size() - begin);
                return TLine::Torn;
            }
            buffer_.remove(0, pos_);
            pos_ = 0;
            // A line longer than any the test writes is passed over up to its end.
            if (buffer_.size() > kLongestLine) {
                skipping_ = true;
                buffer_.clear();
            }
            const qsizetype kept = buffer_.size();
            buffer_.resize(kept + kChunk);
            const qint64 got = file_.read(buffer_.data() + kept, kChunk);
            if (got < 0) {
                buffer_.resize(kept);
                return TLine::Failed;
            }
            buffer_.resize(kept + got);
            if (got == 0) atEnd_ = true;
        }
    }

  private:
    QFile& file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    bool skipping_ = false;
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
    // Control characters are no part of a pupil's line: such a line is glued to foreign bytes.
    for (const QChar c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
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

// "name (class) 2026-3-5 9:7 KLAS-3. Адзнака 7. Балы 41. Час 412 секунд."
bool ParseSummaryLine(const QString& line, TJournalBlock& block) {
    static const QRegularExpression pattern(
        u"^(.*) (\\d{1,4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}) (.*)\\. Адзнака "
        u"(\\d{1,2})\\. Балы (\\d{1,4})\\. Час (\\d{1,5}) секунд\\.$"_s);
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch()) return false;
    block.when = MomentOf(m, 2);
    if (!block.when.isValid()) return false;
    block.studentLine = m.captured(1);
    block.computer = m.captured(7);
    return ReadNumber(m.captured(8), block.mark) && ReadNumber(m.captured(9), block.points) &&
           ReadNumber(m.captured(10), block.seconds);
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
};

// The fixed lines of a block, as the test writes them.
struct TBlockWords {
    QByteArray taskPrefix = EncodeCp1251(kTaskLinePrefix);
    QByteArray answer = EncodeCp1251(kAnswerLine);
    QByteArray earlyStop = EncodeCp1251(kEarlyStopLine);
    QByteArray earlyFinish = EncodeCp1251(kEarlyFinishLine);
    QByteArray pointsPrefix = EncodeCp1251(u"Бал: ");
    QByteArray of = EncodeCp1251(u" з ");
};

const TBlockWords& Words() {
    static const TBlockWords words;
    return words;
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

// "Заданне 3"
bool ParseTaskNumber(QByteArrayView line, int& position) {
    const QByteArray& prefix = Words().taskPrefix;
    return line.startsWith(prefix) && line.size() <= prefix.size() + 2 &&
           ReadDigits(line.sliced(prefix.size()), position);
}

// "Бал: 2 з 4"
bool ParsePointsLine(QByteArrayView line, int& points, int& outOf) {
    const TBlockWords& words = Words();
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

// False when the block is not in the shape the test writes (no summary line, a task without
// its points).
bool ParseBlock(const TBlockLines& lines, TJournalBlock& block, TInterned& interned) {
    const TBlockWords& words = Words();
    if (lines.size() == 0 || !ParseSummaryLine(DecodeCp1251(lines[lines.size() - 1]), block))
        return false;
    qsizetype end = lines.size() - 1;
    if (end > 0 && lines[end - 1] == words.earlyStop) {
        block.ending = TJournalEnding::EarlyStop;
        --end;
    } else if (end > 0 && lines[end - 1] == words.earlyFinish) {
        block.ending = TJournalEnding::EarlyFinish;
        --end;
    }
    qsizetype i = 0;
    int lastPosition = 0;
    while (i < end) {
        int position = 0;
        if (!ParseTaskNumber(lines[i], position) || i + 2 >= end || lines[i + 2] != words.answer) {
            // The pupil's line before the tasks of the first position.
            ++i;
            continue;
        }
        TJournalTask task;
        task.position = position;
        task.text = interned.Text(lines[i + 1]);
        task.kind = interned.Kind(lines[i + 1]);
        qsizetype j = i + 3;
        while (j < end && !ParsePointsLine(lines[j], task.points, task.outOf)) {
            task.answers.append(interned.Text(lines[j]));
            ++j;
        }
        if (j >= end) return false;
        // A run dropped before this one leaves its lines in the same block; the positions
        // start again with the graded run.
        if (position < lastPosition) block.tasks.clear();
        lastPosition = position;
        block.tasks.append(std::move(task));
        i = j + 1;
    }
    return true;
}

bool IsSeparator(QByteArrayView line) {
    if (line.size() != 42) return false;
    for (const char c : line)
        if (c != '-') return false;
    return true;
}

class TFolderReader {
  public:
    explicit TFolderReader(TJournal& journal) : journal_(journal) {}

    void ReadLog(const QString& path, const QString& name) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Skip(name, 0, TSkipReason::Unreadable);
            return;
        }
        TLineReader reader(file);
        QList<TJournalSkip> skips;
        QList<TJournalRun> runs;
        int lineNo = 0;
        bool any = false;
        for (;;) {
            QByteArrayView bytes;
            const TLineReader::TLine kind = reader.Next(bytes);
            if (kind == TLineReader::TLine::End) break;
            ++lineNo;
            any = true;
            if (kind == TLineReader::TLine::Failed) {
                skips.append({name, lineNo, TSkipReason::Unreadable});
                break;
            }
            if (kind == TLineReader::TLine::Long) {
                skips.append({name, lineNo, TSkipReason::LongLine});
                continue;
            }
            TJournalRun run;
            const bool parsed = ParseLogLine(DecodeCp1251(bytes), run);
            if (kind == TLineReader::TLine::Torn) {
                skips.append({name, lineNo, TSkipReason::TornLine});
                continue;
            }
            if (!parsed) {
                skips.append({name, lineNo, TSkipReason::ForeignLine});
                continue;
            }
            run.computer = name;
            run.sourceFile = name;
            run.sourceLine = lineNo;
            runs.append(std::move(run));
        }
        if (!any) {
            Skip(name, 0, TSkipReason::Empty);
        } else if (runs.isEmpty() &&
                   !(skips.size() == 1 && skips[0].reason == TSkipReason::Unreadable)) {
            // Not one line of it is a results-log line: a class list, a picture, anything else.
            Skip(name, 0, TSkipReason::NotAResultsLog);
        } else {
            journal_.runs.append(runs);
            journal_.skips.append(skips);
        }
    }

    void ReadProtocol(const QString& path, const QString& name) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Skip(name, 0, TSkipReason::Unreadable);
            return;
        }
        TLineReader reader(file);
        TInterned interned;
        TBlockLines lines;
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
                continue;
            }
            if (!inBlock) {
                if (!foreign) Skip(name, lineNo, TSkipReason::ForeignBlockLine);
                foreign = true;
                continue;
            }
            if (bytes.size() == 1 && bytes[0] == ' ') {
                TJournalBlock block;
                block.sourceLine = blockLine;
                if (ParseBlock(lines, block, interned))
                    journal_.blocks.append(std::move(block));
                else
                    Skip(name, blockLine, TSkipReason::TornBlock);
                inBlock = false;
                lines.Clear();
                continue;
            }
            lines.Add(bytes);
        }
        if (inBlock) Skip(name, blockLine, TSkipReason::TornBlock);
        if (!any) Skip(name, 0, TSkipReason::Empty);
    }

    void Skip(const QString& name, int line, TSkipReason reason) {
        journal_.skips.append({name, line, reason});
    }

  private:
    TJournal& journal_;
};

QString RunKey(const QString& studentLine, const QDateTime& when, const QString& computer, int mark,
               int points, int seconds) {
    return studentLine + u'\x1f' + when.toString(u"yyyy-M-d H:m") + u'\x1f' + computer + u'\x1f' +
           QString::number(mark) + u'\x1f' + QString::number(points) + u'\x1f' +
           QString::number(seconds);
}

void MatchBlocks(TJournal& journal) {
    QHash<QString, QList<int>> waiting;
    for (int i = 0; i < journal.runs.size(); ++i) {
        const TJournalRun& r = journal.runs[i];
        waiting[RunKey(r.studentLine, r.when, r.computer, r.mark, r.points, r.seconds)].append(i);
    }
    for (int b = 0; b < journal.blocks.size(); ++b) {
        TJournalBlock& block = journal.blocks[b];
        // The log is named after the computer as a plain file name.
        const QString key = RunKey(block.studentLine, block.when, LogFileNameFor(block.computer),
                                   block.mark, block.points, block.seconds);
        const auto found = waiting.find(key);
        if (found == waiting.end() || found->isEmpty()) {
            journal.skips.append({QString::fromUtf16(kJournalProtocolFile), block.sourceLine,
                                  TSkipReason::UnmatchedBlock});
            continue;
        }
        block.run = found->takeFirst();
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
}

void MarkLatest(TJournal& journal) {
    QHash<QString, int> latest;
    for (int i = 0; i < journal.runs.size(); ++i) {
        const TJournalRun& r = journal.runs[i];
        const QString pupil = r.className + u'\x1f' + r.pupil;
        const auto found = latest.find(pupil);
        if (found == latest.end())
            latest.insert(pupil, i);
        else if (journal.runs[*found].when <= r.when)
            *found = i;
    }
    for (const int i : latest) journal.runs[i].latest = true;
}

// The test's lock files beside the files it appends to are its own, not something unread.
bool IsLockFile(const QString& name) {
    const QString suffix = FileAppender::LockName(QString()).mid(1);
    if (name.size() <= suffix.size() + 1 || !name.endsWith(suffix)) return false;
    return name == FileAppender::LockName(name.mid(1, name.size() - 1 - suffix.size()));
}

}  // namespace

QString SkipReasonText(TSkipReason reason) {
    switch (reason) {
        case TSkipReason::Unreadable:
            return QCoreApplication::translate("Journal", "файл не чытаецца");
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
    }
    return {};
}

TJournal ReadJournal(const QString& folder) {
    TJournal journal;
    journal.folder = folder;
    TFolderReader reader(journal);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    QString protocolPath;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (IsLockFile(name)) continue;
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
    MatchBlocks(journal);
    MarkLatest(journal);
    std::stable_sort(journal.skips.begin(), journal.skips.end(),
                     [](const TJournalSkip& a, const TJournalSkip& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    return journal;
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
