#pragma once

// Frames for the suites of the director's pictures, and the means to read those pictures back.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>

#include "host/present/RgbImage.h"
#include "port/Frame.h"

namespace zavro::testing {

// A frame of `screen` with every byte random: any index, character and colour anywhere, and a
// DAC of 0..63 components.
inline std::unique_ptr<Frame> NoisyFrame(Screen screen, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto frame = std::make_unique<Frame>();
    frame->screen = screen;
    for (auto& index : frame->videoMemory) index = static_cast<std::uint8_t>(random());
    for (auto& component : frame->dac) component = static_cast<std::uint8_t>(random() & 63);
    for (auto& cell : frame->textCells) cell = static_cast<std::uint8_t>(random());
    return frame;
}

// A DAC whose every entry renders to a colour of its own: red the entry's low six bits, green
// its top two.
inline std::array<std::uint8_t, kDacSize> DistinctDac() {
    std::array<std::uint8_t, kDacSize> dac{};
    for (std::size_t entry = 0; entry < 256; ++entry) {
        dac[entry * 3] = static_cast<std::uint8_t>(entry & 63);
        dac[entry * 3 + 1] = static_cast<std::uint8_t>(entry >> 6);
    }
    return dac;
}

// The entry of a DistinctDac that pixel (x, y) of `image` was drawn with.
inline int DistinctDacEntryAt(const RgbImage& image, int x, int y) {
    const std::uint8_t* rgb = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 3)];
    return (rgb[0] >> 2) | (rgb[1] >> 2) << 6;
}

// Pixel (x, y) of `image` as 0x00RRGGBB.
inline std::uint32_t PackedPixelAt(const RgbImage& image, int x, int y) {
    const std::uint8_t* rgb = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 3)];
    return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// The largest difference of one of two 0x00RRGGBB colours' channels.
inline int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return largest;
}

}  // namespace zavro::testing
