// One writer of a lab computer in the server bed: appends the blocks of the many-writer test to
// the "Protokol" of a folder on a file server, and tells the host, one line each, on stdout (a
// file the host reads):
//   I w      this is writer w
//   R        ready: what a writer killed before it left is finished
//   B n t    before block n is handed to the appender, at t ms of the wall clock
//   A n t    the appender answered for block n: written, failed, or waiting for its turn (what
//            the program waits for before it goes on)
//   W n t    block n is written (at once, or after waiting for the others), as the appender
//            told its fate
//   F n t    block n could not be written
//   H t      the lock is held and the block is half-way in
//
//   bed_writer DIR WRITER bell FOLDER [options] a block for each round the host rings in FOLDER
//                                              (see TBell), for every computer at once
//   bed_writer DIR WRITER stream COUNT [options]
//   bed_writer DIR WRITER recover              what the program does at start-up
//   bed_writer DIR WRITER halfway SEQ          takes the lock as the appender does, writes its
//                                              journal and half of block SEQ, synced, then
//                                              waits for its computer to be switched off
// Options: --first N, --stale-ms N, --stop-after-journal SEQ (the appender stops itself right
// after the journal of block SEQ is synced into the lock file, before the block, so that its
// computer can be frozen while it holds the lock; it goes on when continued).
// The blocks go in as the program hands them: with BED_MESSENGER set to the results service's
// messenger (volmera-append), through the results service of the writer's computer, as the
// program does in a folder the service serves (HelperAppender, the service found at its usual
// socket or at VOLMERA_APPEND_SERVICE); without it, with the program's own appender
// (FileAppender), as in a folder of one's own. "halfway" and --stop-after-journal reach into the
// appender's own steps and always take the direct way.
// With BED_TRACE set to a file's path, every lock asked for, rename, link, removal, identity
// asked of the server and write of the writer goes there, a line each, with the file's inode
// and the time: how the writers of a row took turns, when a row found a fault.
// The wall clock is the host's in every guest, so times of different computers compare.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "lab_blocks.h"
#include "platform/helper_append.h"
#include "platform/host_name.h"
#include "platform/lock_file.h"
#include "platform/text_append.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

volatile bool stopArmed = false;
// Where the trace goes, when asked for (BED_TRACE).
int traceFd = -1;

void Tell(const QByteArray& line) {
    const QByteArray bytes = line + '\n';
    if (::syscall(SYS_write, STDOUT_FILENO, bytes.constData(), size_t(bytes.size())) !=
        bytes.size())
        ::_exit(3);
    if (traceFd >= 0) ::syscall(SYS_write, traceFd, bytes.constData(), size_t(bytes.size()));
}

QByteArray Now() {
    return QByteArray::number(QDateTime::currentMSecsSinceEpoch());
}

void Tell(char what, int seq) {
    Tell(QByteArray(1, what) + ' ' + QByteArray::number(seq) + ' ' + Now());
}

}  // namespace

// ---- the trace ----
namespace {

void Trace(const char* format, ...) {
    if (traceFd < 0) return;
    char line[768];
    const long long now = QDateTime::currentMSecsSinceEpoch();
    int n = std::snprintf(line, sizeof line, "%lld %d ", now, int(::getpid()));
    va_list args;
    va_start(args, format);
    n += std::vsnprintf(line + n, sizeof line - std::size_t(n) - 1, format, args);
    va_end(args);
    n = std::min(n, int(sizeof line) - 2);
    line[n++] = '\n';
    ::syscall(SYS_write, traceFd, line, std::size_t(n));
}

// "inode name" of an open file.
std::string FdName(int fd) {
    struct stat info {};
    ::syscall(SYS_fstat, fd, &info);
    char name[512] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const auto got = ::syscall(SYS_readlink, link.c_str(), name, sizeof name - 1);
    const char* base = got > 0 ? std::strrchr(name, '/') : nullptr;
    return std::to_string(info.st_ino) + ' ' + (base ? base + 1 : "?");
}

const char* Base(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

long FcntlTraced(int fd, int cmd, void* arg) {
    const long done = ::syscall(SYS_fcntl, fd, cmd, arg);
    const int fault = errno;
    if (traceFd >= 0 && (cmd == F_SETLK || cmd == F_OFD_SETLK)) {
        const auto* lock = static_cast<const struct flock*>(arg);
        Trace("lock %s %lld %s -> %ld %d", lock->l_type == F_UNLCK ? "un" : "wr",
              (long long)lock->l_start - (1LL << 30), FdName(fd).c_str(), done,
              done < 0 ? fault : 0);
    }
    errno = fault;
    return done;
}

}  // namespace

extern "C" int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return int(FcntlTraced(fd, cmd, arg));
}

