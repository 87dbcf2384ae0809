#include "host/present/SharpScale.h"

#include <algorithm>
#include <cstring>

namespace zavro {
namespace {

constexpr int kWeightOne = 256;

// Target pixel x spans [x * source, (x + 1) * source) in units of which each source pixel
// covers `target`: it starts on source pixel `first`, and the edge after that one lies inside
// it when it comes before the pixel's end.
SharpTap CoveringTap(std::int64_t x, std::int64_t source, std::int64_t target) {
    const std::int64_t first = x * source / target;
    const std::int64_t edge = (first + 1) * target;
    const std::int64_t end = (x + 1) * source;
    SharpTap tap{static_cast<int>(first), static_cast<int>(first), 0};
    if (edge < end && first + 1 < source) {
        const std::int64_t weight = ((end - edge) * kWeightOne + source / 2) / source;
        if (weight > 0) {
            tap.second = static_cast<int>(first + 1);
            tap.weight = static_cast<int>(std::min<std::int64_t>(weight, kWeightOne - 1));
        }
    }
    return tap;
}

// For a target smaller than the source: the source sampled linearly at the centre of target
// pixel x, in 256ths of a source pixel, between the two nearest source pixels.
SharpTap SamplingTap(std::int64_t x, std::int64_t source, std::int64_t target) {
    const std::int64_t centre = (2 * x + 1) * source * kWeightOne / (2 * target);
    const std::int64_t position = std::max<std::int64_t>(centre - kWeightOne / 2, 0);
    const std::int64_t left = std::min<std::int64_t>(position / kWeightOne, source - 1);
    const std::int64_t right = std::min<std::int64_t>(left + 1, source - 1);
    const int weight = left == right ? 0 : static_cast<int>(position % kWeightOne);
    return {static_cast<int>(left), static_cast<int>(weight == 0 ? left : right), weight};
}

}  // namespace

std::vector<SharpTap> SharpTaps(int sourceSize, int targetSize) {
    std::vector<SharpTap> taps(static_cast<std::size_t>(std::max(targetSize, 0)));
    if (sourceSize <= 0 || targetSize <= 0) return taps;
    for (int x = 0; x < targetSize; ++x) {
        taps[static_cast<std::size_t>(x)] =
            targetSize >= sourceSize ? CoveringTap(x, sourceSize, targetSize) : SamplingTap(x, sourceSize, targetSize);
    }
    return taps;
}

void ScaleSharp(PixelRows<const std::uint8_t> source, PixelRows<std::uint8_t> target, int channels) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
    thread_local std::vector<SharpTap> columns;
    thread_local std::vector<SharpTap> rows;
    thread_local std::vector<std::uint8_t> firstRow;
    thread_local std::vector<std::uint8_t> secondRow;
    columns = SharpTaps(source.width, target.width);
    rows = SharpTaps(source.height, target.height);
    const auto rowBytes = static_cast<std::size_t>(target.width) * static_cast<std::size_t>(channels);
    firstRow.resize(rowBytes);
    secondRow.resize(rowBytes);

    // One source row stretched to the target's width.
    const int wholeFactor = target.width % source.width == 0 ? target.width / source.width : 0;
    auto widen = [&](int sourceRow, std::uint8_t* out) {
        const std::uint8_t* in = source.data + static_cast<std::ptrdiff_t>(source.pitch) * sourceRow;
        // A plane at a whole multiple, the video's case, needs no taps.
        if (channels == 1 && RepeatEach([in](int x) { return in[x]; }, source.width, wholeFactor, out)) return;
        for (const SharpTap& tap : columns) {
            const std::uint8_t* a = in + tap.first * channels;
            const std::uint8_t* b = in + tap.second * channels;
            for (int c = 0; c < channels; ++c) *out++ = tap.weight == 0 ? a[c] : Blend(a[c], b[c], tap.weight);
        }
    };

    // A row with the same taps as the one before is a copy of it: with whole factors that
    // is most of them.
    const std::uint8_t* previous = nullptr;
    const SharpTap* previousTap = nullptr;
    int widenedFirst = -1;
    int widenedSecond = -1;
    for (int y = 0; y < target.height; ++y) {
        const SharpTap& tap = rows[static_cast<std::size_t>(y)];
        std::uint8_t* out = target.data + static_cast<std::ptrdiff_t>(target.pitch) * y;
        if (previousTap != nullptr && tap == *previousTap) {
            std::memcpy(out, previous, rowBytes);
        } else if (tap.weight == 0) {
            widen(tap.first, out);
        } else {
            if (widenedFirst != tap.first) widen(tap.first, firstRow.data());
            if (widenedSecond != tap.second) widen(tap.second, secondRow.data());
            widenedFirst = tap.first;
            widenedSecond = tap.second;
            for (std::size_t i = 0; i < rowBytes; ++i) out[i] = Blend(firstRow[i], secondRow[i], tap.weight);
        }
        previous = out;
        previousTap = &tap;
    }
}

}  // namespace zavro
