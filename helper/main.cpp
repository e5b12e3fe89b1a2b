// volmera-append: adds one pupil's results to the results files of the working folder, for an
// account that may read that folder but not write it. Installed owned by the package's account
// with the set-user-ID and set-group-ID bits, so that the files it makes belong to that account
// and its group (the teachers), never to the pupil who ran it. Everything it is given is
// taken as hostile: its arguments, its environment, the folder it starts in, the names in that
// folder, the block on its standard input, its descriptors, its umask and its signals.
//
//   volmera-append append protokol|log WAIT_MS   the block on stdin, waiting for the lock at
//                                                most WAIT_MS milliseconds
//   volmera-append check protokol|log            whether a line could be appended now
//   volmera-append recover                       finishes blocks a killed writer left cut
//
// The folder is the current directory. The files are only "Protokol" and the computer's results
// log, whose name it makes from the host name as the program does; no name is ever taken from
// the call. Exit: 0 done (for check: could append), 75 the lock is held by another writer and
// nothing was written, 1 failed (nothing written), 2 refused (a bad call or a block of the wrong
// shape, nothing written).

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp1251.h"
#include "platform/host_name.h"
#include "platform/text_append.h"

#ifdef __SANITIZE_ADDRESS__
// The leak check at the end reads the process from outside, which a process that changed its
// ids may not allow; in the sanitizer build it would turn every answer into a failure.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;
constexpr int kBusy = 75;

// A pupil's whole protocol is a few KiB; a block this large is not one of the program's.
constexpr qsizetype kBlockLimit = qsizetype(1) << 20;
// Longer than any wait the program asks for: the stale time twice, as its last writes wait.
constexpr long kWaitLimitMs = 120'000;

const QString kProtocolFile = QStringLiteral("Protokol");

int Say(const char* what, int code) {
    std::fprintf(stderr, "volmera-append: %s\n", what);
    return code;
}

// The process as the system should have started it, whatever its caller left behind.
void StartClean() {
    ::clearenv();
    // Files it makes are read by everyone and written by the group.
    ::umask(002);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s) {
        if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
    }
    // A file size limit set by the caller makes the write fail, which is cut back; it must not
    // end the program half-way instead.
    ::signal(SIGXFSZ, SIG_IGN);
    // Standard input, output and error are always there, so that no file it opens becomes one.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null != fd) std::_Exit(kFailed);
        }
    }
    // No descriptor of the caller's is kept: none reaches a file, and none a program it starts.
    if (::close_range(3, ~0U, 0) != 0) {
        const long most = ::sysconf(_SC_OPEN_MAX);
        for (long fd = 3; fd < (most > 0 ? most : 1024) && fd < 65536; ++fd) ::close(int(fd));
    }
}

bool Elevated() {
    return ::geteuid() != ::getuid() || ::getegid() != ::getgid();
}

// Works from now on as the account that ran it, with no way back.
bool DropRights() {
    const gid_t gid = ::getgid();
    const uid_t uid = ::getuid();
    if (::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) return false;
    return ::geteuid() == uid && ::getegid() == gid;
}

bool BecomeOwner() {
    const gid_t gid = ::getegid();
    const uid_t uid = ::geteuid();
    if (::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) return false;
    // Stops from the caller's terminal reach it whatever its ids.
    for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU}) ::signal(s, SIG_IGN);
    return ::getuid() == uid && ::getgid() == gid;
}

bool ParseWait(const char* text, long& ms) {
    const std::string_view digits(text);
    if (digits.empty() || digits.size() > 6) return false;
    ms = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        ms = ms * 10 + (c - '0');
    }
    return ms <= kWaitLimitMs;
}

// The block on standard input; false when it is longer than any block of the program.
bool ReadBlock(QByteArray& block) {
    block.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        block.append(chunk, n);
        if (block.size() > kBlockLimit) return false;
    }
}

