#pragma once

// What the results service decides for one request, the same on Linux and Windows: whether the
// folder is one the administrator named, whether the block is one of the program's, whether the
// account is under its hourly limit, and then the append itself. How the caller's account is
// learnt, how the request arrives and where a refusal is logged belong to each system's service.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/append_service.h"

struct TServeSettings {
    QString folders = ServedFoldersFile();  // the administrator's list of served folders
    QString state;                          // the folder of the accounts' hourly counts
    int limit = 20;                         // runs an hour, per account and file
};

// Who asked: the account's name for the log, and an id that stays the account's for good (the
// uid on Linux, the SID on Windows), which names the account's counts.
struct TServeCaller {
    QString account;
    QString id;
};

// The system's side of one request.
class TServeHost {
  public:
    virtual ~TServeHost() = default;
    // Writes down a refusal or a failure, with the caller's account.
    virtual void Log(const QString& what) = 0;
    // Opens the served folder (its canonical path) for the append and gives the directory the
    // appender is to use for it; empty when it cannot be opened.
    virtual QString EnterFolder(const QString& folder) = 0;
};

// How long a caller has to hand in its whole request: one that stops half-way holds nothing up.
inline constexpr int kServeReadMs = 10'000;

// Reads one request whole within kServeReadMs, or nothing. `read(buffer, size, msLeft)` gives
// how many bytes came within msLeft, or 0 or less when the caller has finished, failed or was
// too slow.
std::optional<TServiceRequest> ReadWholeRequest(
    const std::function<qint64(char* buffer, qint64 size, int msLeft)>& read);

// The answer to a request that was read whole (`request`), or that was not (nullopt).
int ServeRequest(const std::optional<TServiceRequest>& request, const TServeCaller& caller,
                 const TServeSettings& settings, TServeHost& host);

// A file of the state folder, open and locked by this caller alone until it is closed: what
// keeps the account's count while it appends.
class TStateFile {
  public:
    explicit TStateFile(const QString& path);
    ~TStateFile();
    TStateFile(const TStateFile&) = delete;
    TStateFile& operator=(const TStateFile&) = delete;
    bool IsOpen() const;
    QByteArray ReadAll();
    void Rewrite(const QByteArray& bytes);

  private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};
