#include "host/PicturePainter.h"

#include <algorithm>
#include <cstring>

#include "host/FrameRenderer.h"
#include "host/PictureScaler.h"

namespace zavro {
namespace {

constexpr int kWeightOne = 256;
// The most window pixels per source pixel that the scaling of a row writes without a loop.
constexpr int kMostRepeats = 8;

// `weight` / 256 of `next` and the rest of `pixel`, per colour component, two at a time.
inline std::uint32_t Mix(std::uint32_t pixel, std::uint32_t next, std::uint32_t weight) {
    const std::uint32_t keep = kWeightOne - weight;
    const std::uint32_t redBlue = ((pixel & 0xFF00FFu) * keep + (next & 0xFF00FFu) * weight) >> 8;
    const std::uint32_t green = ((pixel & 0x00FF00u) * keep + (next & 0x00FF00u) * weight) >> 8;
    return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

// Row `next` mixed into row `row` by `weight` / 256, byte by byte: a loop the compiler turns
// into vector instructions, twice as wide where the processor has AVX2.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MixRows(const std::uint32_t* row, const std::uint32_t* next, std::uint32_t weight, int width, std::uint32_t* out) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(row);
    const auto* to = reinterpret_cast<const std::uint8_t*>(next);
    auto* mixed = reinterpret_cast<std::uint8_t*>(out);
    const auto keep = static_cast<std::uint16_t>(kWeightOne - weight);
    const auto take = static_cast<std::uint16_t>(weight);
    const int bytes = width * 4;
    for (int i = 0; i < bytes; ++i) {
        mixed[i] = static_cast<std::uint8_t>((from[i] * keep + to[i] * take) >> 8);
    }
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

// The whole factors that RepeatRowWhole has loops for.
constexpr int kMostWholeRepeat = 6;

// Scales source row `y` to `repeat` times its width, `repeat` from 1 to kMostWholeRepeat.
template <typename Fetch>
void RepeatRowWhole(const Fetch& fetch, int y, int sourceWidth, int repeat, std::uint32_t* out) {
    switch (repeat) {
        case 1: RepeatRow<1>(fetch, y, sourceWidth, out); return;
        case 2: RepeatRow<2>(fetch, y, sourceWidth, out); return;
        case 3: RepeatRow<3>(fetch, y, sourceWidth, out); return;
        case 4: RepeatRow<4>(fetch, y, sourceWidth, out); return;
        case 5: RepeatRow<5>(fetch, y, sourceWidth, out); return;
        case 6: RepeatRow<6>(fetch, y, sourceWidth, out); return;
        default: return;
    }
}

}  // namespace

const std::vector<PicturePainter::Span>& PicturePainter::Spans::For(int source, int target) {
    if (source == sourceSize && target == targetSize) return spans;
    sourceSize = source;
    targetSize = target;
    spans.resize(static_cast<std::size_t>(source));
    for (int pixel = 0; pixel < source; ++pixel) {
        // Source pixel p covers [p * target / source, (p + 1) * target / source) of the target.
        const std::int64_t end = static_cast<std::int64_t>(pixel + 1) * target;
        const std::int64_t firstWhole = (static_cast<std::int64_t>(pixel) * target + source - 1) / source;
        const std::int64_t shared = end / source;
        const std::int64_t ownPart = end % source;
        Span& span = spans[static_cast<std::size_t>(pixel)];
        span.count = static_cast<std::uint16_t>(shared - firstWhole);
        // A shared pixel always mixes: never all of one, or the edge would look whole.
        span.nextWeight = ownPart == 0
                              ? 0
                              : static_cast<std::uint8_t>(std::clamp<std::int64_t>(
                                    ((source - ownPart) * kWeightOne + source / 2) / source, 1, kWeightOne - 1));
    }
    return spans;
}

// `fetch(x, y)` gives the source pixel at x of row y as 0x00RRGGBB.
// Source rows `firstRow` to `lastRow` only: the window rows they cover, from the first one's own
// rows on, and the rows each shares with the row above it.
template <typename Fetch>
PicturePainter::WindowRows PicturePainter::PaintSharp(const Fetch& fetch, int sourceWidth, int sourceHeight, int width,
                                                      int height, std::uint32_t* target, int pitchPixels, int firstRow,
                                                      int lastRow) {
    const std::vector<Span>& columns = columns_.For(sourceWidth, width);
    const std::vector<Span>& rows = rows_.For(sourceHeight, height);
    const int bufferWidth = width + kMostRepeats + 1;
    rowBuffers_.resize(static_cast<std::size_t>(bufferWidth) * 2);
    std::uint32_t* const buffers[2] = {rowBuffers_.data(), rowBuffers_.data() + bufferWidth};
    int start = 0;
    for (int y = 0; y < firstRow; ++y) {
        const Span span = rows[static_cast<std::size_t>(y)];
        start += span.count + (span.nextWeight != 0 ? 1 : 0);
    }
    std::uint32_t* out = target + static_cast<std::ptrdiff_t>(start) * pitchPixels;
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // A whole multiple of the width: every column span is the same, with nothing to mix, and a
    // row scaled that way fills exactly the width.
    const int wholeRepeat = width % sourceWidth == 0 ? width / sourceWidth : 0;
    const bool wholeRows = wholeRepeat >= 1 && wholeRepeat <= kMostWholeRepeat;
    // Where the previous source row lies scaled: its first window row, or a buffer.
    const std::uint32_t* previous = nullptr;
    for (int y = firstRow; y <= lastRow; ++y) {
        const Span rowSpan = rows[static_cast<std::size_t>(y)];
        const bool mixedAbove = y > firstRow && rows[static_cast<std::size_t>(y - 1)].nextWeight != 0;
        // A whole row goes straight into its first window row, below the one it shares with
        // the row above; the rest go through a buffer, whose slack takes what spills over.
        std::uint32_t* const first = out + (mixedAbove ? pitchPixels : 0);
        const bool direct = wholeRows && rowSpan.count > 0;
        std::uint32_t* scaled = direct ? first : buffers[y & 1];
        if (wholeRows) {
            RepeatRowWhole(fetch, y, sourceWidth, wholeRepeat, scaled);
        } else {
            std::uint32_t* pixel = scaled;
            for (int x = 0; x < sourceWidth; ++x) {
                const std::uint32_t colour = fetch(x, y);
                const Span span = columns[static_cast<std::size_t>(x)];
                // Always the most a span can hold, then on by its own count: no branch to guess
                // wrong, and the buffer's slack takes what spills over.
                for (int repeat = 0; repeat < kMostRepeats; ++repeat) pixel[repeat] = colour;
                if (span.count > kMostRepeats) std::fill_n(pixel, span.count, colour);
                pixel += span.count;
                *pixel = Mix(colour, fetch(std::min(x + 1, sourceWidth - 1), y), span.nextWeight);
                pixel += span.nextWeight != 0 ? 1 : 0;
            }
        }
        if (mixedAbove) {
            MixRows(previous, scaled, rows[static_cast<std::size_t>(y - 1)].nextWeight, width, out);
            out += pitchPixels;
        }
        // The row's own window rows, of which the first holds it already when it went there.
        if (direct) out += pitchPixels;
        for (int repeat = direct ? 1 : 0; repeat < rowSpan.count; ++repeat) {
            std::memcpy(out, scaled, rowBytes);
            out += pitchPixels;
        }
        previous = scaled;
    }
    return {start, static_cast<int>((out - target) / pitchPixels) - start};
}

void PicturePainter::Paint(const Frame& frame, bool sharp, int width, int height, std::uint32_t* target,
                           int pitchPixels) {
    const int sourceWidth = RenderedWidth(frame.screen);
    const int sourceHeight = RenderedHeight(frame.screen);
    if (width <= 0 || height <= 0) return;
    const bool coverage = sharp && width >= sourceWidth && height >= sourceHeight;
    if (coverage && frame.screen == Screen::Graphics) {
        const auto palette = XrgbPalette(frame);
        const std::uint8_t* indices = frame.videoMemory.data();
        PaintSharp([&](int x, int y) { return palette[indices[y * sourceWidth + x]]; }, sourceWidth, sourceHeight,
                   width, height, target, pitchPixels, 0, sourceHeight - 1);
        return;
    }
    RenderFrameXrgb(frame, rendered_);
    if (coverage) {
        const std::uint32_t* pixels = rendered_.data();
        PaintSharp([&](int x, int y) { return pixels[y * sourceWidth + x]; }, sourceWidth, sourceHeight, width, height,
                   target, pitchPixels, 0, sourceHeight - 1);
    } else {
        ScaleNearest(rendered_.data(), sourceWidth, sourceHeight, target, pitchPixels, width, height);
    }
}

std::optional<PicturePainter::WindowRows> PicturePainter::PaintRows(const Frame& frame, int width, int height,
                                                                    std::uint32_t* target, int pitchPixels,
                                                                    int firstRow, int lastRow) {
    const int sourceWidth = RenderedWidth(frame.screen);
    const int sourceHeight = RenderedHeight(frame.screen);
    if (frame.screen != Screen::Graphics || width < sourceWidth || height < sourceHeight) return std::nullopt;
    // A row's neighbours share a window row with it.
    const int first = std::max(firstRow - 1, 0);
    const int last = std::min(lastRow + 1, sourceHeight - 1);
    if (last < first) return WindowRows{};
    const auto palette = XrgbPalette(frame);
    const std::uint8_t* indices = frame.videoMemory.data();
    return PaintSharp([&](int x, int y) { return palette[indices[y * sourceWidth + x]]; }, sourceWidth, sourceHeight,
                      width, height, target, pitchPixels, first, last);
}

}  // namespace zavro
