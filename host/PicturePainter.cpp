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

// `weight` / 256 of `next` and the rest of `pixel`, per colour component.
inline std::uint32_t Mix(std::uint32_t pixel, std::uint32_t next, std::uint32_t weight) {
    std::uint32_t mixed = 0;
    for (int shift : {0, 8, 16}) {
        mixed |= std::uint32_t{Blend(static_cast<std::uint8_t>(pixel >> shift),
                                     static_cast<std::uint8_t>(next >> shift), weight)}
                 << shift;
    }
    return mixed;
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
    const int bytes = width * 4;
    for (int i = 0; i < bytes; ++i) mixed[i] = Blend(from[i], to[i], weight);
}

}  // namespace

// The spans that follow the sharp taps (SharpScale), which hold the rule: a window pixel of
// its own for each unmixed tap, and the one an edge falls in shared with the next pixel.
const std::vector<PicturePainter::Span>& PicturePainter::Spans::For(int source, int target) {
    if (source == sourceSize && target == targetSize) return spans;
    sourceSize = source;
    targetSize = target;
    spans.assign(static_cast<std::size_t>(source), Span{});
    for (const SharpTap& tap : SharpTaps(source, target)) {
        Span& span = spans[static_cast<std::size_t>(tap.first)];
        if (tap.weight == 0) {
            ++span.count;
        } else {
            span.nextWeight = static_cast<std::uint8_t>(tap.weight);
        }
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
    const bool wholeRows = wholeRepeat >= 1 && wholeRepeat <= kMostUnrolledRepeat;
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
            RepeatEach([&fetch, y](int x) { return fetch(x, y); }, sourceWidth, wholeRepeat, scaled);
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
