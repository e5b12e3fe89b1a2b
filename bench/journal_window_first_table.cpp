// The teacher's window from the program's start to the first paint of a filled class table, and
// on until every pane is filled (the summary, the marks chart, the statistics and their charts),
// over a folder such as bench_journal_reading builds (30 computers' logs of 1 000 runs each and
// their 30 000 Protokol blocks): the time, the CPU time (user and system) of the process, the
// window's own share of it beside the reading's, and the peak memory. Goals: CPU time until
// every pane is filled under 1.0 s, peak memory under 200 MiB. Run it in a real window (under X
// or Xvfb) for the figure a teacher sees, or offscreen.
//
//   bench_journal_window FOLDER

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include "journal/app/reading_heap.h"
#include "journal/app/results_window.h"

namespace {

// User and system CPU time of the process so far, all threads, in seconds.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Seconds since the kernel started this process, exec and loading of the libraries included.
double SinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name in brackets; the start time is field 22.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double started = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec / 1e9 - started;
}

// Waits for the table's first paint with rows in it.
class TFirstTable : public QObject {
  public:
    explicit TFirstTable(QTableView* table) : table_(table) {
        table->viewport()->installEventFilter(this);
    }
    std::function<void()> painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && table_->model()->rowCount() > 0 && painted) {
            // After this paint has been drawn.
            QTimer::singleShot(0, this, painted);
            painted = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QTableView* table_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    PrepareHeapForReading();  // as the program's main() does
    QApplication application(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: bench_journal_window FOLDER\n";
        return 2;
    }
    TResultsWindow window;
    window.show();
    const double cpuBeforeOpening = CpuSeconds();
    QElapsedTimer sinceOpening;
    sinceOpening.start();
    window.OpenFolder(QString::fromLocal8Bit(argv[1]));
    TFirstTable first(window.findChild<QTableView*>(QStringLiteral("runs")));
    double cpuAtTable = 0;
    QObject::connect(&window, &TResultsWindow::TableFilled, [&] {
        cpuAtTable = CpuSeconds();
        if (!window.Journal().runs.isEmpty()) return;
        out << "no runs in " << argv[1] << "; build the folder with bench_journal_reading FOLDER\n";
        application.exit(1);
    });
    first.painted = [&] {
        const double fromMain = clock.nsecsElapsed() / 1e9;
        out << "platform " << QGuiApplication::platformName() << "; runs "
            << window.Journal().runs.size() << ", skipped " << window.Journal().skips.size()
            << "\n";
        out << "start to the first filled table: " << SinceProcessStart()
            << " s from the process's start, " << fromMain << " s from main() (goal 1.5 s)\n";
        out << "peak memory then: " << PeakMiB() << " MiB\n";
    };
    // Every pane filled, and painted once more: the process's CPU time from its start, and the
    // window's share from the read's end on.
    bool allShown = false;
    QObject::connect(&window, &TResultsWindow::AllShown, [&] {
        if (allShown) return;
        allShown = true;
        QTimer::singleShot(0, &application, [&] {
            const double cpu = CpuSeconds();
            out << "start to every pane filled: " << SinceProcessStart() << " s; CPU (user+system) "
                << cpu << " s (goal 1.0 s), of it before opening the folder " << cpuBeforeOpening
                << " s, from the table's filling on " << cpu - cpuAtTable << " s\n";
            out << "opening the folder to every pane filled: " << sinceOpening.nsecsElapsed() / 1e9
                << " s\n";
            out << "peak memory: " << PeakMiB() << " MiB (goal 200 MiB)\n";
            QTimer::singleShot(1500, &application, [&] {
                out << "peak memory after 1.5 s more: " << PeakMiB() << " MiB; CPU " << CpuSeconds()
                    << " s\n";
                application.quit();
            });
        });
    });
    return application.exec();
}
