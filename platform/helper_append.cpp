#include "platform/helper_append.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The helper's answers (see helper/main.cpp).
constexpr int kWritten = 0;
constexpr int kBusy = 75;

// How long a question that changes nothing (can a line go in? finish what was cut) may take.
constexpr int kQuestionMs = 5000;

int Ms(std::chrono::milliseconds duration) {
    return int(std::max<std::chrono::milliseconds::rep>(duration.count(), 0));
}

}  // namespace

HelperAppender::HelperAppender(QString directory, QString helper, QString logName,
                               TAppendTimings timings)
    : directory_(std::move(directory)),
      helper_(std::move(helper)),
      logName_(std::move(logName)),
      timings_(timings) {
    queues_[0].kind = "protokol";
    queues_[0].fileName = u"Protokol"_s;
    queues_[1].kind = "log";
    queues_[1].fileName = logName_;
}

HelperAppender::~HelperAppender() {
    if (HasPending()) FinishPending();
}

QString HelperAppender::InstalledHelper(const QString& programDir) {
#ifdef Q_OS_WIN
    const QFileInfo helper(QDir(programDir).filePath(u"volmera-append.exe"_s));
#else
    const QFileInfo helper(QDir(programDir).filePath(u"../libexec/volmera/volmera-append"_s));
#endif
    return helper.isFile() && helper.isExecutable() ? helper.canonicalFilePath() : QString();
}

HelperAppender::TQueue* HelperAppender::QueueOf(const QString& fileName) {
    if (fileName == u"Protokol") return &queues_[0];
    if (fileName == logName_) return &queues_[1];
    return nullptr;
}

bool HelperAppender::HasPending() const {
    return std::any_of(queues_.begin(), queues_.end(),
                       [](const TQueue& q) { return !q.blocks.empty(); });
}

std::unique_ptr<QProcess> HelperAppender::Start(const QStringList& arguments,
                                                const QByteArray& input) const {
    auto process = std::make_unique<QProcess>();
    process->setProgram(helper_);
    process->setArguments(arguments);
    process->setWorkingDirectory(directory_);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Its one line on what went wrong is for whoever watches the program's standard error.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    // Started, or on its way: whether it could be run at all is known when it ends.
    if (process->state() == QProcess::NotRunning) return nullptr;
    if (!input.isEmpty()) process->write(input);
    process->closeWriteChannel();
    return process;
}

// The helper's answer once it has ended; a helper that could not be run has failed.
int HelperAppender::AnswerOf(const QProcess& process) {
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void HelperAppender::Watch(TQueue& queue) {
    QProcess* process = queue.running.get();
    QObject::connect(process, &QProcess::finished, process, [this, &queue] { Finished(queue); });
    // A helper that cannot be run ends without a finished signal.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [this, &queue](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) Finished(queue);
                     });
}

TAppendResult HelperAppender::AppendLines(const QString& fileName, const QStringList& lines) {
    const std::uint64_t id = NewBlock();
    TQueue* queue = QueueOf(fileName);
    QByteArray bytes = EncodeLines(lines);
    if (queue == nullptr || bytes.isEmpty()) {
        Settle(id, fileName, queue != nullptr, false);
        return queue != nullptr ? TAppendResult::Written : TAppendResult::Failed;
    }
    // Behind a block that waits already, as the blocks of one file go in in order.
    if (!queue->blocks.empty()) {
        queue->blocks.push_back({id, std::move(bytes)});
        return TAppendResult::Deferred;
    }

    // The budget covers the helper's start too: it waits for the lock half of it.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> process = Start({u"append"_s, QString::fromLatin1(queue->kind),
                                               QString::number(Ms(timings_.waitInAppend / 2))},
                                              bytes);
    queue->blocks.push_back({id, std::move(bytes)});
    if (!process) {
        Settled(*queue, false, false);
        return TAppendResult::Failed;
    }
    const bool ended =
        process->waitForFinished(std::max(1, Ms(timings_.waitInAppend) - int(clock.elapsed()))) ||
        process->error() == QProcess::FailedToStart;
    if (!ended) {
        // Still at work (a slow start, a slow disk): its answer comes to the event loop.
        queue->running = std::move(process);
        Watch(*queue);
        return TAppendResult::Deferred;
    }
    const int answer = AnswerOf(*process);
    if (answer == kBusy) {
        StartWaiting(*queue);
        return TAppendResult::Deferred;
    }
    Settled(*queue, answer == kWritten, false);
    return answer == kWritten ? TAppendResult::Written : TAppendResult::Failed;
}

void HelperAppender::Settled(TQueue& queue, bool written, bool waited) {
    const std::uint64_t id = queue.blocks.front().id;
    queue.blocks.pop_front();
    Settle(id, queue.fileName, written, waited);
}

// The first waiting block goes to one helper that waits for the file as long as a lock can be
// held by a writer that is gone.
void HelperAppender::StartWaiting(TQueue& queue) {
    while (!queue.blocks.empty()) {
        queue.running = Start({u"append"_s, QString::fromLatin1(queue.kind),
                               QString::number(Ms(timings_.staleAfter * 2 + 1s))},
                              queue.blocks.front().bytes);
        if (queue.running) {
            Watch(queue);
            return;
        }
        // No helper to be had: the block has failed, and the next one is tried.
        Settled(queue, false, true);
    }
}

void HelperAppender::Finished(TQueue& queue) {
    QProcess* done = queue.running.release();
    if (done == nullptr) return;
    // Busy still: the same block is tried again. Written or failed: the next one's turn.
    const int answer = AnswerOf(*done);
    if (answer != kBusy) Settled(queue, answer == kWritten, true);
    done->disconnect();
    // Its own signal is under way: it goes once that is over.
    done->deleteLater();
    StartWaiting(queue);
}

bool HelperAppender::FinishPending() {
    const bool noneWaits = WaitForQueues();
    return !TakeWaitedFailure() && noneWaits;
}

bool HelperAppender::WaitForQueues() {
    // Long enough for the helper to take over a lock left by a writer that is gone.
    const auto bound = timings_.staleAfter * 2 + 5s;
    QElapsedTimer clock;
    clock.start();
    for (TQueue& queue : queues_) {
        if (!queue.blocks.empty() && !queue.running) StartWaiting(queue);
        while (queue.running) {
            const int left = Ms(bound) - int(clock.elapsed());
            if (left <= 0) return false;
            QProcess* const current = queue.running.get();
            // Its answer, when it comes, has gone to Finished, which may start the next one.
            if (current->waitForFinished(left) || queue.running.get() != current) continue;
            if (current->error() != QProcess::FailedToStart) return false;
            Finished(queue);
        }
    }
    return !HasPending();
}

bool HelperAppender::CanAppend(const QString& fileName) {
    const TQueue* queue = QueueOf(fileName);
    if (queue == nullptr) return false;
    const std::unique_ptr<QProcess> process =
        Start({u"check"_s, QString::fromLatin1(queue->kind)}, {});
    return process && process->waitForFinished(kQuestionMs) && AnswerOf(*process) == kWritten;
}

void HelperAppender::FinishUnfinished() {
    const std::unique_ptr<QProcess> process = Start({u"recover"_s}, {});
    if (process) process->waitForFinished(kQuestionMs);
}