// Whole lines, each ended by CR LF, with no NUL and no CR or LF on its own.
bool SplitLines(const QByteArray& block, QList<QByteArray>& lines) {
    if (block.isEmpty() || !block.endsWith("\r\n") || block.contains('\0')) return false;
    lines = block.chopped(2).split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        else if (&line != &lines.last())
            return false;
        if (line.contains('\r') || line.contains('\n')) return false;
    }
    return true;
}

// One run's line of the results log, as grading writes it.
bool IsLogLine(const QByteArray& block) {
    QList<QByteArray> lines;
    if (!SplitLines(block, lines) || lines.size() != 1) return false;
    static const QRegularExpression shape(QStringLiteral(
        "^.+ \\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d{1,2}; бал:\\d{1,2} з 66; час:\\d{1,3} з 600; "
        "адзнака:\\d{1,2}$"));
    return shape.match(DecodeCp1251(lines.first())).hasMatch();
}

// One run's block of "Protokol": the separator line, the results screen's lines, a line holding
// one space.
bool IsProtocolBlock(const QByteArray& block) {
    QList<QByteArray> lines;
    if (!SplitLines(block, lines) || lines.size() < 2) return false;
    return lines.first() == QByteArray(42, '-') && lines.last() == " ";
}

}  // namespace

int main(int argc, char* argv[]) {
    StartClean();

    const std::string_view command = argc >= 2 ? argv[1] : "";
    const bool append = command == "append" && argc == 4;
    const bool check = command == "check" && argc == 3;
    const bool recover = command == "recover" && argc == 2;
    if (!append && !check && !recover) {
        return Say("usage: append protokol|log WAIT_MS | check protokol|log | recover", kRefused);
    }
    bool protocol = false;
    if (!recover) {
        const std::string_view which = argv[2];
        if (which != "protokol" && which != "log")
            return Say("no such file to append to", kRefused);
        protocol = which == "protokol";
    }
    long waitMs = 0;
    if (append && !ParseWait(argv[3], waitMs)) return Say("bad waiting time", kRefused);

    // The folder is the one it was started in, the current directory, which nobody but this
    // process can change: every name below is looked up in it, however its path changes. Where
    // the caller may write it anyway, nothing needs more rights than the caller's own, and none
    // are used: the folder's names are the caller's to change. (The check goes by the caller's
    // own ids.)
    if (Elevated() && ::faccessat(AT_FDCWD, ".", W_OK, 0) == 0 && !DropRights())
        return Say("cannot give up its rights", kFailed);
    // Otherwise it becomes the package's account wholly, so that the caller can no longer stop
    // it by a signal half-way through an append and wake it after another writer has taken its
    // lock over, to write on at an end that is no longer the file's.
    if (Elevated() && !BecomeOwner()) return Say("cannot take the package's rights", kFailed);
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (folder < 0 || ::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
        return Say("cannot open the working folder", kFailed);

    QByteArray block;
    if (append) {
        if (!ReadBlock(block)) return Say("the block is too long or unreadable", kRefused);
        if (!(protocol ? IsProtocolBlock(block) : IsLogLine(block)))
            return Say("the block is not one of the program's", kRefused);
    }

    const QString fileName = protocol ? kProtocolFile : LogFileNameFor(QSysInfo::machineHostName());
    TAppendTimings timings;
    timings.waitInAppend = std::chrono::milliseconds(waitMs);
    FileAppender files(QStringLiteral("."), timings, true);

    if (recover) {
        files.FinishUnfinished({kProtocolFile, LogFileNameFor(QSysInfo::machineHostName())});
        return kDone;
    }
    if (check) return files.CanAppend(fileName) ? kDone : kFailed;
    switch (files.AppendBlock(fileName, block)) {
        case TAppendResult::Written:
            return kDone;
        case TAppendResult::Deferred:
            // The caller tries again; nothing of this block may be left to go in later.
            files.DropPending();
            return kBusy;
        case TAppendResult::Failed:
            break;
    }
    return Say("the block could not be written", kFailed);
}
