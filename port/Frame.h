#pragma once

#include <array>
#include <cstdint>

namespace zavro {

enum class Screen : std::uint8_t { Graphics = 0, Text40 = 1, Text80 = 2 };

inline constexpr int kTextRows = 25;
inline constexpr int kTextMemoryColumns = 80;
inline constexpr int kVideoMemorySize = 65536;
inline constexpr int kDacSize = 768;
inline constexpr int kTextMemorySize = kTextRows * kTextMemoryColumns * 2;

// Everything the display scans out at one retrace, in the order of a recorded dump:
// screen, cursor and text colour, video memory, the DAC's 256 r/g/b triples (0..63) and
// the text cells (character then colour; 25 rows of 80, a 40-column screen uses the
// first 40 of each row).
struct Frame {
    Screen screen = Screen::Text80;
    std::uint8_t cursorRow = 1;
    std::uint8_t cursorColumn = 1;
    std::uint8_t textColor = 7;
    std::array<std::uint8_t, kVideoMemorySize> videoMemory{};
    std::array<std::uint8_t, kDacSize> dac{};
    std::array<std::uint8_t, kTextMemorySize> textCells{};
};

inline int ScreenColumns(Screen screen) { return screen == Screen::Text80 ? 80 : 40; }

}  // namespace zavro
