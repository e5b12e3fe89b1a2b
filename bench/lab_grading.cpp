// How long a pupil waits from the grading of a run to the results screen while the other
// computers of a lab append to the same Protokol at the same moment.
//
// The driver starts N copies of the program (each a process of its own, offscreen, each with its
// own computer name and results log) in one working folder on this machine's disk, lets each
// register a pupil, and then, round after round, tells all of them at once to grade their run.
// Each one times the grading until its results screen is painted, then leaves the results,
// which appends its Protokol block while the others are grading or appending theirs. The next
// pupils register only after every copy has filed its block: on one 2-core machine the CPU work
// of 30 new runs would otherwise crowd out the moment measured, which 30 computers do not.
//
//   bench_lab_grading [--writers 1,8,30] [--rounds 30,15,8] [--folder DIR] [--one-computer]
//                     [--messenger PROGRAM [--service PROGRAM]]
//
// --one-computer gives every copy the same computer name, so they also share one results log,
// as when a program is started twice on one computer. The table gives, per number of writers,
// the median and the worst time, and how many gradings found the log held by another writer.
//
// --messenger hands the results to PROGRAM as the program does in a folder the results service
// serves (HelperAppender), instead of appending them itself; with --service, the benchmark
// starts that results service (volmera-appendd) itself, serving the lab's folders with no
// hourly limit worth the name, and PROGRAM is its messenger (volmera-append). A results helper
// that appends itself is given alone. Either way the files are written under the helper's or the
// service's own name for the computer: every copy's log line goes into one results log.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/helper_append.h"
#include "platform/host_name.h"
#include "rig/program_rig.h"
#include "screens/Title_u.h"
#include "screens/Unit1.h"
#include "screens/fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWorkerWatchdogMs = 120'000;

// ---- one computer of the lab ----

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The rig's program with its results handed to `messenger`, as the program hands them in a
// folder the results service serves.
class TThroughMessenger {
  public:
    TThroughMessenger(TProgramRig& rig, const QString& folder, const QString& messenger)
        : rig_(rig), through_(folder, messenger, LogFileNameFor(rig.host.name)) {
        through_.FinishUnfinished();
        rig.flow =
            std::make_unique<TScreenFlow>(platform_, rig.bank, folder, QRect(0, 0, 1024, 768));
        rig.end = std::make_unique<TProgramEnd>(*rig.flow, through_);
        rig.end->Watch(*qApp);
        rig.flow->Start();
        QApplication::setActiveWindow(&rig.flow->Title());
    }
    ~TThroughMessenger() {
        rig_.end.reset();
        rig_.flow.reset();
    }
    TThroughMessenger(const TThroughMessenger&) = delete;
    TThroughMessenger& operator=(const TThroughMessenger&) = delete;
    bool HasPending() const { return through_.HasPending(); }

  private:
    TProgramRig& rig_;
    HelperAppender through_;
    TPlatform platform_{rig_.random, rig_.clock, rig_.host, through_};
};

int Worker(const QString& folder, int index, const QString& hostName, const QString& messenger) {
    TProgramRig rig(1000u + unsigned(index), {.sharedFolder = folder});
    rig.host.name = hostName;
    std::unique_ptr<TThroughMessenger> through;
    if (messenger.isEmpty())
        rig.Start();
    else
        through = std::make_unique<TThroughMessenger>(rig, folder, messenger);
    const auto pending = [&] { return through ? through->HasPending() : rig.files.HasPending(); };
    // The title screen waits a moment before the first pupil, as it does in a classroom.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::string command;
    for (;;) {
        rig.Register(1, 0);
        if (rig.Front() != TScreen::Test) return 2;
        std::cout << "ready" << std::endl;
        if (!std::getline(std::cin, command) || command != "go") break;

        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        rig.Engine().FinishRun();
        QApplication::processEvents();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double cpuMs = ThreadCpuMs() - cpuStart;
        if (rig.Front() != TScreen::Results) return 3;
        const bool deferred = pending();
        std::cout << "graded " << ms << ' ' << (deferred ? 1 : 0) << ' ' << cpuMs << std::endl;

        rig.LeaveResults();
        // What waits for the lock goes in from the event loop, as in the program.
        QElapsedTimer waited;
        waited.start();
        while (pending() && waited.elapsed() < kWorkerWatchdogMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (pending()) return 4;
        // The next pupil registers only once every computer has filed its block, so that the
        // work of a new run does not crowd the moment measured.
        std::cout << "filed" << std::endl;
        if (!std::getline(std::cin, command) || command != "next") break;
    }
    return 0;
}

// ---- the driver ----

struct TFigures {
    int writers = 0;
    std::vector<double> ms;
    double worstLaterMs = 0;  // after each copy's first grading, which paints the results first
    std::vector<double> cpuMs;
    int deferred = 0;
    bool filesWhole = false;
};

bool ReadLine(QProcess& process, QByteArray& line) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kWorkerWatchdogMs)) return false;
    }
    line = process.readLine().trimmed();
    return true;
}

