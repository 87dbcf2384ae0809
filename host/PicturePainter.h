#pragma once

// Paints a frame's picture straight into the window's pixels at any size: the palette lookup,
// the whole-factor repeats and the linear step for the rest done in one pass, so each window
// pixel is written once and no full-size picture is made on the way.

#include <array>
#include <cstdint>
#include <vector>

#include "port/Frame.h"

namespace zavro {

class PicturePainter {
public:
    // Paints into `width` x `height` 32-bit 0x00RRGGBB pixels from `target`, `pitchPixels` apart
    // row to row. Sharp: exactly what ScaleSharp makes of the rendered picture, the taps of
    // SharpTaps blended the same way. A target smaller than the picture, or not sharp: nearest
    // source pixel.
    void Paint(const Frame& frame, bool sharp, int width, int height, std::uint32_t* target, int pitchPixels);

private:
    // How one source pixel lands on the target along one direction, read off SharpTaps: `count`
    // window pixels of its own colour, then `mixed` it shares with the next source pixel, which
    // gets `nextWeights[i]` / 256 of the i-th. The linear step moves more than half a block
    // pixel per window pixel, as the whole factor is the largest that fits, so at most two
    // window pixels fall between two blocks.
    struct Span {
        std::uint16_t count = 0;
        std::uint8_t mixed = 0;
        std::array<std::uint8_t, 2> nextWeights{};
    };
    struct Spans {
        int sourceSize = 0;
        int targetSize = 0;
        std::vector<Span> spans;
        // The spans' `nextWeights[i]` repeated for each byte of a 32-bit pixel, so a row's
        // shared pixels are mixed in one loop over bytes.
        std::array<std::vector<std::uint8_t>, 2> byteWeights;
        // The most shared pixels of any span.
        int mostMixed = 0;
        const std::vector<Span>& For(int source, int target);
    };

    template <typename Fetch>
    void PaintSharp(const Fetch& fetch, int sourceWidth, int sourceHeight, int width, int height, std::uint32_t* target,
                    int pitchPixels);

    Spans columns_;
    Spans rows_;
    std::vector<std::uint32_t> rowBuffers_;
    // One source row's colours, then what each shares with the next source pixel, twice.
    std::vector<std::uint32_t> rowMixes_;
    std::vector<std::uint32_t> rendered_;
};

}  // namespace zavro
