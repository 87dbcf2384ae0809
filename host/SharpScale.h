#pragma once

// Scales pixel art to a larger size while keeping it crisp: every source pixel first becomes
// a block of whole pixels, the largest that fits in each direction, and one linear step then
// takes the blocks to the exact size asked for. A size that is a whole multiple of the source
// needs no linear step, so every block stays one solid colour; otherwise only the pixels on
// the edges between blocks are blended, one or two per edge.

#include <cstdint>
#include <vector>

namespace zavro {

// Where each output pixel of one direction takes its value from: the blend of `first` and
// `second` (source indices) with `weight` of the second in 256ths.
struct SharpTap {
    int first = 0;
    int second = 0;
    int weight = 0;

    bool operator==(const SharpTap&) const = default;
};

// The taps of one direction, from `sourceSize` pixels to `targetSize`.
std::vector<SharpTap> SharpTaps(int sourceSize, int targetSize);

// One 8-bit channel of a tap: `weight` / 256 of `b` and the rest of `a`, rounded to nearest.
// Everything scaled the sharp way blends with this, so pictures that follow the same taps
// agree to the byte.
constexpr std::uint8_t Blend(std::uint8_t a, std::uint8_t b, unsigned weight) {
    return static_cast<std::uint8_t>((a * (256u - weight) + b * weight + 128u) >> 8);
}

// Rows of 8-bit pixels `pitch` bytes apart.
template <typename Byte>
struct PixelRows {
    Byte* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Scales an image of `channels` interleaved 8-bit channels per pixel to the target's size. A
// planar picture is scaled plane by plane, with one channel.
void ScaleSharp(PixelRows<const std::uint8_t> source, PixelRows<std::uint8_t> target, int channels);

}  // namespace zavro
