/*
 * Paints the palette inspector into an RgbImage made the size LayOutPanel gives: background,
 * captions and hex digits, the grid of swatches in the frame's DAC colours with a corner triangle
 * on entries changed by the last push, the history strip, and, given a pointer, an outlined entry
 * with its text lines. Positions come from the layout, and each size is in units of layout.scale
 * pixels.
 */
#include "host/inspector/PalettePanel.h"

#include <cstdint>
#include <string>

#include "host/inspector/PaletteWords.h"
#include "host/inspector/PanelPainting.h"
#include "host/present/FrameRenderer.h"

namespace zavro {
namespace {

constexpr std::uint32_t kBackground = 0x202020;
constexpr std::uint32_t kCaptionColor = 0x9A9A9A;
constexpr std::uint32_t kTextColor = 0xE8E8E8;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// The changed mark is a triangle in a swatch's top left corner, this many units along each side.
constexpr int kMarkSize = 5;

// Black on a light colour, white on a dark one.
std::uint32_t ContrastTo(std::uint32_t color) {
    // Weighted luma 0..255: pure blue 0x0000FF gives 255 * 114 / 1000 = 29, a white mark; yellow
    // 0xFFFF00 gives 225, a black one.
    const unsigned luma = ((color >> 16 & 0xFF) * 299 + (color >> 8 & 0xFF) * 587 + (color & 0xFF) * 114) / 1000;
    return luma >= 128 ? kBlack : kWhite;
}

void DrawCaptions(const PanelLayout& layout, const DacHistory& history, RgbImage& image) {
    DrawText(image, layout.gridCaptionX, layout.captionY, "DAC", layout.scale, kCaptionColor);
    DrawText(image, layout.stripCaptionX, layout.captionY, HistoryCaption(history.Capacity()), layout.scale,
             kCaptionColor);
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    // Each hex digit labels both a column and a row.
    for (int i = 0; i < kGridSide; ++i) {
        const std::string digit(1, kHexDigits[i]);
        DrawText(image, ColumnDigitX(layout, i), layout.columnDigitsY, digit, layout.scale, kCaptionColor);
        DrawText(image, layout.rowDigitsX, RowDigitY(layout, i), digit, layout.scale, kCaptionColor);
    }
}

void DrawSwatches(const PanelLayout& layout, const Frame& frame, const std::bitset<256>& changed, RgbImage& image) {
    const ColorTable colors = XrgbPalette(frame);
    for (int entry = 0; entry < kGridSide * kGridSide; ++entry) {
        const PictureRect swatch = Swatch(layout, entry);
        const std::uint32_t color = colors[static_cast<std::size_t>(entry)];
        FillRect(image, swatch, color);
        if (!changed[static_cast<std::size_t>(entry)]) continue;
        const std::uint32_t mark = ContrastTo(color);
        // Row r is kMarkSize - r units wide from the left edge: 5, 4, 3, 2, 1 units down the
        // swatch.
        for (int row = 0; row < kMarkSize; ++row) {
            FillRect(image, {swatch.x, swatch.y + row * layout.scale, (kMarkSize - row) * layout.scale, layout.scale},
                     mark);
        }
    }
}

// White round the cell and black just inside it: one of the two stands out from any swatch
// and from the background.
void OutlineEntry(const PanelLayout& layout, int entry, RgbImage& image) {
    OutlineRect(image, GridCell(layout, entry), layout.scale, kWhite);
    OutlineRect(image, Swatch(layout, entry), layout.scale, kBlack);
}

void DrawPointerText(const PanelLayout& layout, const Frame& frame, const PointerProbe& pointer, RgbImage& image) {
    const auto lines = ProbeLines(frame, pointer);
    // Fails to compile if ProbeLines and the layout disagree on the number of lines.
    static_assert(std::tuple_size_v<decltype(lines)> == kPointerTextLines);
    for (int line = 0; line < kPointerTextLines; ++line) {
        DrawText(image, layout.text.x, TextLineY(layout, line), lines[line], layout.scale, kTextColor);
    }
}

// Newest retrace in the rightmost column; columns older than the history reaches stay blank.
void DrawStrip(const PanelLayout& layout, const DacHistory& history, RgbImage& image) {
    const int columns = static_cast<int>(history.Capacity());
    for (std::size_t age = 0; age < history.Size(); ++age) {
        const ColorTable colors = XrgbPalette(history.Back(age));
        // With capacity 64, age 0 goes to column 63 and age 63 to column 0; each column is one
        // unit wide, with one unit per entry going down.
        const int x = layout.strip.x + (columns - 1 - static_cast<int>(age)) * layout.scale;
        for (int entry = 0; entry < kGridSide * kGridSide; ++entry) {
            FillRect(image, {x, layout.strip.y + entry * layout.scale, layout.scale, layout.scale},
                     colors[static_cast<std::size_t>(entry)]);
        }
    }
}

}  // namespace

void DrawPalettePanel(const Frame& frame, const DacHistory& history, const std::optional<PointerProbe>& pointer,
                      int scale, RgbImage& image) {
    // The strip's width, and with it the image's, follows the history's capacity.
    const PanelLayout layout = LayOutPanel(scale, history.Capacity());
    image.width = layout.width;
    image.height = layout.height;
    // Three bytes per pixel.
    image.pixels.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) * 3);
    // The whole image is cleared on every call, since it may hold an earlier drawing of another
    // size.
    FillRect(image, {0, 0, layout.width, layout.height}, kBackground);
    DrawCaptions(layout, history, image);
    // Changed() compares the last two pushes, so the marks match the swatches only when `frame` is
    // the newest DAC pushed.
    DrawSwatches(layout, frame, history.Changed(), image);
    DrawStrip(layout, history, image);
    if (pointer) {
        OutlineEntry(layout, pointer->entry, image);
        DrawPointerText(layout, frame, *pointer, image);
    }
}

}  // namespace zavro
