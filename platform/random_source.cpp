/*
 * Draws uniform integers from one engine, seeded from the clock's ticks at construction and at
 * every Reseed.
 */
#include "platform/random_source.h"

#include <chrono>

ClockRandomSource::ClockRandomSource() {
    Reseed();
}

int ClockRandomSource::Draw(int n) {
    // Takes nothing from the engine, so later draws stay unchanged.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

void ClockRandomSource::Reseed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
    engine_.seed(seq);
}