int CountOf(const QByteArray& bytes, const QByteArray& line) {
    int count = 0;
    for (const QByteArray& each : bytes.split('\n')) count += each == line;
    return count;
}

// How the copies hand on their results: `messenger` (none: they append themselves), and the
// folders file of the service the benchmark started (none without one).
struct TThrough {
    QString messenger;
    QString servedFolders;
};

bool RunLab(const QString& base, int writers, int rounds, bool oneComputer, const TThrough& through,
            TFigures& figures) {
    QTemporaryDir folder(QDir(base).filePath(u"lab-XXXXXX"_s));
    if (!folder.isValid()) return false;
    if (!through.messenger.isEmpty()) {
        // A lab's folder, which a results helper running under its own account may write.
        QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
        if (!through.servedFolders.isEmpty()) {
            QFile served(through.servedFolders);
            if (!served.open(QIODevice::Append)) return false;
            served.write(QFileInfo(folder.path()).canonicalFilePath().toUtf8() + '\n');
        }
    }
    {
        QFile list(folder.filePath(u"8А.kl"_s));
        if (!list.open(QIODevice::WriteOnly)) return false;
        list.write("\xCF\xFF\xF2\xF0\xEE\xE2\xE0 \xC3\xE0\xED\xED\xE0\r\n");
    }
    std::vector<std::unique_ptr<QProcess>> lab;
    for (int i = 0; i < writers; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString host = oneComputer ? u"KLAS-3"_s : u"PC-%1"_s.arg(i + 1, 2, 10, QChar(u'0'));
        process->start(QCoreApplication::applicationFilePath(),
                       {u"--worker"_s, folder.path(), QString::number(i), host, through.messenger});
        lab.push_back(std::move(process));
    }
    figures.writers = writers;
    QByteArray line;
    for (auto& process : lab) {
        if (!ReadLine(*process, line) || line != "ready") return false;
    }
    for (int round = 0; round < rounds; ++round) {
        // All at the same moment, as a class finishes at the bell.
        for (auto& process : lab) process->write("go\n");
        for (auto& process : lab) process->waitForBytesWritten(kWorkerWatchdogMs);
        for (auto& process : lab) {
            if (!ReadLine(*process, line) || !line.startsWith("graded ")) return false;
            const QList<QByteArray> parts = line.split(' ');
            figures.ms.push_back(parts.value(1).toDouble());
            if (round > 0) figures.worstLaterMs = std::max(figures.worstLaterMs, figures.ms.back());
            figures.deferred += parts.value(2) == "1";
            figures.cpuMs.push_back(parts.value(3).toDouble());
        }
        for (auto& process : lab) {
            if (!ReadLine(*process, line) || line != "filed") return false;
        }
        if (round + 1 == rounds) break;
        for (auto& process : lab) process->write("next\n");
        for (auto& process : lab) {
            if (!ReadLine(*process, line) || line != "ready") return false;
        }
    }
    for (auto& process : lab) {
        process->closeWriteChannel();
        process->waitForFinished(kWorkerWatchdogMs);
    }

    // Every run's Protokol block and log line, each once.
    QFile protocol(folder.filePath(TForm1::kProtocolFile));
    const QByteArray protocolBytes = protocol.open(QIODevice::ReadOnly) ? protocol.readAll() : "";
    int logLines = 0;
    for (const QFileInfo& file : QDir(folder.path()).entryInfoList(QDir::Files)) {
        if (file.fileName() == u"Protokol"_s || file.fileName().endsWith(u".kl"_s)) continue;
        QFile log(file.filePath());
        if (log.open(QIODevice::ReadOnly)) logLines += int(log.readAll().count("\r\n"));
    }
    const int runs = writers * rounds;
    figures.filesWhole =
        CountOf(protocolBytes, QByteArray(42, '-') + '\r') == runs && logLines == runs;
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QList<int> Numbers(const QString& text) {
    QList<int> numbers;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) numbers << part.toInt();
    return numbers;
}

