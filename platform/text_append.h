#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/lock_file.h"

class QFile;
class QTimer;

// What became of an append.
enum class TAppendResult {
    Written,   // in the file and on disk
    Deferred,  // another writer holds the file; it goes in, in order, as soon as the file is free
    Failed,    // nothing of it is in the file, whose bytes are as they were
};

// What finally became of one block handed to an appender.
struct TBlockFate {
    std::uint64_t block = 0;  // its number, as LastBlock() gave it
    QString fileName;
    bool written = false;  // false: nothing of it is in the file
};

// Appending lines to a text file of the working directory (the results log, "Protokol").
class TextAppender {
  public:
    virtual ~TextAppender() = default;
    // Appends every line, each ended by CR LF, in Windows-1251, to the named file; creates the
    // file when it does not exist. Each call hands the appender one block, numbered from 1 on.
    virtual TAppendResult AppendLines(const QString& fileName, const QStringList& lines) = 0;
    // Whether a line could be appended to the named file now, found out without changing it.
    virtual bool CanAppend(const QString& fileName) = 0;
    // Writes every deferred block before the program ends, waiting for other writers as long as
    // a lock can be held by one that is gone. True when every block deferred since the last call
    // has gone in; false when one still waits, or failed when its turn came (told to the
    // listener).
    virtual bool FinishPending() = 0;

    // The number of the block the last AppendLines was handed (0 before the first).
    std::uint64_t LastBlock() const { return blocks_; }
    // Told of every block once its fate is known: at once for one written or failed in
    // AppendLines, later (from the event loop, or in FinishPending) for one deferred. The blocks
    // of one file are told in the order they were handed. The listener hands no block itself.
    void SetFateListener(std::function<void(const TBlockFate&)> listener) {
        listener_ = std::move(listener);
    }

  protected:
    // Numbers the block a call is handed.
    std::uint64_t NewBlock() { return ++blocks_; }
    // The block's fate, told to the listener; `waited` for one that was deferred.
    void Settle(std::uint64_t block, const QString& fileName, bool written, bool waited);
    // Whether a deferred block has failed since the last call.
    bool TakeWaitedFailure() { return std::exchange(waitedFailed_, false); }

  private:
    std::uint64_t blocks_ = 0;
    bool waitedFailed_ = false;
    std::function<void(const TBlockFate&)> listener_;
};

// How long a writer waits for the others.
struct TAppendTimings {
    // An append waits this long for the file; then its block waits and the program goes on.
    std::chrono::milliseconds waitInAppend{60};
    // A waiting block tries again this often, from the event loop.
    std::chrono::milliseconds retryEvery{25};
    // A lock held this long by one holder, unchanged, is taken to be left by a writer that is
    // gone (a computer switched off in the middle of an append), and is taken over. Far longer
    // than an append lasts, even on a slow file server.
    std::chrono::milliseconds staleAfter{15'000};
};

// Lines as the files keep them: Windows-1251, each ended by CR LF.
QByteArray EncodeLines(const QStringList& lines);

// The real files, shared by any number of writers on any number of computers, through a file
// server too. Every step that looks at or changes a file's end is taken under an exclusive lock
// on a hidden lock file beside it (".NAME.lock"), a record lock that the file server keeps for
// all its clients and drops when its holder's program ends. Under the lock:
//  - a block that a writer killed half-way left cut is finished from that writer's journal,
//    which the lock file holds while an append is under way;
//  - a file that ends inside a line (foreign bytes) gets CR LF first, in the same write;
//  - the block goes in with one write at the file's end, flushed and synced to disk;
//  - a write that fails half-way is cut back to the size before it: only this writer's bytes.
// Nothing is ever truncated below its size before an append.
class FileAppender final : public TextAppender {
  public:
    // With `plainFilesOnly` every file it opens must be a plain file under that very name, of one
    // name only: no symbolic link, no hard link, no FIFO or device. For a program with more
    // rights than whoever chose the folder.
    explicit FileAppender(QString directory, TAppendTimings timings = {},
                          bool plainFilesOnly = false);
    ~FileAppender() override;
    FileAppender(const FileAppender&) = delete;
    FileAppender& operator=(const FileAppender&) = delete;

