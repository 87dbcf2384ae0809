/*
 * Finds the band of picture rows that differ between two graphics frames. It compares each row's
 * bytes of video memory, scanning down from the top and then up from the bottom.
 */
#include "host/ChangedRows.h"

#include <cstddef>
#include <cstring>

#include "host/FrameRenderer.h"

namespace zavro {

std::optional<PictureRows> ChangedPictureRows(const Frame& before, const Frame& after) {
    if (before.screen != Screen::Graphics || after.screen != Screen::Graphics || before.dac != after.dac) {
        return std::nullopt;
    }
    const auto width = static_cast<std::size_t>(RenderedWidth(Screen::Graphics));
    const int height = RenderedHeight(Screen::Graphics);
    const auto rowDiffers = [&](int row) {
        const std::size_t at = static_cast<std::size_t>(row) * width;
        return std::memcmp(before.videoMemory.data() + at, after.videoMemory.data() + at, width) != 0;
    };
    PictureRows rows;
    while (rows.first < height && !rowDiffers(rows.first)) ++rows.first;
    // Every row matches, so last stays at -1 and Empty() is true.
    if (rows.first == height) return rows;
    rows.last = height - 1;
    while (!rowDiffers(rows.last)) --rows.last;
    return rows;
}

}  // namespace zavro
