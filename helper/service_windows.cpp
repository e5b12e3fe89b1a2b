// volmera-appendd.exe: the results service on Windows. The service control manager starts it at
// boot under an account of its own ("NT SERVICE\volmera-append"), outside every user's session;
// it adds one pupil's run to "Protokol" or the computer's results log in a working folder the
// administrator named, for an account that may read that folder but not write it. No pupil can
// stop it, nor give it an environment: it is not the pupil's process.
//
//   volmera-appendd.exe                       as the service control manager starts it
//   volmera-appendd.exe install [ACCOUNT]     installs the service, started at boot, under
//                                             ACCOUNT (by default NT SERVICE\volmera-append),
//                                             and starts it
//   volmera-appendd.exe uninstall             stops the service and removes it
//   volmera-appendd.exe serve-folder FOLDER   adds FOLDER to the served folders, unless it is
//                                             there; an administrator's lines stay as they are
//   volmera-appendd.exe listen [OPTIONS]      serves at the console until it is ended (tests)
// OPTIONS: --pipe NAME (volmera-append), --folders FILE (folders.txt in %ProgramData%\Volmera
//          Service), --state FOLDER (its state subfolder), --log FILE (its service.log),
//          --limit RUNS (per account and file within an hour; 20).
//
// It listens at the named pipe \\.\pipe\volmera-append, which it must be the first to make (a
// pipe some pupil's process made first under that name is refused, and the service stops), for
// callers on this computer alone; everyone may connect, no one else may make an instance. Each
// connection has a thread of its own, so a caller that stalls or is killed half-way holds up no
// other. A request (see platform/append_service.h) is read whole, within 10 seconds, before
// anything else is done; the caller's account is the pipe's client's. A refusal is logged with
// the account's name in service.log; the answer is one line with the code (see TServiceAnswer).

#include <windows.h>
// After windows.h.
#include <sddl.h>
#include <tlhelp32.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "helper/serve.h"
#include "platform/append_service.h"

namespace {

constexpr int kWriteMs = 10'000;
const wchar_t kServiceName[] = L"volmera-append";
const wchar_t kDisplayName[] = L"Volmera results service";
const wchar_t kVirtualAccount[] = L"NT SERVICE\\volmera-append";

const wchar_t* W(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}
QString Q(const wchar_t* text) {
    return QString::fromWCharArray(text);
}

QString ServiceFolder() {
    return QFileInfo(ServedFoldersFile()).absolutePath();
}

struct TWindowsSettings {
    TServeSettings serve;
    QString pipe = AppendServiceName();
    QString log;
    bool console = false;
};

TWindowsSettings DefaultSettings() {
    TWindowsSettings settings;
    settings.serve.state = QDir(ServiceFolder()).filePath(QStringLiteral("state"));
    settings.log = QDir(ServiceFolder()).filePath(QStringLiteral("service.log"));
    return settings;
}

// The log of refusals and failures, one line each, in UTF-8; on the console also on the
// standard error.
class TLog {
  public:
    void Setup(const QString& path, bool console) {
        path_ = path;
        console_ = console;
    }
    void Write(const QString& line) {
        const QByteArray bytes = (QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + line +
                                  QStringLiteral("\r\n"))
                                     .toUtf8();
        const std::lock_guard<std::mutex> hold(mutex_);
        if (console_) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            std::fflush(stderr);
        }
        if (path_.isEmpty()) return;
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(bytes);
    }

  private:
    std::mutex mutex_;
    QString path_;
    bool console_ = false;
};

TLog gLog;

struct TCaller {
    QString account;  // DOMAIN\name
    QString sid;
    unsigned long pid = 0;
};

// The account of a token's user.
bool UserOf(HANDLE token, TCaller& caller) {
    char buffer[512];
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) return false;
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return false;
    caller.sid = Q(text);
    LocalFree(text);
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use{};
    if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        caller.account = domainSize > 0 ? Q(domain) + u'\\' + Q(name) : Q(name);
    else
        caller.account = caller.sid;
    return true;
}

// The client's account from its process's token, learnt as it connects, while the process is
// there even if it is killed later.
TCaller ProcessCaller(HANDLE pipe) {
    TCaller caller;
    ULONG pid = 0;
    bool known = false;
    if (GetNamedPipeClientProcessId(pipe, &pid)) {
        caller.pid = pid;
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        HANDLE token = nullptr;
        if (process != nullptr && OpenProcessToken(process, TOKEN_QUERY, &token)) {
            known = UserOf(token, caller);
            CloseHandle(token);
        }
        if (process != nullptr) CloseHandle(process);
    }
    if (!known) caller.account = QStringLiteral("(unknown)");
    return caller;
}