// The same calls under the names of the large-file interface.
extern "C" int fcntl64(int fd, int cmd, ...) __attribute__((alias("fcntl")));

namespace {

int OpenTraced(const char* path, int flags, unsigned mode) {
    const auto done = int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
    const int fault = errno;
    if (done < 0 && path[0] == '/') Trace("open %s -> %d %d", Base(path), done, fault);
    errno = fault;
    return done;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const unsigned mode =
        (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, unsigned) : 0;
    va_end(args);
    return OpenTraced(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

namespace {

// Traces what a call on names gave ("-> result errno"), and leaves errno as the call left it.
int NamesTraced(long done, const char* what, const char* first, const char* second = "") {
    const int fault = errno;
    Trace("%s %s%s%s -> %ld %d", what, Base(first), second[0] ? " " : "", Base(second), done,
          done < 0 ? fault : 0);
    errno = fault;
    return int(done);
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    return NamesTraced(::syscall(SYS_rename, from, to), "rename", from, to);
}

extern "C" int link(const char* from, const char* to) {
    return NamesTraced(::syscall(SYS_link, from, to), "link", from, to);
}

extern "C" int unlink(const char* path) {
    return NamesTraced(::syscall(SYS_unlink, path), "unlink", path);
}

extern "C" int statx(int dir, const char* path, int flags, unsigned mask, struct statx* info) {
    const auto done = int(::syscall(SYS_statx, dir, path, flags, mask, info));
    const int fault = errno;
    if (path[0] != 0)
        Trace("statx %s -> %d ino %llu", Base(path), done,
              done == 0 ? (unsigned long long)info->stx_ino : 0ULL);
    else
        Trace("fstatx %s -> %d size %llu", FdName(dir).c_str(), done,
              done == 0 ? (unsigned long long)info->stx_size : 0ULL);
    errno = fault;
    return done;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    const auto done = ssize_t(::syscall(SYS_write, fd, buffer, count));
    const int fault = errno;
    if (traceFd >= 0 && fd > 2 && fd != traceFd)
        Trace("write %s at %lld %zu -> %zd", FdName(fd).c_str(),
              (long long)::lseek(fd, 0, SEEK_CUR) - (done > 0 ? done : 0), count, done);
    errno = fault;
    return done;
}

extern "C" int ftruncate(int fd, off_t size) {
    const auto done = int(::syscall(SYS_ftruncate, fd, size));
    const int fault = errno;
    Trace("truncate %s %lld -> %d", FdName(fd).c_str(), (long long)size, done);
    errno = fault;
    return done;
}

// The appender writes its journal into the lock file with pwrite and syncs it; these let the
// writer stop right after, holding the lock, when asked to.
namespace {
bool journalWritten = false;
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    const auto done = ssize_t(::syscall(SYS_pwrite64, fd, buffer, count, offset));
    Trace("pwrite %s at %lld %zu -> %zd", FdName(fd).c_str(), (long long)offset, count, done);
    if (stopArmed && offset > 0 && done == ssize_t(count) && count >= 7 &&
        std::memcmp(buffer, "append ", 7) == 0)
        journalWritten = true;
    return done;
}

extern "C" int fsync(int fd) {
    const auto done = int(::syscall(SYS_fsync, fd));
    if (journalWritten) {
        journalWritten = false;
        stopArmed = false;
        Tell("H " + Now());
        ::raise(SIGSTOP);
    }
    return done;
}

namespace {

// Either appender of the program, and what became of each block it was handed.
class TWriter {
  public:
    TWriter(const QString& directory, const TAppendTimings& timings, const QString& messenger) {
        if (messenger.isEmpty()) {
            auto direct = std::make_unique<FileAppender>(directory, timings);
            direct->FinishUnfinished();
            direct_ = direct.get();
            files_ = std::move(direct);
        } else {
            auto through = std::make_unique<HelperAppender>(
                directory, messenger, LogFileNameFor(QSysInfo::machineHostName()), timings);
            through->FinishUnfinished();
            through_ = through.get();
            files_ = std::move(through);
        }
        files_->SetFateListener(
            [this](const TBlockFate& fate) { fates_[fate.block] = fate.written; });
    }
    bool HasPending() const { return direct_ ? direct_->HasPending() : through_->HasPending(); }

    void Append(int writer, int seq, int stopAt) {
        stopArmed = seq == stopAt;
        Tell('B', seq);
        const TAppendResult result = files_->AppendLines(kLabFile, LabBlock(writer, seq));
        const std::uint64_t block = files_->LastBlock();
        Tell('A', seq);
        while (HasPending() || (result == TAppendResult::Deferred && !fates_.contains(block)))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const bool written = fates_.value(block, result != TAppendResult::Failed);
        Tell(written ? 'W' : 'F', seq);
    }

  private:
    std::unique_ptr<TextAppender> files_;
    FileAppender* direct_ = nullptr;
    HelperAppender* through_ = nullptr;
    QHash<std::uint64_t, bool> fates_;
};

// The host's bell: a folder in which it makes "go.1", "go.2", ... for the rounds, and "end".
// Only names are looked at: a guest's hostfs keeps the size of a file that its processes hold
// open from when they opened it, but a name it does not keep is looked up afresh.
class TBell {
  public:
    explicit TBell(const QString& folder) : folder_(folder) {}
    bool Next() {
        const QString go = folder_.filePath(u"go.%1"_s.arg(++round_));
        for (;;) {
            if (QFileInfo::exists(go)) return true;
            if (QFileInfo::exists(folder_.filePath(u"end"_s))) return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(20ms);
        }
    }

  private:
    QDir folder_;
    int round_ = 0;
};

// A computer switched off in the middle of an append: it holds the lock, its record and journal
// are in the lock file, half its block is in the file, both synced as the appender syncs them,
// and it waits to be switched off.
int Halfway(const QString& directory, int writer, int seq) {
    TLockFile lock;
    const std::string record = "volmera-lock " + QSysInfo::machineHostName().toStdString() + ' ' +
                               std::to_string(::getpid()) + " 00000000000000ff-1\n";
    Tell('B', seq);
    if (const int fault = WriteHalfBlock(lock, directory, writer, seq, record, true)) return fault;
    Tell("H " + Now());
    for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* trace = std::getenv("BED_TRACE"))
        traceFd = ::open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) return 2;
    const QString directory = args[1];
    const int writer = args[2].toInt();
    const QString mode = args[3];
    const QString what = args.value(4);
    int first = 1;
    int stopAt = 0;
    TAppendTimings timings;
    for (qsizetype i = 5; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const int next = args[i + 1].toInt();
        if (a == u"--first"_s)
            first = next;
        else if (a == u"--stale-ms"_s)
            timings.staleAfter = std::chrono::milliseconds(next);
        else if (a == u"--stop-after-journal"_s)
            stopAt = next;
        else
            return 2;
    }
    Tell("I " + QByteArray::number(writer));
    if (mode == u"halfway"_s) return Halfway(directory, writer, what.toInt());

    const QString messenger = stopAt > 0 ? QString() : qEnvironmentVariable("BED_MESSENGER");
    TWriter files(directory, timings, messenger);
    if (mode == u"recover"_s) return 0;
    Tell("R");
    if (mode == u"stream"_s) {
        for (int seq = first; seq < first + what.toInt(); ++seq) files.Append(writer, seq, stopAt);
        return 0;
    }
    if (mode != u"bell"_s) return 2;
    TBell bell(what);
    for (int seq = first; bell.Next(); ++seq) files.Append(writer, seq, stopAt);
    return 0;
}
