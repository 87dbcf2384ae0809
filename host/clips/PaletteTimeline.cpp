/*
 * Paints the palette timeline into an RGB image. A dark header runs across the top, and below it
 * each retrace gets a column of 256 cells, one per DAC entry in that entry's colour. Each scene's
 * name then goes into the header, with a one-pixel mark where the scene begins.
 */
#include "host/clips/PaletteTimeline.h"

#include <stdexcept>

#include "host/inspector/PanelPainting.h"
#include "host/present/FrameRenderer.h"

namespace zavro {
namespace {

constexpr std::uint32_t kHeaderBackground = 0x202020;
constexpr std::uint32_t kHeaderText = 0xE0E0E0;
constexpr std::uint32_t kSceneMark = 0xFFD000;
constexpr int kTextGap = 2;

}  // namespace

RgbImage PaintPaletteTimeline(std::span<const std::array<std::uint8_t, kDacSize>> dacs,
                              std::span<const TimelineScene> scenes, int scale) {
    if (dacs.empty()) throw std::runtime_error("a palette timeline needs at least one retrace");
    // Sizes are worked out in 64 bits and checked before they are narrowed to int. For example,
    // 1000 retraces at scale 4 make 4000 x (12 + 1024) = 4,144,000 pixels, well under 2^28.
    const std::int64_t width = static_cast<std::int64_t>(dacs.size()) * scale;
    const std::int64_t height = kTimelineHeaderHeight + std::int64_t{256} * scale;
    if (width * height > kMostTimelinePixels) {
        throw std::runtime_error("a palette timeline of " + std::to_string(dacs.size()) + " retraces at scale " +
                                 std::to_string(scale) + " would be " + std::to_string(width) + "x" +
                                 std::to_string(height) + " pixels, more than " + std::to_string(kMostTimelinePixels) +
                                 "; choose a smaller scale or range");
    }
    RgbImage image{static_cast<int>(width), static_cast<int>(height), {}};
    // Three bytes per pixel, red, green and blue.
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    FillRect(image, {0, 0, image.width, kTimelineHeaderHeight}, kHeaderBackground);
    for (std::size_t column = 0; column < dacs.size(); ++column) {
        // Each column's DAC is turned into its colours once, and all 256 cells of that column are
        // painted from them.
        const ColorTable colors = XrgbPalette(dacs[column]);
        for (int entry = 0; entry < 256; ++entry) {
            FillRect(image, {static_cast<int>(column) * scale, kTimelineHeaderHeight + entry * scale, scale, scale},
                     colors[static_cast<std::size_t>(entry)]);
        }
    }
    for (std::size_t scene = 0; scene < scenes.size(); ++scene) {
        const int left = static_cast<int>(scenes[scene].column) * scale;
        // A scene runs up to the next scene's column, and the last scene runs to the image's right
        // edge, so the scenes are read in column order.
        const int right = scene + 1 < scenes.size() ? static_cast<int>(scenes[scene + 1].column) * scale : image.width;
        // A scene already showing when the timeline begins gets its name but no mark.
        if (scenes[scene].beginsHere) FillRect(image, {left, 0, 1, kTimelineHeaderHeight}, kSceneMark);
        // As much of the name as the scene's width holds.
        const std::size_t fits = static_cast<std::size_t>(std::max(0, (right - left - kTextGap) / kGlyphSize));
        DrawText(image, left + kTextGap, kTextGap, std::string_view(scenes[scene].name).substr(0, fits), 1,
                 kHeaderText);
    }
    return image;
}

}  // namespace zavro
