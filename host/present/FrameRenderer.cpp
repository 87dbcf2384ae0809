#include "host/present/FrameRenderer.h"

#include <array>
#include <span>

#include "port/BiosTables.h"

namespace zavro {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidthPixels = 80 * kCellWidth;
constexpr int kTextHeightPixels = kTextRows * kCellHeight;

// Text is drawn in two DAC entries a cell: entry 0 behind, and for the foreground the entry
// that shows the cell's colour 0..15.
constexpr std::uint8_t kTextBackgroundEntry = 0;
constexpr std::array<std::uint8_t, 16> kTextColorEntries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

std::uint8_t ForegroundEntry(std::uint8_t attribute) { return kTextColorEntries[attribute & 15]; }

// How many pixels wide one column of a cell is drawn: 40-column cells are twice as wide.
int CellScale(Screen screen) { return screen == Screen::Text80 ? 1 : 2; }

// Where a cell's character lies in the text cells; its colour follows it.
std::size_t CellOffset(int row, int column) {
    return static_cast<std::size_t>((row * kTextMemoryColumns + column) * 2);
}

// The ninth pixel column of a cell repeats the eighth for the line-drawing characters, so
// their lines join up, and is blank for everything else.
bool NinthColumnRepeats(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// Line `y` of a cell showing `code` as a nine-bit pattern, its leftmost column in bit 8.
unsigned CellLinePattern(std::uint8_t code, int y) {
    const unsigned bits = Font8x16[static_cast<std::size_t>(code * kCellHeight + y)];
    return (bits << 1) | (NinthColumnRepeats(code) ? bits & 1 : 0);
}

bool PatternLit(unsigned pattern, int column) { return ((pattern >> (kCellWidth - 1 - column)) & 1) != 0; }

// Each cell line is drawn `kCellScale` pixels per column; a fixed scale lets the compiler
// unroll the line.
template <int kCellScale>
void RenderTextCells(const Frame& frame, const ColorTable& palette, std::uint32_t* out) {
    constexpr int kColumns = 80 / kCellScale;
    const std::uint32_t background = palette[kTextBackgroundEntry];
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const std::size_t cell = CellOffset(row, column);
            const std::uint8_t code = frame.textCells[cell];
            const std::uint32_t foreground = palette[ForegroundEntry(frame.textCells[cell + 1])];
            std::uint32_t* line = out + row * kCellHeight * kTextWidthPixels + column * kCellWidth * kCellScale;
            for (int y = 0; y < kCellHeight; ++y, line += kTextWidthPixels) {
                const unsigned pattern = CellLinePattern(code, y);
                for (int x = 0; x < kCellWidth * kCellScale; ++x) {
                    line[x] = PatternLit(pattern, x / kCellScale) ? foreground : background;
                }
            }
        }
    }
}

void RenderText(const Frame& frame, const ColorTable& palette, std::uint32_t* out) {
    if (frame.screen == Screen::Text80) {
        RenderTextCells<1>(frame, palette, out);
    } else {
        RenderTextCells<2>(frame, palette, out);
    }
}

void RenderXrgb(const Frame& frame, const ColorTable& palette, std::vector<std::uint32_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(RenderedWidth(frame.screen) * RenderedHeight(frame.screen)));
    if (frame.screen == Screen::Graphics) {
        LookUpColors(std::span(frame.videoMemory).first(pixels.size()), palette, pixels.data());
    } else {
        RenderText(frame, palette, pixels.data());
    }
}

}  // namespace

ColorTable XrgbPalette(const std::array<std::uint8_t, kDacSize>& dac) {
    ColorTable palette{};
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        palette[entry] = (std::uint32_t{ExpandComponent(dac[entry * 3])} << 16) |
                         (std::uint32_t{ExpandComponent(dac[entry * 3 + 1])} << 8) |
                         std::uint32_t{ExpandComponent(dac[entry * 3 + 2])};
    }
    return palette;
}

int RenderedWidth(Screen screen) { return screen == Screen::Graphics ? 320 : kTextWidthPixels; }
int RenderedHeight(Screen screen) { return screen == Screen::Graphics ? 200 : kTextHeightPixels; }

std::optional<std::uint8_t> DacEntryAt(const Frame& frame, int x, int y) {
    const int width = RenderedWidth(frame.screen);
    if (x < 0 || y < 0 || x >= width || y >= RenderedHeight(frame.screen)) return std::nullopt;
    if (frame.screen == Screen::Graphics) return frame.videoMemory[static_cast<std::size_t>(y * width + x)];
    const int cellScale = CellScale(frame.screen);
    const std::size_t cell = CellOffset(y / kCellHeight, x / (kCellWidth * cellScale));
    const unsigned pattern = CellLinePattern(frame.textCells[cell], y % kCellHeight);
    return PatternLit(pattern, x % (kCellWidth * cellScale) / cellScale) ? ForegroundEntry(frame.textCells[cell + 1])
                                                                         : kTextBackgroundEntry;
}

void RenderFrameXrgb(const Frame& frame, std::vector<std::uint32_t>& pixels) {
    RenderXrgb(frame, XrgbPalette(frame), pixels);
}

void RenderFrameXrgb(const Frame& frame, const ColorTable& palette, std::vector<std::uint32_t>& pixels) {
    RenderXrgb(frame, palette, pixels);
}

void RenderFrame(const Frame& frame, RgbImage& image) { RenderFrame(frame, XrgbPalette(frame), image); }

void RenderFrame(const Frame& frame, const ColorTable& palette, RgbImage& image) {
    thread_local std::vector<std::uint32_t> xrgb;
    RenderXrgb(frame, palette, xrgb);
    image.width = RenderedWidth(frame.screen);
    image.height = RenderedHeight(frame.screen);
    image.pixels.resize(xrgb.size() * 3);
    auto out = image.pixels.begin();
    for (const std::uint32_t pixel : xrgb) {
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
    }
}

}  // namespace zavro
