#include "host/PicturePainter.h"

#include <algorithm>
#include <cstring>

#include "host/FrameRenderer.h"
#include "host/PictureScaler.h"
#include "host/SharpScale.h"

namespace zavro {
namespace {

// The most window pixels per source pixel that the scaling of a row writes without a loop.
constexpr int kMostRepeats = 8;

// Row `next` mixed into row `row` by `weight(i)` / 256 for byte i: loops the compiler turns
// into vector instructions, twice as wide where the processor has AVX2. The top byte of each
// pixel is 0 in both rows and stays 0.
template <typename Weight>
void MixBytes(const std::uint32_t* row, const std::uint32_t* next, const Weight& weight, int width,
              std::uint32_t* out) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(row);
    const auto* to = reinterpret_cast<const std::uint8_t*>(next);
    auto* mixed = reinterpret_cast<std::uint8_t*>(out);
    const int bytes = width * 4;
    for (int i = 0; i < bytes; ++i) mixed[i] = Blend(from[i], to[i], weight(i));
}

// Two rows mixed by one weight.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MixRows(const std::uint32_t* row, const std::uint32_t* next, unsigned weight, int width, std::uint32_t* out) {
    MixBytes(
        row, next, [weight](int) { return weight; }, width, out);
}

// Each pixel of a row mixed with the next by its own weight, given per byte.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MixPixels(const std::uint32_t* row, const std::uint32_t* next, const std::uint8_t* weights, int width,
               std::uint32_t* out) {
    MixBytes(
        row, next, [weights](int i) { return unsigned{weights[i]}; }, width, out);
}

// One source row repeated `kRepeat` times per pixel: the common whole factors get loops of
// their own, which the compiler unrolls.
template <int kRepeat, typename Fetch>
void RepeatRow(const Fetch& fetch, int y, int sourceWidth, std::uint32_t* out) {
    for (int x = 0; x < sourceWidth; ++x) {
        const std::uint32_t colour = fetch(x, y);
        for (int repeat = 0; repeat < kRepeat; ++repeat) out[repeat] = colour;
        out += kRepeat;
    }
}

// Scales source row `y` to the target's width; returns whether the spans needed no general way.
template <typename Fetch>
bool RepeatRowWhole(const Fetch& fetch, int y, int sourceWidth, int repeat, std::uint32_t* out) {
    switch (repeat) {
        case 1: RepeatRow<1>(fetch, y, sourceWidth, out); return true;
        case 2: RepeatRow<2>(fetch, y, sourceWidth, out); return true;
        case 3: RepeatRow<3>(fetch, y, sourceWidth, out); return true;
        case 4: RepeatRow<4>(fetch, y, sourceWidth, out); return true;
        case 5: RepeatRow<5>(fetch, y, sourceWidth, out); return true;
        case 6: RepeatRow<6>(fetch, y, sourceWidth, out); return true;
        default: return false;
    }
}

}  // namespace

const std::vector<PicturePainter::Span>& PicturePainter::Spans::For(int source, int target) {
    if (source == sourceSize && target == targetSize) return spans;
    sourceSize = source;
    targetSize = target;
    spans.assign(static_cast<std::size_t>(source), Span{});
    // The taps go through the source in order, so each source pixel's own window pixels come
    // first, then those it shares with the next one.
    for (const SharpTap& tap : SharpTaps(source, target)) {
        Span& span = spans[static_cast<std::size_t>(tap.first)];
        if (tap.weight == 0) {
            ++span.count;
        } else {
            span.nextWeights.at(span.mixed++) = static_cast<std::uint8_t>(tap.weight);
        }
    }
    mostMixed = 0;
    for (std::size_t mixed = 0; mixed < byteWeights.size(); ++mixed) {
        std::vector<std::uint8_t>& weights = byteWeights[mixed];
        weights.clear();
        for (const Span& span : spans) {
            weights.insert(weights.end(), 4, span.nextWeights[mixed]);
            mostMixed = std::max<int>(mostMixed, span.mixed);
        }
    }
    return spans;
}

