#include "platform/text_append.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <thread>
#include <utility>

#include "platform/cp1251.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

const QString kLockSuffix = u".lock"_s;
const QString kRetiredSuffix = u".retired"_s;
const QString kOldJournalSuffix = u".unfinished"_s;
constexpr qsizetype kTokenLength = 16;

// The lock file starts with its holder's record; while an append is under way the journal of
// the block follows it.
const std::string kRecordMark = "volmera-lock ";
const std::string kJournalMark = "append ";
constexpr std::size_t kRecordLimit = 512;
// The block of one run is far smaller; a longer journal is not one of ours.
constexpr std::size_t kLockFileLimit = std::size_t(256) << 20;
// How many times in a row the lock file may be found renamed away right after it was locked
// before the names are taken to be no guide on this file system.
constexpr int kRenamedTries = 5;

QString HexToken(std::uint64_t value) {
    return QString::number(value, 16).rightJustified(kTokenLength, u'0');
}

bool IsHexToken(QStringView text) {
    if (text.size() != kTokenLength) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

std::filesystem::path FsPath(const QString& path) {
    return QFileInfo(path).filesystemFilePath();
}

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
QByteArray ReadAt(QFile& file, qint64 offset, qint64 length) {
    if (!file.seek(offset)) return {};
    return file.read(length);
}

// The file's size as the file server has it now, for the next block to go right after it; -1
// when it cannot be told. An SMB client answers a plain fstat from the attributes it keeps for up
// to a second, or for as long as it believes it holds a lease that another computer's write
// breaks only a moment later; a block put at such a size goes over the last one. So the size is
// asked of the server, and the pages kept of the file are dropped, so that reading its last bytes
// reads them from the server too. On a local disk both cost next to nothing.
qint64 CurrentSize(QFile& file) {
#if defined(__linux__) && defined(AT_STATX_FORCE_SYNC)
    if (!file.isSequential()) {
        struct statx info {};
        if (::statx(file.handle(), "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &info) ==
                0 &&
            (info.stx_mask & STATX_SIZE)) {
            ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
            return qint64(info.stx_size);
        }
    }
#endif
    return file.size();
}

// A file whose last byte is not LF ends inside a line: foreign bytes, or a block whose writer
// died half-way and left no journal. A last byte that cannot be read tells nothing, and the
// block goes in as it is.
bool EndsInsideLine(QFile& file, qint64 size) {
    if (size <= 0) return false;
    const QByteArray last = ReadAt(file, size - 1, 1);
    return last.size() == 1 && last != "\n";
}

// An append under way: the file's size before it, the block's length, then the block. A journal
// shorter than it says was cut before the append itself began.
struct TJournal {
    qint64 sizeBefore = 0;
    QByteArray block;
};

std::string JournalBytes(qint64 sizeBefore, const QByteArray& block) {
    std::string bytes =
        kJournalMark + std::to_string(sizeBefore) + ' ' + std::to_string(block.size()) + '\n';
    bytes.append(block.constData(), std::size_t(block.size()));
    return bytes;
}

bool ParseNumber(std::string_view text, qint64& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool ParseJournal(std::string_view bytes, TJournal& journal) {
    if (!bytes.starts_with(kJournalMark)) return false;
    bytes.remove_prefix(kJournalMark.size());
    const std::size_t space = bytes.find(' ');
    const std::size_t end = bytes.find('\n');
    if (space == std::string_view::npos || end == std::string_view::npos || space > end)
        return false;
    qint64 length = 0;
    if (!ParseNumber(bytes.substr(0, space), journal.sizeBefore) ||
        !ParseNumber(bytes.substr(space + 1, end - space - 1), length) || length <= 0)
        return false;
    bytes.remove_prefix(end + 1);
    if (qint64(bytes.size()) != length) return false;
    journal.block = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return true;
}

// The journal of the program's earlier versions, in a file of its own: the size before, the
// length, each on a line, then the block.
bool ParseOldJournal(const QByteArray& bytes, TJournal& journal) {
    const qsizetype first = bytes.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\n', first + 1);
    if (second < 0) return false;
    qint64 length = 0;
    if (!ParseNumber(std::string_view(bytes.constData(), std::size_t(first)), journal.sizeBefore) ||
        !ParseNumber(
            std::string_view(bytes.constData() + first + 1, std::size_t(second - first - 1)),
            length) ||
        length <= 0 || bytes.size() - second - 1 != length)
        return false;
    journal.block = bytes.mid(second + 1);
    return true;
}

// The holder's record: the first line of a lock file.
std::string RecordOf(const std::string& lockBytes) {
    if (!lockBytes.starts_with(kRecordMark)) return {};
    const std::size_t end = lockBytes.find('\n');
    return end == std::string::npos ? std::string() : lockBytes.substr(0, end + 1);
}

std::string ReadRecord(const TLockFile& lock) {
    std::string bytes;
    lock.ReadStart(bytes, kRecordLimit);
    return RecordOf(bytes);
}

#ifndef _WIN32
int OpenFlags(QIODevice::OpenMode mode) {
    int flags = mode.testFlag(QIODevice::ReadWrite)   ? O_RDWR
                : mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY
                                                      : O_RDONLY;
    if (mode.testFlag(QIODevice::Append)) flags |= O_APPEND;
    if (mode.testFlag(QIODevice::WriteOnly) && !mode.testFlag(QIODevice::ExistingOnly))
        flags |= O_CREAT;
    return flags;
}
#endif

// Opens `path` as QFile would, or, with `plainOnly`, as a plain file of one name only.
bool OpenPath(QFile& file, const QString& path, QIODevice::OpenMode mode, bool plainOnly) {
#ifndef _WIN32
    if (plainOnly) {
        const int fd = OpenPlainFile(FsPath(path), OpenFlags(mode));
        return fd >= 0 &&
               file.open(fd, mode & ~QIODevice::ExistingOnly, QFileDevice::AutoCloseHandle);
    }
#else
    Q_UNUSED(plainOnly)
#endif
    file.setFileName(path);
    return file.open(mode);
}

// An append that was killed before it ended: the bytes that reached the file are the block's
// first bytes, and the rest goes after them. When anything else stands there, nothing is added,
// so a block is never written twice. False when the rest could not be written.
bool FinishBlock(const QString& path, const TJournal& journal, bool plainOnly) {
    QFile file;
    if (!OpenPath(file, path,
                  QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly,
                  plainOnly))
        return !QFileInfo::exists(path) && !(plainOnly && QFileInfo(path).isSymLink());
    const qint64 size = CurrentSize(file);
    const qint64 arrived = std::min<qint64>(size - journal.sizeBefore, journal.block.size());
    if (arrived < 0 || arrived == journal.block.size()) return true;
    if (ReadAt(file, journal.sizeBefore, arrived) != journal.block.left(arrived)) return true;
    if (file.seek(size) && WriteAll(file, journal.block.mid(arrived)) && SyncToDisk(file))
        return true;
    file.resize(size);
    return false;
}

void Pause(std::chrono::milliseconds& pause, SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    // A little of chance in every pause keeps waiting writers from trying in step.
    const auto jitter = std::chrono::milliseconds(QRandomGenerator::global()->bounded(2));
    std::this_thread::sleep_for(std::clamp(pause + jitter, 0ms, std::max(left, 0ms)));
    pause = std::min(pause * 2, 8ms);
}

}  // namespace

struct FileAppender::THold {
    // The lock file, or the file itself where no lock file can be made beside it.
    TLockFile lock;
    // Empty when the lock is on the file itself.
    std::filesystem::path lockPath;
    TFileIdentity identity;
    // False where the file system keeps no locks: the append then goes on without one.
    bool locked = false;
    // Whether names may be checked against the locked file: false on a file system whose file
    // identities do not stay put.
    bool checkName = true;
    // Where the journal goes: right after the holder's record.
    std::uint64_t journalAt = 0;
    bool journalHere = false;
};

void TextAppender::Settle(std::uint64_t block, const QString& fileName, bool written, bool waited) {
    if (waited && !written) waitedFailed_ = true;
    if (listener_) listener_(TBlockFate{block, fileName, written});
}

QByteArray EncodeLines(const QStringList& lines) {
    QByteArray block;
    for (const QString& line : lines) {
        block += EncodeCp1251(line);
        block += "\r\n";
    }
    return block;
}

FileAppender::FileAppender(QString directory, TAppendTimings timings, bool plainFilesOnly)
    : directory_(std::move(directory)), timings_(timings), plainOnly_(plainFilesOnly) {
    QString host = QSysInfo::machineHostName().left(64);
    for (QChar& c : host) {
        if (c.isSpace() || c.unicode() < 0x20) c = u'_';
    }
    if (host.isEmpty()) host = u"-"_s;
    ownerPrefix_ = kRecordMark + host.toStdString() + ' ' + std::to_string(CurrentProcessId()) +
                   ' ' + HexToken(QRandomGenerator::system()->generate64()).toStdString();
}

FileAppender::~FileAppender() {
    if (!pending_.empty()) FinishPending();
}

QString FileAppender::LockName(const QString& fileName) {
    return u'.' + fileName + kLockSuffix;
}

QString FileAppender::PathOf(const QString& fileName) const {
    return QDir(directory_).filePath(fileName);
}

std::filesystem::path FileAppender::FsPathOf(const QString& fileName) const {
    return FsPath(PathOf(fileName));
}

bool FileAppender::OpenFile(QFile& file, const QString& fileName, int flags) const {
    return OpenPath(file, PathOf(fileName), QIODevice::OpenMode(flags), plainOnly_);
}

std::string FileAppender::NextRecord() {
    return ownerPrefix_ + '-' + std::to_string(++holds_) + '\n';
}

// Takes the lock of `fileName`, waiting for other writers until `deadline`, or gives nothing.
// Under it, a block that a writer gone half-way left cut is finished first.
std::unique_ptr<FileAppender::THold> FileAppender::Acquire(const QString& fileName,
                                                           SteadyClock::time_point deadline) {
    const std::filesystem::path lockPath = FsPathOf(LockName(fileName));
    auto pause = 1ms;
    int renamed = 0;
    for (;;) {
        auto hold = std::make_unique<THold>();
        if (!hold->lock.Open(lockPath, true, plainOnly_)) {
            // A lock file that another writer is renaming away or giving back its name at this
            // moment is opened again. Only a folder that takes no lock file at all has the file
            // itself locked: every writer of the folder then does so alike, while a writer that
            // locked the file itself beside others that hold the lock file would write among
            // them.
            if (!hold->lock.OpenFailedForNow()) return AcquireOnFileItself(fileName, deadline);
            // One that kept the second name a taker gave it opens once that name is gone.
            if (hold->lock.OpenFoundOtherNames())
                DropSecondNames(fileName, IdentityOfPath(lockPath));
            if (SteadyClock::now() >= deadline) return nullptr;
            Pause(pause, deadline);
            continue;
        }
        const TLockTry tried = hold->lock.TryLock();
        if (tried != TLockTry::Busy) {
            hold->locked = tried == TLockTry::Taken;
            hold->lockPath = lockPath;
            hold->identity = hold->lock.Identity();
            hold->checkName = hold->identity.valid && renamed < kRenamedTries;
            // The file was taken over and renamed away between our open and our lock: the lock
            // that counts is on whatever bears the name now.
            if (hold->locked && !StillHeld(*hold)) {
                ++renamed;
                continue;
            }
            if (hold->locked && hold->checkName && hold->lock.Names() > 1)
                DropSecondNames(fileName, hold->identity);
            watches_.remove(fileName);
            hold->journalHere = true;
            RecoverUnder(*hold, fileName);
            return hold;
        }
        if (IsStale(fileName, hold->lock)) {
            TWatch& seen = watches_[fileName];
            if (Retire(hold->lock, lockPath, seen) == TTakeover::Tried) {
                // Judged again from now on, whatever came of it.
                seen.since = SteadyClock::now();
                continue;
            }
            // Another writer's takeover: looked at again soon, as it should be over at once.
        }
        if (SteadyClock::now() >= deadline) return nullptr;
        hold.reset();
        Pause(pause, deadline);
    }
}

// Where no lock file can be made (a folder that takes no new files, though its results files
// take lines), the file itself is locked; there is then no journal to finish a cut block from.
std::unique_ptr<FileAppender::THold> FileAppender::AcquireOnFileItself(
    const QString& fileName, SteadyClock::time_point deadline) {
    auto hold = std::make_unique<THold>();
    if (!hold->lock.Open(FsPathOf(fileName), false, plainOnly_)) return hold;
    auto pause = 1ms;
    for (;;) {
        const TLockTry tried = hold->lock.TryLock();
        if (tried != TLockTry::Busy) {
            hold->locked = tried == TLockTry::Taken;
            return hold;
        }
        if (SteadyClock::now() >= deadline) return nullptr;
        Pause(pause, deadline);
    }
}

bool FileAppender::StillHeld(const THold& hold) const {
    if (!hold.locked || hold.lockPath.empty() || !hold.checkName) return true;
    return IdentityOfPath(hold.lockPath) == hold.identity;
}

// Whether the lock, busy now, has been held by one and the same holder for the stale time.
// Until then, a takeover of it by another writer is watched as well: from the first look at
// the holder, and on at every look for as long as it is found held, so that when its taker is
// gone too, it goes stale with the lock (see Retire). Another writer's look at the same byte
// holds it for a moment too, but never at every look.
bool FileAppender::IsStale(const QString& fileName, TLockFile& lock) {
    const TWatch seen{lock.Identity(), ReadRecord(lock), SteadyClock::now(), 0, std::nullopt};
    auto it = watches_.find(fileName);
    const bool firstLook =
        it == watches_.end() || it->identity != seen.identity || it->record != seen.record;
    if (firstLook) it = watches_.insert(fileName, seen);
    if (seen.since - it->since >= timings_.staleAfter) return true;
    if (firstLook || it->turnHeldSince) {
        if (lock.TryLockTakeover(it->turn) != TLockTry::Busy)
            it->turnHeldSince.reset();
        else if (!it->turnHeldSince)
            it->turnHeldSince = seen.since;
        lock.ReleaseTakeover();
    }
    return false;
}

// A lock left held by a writer that is gone: its file is renamed away, so that the next writer
// makes a new one; the stale holder's journal is read from the renamed file by the first holder
// of the new one. What is renamed must be the stale file itself. Writers that judged it stale
// together take it over one at a time, each holding the stale file's takeover byte: the next
// one looks at the name only once the first has renamed the file, and renames nothing then. A
// new lock file that was renamed all the same is given its name back at once.
// A taker can be gone too, holding the takeover byte (a computer switched off or hung just
// then): a byte found held at every look for as long as a stale lock is held, on the same stale
// file, is its, and the byte of the next turn is taken in its place.
FileAppender::TTakeover FileAppender::Retire(TLockFile& held, const std::filesystem::path& lockPath,
                                             TWatch& seen) {
    for (;;) {
        const TLockTry tried = held.TryLockTakeover(seen.turn);
        if (tried == TLockTry::Taken) break;
        if (tried != TLockTry::Busy) return TTakeover::Tried;
        const SteadyClock::time_point now = SteadyClock::now();
        if (!seen.turnHeldSince) seen.turnHeldSince = now;
        if (now - *seen.turnHeldSince < timings_.staleAfter) return TTakeover::Waiting;
        ++seen.turn;
        seen.turnHeldSince.reset();
    }
    if (IdentityOfPath(lockPath) != seen.identity) return TTakeover::Tried;
    std::filesystem::path retired = lockPath;
    retired +=
        (u'.' + HexToken(QRandomGenerator::system()->generate64()) + kRetiredSuffix).toStdString();
    if (!RenameFile(lockPath, retired)) return TTakeover::Tried;
    TLockFile moved;
    const bool read = moved.Open(retired, false, plainOnly_);
    const bool stale =
        read && moved.Identity() == seen.identity && ReadRecord(moved) == seen.record;
    moved.Close();
    if (stale) return TTakeover::Tried;
    if (LinkFile(retired, lockPath)) RemoveFile(retired);
    return TTakeover::Tried;
}

// The names of the file's lock files that were taken over (".NAME.lock.TOKEN.retired").
QStringList FileAppender::RetiredNames(const QString& fileName) const {
    const QString prefix = LockName(fileName) + u'.';
    QStringList retired;
    const QStringList names =
        QDir(directory_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(kRetiredSuffix)) continue;
        const QStringView token = QStringView(name).sliced(
            prefix.size(), name.size() - prefix.size() - kRetiredSuffix.size());
        if (IsHexToken(token)) retired.append(name);
    }
    return retired;
}

// A taker that gave a lock file its name back (see Retire) and was gone before it removed the
// name it had renamed the file to left the one lock file under two names. The lock file's own
// name is the live one: the file was given it back as no stale one, and a writer may hold it,
// whose append goes on only while its file bears that name. So the other name goes, as long as
// the lock file's name still stands for the same file.
void FileAppender::DropSecondNames(const QString& fileName, const TFileIdentity& lockFile) {
    if (!lockFile.valid) return;
    const std::filesystem::path lockPath = FsPathOf(LockName(fileName));
    for (const QString& name : RetiredNames(fileName)) {
        const std::filesystem::path path = FsPathOf(name);
        if (IdentityOfPath(path) == lockFile && IdentityOfPath(lockPath) == lockFile)
            RemoveFile(path);
    }
}

// Finishes the blocks of the holders whose lock files were taken over, and removes those files.
void FileAppender::FinishRetired(const QString& fileName, const THold& hold) {
    for (const QString& name : RetiredNames(fileName)) {
        const std::filesystem::path path = FsPathOf(name);
        if (IdentityOfPath(path) == hold.identity) continue;
        TLockFile retired;
        if (!retired.Open(path, false, plainOnly_)) continue;
        std::string bytes;
        retired.ReadStart(bytes, kLockFileLimit);
        retired.Close();
        const std::string record = RecordOf(bytes);
        TJournal journal;
        if (ParseJournal(std::string_view(bytes).substr(record.size()), journal) &&
            !FinishBlock(PathOf(fileName), journal, plainOnly_))
            continue;
        RemoveFile(path);
    }
}

// Right after the lock is taken: a journal in the lock file means its last holder was killed
// during an append, and its block is finished. Then this holder's record goes in its place.
void FileAppender::RecoverUnder(THold& hold, const QString& fileName) {
    std::string bytes;
    hold.lock.ReadStart(bytes, kLockFileLimit);
    const std::string record = RecordOf(bytes);
    // A lock file nobody has held yet is new, maybe made after a stale one was taken over.
    if (record.empty()) FinishRetired(fileName, hold);
    TJournal journal;
    const bool cut = ParseJournal(std::string_view(bytes).substr(record.size()), journal);
    const bool finished = !cut || FinishBlock(PathOf(fileName), journal, plainOnly_);

    const std::string mine = NextRecord();
    hold.journalAt = mine.size();
    // A block that could not be finished now keeps its journal for the next holder.
    const std::string kept =
        finished ? std::string() : JournalBytes(journal.sizeBefore, journal.block);
    if (!hold.lock.WriteAt(0, mine + kept, true)) hold.journalHere = false;
}

// Appends one block under the lock; nothing when the lock was found taken over before the
// write, and the block waits for the next try.
std::optional<TAppendResult> FileAppender::WriteBlock(THold& hold, const QString& fileName,
                                                      TBlock& waiting) {
    QFile file;
    // A file that can be written but not read is appended to as it is.
    const bool readable = OpenFile(file, fileName, QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!readable &&
        !OpenFile(file, fileName, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return TAppendResult::Failed;
    // A device in place of the file (/dev/full) has no end to look at.
    const bool regular = !file.isSequential();
    const qint64 sizeBefore = regular ? CurrentSize(file) : 0;

    // A block whose lock was taken over while its journal was in the lock file is in the file
    // already when the writer who took over finished it: it is not written a second time.
    if (waiting.handedOverAt >= 0) {
        const bool finished =
            readable && regular &&
            ReadAt(file, waiting.handedOverAt, waiting.handedOver.size()) == waiting.handedOver;
        waiting.handedOverAt = -1;
        waiting.handedOver.clear();
        if (finished) return TAppendResult::Written;
    }

    // The new block starts on a line of its own, so it is never glued to what came before.
    QByteArray block =
        regular && readable && EndsInsideLine(file, sizeBefore) ? "\r\n"_ba : QByteArray();
    block += waiting.bytes;

    // Linux may end a write of more than one page early when the process is killed, and a
    // computer may go off in the middle of one; the journal lets the next holder of the lock
    // finish the block. It is synced before the block is written: a file server's client keeps
    // what is written to a file it was lent for caching, and a computer that goes off takes
    // unsynced bytes with it, while the block's first part may already be on the server.
    const bool journalling = hold.journalHere && regular;
    const bool journalled =
        journalling && hold.lock.WriteAt(hold.journalAt, JournalBytes(sizeBefore, block), false) &&
        hold.lock.Sync();
    const auto dropJournal = [&] {
        if (journalling) hold.lock.Truncate(hold.journalAt);
    };
    // A journal that did not go in whole is no journal.
    if (journalling && !journalled) dropJournal();
    if (!StillHeld(hold)) {
        if (journalled) {
            waiting.handedOverAt = sizeBefore;
            waiting.handedOver = block;
        }
        dropJournal();
        return std::nullopt;
    }
    if (readable && regular && !file.seek(sizeBefore)) {
        dropJournal();
        return TAppendResult::Failed;
    }
    const bool written = WriteAll(file, block) && SyncToDisk(file);
    // Whatever part of a failed block reached the file goes; the bytes before it are untouched,
    // and under the lock nobody else has written since.
    bool cutBack = true;
    if (!written && regular && file.size() != sizeBefore)
        cutBack = file.resize(sizeBefore) && SyncToDisk(file);
    file.close();
    // A part that could not be cut back is left for the next holder to finish.
    if (journalled && (written || cutBack)) dropJournal();
    return written ? TAppendResult::Written : TAppendResult::Failed;
}

std::optional<TAppendResult> FileAppender::WriteWaiting(const QString& fileName,
                                                        SteadyClock::time_point deadline,
                                                        std::uint64_t fresh) {
    const auto ofFile = [&fileName](const TBlock& b) { return b.fileName == fileName; };
    if (std::none_of(pending_.begin(), pending_.end(), ofFile)) return std::nullopt;
    std::unique_ptr<THold> hold = Acquire(fileName, deadline);
    if (!hold) return std::nullopt;
    std::vector<std::pair<std::uint64_t, TAppendResult>> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!ofFile(*it)) {
            ++it;
            continue;
        }
        const std::optional<TAppendResult> result = WriteBlock(*hold, fileName, *it);
        if (!result) break;
        done.emplace_back(it->id, *result);
        it = pending_.erase(it);
    }
    // Told once the file is free again: a listener may take its time.
    hold.reset();
    std::optional<TAppendResult> freshResult;
    for (const auto& [block, result] : done) {
        if (block == fresh) freshResult = result;
        Settle(block, fileName, result == TAppendResult::Written, block != fresh);
    }
    return freshResult;
}

TAppendResult FileAppender::AppendLines(const QString& fileName, const QStringList& lines) {
    return AppendBlock(fileName, EncodeLines(lines));
}

TAppendResult FileAppender::AppendBlock(const QString& fileName, QByteArray bytes) {
    const std::uint64_t id = NewBlock();
    if (bytes.isEmpty()) {
        Settle(id, fileName, true, false);
        return TAppendResult::Written;
    }
    pending_.push_back(
        {.fileName = fileName, .bytes = std::move(bytes), .id = id, .handedOverAt = -1, .handedOver = {}});
    if (const std::optional<TAppendResult> result =
            WriteWaiting(fileName, SteadyClock::now() + timings_.waitInAppend, id))
        return *result;
    ScheduleRetry();
    return TAppendResult::Deferred;
}

bool FileAppender::WritePending(std::chrono::milliseconds wait) {
    const SteadyClock::time_point deadline = SteadyClock::now() + wait;
    QStringList files;
    for (const TBlock& block : pending_) {
        if (!files.contains(block.fileName)) files.append(block.fileName);
    }
    for (const QString& fileName : files) WriteWaiting(fileName, deadline);
    if (!pending_.empty()) ScheduleRetry();
    return pending_.empty();
}

bool FileAppender::FinishPending() {
    // Long enough for a lock left by a writer that is gone to be taken over.
    const bool noneWaits = WritePending(timings_.staleAfter * 2 + 1s);
    return !TakeWaitedFailure() && noneWaits;
}

void FileAppender::ScheduleRetry() {
    if (QCoreApplication::instance() == nullptr) return;
    if (!retry_) {
        retry_ = std::make_unique<QTimer>();
        retry_->setSingleShot(true);
        QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(),
                         [this] { WritePending(0ms); });
    }
    if (!retry_->isActive()) retry_->start(timings_.retryEvery);
}

