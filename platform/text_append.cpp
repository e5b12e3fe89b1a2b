#include "platform/text_append.h"

#include "platform/cp1251.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

FileAppender::FileAppender(QString directory) : directory_(std::move(directory)) {}

namespace {

const QString kJournalPrefix = u"."_s;
const QString kJournalSuffix = u".unfinished"_s;

bool SyncToDisk(QFile& file) {
    if (!file.flush()) return false;
#ifdef _WIN32
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool WriteAll(QFile& file, const QByteArray& block) {
    qsizetype done = 0;
    while (done < block.size()) {
        const qint64 written = file.write(block.constData() + done, block.size() - done);
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

// Up to `length` bytes of the file from `offset` on.
QByteArray ReadAt(const QString& path, qint64 offset, qint64 length) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(offset)) return {};
    return file.read(length);
}

// A file whose last byte is not LF ends inside a line: foreign bytes, or a block whose writer
// died half-way. A file that cannot be read is taken to end with a line end.
bool EndsInsideLine(const QString& path, qint64 size) {
    return size > 0 && ReadAt(path, size - 1, 1) != "\n";
}

QByteArray EncodeBlock(const QStringList& lines) {
    QByteArray block;
    for (const QString& line : lines) {
        block += EncodeCp1251(line);
        block += "\r\n";
    }
    return block;
}

// The journal of an append under way: the file's size before it, the block's length, then the
// block. A journal shorter than it says was cut before the append itself began.
QByteArray JournalBytes(qint64 sizeBefore, const QByteArray& block) {
    return QByteArray::number(sizeBefore) + '\n' + QByteArray::number(block.size()) + '\n' + block;
}

bool ParseJournal(const QByteArray& journal, qint64& sizeBefore, QByteArray& block) {
    const qsizetype first = journal.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : journal.indexOf('\n', first + 1);
    if (second < 0) return false;
    bool sizeOk = false;
    bool lengthOk = false;
    sizeBefore = journal.left(first).toLongLong(&sizeOk);
    const qint64 length = journal.mid(first + 1, second - first - 1).toLongLong(&lengthOk);
    if (!sizeOk || !lengthOk || sizeBefore < 0 || length <= 0) return false;
    if (journal.size() - second - 1 != length) return false;
    block = journal.mid(second + 1);
    return true;
}

// The journal guards against the program being killed, not the machine losing power: the
// kernel keeps what was written, so it is not synced, which keeps grading quick.
bool WriteJournal(const QString& path, qint64 sizeBefore, const QByteArray& block) {
    QFile journal(path);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    const bool written = WriteAll(journal, JournalBytes(sizeBefore, block));
    journal.close();
    if (!written) QFile::remove(path);
    return written;
}

}  // namespace

QString FileAppender::JournalName(const QString& fileName) {
    return kJournalPrefix + fileName + kJournalSuffix;
}

QString FileAppender::PathOf(const QString& fileName) const {
    return QDir(directory_).filePath(fileName);
}

// An append that was killed before it ended: the bytes that reached the file are the block's
// first bytes, and the rest goes after them. When anything else stands there, nothing is added,
// so a block is never written twice.
void FileAppender::FinishUnfinished(const QString& fileName) {
    const QString journalPath = PathOf(JournalName(fileName));
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly)) return;
    const QByteArray journalBytes = journal.readAll();
    journal.close();
    qint64 sizeBefore = 0;
    QByteArray block;
    if (!ParseJournal(journalBytes, sizeBefore, block)) {
        QFile::remove(journalPath);
        return;
    }

    const QString path = PathOf(fileName);
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered)) return;
    const qint64 size = file.size();
    const qint64 arrived = std::min<qint64>(size - sizeBefore, block.size());
    const bool ours = arrived >= 0 && ReadAt(path, sizeBefore, arrived) == block.left(arrived);
    if (ours && arrived < block.size()) {
        if (!WriteAll(file, block.mid(arrived)) || !SyncToDisk(file)) {
            file.resize(size);
            file.close();
            return;
        }
    }
    file.close();
    QFile::remove(journalPath);
}

void FileAppender::FinishUnfinished() {
    const QStringList journals = QDir(directory_)
                                     .entryList({kJournalPrefix + u'*' + kJournalSuffix},
                                                QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& journal : journals)
        FinishUnfinished(journal.mid(
            kJournalPrefix.size(), journal.size() - kJournalPrefix.size() - kJournalSuffix.size()));
}

bool FileAppender::AppendLines(const QString& fileName, const QStringList& lines) {
    if (lines.isEmpty()) return true;
    FinishUnfinished(fileName);

    // Append never truncates and creates a missing file; Unbuffered makes a full disk show up
    // at the write, not later at close.
    const QString path = PathOf(fileName);
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered)) return false;
    const qint64 sizeBefore = file.size();

    // The new block starts on a line of its own, so it is never glued to what came before. A
    // device in place of the file (/dev/full) has no last byte to look at.
    const bool regular = !file.isSequential();
    QByteArray block =
        regular && EndsInsideLine(path, sizeBefore) ? QByteArray("\r\n") : QByteArray();
    block += EncodeBlock(lines);

    // Linux may end a write of more than one page early when the process is killed; the journal
    // lets the next append, or the next start of the program, finish the block.
    const QString journalPath = PathOf(JournalName(fileName));
    const bool journalled = regular && WriteJournal(journalPath, sizeBefore, block);
    const bool written = WriteAll(file, block) && SyncToDisk(file);
    // Whatever part of a failed block reached the file goes; the bytes before it are untouched.
    if (!written && regular && file.size() != sizeBefore) {
        file.resize(sizeBefore);
        SyncToDisk(file);
    }
    file.close();
    if (journalled) QFile::remove(journalPath);
    return written;
}
