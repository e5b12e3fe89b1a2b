// volmera-folder: sets up the lab's working folder for the package; run by postinst as root.
//
//   volmera-folder FOLDER SAMPLE ACCOUNT [-n NAME]... [-m NAME]...
//
// FOLDER is made when missing and put in the trust model: owned by ACCOUNT and its group, mode
// 2775, with a default ACL that keeps every new file group-writable whatever the teacher's umask
// (u::rwx,g::rwx,o::r-x). Only root and the group's members (the teachers) may then add, remove
// or rename a name in it; every other account reads.
//
// The folder may have been left by an older package, writable by every account, so a pupil may
// have put anything in it, may hold its files open for writing, and may still be racing us while
// the folder is open. Hence:
//  - the folder is opened once, from its parent's descriptor and without following a link, and
//    every step works through those descriptors or one opened from them; a folder that is a
//    symbolic link is left alone;
//  - the folder is locked down first, so that after it no pupil can add, remove or swap a name;
//  - every regular file is replaced by a copy: a new file, ACCOUNT:group 0664 with the same
//    bytes, takes the name in one step, and the old file leaves the folder unchanged, so what a
//    pupil opened before reaches nothing the folder holds. A file written to while it is copied
//    is copied again; one written to after its last copy goes whole to the moved-out place below.
//    The old file lives on only where it has other names (which may be outside the folder). A file
//    of root or of a system account other than ACCOUNT with other names is left as it is and
//    reported: its bytes may be none of the lab's business. A file that cannot be copied (a full
//    disk) is made the lab's in place when it has no other name, and reported;
//  - symbolic links, named pipes, sockets, devices and folders stay only when they are root's or
//    ACCOUNT's, as no pupil can make those; any other, a teacher's too, is moved, as it is (a link
//    is not followed, a folder keeps what it holds), to a root-only folder made beside FOLDER
//    (named FOLDER.moved-DATE-TIME, mode 0700), or made inside FOLDER (.volmera-moved-DATE-TIME)
//    when FOLDER is a file system of its own, and where it went is reported. Nothing is deleted;
//  - a sample file (-n: only into a folder made now; -m: whenever the name is missing) is copied
//    in only as a new file created in the folder; an existing name, link or not, is never
//    written through.
// Messages go to standard error; the exit status is 0 when the folder is in the model (or is a
// link left alone), 1 when a step failed, 2 for a wrong command line.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr mode_t kFolderMode = 02775;
constexpr mode_t kFileMode = 0664;
// Accounts below this number are the system's own (Debian's FIRST_UID).
constexpr uid_t kFirstPersonUid = 1000;
// How many times a file that changes while it is copied is copied before its copy is taken.
constexpr int kCopyTries = 3;

std::string g_folder;

void Say(const std::string& what) {
    std::fprintf(stderr, "volmera: %s\n", what.c_str());
}

void SayError(const std::string& what) {
    Say(what + ": " + std::strerror(errno));
}

