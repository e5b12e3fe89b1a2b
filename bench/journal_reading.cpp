// The teacher's journal over a big folder: 30 computers' results logs of 1 000 runs each and a
// Protokol of their 30 000 blocks, with task texts made by the test's own generators. Measured:
// from the start to the filled class table (reading, matching, the task kinds), then the
// statistics over every run, and the peak memory of the reading process. The raw read of the
// same bytes is the floor.
//
//   bench_journal_reading [FOLDER]   builds the folder (a temporary one when none is given),
//                                    then reads it in a process of its own
//   bench_journal_reading --read FOLDER

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <random>

#include "journal/lib/statistics.h"
#include "journal_fixture.h"
#include "platform/number_text.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The reader expects exactly kComputers * kRunsPerComputer runs, here 30 * 1000 = 30 000, so after
// a change to either number a folder built earlier no longer passes the check in Read.
constexpr int kComputers = 30;
constexpr int kRunsPerComputer = 1000;
constexpr int kChainsPerTopic = 400;

// What a block needs of one generated task sheet, kept so that the generators run once for the
// pool and not again for every run.
struct TPooledTask {
    QString text;
    QString answer;
    int points = 0;
};
using TChain = QList<TPooledTask>;

// Chains of tasks as the generators make them, to draw the runs' tasks from.
std::array<QList<TChain>, kTopicCount + 1> MakePool() {
    // Topics count from 1, so the list at index 0 stays empty.
    std::array<QList<TChain>, kTopicCount + 1> pool;
    for (int topic = 1; topic <= kTopicCount; ++topic) {
        for (unsigned seed = 0; seed < kChainsPerTopic; ++seed) {
            TChain chain;
            // The factor 97 keeps the topics' seeds apart: topic 1 uses 1, 98, 195 and so on,
            // topic 2 uses 2, 99, 196.
            WalkChain(topic, seed * 97 + topic, [&](const TTaskSheet& sheet) {
                const bool number =
                    sheet.answerKind == ansNumber || sheet.answerKind == ansTwoNumbers;
                // The answer is kept as text whatever its kind: a numeric one is formatted, any
                // other takes the option at index 1.
                chain.append({sheet.taskText,
                              number ? FormatGeneral(sheet.correctValue) : sheet.options[1],
                              sheet.taskPoints});
            });
            pool[topic].append(chain);
        }
    }
    return pool;
}

bool MakeFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    const auto pool = MakePool();
    // The fixed seed makes repeated builds with the same standard library draw the same runs, so
    // their figures can be compared.
    std::mt19937 random(2026);
    const auto draw = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // main takes the presence of this file as the sign of a built folder; delete it to have the
    // folder built anew.
    QFile protocol(folder + u"/Protokol"_s);
    if (!protocol.open(QIODevice::WriteOnly)) return false;
    for (int c = 1; c <= kComputers; ++c) {
        const QString computer = u"KLAS-%1"_s.arg(c, 2, 10, QChar(u'0'));
        QStringList log;
        for (int r = 0; r < kRunsPerComputer; ++r) {
            TFixtureRun run;
            run.studentLine =
                u"Вучань %1 (%2)"_s.arg(draw(30) + 1).arg(u"8"_s + QChar(u'А' + draw(4)));
            // Days stop at 28 so that the date is valid in every month; the hours run from 8 to
            // 15.
            run.when =
                QDateTime(QDate(2026, 1 + draw(12), 1 + draw(28)), QTime(8 + draw(8), draw(60)));
            run.computer = computer;
            QList<TFixtureTask> tasks;
            std::array<int, kTopicCount> order{1, 2, 3, 4, 5, 6, 7, 8};
            // A shuffled order gives each run every topic once, while the chain within a topic may
            // come up again in other runs.
            std::shuffle(order.begin(), order.end(), random);
            for (int position = 1; position <= kTopicCount; ++position) {
                const TChain& chain = pool[order[position - 1]][draw(kChainsPerTopic)];
                for (const TPooledTask& task : chain) {
                    // Draws 0 to 6 of 0 to 9 count as right, about 70 %. The first wrong task is
                    // still recorded, with 0 points, and ends its chain: with tasks of 1, 2 and 3
                    // points, right then wrong leaves two tasks and 1 point.
                    const bool right = draw(10) < 7;
                    tasks.append(
                        {position, task.text, {task.answer}, right ? task.points : 0, task.points});
                    run.points += right ? task.points : 0;
                    if (!right) break;
                }
            }
            run.seconds = 120 + draw(481);
            // The mark needs the points of all the chains, and the log line and the block below
            // need the mark.
            run.mark = GradeFromScore(run.points);
            log << run.LogLine();
            const QByteArray block = Cp1251Lines(BlockLines(run, tasks));
            if (protocol.write(block) != block.size()) return false;
        }
        if (!WriteBytes(folder + u'/' + computer, Cp1251Lines(log))) return false;
    }
    return true;
}

