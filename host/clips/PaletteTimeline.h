#pragma once

// The palette's timeline as a picture: one column per retrace and one row per DAC entry, each
// cell that entry's colour at that retrace, under a header row naming the scenes, with a thin
// mark over each scene's first column. A fade shows as a gradient, cycling as diagonals, a
// flash as a stripe.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/present/RgbImage.h"
#include "port/Frame.h"

namespace zavro {

// A scene on the timeline: the column it begins at, and whether it begins there or was already
// showing when the timeline begins.
struct TimelineScene {
    std::string name;
    std::int64_t column = 0;
    bool beginsHere = true;
};

// The header's height at any scale: a line of the 8 x 8 font with room above and below.
inline constexpr int kTimelineHeaderHeight = 12;

// The most pixels a timeline's picture may have: 768 MB of them in memory. The whole show at
// scale 4 fits; at scale 64 it would take 64 GB.
inline constexpr std::int64_t kMostTimelinePixels = std::int64_t{1} << 28;

// Paints the DACs of `dacs`, one a retrace, each cell `scale` x `scale` pixels, below the
// header that names `scenes`. Throws std::runtime_error for a picture of more than
// kMostTimelinePixels pixels, or of no column.
RgbImage PaintPaletteTimeline(std::span<const std::array<std::uint8_t, kDacSize>> dacs,
                              std::span<const TimelineScene> scenes, int scale);

}  // namespace zavro
