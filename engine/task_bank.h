#pragma once

#include <array>

#include "engine/test_run.h"
#include "engine/test_screen.h"
#include "platform/random_source.h"

inline constexpr int kMaxLevel = 5;

// What a task generator works on: the task sheet, the run's level (set to the level of the
// follow-up task, 0 when the topic's chain ends), the random source and the illustration.
struct TTaskContext {
    TTestRun& run;
    TTaskSheet& sheet;
    RandomSource& random;
    ITestScreen& screen;

    // A sentence of the task in the run's language: Belarusian first, its Russian twin second.
    // A generator draws its numbers and pictures once; only the words differ.
    QString Say(const QString& belarusian, const QString& russian) const {
        return InLanguage(run.language, belarusian, russian);
    }
};

using TTaskGenerator = void (*)(TTaskContext&);

// The generator for each (topic, level) pair that a run can reach.
class TTaskBank {
  public:
    void Register(int topic, int level, TTaskGenerator generator) {
        if (Valid(topic, level)) table_[topic][level] = generator;
    }
    // nullptr for a pair without a generator.
    TTaskGenerator Find(int topic, int level) const {
        return Valid(topic, level) ? table_[topic][level] : nullptr;
    }

  private:
    static bool Valid(int topic, int level) {
        return topic >= 1 && topic <= kTopicCount && level >= 0 && level <= kMaxLevel;
    }
    std::array<std::array<TTaskGenerator, kMaxLevel + 1>, kTopicCount + 1> table_{};
};
