/*
 * Reads one request, decides whether to serve it and turns the outcome into a service code.
 * ReadWholeRequest collects bytes until they decode; ServeRequest then checks the folder, the
 * block's shape and the account's hourly count, in that order, before it hands the block to
 * FileAppender. THourlyCount keeps the count in a TStateFile, whose lock lasts as long as the
 * object, with one implementation for Windows and one for POSIX systems. The count's lock is not
 * held during the append itself.
 */
#include "helper/serve.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <chrono>

#include "platform/host_name.h"
#include "platform/text_append.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 kHourSeconds = 3600;

// The account's appends to one file within the last hour, in a file of the state folder, locked
// while it is read and changed. An append is counted before it waits for the results file, so
// that the account's other requests need not wait behind it, and taken back if it does not go in.
class THourlyCount {
  public:
    THourlyCount(const QString& state, const QString& id, bool protocol)
        : file_(QDir(state).filePath(QStringLiteral("%1.%2").arg(
              id, protocol ? QStringLiteral("protokol") : QStringLiteral("log")))) {
        if (!file_.IsOpen()) return;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (const QByteArray& line : file_.ReadAll().split('\n')) {
            bool number = false;
            const qint64 at = line.toLongLong(&number);
            // Keeps the last hour only: with now at 10000, 6401 stays and 6400 goes. Times ahead
            // of the clock go too, as after it was set back, and the empty piece after the last
            // newline fails to parse. Dropped times leave the file at the next Save.
            if (number && at > now - kHourSeconds && at <= now) times_ << at;
        }
    }
    bool Usable() const { return file_.IsOpen(); }
    qsizetype Count() const { return times_.size(); }
    // Counts one more append now, and gives its time.
    qint64 Add() {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        times_ << now;
        Save();
        return now;
    }
    // Takes back an append counted at `at` that did not go in.
    void Remove(qint64 at) {
        if (times_.removeOne(at)) Save();
    }

  private:
    void Save() {
        QByteArray text;
        for (const qint64 at : times_) text += QByteArray::number(at) + '\n';
        file_.Rewrite(text);
    }

    TStateFile file_;
    QList<qint64> times_;
};

}  // namespace

std::optional<TServiceRequest> ReadWholeRequest(
    const std::function<qint64(char* buffer, qint64 size, int msLeft)>& read) {
    QByteArray received;
    // The deadline covers the whole request, not each read, so many small pieces do not extend it.
    // The steady clock ignores changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServeReadMs);
    char chunk[16384];
    for (;;) {
        bool bad = false;
        // Decoding comes before the time check, so a request completed by the last read is
        // accepted even if the deadline has just passed.
        std::optional<TServiceRequest> request = DecodeRequest(received, bad);
        if (request || bad) return request;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        const qint64 n = read(chunk, qint64(sizeof chunk), int(left.count()));
        if (n <= 0) return std::nullopt;
        received.append(chunk, qsizetype(n));
    }
}

