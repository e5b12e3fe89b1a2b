// The lock file's system calls, as every writer of a shared folder relies on them, checked the
// same way on each system they are written for: built natively here, and also built for Windows
// and run there (or under Wine). No Qt: the calls stand alone.
//
//   lock_file_check FOLDER

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/lock_file.h"

namespace {

int failures = 0;

void Check(bool holds, const char* what, int line) {
    if (holds) return;
    std::printf("FAIL line %d: %s\n", line, what);
    ++failures;
}

#define CHECK(condition) Check((condition), #condition, __LINE__)

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder(argv[1]);
    const std::filesystem::path path = folder / ".Protokol.lock";
    const std::filesystem::path retired = folder / ".Protokol.lock.00000000000000aa.retired";
    std::filesystem::remove(path);
    std::filesystem::remove(retired);

    // Two writers open the same lock file; one takes the lock, the other finds it busy.
    TLockFile first;
    TLockFile second;
    CHECK(first.Open(path));
    CHECK(second.Open(path));
    CHECK(!TLockFile().Open(folder / "missing", false));
    CHECK(first.TryLock() == TLockTry::Taken);
    CHECK(second.TryLock() == TLockTry::Busy);

    // The takeover bytes lie apart from the lock's and from each other: a writer takes one turn's
    // while another holds the lock, a third finds that turn's held and takes the next one's, and
    // each writer holds one turn's at a time.
    TLockFile taker;
    CHECK(taker.Open(path));
    CHECK(second.TryLockTakeover() == TLockTry::Taken);
    CHECK(taker.TryLockTakeover(0) == TLockTry::Busy);
    CHECK(taker.TryLockTakeover(1) == TLockTry::Taken);
    second.ReleaseTakeover();
    CHECK(taker.TryLockTakeover(0) == TLockTry::Taken);
    CHECK(second.TryLockTakeover(1) == TLockTry::Taken);
    taker.Close();
    CHECK(second.TryLockTakeover(0) == TLockTry::Taken);
    second.ReleaseTakeover();

    // The holder's record and journal can be read by a writer that waits for the lock.
    const std::string record = "volmera-lock pc 1 token-1\nappend 10 4\nabcd";
    CHECK(first.WriteAt(0, record, true));
    std::string read;
    CHECK(second.ReadStart(read, 4096));
    CHECK(read == record);
    CHECK(second.ReadStart(read, 12));
    CHECK(read == record.substr(0, 12));
    CHECK(first.Truncate(26));
    CHECK(second.ReadStart(read, 4096));
    CHECK(read == record.substr(0, 26));
    CHECK(first.WriteAt(26, "append", false));
    CHECK(second.ReadStart(read, 4096));
    CHECK(read == record.substr(0, 26) + "append");

    // Both stand for one file, which is what the name stands for.
    CHECK(first.Identity().valid);
    CHECK(first.Identity() == second.Identity());
    CHECK(IdentityOfPath(path) == first.Identity());
    CHECK(!IdentityOfPath(folder / "missing").valid);

    // A stale lock file is renamed away while its holder keeps it open and locked; a new one
    // under the name is another file, free to lock.
    CHECK(RenameFile(path, retired));
    CHECK(!IdentityOfPath(path).valid);
    CHECK(IdentityOfPath(retired) == first.Identity());
    TLockFile fresh;
    CHECK(fresh.Open(path));
    CHECK(!(fresh.Identity() == first.Identity()));
    CHECK(fresh.TryLock() == TLockTry::Taken);
    CHECK(first.IsOpen());

    // A name given back only where none stands; a second name is counted.
    CHECK(!LinkFile(retired, path));
    const std::filesystem::path again = folder / ".again";
    std::filesystem::remove(again);
    CHECK(first.Names() == 1);
    CHECK(LinkFile(retired, again));
    CHECK(IdentityOfPath(again) == first.Identity());
    CHECK(first.Names() == 2);
    CHECK(RemoveFile(again));

    // Released, the lock goes to the next writer; closed, it goes too.
    first.Unlock();
    CHECK(second.TryLock() == TLockTry::Taken);
    second.Close();
    TLockFile third;
    CHECK(third.Open(retired, false));
    CHECK(third.TryLock() == TLockTry::Taken);
    third.Close();
    first.Close();
    fresh.Close();
    // The second name is gone, on Windows once no writer has the file open any more.
    TLockFile last;
    CHECK(last.Open(retired, false));
    CHECK(last.Names() == 1);
    last.Close();
    CHECK(RemoveFile(retired));
    CHECK(RemoveFile(path));
    CHECK(!RemoveFile(path));

    std::printf("%s\n", failures == 0 ? "lock file calls: all checks hold" : "lock file calls: FAILED");
    return failures == 0 ? 0 : 1;
}
