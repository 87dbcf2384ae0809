/*
 * Scales in two separable passes using area weights that AreaShares computes once per axis. The
 * source's columns are narrowed into a float buffer of linear-light values, then that buffer's
 * rows are combined and encoded back to sRGB bytes. Values stay linear floats between passes, so
 * only the final encoding rounds.
 */
#include "host/present/AreaScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace zavro {
namespace {

// The sRGB curve: an 8-bit value as linear light from 0 to 1, and back.
float ToLinear(std::uint8_t value) {
    const float v = static_cast<float>(value) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t FromLinear(float value) {
    // The clamp keeps a weighted sum that float rounding nudges outside 0..1 within 0..255 after
    // encoding.
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float encoded = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0f));
}

// How much of each source pixel one target pixel along an axis takes in, as a share of the
// whole: target pixel t covers source positions [t * from / to, (t + 1) * from / to).
struct Share {
    int source;
    float weight;
};

std::vector<std::vector<Share>> AreaShares(int from, int to) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(to));
    // From 3 to 2, the step is 1.5. Target 0 takes source 0 whole and half of source 1, weights
    // 2/3 and 1/3. From 2 to 3, target 1 spans [0.67, 1.33) and takes half of each source pixel:
    // the single blended step.
    const double step = static_cast<double>(from) / to;
    for (int target = 0; target < to; ++target) {
        const double start = target * step;
        const double end = (target + 1) * step;
        auto& row = shares[static_cast<std::size_t>(target)];
        // The truncated start is the first source pixel touched; `source < from` stops rounding in
        // `end` from reaching past the last pixel.
        for (int source = static_cast<int>(start); source < from && source < end; ++source) {
            const double covered = std::min<double>(source + 1, end) - std::max<double>(source, start);
            // Zero-width pieces get no entry.
            if (covered > 0) row.push_back({source, static_cast<float>(covered / step)});
        }
    }
    return shares;
}

}  // namespace

void ScaleByArea(PixelRows<const std::uint8_t> source, PixelRows<std::uint8_t> target, int channels) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0 || channels <= 0) {
        throw std::invalid_argument("cannot scale an empty picture");
    }
    // A table of all 256 values turns each channel's conversion into a lookup instead of a pow
    // call.
    std::array<float, 256> linear{};
    for (std::size_t value = 0; value < linear.size(); ++value) {
        linear[value] = ToLinear(static_cast<std::uint8_t>(value));
    }
    const auto pixelSize = static_cast<std::size_t>(channels);

    // Columns first, into linear light, then rows.
    const auto columnShares = AreaShares(source.width, target.width);
    const auto narrowedPitch = static_cast<std::size_t>(target.width) * pixelSize;
    // The vector starts zeroed, which the += accumulation below relies on.
    std::vector<float> narrowed(narrowedPitch * static_cast<std::size_t>(source.height));
    for (int y = 0; y < source.height; ++y) {
        // The pitch is in elements of the data's type, so a row may be padded past width times
        // channels.
        const std::uint8_t* in = source.data + static_cast<std::ptrdiff_t>(y) * source.pitch;
        float* out = narrowed.data() + static_cast<std::size_t>(y) * narrowedPitch;
        for (int x = 0; x < target.width; ++x) {
            for (const Share& share : columnShares[static_cast<std::size_t>(x)]) {
                const std::uint8_t* from = in + static_cast<std::size_t>(share.source) * pixelSize;
                float* to = out + static_cast<std::size_t>(x) * pixelSize;
                for (std::size_t channel = 0; channel < pixelSize; ++channel) {
                    to[channel] += share.weight * linear[from[channel]];
                }
            }
        }
    }
    const auto rowShares = AreaShares(source.height, target.height);
    std::vector<float> sum(pixelSize);
    for (int y = 0; y < target.height; ++y) {
        std::uint8_t* out = target.data + static_cast<std::ptrdiff_t>(y) * target.pitch;
        for (int x = 0; x < target.width; ++x) {
            // Reset for each target pixel, since `sum` is reused across the row.
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (const Share& share : rowShares[static_cast<std::size_t>(y)]) {
                const float* from = narrowed.data() + static_cast<std::size_t>(share.source) * narrowedPitch +
                                    static_cast<std::size_t>(x) * pixelSize;
                for (std::size_t channel = 0; channel < pixelSize; ++channel) {
                    sum[channel] += share.weight * from[channel];
                }
            }
            for (std::size_t channel = 0; channel < pixelSize; ++channel) {
                out[static_cast<std::size_t>(x) * pixelSize + channel] = FromLinear(sum[channel]);
            }
        }
    }
}

}  // namespace zavro
