/*
 * Compares PicturePainter with reference pipelines built from the other presenters. A sharp paint
 * must equal the frame rendered to RGB, scaled by ScaleSharp and packed into one word per pixel. A
 * nearest paint, or a window too small for the picture, must equal RenderFrameXrgb followed by
 * ScaleNearest. PaintRows after a change to some source rows must leave the window as a whole
 * paint of the new frame would, and report a span holding every changed row. For text screens and
 * small targets it must decline and write nothing. Targets are prefilled with kUntouched and
 * usually given padded rows, so stray writes show.
 */
#include "host/present/PicturePainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/present/FrameRenderer.h"
#include "host/present/NearestScale.h"
#include "host/present/SharpScale.h"

namespace zavro {
namespace {

// Fill value for target pixels; any pixel that still holds it after a paint was never written.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Fills video memory, DAC and text cells alike, so the same frame serves any screen mode the
// caller sets. Its fixed seed makes every call, and every run, produce the same frame.
std::unique_ptr<Frame> MixedFrame(Screen screen) {
    auto frame = std::make_unique<Frame>();
    frame->screen = screen;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // One linear congruential step; only the top byte of the new state is returned as the next
        // value.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    for (auto& index : frame->videoMemory) index = next();
    // Masking with 63 keeps each DAC component in the range 0..63.
    for (auto& component : frame->dac) component = next() & 63;
    for (auto& cell : frame->textCells) cell = next();
    return frame;
}

// The rendered picture scaled the way files are: what the window must show, byte for byte.
std::vector<std::uint8_t> ScaledForFiles(const Frame& frame, int width, int height) {
    RgbImage rendered;
    RenderFrame(frame, rendered);
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width * height * 3));
    // Three interleaved bytes per pixel, with rows packed at exactly width * 3 bytes, so the test
    // can index pixel (x, y) at (y * width + x) * 3.
    ScaleSharp(rendered.Rows(), {scaled.data(), width, height, width * 3}, 3);
    return scaled;
}

TEST(PicturePainter, SharpPaintsWhatFilesAreScaledTo) {
    struct Case {
        Screen screen;
        int width, height;
    };
    for (const Case& c :
         {Case{Screen::Graphics, 320, 200}, Case{Screen::Graphics, 640, 400}, Case{Screen::Graphics, 321, 240},
          Case{Screen::Graphics, 960, 720}, Case{Screen::Graphics, 960, 600}, Case{Screen::Graphics, 1000, 750},
          Case{Screen::Graphics, 963, 721}, Case{Screen::Graphics, 1366, 768}, Case{Screen::Graphics, 1600, 1200},
          // Whole factors past what a single store of four pixels spreads, and past any unrolled loop.
          Case{Screen::Graphics, 1920, 1440}, Case{Screen::Graphics, 2560, 1920},
          // Whole columns, with rows that have no window row of their own, only a shared one.
          Case{Screen::Graphics, 640, 250}, Case{Screen::Text80, 960, 720}, Case{Screen::Text80, 1440, 800},
          Case{Screen::Text40, 960, 720}, Case{Screen::Text40, 1440, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " screen " +
                     std::to_string(static_cast<int>(c.screen)));
        const auto frame = MixedFrame(c.screen);
        const std::vector<std::uint8_t> expected = ScaledForFiles(*frame, c.width, c.height);
        // Rows wider than the picture: the pixels beside it stay as they were.
        const int pitch = c.width + 3;
        std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch * c.height), kUntouched);
        PicturePainter painter;
        // The target pitch is three pixels wider than the picture, so any write past a row's end
        // lands in kUntouched cells that are checked below.
        painter.Paint(*frame, true, c.width, c.height, target.data(), pitch);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < pitch; ++x) {
                const std::uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
                std::uint32_t want = kUntouched;
                if (x < c.width) {
                    const std::uint8_t* rgb = &expected[static_cast<std::size_t>((y * c.width + x) * 3)];
                    // Packs the reference into 0x00RRGGBB, so the top byte must come out zero:
                    // bytes {0x12, 0x34, 0x56} give 0x00123456.
                    want = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
                }
                // All mismatches are counted, but only the first one's position and values are
                // recorded, so a broken case gives one short failure message.
                if (got != want && wrong++ == 0) {
                    first = std::to_string(x) + ',' + std::to_string(y) + ": " + std::to_string(got) + " instead of " +
                            std::to_string(want);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
    }
}

