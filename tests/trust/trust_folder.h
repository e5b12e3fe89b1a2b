#pragma once
// A working folder set up as the installed package sets it up, for tests that run as root: the
// folder belongs to the package's account and group (a number with no name, standing for them),
// mode 2775; the results service runs under that account, as the system would start it, serving
// the folders made here (its own socket, list of folders and state), and the results helper, the
// program's messenger to it, is a program with no rights of its own. Accounts act in it through
// setpriv: pupils (other accounts, their own groups only) and a teacher (an account of its own
// whose extra group is the folder's).

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace trust {

using namespace Qt::Literals::StringLiterals;

constexpr uid_t kPackage = 64123;  // owner and group of the folder and the helper
constexpr uid_t kTeacher = 64124;  // in the package's group
constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;

struct TAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    gid_t extraGroup = 0;  // 0: none
};
inline TAccount Pupil(uid_t uid) {
    return {uid, gid_t(uid), 0};
}
inline TAccount Teacher() {
    return {kTeacher, kTeacher, kPackage};
}

inline QByteArray Path8(const QString& path) {
    return QFile::encodeName(path);
}

inline bool Own(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    return ::chown(Path8(path).constData(), uid, gid) == 0 &&
           ::chmod(Path8(path).constData(), mode) == 0;
}

// The service the accounts' helpers reach (set by the place that runs it).
inline QString g_service;

// Where the tests can work: as root, on a disk where set-user-ID programs take effect, under
// folders every account may pass through. The first such of `candidates`, or why there is none.
inline QString PlaceFor(const QStringList& candidates, QString& why) {
    if (::geteuid() != 0) {
        why = u"the trust tests set up accounts' files and need root"_s;
        return {};
    }
    for (const QString& candidate : candidates) {
        struct statvfs info {};
        if (::statvfs(Path8(candidate).constData(), &info) != 0) continue;
        if (info.f_flag & ST_NOSUID) {
            why += candidate + u" is mounted nosuid; "_s;
            continue;
        }
        bool passable = true;
        for (QDir dir(candidate); passable; dir.cdUp()) {
            struct stat folder {};
            passable = ::stat(Path8(dir.absolutePath()).constData(), &folder) == 0 &&
                       (folder.st_mode & S_IXOTH);
            if (dir.isRoot()) break;
        }
        if (passable) return candidate;
        why += candidate + u" cannot be entered by other accounts; "_s;
    }
    why += u"no place where the results helper gains its rights"_s;
    return {};
}

