#include "engine/test_engine.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/evaluation.h"
#include "engine/grading.h"
#include "engine/illustration.h"
#include "engine/shuffle.h"
#include "engine/texts.h"
#include "platform/number_text.h"

using namespace Qt::Literals::StringLiterals;

TTestEngine::TTestEngine(ITestScreen& screen, const TPlatform& platform, const TTaskBank& bank)
    : screen_(screen), platform_(platform), bank_(bank) {}

void TTestEngine::StartRun(const QString& studentLine, TLanguage language) {
    run.finished = false;
    run.language = language;
    run.timeLeft = kTimeAllowance;
    screen_.ShowTimeLeft(run.timeLeft);
    run.taskNo = 1;
    run.reserve = kTestMaximum;
    run.score = 0;
    run.studentLine = studentLine;
    run.level = 0;
    for (int p = 1; p <= kTopicCount; ++p) run.topicOrder[p] = static_cast<uint8_t>(p);
    platform_.random.Reseed();
    ShuffleOrder(platform_.random, kTopicCount, std::span(run.topicOrder).subspan(1));
    NextTask();
}

void TTestEngine::NextTask() {
    const TTaskGenerator generate = bank_.Find(run.topicOrder[run.taskNo], run.level);
    if (!generate) {
        // Every reachable (topic, level) pair has a generator; should a bank ever lack one, the
        // run is graded rather than left without a task.
        FinishRun();
        return;
    }
    TTaskContext context = TaskContext();
    generate(context);
    sheet.optionCount = std::clamp(sheet.optionCount, 0, kOptionRows);
    for (int k = 1; k <= sheet.optionCount; ++k) sheet.optionOrder[k] = static_cast<uint8_t>(k);
    sheet.instructionText = InstructionText(sheet.answerKind, run.language);
    ShowProgress();
    ResetAnswerArea();
    ShowTaskSheet();
}

void TTestEngine::ResetAnswerArea() {
    for (int row = 1; row <= kOptionRows; ++row) {
        screen_.SetOptionMarked(TOptionKind::CheckBox, row, false);
        screen_.SetOptionVisible(TOptionKind::CheckBox, row, false);
        screen_.SetOptionMarked(TOptionKind::Radio, row, false);
        screen_.SetOptionVisible(TOptionKind::Radio, row, false);
    }
    screen_.SetTaskText(QString());
    screen_.SetInstructionText(QString());
    // A single space is what an untouched number field holds; it counts as no answer.
    for (int field = 1; field <= 2; ++field) screen_.SetNumberEditText(field, u" "_s);
    for (int field = 1; field <= 2; ++field) {
        screen_.SetNumberEditVisible(field, false);
        screen_.SetNumberLabelVisible(field, false);
    }
}

void TTestEngine::ShowTaskSheet() {
    screen_.SetTaskText(sheet.taskText);
    screen_.SetInstructionText(sheet.instructionText);
    if (!sheet.keepOrder) {
        ShuffleOrder(platform_.random, static_cast<uint8_t>(sheet.optionCount),
                     std::span(sheet.optionOrder).subspan(1));
    }
    const auto showOptions = [this](TOptionKind kind) {
        for (int row = 1; row <= sheet.optionCount; ++row) {
            screen_.SetOptionText(
                kind, row, QString::number(row) + u". "_s + sheet.options[sheet.optionOrder[row]]);
            screen_.SetOptionVisible(kind, row, true);
        }
        screen_.FocusOption(kind, 1);
    };
    switch (sheet.answerKind) {
        case ansSeveral:
            showOptions(TOptionKind::CheckBox);
            break;
        case ansOne:
            showOptions(TOptionKind::Radio);
            // Focus on a radio button must not mark it: the task starts with nothing chosen.
            screen_.SetOptionMarked(TOptionKind::Radio, 1, false);
            break;
        case ansNumber:
            screen_.SetNumberEditVisible(1, true);
            screen_.FocusNumberEdit(1);
            break;
        case ansTwoNumbers:
            screen_.SetNumberEditVisible(1, true);
            screen_.FocusNumberEdit(1);
            screen_.SetNumberLabelVisible(1, true);
            screen_.SetNumberEditVisible(2, true);
            screen_.SetNumberLabelVisible(2, true);
            break;
    }
    sheet.keepOrder = false;
}

void TTestEngine::ShowProgress() {
    screen_.ShowProgress(run.taskNo, run.score, run.reserve);
}

int TTestEngine::ChoicePoints(TOptionKind kind) {
    int points = 0;
    for (int row = 1; row <= sheet.optionCount; ++row) {
        if (!screen_.IsOptionMarked(kind, row)) continue;
        const int stored = sheet.optionOrder[row];
        points += sheet.optionPoints[stored];
        Protocol(sheet.options[stored]);
    }
    return points;
}

int TTestEngine::NumberPoints() {
    const QString text = screen_.NumberEditText(1);
    const TTypedNumber typed = ReadTypedNumber(text);
    if (typed.state == TFieldState::Empty) return 0;
    Protocol(text);
    // A text that is no number is kept in the protocol as typed and gains nothing.
    if (typed.state == TFieldState::Unreadable) return 0;
    return BandPoints(sheet.taskPoints, Deviation(typed.value, sheet.correctValue),
                      sheet.tolerance);
}

