#pragma once

#include <cstdint>
#include <span>

#include "platform/random_source.h"

// Reorders the first `count` entries in place by 2 * count exchanges of two different entries.
// The number of exchanges is even, so only even permutations of the entries come out: three
// options appear as 1 2 3, 2 3 1 or 3 1 2, never in an odd order. Pupils have always met the
// options that way, so it stays.
void ShuffleOrder(RandomSource& random, uint8_t count, std::span<uint8_t> entries);