// The client's account as the pipe itself tells it, taking the client on for a moment (once
// something was read from it); false when the client allows no such thing.
bool PipeCaller(HANDLE pipe, TCaller& caller) {
    if (!ImpersonateNamedPipeClient(pipe)) return false;
    HANDLE token = nullptr;
    bool known = false;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) {
        known = UserOf(token, caller);
        CloseHandle(token);
    }
    RevertToSelf();
    return known;
}

// One overlapped read or write on the pipe, finished within `ms`; the bytes moved, -1 on an
// error or when the time ran out (the operation is then cancelled).
long long Transfer(HANDLE pipe, HANDLE event, bool read, char* data, DWORD size, int ms) {
    OVERLAPPED step{};
    step.hEvent = event;
    ResetEvent(event);
    DWORD moved = 0;
    const BOOL done = read ? ReadFile(pipe, data, size, &moved, &step)
                           : WriteFile(pipe, data, size, &moved, &step);
    if (!done && GetLastError() != ERROR_IO_PENDING) return -1;
    if (!done && WaitForSingleObject(event, DWORD(ms)) != WAIT_OBJECT_0) {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &step, &moved, TRUE);
        return -1;
    }
    if (!GetOverlappedResult(pipe, &step, &moved, FALSE)) return -1;
    return moved;
}

class TWindowsHost final : public TServeHost {
  public:
    explicit TWindowsHost(const TCaller& caller) : caller_(caller) {}
    void Log(const QString& what) override {
        gLog.Write(QStringLiteral("volmera-appendd: %1 (account %2, sid %3, process %4)")
                       .arg(what, caller_.account, caller_.sid)
                       .arg(caller_.pid));
    }
    // No process-wide current folder: the appender is given the folder's full path.
    QString EnterFolder(const QString& folder) override {
        return QFileInfo(folder).isDir() ? folder : QString();
    }

  private:
    const TCaller& caller_;
};

void Serve(HANDLE pipe, const TWindowsSettings* settings) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event != nullptr) {
        TCaller caller = ProcessCaller(pipe);
        const std::optional<TServiceRequest> request =
            ReadWholeRequest([pipe, event](char* buffer, qint64 size, int msLeft) {
                return qint64(Transfer(pipe, event, true, buffer, DWORD(size), msLeft));
            });
        if (request) {
            TCaller told = caller;
            if (PipeCaller(pipe, told)) caller = told;
        }
        TWindowsHost host(caller);
        int code = kServiceRefused;
        // A caller of no known account could be counted as no one: it is refused.
        if (request && caller.sid.isEmpty())
            host.Log(QStringLiteral("refused: the caller's account is unknown"));
        else
            code = ServeRequest(request, TServeCaller{caller.account, caller.sid}, settings->serve,
                                host);
        std::string line = std::to_string(code) + "\r\n";
        if (Transfer(pipe, event, false, line.data(), DWORD(line.size()), kWriteMs) > 0)
            FlushFileBuffers(pipe);
        CloseHandle(event);
    }
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
}

