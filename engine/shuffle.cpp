#include "engine/shuffle.h"

#include <utility>

void ShuffleOrder(RandomSource& random, uint8_t count, std::span<uint8_t> entries) {
    if (count < 2 || entries.size() < count) return;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < count; ++k) {
            const int i = random.Draw(count);
            int j = random.Draw(count);
            while (j == i) j = random.Draw(count);
            std::swap(entries[i], entries[j]);
        }
    }
}
