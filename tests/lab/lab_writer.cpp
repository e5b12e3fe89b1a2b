// One computer of the lab, as far as "Protokol" goes: appends the blocks of the many-writer test
// with the program's own appender and tells its parent on stdout, one line each:
//   B n   before block n is handed to the appender
//   D n   block n waits for the other writers
//   W n t block n is written (at once, or after waiting for the other writers), at t ms of the
//         machine's monotonic clock
//   F n   block n could not be written (at once, or when its turn came)
//   H t   (freeze) the lock is held and a block is half-way in, at t ms
//
//   lab_writer DIR WRITER rounds [options]       a block for each line "go" on stdin
//   lab_writer DIR WRITER stream COUNT [options] COUNT blocks, one after another
//   lab_writer DIR WRITER recover                what the program does at start-up
//   lab_writer DIR WRITER freeze SEQ             takes the lock as a writer does, writes its
//                                                journal and half of block SEQ, then stops
// Options: --first N (first block number), --stale-ms N, --wait-ms N, --fsize-limit BYTES,
// --helper PATH (append through the results helper, as the installed program does).
// Every mode but freeze first finishes what a writer killed before it left, as a start of the
// program does. Built for Windows too, where the Wine tests run it; a full disk and freeze are
// for Linux only.

#ifdef _WIN32
#include <io.h>
#include <process.h>
#define STDOUT_FILENO 1
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "lab_blocks.h"
#include "platform/cp1251.h"
#include "platform/helper_append.h"
#include "platform/lock_file.h"
#include "platform/text_append.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

void Tell(const QByteArray& line) {
    const QByteArray bytes = line + '\n';
    if (::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size())) != bytes.size()) ::_exit(3);
}

qint64 MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Tell(char what, int seq) {
    Tell(QByteArray(1, what) + ' ' + QByteArray::number(seq) + ' ' +
         QByteArray::number(MonotonicMs()));
}

// One block; a block that waits for the lock goes in from the event loop, as in the program, and
// what it came to is the fate the appender tells of it. A fate that differs from what the
// append said at once, or none at all, ends the writer with 9.
template <class Appender>
void Append(Appender& files, const QHash<std::uint64_t, bool>& fates, int writer, int seq) {
    Tell('B', seq);
    const TAppendResult result = files.AppendLines(kLabFile, LabBlock(writer, seq));
    const std::uint64_t block = files.LastBlock();
    if (result == TAppendResult::Deferred) {
        Tell('D', seq);
        while (!fates.contains(block))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else if (fates.value(block, result == TAppendResult::Failed) !=
               (result == TAppendResult::Written)) {
        ::_exit(9);
    }
    Tell(fates.value(block) ? 'W' : 'F', seq);
}

#ifndef _WIN32
// A computer switched off in the middle of an append: it holds the lock, its journal is in the
// lock file, half its block is in the file, and it is never heard of again.
int Freeze(const QString& directory, int writer, int seq) {
    TLockFile lock;
    const std::string record =
        "volmera-lock switched-off " + std::to_string(::getpid()) + " 00000000000000ff-1\n";
    if (const int fault = WriteHalfBlock(lock, directory, writer, seq, record, false)) return fault;
    Tell("H " + QByteArray::number(MonotonicMs()));
    ::raise(SIGSTOP);
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) return 2;
    const QString directory = args[1];
    const int writer = args[2].toInt();
    const QString mode = args[3];
    int first = 1;
    int count = 0;
    TAppendTimings timings;
    QString helper;
    for (qsizetype i = 4; i < args.size(); ++i) {
        const QString& a = args[i];
        const int next = args.value(i + 1).toInt();
        if (a == u"--first"_s)
            first = next, ++i;
        else if (a == u"--stale-ms"_s)
            timings.staleAfter = std::chrono::milliseconds(next), ++i;
        else if (a == u"--wait-ms"_s)
            timings.waitInAppend = std::chrono::milliseconds(next), ++i;
        else if (a == u"--helper"_s)
            helper = args.value(++i);
#ifndef _WIN32
        else if (a == u"--fsize-limit"_s) {
            // A disk that fills up: every write past this size fails.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(next);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 8;
            ++i;
        }
#endif
        else if (count == 0) {
            count = a.toInt();
        }
    }
#ifndef _WIN32
    if (mode == u"freeze"_s) return Freeze(directory, writer, count);
#endif

    QHash<std::uint64_t, bool> fates;
    const auto run = [&](auto& files) {
        files.SetFateListener(
            [&fates](const TBlockFate& fate) { fates.insert(fate.block, fate.written); });
        files.FinishUnfinished();
        if (mode == u"recover"_s) return 0;
        Tell("R");
        if (mode == u"stream"_s) {
            for (int seq = first; seq < first + count; ++seq) Append(files, fates, writer, seq);
            return 0;
        }
        std::string command;
        for (int seq = first; std::getline(std::cin, command) && command == "go"; ++seq)
            Append(files, fates, writer, seq);
        return 0;
    };
    if (!helper.isEmpty()) {
        HelperAppender files(directory, helper, u"-"_s, timings);
        return run(files);
    }
    FileAppender files(directory, timings);
    return run(files);
}
