#include "platform/lock_file.h"

#include <algorithm>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#ifdef __linux__
#include <sys/vfs.h>
#endif
#endif

namespace {

// The locked byte: 1 GiB into the file, far past the owner record and any journal, and within
// what every file server takes as a lock offset.
constexpr std::uint64_t kLockOffset = std::uint64_t(1) << 30;
// The takeover bytes follow it. Each turn needs a taker gone in the middle of a takeover, and
// waits a stale time of its own; past the last, the first turn's byte comes round again.
constexpr std::uint64_t kTakeoverTurns = 64;
constexpr std::size_t kReadChunk = 64 * 1024;

std::uint64_t TakeoverOffset(unsigned turn) {
    return kLockOffset + 1 + turn % kTakeoverTurns;
}

}  // namespace

TLockTry TLockFile::TryLock() {
    const TLockTry tried = TryLockAt(kLockOffset);
    if (tried == TLockTry::Taken) locked_ = true;
    return tried;
}

void TLockFile::Unlock() {
    if (!locked_) return;
    UnlockAt(kLockOffset);
    locked_ = false;
}

TLockTry TLockFile::TryLockTakeover(unsigned turn) {
    const std::uint64_t offset = TakeoverOffset(turn);
    if (takeover_ == offset) return TLockTry::Taken;
    ReleaseTakeover();
    const TLockTry tried = TryLockAt(offset);
    if (tried == TLockTry::Taken) takeover_ = offset;
    return tried;
}

void TLockFile::ReleaseTakeover() {
    if (takeover_ == 0) return;
    UnlockAt(takeover_);
    takeover_ = 0;
}

TLockFile::TLockFile(TLockFile&& other) noexcept {
    *this = std::move(other);
}

TLockFile& TLockFile::operator=(TLockFile&& other) noexcept {
    if (this == &other) return *this;
    Close();
#ifdef _WIN32
    handle_ = std::exchange(other.handle_, nullptr);
#else
    fd_ = std::exchange(other.fd_, -1);
    processWide_ = std::exchange(other.processWide_, false);
#endif
    locked_ = std::exchange(other.locked_, false);
    takeover_ = std::exchange(other.takeover_, 0);
    return *this;
}

#ifdef _WIN32

bool TLockFile::Open(const std::filesystem::path& path, bool create, bool /*plainOnly*/) {
    Close();
    // Hidden, as on the other systems its leading dot makes it; shared for reading, writing and
    // deleting, so that another writer can read its record and rename a stale one away.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD fault = ::GetLastError();
        openFailedForNow_ = fault == ERROR_SHARING_VIOLATION || fault == ERROR_DELETE_PENDING ||
                            fault == ERROR_LOCK_VIOLATION;
        openFoundOtherNames_ = false;
        return false;
    }
    openFailedForNow_ = false;
    openFoundOtherNames_ = false;
    handle_ = h;
    return true;
}

bool TLockFile::IsOpen() const {
    return handle_ != nullptr;
}

