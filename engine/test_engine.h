#pragma once

#include <QString>

#include "engine/task_bank.h"
#include "engine/test_run.h"
#include "engine/test_screen.h"
#include "platform/platform.h"

// The test engine: one run state and one task sheet for the life of the program, the dispatch of
// tasks, the scoring of answers, the adaptive progression and the grading. Everything runs on
// the GUI thread; the screens call in through the operations below.
class TTestEngine {
  public:
    TTestEngine(ITestScreen& screen, const TPlatform& platform, const TTaskBank& bank);

    TTestRun run;
    TTaskSheet sheet;

    // Starts a run for the pupil named by `studentLine` and gives the first task; every text of
    // the run is in `language`. The caller has put the run's start picture into
    // run.startPicture and shown it.
    void StartRun(const QString& studentLine, TLanguage language = TLanguage::Belarusian);

    // Generates the task for the current position and level and puts it on the screen.
    void NextTask();
    // "Далей": records and scores the answer, then gives the next task, stops early or grades.
    void EvaluateAnswer();
    // Esc: asks whether the pupil wants to finish now, and grades the run on Yes.
    void AskEarlyFinish();
    // Grades the run once: the mark, the results-log line, the results screen.
    void FinishRun();
    // One second of the countdown; the tick after the last second grades the run.
    void CountdownTick();

    // Unmarks and hides every answer control and empties the task and instruction displays.
    void ResetAnswerArea();
    void ShowTaskSheet();
    void ShowProgress();

    TTaskContext TaskContext() { return {run, sheet, platform_.random, screen_}; }

  private:
    int ChoicePoints(TOptionKind kind);
    int NumberPoints();
    int TwoNumbersPoints();
    void KeepOrRepaintIllustration();
    void Protocol(const QString& line) { screen_.AppendProtocolLine(line); }

    ITestScreen& screen_;
    TPlatform platform_;
    const TTaskBank& bank_;
};
