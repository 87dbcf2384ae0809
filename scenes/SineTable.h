#pragma once

// The angle tables the scenes share.

#include <array>
#include <cstdint>

namespace zavro {

// 32 x sin over two full periods plus one entry, 128 entries a turn; computed once, before
// any scene runs, and never written again.
extern const std::array<std::int16_t, 257> SineTable;

std::array<std::int16_t, 257> BuildSineTable();

// Degrees to radians as a 32-bit float, computed in extended precision and rounded once.
float AngleToRadians(const std::int16_t& angle);

}  // namespace zavro