bool FileAppender::CanAppend(const QString& fileName) {
    const QString path = PathOf(fileName);
    const QFileInfo info(path);
    if (info.exists() || (plainOnly_ && info.isSymLink())) {
        // A folder or a device in the file's place keeps nothing.
        if (!info.isFile()) return false;
        // Opened for appending and closed again: the file does not change.
        QFile file;
        return OpenFile(file, fileName,
                        QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
    }
    // A new file must be made: a hidden probe, made and removed at once, shows whether the
    // folder takes one.
    QTemporaryFile probe(QDir(directory_).filePath(u".volmera-probe-XXXXXX"_s));
    return probe.open();
}

void FileAppender::FinishUnfinished(const QStringList& only) {
    const QStringList names =
        QDir(directory_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList files;
    QStringList oldJournals;
    for (const QString& name : names) {
        if (!name.startsWith(u'.')) continue;
        QString fileName;
        if (name.endsWith(kRetiredSuffix)) {
            // ".NAME.lock.TOKEN.retired"
            const qsizetype tokenAt = name.size() - kRetiredSuffix.size() - kTokenLength;
            if (tokenAt < 1 + kLockSuffix.size() + 1 || name[tokenAt - 1] != u'.') continue;
            const QString lockName = name.left(tokenAt - 1);
            if (!lockName.endsWith(kLockSuffix)) continue;
            fileName = lockName.sliced(1, lockName.size() - 1 - kLockSuffix.size());
        } else if (name.endsWith(kLockSuffix)) {
            fileName = name.sliced(1, name.size() - 1 - kLockSuffix.size());
        } else if (name.endsWith(kOldJournalSuffix)) {
            fileName = name.sliced(1, name.size() - 1 - kOldJournalSuffix.size());
            oldJournals.append(fileName);
        }
        if (!only.isEmpty() && !only.contains(fileName)) continue;
        if (!fileName.isEmpty() && !files.contains(fileName)) files.append(fileName);
    }
    for (const QString& fileName : files) {
        const std::unique_ptr<THold> hold =
            Acquire(fileName, SteadyClock::now() + timings_.waitInAppend);
        if (!hold) continue;  // its holder finishes it
        FinishRetired(fileName, *hold);
        if (!oldJournals.contains(fileName)) continue;
        const QString journalPath = PathOf(u'.' + fileName + kOldJournalSuffix);
        QFile journalFile;
        if (!OpenPath(journalFile, journalPath, QIODevice::ReadOnly, plainOnly_)) continue;
        const QByteArray bytes = journalFile.readAll();
        journalFile.close();
        TJournal journal;
        if (!ParseOldJournal(bytes, journal) || FinishBlock(PathOf(fileName), journal, plainOnly_))
            QFile::remove(journalPath);
    }
}
