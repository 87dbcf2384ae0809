#include "host/present/ChangedRows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/present/FrameRenderer.h"

namespace zavro {

std::optional<PictureRows> ChangedPictureRows(const Frame& before, const Frame& after) {
    if (before.screen != Screen::Graphics || after.screen != Screen::Graphics) return std::nullopt;
    // The colours the palette changed: a row that shows none of them, with the same indices,
    // looks the same.
    std::array<bool, kDacSize / 3> recoloured{};
    bool anyRecoloured = false;
    for (std::size_t entry = 0; entry < recoloured.size(); ++entry) {
        recoloured[entry] = std::memcmp(before.dac.data() + entry * 3, after.dac.data() + entry * 3, 3) != 0;
        anyRecoloured |= recoloured[entry];
    }
    const auto width = static_cast<std::size_t>(RenderedWidth(Screen::Graphics));
    const int height = RenderedHeight(Screen::Graphics);
    const auto rowDiffers = [&](int row) {
        const std::uint8_t* const was = before.videoMemory.data() + static_cast<std::size_t>(row) * width;
        const std::uint8_t* const is = after.videoMemory.data() + static_cast<std::size_t>(row) * width;
        if (std::memcmp(was, is, width) != 0) return true;
        return anyRecoloured && std::any_of(is, is + width, [&](std::uint8_t index) { return recoloured[index]; });
    };
    // From both ends inwards: a picture changed all over costs two rows.
    PictureRows rows;
    while (rows.first < height && !rowDiffers(rows.first)) ++rows.first;
    if (rows.first == height) return rows;
    rows.last = height - 1;
    while (!rowDiffers(rows.last)) --rows.last;
    return rows;
}

}  // namespace zavro
