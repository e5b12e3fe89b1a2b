// volmera-append: hands one pupil's results to the results service, which adds them to the
// results files of the working folder for an account that may read that folder but not write
// it. It has no rights of its own: it is the program's messenger, a process of the pupil's, so
// that the program's one thread never waits on the service. The service reads the whole block
// before it takes a file's lock, so a messenger stopped half-way holds nothing up.
//
//   volmera-append append protokol|log WAIT_MS   the block on stdin, the service waiting for the
//                                                file's lock at most WAIT_MS milliseconds
//   volmera-append check protokol|log            whether a line could be appended now
//   volmera-append recover                       finishes blocks a killed writer left cut
//
// The folder is the current directory. The service is reached at its usual place, or at
// VOLMERA_APPEND_SERVICE (the tests' own service). Exit: the service's answer: 0 done (for
// check: could append), 75 the lock is held by another writer and nothing was written, 1 failed
// (nothing written; also when the service cannot be reached), 2 refused (a bad call, a block of
// the wrong shape, a folder the service does not serve, too many runs; nothing written).

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <QByteArray>
#include <QDir>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/append_service.h"
#include "platform/service_channel.h"

namespace {

int Say(const char* what, int code) {
    std::fprintf(stderr, "volmera-append: %s\n", what);
    return code;
}

bool ParseWait(const char* text, int& ms) {
    const std::string_view digits(text);
    if (digits.empty() || digits.size() > 6) return false;
    ms = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        ms = ms * 10 + (c - '0');
    }
    return ms <= kServiceWaitLimitMs;
}

// The block on standard input; false when it is longer than any block of the program.
bool ReadBlock(QByteArray& block) {
    block.clear();
    char chunk[16384];
#ifdef _WIN32
    // The block's bytes as they are: no CR LF made LF, no end at a Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    for (;;) {
        const int n = ::_read(_fileno(stdin), chunk, sizeof chunk);
#else
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        block.append(chunk, n);
        if (block.size() > kServiceBlockLimit) return false;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view command = argc >= 2 ? argv[1] : "";
    TServiceRequest request;
    const bool append = command == "append" && argc == 4;
    const bool check = command == "check" && argc == 3;
    const bool recover = command == "recover" && argc == 2;
    if (!append && !check && !recover)
        return Say("usage: append protokol|log WAIT_MS | check protokol|log | recover",
                   kServiceRefused);
    request.verb = append  ? TServiceVerb::Append
                   : check ? TServiceVerb::Check
                           : TServiceVerb::Recover;
    if (!recover) {
        const std::string_view which = argv[2];
        if (which != "protokol" && which != "log")
            return Say("no such file to append to", kServiceRefused);
        request.protocol = which == "protokol";
    }
    if (append && !ParseWait(argv[3], request.waitMs))
        return Say("bad waiting time", kServiceRefused);
    if (append && !ReadBlock(request.block))
        return Say("the block is too long or unreadable", kServiceRefused);
#ifdef _WIN32
    request.folder = QDir::toNativeSeparators(QDir::currentPath());
    if (request.folder.isEmpty()) return Say("no working folder", kServiceFailed);
#else
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return Say("no working folder", kServiceFailed);
    request.folder = QString::fromLocal8Bit(here);
#endif

    const QByteArray name = qgetenv("VOLMERA_APPEND_SERVICE");
    const std::string service =
        name.isEmpty() ? AppendServiceName().toStdString() : name.toStdString();
    const QByteArray bytes = EncodeRequest(request);
    std::string answer;
    // The service may wait for the file as long as it was asked to, and then writes, which on a
    // busy file server may take a while: a messenger that gave up sooner would report a block
    // failed that the service then writes.
    if (!AskService(service, bytes.toStdString(), request.waitMs + 600'000, answer))
        return Say("the results service cannot be reached", kServiceFailed);
    const QByteArray line = QByteArray::fromStdString(answer).trimmed();
    bool number = false;
    const int code = line.toInt(&number);
    if (!number) return Say("the results service gave no answer", kServiceFailed);
    return code;
}
