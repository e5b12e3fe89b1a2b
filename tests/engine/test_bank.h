#pragma once

// A bank of stand-in generators with the real chains: the same answer kinds, option counts,
// levels, task points and follow-up points per (topic, level) as the program's own tasks, with
// plain texts and fixed right answers, so the engine can be tested before and apart from them.

#include <QPainter>
#include <QString>
#include <array>

#include "engine/task_bank.h"

struct TChainStep {
    int topic;
    int level;
    TAnswerKind kind;
    int optionCount;  // choice tasks only
    int nextLevel;
    int taskPoints;
    int followUpPoints;  // only when nextLevel > 0
    bool keepOrder;
};

inline constexpr std::array<TChainStep, 23> kChainSteps = {{
    {1, 0, ansOne, 3, 3, 2, 5, false},     {1, 3, ansOne, 5, 5, 3, 2, false},
    {1, 5, ansOne, 5, 0, 2, 0, false},     {2, 0, ansOne, 7, 3, 2, 4, false},
    {2, 3, ansSeveral, 3, 0, 4, 0, false}, {3, 0, ansOne, 3, 3, 2, 8, false},
    {3, 3, ansNumber, 0, 5, 4, 4, false},  {3, 5, ansNumber, 0, 0, 4, 0, false},
    {4, 0, ansOne, 3, 1, 2, 8, false},     {4, 1, ansNumber, 0, 3, 4, 4, false},
    {4, 3, ansNumber, 0, 0, 4, 0, false},  {5, 0, ansSeveral, 8, 2, 4, 6, false},
    {5, 2, ansOne, 4, 4, 3, 3, false},     {5, 4, ansOne, 9, 0, 3, 0, false},
    {6, 0, ansOne, 5, 2, 2, 6, false},     {6, 2, ansNumber, 0, 3, 4, 2, false},
    {6, 3, ansNumber, 0, 0, 2, 0, false},  {7, 0, ansSeveral, 6, 2, 3, 6, false},
    {7, 2, ansOne, 4, 4, 2, 4, false},     {7, 4, ansOne, 9, 0, 4, 0, false},
    {8, 0, ansOne, 4, 1, 2, 4, true},      {8, 1, ansOne, 4, 3, 2, 2, true},
    {8, 3, ansNumber, 0, 0, 2, 0, false},
}};

constexpr const TChainStep& ChainStep(int topic, int level) {
    for (const TChainStep& step : kChainSteps) {
        if (step.topic == topic && step.level == level) return step;
    }
    return kChainSteps[0];
}

// The full points of the chain of `topic` from `level` on.
constexpr int ChainPointsFrom(int topic, int level) {
    int points = 0;
    for (int l = level;;) {
        const TChainStep& step = ChainStep(topic, l);
        points += step.taskPoints;
        if (step.nextLevel == 0) return points;
        l = step.nextLevel;
    }
}

inline QString TestOptionText(int topic, int level, int k) {
    return QStringLiteral("Тэма %1, узровень %2, варыянт %3").arg(topic).arg(level).arg(k);
}

// The expected number of a stand-in number task.
constexpr double TestCorrectValue(int topic, int level) {
    return topic + level / 4.0;
}

template <int Topic, int Level>
void TestGenerator(TTaskContext& c) {
    constexpr TChainStep step = ChainStep(Topic, Level);
    TTaskSheet& s = c.sheet;
    s.taskText = QStringLiteral("Заданне тэмы %1 узроўню %2").arg(Topic).arg(Level);
    s.answerKind = step.kind;
    s.taskPoints = static_cast<int8_t>(step.taskPoints);
    if (step.nextLevel > 0) s.followUpPoints = static_cast<int8_t>(step.followUpPoints);
    c.run.level = step.nextLevel;
    if (step.kind == ansNumber) {
        s.correctValue = TestCorrectValue(Topic, Level);
        s.tolerance = 0.05;
        return;
    }
    s.optionCount = step.optionCount;
    s.keepOrder = step.keepOrder;
    for (int k = 1; k <= step.optionCount; ++k) s.options[k] = TestOptionText(Topic, Level, k);
    if (step.kind == ansOne) {
        for (int k = 1; k <= step.optionCount; ++k) s.optionPoints[k] = 0;
        s.optionPoints[1] = static_cast<int8_t>(step.taskPoints);
    } else {
        // Two right options share the points; a wrong mark costs.
        const int8_t wrong = step.taskPoints >= 4 ? -2 : -1;
        for (int k = 1; k <= step.optionCount; ++k) s.optionPoints[k] = wrong;
        s.optionPoints[1] = static_cast<int8_t>(step.taskPoints - step.taskPoints / 2);
        s.optionPoints[2] = static_cast<int8_t>(step.taskPoints / 2);
    }
    // The first task of topic 1 draws a picture of its own: a red square.
    if (Topic == 1 && Level == 0) {
        QPainter painter(&c.screen.IllustrationCanvas());
        painter.fillRect(QRect(20, 20, 10, 10), Qt::red);
    }
}

template <std::size_t... I>
TTaskBank MakeTestBank(std::index_sequence<I...>) {
    TTaskBank bank;
    (bank.Register(kChainSteps[I].topic, kChainSteps[I].level,
                   &TestGenerator<kChainSteps[I].topic, kChainSteps[I].level>),
     ...);
    return bank;
}

inline const TTaskBank& TestBank() {
    static const TTaskBank bank = MakeTestBank(std::make_index_sequence<kChainSteps.size()>());
    return bank;
}
