#pragma once

#include <cstdint>
#include <vector>

#include "host/present/PixelRows.h"

namespace zavro {

// A picture that owns its pixels, in 8-bit red, green and blue: what a frame renders to, and
// what pictures, videos and icons are made from.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // r, g, b per pixel, row after row

    // Its pixels for the scalers, three channels each.
    PixelRows<const std::uint8_t> Rows() const { return {pixels.data(), width, height, width * 3}; }
    PixelRows<std::uint8_t> Rows() { return {pixels.data(), width, height, width * 3}; }
};

}  // namespace zavro