int ServeRequest(const std::optional<TServiceRequest>& request, const TServeCaller& caller,
                 const TServeSettings& settings, TServeHost& host) {
    if (!request) {
        host.Log(QStringLiteral("refused: no whole request"));
        return kServiceRefused;
    }
    const QStringList served = ReadServedFolders(settings.folders);
    if (!IsServedFolder(request->folder, served)) {
        host.Log(
            QStringLiteral("refused: the folder %1 is not one it serves").arg(request->folder));
        return kServiceRefused;
    }
    const QString folder = QFileInfo(request->folder).canonicalFilePath();
    const QString directory = host.EnterFolder(folder);
    if (directory.isEmpty()) {
        host.Log(QStringLiteral("failed: cannot open the folder %1").arg(folder));
        return kServiceFailed;
    }
    const QString protocolFile = QStringLiteral("Protokol");
    const QString logFile = LogFileNameFor(SystemHostInfo().NetworkName());
    const QString fileName = request->protocol ? protocolFile : logFile;
    TAppendTimings timings;
    timings.waitInAppend = std::chrono::milliseconds(request->waitMs);
    FileAppender files(directory, timings, true);

    // Recover and Check return from here, ahead of the count, so they use up none of the account's
    // hourly appends.
    switch (request->verb) {
        case TServiceVerb::Recover:
            files.FinishUnfinished({protocolFile, logFile});
            return kServiceDone;
        case TServiceVerb::Check:
            return files.CanAppend(fileName) ? kServiceDone : kServiceFailed;
        case TServiceVerb::Append:
            break;
    }
    const QString fault = BlockFault(request->block, request->protocol);
    if (!fault.isEmpty()) {
        host.Log(QStringLiteral("refused a block for %1 in %2: %3").arg(fileName, folder, fault));
        return kServiceRefused;
    }
    qint64 counted = 0;
    {
        // This object must be gone before uncount runs: uncount opens the same file again, and its
        // lock would wait forever on the one held here. Testing and adding under one lock also
        // keeps two requests from both taking the last place.
        THourlyCount count(settings.state, caller.id, request->protocol);
        if (!count.Usable()) {
            host.Log(QStringLiteral("failed: cannot count the account's runs in %1")
                         .arg(settings.state));
            return kServiceFailed;
        }
        // With a limit of 3, the third append finds 2 times and goes on, and the fourth finds 3
        // and is refused.
        if (count.Count() >= settings.limit) {
            host.Log(
                QStringLiteral("refused a block for %1 in %2: %3 within the last hour already")
                    .arg(fileName, folder)
                    .arg(count.Count()));
            return kServiceRefused;
        }
        counted = count.Add();
    }
    // If the state file cannot be opened again, the time stays and counts against the account
    // until it is an hour old.
    const auto uncount = [&] {
        THourlyCount count(settings.state, caller.id, request->protocol);
        if (count.Usable()) count.Remove(counted);
    };
    switch (files.AppendBlock(fileName, request->block)) {
        case TAppendResult::Written:
            return kServiceDone;
        case TAppendResult::Deferred:
            // The caller asks again; nothing of this block may be left to go in later.
            files.DropPending();
            uncount();
            return kServiceBusy;
        case TAppendResult::Failed:
            break;
    }
    uncount();
    host.Log(QStringLiteral("failed: the block for %1 in %2 could not be written")
                 .arg(fileName, folder));
    return kServiceFailed;
}

#ifdef _WIN32

TStateFile::TStateFile(const QString& path) {
    // Sharing lets a second request open the file and wait at the lock instead of failing here. A
    // link at this path is opened itself, not followed.
    HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // The whole file, for as long as it is open: another request of the same account waits.
    OVERLAPPED at{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at)) {
        CloseHandle(file);
        return;
    }
    // Set only once the lock is held, so IsOpen also means locked.
    handle_ = file;
}

TStateFile::~TStateFile() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

bool TStateFile::IsOpen() const {
    return handle_ != nullptr;
}

QByteArray TStateFile::ReadAll() {
    QByteArray text;
    char chunk[4096];
    DWORD got = 0;
    SetFilePointer(static_cast<HANDLE>(handle_), 0, nullptr, FILE_BEGIN);
    while (ReadFile(static_cast<HANDLE>(handle_), chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, qsizetype(got));
    return text;
}

void TStateFile::Rewrite(const QByteArray& bytes) {
    const HANDLE file = static_cast<HANDLE>(handle_);
    DWORD wrote = 0;
    // Cutting the file first keeps the tail of a longer old text from surviving a Remove.
    // SetFilePointer returns the new position, so 0 means success.
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(file))
        WriteFile(file, bytes.constData(), DWORD(bytes.size()), &wrote, nullptr);
}

#else

TStateFile::TStateFile(const QString& path) {
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, and the lock
    // with it. O_NOFOLLOW makes the open fail on a symbolic link.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TStateFile::~TStateFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool TStateFile::IsOpen() const {
    return fd_ >= 0;
}

// Reads from the current offset, which is the start only on a freshly opened file, so call it once
// and before Rewrite.
QByteArray TStateFile::ReadAll() {
    QByteArray text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd_, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    return text;
}

void TStateFile::Rewrite(const QByteArray& bytes) {
    // ReadAll leaves the offset at the end; without the seek, a file that held 22 bytes would get
    // 22 zero bytes ahead of the new text.
    if (::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0) [[maybe_unused]]
        const ssize_t n = ::write(fd_, bytes.constData(), size_t(bytes.size()));
}

#endif