// Who may use the pipe: the service's own account, SYSTEM and the Administrators everything;
// every other account that logged on (and the interactive, local ones in particular) may connect,
// read and write, but not make an instance of its own (FILE_CREATE_PIPE_INSTANCE left out).
bool PipeSecurity(SECURITY_ATTRIBUTES& attributes) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TCaller self;
    const bool known = UserOf(token, self);
    CloseHandle(token);
    if (!known) return false;
    const QString sddl = QStringLiteral(
                             "D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;%1)"
                             "(A;;0x12019b;;;AU)(A;;0x12019b;;;IU)")
                             .arg(self.sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(W(sddl), SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;
    return true;
}

std::atomic<HANDLE> gStop{nullptr};

// Serves until the stop event is set; false when the pipe could not be made.
bool Listen(const TWindowsSettings& settings) {
    QDir().mkpath(settings.serve.state);
    SECURITY_ATTRIBUTES attributes{};
    if (!PipeSecurity(attributes)) {
        gLog.Write(QStringLiteral("volmera-appendd: cannot make the pipe's rights"));
        return false;
    }
    const QString name = QStringLiteral("\\\\.\\pipe\\") + settings.pipe;
    const auto make = [&](bool first) {
        const HANDLE pipe = CreateNamedPipeW(
            W(name),
            PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
            PIPE_UNLIMITED_INSTANCES, 4096, 64 * 1024, 0, &attributes);
        if (pipe == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            gLog.Write(QStringLiteral("volmera-appendd: cannot make the pipe %1 (error %2)%3")
                           .arg(name)
                           .arg(error)
                           .arg(first && (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY)
                                    ? QStringLiteral(": another process holds its name")
                                    : QString()));
        }
        return pipe;
    };
    HANDLE pipe = make(true);
    if (pipe == INVALID_HANDLE_VALUE) {
        LocalFree(attributes.lpSecurityDescriptor);
        return false;
    }
    if (settings.console) {
        std::fprintf(stderr, "volmera-appendd: listening at %s\n", name.toUtf8().constData());
        std::fflush(stderr);
    }
    const HANDLE connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (;;) {
        if (pipe == INVALID_HANDLE_VALUE) {
            pipe = make(false);
            // Out of some resource for a moment: the next try, unless it is to stop.
            if (pipe == INVALID_HANDLE_VALUE) {
                if (WaitForSingleObject(gStop.load(), 1000) == WAIT_OBJECT_0) break;
                continue;
            }
        }
        OVERLAPPED step{};
        step.hEvent = connected;
        ResetEvent(connected);
        bool client = ConnectNamedPipe(pipe, &step) != 0;
        if (!client) {
            const DWORD error = GetLastError();
            if (error == ERROR_PIPE_CONNECTED) {
                client = true;
            } else if (error == ERROR_IO_PENDING) {
                const HANDLE both[2] = {connected, gStop.load()};
                if (WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0) {
                    CancelIo(pipe);
                    break;
                }
                DWORD unused = 0;
                client = GetOverlappedResult(pipe, &step, &unused, FALSE) != 0;
            }
        }
        if (!client) {
            CloseHandle(pipe);
            pipe = INVALID_HANDLE_VALUE;
            continue;
        }
        // The next instance listens before this caller is handed on: a caller that came in
        // between would find no pipe of that name and go away.
        const HANDLE next = make(false);
        // A thread of its own: whatever this caller does, the next is taken at once.
        std::thread(Serve, pipe, &settings).detach();
        pipe = next;
    }
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
    CloseHandle(connected);
    LocalFree(attributes.lpSecurityDescriptor);
    return true;
}

// ---- As a service ----

SERVICE_STATUS_HANDLE gStatusHandle = nullptr;
SERVICE_STATUS gStatus{};

void Report(DWORD state, DWORD exitCode = NO_ERROR) {
    gStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    gStatus.dwCurrentState = state;
    gStatus.dwControlsAccepted =
        state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    gStatus.dwWin32ExitCode = exitCode;
    gStatus.dwWaitHint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : 5000;
    SetServiceStatus(gStatusHandle, &gStatus);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*) {
    switch (control) {
        case SERVICE_CONTROL_STOP:
        case SERVICE_CONTROL_SHUTDOWN:
            Report(SERVICE_STOP_PENDING);
            SetEvent(gStop.load());
            return NO_ERROR;
        case SERVICE_CONTROL_INTERROGATE:
            return NO_ERROR;
        default:
            return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI ServiceMain(DWORD, wchar_t**) {
    gStatusHandle = RegisterServiceCtrlHandlerExW(kServiceName, Control, nullptr);
    if (gStatusHandle == nullptr) return;
    Report(SERVICE_START_PENDING);
    // For the whole process: a caller's thread may outlive the listening.
    static const TWindowsSettings settings = DefaultSettings();
    gLog.Setup(settings.log, false);
    Report(SERVICE_RUNNING);
    const bool ok = Listen(settings);
    // Threads still serving a caller end with the process; an append under way is finished by
    // the next writer from its journal.
    Report(SERVICE_STOPPED, ok ? NO_ERROR : ERROR_SERVICE_SPECIFIC_ERROR);
}

// ---- Installing ----

int Fail(const char* what) {
    std::fprintf(stderr, "volmera-appendd: %s (error %lu)\n", what, GetLastError());
    return 1;
}

// Waits until the service is in `state`, at most 30 seconds.
bool WaitFor(SC_HANDLE service, DWORD state) {
    for (int i = 0; i < 300; ++i) {
        SERVICE_STATUS status{};
        if (!QueryServiceStatus(service, &status)) return false;
        if (status.dwCurrentState == state) return true;
        Sleep(100);
    }
    return false;
}

bool StopService(SC_HANDLE service);

int Install(const QString& account) {
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) return Fail("cannot tell its own path");
    const QString command = u'"' + Q(path) + u'"';
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) return Fail("cannot open the service control manager");
    SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_ALL_ACCESS);
    if (service != nullptr) {
        // Installed before: the same service, from this program, under this account.
        if (!ChangeServiceConfigW(service, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START,
                                  SERVICE_ERROR_NORMAL, W(command), nullptr, nullptr, nullptr,
                                  W(account), L"", kDisplayName)) {
            CloseServiceHandle(service);
            CloseServiceHandle(manager);
            return Fail("cannot change the installed service");
        }
    } else {
        service =
            CreateServiceW(manager, kServiceName, kDisplayName, SERVICE_ALL_ACCESS,
                           SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                           W(command), nullptr, nullptr, nullptr, W(account), nullptr);
        if (service == nullptr) {
            CloseServiceHandle(manager);
            return Fail("cannot install the service");
        }
    }
    SERVICE_DESCRIPTIONW description{const_cast<wchar_t*>(
        L"Adds pupils' runs of Volmera to the results files of the working folders listed in "
        L"folders.txt.")};
    ChangeServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, &description);
    // Ended in any way, it is started again.
    SC_ACTION again[3] = {
        {SC_ACTION_RESTART, 1000}, {SC_ACTION_RESTART, 5000}, {SC_ACTION_RESTART, 30000}};
    SERVICE_FAILURE_ACTIONSW failure{};
    failure.dwResetPeriod = 3600;
    failure.cActions = 3;
    failure.lpsaActions = again;
    ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &failure);
    // Running already: started again, to run as configured now.
    StopService(service);
    // The database is locked for a while as the system starts its own services, and a first
    // start on a busy computer may outlast the time the system gives it: it is asked again.
    bool asked = false;
    int slow = 0;
    for (int i = 0; i < 300 && !asked; ++i) {
        asked = StartServiceW(service, 0, nullptr) != 0;
        const DWORD error = asked ? NO_ERROR : GetLastError();
        if (error == ERROR_SERVICE_ALREADY_RUNNING) asked = true;
        if (error == ERROR_SERVICE_REQUEST_TIMEOUT && ++slow < 5) continue;
        if (!asked && error != ERROR_SERVICE_DATABASE_LOCKED) break;
        if (!asked) Sleep(100);
    }
    const bool started = asked && WaitFor(service, SERVICE_RUNNING);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    if (!started) return Fail("installed, but the service did not start");
    std::printf("volmera-appendd: the service volmera-append runs as %s\n",
                account.toUtf8().constData());
    return 0;
}