int TTestEngine::TwoNumbersPoints() {
    double x = 0;
    bool readable = true;
    const QString wholeText = screen_.NumberEditText(1);
    const TTypedNumber whole = ReadTypedNumber(wholeText);
    if (whole.state != TFieldState::Empty) {
        Protocol(screen_.NumberLabelText(1) + u' ' + wholeText);
        readable = readable && whole.state == TFieldState::Number;
        if (readable) x = static_cast<double>(whole.value);
    }
    const QString sixtiethsText = screen_.NumberEditText(2);
    const TTypedNumber sixtieths = ReadTypedNumber(sixtiethsText);
    if (sixtieths.state != TFieldState::Empty) {
        Protocol(screen_.NumberLabelText(2) + u' ' + sixtiethsText);
        readable = readable && sixtieths.state == TFieldState::Number;
        // A negative whole part makes the sixtieths negative too, whatever their own sign.
        if (readable) {
            const long double y = sixtieths.value;
            x = static_cast<double>(x >= 0 ? x + y / 60 : x - std::fabs(y) / 60);
        }
    }
    if (!readable) return 0;
    return BandPoints(sheet.taskPoints, Deviation(x, sheet.correctValue), sheet.tolerance);
}

void TTestEngine::EvaluateAnswer() {
    if (run.finished) return;
    const int saved = run.score;
    const TEngineWords& words = EngineWords(run.language);
    if (run.taskNo == 1) Protocol(run.studentLine);
    Protocol(words.taskLinePrefix + QString::number(run.taskNo));
    Protocol(sheet.taskText);
    Protocol(words.answerLine);
    switch (sheet.answerKind) {
        case ansSeveral:
            run.score += ChoicePoints(TOptionKind::CheckBox);
            break;
        case ansOne:
            run.score += ChoicePoints(TOptionKind::Radio);
            break;
        case ansNumber:
            run.score += NumberPoints();
            break;
        case ansTwoNumbers:
            run.score += TwoNumbersPoints();
            break;
    }

    if (run.score > saved) {
        // A gain, full or partial: the chain goes on at the level the generator set.
        run.reserve += (run.score - saved) - sheet.taskPoints;
    } else {
        run.score = saved;
        run.reserve -= sheet.taskPoints;
        if (run.level > 0) run.reserve -= sheet.followUpPoints;
        run.level = 0;
    }
    Protocol(PointsLine(run.score - saved, sheet.taskPoints, run.language));

    if (run.level == 0) ++run.taskNo;
    if (run.taskNo > kTopicCount) {
        run.taskNo = kTopicCount;
        FinishRun();
        return;
    }
    if (ShouldStopEarly(run.score, run.reserve)) {
        screen_.Ask(words.earlyStopMessage, TQuestionButtons::YesOnly);
        // The countdown may have graded the run while the message was open.
        if (run.finished) return;
        Protocol(words.earlyStopLine);
        // Closing the message any other way than Yes grades too: the run never stays
        // without a task and without a mark.
        FinishRun();
        return;
    }
    KeepOrRepaintIllustration();
    NextTask();
}

void TTestEngine::KeepOrRepaintIllustration() {
    screen_.SetIllustrationVisible(true);
    // A follow-up task at an odd level refers to the picture of the task just answered.
    if (run.level % 2 != 0) return;
    QImage& canvas = screen_.IllustrationCanvas();
    ClearIllustration(canvas);
    DrawPicture(canvas, run.startPicture, QPoint(5, 2));
    screen_.IllustrationChanged();
}

void TTestEngine::AskEarlyFinish() {
    if (run.finished) return;
    const TEngineWords& words = EngineWords(run.language);
    const TQuestionAnswer answer = screen_.Ask(words.earlyFinishQuestion, TQuestionButtons::YesNo);
    if (answer != TQuestionAnswer::Yes || run.finished) return;
    Protocol(words.earlyFinishLine);
    FinishRun();
}

void TTestEngine::FinishRun() {
    if (run.finished) return;
    ShowProgress();
    run.grade = GradeFromScore(run.score);
    if (IsBumpScore(run.score) && platform_.random.Draw(2) == 1) ++run.grade;

    const QString host = platform_.host.NetworkName();
    const QString moment = DateTimeText(platform_.clock.LocalNow());
    const int secondsUsed = kTimeAllowance - run.timeLeft;
    // A log that cannot be written is passed over: the pupil still gets the results screen.
    platform_.files.AppendLines(
        LogFileNameFor(host),
        {ResultsLogLine(run.studentLine, moment, run.score, secondsUsed, run.grade)});

    screen_.SetResultsHeading(ResultsHeading(run.studentLine, run.grade, run.language));
    Protocol(SummaryLine(run.studentLine, moment, host, run.grade, run.score, secondsUsed,
                         run.language));
    run.finished = true;
    screen_.SetTestScreenEnabled(false);
    screen_.ShowResults();
}

void TTestEngine::CountdownTick() {
    if (run.finished) return;
    if (run.timeLeft == 0) {
        FinishRun();
        return;
    }
    --run.timeLeft;
    screen_.ShowTimeLeft(run.timeLeft);
}
