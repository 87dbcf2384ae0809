#pragma once

#include <cstdint>

namespace zavro {

// The generator's state at program start (the machine's RandomState).
inline constexpr std::uint32_t kRandomStart = 0x050000;

// The next value r, 0 <= r < 1, advancing RandomState once.
float NextRandom();

}  // namespace zavro