TEST(PicturePainter, NearestAndTooSmallTakeTheNearestSourcePixel) {
    struct Case {
        Screen screen;
        bool sharp;
        int width, height;
    };
    // The first two cases ask for nearest scaling. The last two ask for sharp in windows the
    // test's name calls too small, and the painter must still match nearest scaling there.
    for (const Case& c : {Case{Screen::Graphics, false, 960, 720}, Case{Screen::Text80, false, 960, 720},
                          Case{Screen::Text80, true, 640, 480}, Case{Screen::Graphics, true, 300, 240}}) {
        const auto frame = MixedFrame(c.screen);
        std::vector<std::uint32_t> source;
        RenderFrameXrgb(*frame, source);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(c.width * c.height));
        const int sourceWidth = RenderedWidth(c.screen);
        // The reference source has its pitch equal to its width, so its rows lie end to end.
        ScaleNearest({source.data(), sourceWidth, RenderedHeight(c.screen), sourceWidth},
                     {expected.data(), c.width, c.height, c.width});
        std::vector<std::uint32_t> target(expected.size());
        PicturePainter painter;
        painter.Paint(*frame, c.sharp, c.width, c.height, target.data(), c.width);
        EXPECT_EQ(target, expected) << c.width << 'x' << c.height;
    }
}

// Rows repainted after a change of some rows leave the window as a whole paint of the new frame
// would, and say which window rows they wrote.
TEST(PicturePainter, RowsRepaintedMatchAWholePaintOfTheNewFrame) {
    struct Case {
        int width, height, firstRow, lastRow;
    };
    for (const Case& c : {Case{960, 720, 0, 0}, Case{960, 720, 57, 91}, Case{960, 720, 199, 199},
                          Case{1000, 750, 10, 12}, Case{640, 250, 1, 1}, Case{960, 600, 120, 180}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " rows " + std::to_string(c.firstRow) +
                     " to " + std::to_string(c.lastRow));
        const auto before = MixedFrame(Screen::Graphics);
        auto after = std::make_unique<Frame>(*before);
        const int sourceWidth = RenderedWidth(Screen::Graphics);
        // Only source rows firstRow..lastRow change. Each index there is raised by 1 + x % 7, a
        // value from 1 to 7, so with uint8 wrap every index in those rows differs from before.
        for (int row = c.firstRow; row <= c.lastRow; ++row) {
            for (int x = 0; x < sourceWidth; ++x) {
                auto& index = after->videoMemory[static_cast<std::size_t>(row * sourceWidth + x)];
                index = static_cast<std::uint8_t>(index + 1 + x % 7);
            }
        }
        const int pitch = c.width + 3;
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(pitch * c.height), kUntouched);
        // A fresh painter paints the new frame whole, giving the picture that the partial repaint
        // must reproduce exactly.
        PicturePainter().Paint(*after, true, c.width, c.height, expected.data(), pitch);
        std::vector<std::uint32_t> target(expected.size(), kUntouched);
        PicturePainter painter;
        // The same painter paints the old frame first, so PaintRows updates a window that already
        // shows the old picture, as it would between two consecutive frames.
        painter.Paint(*before, true, c.width, c.height, target.data(), pitch);
        // Snapshot of the window before the repaint; comparing it with the expected paint finds
        // which window rows really changed.
        const std::vector<std::uint32_t> old = target;
        const auto rows = painter.PaintRows(*after, c.width, c.height, target.data(), pitch, c.firstRow, c.lastRow);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(target, expected);
        // Every window row that changed is among those said to be written.
        for (int y = 0; y < c.height; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * pitch;
            // The whole pitch of each row is compared, so a change in the padding also counts as a
            // changed row.
            if (!std::equal(old.begin() + row, old.begin() + row + pitch, expected.begin() + row)) {
                EXPECT_GE(y, rows->first);
                EXPECT_LT(y, rows->first + rows->count);
            }
        }
        // The number of rows written is bounded by the changed source rows plus two, times a
        // window rows per source row allowance. For 960 x 720 with rows 57..91: (91 - 57 + 3) *
        // (720 / 200 + 2) = 37 * 5 = 185.
        EXPECT_LE(rows->count, (c.lastRow - c.firstRow + 3) * (c.height / 200 + 2));
    }
}

TEST(PicturePainter, RowsAreNotPaintedForTextOrATargetSmallerThanThePicture) {
    std::vector<std::uint32_t> target(960 * 720, kUntouched);
    PicturePainter painter;
    // A text screen is refused outright and returns an empty optional.
    EXPECT_FALSE(painter.PaintRows(*MixedFrame(Screen::Text80), 960, 720, target.data(), 960, 0, 10));
    // A 300 x 240 target is smaller than the graphics picture, so it is refused even though the
    // pitch is 960.
    EXPECT_FALSE(painter.PaintRows(*MixedFrame(Screen::Graphics), 300, 240, target.data(), 960, 0, 10));
    // Neither refusal may write a pixel of the target.
    EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](std::uint32_t pixel) { return pixel == kUntouched; }));
}

}  // namespace
}  // namespace zavro