int Driver(const QStringList& arguments) {
    QList<int> writers{1, 8, 30};
    QList<int> rounds{30, 15, 8};
    QString base = QDir::currentPath();
    bool oneComputer = false;
    TThrough through;
    QString service;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QString next = arguments.value(i + 1);
        if (a == u"--writers"_s)
            writers = Numbers(next), ++i;
        else if (a == u"--rounds"_s)
            rounds = Numbers(next), ++i;
        else if (a == u"--folder"_s)
            base = next, ++i;
        else if (a == u"--one-computer"_s)
            oneComputer = true;
        else if (a == u"--messenger"_s)
            through.messenger = next, ++i;
        else if (a == u"--service"_s)
            service = next, ++i;
    }
    // The results service, listening at a socket of its own for the copies' messengers.
    QTemporaryDir serviceFolder;
    QProcess serviceProcess;
    if (!service.isEmpty()) {
        if (through.messenger.isEmpty() || !serviceFolder.isValid()) return 2;
        const QString socket = serviceFolder.filePath(u"append.sock"_s);
        through.servedFolders = serviceFolder.filePath(u"folders"_s);
        QDir(serviceFolder.path()).mkdir(u"state"_s);
        QFile(through.servedFolders).open(QIODevice::WriteOnly);
        serviceProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        serviceProcess.start(
            service, {u"listen"_s, socket, u"--folders"_s, through.servedFolders, u"--state"_s,
                      serviceFolder.filePath(u"state"_s), u"--limit"_s, u"1000000"_s});
        QElapsedTimer listening;
        listening.start();
        while (!QFileInfo::exists(socket) && listening.elapsed() < 10'000)
            serviceProcess.waitForFinished(20);
        if (!QFileInfo::exists(socket)) {
            std::printf("the results service did not start\n");
            return 1;
        }
        qputenv("VOLMERA_APPEND_SERVICE", QFile::encodeName(socket));
    }
    const auto stopService = qScopeGuard([&] {
        serviceProcess.kill();
        serviceProcess.waitForFinished();
    });
    std::printf("grading to results shown, %s, in %s%s\n",
                oneComputer || !through.messenger.isEmpty() ? "one shared results log"
                                                            : "a results log per computer",
                qPrintable(base),
                through.messenger.isEmpty()
                    ? ""
                    : qPrintable(u", through "_s + through.messenger +
                                 (service.isEmpty() ? QString() : u" and "_s + service)));
    std::printf("%8s %8s %10s %9s %9s %12s %12s %12s\n", "writers", "gradings", "median ms",
                "worst ms", "deferred", "files whole", "worst CPU ms", "worst later");
    bool allWhole = true;
    for (qsizetype i = 0; i < writers.size(); ++i) {
        TFigures figures;
        const int roundsHere = rounds.value(i, rounds.isEmpty() ? 10 : rounds.last());
        if (!RunLab(base, writers[i], roundsHere, oneComputer, through, figures) ||
            figures.ms.empty()) {
            std::printf("%8d  the lab did not run through\n", writers[i]);
            return 1;
        }
        std::printf(
            "%8d %8zu %10.1f %9.1f %9d %12s %12.1f %12.1f\n", figures.writers, figures.ms.size(),
            Median(figures.ms), *std::max_element(figures.ms.begin(), figures.ms.end()),
            figures.deferred, figures.filesWhole ? "yes" : "NO",
            *std::max_element(figures.cpuMs.begin(), figures.cpuMs.end()), figures.worstLaterMs);
        std::fflush(stdout);
        allWhole = allWhole && figures.filesWhole;
    }
    return allWhole ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;  // the programs' runtime folder, which a desktop session would give
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"--worker"_s) {
        InstallFontSubstitutes();
        return Worker(arguments.value(2), arguments.value(3).toInt(), arguments.value(4),
                      arguments.value(5));
    }
    return Driver(arguments);
}
