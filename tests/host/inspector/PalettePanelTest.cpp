// The inspector's panel, read back pixel by pixel: the swatches show the DAC, the entries the
// last retrace changed carry a mark, the entry under the pointer is outlined and told in
// numbers, and the strip shows each kept retrace's DAC, the newest at the right.

#include "host/inspector/PalettePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/inspector/PanelPainting.h"
#include "host/present/FrameRenderer.h"
#include "port/BiosTables.h"
#include "tests/DirectorFrames.h"

namespace zavro {
namespace {

using testing::ChannelDistance;

using testing::PackedPixelAt;

// Each entry takes three consecutive DAC bytes, red, green, blue, so entry 17 starts at byte 51;
// the expanded components are packed with red in the high byte and blue in the low.
std::uint32_t Expanded(const DacColors& dac, int entry) {
    const auto at = static_cast<std::size_t>(entry * 3);
    return std::uint32_t{ExpandComponent(dac[at])} << 16 | std::uint32_t{ExpandComponent(dac[at + 1])} << 8 |
           ExpandComponent(dac[at + 2]);
}

// A one-pixel rect at the middle, rounded down: x 10 and width 4 give x 12.
PictureRect Centre(const PictureRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2, 1, 1}; }

// The tests take the panel's top-left pixel as its background colour.
std::uint32_t Background(const RgbImage& panel) { return PackedPixelAt(panel, 0, 0); }

// The characters of the 8 x 8 font drawn at `scale` from (x, y) on, up to `count`, each font
// pixel a solid block in one colour on the background; '?' for anything else. Trailing blanks
// are dropped.
std::string ReadText(const RgbImage& panel, int x, int y, int scale, int count) {
    const std::uint32_t background = Background(panel);
    std::string text;
    for (int character = 0; character < count; ++character) {
        std::array<std::uint8_t, kGlyphSize> rows{};
        bool solid = true;
        for (int line = 0; line < kGlyphSize; ++line) {
            for (int column = 0; column < kGlyphSize; ++column) {
                // Font column k of character c starts at x + (c * 8 + k) * scale; at scale 2 the
                // third character's first column is x + 32.
                const int left = x + (character * kGlyphSize + column) * scale;
                const int top = y + line * scale;
                const std::uint32_t pixel = PackedPixelAt(panel, left, top);
                // Every pixel of the scale-by-scale block must equal its top-left one; a mixed
                // block clears solid and the character reads '?'.
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx)
                        solid = solid && PackedPixelAt(panel, left + dx, top + dy) == pixel;
                }
                // A font pixel counts as lit when it differs from the background, column 0 being
                // bit 7.
                if (pixel != background)
                    rows[static_cast<std::size_t>(line)] |= static_cast<std::uint8_t>(0x80 >> column);
            }
        }
        char read = '?';
        // Only printable codes 32 to 126 are tried, the glyph for code c starting at c *
        // kGlyphSize in Font8x8.
        for (int code = 32; code < 127 && solid; ++code) {
            if (std::equal(rows.begin(), rows.end(), Font8x8.begin() + code * kGlyphSize)) {
                read = static_cast<char>(code);
                break;
            }
        }
        text += read;
    }
    // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // the empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// At scales 1 to 3 the panel takes the layout's size, and each of the 256 swatches shows its
// entry's expanded colour both at its centre and at its bottom-right pixel, so it is filled to the
// edge.
TEST(PalettePanel, SwatchesShowTheDacAtEveryScale) {
    const auto frame = testing::NoisyFrame(Screen::Graphics, 3);
    DacHistory history(210);
    history.Push(frame->dac);
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        RgbImage panel;
        DrawPalettePanel(*frame, history, std::nullopt, scale, panel);
        const PanelLayout layout = LayOutPanel(scale, history.Capacity());
        ASSERT_EQ(panel.width, layout.width);
        ASSERT_EQ(panel.height, layout.height);
        for (int entry = 0; entry < 256; ++entry) {
            const PictureRect swatch = Swatch(layout, entry);
            const std::uint32_t expected = Expanded(frame->dac, entry);
            EXPECT_EQ(PackedPixelAt(panel, Centre(swatch).x, Centre(swatch).y), expected) << "entry " << entry;
            EXPECT_EQ(PackedPixelAt(panel, swatch.x + swatch.width - 1, swatch.y + swatch.height - 1), expected)
                << "entry " << entry;
        }
    }
}

