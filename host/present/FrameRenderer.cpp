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

// A text colour 0..15 is shown through these DAC entries.
constexpr std::array<int, 16> kTextColorEntries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The ninth pixel column of a cell repeats the eighth for the line-drawing characters, so
// their lines join up, and is blank for everything else.
bool NinthColumnRepeats(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// Each cell line is a nine-bit pattern, its leftmost column in bit 8, drawn `kCellScale`
// pixels per column; a fixed scale lets the compiler unroll the line.
template <int kCellScale>
void RenderTextCells(const Frame& frame, const ColorTable& palette, std::uint32_t* out) {
    constexpr int kColumns = 80 / kCellScale;
    const std::uint32_t background = palette[0];
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const std::size_t cell = static_cast<std::size_t>((row * kTextMemoryColumns + column) * 2);
            const std::uint8_t code = frame.textCells[cell];
            const std::uint8_t attribute = frame.textCells[cell + 1];
            const std::uint32_t foreground = palette[static_cast<std::size_t>(kTextColorEntries[attribute & 15])];
            const bool repeats = NinthColumnRepeats(code);
            std::uint32_t* line = out + row * kCellHeight * kTextWidthPixels + column * kCellWidth * kCellScale;
            for (int y = 0; y < kCellHeight; ++y, line += kTextWidthPixels) {
                const unsigned bits = Font8x16[static_cast<std::size_t>(code * kCellHeight + y)];
                const unsigned pattern = (bits << 1) | (repeats ? bits & 1 : 0);
                for (int x = 0; x < kCellWidth * kCellScale; ++x) {
                    line[x] = ((pattern >> (kCellWidth - 1 - x / kCellScale)) & 1) != 0 ? foreground : background;
                }
            }
        }
    }
}

void RenderText(const Frame& frame, const ColorTable& palette, std::uint32_t* out) {
    if (frame.screen == Screen::Text80) {
        RenderTextCells<1>(frame, palette, out);
    } else {
        RenderTextCells<2>(frame, palette, out);  // 40-column cells are twice as wide
    }
}

}  // namespace

ColorTable XrgbPalette(const Frame& frame) {
    ColorTable palette{};
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        palette[entry] = (std::uint32_t{ExpandComponent(frame.dac[entry * 3])} << 16) |
                         (std::uint32_t{ExpandComponent(frame.dac[entry * 3 + 1])} << 8) |
                         std::uint32_t{ExpandComponent(frame.dac[entry * 3 + 2])};
    }
    return palette;
}

int RenderedWidth(Screen screen) { return screen == Screen::Graphics ? 320 : kTextWidthPixels; }
int RenderedHeight(Screen screen) { return screen == Screen::Graphics ? 200 : kTextHeightPixels; }

void RenderFrameXrgb(const Frame& frame, std::vector<std::uint32_t>& pixels) {
    const auto palette = XrgbPalette(frame);
    pixels.resize(static_cast<std::size_t>(RenderedWidth(frame.screen) * RenderedHeight(frame.screen)));
    if (frame.screen == Screen::Graphics) {
        LookUpColors(std::span(frame.videoMemory).first(pixels.size()), palette, pixels.data());
    } else {
        RenderText(frame, palette, pixels.data());
    }
}

void RenderFrame(const Frame& frame, RgbImage& image) {
    thread_local std::vector<std::uint32_t> xrgb;
    RenderFrameXrgb(frame, xrgb);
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
