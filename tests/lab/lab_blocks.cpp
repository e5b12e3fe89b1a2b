/*
 * Builds test blocks whose whole content follows from writer and sequence number, and checks a
 * file by building them again. The reader takes both numbers from a block's header, calls the same
 * generator and compares every line, so any change to the generator changes what counts as whole.
 * The half-block writer uses that generator too, so a block completed from its journal reads as
 * whole.
 */
#include "lab_blocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/cp1251.h"
#include "platform/lock_file.h"
#include "platform/text_append.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSeparator(42, u'-');

std::uint64_t Fnv1a(const QByteArray& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, a signed char of 0x80 or more, as Cyrillic letters have in CP1251,
        // would be sign-extended and flip the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

QString Header(int writer, int seq, int lines) {
    return u"лабараторыя пісьменнік=%1 нумар=%2 радкоў=%3"_s.arg(writer).arg(seq).arg(lines);
}


}  // namespace

QStringList LabBlock(int writer, int seq) {
    const unsigned mix = unsigned(writer) * 7919u + unsigned(seq) * 104729u;
    // Between 3 and 152 readings: writer 1, seq 1 gives mix 112648, remainder 148, so 151 readings
    // and 155 lines in all.
    const int count = 3 + int(mix % 150);
    QStringList lines{kSeparator, Header(writer, seq, count)};
    for (int i = 0; i < count; ++i) {
        lines << u"%1/%2/%3 Заданне: Па правадніку цячэ ток 0,%4 А. Адказ: %5 Ом. Бал: 1 з 3"_s
                     .arg(writer)
                     .arg(seq)
                     .arg(i)
                     .arg((mix >> (i % 16)) % 97)
                     .arg(i * 13 % 101);
    }
    // The sum covers the header and the readings, but neither the separator nor itself.
    lines << u"сума=%1"_s.arg(Fnv1a(EncodeLines(lines.mid(1))), 16, 16, QChar(u'0'));
    lines << u" "_s;
    return lines;
}

TLabReading ReadLabFile(const QByteArray& bytes) {
    TLabReading reading;
    QList<QByteArray> lines = bytes.split('\n');
    // Bytes that end in a newline leave one empty last piece; empty input does too, and yields no
    // blocks and no fault.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    else if (!lines.isEmpty())
        return {reading.blocks, u"the file ends inside a line"_s};
    // Blocks accepted before the fault stay in the result; `at` counts from 0, the message from 1.
    const auto fail = [&reading](qsizetype at, const QString& what) {
        reading.fault = u"line %1: %2"_s.arg(at + 1).arg(what);
        return reading;
    };
    qsizetype at = 0;
    while (at < lines.size()) {
        const qsizetype start = at;
        QStringList block;
        // Separator and header, then as many lines as the header says, the sum and the space.
        for (int i = 0; i < 2 && at < lines.size(); ++i, ++at) {
            if (!lines[at].endsWith('\r')) return fail(at, u"a line without CR"_s);
            block << DecodeCp1251(lines[at].chopped(1));
        }
        if (block.size() < 2 || block[0] != kSeparator)
            return fail(start, u"no block starts here"_s);
        const QStringList header = block[1].split(u' ');
        if (header.size() != 4 || header[0] != u"лабараторыя"_s)
            return fail(start + 1, u"no block header"_s);
        const int writer = header[1].section(u'=', 1).toInt();
        const int seq = header[2].section(u'=', 1).toInt();
        const int count = header[3].section(u'=', 1).toInt();
        // If the file ends early the block stays short, and the comparison below reports it as
        // torn.
        for (int i = 0; i < count + 2 && at < lines.size(); ++i, ++at) {
            if (!lines[at].endsWith('\r')) return fail(at, u"a line without CR"_s);
            block << DecodeCp1251(lines[at].chopped(1));
        }
        if (block != LabBlock(writer, seq))
            return fail(start, u"block %1/%2 is torn or mixed with another"_s.arg(writer).arg(seq));
        reading.blocks.append({writer, seq});
    }
    return reading;
}

#ifndef _WIN32
int WriteHalfBlock(TLockFile& lock, const QString& directory, int writer, int seq,
                   const std::string& record, bool syncJournal) {
    const QString lockPath = QDir(directory).filePath(FileAppender::LockName(kLabFile));
    if (!lock.Open(QFileInfo(lockPath).filesystemFilePath())) return 4;
    while (lock.TryLock() != TLockTry::Taken)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QFile file(QDir(directory).filePath(kLabFile));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return 5;
    // Measured only once the lock is held, since another appender could move the end before that.
    const qint64 size = file.size();
    const QByteArray block = EncodeLines(LabBlock(writer, seq));
    const std::string journal = "append " + std::to_string(size) + ' ' +
                                std::to_string(block.size()) + '\n' + block.toStdString();
    // The journal holds the old size and the entire block, and goes in before the file is touched,
    // so the missing half can be recovered from it.
    if (!lock.WriteAt(0, record + journal, true) || (syncJournal && !lock.Sync())) return 6;
    if (!file.seek(size) || file.write(block.left(block.size() / 2)) != block.size() / 2) return 7;
    file.flush();
    ::fsync(file.handle());
    return 0;
}
#endif
