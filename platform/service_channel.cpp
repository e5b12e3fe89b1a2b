/*
 * Carries one request to the service and collects its answer, through a named pipe on Windows and
 * a Unix socket elsewhere. Both versions open a channel, send the request in as many writes as it
 * takes, gather the answer chunk by chunk and close the channel. No connection outlives a call,
 * and an empty answer counts as failure.
 */
#include "platform/service_channel.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8) {
    // Measures only; with the length given, no terminating null is counted.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), size);
    return out;
}

}  // namespace

bool AskService(const std::string& name, const std::string& request, int timeoutMs,
                std::string& answer) {
    const std::wstring pipe = L"\\\\.\\pipe\\" + Wide(name);
    HANDLE channel = INVALID_HANDLE_VALUE;
    // Every instance of the pipe may be busy for a moment, or none there while the service
    // starts again: asked again for a few seconds.
    const ULONGLONG until = GetTickCount64() + ULONGLONG(std::min(timeoutMs, 3000));
    while (channel == INVALID_HANDLE_VALUE) {
        channel = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
        if (channel != INVALID_HANDLE_VALUE) break;
        const DWORD error = GetLastError();
        const ULONGLONG now = GetTickCount64();
        if (now >= until || (error != ERROR_PIPE_BUSY && error != ERROR_FILE_NOT_FOUND))
            return false;
        // WaitNamedPipeW returns at once when no instance of the pipe exists, so a missing pipe is
        // waited for with Sleep. The wait passed is above 0, as 0 would mean the pipe's default.
        if (error == ERROR_PIPE_BUSY)
            WaitNamedPipeW(pipe.c_str(), DWORD(until - now));
        else
            Sleep(50);
    }
    DWORD mode = PIPE_READMODE_BYTE;
    SetNamedPipeHandleState(channel, &mode, nullptr, nullptr);
    size_t sent = 0;
    while (sent < request.size()) {
        DWORD wrote = 0;
        if (!WriteFile(channel, request.data() + sent, DWORD(request.size() - sent), &wrote,
                       nullptr)) {
            CloseHandle(channel);
            return false;
        }
        sent += wrote;
    }
    answer.clear();
    char chunk[256];
    DWORD got = 0;
    while (ReadFile(channel, chunk, sizeof chunk, &got, nullptr) && got > 0)
        answer.append(chunk, got);
    CloseHandle(channel);
    return !answer.empty();
}

#else

namespace {

// Waits until the socket is ready for `events`, at most `timeoutMs`.
bool Ready(int fd, short events, int timeoutMs) {
    pollfd one{fd, events, 0};
    for (;;) {
        // A signal starts the wait over with the full timeout. A hang-up or socket error also
        // counts as ready, and the next send or recv reports it.
        const int n = ::poll(&one, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

}  // namespace

bool AskService(const std::string& name, const std::string& request, int timeoutMs,
                std::string& answer) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the terminating null, which the zeroed address supplies.
    if (name.empty() || name.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    size_t sent = 0;
    while (ok && sent < request.size()) {
        if (!Ready(fd, POLLOUT, timeoutMs)) {
            ok = false;
            break;
        }
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // process; MSG_DONTWAIT leaves all waiting to Ready.
        const ssize_t n =
            ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0)
            ok = false;
        else
            sent += size_t(n);
    }
    // Marks the end of the request for the service; the answer can still be read.
    if (ok) ::shutdown(fd, SHUT_WR);
    answer.clear();
    char chunk[256];
    while (ok) {
        if (!Ready(fd, POLLIN, timeoutMs)) {
            ok = false;
            break;
        }
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(chunk, size_t(n));
        // Checked after each chunk, so the answer holds at most 64 + 256 = 320 bytes.
        if (answer.size() > 64) break;
    }
    ::close(fd);
    // After a timeout the result is false, though `answer` may hold the part that came.
    return ok && !answer.empty();
}

#endif
