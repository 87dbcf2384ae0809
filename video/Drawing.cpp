/*
 * Drawing services that write the machine's video memory directly, 320 bytes per row, and report
 * each change to the display so hosts and key polls see it. Every routine but WriteVideoByte first
 * demands the graphics screen. Coordinates off the screen are dropped or clipped rather than
 * reported.
 */
#include "video/Drawing.h"

#include <algorithm>
#include <vector>

#include "video/Display.h"
#include "video/Machine.h"

namespace zavro {
namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

std::uint8_t& PixelAt(int x, int y) {
    // No range check here: every caller passes on-screen coordinates, so the index stays below
    // 64000.
    return TheMachine().VideoMemory[static_cast<std::size_t>(y * kScreenWidth + x)];
}

}  // namespace

void SetPixel(int x, int y, int color) {
    RequireGraphicsScreen();
    // The screen check comes first, so an off-screen pixel on a text screen is still fatal.
    if (!OnScreen(x, y)) return;
    PixelAt(x, y) = static_cast<std::uint8_t>(color & 0xFF);
    NoteVideoMemoryChange();
}

int GetPixel(int x, int y) {
    RequireGraphicsScreen();
    return OnScreen(x, y) ? PixelAt(x, y) : -1;
}

void WriteVideoByte(std::int32_t offset, int value) {
    // Masking wraps any offset into the 64 KiB buffer, so -1 becomes 65535, and it also reaches
    // the never-shown bytes from 64000 on.
    TheMachine().VideoMemory[static_cast<std::size_t>(offset & 0xFFFF)] = static_cast<std::uint8_t>(value & 0xFF);
    NoteVideoMemoryChange();
}

void FillBox(int x1, int y1, int x2, int y2, int color) {
    RequireGraphicsScreen();
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    // Clamping crosses the bounds only when the box lies wholly off one edge: x1 = x2 = 400 gives
    // left 400 and right 319, and then nothing is drawn or noted.
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) {
        std::fill(&PixelAt(left, y), &PixelAt(right, y) + 1, static_cast<std::uint8_t>(color & 0xFF));
    }
    NoteVideoMemoryChange();
}

void FloodFill(int x, int y, int paint, int border) {
    RequireGraphicsScreen();
    if (!OnScreen(x, y)) return;
    const auto borderColor = static_cast<std::uint8_t>(border & 0xFF);
    const auto paintColor = static_cast<std::uint8_t>(paint & 0xFF);
    // Starting on the border colour paints nothing and notes no change.
    if (PixelAt(x, y) == borderColor) return;

    // Span by span: fill the run of a row around a seed, then seed the rows above and
    // below wherever a run of fillable pixels touches it. `visited` keeps a paint colour
    // that differs from the border from being filled again and again.
    std::vector<bool> visited(kVisibleBytes, false);
    std::vector<std::pair<int, int>> seeds{{x, y}};
    auto fillable = [&](int px, int py) {
        return !visited[static_cast<std::size_t>(py * kScreenWidth + px)] && PixelAt(px, py) != borderColor;
    };
    while (!seeds.empty()) {
        const auto [seedX, seedY] = seeds.back();
        seeds.pop_back();
        if (!fillable(seedX, seedY)) continue;
        int left = seedX;
        while (left > 0 && fillable(left - 1, seedY)) --left;
        int right = seedX;
        while (right < kScreenWidth - 1 && fillable(right + 1, seedY)) ++right;
        for (int px = left; px <= right; ++px) {
            visited[static_cast<std::size_t>(seedY * kScreenWidth + px)] = true;
            PixelAt(px, seedY) = paintColor;
        }
        for (const int row : {seedY - 1, seedY + 1}) {
            if (row < 0 || row >= kScreenHeight) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = fillable(px, row);
                // Only the first pixel of each fillable run is seeded; when that seed is popped,
                // its left and right scans widen the run past this span.
                if (open && !inRun) seeds.emplace_back(px, row);
                inRun = open;
            }
        }
    }
    // One change is noted for the whole fill, however many spans it painted.
    NoteVideoMemoryChange();
}

}  // namespace zavro
