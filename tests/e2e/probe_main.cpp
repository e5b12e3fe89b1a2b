// The program as the real-window tests run it: the same program, plus two things a test needs
// and a pupil must never have.
//  - VOLMERA_COUNTDOWN_MS: the countdown's tick interval, so a run can run out of time quickly.
//  - VOLMERA_PROBE_STATE: a file that always holds the screen in front and the task on the test
//    screen with the keys of its right and of a wrong answer, so a driver outside the process
//    can answer by key presses, and the text of a question or notice while one is open. The file
//    is replaced whole (written beside it, then renamed).
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimer>
#include <memory>

#include "app/program.h"
#include "app/screen_flow.h"
#include "platform/number_text.h"
#include "screens/Test_u.h"
#include "screens/Title_u.h"

namespace {

QString FrontName(TScreen screen) {
    switch (screen) {
        case TScreen::Title:
            return QStringLiteral("title");
        case TScreen::Registration:
            return QStringLiteral("registration");
        case TScreen::Test:
            return QStringLiteral("test");
        case TScreen::Results:
            return QStringLiteral("results");
    }
    return {};
}

// The digit keys that mark the options which gain points (right) or those which do not (wrong);
// a one-answer task takes only the first of them.
QString OptionKeys(const TTaskSheet& sheet, bool gaining) {
    QString keys;
    for (int row = 1; row <= sheet.optionCount; ++row) {
        if ((sheet.optionPoints[sheet.optionOrder[row]] > 0) != gaining) continue;
        keys += QString::number(row);
        if (sheet.answerKind == ansOne) break;
    }
    return keys;
}

// The text of the open question or notice; its own timers keep ticking inside its event loop.
QString ModalText() {
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr ? box->text().replace(u'\n', u' ') : QString();
}

QString StateText(TScreenFlow& flow) {
    const TTestEngine& engine = flow.Test().Engine();
    const TTaskSheet& sheet = engine.sheet;
    QString text = QStringLiteral("front=") + FrontName(flow.Front()) + u'\n';
    text += QStringLiteral("finished=") + QString::number(engine.run.finished ? 1 : 0) + u'\n';
    text += QStringLiteral("task=") + QString::number(engine.run.taskNo) + u'\n';
    text += QStringLiteral("level=") + QString::number(engine.run.level) + u'\n';
    text += QStringLiteral("score=") + QString::number(engine.run.score) + u'\n';
    text += QStringLiteral("timeleft=") + QString::number(engine.run.timeLeft) + u'\n';
    text += QStringLiteral("kind=") + QString::number(int(sheet.answerKind)) + u'\n';
    text += QStringLiteral("points=") + QString::number(sheet.taskPoints) + u'\n';
    text += QStringLiteral("followup=") + QString::number(sheet.followUpPoints) + u'\n';
    text += QStringLiteral("reserve=") + QString::number(engine.run.reserve) + u'\n';
    if (sheet.answerKind == ansNumber) {
        text += QStringLiteral("right=") + FormatGeneral(sheet.correctValue) + u'\n';
        text += QStringLiteral("wrong=-987\n");
    } else {
        text += QStringLiteral("right=") + OptionKeys(sheet, true) + u'\n';
        text += QStringLiteral("wrong=") + OptionKeys(sheet, false) + u'\n';
    }
    text += QStringLiteral("modal=") + ModalText() + u'\n';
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
        file.write((QStringLiteral("seq=") + QString::number(++*seq) + u'\n' + state).toUtf8());
        file.commit();
    });
    timer->start(5);
}

void AttachProbe(TScreenFlow& flow) {
    bool ok = false;
    const int tickMs = qEnvironmentVariableIntValue("VOLMERA_COUNTDOWN_MS", &ok);
    if (ok && tickMs > 0) {
        if (auto* timer = flow.Test().findChild<QTimer*>(QStringLiteral("Timer1")))
            timer->setInterval(tickMs);
    }
    const QString statePath = qEnvironmentVariable("VOLMERA_PROBE_STATE");
    if (!statePath.isEmpty()) WatchState(flow, statePath);
}

}  // namespace

int main(int argc, char* argv[]) {
    return RunProgram(argc, argv, AttachProbe);
}