void TLockFile::Close() {
    if (handle_ == nullptr) return;
    Unlock();
    ReleaseTakeover();
    ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

namespace {

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

}  // namespace

TLockTry TLockFile::TryLockAt(std::uint64_t offset) {
    if (handle_ == nullptr) return TLockTry::Unsupported;
    OVERLAPPED at = At(offset);
    if (::LockFileEx(static_cast<HANDLE>(handle_),
                     LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return TLockTry::Taken;
    // Any other failure means this file cannot be locked at all: appending goes on without a
    // lock rather than not at all.
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? TLockTry::Busy : TLockTry::Unsupported;
}

void TLockFile::UnlockAt(std::uint64_t offset) {
    OVERLAPPED at = At(offset);
    ::UnlockFileEx(static_cast<HANDLE>(handle_), 0, 1, 0, &at);
}

bool TLockFile::ReadStart(std::string& bytes, std::size_t limit) const {
    bytes.clear();
    std::size_t got = 0;
    while (got < limit) {
        bytes.resize(std::min(limit, got + kReadChunk));
        OVERLAPPED at = At(got);
        DWORD n = 0;
        if (!::ReadFile(static_cast<HANDLE>(handle_), bytes.data() + got,
                        static_cast<DWORD>(bytes.size() - got), &n, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return true;
}

bool TLockFile::WriteAt(std::uint64_t offset, const std::string& bytes, bool endHere) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at = At(offset + done);
        DWORD wrote = 0;
        if (!::WriteFile(static_cast<HANDLE>(handle_), bytes.data() + done,
                         static_cast<DWORD>(bytes.size() - done), &wrote, &at) ||
            wrote == 0)
            return false;
        done += wrote;
    }
    return !endHere || Truncate(offset + bytes.size());
}

bool TLockFile::Truncate(std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(static_cast<HANDLE>(handle_), FileEndOfFileInfo, &end,
                                        sizeof end) != 0;
}

bool TLockFile::Sync() {
    return ::FlushFileBuffers(static_cast<HANDLE>(handle_)) != 0;
}

namespace {

// Every file compared lies in the one working folder, so the file index alone tells them apart;
// the volume's serial number is left out, as a handle to a renamed file does not always give it.
TFileIdentity IdentityOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return {};
    return {0, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

}  // namespace

TFileIdentity TLockFile::Identity() const {
    return handle_ != nullptr ? IdentityOfHandle(static_cast<HANDLE>(handle_)) : TFileIdentity{};
}

std::uint64_t TLockFile::Names() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle_ == nullptr || !::GetFileInformationByHandle(static_cast<HANDLE>(handle_), &info))
        return 0;
    return info.nNumberOfLinks;
}

TFileIdentity IdentityOfPath(const std::filesystem::path& path) {
    // No access asked for: the handle only reads the file's attributes and disturbs no lock.
    HANDLE h =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    const TFileIdentity identity = IdentityOfHandle(h);
    ::CloseHandle(h);
    return identity;
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
}

bool LinkFile(const std::filesystem::path& existing, const std::filesystem::path& added) {
    return ::CreateHardLinkW(added.c_str(), existing.c_str(), nullptr) != 0;
}

bool RemoveFile(const std::filesystem::path& path) {
    return ::DeleteFileW(path.c_str()) != 0;
}

std::uint64_t CurrentProcessId() {
    return ::GetCurrentProcessId();
}

#else

int OpenPlainFile(const std::filesystem::path& path, int flags, unsigned mode) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat info {};
    int fault = 0;
    if (::fstat(fd, &info) != 0)
        fault = errno;
    else if (!S_ISREG(info.st_mode))
        fault = EINVAL;
    else if (info.st_nlink != 1)
        fault = EMLINK;
    // Reads and writes of a plain file never wait anyway; the flag was for the open alone.
    else if (!(flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        fault = errno;
    if (fault == 0) return fd;
    ::close(fd);
    errno = fault;
    return -1;
}

namespace {

// The folder a name lies in.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Whether an open that failed with `fault` fails only for the moment: a name missing from a
// folder that is there is one another writer is renaming (a link to nowhere is not), and a file
// of two names (for a plain file only) is one being given back its name.
bool FailsForNow(const std::filesystem::path& path, int fault, bool plainOnly) {
    if (fault == ESTALE || fault == EINTR || fault == EAGAIN || fault == EBUSY || fault == EEXIST)
        return true;
    if (plainOnly && fault == EMLINK) return true;
    if (fault != ENOENT) return false;
    struct stat folder {};
    struct stat name {};
    return ::stat(FolderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
           ::lstat(path.c_str(), &name) != 0 && errno == ENOENT;
}

}  // namespace

bool TLockFile::Open(const std::filesystem::path& path, bool create, bool plainOnly) {
    Close();
    const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
    // Made for a program with more rights, a lock file is none of other accounts' business: one
    // that could open it could hold a lock on it and keep every writer waiting.
    const int fd = plainOnly ? OpenPlainFile(path, flags, 0660) : ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int fault = errno;
        openFailedForNow_ = FailsForNow(path, fault, plainOnly);
        openFoundOtherNames_ = plainOnly && fault == EMLINK;
        errno = fault;
        return false;
    }
    openFailedForNow_ = false;
    openFoundOtherNames_ = false;
    fd_ = fd;
    return true;
}

bool TLockFile::IsOpen() const {
    return fd_ >= 0;
}

void TLockFile::Close() {
    if (fd_ < 0) return;
    Unlock();
    ReleaseTakeover();
    ::close(fd_);
    fd_ = -1;
}

TLockTry TLockFile::TryLockAt(std::uint64_t offset) {
    if (fd_ < 0) return TLockTry::Unsupported;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd_, LockCommand(), &lock) == 0) return TLockTry::Taken;
        if (errno == EINTR) continue;
#ifdef F_OFD_SETLK
        // A kernel older than open file description locks: the process-wide kind instead.
        if (errno == EINVAL && !processWide_) {
            processWide_ = true;
            continue;
        }
#endif
        if (errno == EAGAIN || errno == EACCES) return TLockTry::Busy;
        // No lock service for this file (a file system without locks, NFS without its lock
        // daemon): appending goes on without one rather than not at all.
        return TLockTry::Unsupported;
    }
}

int TLockFile::LockCommand() const {
#ifdef F_OFD_SETLK
    // A lock of this open file, not of the whole process: closing another descriptor of the
    // same file elsewhere in the program cannot drop it.
    return processWide_ ? F_SETLK : F_OFD_SETLK;
#else
    return F_SETLK;
#endif
}

void TLockFile::UnlockAt(std::uint64_t offset) {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = 1;
    ::fcntl(fd_, LockCommand(), &lock);
}

bool TLockFile::ReadStart(std::string& bytes, std::size_t limit) const {
    bytes.clear();
    std::size_t got = 0;
    while (got < limit) {
        bytes.resize(std::min(limit, got + kReadChunk));
        const ssize_t n =
            ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

bool TLockFile::WriteAt(std::uint64_t offset, const std::string& bytes, bool endHere) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return !endHere || Truncate(offset + bytes.size());
}

bool TLockFile::Truncate(std::uint64_t size) {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool TLockFile::Sync() {
    return ::fsync(fd_) == 0;
}

TFileIdentity TLockFile::Identity() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return {};
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), true};
}

