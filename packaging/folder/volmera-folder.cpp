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
// have put anything in it, and may still be racing us while the folder is open. Hence:
//  - the folder is opened once, without following a link, and every step works through that
//    descriptor or one opened from it; a folder that is a symbolic link is left alone;
//  - the folder is locked down first, so that after it no pupil can add or swap a name;
//  - every regular file with one link becomes ACCOUNT:group 0664 through its own descriptor;
//  - a file with several links is never changed in place, since the other link may be a name
//    outside the folder for a file that is not the lab's. A file of a person's account is copied
//    to a new file that takes its name (the other link keeps the old one, which stays that
//    account's own); a file of root or a system account is left as it is and reported;
//  - links, folders and other kinds of entries are left as they are (links are reported);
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

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr mode_t kFolderMode = 02775;
constexpr mode_t kFileMode = 0664;
// Accounts below this number are the system's own (Debian's FIRST_UID).
constexpr uid_t kFirstPersonUid = 1000;

const char* g_folder = "";

void Say(const std::string& what) {
    std::fprintf(stderr, "volmera: %s\n", what.c_str());
}

void SayError(const std::string& what) {
    Say(what + ": " + std::strerror(errno));
}

std::string InFolder(const char* name) {
    return std::string(g_folder) + "/" + name;
}

class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }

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

bool DropAccessAcl(int fd) {
    if (fremovexattr(fd, "system.posix_acl_access") == 0 || errno == ENODATA || errno == EOPNOTSUPP)
        return true;
    return false;
}

bool CopyData(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return false;
            done += put;
        }
    }
}

bool MakeLabFile(int fd, uid_t uid, gid_t gid) {
    return fchown(fd, uid, gid) == 0 && DropAccessAcl(fd) && fchmod(fd, kFileMode) == 0;
}

// Writes the data of `from` into a new file NAME of the folder, created here and never an
// existing one; false with errno EEXIST when the name is taken.
bool CreateCopy(int folder, const char* name, int from, uid_t uid, gid_t gid) {
    Fd to(openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.get() < 0) return false;
    if (CopyData(from, to.get()) && MakeLabFile(to.get(), uid, gid) && fsync(to.get()) == 0)
        return true;
    int error = errno;
    unlinkat(folder, name, 0);
    errno = error;
    return false;
}

// A person's file with a second link: its bytes move to a new file that replaces the name.
bool ReplaceWithCopy(int folder, const char* name, int file, uid_t uid, gid_t gid) {
    std::string temporary = std::string(".volmera-folder.") + std::to_string(getpid()) + "." + name;
    if (temporary.size() > NAME_MAX) temporary = ".volmera-folder." + std::to_string(getpid());
    if (!CreateCopy(folder, temporary.c_str(), file, uid, gid)) return false;
    if (renameat(folder, temporary.c_str(), folder, name) == 0) return true;
    int error = errno;
    unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    return false;
}

bool ConvertEntries(int folder, uid_t uid, gid_t gid) {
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
        Fd file(openat(folder, n, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.get() < 0) {
            if (errno == ELOOP) {
                Say(InFolder(n) + " is a symbolic link; left as it is");
            } else if (errno == ENXIO) {
                Say(InFolder(n) + " is a socket; left as it is");
            } else if (errno != ENOENT) {
                SayError("cannot open " + InFolder(n));
                ok = false;
            }
            continue;
        }
        struct stat st;
        if (fstat(file.get(), &st) != 0) {
            SayError("cannot read " + InFolder(n));
            ok = false;
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        if (st.st_uid == uid && st.st_gid == gid && (st.st_mode & 07777) == kFileMode) continue;
        if (st.st_nlink == 1) {
            if (!MakeLabFile(file.get(), uid, gid)) {
                SayError("cannot put " + InFolder(n) + " in the lab's group");
                ok = false;
            }
        } else if (st.st_uid < kFirstPersonUid) {
            Say(InFolder(n) + " has other links and belongs to a system account; left as it is");
        } else if (ReplaceWithCopy(folder, n, file.get(), uid, gid)) {
            Say(InFolder(n) + " had other links; the folder now holds a copy of its own");
        } else {
            SayError("cannot copy " + InFolder(n));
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
    if (CreateCopy(folder, name, from.get(), uid, gid) || errno == EEXIST) return true;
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

    // Made here with no rights for anyone but root, until it is locked down below.
    bool made = mkdir(g_folder, 0700) == 0;
    if (!made && errno != EEXIST) {
        SayError(std::string("cannot make ") + g_folder);
        return 1;
    }
    Fd folder(open(g_folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            Say(std::string(g_folder) +
                " is a symbolic link or not a folder; left as it is, set it up by hand");
            return 0;
        }
        SayError(std::string("cannot open ") + g_folder);
        return 1;
    }

    // Locked down first: from here on only root and the group change names in the folder.
    if (fchown(folder.get(), uid, gid) != 0 || !DropAccessAcl(folder.get()) ||
        fchmod(folder.get(), kFolderMode) != 0) {
        SayError(std::string("cannot give ") + g_folder + " to " + account);
        return 1;
    }
    const std::vector<unsigned char> acl = DefaultAcl();
    if (fsetxattr(folder.get(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
        if (errno != EOPNOTSUPP) {
            SayError(std::string("cannot set the default ACL of ") + g_folder);
            return 1;
        }
        Say(std::string(g_folder) +
            " takes no ACL; a teacher's new files there follow the teacher's umask");
    }

    bool ok = ConvertEntries(folder.get(), uid, gid);
    if (made) {
        for (const char* name : if_new)
            ok = CopySample(folder.get(), sample.get(), name, uid, gid) && ok;
    }
    for (const char* name : if_missing)
        ok = CopySample(folder.get(), sample.get(), name, uid, gid) && ok;
    if (fsync(folder.get()) != 0) {
        SayError(std::string("cannot write ") + g_folder + " to disk");
        ok = false;
    }
    return ok ? 0 : 1;
}
