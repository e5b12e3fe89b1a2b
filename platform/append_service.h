#pragma once

// The results service: a small system service, started by the system outside every user's
// session, that appends a finished run to "Protokol" and the computer's results log for a pupil's
// account, which may read the working folder but not write it. The program hands it a whole
// block over a local socket (a named pipe on Windows); the service reads all of it before it
// takes the lock, learns the caller's account from the socket, and writes only into the folders
// the administrator named. What both sides share is here.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Where the service listens: a socket the system makes (Linux), a pipe's name (Windows).
QString AppendServiceName();

// The administrator's list of working folders the service writes into, one absolute path a
// line ('#' starts a comment), in a file only root may change.
QString ServedFoldersFile();
QStringList ReadServedFolders(const QString& file);
// Whether `folder` is one of `served`: the same folder, however either path names it.
bool IsServedFolder(const QString& folder, const QStringList& served);

// What the program asks of the service.
enum class TServiceVerb { Append, Check, Recover };

struct TServiceRequest {
    TServiceVerb verb = TServiceVerb::Append;
    bool protocol = true;  // "Protokol", or the computer's results log
    int waitMs = 0;        // how long an append may wait for the file's lock
    QString folder;        // the working folder, absolute
    QByteArray block;      // the lines, as the files keep them
};

// The service's answers, as a line "CODE\n".
enum TServiceAnswer : int {
    kServiceDone = 0,     // written (check: could be; recover: done)
    kServiceFailed = 1,   // not written
    kServiceRefused = 2,  // not one of the program's blocks, a folder not served, too many
    kServiceBusy = 75,    // another writer holds the file; nothing written, ask again
};

// The longest block the service takes: a real run's block is a few KiB.
inline constexpr qsizetype kServiceBlockLimit = 64 * 1024;
inline constexpr qsizetype kServiceFolderLimit = 4096;
// How long an append may ask to wait for the lock: a lock left by a writer that is gone goes
// stale within this, twice over.
inline constexpr int kServiceWaitLimitMs = 120'000;

// The request as it goes over the socket: a header line "VA1 VERB FILE WAIT FOLDER BLOCK" (the
// last two the byte lengths of what follows), the folder's path in UTF-8, the block.
QByteArray EncodeRequest(const TServiceRequest& request);

// Reads a request from what has arrived so far: nullopt while more is needed, `bad` set when the
// bytes can be no request (or a longer one than the service takes).
std::optional<TServiceRequest> DecodeRequest(const QByteArray& received, bool& bad);

// Why a block is not one the program writes, or empty when it is: a "Protokol" block (the
// separator line, the results screen's lines, a line holding one space) or one results-log line
// as grading writes it; whole lines ended by CR LF, in Windows-1251, never a byte-order mark nor
// UTF-8, and no longer than a real run's.
QString BlockFault(const QByteArray& block, bool protocol);