// The setting: a place every account can enter, the helper and the service in it, the service
// running, a home per account on the same disk (so a hard link from there to the folder is
// possible unless refused).
class TPlace {
  public:
    // `limit`: the runs an account may add to each file within an hour.
    TPlace(const QString& parent, const QString& helper, const QString& service, int limit = 1000)
        : dir_(parent + u"/trust-XXXXXX"_s) {
        ok_ = dir_.isValid() && ::chmod(Path8(dir_.path()).constData(), 0755) == 0 &&
              QDir().mkdir(Path(u"bin"_s)) && QFile::copy(helper, Helper()) &&
              Own(Helper(), 0, 0, 0755) && QFile::copy(service, Service()) &&
              Own(Service(), 0, 0, 0755) && QDir().mkdir(Path(u"state"_s)) &&
              Own(Path(u"state"_s), kPackage, kPackage, 0700) && QDir().mkdir(Path(u"run"_s)) &&
              Own(Path(u"run"_s), kPackage, kPackage, 0755) && WriteServed({});
        for (const uid_t uid : {kNobody, kDaemon, kTeacher}) {
            const QString home = Home(uid);
            ok_ = ok_ && QDir().mkdir(home) && Own(home, uid, uid, 0700);
        }
        ok_ = ok_ && StartService(limit);
    }
    ~TPlace() {
        g_service = before_;
        service_.kill();
        service_.waitForFinished();
    }
    bool Ok() const { return ok_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Helper() const { return Path(u"bin/volmera-append"_s); }
    QString Service() const { return Path(u"bin/volmera-appendd"_s); }
    QString Socket() const { return Path(u"run/service.sock"_s); }
    QString Home(uid_t uid) const { return Path(u"home-"_s + QString::number(uid)); }
    // What the service said: a line for each refusal, with the account's name.
    QByteArray ServiceLog() const {
        QFile log(Path(u"service.txt"_s));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // A new working folder as the package makes it; one the service serves unless told.
    QString NewFolder(const QString& name, bool served = true) {
        const QString folder = Path(name);
        if (!QDir().mkdir(folder) || !Own(folder, kPackage, kPackage, 02775)) return {};
        if (served && !WriteServed(served_ << folder)) return {};
        return folder;
    }

  private:
    // The administrator's list of folders, root's alone to change.
    bool WriteServed(const QStringList& folders) const {
        QFile list(Path(u"served"_s));
        return list.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               list.write((folders.join(u'\n') + u'\n').toUtf8()) >= 0 && list.flush() &&
               Own(Path(u"served"_s), 0, 0, 0644);
    }

    bool StartService(int limit) {
        service_.setStandardOutputFile(QProcess::nullDevice());
        service_.setStandardErrorFile(Path(u"service.txt"_s));
        service_.start(u"setpriv"_s,
                       {u"--reuid="_s + QString::number(kPackage),
                        u"--regid="_s + QString::number(kPackage), u"--clear-groups"_s, Service(),
                        u"listen"_s, Socket(), u"--folders"_s, Path(u"served"_s), u"--state"_s,
                        Path(u"state"_s), u"--limit"_s, QString::number(limit)});
        if (!service_.waitForStarted()) return false;
        for (int i = 0; i < 200 && !QFile::exists(Socket()); ++i) QThread::msleep(10);
        before_ = g_service;
        g_service = Socket();
        return QFile::exists(Socket());
    }

    QTemporaryDir dir_;
    bool ok_ = false;
    QProcess service_;
    QStringList served_;
    QString before_;  // the service reached before this one
};

struct TRun {
    int code = -1;
    QByteArray output;
};

// `program` with `arguments` as `account`, in `folder`, `input` on its standard input.
inline TRun RunAs(const TAccount& account, const QString& folder, const QString& program,
                  const QStringList& arguments, const QByteArray& input = {}) {
    QStringList call{u"--reuid="_s + QString::number(account.uid),
                     u"--regid="_s + QString::number(account.gid)};
    call << (account.extraGroup != 0 ? u"--groups="_s + QString::number(account.extraGroup)
                                     : u"--clear-groups"_s);
    call << program << arguments;
    QProcess process;
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, u"/usr/sbin:/usr/bin:/sbin:/bin"_s);
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    if (!g_service.isEmpty()) environment.insert(u"VOLMERA_APPEND_SERVICE"_s, g_service);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"setpriv"_s, call);
    if (!process.waitForStarted()) return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return {-2, "timed out"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

// A shell command as `account`, in `folder`.
inline TRun ShellAs(const TAccount& account, const QString& folder, const QString& command) {
    return RunAs(account, folder, u"/bin/sh"_s, {u"-c"_s, command});
}

// Everything about one name in the folder that an attack could change.
inline QByteArray Snapshot(const QString& path) {
    struct stat info {};
    if (::lstat(Path8(path).constData(), &info) != 0) return "missing";
    QByteArray state = QByteArray::number(info.st_ino) + ' ' + QByteArray::number(info.st_mode, 8) +
                       ' ' + QByteArray::number(info.st_uid) + ' ' +
                       QByteArray::number(info.st_gid) + ' ' + QByteArray::number(info.st_nlink) +
                       '\n';
    QFile file(path);
    if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly)) state += file.readAll();
    return state;
}

inline QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace trust
