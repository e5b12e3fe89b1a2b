// A whole lab on one shared folder: real processes, each a computer, append blocks to one
// "Protokol" with the program's appender, while the others append at the same moment, get
// killed and restart, run out of disk, run their start-up recovery, or stop for good holding
// the lock. Every block a writer was told is written must be in the file exactly once and
// whole, no block may be torn or mixed with another, and nothing but the file and its lock file
// may be left in the folder.

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "lab_blocks.h"
#include "platform/text_append.h"
#include "trust/trust_folder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef VOLMERA_SCALED_DOWN
constexpr int kScale = 3;
#else
constexpr int kScale = 1;
#endif
constexpr int kWatchdogMs = 300'000;
// A lock held this long by one holder is taken over; far longer than any append here, also in
// the sanitizer build on a loaded machine, where one fsync has been seen to take over a second.
constexpr int kStaleMs = 3000;
constexpr int kFullAt = 1 << 20;

enum class TDisturbance {
    None,           // the writers, and nothing else
    Kill,           // the last writer is killed at random moments and started again
    FullDisk,       // the last writer's disk is full from some size on
    FullDiskLater,  // the same, and its blocks wait for the others before they meet it
    Recovery,       // start-up recoveries run again and again beside the writers
    StoppedHolder,  // a writer stops for good in the middle of an append, holding the lock
};

// What the writers said about their blocks.
struct TTally {
    QSet<QPair<int, int>> written;
    QSet<QPair<int, int>> failed;
    QSet<QPair<int, int>> deferred;
    int lastBegun = 0;           // of the last writer, across its starts
    qint64 firstWrittenAt = -1;  // ms of the machine's monotonic clock

    void Take(int writer, const QByteArray& output) {
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3) continue;
            const QPair<int, int> id{writer, parts[1].toInt()};
            if (parts[0] == "W") {
                written.insert(id);
                const qint64 at = parts[2].toLongLong();
                firstWrittenAt = firstWrittenAt < 0 ? at : std::min(firstWrittenAt, at);
            }
            if (parts[0] == "F") failed.insert(id);
            if (parts[0] == "D") deferred.insert(id);
            if (parts[0] == "B") lastBegun = std::max(lastBegun, id.second);
        }
    }
};

class TWriter {
  public:
    TWriter(const QString& directory, int writer, const QStringList& arguments) : writer_(writer) {
        process_.start(QStringLiteral(LAB_WRITER),
                       QStringList{directory, QString::number(writer)} + arguments);
    }
    // As another account: `account` is setpriv's call up to the program, which it ends with.
    TWriter(const QStringList& account, const QString& directory, int writer,
            const QStringList& arguments)
        : writer_(writer) {
        process_.start(u"setpriv"_s,
                       account + QStringList{directory, QString::number(writer)} + arguments);
    }
    ~TWriter() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& Process() { return process_; }
    int Writer() const { return writer_; }

    // Reads up to and including a line that starts with `start`.
    bool WaitForLine(const QByteArray& start, QByteArray* seen = nullptr) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine();
                output_ += line;
                if (line.startsWith(start)) {
                    if (seen != nullptr) *seen = line.trimmed();
                    return true;
                }
            }
            if (clock.elapsed() > kWatchdogMs) return false;
            if (!process_.waitForReadyRead(1000) && process_.state() == QProcess::NotRunning)
                return false;
        }
    }
    bool Finish(TTally& tally) {
        process_.closeWriteChannel();
        const bool ended = process_.waitForFinished(kWatchdogMs);
        output_ += process_.readAll();
        tally.Take(writer_, output_);
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    QByteArray KillAndTake() {
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(kWatchdogMs);
        output_ += process_.readAll();
        return output_;
    }

  private:
    int writer_;
    QProcess process_;
    QByteArray output_;
};

bool Recover(const QString& directory) {
    QProcess recover;
    recover.start(QStringLiteral(LAB_WRITER), {directory, u"0"_s, u"recover"_s});
    return recover.waitForFinished(kWatchdogMs) && recover.exitCode() == 0;
}

}  // namespace

