#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/text_append.h"

// Appending through the results helper, where the installed program has one: the pupil's account
// may read the working folder but not write it, and the helper, installed with the rights of the
// package's account, adds the block for it. Only "Protokol" and the computer's results log can be
// reached so. The program stays with the rights of whoever started it.
//
// An append starts the helper and waits for it within the grading budget. A block whose file is
// held by another writer goes to one helper started in the background, which waits as long as
// it must (also for a lock left by a writer that is gone); blocks of one file go in in order.
class HelperAppender final : public TextAppender {
  public:
    // `helper` is the helper program, `logName` the results log's name as the program makes it.
    HelperAppender(QString directory, QString helper, QString logName, TAppendTimings timings = {});
    ~HelperAppender() override;
    HelperAppender(const HelperAppender&) = delete;
    HelperAppender& operator=(const HelperAppender&) = delete;

    TAppendResult AppendLines(const QString& fileName, const QStringList& lines) override;
    bool CanAppend(const QString& fileName) override;
    bool FinishPending() override;

    // Finishes what a killed writer left cut (at start-up).
    void FinishUnfinished();
    bool HasPending() const;

    // The installed helper beside the program (<program dir>/../libexec/volmera/volmera-append;
    // on Windows volmera-append.exe in the program's own folder), or nothing when there is none.
    static QString InstalledHelper(const QString& programDir);

  private:
    // One of the two files: its blocks in order, the first of them with a helper at work on it.
    struct TBlock {
        std::uint64_t id = 0;
        QByteArray bytes;
    };
    struct TQueue {
        const char* kind = "";
        QString fileName;
        std::deque<TBlock> blocks;
        std::unique_ptr<QProcess> running;
    };

    TQueue* QueueOf(const QString& fileName);
    std::unique_ptr<QProcess> Start(const QStringList& arguments, const QByteArray& input) const;
    void StartWaiting(TQueue& queue);
    // Hands the queue's helper's answer to Finished when it comes.
    void Watch(TQueue& queue);
    static int AnswerOf(const QProcess& process);
    void Finished(TQueue& queue);
    // Waits for every queue's blocks; true when none waits any more.
    bool WaitForQueues();
    // The first block of the queue has its fate: it goes, and the listener is told.
    void Settled(TQueue& queue, bool written, bool waited);

    QString directory_;
    QString helper_;
    QString logName_;
    TAppendTimings timings_;
    std::array<TQueue, 2> queues_;
};
