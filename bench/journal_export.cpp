// The journal's command line over a lab's folder (the one bench_journal_reading builds): the CPU
// time (user + system) and the peak memory of `volmera-results --export FILE FOLDER`, the whole
// process from its start to its exit, beside a raw read of the same bytes.
//
//   bench_journal_export FOLDER [RUNS]   RUNS runs of each format (3 when not given)

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TChildren {
    double cpu = 0;
    long peakKiB = 0;
};

TChildren Children() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return {usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
            usage.ru_maxrss};
}

// The floor: every byte of the folder read, nothing done with it; its CPU time.
double RawRead(const QString& folder) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        while (file.read(buffer.data(), buffer.size()) > 0) {
        }
    }
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
           seconds(before.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.isEmpty() || !QFile::exists(args[0] + u"/Protokol"_s)) {
        out << "usage: bench_journal_export FOLDER [RUNS] (FOLDER as bench_journal_reading "
               "builds it)\n";
        return 2;
    }
    const QString folder = args[0];
    const int runs = args.size() > 1 ? args[1].toInt() : 3;
    RawRead(folder);  // the same warm page cache for all
    const double raw = RawRead(folder);
    out << "raw read of the folder's bytes: " << raw << " s CPU" << Qt::endl;
    QTemporaryDir target;
    for (const QString& name : {u"x.csv"_s, u"x.xlsx"_s}) {
        for (int r = 0; r < runs; ++r) {
            const TChildren before = Children();
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program.start(u"" RESULTS_PROGRAM ""_s, {u"--export"_s, target.filePath(name), folder});
            if (!program.waitForFinished(-1) || program.exitCode() != 0) {
                out << "the export failed\n";
                return 1;
            }
            const TChildren after = Children();
            const double cpu = after.cpu - before.cpu;
            out << "--export " << name << ": " << cpu << " s CPU"
                << (name.endsWith(u".csv"_s) ? " (goal 0.5 s)" : "") << ", " << cpu / raw
                << " times the raw read; peak memory so far " << after.peakKiB / 1024.0
                << " MiB (goal 200 MiB)" << Qt::endl;
        }
    }
    return 0;
}
