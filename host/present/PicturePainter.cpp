#include "host/present/PicturePainter.h"

#include <algorithm>
#include <cstring>

#include "host/present/FrameRenderer.h"
#include "host/present/NearestScale.h"
#include "host/present/SharpScale.h"

namespace zavro {
namespace {

// The most window pixels per source pixel that the scaling of a row writes without a loop.
constexpr int kMostRepeats = 8;

// `weight` / 256 of `next` and the rest of `pixel`, per colour component.
inline std::uint32_t BlendPixel(std::uint32_t pixel, std::uint32_t next, std::uint32_t weight) {
    std::uint32_t blended = 0;
    for (int shift : {0, 8, 16}) {
        blended |= std::uint32_t{Blend(static_cast<std::uint8_t>(pixel >> shift),
                                       static_cast<std::uint8_t>(next >> shift), weight)}
                   << shift;
    }
    return blended;
}

// Row `next` blended into row `row` by `weight` / 256, byte by byte: a loop the compiler turns
// into vector instructions, twice as wide where the processor has AVX2.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlendRows(const std::uint32_t* row, const std::uint32_t* next, std::uint32_t weight, int width, std::uint32_t* out) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(row);
    const auto* to = reinterpret_cast<const std::uint8_t*>(next);
    auto* blended = reinterpret_cast<std::uint8_t*>(out);
    const int bytes = width * 4;
    for (int i = 0; i < bytes; ++i) blended[i] = Blend(from[i], to[i], weight);
}

// `colours` each written `factor` times in a row to `out`, which has room for 3 pixels more:
// for a factor up to 4 a single store of four pixels per colour, the next one overwriting
// what goes beyond. A factor from 1 to kMostUnrolledRepeat.
void Spread(const std::uint32_t* colours, int count, int factor, std::uint32_t* out) {
    if (factor > 4) {
        RepeatEach([colours](int x) { return colours[x]; }, count, factor, out);
        return;
    }
    for (int x = 0; x < count; ++x) {
        const std::uint32_t four[4] = {colours[x], colours[x], colours[x], colours[x]};
        std::memcpy(out, four, sizeof four);
        out += factor;
    }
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
// Every window row is made in a buffer and copied to the target whole: the target is shared
// memory that the display server has just read, where building rows in place took a sixth longer.
template <typename Fetch>
PicturePainter::WindowRows PicturePainter::PaintSharp(const Fetch& fetch, int sourceWidth, int sourceHeight,
                                                      PixelRows<std::uint32_t> target, int firstRow, int lastRow) {
    const std::vector<Span>& rows = rows_.For(sourceHeight, target.height);
    int start = 0;
    for (int y = 0; y < firstRow; ++y) {
        const Span span = rows[static_cast<std::size_t>(y)];
        start += span.count + (span.nextWeight != 0 ? 1 : 0);
    }
    std::uint32_t* const first = target.data + static_cast<std::ptrdiff_t>(start) * target.pitch;
    // A whole multiple of the width: every column span is the same, with nothing to blend.
    const int wholeRepeat = target.width % sourceWidth == 0 ? target.width / sourceWidth : 0;
    const std::uint32_t* const end =
        wholeRepeat >= 1 && wholeRepeat <= kMostUnrolledRepeat
            ? PaintWholeColumns(fetch, sourceWidth, wholeRepeat, rows, first, target.pitch, firstRow, lastRow)
            : PaintMixedColumns(fetch, sourceWidth, target.width, rows, first, target.pitch, firstRow, lastRow);
    return {start, static_cast<int>((end - first) / target.pitch)};
}

// Each row is its source colours repeated, so a row shared with the one above is their colours
// mixed, then repeated: a `wholeRepeat`th of the mixing the window row would take.
// Returns where the rows painted end.
template <typename Fetch>
std::uint32_t* PicturePainter::PaintWholeColumns(const Fetch& fetch, int sourceWidth, int wholeRepeat,
                                                 const std::vector<Span>& rows, std::uint32_t* out, int pitchPixels,
                                                 int firstRow, int lastRow) {
    const auto sourceCount = static_cast<std::size_t>(sourceWidth);
    const auto windowCount = sourceCount * static_cast<std::size_t>(wholeRepeat);
    // Two rows of source colours, one mixed, and the window row with room for Spread's overhang.
    rowBuffers_.resize(sourceCount * 3 + windowCount + 3);
    std::uint32_t* const colourRows[2] = {rowBuffers_.data(), rowBuffers_.data() + sourceCount};
    std::uint32_t* const mixed = rowBuffers_.data() + 2 * sourceCount;
    std::uint32_t* const windowRow = rowBuffers_.data() + 3 * sourceCount;
    const std::size_t rowBytes = windowCount * sizeof(std::uint32_t);
    for (int y = firstRow; y <= lastRow; ++y) {
        std::uint32_t* const colours = colourRows[y & 1];
        for (int x = 0; x < sourceWidth; ++x) colours[x] = fetch(x, y);
        const Span above = y > firstRow ? rows[static_cast<std::size_t>(y - 1)] : Span{};
        if (above.nextWeight != 0) {
            BlendRows(colourRows[(y - 1) & 1], colours, above.nextWeight, sourceWidth, mixed);
            Spread(mixed, sourceWidth, wholeRepeat, windowRow);
            std::memcpy(out, windowRow, rowBytes);
            out += pitchPixels;
        }
        const int count = rows[static_cast<std::size_t>(y)].count;
        if (count == 0) continue;
        Spread(colours, sourceWidth, wholeRepeat, windowRow);
        for (int repeat = 0; repeat < count; ++repeat) {
            std::memcpy(out, windowRow, rowBytes);
            out += pitchPixels;
        }
    }
    return out;
}

// Each source pixel spread over its column span, with the window pixel it shares with the next;
// a row shared with the one above mixed from the two. Returns where the rows painted end.
template <typename Fetch>
std::uint32_t* PicturePainter::PaintMixedColumns(const Fetch& fetch, int sourceWidth, int width,
                                                 const std::vector<Span>& rows, std::uint32_t* out, int pitchPixels,
                                                 int firstRow, int lastRow) {
    const std::vector<Span>& columns = columns_.For(sourceWidth, width);
    // Each row buffer has slack for what a span's unrolled writes spill over.
    const int bufferWidth = width + kMostRepeats + 1;
    rowBuffers_.resize(static_cast<std::size_t>(bufferWidth) * 3);
    std::uint32_t* const scaledRows[2] = {rowBuffers_.data(), rowBuffers_.data() + bufferWidth};
    std::uint32_t* const mixed = rowBuffers_.data() + 2 * bufferWidth;
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = firstRow; y <= lastRow; ++y) {
        std::uint32_t* const scaled = scaledRows[y & 1];
        std::uint32_t* pixel = scaled;
        for (int x = 0; x < sourceWidth; ++x) {
            const std::uint32_t colour = fetch(x, y);
            const Span span = columns[static_cast<std::size_t>(x)];
            // Always the most a span can hold, then on by its own count: no branch to guess
            // wrong, and the buffer's slack takes what spills over.
            for (int repeat = 0; repeat < kMostRepeats; ++repeat) pixel[repeat] = colour;
            if (span.count > kMostRepeats) std::fill_n(pixel, span.count, colour);
            pixel += span.count;
            *pixel = BlendPixel(colour, fetch(std::min(x + 1, sourceWidth - 1), y), span.nextWeight);
            pixel += span.nextWeight != 0 ? 1 : 0;
        }
        const Span above = y > firstRow ? rows[static_cast<std::size_t>(y - 1)] : Span{};
        if (above.nextWeight != 0) {
            BlendRows(scaledRows[(y - 1) & 1], scaled, above.nextWeight, width, mixed);
            std::memcpy(out, mixed, rowBytes);
            out += pitchPixels;
        }
        for (int repeat = 0; repeat < rows[static_cast<std::size_t>(y)].count; ++repeat) {
            std::memcpy(out, scaled, rowBytes);
            out += pitchPixels;
        }
    }
    return out;
}

ColorTable PicturePainter::PaletteOf(const Frame& frame) const {
    return colors_ != nullptr ? *colors_ : XrgbPalette(frame);
}

void PicturePainter::Paint(const Frame& frame, bool sharp, int width, int height, std::uint32_t* target,
                           int pitchPixels) {
    const int sourceWidth = RenderedWidth(frame.screen);
    const int sourceHeight = RenderedHeight(frame.screen);
    if (width <= 0 || height <= 0) return;
    const PixelRows<std::uint32_t> window{target, width, height, pitchPixels};
    const bool coverage = sharp && width >= sourceWidth && height >= sourceHeight;
    if (coverage && frame.screen == Screen::Graphics) {
        const ColorTable palette = PaletteOf(frame);
        const std::uint8_t* indices = frame.videoMemory.data();
        PaintSharp([&](int x, int y) { return palette[indices[y * sourceWidth + x]]; }, sourceWidth, sourceHeight,
                   window, 0, sourceHeight - 1);
        return;
    }
    RenderFrameXrgb(frame, PaletteOf(frame), rendered_);
    if (coverage) {
        const std::uint32_t* pixels = rendered_.data();
        PaintSharp([&](int x, int y) { return pixels[y * sourceWidth + x]; }, sourceWidth, sourceHeight, window, 0,
                   sourceHeight - 1);
    } else {
        ScaleNearest({rendered_.data(), sourceWidth, sourceHeight, sourceWidth}, window);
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
    const ColorTable palette = PaletteOf(frame);
    const std::uint8_t* indices = frame.videoMemory.data();
    return PaintSharp([&](int x, int y) { return palette[indices[y * sourceWidth + x]]; }, sourceWidth, sourceHeight,
                      {target, width, height, pitchPixels}, first, last);
}

}  // namespace zavro
