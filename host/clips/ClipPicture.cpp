/*
 * Makes a clip's picture by rendering the frame through a table that holds each entry's own index,
 * so every rendered pixel carries its DAC entry, scaling that the nearest way, then looking the
 * entries up in the frame's palette. DifferingPixels and ChangedRect compare only these looked-up
 * colours.
 */
#include "host/clips/ClipPicture.h"

#include <algorithm>
#include <numeric>

#include "host/present/FrameRenderer.h"
#include "host/present/NearestScale.h"

namespace zavro {
namespace {

// Rendered through it, a frame's pixels hold their DAC entries instead of colours.
const ColorTable& EntryTable() {
    static const ColorTable table = [] {
        ColorTable entries{};
        // Entry i holds i, so a pixel rendered through it holds its entry number in place of a
        // colour.
        std::iota(entries.begin(), entries.end(), 0u);
        return entries;
    }();
    return table;
}

}  // namespace

void MakeClipPicture(const Frame& frame, int width, int height, ClipPicture& picture) {
    // Kept per thread, the buffers keep their storage from call to call without being shared
    // between threads.
    thread_local std::vector<std::uint32_t> rendered;
    thread_local std::vector<std::uint32_t> scaled;
    RenderFrameXrgb(frame, EntryTable(), rendered);
    const int sourceWidth = RenderedWidth(frame.screen);
    const int sourceHeight = RenderedHeight(frame.screen);
    scaled.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ScaleNearest({rendered.data(), sourceWidth, sourceHeight, sourceWidth}, {scaled.data(), width, height, width});
    picture.width = width;
    picture.height = height;
    picture.entries.resize(scaled.size());
    // Emscripten's standard library has no std::ranges::transform yet.
    std::transform(scaled.begin(), scaled.end(), picture.entries.begin(),
                   [](std::uint32_t entry) { return static_cast<std::uint8_t>(entry); });
    picture.palette = XrgbPalette(frame);
    picture.colors.resize(picture.entries.size());
    // Runs last, after the entries and the palette are both set.
    LookUpColors(picture.entries, picture.palette, picture.colors.data());
}

std::int64_t DifferingPixels(const ClipPicture& a, const ClipPicture& b) {
    // With plus and equal_to, inner_product counts the pixels of equal colour, and the size minus
    // that count gives those that differ: 4 pixels, 3 alike, give 1.
    return static_cast<std::int64_t>(a.colors.size()) - std::inner_product(a.colors.begin(), a.colors.end(),
                                                                           b.colors.begin(), std::int64_t{0},
                                                                           std::plus<>(), std::equal_to<>());
}

std::optional<ClipRect> ChangedRect(const ClipPicture& before, const ClipPicture& after) {
    // Left starts past the last column and the others at -1, so the first differing pixel sets
    // them; top still -1 after the rows means no pixel differed.
    int left = after.width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < after.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width);
        const auto differs = [&](int x) {
            const std::size_t pixel = row + static_cast<std::size_t>(x);
            return before.colors[pixel] != after.colors[pixel];
        };
        int first = 0;
        while (first < after.width && !differs(first)) ++first;
        if (first == after.width) continue;
        // The backward scan needs no bound: the forward one found a differing pixel at `first`, so
        // it stops there at the latest.
        int last = after.width - 1;
        while (!differs(last)) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return std::nullopt;
    // Differences at (2, 1) and (5, 3) give x 2, y 1, 4 wide and 3 high.
    return ClipRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace zavro
