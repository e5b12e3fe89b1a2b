// Two Windows computers of a lab under Wine, appending blocks to one "Protokol" in one folder with
// the program's appender (LockFileEx), at the same moment, one after another, and with one of
// them killed in the middle of its appends and started again: every block a writer was told is
// written is in the file once and whole, nothing is torn or mixed, and nothing but the file and
// its lock file is left in the folder.

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <random>
#include <thread>

#include "lab_blocks.h"
#include "platform/text_append.h"

using namespace Qt::StringLiterals;

namespace {

// Ten minutes in milliseconds. WaitForLine looks at its clock between waits of up to one second,
// so it can overrun this by about a second.
constexpr int kWatchdogMs = 600'000;
const QString kWriterExe = QStringLiteral(WINDOWS_BUILD "/tests/windows/lab_writer.exe");
const QString kStage = QStringLiteral(WINDOWS_BUILD "/stage");

// SameMoment sends a go line for each round. The other two give the writer a block count at its
// start and send it no go line.
enum class TWay { SameMoment, OneAfterAnother, KilledAndRestarted };

// What the writers said on stdout, merged over all processes of a test row. A W line confirms a
// block, a B line says that it was begun.
struct TTally {
    QSet<QPair<int, int>> written;
    int lastBegun = 0;
    void Take(int writer, const QByteArray& output) {
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            // A line of two words, as a kill can leave behind, is skipped. The trim before it also
            // drops the carriage return of Windows line ends.
            if (parts.size() != 3) continue;
            if (parts[0] == "W") written.insert({writer, parts[1].toInt()});
            // The maximum is taken over all writers, so the kill loop can rely on it only while
            // the first writer's output is not yet taken in.
            if (parts[0] == "B") lastBegun = std::max(lastBegun, parts[1].toInt());
        }
    }
};

// A lab_writer.exe under wine64 (see tests/lab/lab_writer.cpp for what it says on stdout).
class TWineWriter {
  public:
    TWineWriter(const QString& folder, int writer, const QStringList& arguments) : writer_(writer) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"WINEPREFIX"_s, QStringLiteral(WINE_PREFIX));
        env.insert(u"WINEDEBUG"_s, u"-all"_s);
        // Wine shows the Unix root as drive Z:, so /tmp/x becomes Z:/tmp/x. WINEPATH adds the
        // stage folder to the Windows search path.
        env.insert(u"WINEPATH"_s, u"Z:"_s + kStage);
        process_.setProcessEnvironment(env);
        process_.start(
            QStringLiteral(WINE64),
            QStringList{kWriterExe, u"Z:"_s + folder, QString::number(writer)} + arguments);
    }
    // A failing QVERIFY returns from the test at once, so a running writer is ended here, before
    // the temporary folder, declared earlier, is removed.
    ~TWineWriter() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    // Reads up to the first line with this start and leaves later ones for the next call. Lines
    // passed over are kept in output_, so the tally still gets them.
    bool WaitForLine(const QByteArray& start) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine();
                output_ += line;
                if (line.startsWith(start)) return true;
            }
            if (clock.elapsed() > kWatchdogMs) return false;
            // A wait that merely timed out goes round again; the process having ended is what
            // gives up early.
            if (!process_.waitForReadyRead(1000) && process_.state() == QProcess::NotRunning)
                return false;
        }
    }
    void Go() { process_.write("go\n"); }
    // Closing stdin gives the writer end of file. The rest of its output is tallied even when the
    // result is false.
    bool Finish(TTally& tally) {
        process_.closeWriteChannel();
        const bool ended = process_.waitForFinished(kWatchdogMs);
        output_ += process_.readAll();
        tally.Take(writer_, output_);
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    // Killed as a computer that is switched off: the Windows process ends at once.
    void KillInto(TTally& tally) {
        ::kill(pid_t(process_.processId()), SIGKILL);
        // What the writer printed before the kill is still in the pipe, so a block confirmed at
        // the last moment is counted too.
        process_.waitForFinished(kWatchdogMs);
        output_ += process_.readAll();
        tally.Take(writer_, output_);
    }

  private:
    int writer_;
    QProcess process_;
    QByteArray output_;
};

}  // namespace

class TestWineWriters : public QObject {
    Q_OBJECT

