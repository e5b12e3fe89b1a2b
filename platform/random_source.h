#pragma once

#include <random>

// Every random choice of the program goes through one source: a uniform integer from 0 to n - 1.
// The order of draws is behaviour (tasks, shuffles and the mark bump all depend on it).
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform integer from 0 to n - 1; n is at least 1.
    virtual int Draw(int n) = 0;
    // Seeds the source anew from the clock.
    virtual void Reseed() = 0;
};

class ClockRandomSource final : public RandomSource {
  public:
    ClockRandomSource();
    int Draw(int n) override;
    void Reseed() override;

  private:
    std::mt19937 engine_;
};
