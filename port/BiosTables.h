#pragma once

// The display adapter's own tables, read from its BIOS image when the program is built.

#include <array>
#include <cstdint>

namespace zavro {

// Code page 437 glyphs, one byte per pixel row, bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, 256 * 8> Font8x8;
extern const std::array<std::uint8_t, 256 * 16> Font8x16;

// The 64 entries the text screens load, and the 256 entries of the graphics screen.
extern const std::array<std::uint8_t, 64 * 3> TextModePalette;
extern const std::array<std::uint8_t, 256 * 3> GraphicsModePalette;

}  // namespace zavro
