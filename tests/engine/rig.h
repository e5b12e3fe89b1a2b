#pragma once

// An engine wired to fakes, with the moves a pupil makes.

#include "engine/test_engine.h"
#include "fakes.h"
#include "platform/number_text.h"
#include "test_bank.h"

// Bank gives the task bank: the stand-ins by default.
template <class Random = SeededRandom, const TTaskBank& (*Bank)() = TestBank>
struct TEngineRig {
    template <class... Args>
    explicit TEngineRig(Args&&... args) : random(std::forward<Args>(args)...) {}

    // Puts a run under way at `position`, on `topic` at `level`, and gives that task. The other
    // topics fill the other positions in rising order.
    void Begin(int topic, int level, int score = 0, int reserve = kTestMaximum, int position = 1) {
        TTestRun& run = engine.run;
        run.finished = false;
        run.timeLeft = kTimeAllowance;
        run.taskNo = position;
        run.studentLine = QStringLiteral("Пятрова Ганна (8А)");
        for (int t = 1, p = 1; t <= kTopicCount; ++t) {
            if (p == position) ++p;
            if (t != topic) run.topicOrder[p++] = uint8_t(t);
        }
        run.topicOrder[position] = uint8_t(topic);
        run.level = level;
        run.score = score;
        run.reserve = reserve;
        engine.NextTask();
    }

    TOptionKind Kind() const {
        return engine.sheet.answerKind == ansSeveral ? TOptionKind::CheckBox : TOptionKind::Radio;
    }

    // Marks every row whose option carries points, or types the expected number.
    void AnswerRight() {
        const TTaskSheet& s = engine.sheet;
        if (s.answerKind == ansNumber) {
            screen.SetNumberEditText(1, FormatGeneral(s.correctValue));
            return;
        }
        for (int k = 1; k <= s.optionCount; ++k) {
            if (s.optionPoints[s.optionOrder[k]] > 0) screen.SetOptionMarked(Kind(), k, true);
        }
    }

    // Marks a row that gains nothing, or types a number far off.
    void AnswerWrong() {
        const TTaskSheet& s = engine.sheet;
        if (s.answerKind == ansNumber) {
            screen.SetNumberEditText(1, QStringLiteral("999"));
            return;
        }
        for (int k = 1; k <= s.optionCount; ++k) {
            if (s.optionPoints[s.optionOrder[k]] <= 0) {
                screen.SetOptionMarked(Kind(), k, true);
                return;
            }
        }
    }

    Random random;
    FakeScreen screen;
    FixedClock clock;
    FixedHost host;
    MemoryFiles files;
    TPlatform platform{random, clock, host, files};
    TTestEngine engine{screen, platform, Bank()};
};
