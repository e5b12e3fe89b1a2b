// How long the pupil waits after "Далей": the answer is scored, the next task generated with its
// picture and put on the real test screen. Runs are answered right, so they last all 23 tasks;
// a run that ends is closed and a new one started outside the timed part.
//
// Figures, in microseconds over every answer: median, p99 and max of the wall-clock time, and
// p99 and max of the CPU time the GUI thread spent on it. "cold" starts before any task
// picture is painted (each is painted on first use), "warm" after all of them have been, with the
// same seed and so the same tasks: the same answer is slow cold and fast warm where a first paint
// is what made it slow. "shown" also lets the screen repaint before the clock stops.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/number_text.h"
#include "resources/task_pictures.h"
#include "rig/program_rig.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/fonts.h"
#include "screens/questions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef VOLMERA_SANITIZE_BUILD
constexpr int kAnswers = 1'000;
#else
constexpr int kAnswers = 10'000;
#endif

using Clock = std::chrono::steady_clock;

double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The program over a working directory of its own, at 1024 x 768.
struct TAnswerRig : TProgramRig {
    explicit TAnswerRig(bool animateTitle) : TProgramRig(2026) {
        WriteClassList(u"8А.kl"_s, {u"Пятрова Ганна"_s});
        WriteStartPictures();
        Start();
        // Without the title's animation the random draws, and so the tasks, depend on the seed
        // alone, and a cold and a warm pass see the same answers.
        if (!animateTitle) flow->Title().findChild<QTimer*>(u"Timer2"_s)->stop();
        QApplication::processEvents();
    }

    void StartRun() {
        // Notices a run may raise are answered Yes without a dialog.
        TQuestionScript::Reset();
        for (int i = 0; i < 8; ++i) TQuestionScript::Answer(TQuestionAnswer::Yes);
        flow->ShowRegistration();
        flow->HandOver(u"Пятрова Ганна (8А)"_s, TLanguage::Belarusian);
        QApplication::processEvents();
    }

    // Starts a new run when the last one has ended, then marks the right answer of the task.
    void PrepareAnswer() {
        if (flow->Front() == TScreen::Results) flow->CloseResults();
        if (flow->Front() != TScreen::Test) StartRun();
        QApplication::processEvents();
        MarkRightAnswer();
    }

    void MarkRightAnswer() {
        TTest& screen = flow->Test();
        const TTaskSheet& sheet = Engine().sheet;
        if (sheet.answerKind == ansNumber) {
            screen.SetNumberEditText(1, FormatGeneral(sheet.correctValue));
            return;
        }
        const TOptionKind kind =
            sheet.answerKind == ansSeveral ? TOptionKind::CheckBox : TOptionKind::Radio;
        for (int row = 1; row <= sheet.optionCount; ++row) {
            if (sheet.optionPoints[sheet.optionOrder[row]] <= 0) continue;
            screen.SetOptionMarked(kind, row, true);
            if (kind == TOptionKind::Radio) break;
        }
    }

    // What identifies the task an answer led to, to compare two passes.
    QString TaskAfterAnswer() {
        const TTestRun& run = Engine().run;
        return QString::number(run.taskNo) + u'/' + QString::number(run.level) + u'/' +
               Engine().sheet.taskText;
    }
};

struct TPass {
    std::vector<double> micros;
    std::vector<double> cpuMicros;  // of this thread: the work, without waits and preemption
    std::vector<QString> tasks;
    std::vector<bool> endsRun;
};

TPass coldPass;