// The service's program file, as the system starts it (without the quotes around it).
QString ServiceProgram(SC_HANDLE service) {
    DWORD size = 0;
    QueryServiceConfigW(service, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<char> buffer(size);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service, config, size, &size) || config->lpBinaryPathName == nullptr)
        return {};
    QString command = Q(config->lpBinaryPathName).trimmed();
    if (command.startsWith(u'"')) command = command.mid(1).section(u'"', 0, 0);
    return command;
}

// Ends every other process of the program file `program` and waits for it: a start that the
// system gave up waiting for may have left one behind, and the file may be replaced or removed
// only once none runs.
void EndCopiesOf(const QString& program) {
    if (program.isEmpty()) return;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        const HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                        entry.th32ProcessID);
        if (process == nullptr) continue;
        wchar_t image[MAX_PATH * 2];
        DWORD size = MAX_PATH * 2;
        if (QueryFullProcessImageNameW(process, 0, image, &size) &&
            CompareStringOrdinal(image, -1, W(program), -1, TRUE) == CSTR_EQUAL &&
            TerminateProcess(process, 1))
            WaitForSingleObject(process, 10'000);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

// Stops the service and waits until its process, and any copy of its program, has ended; true
// when it was stopped or was not running.
bool StopService(SC_HANDLE service) {
    SERVICE_STATUS_PROCESS running{};
    DWORD size = 0;
    HANDLE process = nullptr;
    if (QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&running),
                             sizeof running, &size) &&
        running.dwProcessId != 0)
        process = OpenProcess(SYNCHRONIZE, FALSE, running.dwProcessId);
    SERVICE_STATUS status{};
    bool stopped = true;
    if (ControlService(service, SERVICE_CONTROL_STOP, &status))
        stopped = WaitFor(service, SERVICE_STOPPED);
    else if (GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
        stopped = false;
    if (process != nullptr) {
        stopped = WaitForSingleObject(process, 30'000) == WAIT_OBJECT_0 && stopped;
        CloseHandle(process);
    }
    EndCopiesOf(ServiceProgram(service));
    return stopped;
}

// Does `act` with the installed service and returns what it returns; 0 when none is installed.
template <typename TAct>
int WithInstalledService(TAct act) {
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (manager == nullptr) return Fail("cannot open the service control manager");
    const SC_HANDLE service = OpenServiceW(manager, kServiceName, SERVICE_ALL_ACCESS);
    if (service == nullptr) {
        const DWORD error = GetLastError();
        CloseServiceHandle(manager);
        SetLastError(error);
        return error == ERROR_SERVICE_DOES_NOT_EXIST ? 0 : Fail("cannot open the service");
    }
    const int code = act(service);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return code;
}

// Stops the installed service, if there is one, so that its program can be replaced.
int Stop() {
    return WithInstalledService([](SC_HANDLE service) {
        return StopService(service) ? 0 : Fail("cannot stop the service");
    });
}

int Uninstall() {
    return WithInstalledService([](SC_HANDLE service) {
        // Its program may be removed only once its process has ended.
        StopService(service);
        return DeleteService(service) != 0 ? 0 : Fail("cannot remove the service");
    });
}

// Adds a folder to the served folders, in UTF-8, unless the list names it already.
int ServeFolder(const QString& folder) {
    const QString file = ServedFoldersFile();
    const QString full = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    if (!QDir::isAbsolutePath(folder)) {
        std::fprintf(stderr, "volmera-appendd: %s is no full path\n", folder.toUtf8().constData());
        return 2;
    }
    for (const QString& one : ReadServedFolders(file)) {
        if (QDir::toNativeSeparators(QDir::cleanPath(one)).compare(full, Qt::CaseInsensitive) ==
                0 ||
            IsServedFolder(full, {one}))
            return 0;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile list(file);
    const bool existed = list.exists();
    if (!list.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "volmera-appendd: cannot write %s\n", file.toUtf8().constData());
        return 1;
    }
    QByteArray bytes = list.readAll();
    if (!existed || bytes.isEmpty())
        bytes = "# The working folders the Volmera results service writes into, one a line.\r\n";
    else if (!bytes.endsWith('\n'))
        bytes += "\r\n";
    bytes += full.toUtf8() + "\r\n";
    list.seek(0);
    return list.write(bytes) == bytes.size() && list.flush() ? 0 : 1;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: volmera-appendd install [ACCOUNT] | stop | uninstall | serve-folder FOLDER | "
        "listen [--pipe NAME] [--folders FILE] [--state FOLDER] [--log FILE] "
        "[--limit RUNS]\n");
    return 2;
}

