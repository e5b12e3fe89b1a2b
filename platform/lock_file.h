#pragma once

// The system calls behind the lock that every writer of a shared file takes, on every computer
// that reaches the file, through a file server too. No Qt here: the same few calls are written
// for POSIX (fcntl record locks, which NFS and SMB clients pass on to the server) and for Windows
// (LockFileEx, which an SMB server enforces for all its clients).

#include <cstdint>
#include <filesystem>
#include <string>

// Which file a name or a handle stands for, so that a lock file renamed away by another writer
// can be told from the one now under its name.
struct TFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool valid = false;
    bool operator==(const TFileIdentity&) const = default;
};

// What trying to take a lock found.
enum class TLockTry { Taken, Busy, Unsupported };

// An open lock file. The lock is on one byte far past anything written into the file, so every
// writer can still read the owner record and journal at its start, also where locks are
// mandatory (Windows, SMB). The lock goes when it is released, when the file is closed, and when
// the process ends in any way.
class TLockFile {
  public:
    TLockFile() = default;
    ~TLockFile() { Close(); }
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;
    TLockFile(TLockFile&& other) noexcept;
    TLockFile& operator=(TLockFile&& other) noexcept;

    // Opens the file for reading and writing, creating it when it is missing (unless `create` is
    // false); other writers may open, rename and remove it meanwhile. With `plainOnly` the name
    // must stand for a plain file of one name (see OpenPlainFile).
    bool Open(const std::filesystem::path& path, bool create = true, bool plainOnly = false);
    bool IsOpen() const;
    // Whether the last Open failed only for the moment: the name was being renamed, removed or
    // given back by another writer just then. Any other failure (no rights, a read-only folder,
    // something other than a plain file) lasts.
    bool OpenFailedForNow() const { return openFailedForNow_; }
    // Whether the last Open failed, for a plain file only, because the file has another name
    // beside this one.
    bool OpenFoundOtherNames() const { return openFoundOtherNames_; }
    void Close();

    TLockTry TryLock();
    void Unlock();
    // The takeover bytes, past the lock's byte: a writer holds one while it takes a stale lock
    // file over, so that of two writers that judge the same file stale, the second looks again
    // only when the first has renamed it. They are taken in turns: one turn's byte held as long
    // as a stale lock is held is a taker's that is gone too, and the next turn's is taken in
    // its place. One at a time; released by ReleaseTakeover and by Close.
    TLockTry TryLockTakeover(unsigned turn = 0);
    void ReleaseTakeover();

    // The file's first `limit` bytes at most; false when they cannot be read.
    bool ReadStart(std::string& bytes, std::size_t limit) const;
    // Writes `bytes` at `offset`; with `endHere` the file then ends right after them.
    bool WriteAt(std::uint64_t offset, const std::string& bytes, bool endHere);
    // Makes the file end at `size`.
    bool Truncate(std::uint64_t size);
    // Puts what was written on the disk, the file server's when the file is on one.
    bool Sync();

    TFileIdentity Identity() const;
    // How many names the file has in its file system; 0 when that cannot be told.
    std::uint64_t Names() const;

  private:
    TLockTry TryLockAt(std::uint64_t offset);
    void UnlockAt(std::uint64_t offset);
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int LockCommand() const;
    int fd_ = -1;
    bool processWide_ = false;
#endif
    bool locked_ = false;
    // The takeover byte held, 0 for none.
    std::uint64_t takeover_ = 0;
    bool openFailedForNow_ = false;
    bool openFoundOtherNames_ = false;
};

// The identity of whatever the name stands for now on the file server too; not valid when nothing
// does. Nothing is opened on POSIX, where closing any descriptor of a file drops this process's
// record locks.
TFileIdentity IdentityOfPath(const std::filesystem::path& path);

// Renames `from` to `to`, which must not exist yet.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives the file `existing` the second name `added`, which must not exist yet.
bool LinkFile(const std::filesystem::path& existing, const std::filesystem::path& added);
bool RemoveFile(const std::filesystem::path& path);

#ifndef _WIN32
// Opens the name as a plain file and nothing else, for a program with more rights than the one
// who chose the folder: a symbolic link is not followed, a FIFO or device does not block the open
// and is refused, and a file with a second name (a hard link from elsewhere) is refused too.
// `flags` as for open(2); the descriptor, or -1 with errno set (ELOOP, EMLINK, EINVAL for
// something other than a plain file).
int OpenPlainFile(const std::filesystem::path& path, int flags, unsigned mode = 0666);
#endif

// This process, as the owner record of a lock names it.
std::uint64_t CurrentProcessId();