// Two pushes give the history a previous DAC to compare with, and only entries 5 and 200 differ
// between them; a changed swatch's top-left corner must stand at least 128 from its centre, an
// unchanged one must match it.
TEST(PalettePanel, MarksTheEntriesTheLastRetraceChanged) {
    auto frame = testing::NoisyFrame(Screen::Graphics, 4);
    DacHistory history(210);
    history.Push(frame->dac);
    // One turned light, whose mark must be dark, and one turned dark, whose mark must be light.
    const std::array<std::uint8_t, 3> light = {63, 63, 50};
    const std::array<std::uint8_t, 3> dark = {2, 1, 0};
    // Entry n's three bytes start at n * 3.
    std::copy(light.begin(), light.end(), frame->dac.begin() + 5 * 3);
    std::copy(dark.begin(), dark.end(), frame->dac.begin() + 200 * 3);
    history.Push(frame->dac);

    RgbImage panel;
    DrawPalettePanel(*frame, history, std::nullopt, 2, panel);
    const PanelLayout layout = LayOutPanel(2, history.Capacity());
    for (int entry = 0; entry < 256; ++entry) {
        const PictureRect swatch = Swatch(layout, entry);
        const std::uint32_t corner = PackedPixelAt(panel, swatch.x, swatch.y);
        const std::uint32_t centre = PackedPixelAt(panel, Centre(swatch).x, Centre(swatch).y);
        if (entry == 5 || entry == 200) {
            EXPECT_GE(ChannelDistance(corner, centre), 128) << "entry " << entry << " is not marked clearly";
        } else {
            EXPECT_EQ(corner, centre) << "entry " << entry << " is marked but did not change";
        }
    }
}

// For white, black and two greys at entry 117, the pointer's outline must leave the swatch centre
// its own colour yet differ by at least 128 from both that colour and the background, at either
// the cell's left edge or the swatch's right edge; no other cell may be outlined.
TEST(PalettePanel, OutlinesTheEntryUnderThePointerOnAnySwatch) {
    struct Case {
        const char* what;
        std::array<std::uint8_t, 3> color;
    };
    for (const Case& c : {Case{"white", {63, 63, 63}}, Case{"black", {0, 0, 0}}, Case{"grey", {8, 8, 8}},
                          Case{"mid grey", {32, 32, 32}}}) {
        SCOPED_TRACE(c.what);
        auto frame = testing::NoisyFrame(Screen::Graphics, 6);
        std::copy(c.color.begin(), c.color.end(), frame->dac.begin() + 117 * 3);
        DacHistory history(210);
        history.Push(frame->dac);
        RgbImage panel;
        // A pointer at 10, 20 over entry 117.
        DrawPalettePanel(*frame, history, PointerProbe{10, 20, 117}, 2, panel);
        const PanelLayout layout = LayOutPanel(2, history.Capacity());
        const std::uint32_t background = Background(panel);

        for (int entry = 0; entry < 256; ++entry) {
            const PictureRect cell = GridCell(layout, entry);
            const PictureRect swatch = Swatch(layout, entry);
            // The middle of the cell's left edge, where an outline would lie outside the swatch.
            const std::uint32_t border = PackedPixelAt(panel, cell.x, cell.y + cell.height / 2);
            const std::uint32_t swatchEdge =
                PackedPixelAt(panel, swatch.x + swatch.width - 1, swatch.y + swatch.height / 2);
            if (entry != 117) {
                EXPECT_EQ(border, background) << "entry " << entry << " is outlined";
                continue;
            }
            const std::uint32_t color = Expanded(frame->dac, entry);
            EXPECT_EQ(PackedPixelAt(panel, Centre(swatch).x, Centre(swatch).y), color)
                << "the outline covers the swatch";
            EXPECT_GE(std::max(ChannelDistance(border, color), ChannelDistance(swatchEdge, color)), 128)
                << "the outline does not show on the swatch";
            EXPECT_GE(std::max(ChannelDistance(border, background), ChannelDistance(swatchEdge, background)), 128)
                << "the outline does not show on the background";
        }
    }
}

