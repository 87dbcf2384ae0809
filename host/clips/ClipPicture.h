#pragma once

// A frame as a clip shows it: the DAC entry of every pixel, scaled the nearest way to the clip's
// size, and the DAC's 256 colours in 8 bits a component, as the window shows them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/present/PaletteLookup.h"
#include "port/Frame.h"

namespace zavro {

struct ClipPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> entries;  // one DAC entry a pixel, row after row
    ColorTable palette{};               // 0x00RRGGBB
    // Each pixel's entry looked up in the palette: what comparisons of pictures read.
    std::vector<std::uint32_t> colors;

    std::uint32_t ColorAt(std::size_t pixel) const { return colors[pixel]; }
};

// Makes the picture of `frame` at `width` x `height` into `picture`, reusing its storage.
void MakeClipPicture(const Frame& frame, int width, int height, ClipPicture& picture);

// How many pixels show another colour in `b` than in `a`; both of one size.
std::int64_t DifferingPixels(const ClipPicture& a, const ClipPicture& b);
inline bool SameColors(const ClipPicture& a, const ClipPicture& b) { return DifferingPixels(a, b) == 0; }

struct ClipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The smallest rectangle holding every pixel whose colour differs between `before` and `after`;
// nothing when none does. A palette change may recolour pixels anywhere, so colours are
// compared, not entries.
std::optional<ClipRect> ChangedRect(const ClipPicture& before, const ClipPicture& after);

}  // namespace zavro