class TestManyWriters : public QObject {
    Q_OBJECT

  private slots:
    void every_written_block_is_there_once_and_whole_data();
    void every_written_block_is_there_once_and_whole();
    void through_the_helper_as_many_accounts_data();
    void through_the_helper_as_many_accounts();
};

void TestManyWriters::every_written_block_is_there_once_and_whole_data() {
    QTest::addColumn<int>("writers");
    QTest::addColumn<int>("rounds");  // blocks each writer appends at a signal, all at once
    QTest::addColumn<int>("blocks");  // else: blocks each appends one after another
    QTest::addColumn<TDisturbance>("disturbance");
    QTest::newRow("30 writers at the same moment") << 30 << 40 / kScale << 0 << TDisturbance::None;
    QTest::newRow("30 writers one after another") << 30 << 0 << 60 / kScale << TDisturbance::None;
    QTest::newRow("8 writers, one killed and restarted")
        << 8 << 0 << 150 / kScale << TDisturbance::Kill;
    QTest::newRow("8 writers, one meets a full disk")
        << 8 << 0 << 120 / kScale << TDisturbance::FullDisk;
    QTest::newRow("8 writers, one meets a full disk when its waiting blocks' turn comes")
        << 8 << 0 << 120 / kScale << TDisturbance::FullDiskLater;
    QTest::newRow("8 writers and start-up recoveries")
        << 8 << 0 << 120 / kScale << TDisturbance::Recovery;
    QTest::newRow("8 writers, one stops for good holding the lock")
        << 8 << 0 << 40 / kScale << TDisturbance::StoppedHolder;
}

