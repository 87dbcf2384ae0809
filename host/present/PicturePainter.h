#pragma once

// Paints a frame's picture straight into the window's pixels at any size: the palette lookup,
// the whole-factor repeats and the linear step for the rest done in one pass, so each window
// pixel is written once and no full-size picture is made on the way.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/present/PaletteLookup.h"
#include "host/present/PixelRows.h"
#include "port/Frame.h"

namespace zavro {

class PicturePainter {
public:
    // Paints every entry i in colors[i] in place of what the frame's DAC holds, until called
    // again; null for the DAC's colours. `colors` must outlive its use.
    void UseColors(const ColorTable* colors) { colors_ = colors; }

    // Paints into `width` x `height` 32-bit 0x00RRGGBB pixels from `target`, `pitchPixels` apart
    // row to row. Sharp: each source pixel covers its share of the target exactly; a window pixel
    // that two source pixels share gets their colours in proportion (at most one per edge). A
    // target smaller than the picture, or not sharp: nearest source pixel.
    void Paint(const Frame& frame, bool sharp, int width, int height, std::uint32_t* target, int pitchPixels);

    // The window rows [first, first + count).
    struct WindowRows {
        int first = 0;
        int count = 0;
    };
    // Paints sharp only the window rows that graphics rows `firstRow` to `lastRow` of `frame`
    // reach, into a target that holds, at the same size, a frame whose other rows looked the
    // same, and returns them. Returns nothing, having painted nothing, for a frame that
    // Paint would not paint sharp from graphics rows: text, or a target smaller than the picture.
    std::optional<WindowRows> PaintRows(const Frame& frame, int width, int height, std::uint32_t* target,
                                        int pitchPixels, int firstRow, int lastRow);

private:
    // How one source pixel lands on the target along one direction: `count` window pixels of its
    // own colour, then, when `nextWeight` is not 0, one it shares with the next source pixel,
    // which gets `nextWeight` / 256 of it.
    struct Span {
        std::uint16_t count = 0;
        std::uint8_t nextWeight = 0;
    };
    struct Spans {
        int sourceSize = 0;
        int targetSize = 0;
        std::vector<Span> spans;
        const std::vector<Span>& For(int source, int target);
    };

    template <typename Fetch>
    WindowRows PaintSharp(const Fetch& fetch, int sourceWidth, int sourceHeight, PixelRows<std::uint32_t> target,
                          int firstRow, int lastRow);
    template <typename Fetch>
    std::uint32_t* PaintWholeColumns(const Fetch& fetch, int sourceWidth, int wholeRepeat,
                                     const std::vector<Span>& rows, std::uint32_t* out, int pitchPixels, int firstRow,
                                     int lastRow);
    template <typename Fetch>
    std::uint32_t* PaintMixedColumns(const Fetch& fetch, int sourceWidth, int width, const std::vector<Span>& rows,
                                     std::uint32_t* out, int pitchPixels, int firstRow, int lastRow);

    ColorTable PaletteOf(const Frame& frame) const;

    const ColorTable* colors_ = nullptr;
    Spans columns_;
    Spans rows_;
    std::vector<std::uint32_t> rowBuffers_;
    std::vector<std::uint32_t> rendered_;
};

}  // namespace zavro
