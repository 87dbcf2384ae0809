/*
 * Checks ChangedPictureRows, which compares two frames and reports the first and last picture rows
 * that look different. In the graphics screen a row changes either through its video memory or
 * through a DAC entry that one of its pixels shows. A change of screen kind yields no value at
 * all, meaning the whole picture. A present but empty result means no visible row changed, and
 * ExpectRows checks both forms. Each case copies one prepared frame and alters only the copy.
 */
#include "host/present/ChangedRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zavro {
namespace {

// Pixels per graphics row, so pixel (x, row) lies at row * kWidth + x in video memory.
constexpr int kWidth = 320;

std::unique_ptr<Frame> GraphicsFrame() {
    auto frame = std::make_unique<Frame>();
    frame->screen = Screen::Graphics;
    // i * 7 wraps past 255, so neighbouring bytes differ and every row shows many colours.
    for (std::size_t i = 0; i < frame->videoMemory.size(); ++i)
        frame->videoMemory[i] = static_cast<std::uint8_t>(i * 7);
    // i % 64 keeps each DAC byte within the 6-bit range 0 to 63.
    for (std::size_t i = 0; i < frame->dac.size(); ++i) frame->dac[i] = static_cast<std::uint8_t>(i % 64);
    return frame;
}

// Rows `first` to `last`, or none when `last` is before `first`.
void ExpectRows(const std::optional<PictureRows>& rows, int first, int last) {
    ASSERT_TRUE(rows.has_value());
    // Emptiness must agree with first > last, and the bounds are compared only when some row
    // changed.
    EXPECT_EQ(rows->Empty(), first > last);
    if (first <= last) {
        EXPECT_EQ(rows->first, first);
        EXPECT_EQ(rows->last, last);
    }
}

TEST(ChangedRows, FindTheFirstAndLastRowThatDiffer) {
    struct Case {
        std::string what;
        std::vector<int> changedPixels;
        int first, last;
    };
    for (const Case& c : {
             Case{"nothing", {}, 0, -1},
             Case{"the first pixel", {0}, 0, 0},
             Case{"the last pixel of a row", {5 * kWidth + kWidth - 1}, 5, 5},
             Case{"two rows far apart", {3 * kWidth + 10, 150 * kWidth}, 3, 150},
             Case{"the last row", {199 * kWidth + 4}, 199, 199},
             // Video memory past the picture is not shown.
             Case{"past the picture", {200 * kWidth, 65535}, 0, -1},
         }) {
        SCOPED_TRACE(c.what);
        const auto before = GraphicsFrame();
        auto after = std::make_unique<Frame>(*before);
        // Adding one always alters the byte, since 255 wraps to 0.
        for (const int pixel : c.changedPixels) ++after->videoMemory[static_cast<std::size_t>(pixel)];
        // Flipping a text cell must not count, so any reported rows come from video memory alone.
        after->textCells[0] ^= 1;  // not shown on a graphics screen
        ExpectRows(ChangedPictureRows(*before, *after), c.first, c.last);
    }
}

// Rows 20 to 29 show colours 200 to 209 only, row 150 colour 210 only; the rest colours
// below 200.
std::unique_ptr<Frame> BandedFrame() {
    auto frame = GraphicsFrame();
    // Every row's 320 pixels run through all 200 values of i % 200, so every row shows colour 3,
    // and none shows 200 or above before the bands are painted.
    for (std::size_t i = 0; i < 200 * kWidth; ++i) frame->videoMemory[i] = static_cast<std::uint8_t>(i % 200);
    for (int row = 20; row < 30; ++row) {
        for (int x = 0; x < kWidth; ++x)
            frame->videoMemory[static_cast<std::size_t>(row * kWidth + x)] = static_cast<std::uint8_t>(200 + x % 10);
    }
    for (int x = 0; x < kWidth; ++x) frame->videoMemory[static_cast<std::size_t>(150 * kWidth + x)] = 210;
    return frame;
}

TEST(ChangedRows, AChangedColourChangesTheRowsThatShowIt) {
    struct Case {
        std::string what;
        std::vector<int> recolouredEntries;
        int first, last;
    };
    for (const Case& c : {
             Case{"a colour no row shows", {230}, 0, -1},
             Case{"a colour of the band", {205}, 20, 29},
             Case{"colours of the band and of row 150", {201, 210}, 20, 150},
             Case{"a colour of every row", {3}, 0, 199},
         }) {
        SCOPED_TRACE(c.what);
        const auto before = BandedFrame();
        auto after = std::make_unique<Frame>(*before);
        // Flipping the low bit of an entry's green byte recolours it slightly; entry 205's green
        // is byte 616.
        for (const int entry : c.recolouredEntries) after->dac[static_cast<std::size_t>(entry * 3 + 1)] ^= 1;
        ExpectRows(ChangedPictureRows(*before, *after), c.first, c.last);
    }
}

// Differing screens in either order get no value, and a text frame compared with itself also gets
// none.
TEST(ChangedRows, AChangedScreenChangesTheWholePicture) {
    const auto before = GraphicsFrame();
    auto text = std::make_unique<Frame>(*before);
    text->screen = Screen::Text80;
    EXPECT_FALSE(ChangedPictureRows(*before, *text).has_value());
    EXPECT_FALSE(ChangedPictureRows(*text, *before).has_value());
    EXPECT_FALSE(ChangedPictureRows(*text, *text).has_value());
}

}  // namespace
}  // namespace zavro