double Percentile(std::vector<double> values, double share) {
    const std::size_t k = std::min(values.size() - 1, std::size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

void ReportFigures(benchmark::State& state, const TPass& pass) {
    const auto worst = std::max_element(pass.micros.begin(), pass.micros.end());
    const std::size_t at = std::size_t(worst - pass.micros.begin());
    state.counters["median_us"] = Percentile(pass.micros, 0.5);
    state.counters["p99_us"] = Percentile(pass.micros, 0.99);
    state.counters["max_us"] = *worst;
    state.counters["max_at"] = double(at);
    state.counters["max_ends_run"] = pass.endsRun[at] ? 1 : 0;
    double midRun = 0;
    for (std::size_t i = 0; i < pass.micros.size(); ++i)
        if (!pass.endsRun[i]) midRun = std::max(midRun, pass.micros[i]);
    state.counters["max_midrun_us"] = midRun;
    state.counters["cpu_p99_us"] = Percentile(pass.cpuMicros, 0.99);
    state.counters["cpu_max_us"] = *std::max_element(pass.cpuMicros.begin(), pass.cpuMicros.end());
}

// One pass of answers; `shown` keeps the clock running until the screen has been repainted.
TPass AnswerPass(benchmark::State& state, bool animateTitle, bool shown) {
    TAnswerRig rig(animateTitle);
    TPass pass;
    pass.micros.reserve(kAnswers);
    pass.cpuMicros.reserve(kAnswers);
    for (auto _ : state) {
        rig.PrepareAnswer();
        const double cpuStart = ThreadCpuMicros();
        const Clock::time_point start = Clock::now();
        rig.flow->Test().Button1Click();
        if (shown) QApplication::processEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        pass.cpuMicros.push_back(ThreadCpuMicros() - cpuStart);
        state.SetIterationTime(seconds);
        pass.micros.push_back(seconds * 1e6);
        pass.endsRun.push_back(rig.flow->Front() != TScreen::Test);
        pass.tasks.push_back(rig.TaskAfterAnswer());
    }
    return pass;
}

// With BENCH_ANSWER_DUMP naming a folder, every answer's time and the task it led to are written
// there, one CSV file per benchmark, to find which tasks are slow.
void DumpPass(const char* name, const TPass& pass) {
    const QString folder = qEnvironmentVariable("BENCH_ANSWER_DUMP");
    if (folder.isEmpty()) return;
    QFile file(QDir(folder).filePath(QLatin1String(name) + u".csv"_s));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    for (std::size_t i = 0; i < pass.micros.size(); ++i) {
        QString task = pass.tasks[i].left(60);
        task.replace(u',', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        file.write(QStringLiteral("%1,%2,%3,%4,%5\n")
                       .arg(i)
                       .arg(pass.micros[i], 0, 'f', 1)
                       .arg(pass.cpuMicros[i], 0, 'f', 1)
                       .arg(pass.endsRun[i] ? 1 : 0)
                       .arg(task)
                       .toUtf8());
    }
}

void BM_AnswerCold(benchmark::State& state) {
    coldPass = AnswerPass(state, false, false);
    ReportFigures(state, coldPass);
    DumpPass("cold", coldPass);
}

void BM_AnswerWarm(benchmark::State& state) {
    for (const QString& name : TaskPictureNames()) benchmark::DoNotOptimize(TaskPicture(name));
    const TPass warm = AnswerPass(state, false, false);
    ReportFigures(state, warm);
    DumpPass("warm", warm);
    if (coldPass.micros.size() != warm.micros.size()) return;
    // The slowest cold answer, timed again now that every picture is painted.
    const auto worst = std::max_element(coldPass.micros.begin(), coldPass.micros.end());
    const std::size_t at = std::size_t(worst - coldPass.micros.begin());
    state.counters["same_tasks"] = coldPass.tasks == warm.tasks ? 1 : 0;
    state.counters["cold_max_now_us"] = warm.micros[at];
}

void BM_AnswerShown(benchmark::State& state) {
    const TPass shown = AnswerPass(state, true, true);
    ReportFigures(state, shown);
    DumpPass("shown", shown);
}

}  // namespace

BENCHMARK(BM_AnswerCold)->Iterations(kAnswers)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerWarm)->Iterations(kAnswers)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerShown)->Iterations(kAnswers)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