// `fetch(x, y)` gives the source pixel at x of row y as 0x00RRGGBB.
template <typename Fetch>
void PicturePainter::PaintSharp(const Fetch& fetch, int sourceWidth, int sourceHeight, int width, int height,
                                std::uint32_t* target, int pitchPixels) {
    const std::vector<Span>& columns = columns_.For(sourceWidth, width);
    const std::vector<Span>& rows = rows_.For(sourceHeight, height);
    const int bufferWidth = width + kMostRepeats + 2;
    rowBuffers_.resize(static_cast<std::size_t>(bufferWidth) * 2);
    rowMixes_.resize(static_cast<std::size_t>(sourceWidth + 1) * 3);
    std::uint32_t* const buffers[2] = {rowBuffers_.data(), rowBuffers_.data() + bufferWidth};
    std::uint32_t* out = target;
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // A whole multiple of the width: every column span is the same, with nothing to mix.
    const int wholeRepeat = width % sourceWidth == 0 ? width / sourceWidth : 0;
    for (int y = 0; y < sourceHeight; ++y) {
        std::uint32_t* scaled = buffers[y & 1];
        if (wholeRepeat == 0 || !RepeatRowWhole(fetch, y, sourceWidth, wholeRepeat, scaled)) {
            std::uint32_t* const colours = rowMixes_.data();
            std::uint32_t* const mixes[2] = {colours + sourceWidth + 1, colours + 2 * (sourceWidth + 1)};
            for (int x = 0; x < sourceWidth; ++x) colours[x] = fetch(x, y);
            colours[sourceWidth] = colours[sourceWidth - 1];
            for (int mixed = 0; mixed < columns_.mostMixed; ++mixed) {
                MixPixels(colours, colours + 1, columns_.byteWeights[static_cast<std::size_t>(mixed)].data(),
                          sourceWidth, mixes[mixed]);
            }
            std::uint32_t* pixel = scaled;
            for (int x = 0; x < sourceWidth; ++x) {
                const std::uint32_t colour = colours[x];
                const Span span = columns[static_cast<std::size_t>(x)];
                // Always the most a span can hold, then on by its own count: no branch to guess
                // wrong, and the buffer's slack takes what spills over. Likewise the shared
                // pixels, kept only as far as the span has them.
                for (int repeat = 0; repeat < kMostRepeats; ++repeat) pixel[repeat] = colour;
                if (span.count > kMostRepeats) std::fill_n(pixel, span.count, colour);
                pixel += span.count;
                pixel[0] = mixes[0][x];
                pixel[1] = mixes[1][x];
                pixel += span.mixed;
            }
        }
        if (y > 0) {
            const Span& above = rows[static_cast<std::size_t>(y - 1)];
            for (int mixed = 0; mixed < above.mixed; ++mixed) {
                MixRows(buffers[(y - 1) & 1], scaled, above.nextWeights[static_cast<std::size_t>(mixed)], width, out);
                out += pitchPixels;
            }
        }
        for (int repeat = 0; repeat < rows[static_cast<std::size_t>(y)].count; ++repeat) {
            std::memcpy(out, scaled, rowBytes);
            out += pitchPixels;
        }
    }
}

void PicturePainter::Paint(const Frame& frame, bool sharp, int width, int height, std::uint32_t* target,
                           int pitchPixels) {
    const int sourceWidth = RenderedWidth(frame.screen);
    const int sourceHeight = RenderedHeight(frame.screen);
    if (width <= 0 || height <= 0) return;
    const bool sharpScaled = sharp && width >= sourceWidth && height >= sourceHeight;
    if (sharpScaled && frame.screen == Screen::Graphics) {
        const auto palette = XrgbPalette(frame);
        const std::uint8_t* indices = frame.videoMemory.data();
        PaintSharp([&](int x, int y) { return palette[indices[y * sourceWidth + x]]; }, sourceWidth, sourceHeight,
                   width, height, target, pitchPixels);
        return;
    }
    RenderFrameXrgb(frame, rendered_);
    if (sharpScaled) {
        const std::uint32_t* pixels = rendered_.data();
        PaintSharp([&](int x, int y) { return pixels[y * sourceWidth + x]; }, sourceWidth, sourceHeight, width, height,
                   target, pitchPixels);
    } else {
        ScaleNearest(rendered_.data(), sourceWidth, sourceHeight, target, pitchPixels, width, height);
    }
}

}  // namespace zavro