void TestManyWriters::every_written_block_is_there_once_and_whole() {
    QFETCH(int, writers);
    QFETCH(int, rounds);
    QFETCH(int, blocks);
    QFETCH(TDisturbance, disturbance);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    const QStringList common{u"--stale-ms"_s, QString::number(kStaleMs)};
    TTally tally;
    std::mt19937 random(20261215);

    // The last writer is the disturbed one: it stops holding the lock before the others begin.
    std::unique_ptr<TWriter> stopped;
    qint64 stoppedAt = 0;
    if (disturbance == TDisturbance::StoppedHolder) {
        stopped = std::make_unique<TWriter>(folder, writers, QStringList{u"freeze"_s, u"1"_s});
        QByteArray held;
        QVERIFY(stopped->WaitForLine("H", &held));
        stoppedAt = held.mid(2).toLongLong();
    }
    // The full disk's writer starts with the others, and its disk fills on the way. It has
    // blocks enough to pass the limit on its own, however fast it runs beside the others.
    // Given no time to wait in an append, its blocks mostly wait for the others' and go in
    // later, from its event loop.
    std::unique_ptr<TWriter> filling;
    const bool fills =
        disturbance == TDisturbance::FullDisk || disturbance == TDisturbance::FullDiskLater;
    if (fills) {
        const int fillingBlocks = std::max(blocks, 2 * kFullAt / 4096);
        const int waitMs = disturbance == TDisturbance::FullDisk ? 60'000 : 0;
        filling = std::make_unique<TWriter>(
            folder, writers,
            QStringList{u"stream"_s, QString::number(fillingBlocks), u"--wait-ms"_s,
                        QString::number(waitMs), u"--fsize-limit"_s, QString::number(kFullAt)} +
                common);
    }
    const int steady = disturbance == TDisturbance::None ? writers : writers - 1;
    std::vector<std::unique_ptr<TWriter>> lab;
    for (int w = 1; w <= steady; ++w) {
        QStringList arguments{u"rounds"_s};
        if (rounds == 0) arguments = QStringList{u"stream"_s, QString::number(blocks)};
        lab.push_back(std::make_unique<TWriter>(folder, w, arguments + common));
    }
    for (auto& writer : lab) QVERIFY(writer->WaitForLine("R"));

    if (rounds > 0) {
        for (int round = 0; round < rounds; ++round) {
            for (auto& writer : lab) writer->Process().write("go\n");
            for (auto& writer : lab) QVERIFY(writer->WaitForLine("W"));
        }
    }

    switch (disturbance) {
        case TDisturbance::None:
        case TDisturbance::StoppedHolder:
            break;
        case TDisturbance::Kill:
            // Killed at a random moment, mostly inside an append, and started again: its start
            // finishes what it left cut while the others write.
            for (int kill = 0; kill < 60 / kScale; ++kill) {
                TWriter writer(folder, writers,
                               QStringList{u"stream"_s, u"1000"_s, u"--first"_s,
                                           QString::number(tally.lastBegun + 1)} +
                                   common);
                QVERIFY(writer.WaitForLine("R"));
                std::this_thread::sleep_for(std::chrono::microseconds(
                    std::uniform_int_distribution<int>(0, 30'000)(random)));
                tally.Take(writers, writer.KillAndTake());
            }
            break;
        case TDisturbance::FullDisk:
        case TDisturbance::FullDiskLater: {
            // From 1 MiB on its blocks fail, often part-way, and it cuts back only its own
            // bytes. A block that waited is told failed when its turn came.
            QVERIFY(filling->Finish(tally));
            QVERIFY(!tally.failed.isEmpty());
            // Waiting in its appends, it gets blocks in before the limit. Given no time to wait,
            // the others may pass the limit before its first turn comes, and then all fail.
            if (disturbance == TDisturbance::FullDisk)
                QVERIFY(std::any_of(
                    tally.written.begin(), tally.written.end(),
                    [writers](const QPair<int, int>& id) { return id.first == writers; }));
            const qsizetype failedLater = (tally.deferred & tally.failed).size();
            qInfo("%lld of the blocks that waited failed when their turn came", failedLater);
            if (disturbance == TDisturbance::FullDiskLater) QVERIFY(failedLater > 0);
            break;
        }
        case TDisturbance::Recovery:
            for (int i = 0; i < 150 / kScale; ++i) QVERIFY(Recover(folder));
            break;
    }
    for (auto& writer : lab) QVERIFY(writer->Finish(tally));
    if (stopped) {
        // Not before the stale time: a lock is taken over only from a holder long silent.
        const qint64 takenAfter = tally.firstWrittenAt - stoppedAt;
        qInfo("the lock of the writer that stopped was taken over after %lld ms", takenAfter);
        QVERIFY(takenAfter >= kStaleMs);
        stopped->KillAndTake();
    }
    // The next start of the program finishes whatever a kill left cut.
    QVERIFY(Recover(folder));

    QFile file(QDir(folder).filePath(kLabFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const TLabReading reading = ReadLabFile(file.readAll());
    QVERIFY2(reading.fault.isEmpty(), qPrintable(reading.fault));
    QHash<QPair<int, int>, int> seen;
    for (const TLabBlockId& block : reading.blocks) ++seen[{block.writer, block.seq}];
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(u"block %1/%2 is there %3 times"_s.arg(it.key().first)
                                                 .arg(it.key().second)
                                                 .arg(it.value())));
    for (const QPair<int, int>& id : tally.written)
        QVERIFY2(seen.contains(id),
                 qPrintable(u"written block %1/%2 is gone"_s.arg(id.first).arg(id.second)));
    for (const QPair<int, int>& id : tally.failed)
        QVERIFY2(!seen.contains(id),
                 qPrintable(u"failed block %1/%2 is there"_s.arg(id.first).arg(id.second)));
    if (stopped)
        QVERIFY2(seen.contains({writers, 1}), "the stopped writer's block is not finished");
    if (rounds > 0) QCOMPARE(tally.written.size(), writers * rounds);
    if (disturbance == TDisturbance::None || disturbance == TDisturbance::Recovery ||
        disturbance == TDisturbance::StoppedHolder)
        QCOMPARE(tally.written.size(), steady * std::max(rounds, blocks));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{FileAppender::LockName(kLabFile), kLabFile}));
    qInfo("%lld blocks in the file, %lld reported written, %lld failed", reading.blocks.size(),
          qsizetype(tally.written.size()), qsizetype(tally.failed.size()));
}

// The lab as installed: the working folder is the package's, and the writers are pupils' and a
// teacher's accounts, each appending through the results service (by the results helper, its
// messenger), which runs under the package's account.
void TestManyWriters::through_the_helper_as_many_accounts_data() {
    QTest::addColumn<int>("writers");
    QTest::addColumn<int>("rounds");  // blocks each writer appends at a signal, all at once
    QTest::addColumn<int>("blocks");  // else: blocks each appends one after another
    QTest::newRow("30 writers of 3 accounts at the same moment") << 30 << 10 / kScale << 0;
    QTest::newRow("30 writers of 3 accounts one after another") << 30 << 0 << 15 / kScale;
}

void TestManyWriters::through_the_helper_as_many_accounts() {
    QFETCH(int, writers);
    QFETCH(int, rounds);
    QFETCH(int, blocks);
    QString why;
    const QString where = trust::PlaceFor({QDir::currentPath(), QDir::tempPath()}, why);
    if (where.isEmpty()) QSKIP(qPrintable(why));
    trust::TPlace place(where, QStringLiteral(VOLMERA_APPEND), QStringLiteral(VOLMERA_APPENDD));
    QVERIFY(place.Ok());
    // The writers' helpers reach this service.
    qputenv("VOLMERA_APPEND_SERVICE", place.Socket().toLocal8Bit());
    const QString writer = place.Path(u"bin/lab_writer"_s);
    QVERIFY(QFile::copy(QStringLiteral(LAB_WRITER), writer));
    const QString folder = place.NewFolder(u"lab"_s);
    QVERIFY(!folder.isEmpty());

    const trust::TAccount accounts[] = {trust::Pupil(trust::kNobody), trust::Pupil(trust::kDaemon),
                                        trust::Teacher()};
    TTally tally;
    std::vector<std::unique_ptr<TWriter>> lab;
    for (int w = 1; w <= writers; ++w) {
        const trust::TAccount& account = accounts[w % 3];
        const QStringList as{u"--reuid="_s + QString::number(account.uid),
                             u"--regid="_s + QString::number(account.gid),
                             account.extraGroup != 0
                                 ? u"--groups="_s + QString::number(account.extraGroup)
                                 : u"--clear-groups"_s,
                             writer};
        QStringList arguments{u"rounds"_s};
        if (rounds == 0) arguments = QStringList{u"stream"_s, QString::number(blocks)};
        lab.push_back(std::make_unique<TWriter>(
            as, folder, w, arguments + QStringList{u"--helper"_s, place.Helper()}));
    }
    for (auto& w : lab) QVERIFY(w->WaitForLine("R"));
    for (int round = 0; round < rounds; ++round) {
        for (auto& w : lab) w->Process().write("go\n");
        for (auto& w : lab) QVERIFY(w->WaitForLine("W"));
    }
    for (auto& w : lab) QVERIFY(w->Finish(tally));

    QFile file(QDir(folder).filePath(kLabFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const TLabReading reading = ReadLabFile(file.readAll());
    QVERIFY2(reading.fault.isEmpty(), qPrintable(reading.fault));
    QSet<QPair<int, int>> seen;
    for (const TLabBlockId& block : reading.blocks)
        QVERIFY2(!seen.contains({block.writer, block.seq}), "a block is there twice");
    for (const TLabBlockId& block : reading.blocks) seen.insert({block.writer, block.seq});
    QCOMPARE(seen, tally.written);
    QCOMPARE(tally.written.size(), writers * std::max(rounds, blocks));
    QVERIFY(tally.failed.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{FileAppender::LockName(kLabFile), kLabFile}));
}

QTEST_GUILESS_MAIN(TestManyWriters)
#include "test_many_writers.moc"