// Whole seconds and microseconds are summed apart: 1.7 s user and 0.6 s system give 1 + 1 300 000
// / 1e6 = 2.3 s.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The kernel's high-water mark, which never falls during the process's life; Linux gives it in
// KiB.
qint64 PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Read(const QString& folder) {
    QTextStream out(stdout);
    const qint64 before = PeakKiB();
    const double cpuBefore = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const TJournal journal = ReadJournal(folder);
    const qint64 table = clock.nsecsElapsed();
    // Taken before the statistics start, so that their CPU time stays out of the table's figure.
    const double cpu = CpuSeconds() - cpuBefore;
    const QList<int> all = AllRuns(journal);
    const TTaskStatistics statistics = CountTasks(journal, all);
    const QList<TClassSummary> classes = SummariseClasses(journal, all);
    const qint64 statisticsDone = clock.nsecsElapsed();
    qint64 tasks = 0;
    for (const TJournalBlock& block : journal.blocks) tasks += block.tasks.size();
    out << "runs " << journal.runs.size() << ", blocks " << journal.blocks.size() << ", tasks "
        << tasks << ", skipped " << journal.skips.size() << ", classes " << classes.size()
        << ", tasks of unknown kind " << statistics.unknown.given << "\n";
    out << "start to the filled table: " << table / 1e9 << " s (goal 1.5 s), of it CPU " << cpu
        << " s\n";
    out << "statistics and class summaries over every run: " << (statisticsDone - table) / 1e9
        << " s\n";
    out << "peak memory: " << PeakKiB() / 1024.0 << " MiB (goal 300 MiB); before reading "
        << before / 1024.0 << " MiB\n";
    // The figures are printed either way; the exit code is 0 only if every run was read, there are
    // as many blocks as runs and nothing was skipped.
    return journal.runs.size() == kComputers * kRunsPerComputer &&
                   journal.blocks.size() == journal.runs.size() && journal.skips.isEmpty()
               ? 0
               : 1;
}

// The floor: every byte of the folder read, nothing done with it.
double RawRead(const QString& folder, qint64& bytes) {
    QElapsedTimer clock;
    clock.start();
    // Reset here, so the second pass in main reports the folder's size and not twice that.
    bytes = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Both the end of the file (0) and a read error (-1) end the loop.
        for (qint64 got; (got = file.read(buffer.data(), buffer.size())) > 0;) bytes += got;
    }
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"--read"_s) return Read(args[1]);

    // Removed with its contents when main returns, so it has to outlive the reading process below.
    QTemporaryDir temporary;
    const QString folder = args.isEmpty() ? temporary.path() : args[0];
    QTextStream out(stdout);
    if (!QFile::exists(folder + u"/Protokol"_s)) {
        out << "building the folder " << folder << " ..." << Qt::endl;
        if (!MakeFolder(folder)) {
            out << "the folder could not be written\n";
            return 2;
        }
    }
    qint64 bytes = 0;
    RawRead(folder, bytes);  // the same warm page cache for both
    const double raw = RawRead(folder, bytes);
    // Qt::endl flushes this line before the child writes to the same standard output.
    out << "folder: " << bytes / (1024.0 * 1024.0) << " MiB; the raw read of its bytes: " << raw
        << " s" << Qt::endl;
    // Peak memory is counted per process, so a fresh one keeps the task pool and the built logs
    // out of the reader's figure.
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    reader.start(app.applicationFilePath(), {u"--read"_s, folder});
    // No time limit: the default of 30 seconds could end the wait while a slow machine is still
    // reading.
    reader.waitForFinished(-1);
    return reader.exitCode();
}
