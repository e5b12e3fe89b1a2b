// volmera-appendd: the results service. The system starts it under the package's account,
// outside every user's session, for each connection to its socket; it adds one pupil's run to
// "Protokol" or the computer's results log in a working folder the administrator named, for an
// account that may read that folder but not write it. No pupil can stop, signal or trace it, nor
// give it an environment: it is not the pupil's process.
//
//   volmera-appendd serve [OPTIONS]          one request on the connection that is its standard
//                                            input, as the system starts it for each connection
//   volmera-appendd listen SOCKET [OPTIONS]  listens at SOCKET itself, one process a connection
//                                            (a computer without the system's socket units)
// OPTIONS: --folders FILE (the folders it writes into; /etc/volmera/append-folders),
//          --state FOLDER (what it counts per account; /var/lib/volmera-append),
//          --limit RUNS (per account and file within an hour; 20).
//
// A request (see platform/append_service.h) is read whole, within 10 seconds, before anything
// else is done: a caller that stops half-way holds no lock. Then the folder must be one of the
// administrator's, the block one of the program's, and the account under its hourly limit; a
// refusal is logged on the standard error with the account's name, and never touches what is
// written. The answer is one line with the code (see TServiceAnswer).

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "helper/serve.h"
#include "platform/append_service.h"

namespace {


TServeSettings DefaultSettings() {
    TServeSettings settings;
    settings.state = QStringLiteral("/var/lib/volmera-append");
    return settings;
}

struct TCaller {
    uid_t uid = uid_t(-1);
    pid_t pid = 0;
    QString account;
};

void Log(const TCaller& caller, const QString& what) {
    std::fprintf(stderr, "volmera-appendd: %s (account %s, uid %ld, process %ld)\n",
                 what.toUtf8().constData(), caller.account.toUtf8().constData(), long(caller.uid),
                 long(caller.pid));
}

TCaller CallerOf(int fd) {
    TCaller caller;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return caller;
    caller.uid = credentials.uid;
    caller.pid = credentials.pid;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(caller.uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        caller.account = QString::fromLocal8Bit(found->pw_name);
    else
        caller.account = QString::number(caller.uid);
    return caller;
}

// What has come on the connection within `msLeft`: 0 or less once the caller stopped or was slow.
qint64 Receive(int fd, char* buffer, qint64 size, int msLeft) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(msLeft);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd one{fd, POLLIN, 0};
        const int ready = ::poll(&one, 1, int(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        const ssize_t n = ::recv(fd, buffer, size_t(size), 0);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

void Answer(int fd, int code) {
    const std::string line = std::to_string(code) + "\n";
    ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
}

// The Linux side of a request: the log is the standard error, which the system's journal keeps;
// the folder is entered by its handle, so that the appender's every name is inside it.
class TLinuxHost final : public TServeHost {
  public:
    explicit TLinuxHost(const TCaller& caller) : caller_(caller) {}
    void Log(const QString& what) override { ::Log(caller_, what); }
    QString EnterFolder(const QString& folder) override {
        const int dir = ::open(QFile::encodeName(folder).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (dir < 0 || ::fchdir(dir) != 0) return {};
        return QStringLiteral(".");
    }

  private:
    const TCaller& caller_;
};

int Serve(int fd, const TServeSettings& settings) {
    const TCaller caller = CallerOf(fd);
    const std::optional<TServiceRequest> request = ReadWholeRequest(
        [fd](char* buffer, qint64 size, int msLeft) { return Receive(fd, buffer, size, msLeft); });
    TLinuxHost host(caller);
    return ServeRequest(request, TServeCaller{caller.account, QString::number(caller.uid)},
                        settings, host);
}

int Listen(const QString& path, const TServeSettings& settings) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) {
        std::fprintf(stderr, "volmera-appendd: the socket's path is too long\n");
        return 1;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(name.constData());
    if (listening < 0 ||
        ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(name.constData(), 0666) != 0 || ::listen(listening, 64) != 0) {
        std::fprintf(stderr, "volmera-appendd: cannot listen at %s: %s\n", name.constData(),
                     std::strerror(errno));
        return 1;
    }
    // Children are reaped by the system; each connection is a process of its own.
    ::signal(SIGCHLD, SIG_IGN);
    for (;;) {
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            std::fprintf(stderr, "volmera-appendd: accept: %s\n", std::strerror(errno));
            return 1;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(listening);
            ::signal(SIGCHLD, SIG_DFL);
            Answer(connection, Serve(connection, settings));
            ::close(connection);
            std::_Exit(0);
        }
        ::close(connection);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Files it makes are read by everyone and written by the group (the teachers).
    ::umask(002);
    // A file that may grow no more makes the write fail, which is cut back.
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    TServeSettings settings = DefaultSettings();
    QString listenAt;
    int at = 1;
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "listen" && argc > 2) {
        listenAt = QString::fromLocal8Bit(argv[2]);
        at = 3;
    } else if (mode == "serve") {
        at = 2;
    } else {
        std::fprintf(stderr,
                     "usage: volmera-appendd serve|listen SOCKET [--folders FILE] "
                     "[--state FOLDER] [--limit RUNS]\n");
        return 2;
    }
    for (; at + 1 < argc; at += 2) {
        const QByteArray option(argv[at]);
        const QString value = QString::fromLocal8Bit(argv[at + 1]);
        if (option == "--folders")
            settings.folders = value;
        else if (option == "--state")
            settings.state = value;
        else if (option == "--limit")
            settings.limit = value.toInt();
        else
            break;
    }
    if (at != argc) {
        std::fprintf(stderr, "volmera-appendd: unknown option %s\n", argv[at]);
        return 2;
    }
    if (!listenAt.isEmpty()) return Listen(listenAt, settings);
    Answer(STDIN_FILENO, Serve(STDIN_FILENO, settings));
    return 0;
}
