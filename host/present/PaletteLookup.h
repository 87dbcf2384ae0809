#pragma once

// The palette step of turning a frame into pixels: each colour index looked up in a table of
// 256 32-bit colours. It runs over every pixel of every changed frame, so it has a vector
// form where the processor has one.

#include <array>
#include <cstdint>
#include <span>

namespace zavro {

using ColorTable = std::array<std::uint32_t, 256>;

// out[i] = palette[indices[i]] for every index; `out` has room for indices.size() colours.
void LookUpColors(std::span<const std::uint8_t> indices, const ColorTable& palette, std::uint32_t* out);

}  // namespace zavro
