#pragma once

#include <cstdint>

namespace zavro {

// The generator's 24-bit state; never seeded, so every run draws the same values.
extern std::uint32_t RandomState;

// The next value r, 0 <= r < 1, advancing RandomState once.
float NextRandom();

void ResetRandom();

}  // namespace zavro
