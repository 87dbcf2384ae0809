// A title card, then a view of the Mandelbrot set computed in integer arithmetic and drawn
// as it is computed, its colours rotated through the palette, and a white flash to end.

#include <array>
#include <cstdint>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"

namespace zavro {
namespace {

constexpr std::array<Highlight, 4> kHighlights = {{
    {16, 0, 60, 0, 100},
    {146, 60, 60, 60, 100},
    {219, 63, 63, 63, 100},
    {128, 63, 0, 0, 900},
}};

// The point (zr, zi) stands for zr / 500 + i zi / 500: columns 0..319 cover real parts
// -1.6 to -0.962, rows 0..100 imaginary parts -0.198 to 0.002; 1000000 is |z| = 2.
constexpr std::int32_t kColumnOrigin = 800;
constexpr std::int32_t kRowOrigin = 99;
constexpr std::int32_t kScale = 500;
constexpr std::int32_t kEscapeSquare = 1000000;
constexpr int kMaxIterations = 100;
constexpr int kLastComputedRow = 100;
// Row 200 - k mirrors row k; for row 0 that lands just past the visible bytes.
constexpr std::int32_t kMirrorBase = 64000;

constexpr int kCycleFirst = 1;
constexpr int kCycleLast = 255;
constexpr int kCycleSteps = 600;

// The pixel value of a point: twice the number of the pass in which it escapes, 202 for a
// point that never does.
int FractalValue(int column, int row) {
    const std::int32_t x0 = column - kColumnOrigin;
    const std::int32_t y0 = row - kRowOrigin;
    std::int32_t zr = x0;
    std::int32_t zi = y0;
    int n = 1;
    for (; n <= kMaxIterations; ++n) {
        const std::int32_t zr2 = zr * zr;
        const std::int32_t zi2 = zi * zi;
        if (zr2 + zi2 >= kEscapeSquare) break;
        // Both divisions truncate toward zero, as the picture depends on.
        zi = (zr * zi) / (kScale / 2) + y0;
        zr = (zr2 - zi2) / kScale + x0;
    }
    return (2 * n) & 0xFF;
}

}  // namespace

void DrawFractal() {
    for (int row = 0; row <= kLastComputedRow; ++row) {
        for (int column = 0; column < kScreenWidth; ++column) {
            const int value = FractalValue(column, row);
            WriteVideoByte(kScreenWidth * row + column, value);
            WriteVideoByte(kMirrorBase - kScreenWidth * row + column, value);
        }
    }
}

void FractalScene() {
    BlackOutDac();
    LoadScreenImage("ZAVRO.015");
    BringUpAll(kHighlights);
    ReadPalette();
    FadePalette(FadeOutToBlack);
    ClearScreen();

    SetRampPalette();
    ReadPalette();
    DrawFractal();
    for (int step = 0; step < kCycleSteps; ++step) CyclePalette(kCycleFirst, kCycleLast);

    FadePalette(FadeOutToWhite);
    ClearScreen();
    FadePalette(FadeInFromWhite);
}

}  // namespace zavro