std::uint64_t TLockFile::Names() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
    return std::uint64_t(info.st_nlink);
}

#ifdef __linux__
namespace {

// Whether the file system of the device is an SMB share. Linux's SMB client answers a question
// about a name (its attributes, its file number) through any file of that name that a program of
// this computer holds open, even one that another computer has since renamed away: only a
// listing of the folder is always the server's. The answer is kept for each file system.
bool NamesAnsweredByOpenFiles(const std::filesystem::path& folder, dev_t device) {
    // Never destroyed: the program's last results are written from its exit handlers, after
    // the statics made later than they were are gone.
    static auto* const guard = new std::mutex;
    static auto* const known = new std::map<dev_t, bool>;
    const std::lock_guard<std::mutex> lock(*guard);
    if (const auto it = known->find(device); it != known->end()) return it->second;
    constexpr unsigned long kSmb1 = 0xFF534D42, kSmb2 = 0xFE534D42;
    struct statfs system {};
    if (::statfs(folder.c_str(), &system) != 0) return false;
    const unsigned long type = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFu;
    return (*known)[device] = type == kSmb1 || type == kSmb2;
}

// The identity of the name as the folder's listing gives it.
TFileIdentity IdentityInListing(const std::filesystem::path& folder, dev_t device,
                                const std::string& name) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return {};
    TFileIdentity identity;
    while (const dirent* entry = ::readdir(listing)) {
        if (name == entry->d_name) {
            identity = {std::uint64_t(device), std::uint64_t(entry->d_ino), true};
            break;
        }
    }
    ::closedir(listing);
    return identity;
}

}  // namespace
#endif

TFileIdentity IdentityOfPath(const std::filesystem::path& path) {
#ifdef __linux__
    const std::filesystem::path folder = FolderOf(path);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) == 0 &&
        NamesAnsweredByOpenFiles(folder, folderInfo.st_dev))
        return IdentityInListing(folder, folderInfo.st_dev, path.filename());
#endif
#if defined(__linux__) && defined(AT_STATX_FORCE_SYNC)
    // Asked of the file server: a client answers for a name from what it saw of it a moment
    // ago, and a lock file that another computer has just renamed away would still look like
    // the one under the name.
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_INO, &info) != 0) return {};
    return {std::uint64_t(::makedev(info.stx_dev_major, info.stx_dev_minor)),
            std::uint64_t(info.stx_ino), true};
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), true};
#endif
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkFile(const std::filesystem::path& existing, const std::filesystem::path& added) {
    return ::link(existing.c_str(), added.c_str()) == 0;
}

bool RemoveFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0;
}

std::uint64_t CurrentProcessId() {
    return static_cast<std::uint64_t>(::getpid());
}

#endif
