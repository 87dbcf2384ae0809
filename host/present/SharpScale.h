#pragma once

// Scales pixel art to a larger size while keeping it crisp: every source pixel covers exactly
// its share of the target, so all come out the same size, at least the largest whole block
// that fits in each direction. A size that is a whole multiple of the source gives solid
// blocks; otherwise an edge between two source pixels that falls inside a target pixel gives
// that one pixel both colours, in proportion to how much of it each covers, and every edge
// blurs by one pixel at most. The window paints by the same taps (PicturePainter), so what
// it shows and the pictures and videos made of it agree to the byte.
//
// Smaller targets, which only a video of a text screen at a small size asks for, sample the
// source linearly instead.

#include <cstdint>
#include <vector>

#include "host/present/PixelRows.h"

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

// The largest whole factor RepeatEach has a loop of its own for.
inline constexpr int kMostUnrolledRepeat = 6;

// `count` values, `value(x)` for x from 0, each written `kRepeat` times in a row to `out`.
template <int kRepeat, typename Value, typename Pixel>
void RepeatEachTimes(const Value& value, int count, Pixel* out) {
    for (int x = 0; x < count; ++x) {
        const Pixel pixel = value(x);
        for (int repeat = 0; repeat < kRepeat; ++repeat) out[repeat] = pixel;
        out += kRepeat;
    }
}

// A row at a whole multiple `factor` of its width, without taps: each value `factor` times.
// The common factors (5 for the video's 1600 from 320, 3 for a 960-wide window) get loops
// of their own, which the compiler unrolls. Returns false for a factor above
// kMostUnrolledRepeat, or below 1, and writes nothing then.
template <typename Value, typename Pixel>
bool RepeatEach(const Value& value, int count, int factor, Pixel* out) {
    switch (factor) {
        case 1: RepeatEachTimes<1>(value, count, out); return true;
        case 2: RepeatEachTimes<2>(value, count, out); return true;
        case 3: RepeatEachTimes<3>(value, count, out); return true;
        case 4: RepeatEachTimes<4>(value, count, out); return true;
        case 5: RepeatEachTimes<5>(value, count, out); return true;
        case 6: RepeatEachTimes<6>(value, count, out); return true;
        default: return false;
    }
}

// Scales an image of `channels` interleaved 8-bit channels per pixel to the target's size. A
// planar picture is scaled plane by plane, with one channel.
void ScaleSharp(PixelRows<const std::uint8_t> source, PixelRows<std::uint8_t> target, int channels);

}  // namespace zavro