// Entry 17 holds 63, 21, 0; the four lines give the position, the index in decimal and hex (17 is
// 11 hex), the 6-bit components and their 8-bit expansion 255, 85, 0.
TEST(PalettePanel, TellsThePixelUnderThePointerAndNothingWithoutOne) {
    auto frame = testing::NoisyFrame(Screen::Graphics, 7);
    frame->dac[17 * 3] = 63;
    frame->dac[17 * 3 + 1] = 21;
    frame->dac[17 * 3 + 2] = 0;
    // 70 retraces make the caption "last 1 s", as 210 make "last 3 s".
    DacHistory history(70);
    history.Push(frame->dac);
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const PanelLayout layout = LayOutPanel(scale, history.Capacity());
        // How many glyphs fit across the text area at this scale.
        const int count = layout.text.width / (kGlyphSize * scale);
        RgbImage panel;
        DrawPalettePanel(*frame, history, PointerProbe{123, 45, 17}, scale, panel);
        EXPECT_EQ(ReadText(panel, layout.text.x, TextLineY(layout, 0), scale, count), "x 123 y 45");
        EXPECT_EQ(ReadText(panel, layout.text.x, TextLineY(layout, 1), scale, count), "index 17 (11)");
        EXPECT_EQ(ReadText(panel, layout.text.x, TextLineY(layout, 2), scale, count), "6-bit 63 21 0");
        EXPECT_EQ(ReadText(panel, layout.text.x, TextLineY(layout, 3), scale, count), "8-bit 255 85 0");
        EXPECT_EQ(ReadText(panel, layout.stripCaptionX, layout.captionY, scale, 10), "last 1 s");

        // Drawn again into the same image without a pointer: every pointer line must read empty,
        // so the previous drawing's text must not remain.
        DrawPalettePanel(*frame, history, std::nullopt, scale, panel);
        for (int line = 0; line < kPointerTextLines; ++line) {
            EXPECT_EQ(ReadText(panel, layout.text.x, TextLineY(layout, line), scale, count), "") << "line " << line;
        }
    }
}

// With capacity 5 the strip has five columns, one per kept retrace.
TEST(PalettePanel, StripShowsTheKeptRetracesNewestAtTheRight) {
    constexpr int kScale = 2;
    constexpr int kCapacity = 5;
    const auto frame = testing::NoisyFrame(Screen::Graphics, 9);
    DacHistory history(kCapacity);
    std::vector<DacColors> pushed;
    const PanelLayout layout = LayOutPanel(kScale, kCapacity);
    // Three retraces leave the two oldest columns blank; eight scroll the first three out.
    for (const int pushes : {3, 8}) {
        SCOPED_TRACE(std::to_string(pushes) + " retraces");
        // Pushes carry on from the previous case, so the eight-retrace case adds five to the first
        // three.
        while (static_cast<int>(pushed.size()) < pushes) {
            pushed.push_back(
                testing::NoisyFrame(Screen::Graphics, 100 + static_cast<std::uint32_t>(pushed.size()))->dac);
            history.Push(pushed.back());
        }
        RgbImage panel;
        DrawPalettePanel(*frame, history, std::nullopt, kScale, panel);
        for (int column = 0; column < kCapacity; ++column) {
            // The rightmost column shows the newest push: with 3 pushes columns 0 and 1 give
            // retraces -2 and -1 and must be background; with 8, column 0 shows push 3.
            const int retrace = pushes - kCapacity + column;
            for (int entry = 0; entry < 256; ++entry) {
                const std::uint32_t expected =
                    retrace >= 0 ? Expanded(pushed[static_cast<std::size_t>(retrace)], entry) : Background(panel);
                // Each strip cell is scale by scale pixels, one column a retrace and one row an
                // entry; both its corners are checked.
                const int x = layout.strip.x + column * kScale;
                const int y = layout.strip.y + entry * kScale;
                EXPECT_EQ(PackedPixelAt(panel, x, y), expected) << "column " << column << ", entry " << entry;
                EXPECT_EQ(PackedPixelAt(panel, x + kScale - 1, y + kScale - 1), expected)
                    << "column " << column << ", entry " << entry;
            }
        }
    }
}

}  // namespace
}  // namespace zavro
