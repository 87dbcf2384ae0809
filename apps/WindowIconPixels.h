#pragma once

// The window's icon, built into the program from the title picture (zavro-window-icon).

#include <array>
#include <cstdint>

namespace zavro {

inline constexpr int kWindowIconSide = 64;

// 0x00RRGGBB, row after row.
extern const std::array<std::uint32_t, kWindowIconSide * kWindowIconSide> kWindowIconPixels;

}  // namespace zavro