  private slots:
    void every_written_block_is_there_once_and_whole_data() {
        QTest::addColumn<TWay>("way");
        // Rounds for SameMoment, otherwise the length of the stream.
        QTest::addColumn<int>("blocks");
        QTest::newRow("at the same moment") << TWay::SameMoment << 25;
        QTest::newRow("one after another") << TWay::OneAfterAnother << 40;
        QTest::newRow("one killed and restarted") << TWay::KilledAndRestarted << 60;
    }

    void every_written_block_is_there_once_and_whole() {
        QFETCH(TWay, way);
        QFETCH(int, blocks);
        QVERIFY2(QFile::exists(kWriterExe), qPrintable(kWriterExe + u" is not built"_s));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        TTally tally;
        const QStringList stream{u"stream"_s, QString::number(blocks)};
        TWineWriter first(folder, 1, way == TWay::SameMoment ? QStringList{u"rounds"_s} : stream);
        std::unique_ptr<TWineWriter> second;
        if (way != TWay::KilledAndRestarted)
            second = std::make_unique<TWineWriter>(
                folder, 2, way == TWay::SameMoment ? QStringList{u"rounds"_s} : stream);
        QVERIFY(first.WaitForLine("R"));
        if (second) QVERIFY(second->WaitForLine("R"));
        if (way == TWay::SameMoment) {
            // No writer gets its next go before both have confirmed the current round.
            for (int round = 0; round < blocks; ++round) {
                first.Go();
                second->Go();
                QVERIFY(first.WaitForLine("W"));
                QVERIFY(second->WaitForLine("W"));
            }
        }
        if (way == TWay::KilledAndRestarted) {
            // Its start finishes what the kill left cut, while the other goes on appending.
            std::mt19937 random(20261216);
            for (int kill = 0; kill < 6; ++kill) {
                // Numbering goes on after the last block begun, not the last confirmed: after B 17
                // without its W, the next life starts at 18. Block 17 may or may not be in the
                // file, and using its number again could put it there twice.
                TWineWriter writer(
                    folder, 2,
                    {u"stream"_s, u"1000"_s, u"--first"_s, QString::number(tally.lastBegun + 1)});
                QVERIFY(writer.WaitForLine("R"));
                // Each life confirms at least one block before it is killed, up to 300 ms later.
                QVERIFY(writer.WaitForLine("W"));
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(random)));
                writer.KillInto(tally);
            }
            // After the sixth kill no further start of writer 2 follows to finish a cut append, so
            // this run does it.
            TWineWriter recovery(folder, 0, {u"recover"_s});
            QVERIFY(recovery.Finish(tally));
        }
        QVERIFY(first.Finish(tally));
        if (second) QVERIFY(second->Finish(tally));

        QFile file(QDir(folder).filePath(kLabFile));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const TLabReading reading = ReadLabFile(file.readAll());
        QVERIFY2(reading.fault.isEmpty(), qPrintable(reading.fault));
        QHash<QPair<int, int>, int> seen;
        // Counts every block in the file, also those begun but never confirmed: they may be
        // missing, but not doubled.
        for (const TLabBlockId& block : reading.blocks) ++seen[{block.writer, block.seq}];
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() == 1,
                     qPrintable(u"block %1/%2 is there %3 times"_s.arg(it.key().first)
                                    .arg(it.key().second)
                                    .arg(it.value())));
        for (const QPair<int, int>& id : tally.written)
            QVERIFY2(seen.contains(id),
                     qPrintable(u"written block %1/%2 is gone"_s.arg(id.first).arg(id.second)));
        // How many blocks the killed writer confirms depends on timing, so that row counts writer
        // 1 alone: 1 * 60 = 60. The others expect 2 * 25 = 50 and 2 * 40 = 80. Without this count,
        // lost W lines would let the check above pass with little to look for.
        const int steady = way == TWay::KilledAndRestarted ? 1 : 2;
        int steadyWritten = 0;
        for (const QPair<int, int>& id : tally.written) steadyWritten += id.first <= steady;
        QCOMPARE(steadyWritten, steady * blocks);
        // Hidden files are listed too, so a leftover whose name starts with a dot also fails the
        // test.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{FileAppender::LockName(kLabFile), kLabFile}));
    }
};

QTEST_GUILESS_MAIN(TestWineWriters)
#include "test_wine_writers.moc"