std::string Join(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

std::string InFolder(const char* name) {
    return Join(g_folder, name);
}

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// The default ACL u::rwx,g::rwx,o::r-x in the kernel's extended-attribute form.
std::vector<unsigned char> DefaultAcl() {
    struct Entry {
        uint16_t tag;
        uint16_t perm;
    };
    const Entry entries[] = {{0x01, 7}, {0x04, 7}, {0x20, 5}};  // user obj, group obj, other
    std::vector<unsigned char> blob;
    auto put = [&blob](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            blob.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(2, 4);  // the format's version
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(0xffffffffu, 4);  // no account named
    }
    return blob;
}

bool DropAcl(int fd, const char* which) {
    return fremovexattr(fd, which) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}

bool DropAccessAcl(int fd) {
    return DropAcl(fd, "system.posix_acl_access");
}

bool WriteAt(int fd, const char* bytes, size_t size, off_t at) {
    while (size > 0) {
        ssize_t put = pwrite(fd, bytes, size, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        bytes += put;
        size -= static_cast<size_t>(put);
        at += put;
    }
    return true;
}

// Writes every byte of `from` into `to` at the same place, and `to` ends where `from` ends. Only
// the data is read: a hole stays a hole, so a pupil's sparse file costs its copy no room.
bool CopyData(int from, int to) {
    char buffer[65536];
    if (ftruncate(to, 0) != 0) return false;
    bool end = false;
    for (off_t at = 0; !end;) {
        off_t data = lseek(from, at, SEEK_DATA);
        off_t hole = data < 0 ? -1 : lseek(from, data, SEEK_HOLE);
        if (data < 0 && errno == ENXIO) break;  // nothing but a hole from `at` on
        if (data < 0 && errno == EINVAL) {      // no holes told: all of it is data
            data = at;
            hole = std::numeric_limits<off_t>::max();
        } else if (data < 0 || hole < 0) {
            return false;
        }
        for (at = data; at < hole;) {
            const size_t want = static_cast<size_t>(std::min<off_t>(sizeof buffer, hole - at));
            ssize_t got = pread(from, buffer, want, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) {  // the end, before the hole: the file got shorter meanwhile
                end = true;
                break;
            }
            if (!WriteAt(to, buffer, static_cast<size_t>(got), at)) return false;
            at += got;
        }
    }
    struct stat st {};
    return fstat(from, &st) == 0 && ftruncate(to, st.st_size) == 0;
}

// Whether nothing was written to a file between two looks at it: its size and the time of its
// last write. (Its change time will not do: the exchange of names below changes it.)
bool Unchanged(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool MakeLabFile(int fd, uid_t uid, gid_t gid) {
    return fchown(fd, uid, gid) == 0 && DropAccessAcl(fd) && fchmod(fd, kFileMode) == 0;
}

// Writes the data of `from` into a new file NAME of the folder, created here and never an
// existing one, and makes it the lab's; false with errno EEXIST when the name is taken. A file
// whose writer is still at work is copied again, a few times at most; `copied` is what `from`
// was when the copy's bytes were taken.
bool CreateCopy(int folder, const char* name, int from, uid_t uid, gid_t gid, struct stat& copied) {
    Fd to(openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.get() < 0) return false;
    bool ok = false;
    for (int tries = 0; tries < kCopyTries; ++tries) {
        struct stat after {};
        ok = fstat(from, &copied) == 0 && CopyData(from, to.get()) && fstat(from, &after) == 0;
        if (!ok || Unchanged(copied, after)) break;
    }
    if (ok && MakeLabFile(to.get(), uid, gid) && fsync(to.get()) == 0) return true;
    int error = errno;
    unlinkat(folder, name, 0);
    errno = error;
    return false;
}

// Where the entries that may not stay in the folder go, as they are: a root-only folder made
// beside it when the first one goes, named after the folder and the time and never an existing
// one. A folder that is a file system of its own (a share mounted there) lets nothing out, so
// its entries go to a root-only folder made inside it.
class TMovedPlace {
  public:
    TMovedPlace(int parent, std::string parentPath, std::string folderName, int folder)
        : parent_(parent),
          parentPath_(std::move(parentPath)),
          folderName_(std::move(folderName)),
          folder_(folder) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        char stamp[32];
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
        stamp_ = stamp;
    }

    // Moves the folder's entry FROM in under NAME, never following a link; says why not.
    bool Take(const char* from, const char* name) {
        if (place_.get() < 0 && !Make(parent_, parentPath_, folderName_ + ".moved-")) return false;
        if (renameat(folder_, from, place_.get(), name) == 0) {
            taken_ = true;
            return true;
        }
        if (errno == EXDEV && !taken_ && where_ == parent_) {
            unlinkat(parent_, placeName_.c_str(), AT_REMOVEDIR);  // made now and still empty
            if (!Make(folder_, g_folder, ".volmera-moved-")) return false;
            if (renameat(folder_, from, place_.get(), name) == 0) {
                taken_ = true;
                return true;
            }
        }
        SayError("cannot move " + InFolder(from) + " to " + path_);
        return false;
    }

    std::string PathOf(const char* name) const { return Join(path_, name); }

    // Puts the moves on the disk.
    bool Sync() const {
        if (place_.get() < 0) return true;
        if (fsync(place_.get()) == 0 && fsync(where_) == 0) return true;
        SayError("cannot write " + path_ + " to disk");
        return false;
    }

  private:
    bool Make(int where, const std::string& wherePath, const std::string& stem) {
        place_.Reset();
        for (int n = 1; n <= 100; ++n) {
            placeName_ = stem + stamp_;
            if (n > 1) placeName_.append(1, '-').append(std::to_string(n));
            path_ = Join(wherePath, placeName_);
            if (mkdirat(where, placeName_.c_str(), 0700) == 0) break;
            if (errno != EEXIST || n == 100) {
                SayError("cannot make " + path_);
                return false;
            }
        }
        where_ = where;
        place_.Reset(
            openat(where, placeName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // Made inside the lab's folder, it would take the folder's group and default ACL.
        if (place_.get() < 0 || fchown(place_.get(), 0, 0) != 0 || !DropAccessAcl(place_.get()) ||
            !DropAcl(place_.get(), "system.posix_acl_default") || fchmod(place_.get(), 0700) != 0) {
            SayError("cannot make " + path_ + " root's alone");
            place_.Reset();
            return false;
        }
        return true;
    }

    int parent_;
    std::string parentPath_;
    std::string folderName_;
    int folder_;
    std::string stamp_;
    Fd place_;
    int where_ = -1;
    std::string placeName_;
    std::string path_;
    bool taken_ = false;
};

// Whether a file's copy took its name, and whether the old file then left the folder.
enum class TReplaced { No, Yes, OldFileLeft };

// Puts a copy of the folder's file NAME, open as `file`, in its place. The copy is made under a
// temporary name and the two names are exchanged in one step, so the name is never missing.
// Then the old file leaves the folder; written to since its bytes were taken, it goes whole to
// the moved-out place.
TReplaced ReplaceWithCopy(int folder, const char* name, int file, uid_t uid, gid_t gid,
                          TMovedPlace& moved) {
    std::string temporary;
    struct stat copied {};
    for (int n = 0;; ++n) {
        temporary = ".volmera-folder." + std::to_string(getpid()) + "." + std::to_string(n);
        if (CreateCopy(folder, temporary.c_str(), file, uid, gid, copied)) break;
        if (errno != EEXIST || n == 100) return TReplaced::No;
    }
    const char* old = temporary.c_str();
    if (renameat2(folder, old, folder, name, RENAME_EXCHANGE) != 0) {
        // A file system that cannot exchange names (NFS): the copy is renamed over the file.
        if ((errno == EINVAL || errno == ENOSYS) && renameat(folder, old, folder, name) == 0)
            return TReplaced::Yes;
        int error = errno;
        unlinkat(folder, old, 0);
        errno = error;
        return TReplaced::No;
    }
    struct stat now {};
    if (fstat(file, &now) == 0 && Unchanged(copied, now)) {
        if (unlinkat(folder, old, 0) == 0) return TReplaced::Yes;
        SayError("cannot remove the old file of " + InFolder(name) + ", now " + InFolder(old));
        return TReplaced::OldFileLeft;
    }
    if (!moved.Take(old, name)) return TReplaced::OldFileLeft;
    Say(InFolder(name) + " was written to while it was copied; the folder holds the copy, the " +
        "file as last written is " + moved.PathOf(name));
    return TReplaced::Yes;
}

// Makes a regular file of the folder the lab's (see the header).
bool ConvertFile(int folder, const char* name, const struct stat& entry, uid_t uid, gid_t gid,
                 TMovedPlace& moved) {
    Fd file(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || fstat(file.get(), &st) != 0) {
        if (errno == ENOENT) return true;
        SayError("cannot open " + InFolder(name));
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_dev != entry.st_dev || st.st_ino != entry.st_ino) {
        Say(InFolder(name) + " changed while it was looked at; left as it is");
        return false;
    }
    if (st.st_nlink > 1 && st.st_uid != uid && st.st_uid < kFirstPersonUid) {
        Say(InFolder(name) + " has other links and belongs to a system account; left as it is");
        return true;
    }
    const TReplaced replaced = ReplaceWithCopy(folder, name, file.get(), uid, gid, moved);
    if (replaced == TReplaced::Yes && st.st_nlink > 1)
        Say(InFolder(name) + " had other links; the folder now holds a copy of its own");
    if (replaced != TReplaced::No) return replaced == TReplaced::Yes;
    SayError("cannot copy " + InFolder(name));
    // Still, no pupil may go on writing it by its name; with other names it is not the lab's.
    if (st.st_nlink == 1 && MakeLabFile(file.get(), uid, gid))
        Say(InFolder(name) + " was put in the lab's group as it is");
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "another account's folder";
    return "a device";
}

bool ConvertEntries(int folder, uid_t uid, gid_t gid, TMovedPlace& moved) {
    int listing = dup(folder);
    if (listing < 0) return false;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return false;
    }
    rewinddir(dir);
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);

    bool ok = true;
    for (const std::string& name : names) {
        const char* n = name.c_str();
        struct stat entry {};
        if (fstatat(folder, n, &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                SayError("cannot read " + InFolder(n));
                ok = false;
            }
            continue;
        }
        if (S_ISREG(entry.st_mode)) {
            ok = ConvertFile(folder, n, entry, uid, gid, moved) && ok;
            continue;
        }
        // No pupil can make an entry of root's or the lab's; any other may be his. Only root and
        // the group change names here now, so the entry moved is the one looked at.
        if (entry.st_uid == 0 || entry.st_uid == uid) continue;
        if (moved.Take(n, n)) {
            Say(InFolder(n) + " is " + KindOf(entry.st_mode) + "; moved to " + moved.PathOf(n));
        } else {
            ok = false;
        }
    }
    return ok;
}

bool CopySample(int folder, int sample, const char* name, uid_t uid, gid_t gid) {
    Fd from(openat(sample, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (from.get() < 0) {
        SayError(std::string("cannot read the sample's ") + name);
        return false;
    }
    struct stat copied {};
    if (CreateCopy(folder, name, from.get(), uid, gid, copied) || errno == EEXIST) return true;
    SayError("cannot copy the sample's " + std::string(name) + " to " + InFolder(name));
    return false;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: volmera-folder FOLDER SAMPLE ACCOUNT [-n NAME]... [-m NAME]...\n"
                 "  -n NAME  copy the sample's NAME only into a folder made now\n"
                 "  -m NAME  copy the sample's NAME whenever the folder lacks it\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argv[1][0] != '/') return Usage();
    g_folder = argv[1];
    while (g_folder.size() > 1 && g_folder.back() == '/') g_folder.pop_back();
    const std::string::size_type slash = g_folder.rfind('/');
    const std::string parent_path = slash == 0 ? "/" : g_folder.substr(0, slash);
    const std::string folder_name = g_folder.substr(slash + 1);
    if (folder_name.empty() || folder_name == "." || folder_name == "..") return Usage();
    const char* sample_path = argv[2];
    const char* account = argv[3];
    std::vector<const char*> if_new;
    std::vector<const char*> if_missing;
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc || std::strchr(argv[i + 1], '/') != nullptr || argv[i + 1][0] == '.')
            return Usage();
        if (std::strcmp(argv[i], "-n") == 0) {
            if_new.push_back(argv[i + 1]);
        } else if (std::strcmp(argv[i], "-m") == 0) {
            if_missing.push_back(argv[i + 1]);
        } else {
            return Usage();
        }
    }

    const passwd* pw = getpwnam(account);
    const group* gr = getgrnam(account);
    if (pw == nullptr || gr == nullptr) {
        Say(std::string("no account and group ") + account);
        return 1;
    }
    const uid_t uid = pw->pw_uid;
    const gid_t gid = gr->gr_gid;

    Fd sample(open(sample_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sample.get() < 0) {
        SayError(std::string("cannot open the sample ") + sample_path);
        return 1;
    }
    // The folder's parent is the system's (/var/lib), none of a pupil's.
    Fd parent(open(parent_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() < 0) {
        SayError("cannot open " + parent_path);
        return 1;
    }

    // Made here with no rights for anyone but root, until it is locked down below.
    const char* name = folder_name.c_str();
    bool made = mkdirat(parent.get(), name, 0700) == 0;
    if (!made && errno != EEXIST) {
        SayError("cannot make " + g_folder);
        return 1;
    }
    Fd folder(openat(parent.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            Say(g_folder + " is a symbolic link or not a folder; left as it is, set it up by hand");
            return 0;
        }
        SayError("cannot open " + g_folder);
        return 1;
    }

    // Locked down first: from here on only root and the group change names in the folder.
    if (fchown(folder.get(), uid, gid) != 0 || !DropAccessAcl(folder.get()) ||
        fchmod(folder.get(), kFolderMode) != 0) {
        SayError("cannot give " + g_folder + " to " + account);
        return 1;
    }
    const std::vector<unsigned char> acl = DefaultAcl();
    if (fsetxattr(folder.get(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
        if (errno != EOPNOTSUPP) {
            SayError("cannot set the default ACL of " + g_folder);
            return 1;
        }
        Say(g_folder + " takes no ACL; a teacher's new files there follow the teacher's umask");
    }

    TMovedPlace moved(parent.get(), parent_path, folder_name, folder.get());
    bool ok = ConvertEntries(folder.get(), uid, gid, moved);
    if (made) {
        for (const char* sample_name : if_new)
            ok = CopySample(folder.get(), sample.get(), sample_name, uid, gid) && ok;
    }
    for (const char* sample_name : if_missing)
        ok = CopySample(folder.get(), sample.get(), sample_name, uid, gid) && ok;
    ok = moved.Sync() && ok;
    if (fsync(folder.get()) != 0) {
        SayError("cannot write " + g_folder + " to disk");
        ok = false;
    }
    return ok ? 0 : 1;
}
