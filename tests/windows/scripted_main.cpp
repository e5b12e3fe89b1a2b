// The program as the Wine tests run it, built for Windows and for Linux alike: the real screens,
// task bank, files and ending, driven by keys from outside, with what a run draws, the clock and
// the computer's name fixed, so that the same keys make the same run on both systems and write
// the same bytes. Never installed, never given to a pupil.
//  - VOLMERA_SCRIPT_SEED: the seed the source of draws starts from at every reseed (the clock
//    it is seeded from is fixed). The title screen's frame and ticker draw from a source of
//    their own, so that however often the window is painted the run draws the same numbers.
//  - VOLMERA_PROBE_STATE: a file that always holds the screen in front and the task on the test
//    screen with the keys of its right answer, and the text of an open question; replaced whole.
// The countdown stands still: a run's seconds are 0 on both systems, however fast they run.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <random>

#include "app/program_end.h"
#include "app/screen_flow.h"
#include "engine/fakes.h"
#include "platform/helper_append.h"
#include "platform/host_name.h"
#include "platform/number_text.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"
#include "screens/fonts.h"
#include "tasks/generators.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class TScriptedDraws final : public RandomSource {
  public:
    explicit TScriptedDraws(unsigned seed) : seed_(seed), run_(seed), looks_(seed + 1) {}
    int Draw(int n) override {
        return std::uniform_int_distribution<int>(0, n - 1)(forLooks ? looks_ : run_);
    }
    void Reseed() override {
        if (!forLooks) run_.seed(seed_);
    }
    bool forLooks = false;

  private:
    unsigned seed_;
    std::mt19937 run_;
    std::mt19937 looks_;
};

// Paints and ticks of the title screen draw for its looks, everything else for the run.
class TScriptedApp final : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool looks = draws != nullptr && title != nullptr &&
                           ((receiver == title && event->type() == QEvent::Paint) ||
                            (receiver->parent() == title && event->type() == QEvent::Timer));
        if (!looks) return QApplication::notify(receiver, event);
        const bool before = draws->forLooks;
        draws->forLooks = true;
        const bool done = QApplication::notify(receiver, event);
        draws->forLooks = before;
        return done;
    }
    TScriptedDraws* draws = nullptr;
    QObject* title = nullptr;
};

QString FrontName(TScreen screen) {
    switch (screen) {
        case TScreen::Title:
            return u"title"_s;
        case TScreen::Registration:
            return u"registration"_s;
        case TScreen::Test:
            return u"test"_s;
        case TScreen::Results:
            return u"results"_s;
    }
    return {};
}

// The digit keys of the options that gain points; a one-answer task takes the first of them.
QString RightKeys(const TTaskSheet& sheet) {
    if (sheet.answerKind == ansNumber) return FormatGeneral(sheet.correctValue);
    QString keys;
    for (int row = 1; row <= sheet.optionCount; ++row) {
        if (sheet.optionPoints[sheet.optionOrder[row]] <= 0) continue;
        keys += QString::number(row);
        if (sheet.answerKind == ansOne) break;
    }
    return keys;
}

QString StateText(TScreenFlow& flow) {
    const TTestEngine& engine = flow.Test().Engine();
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QString text = u"front="_s + FrontName(flow.Front()) + u'\n';
    text += u"finished="_s + QString::number(engine.run.finished ? 1 : 0) + u'\n';
    text += u"task="_s + QString::number(engine.run.taskNo) + u'\n';
    text += u"level="_s + QString::number(engine.run.level) + u'\n';
    text += u"score="_s + QString::number(engine.run.score) + u'\n';
    text += u"kind="_s + QString::number(int(engine.sheet.answerKind)) + u'\n';
    text += u"right="_s + RightKeys(engine.sheet) + u'\n';
    text += u"modal="_s + (box != nullptr ? box->text().replace(u'\n', u' ') : QString()) + u'\n';
    return text;
}

void WatchState(TScreenFlow& flow, const QString& path) {
    auto* timer = new QTimer(&flow.Title());
    auto last = std::make_shared<QString>();
    auto seq = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [&flow, path, last, seq] {
        const QString state = StateText(flow);
        if (state == *last) return;
        *last = state;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write((u"seq="_s + QString::number(++*seq) + u'\n' + state).toUtf8());
        file.commit();
    });
    timer->start(5);
}

}  // namespace

int main(int argc, char* argv[]) {
    // --host-name: the computer's network name as the program and the results service take it.
    if (argc == 2 && qstrcmp(argv[1], "--host-name") == 0) {
        std::fputs(SystemHostInfo().NetworkName().toUtf8().constData(), stdout);
        return 0;
    }
    TScriptedApp app(argc, argv);
    QApplication::setApplicationName(u"Volmera"_s);
    InstallFontSubstitutes();

    const QString workDir = QDir::currentPath();
    TScriptedDraws draws(qEnvironmentVariableIntValue("VOLMERA_SCRIPT_SEED"));
    FixedClock clock;
    FixedHost host;
    if (qEnvironmentVariableIsSet("VOLMERA_SCRIPT_HOST"))
        host.name = qEnvironmentVariable("VOLMERA_SCRIPT_HOST");
    // VOLMERA_SCRIPT_SERVICE=1: the results go in through the results service, by the messenger
    // beside the program, as an installed program's do in a served folder.
    std::unique_ptr<TextAppender> appender;
    if (qEnvironmentVariableIntValue("VOLMERA_SCRIPT_SERVICE") == 1) {
        const QString messenger =
            HelperAppender::InstalledHelper(QCoreApplication::applicationDirPath());
        if (messenger.isEmpty()) qFatal("no messenger beside the program");
        auto through = std::make_unique<HelperAppender>(workDir, messenger,
                                                        LogFileNameFor(host.NetworkName()));
        through->FinishUnfinished();
        appender = std::move(through);
    } else {
        auto direct = std::make_unique<FileAppender>(workDir);
        direct->FinishUnfinished();
        appender = std::move(direct);
    }
    TextAppender& files = *appender;
    const TPlatform platform{draws, clock, host, files};
    const TTaskBank bank = BuildTaskBank();

    TScreenFlow flow(platform, bank, workDir, QGuiApplication::primaryScreen()->geometry());
    app.draws = &draws;
    app.title = &flow.Title();
    if (auto* countdown = flow.Test().findChild<QTimer*>(u"Timer1"_s)) countdown->stop();
    const QString statePath = qEnvironmentVariable("VOLMERA_PROBE_STATE");
    if (!statePath.isEmpty()) WatchState(flow, statePath);

    TProgramEnd end(flow, files);
    end.Watch(app);
    flow.Start();
    return QApplication::exec();
}