BOOL WINAPI ConsoleBreak(DWORD) {
    SetEvent(gStop.load());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    gStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const QString mode = argc > 1 ? Q(argv[1]) : QString();
    if (mode.isEmpty()) {
        SERVICE_TABLE_ENTRYW table[] = {{const_cast<wchar_t*>(kServiceName), ServiceMain},
                                        {nullptr, nullptr}};
        if (StartServiceCtrlDispatcherW(table)) return 0;
        return Usage();
    }
    if (mode == u"install" && argc <= 3)
        return Install(argc == 3 ? Q(argv[2]) : Q(kVirtualAccount));
    if (mode == u"uninstall" && argc == 2) return Uninstall();
    if (mode == u"stop" && argc == 2) return Stop();
    if (mode == u"serve-folder" && argc == 3) return ServeFolder(Q(argv[2]));
    if (mode != u"listen") return Usage();
    TWindowsSettings settings = DefaultSettings();
    settings.console = true;
    int at = 2;
    for (; at + 1 < argc; at += 2) {
        const QString option = Q(argv[at]);
        const QString value = Q(argv[at + 1]);
        if (option == u"--pipe")
            settings.pipe = value;
        else if (option == u"--folders")
            settings.serve.folders = value;
        else if (option == u"--state")
            settings.serve.state = value;
        else if (option == u"--log")
            settings.log = value;
        else if (option == u"--limit")
            settings.serve.limit = value.toInt();
        else
            break;
    }
    if (at != argc) return Usage();
    gLog.Setup(settings.log, true);
    SetConsoleCtrlHandler(ConsoleBreak, TRUE);
    return Listen(settings) ? 0 : 1;
}