    TAppendResult AppendLines(const QString& fileName, const QStringList& lines) override;
    bool CanAppend(const QString& fileName) override;
    bool FinishPending() override;

    // Appends bytes already in the files' form (whole lines, each ended by CR LF).
    TAppendResult AppendBlock(const QString& fileName, QByteArray bytes);
    // Forgets every block that waits, with no fate told: for a caller that hands them on to be
    // tried again.
    void DropPending() { pending_.clear(); }

    // Writes what waits, waiting for other writers at most `wait`; true when nothing waits.
    bool WritePending(std::chrono::milliseconds wait);
    bool HasPending() const { return !pending_.empty(); }

    // Finishes every block that a killed writer left cut in the directory (at start-up), and
    // gives a lock file that a killed taker left with two names its one name again. A file
    // another writer holds now is left to it. Given `only`, the files of those names alone.
    void FinishUnfinished(const QStringList& only = {});

    static QString LockName(const QString& fileName);

  private:
    struct TBlock {
        QString fileName;
        QByteArray bytes;
        std::uint64_t id = 0;
        // Where the block was to go when its writer found its lock taken over with the block's
        // journal in it, and the bytes it was to write there: whoever took over may have
        // finished it from the journal.
        qint64 handedOverAt = -1;
        QByteArray handedOver;
    };
    // The lock of one file, as long as it is held.
    struct THold;
    // What a writer has seen of a lock it waits for: the same holder for how long; and of the
    // takeover of that lock by others, the turn it tries (see Retire) and since when it has found
    // that turn held, if it has.
    struct TWatch {
        TFileIdentity identity;
        std::string record;
        std::chrono::steady_clock::time_point since;
        unsigned turn = 0;
        std::optional<std::chrono::steady_clock::time_point> turnHeldSince;
    };
    // What came of a writer's try to take over a lock file it judged stale.
    enum class TTakeover {
        Tried,    // renamed away, found to be no longer under its name, or not to be renamed
        Waiting,  // another writer is taking it over, and has not been at it for the stale time
    };

    std::unique_ptr<THold> Acquire(const QString& fileName,
                                   std::chrono::steady_clock::time_point deadline);
    std::unique_ptr<THold> AcquireOnFileItself(const QString& fileName,
                                               std::chrono::steady_clock::time_point deadline);
    bool StillHeld(const THold& hold) const;
    bool IsStale(const QString& fileName, TLockFile& lock);
    TTakeover Retire(TLockFile& held, const std::filesystem::path& lockPath, TWatch& seen);
    QStringList RetiredNames(const QString& fileName) const;
    void DropSecondNames(const QString& fileName, const TFileIdentity& lockFile);
    void FinishRetired(const QString& fileName, const THold& hold);
    void RecoverUnder(THold& hold, const QString& fileName);
    std::optional<TAppendResult> WriteBlock(THold& hold, const QString& fileName, TBlock& waiting);
    // Writes the file's waiting blocks, in order, and tells their fates; `fresh` is the block
    // the caller was handed just now, the others waited. The result of `fresh`, if it went.
    std::optional<TAppendResult> WriteWaiting(const QString& fileName,
                                              std::chrono::steady_clock::time_point deadline,
                                              std::uint64_t fresh = 0);
    void ScheduleRetry();
    std::string NextRecord();

    QString PathOf(const QString& fileName) const;
    std::filesystem::path FsPathOf(const QString& fileName) const;

    // Opens the named file of the folder, as a plain file only when so made.
    bool OpenFile(QFile& file, const QString& fileName, int flags) const;

    QString directory_;
    TAppendTimings timings_;
    bool plainOnly_ = false;
    std::deque<TBlock> pending_;
    QHash<QString, TWatch> watches_;
    std::string ownerPrefix_;
    std::uint64_t holds_ = 0;
    std::unique_ptr<QTimer> retry_;
};
