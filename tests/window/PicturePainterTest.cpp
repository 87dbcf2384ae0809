/*
 * Tests PicturePainter against references built from the same frame: RenderFrameXrgb gives the
 * source picture, the area-coverage sum in Covered gives what sharp scaling should produce, and
 * ScaleNearest gives the nearest-pixel result. Frames come from MixedFrame's fixed-seed generator,
 * so every run paints the same pixels. Targets have a pitch three pixels wider than the picture
 * and start filled with kUntouched, so any write past a row's width shows up. PaintRows is checked
 * by first painting the old frame on the same painter, then comparing with a whole paint of the
 * new frame.
 */
#include "host/PicturePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/FrameRenderer.h"
#include "host/PictureScaler.h"

namespace zavro {
namespace {

// Fill value for target buffers; a pixel that still holds it was never written by the painter.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

std::unique_ptr<Frame> MixedFrame(Screen screen) {
    auto frame = std::make_unique<Frame>();
    frame->screen = screen;
    std::uint32_t seed = 12345;
    // The seed starts the same on every call, so two frames made for the same screen are equal;
    // each step returns the top 8 bits of the new seed.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    for (auto& index : frame->videoMemory) index = next();
    // Masked to 0 to 63, the range of a 6-bit DAC component.
    for (auto& component : frame->dac) component = next() & 63;
    for (auto& cell : frame->textCells) cell = next();
    return frame;
}

// What a window pixel ought to be: each source pixel weighted by how much of the window pixel
// it covers.
double Covered(const std::vector<std::uint32_t>& source, int sourceWidth, int sourceHeight, int width, int height,
               int x, int y, int shift) {
    double sum = 0;
    const double scaleX = static_cast<double>(sourceWidth) / width;
    const double scaleY = static_cast<double>(sourceHeight) / height;
    // Runs from the source row the window row starts in to the last one it reaches; with a scale
    // of 4/3 and window x 1 the span is 1.333 to 2.667, so source columns 1 and 2 each cover
    // 0.667.
    for (int sy = static_cast<int>(y * scaleY); sy < sourceHeight && sy < (y + 1) * scaleY; ++sy) {
        const double coverY = std::min<double>(sy + 1, (y + 1) * scaleY) - std::max<double>(sy, y * scaleY);
        for (int sx = static_cast<int>(x * scaleX); sx < sourceWidth && sx < (x + 1) * scaleX; ++sx) {
            const double coverX = std::min<double>(sx + 1, (x + 1) * scaleX) - std::max<double>(sx, x * scaleX);
            const auto component = (source[static_cast<std::size_t>(sy * sourceWidth + sx)] >> shift) & 0xFF;
            sum += coverX * coverY * component;
        }
    }
    // Dividing by the window pixel's area in source pixels makes the weights sum to one: in that
    // example (0.667 + 0.667) / 1.333 is 1.
    return sum / (scaleX * scaleY);
}

TEST(PicturePainter, SharpGivesEachWindowPixelTheColoursItCoversInProportion) {
    struct Case {
        Screen screen;
        int width, height;
    };
    for (const Case& c :
         {Case{Screen::Graphics, 960, 720}, Case{Screen::Graphics, 1000, 750}, Case{Screen::Graphics, 321, 240},
          Case{Screen::Graphics, 960, 600}, Case{Screen::Text80, 960, 720}, Case{Screen::Text40, 1440, 1080},
          // Whole columns, with rows that have no window row of their own, only a shared one.
          Case{Screen::Graphics, 640, 250}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " screen " +
                     std::to_string(static_cast<int>(c.screen)));
        const auto frame = MixedFrame(c.screen);
        std::vector<std::uint32_t> source;
        RenderFrameXrgb(*frame, source);
        const int sourceWidth = RenderedWidth(c.screen);
        const int sourceHeight = RenderedHeight(c.screen);
        // Only when both sizes are whole multiples is each window pixel an exact copy of one
        // source pixel; otherwise it is checked against Covered.
        const bool whole = c.width % sourceWidth == 0 && c.height % sourceHeight == 0;
        // Rows wider than the picture: the pixels beside it stay as they were.
        const int pitch = c.width + 3;
        std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch * c.height), kUntouched);
        PicturePainter painter;
        painter.Paint(*frame, true, c.width, c.height, target.data(), pitch);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < pitch; ++x) {
                const std::uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
                if (x >= c.width) {
                    ASSERT_EQ(got, kUntouched) << x << ',' << y;
                    continue;
                }
                if (whole) {
                    // Whole factors: pure repeats, nothing mixed.
                    const auto at =
                        static_cast<std::size_t>(y * sourceHeight / c.height * sourceWidth + x * sourceWidth / c.width);
                    ASSERT_EQ(got, source[at]) << x << ',' << y;
                    continue;
                }
                for (const int shift : {0, 8, 16}) {
                    const double expected = Covered(source, sourceWidth, sourceHeight, c.width, c.height, x, y, shift);
                    // Each 8-bit colour channel may be at most 3 away from the exact weighted
                    // value.
                    ASSERT_NEAR(static_cast<double>((got >> shift) & 0xFF), expected, 3.0)
                        << x << ',' << y << " component at bit " << shift;
                }
                // The top byte of every painted pixel must be zero.
                ASSERT_EQ(got >> 24, 0u) << x << ',' << y;
            }
        }
    }
}

TEST(PicturePainter, NearestAndTooSmallTakeTheNearestSourcePixel) {
    struct Case {
        Screen screen;
        bool sharp;
        int width, height;
    };
    // The non-sharp cases ask for nearest scaling outright; the sharp ones use sizes this test
    // treats as too small for sharp painting, and there the painter must still match ScaleNearest
    // exactly.
    for (const Case& c : {Case{Screen::Graphics, false, 960, 720}, Case{Screen::Text80, false, 960, 720},
                          Case{Screen::Text80, true, 640, 480}, Case{Screen::Graphics, true, 300, 240}}) {
        const auto frame = MixedFrame(c.screen);
        std::vector<std::uint32_t> source;
        RenderFrameXrgb(*frame, source);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(c.width * c.height));
        ScaleNearest(source.data(), RenderedWidth(c.screen), RenderedHeight(c.screen), expected.data(), c.width,
                     c.width, c.height);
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
        for (int row = c.firstRow; row <= c.lastRow; ++row) {
            for (int x = 0; x < sourceWidth; ++x) {
                auto& index = after->videoMemory[static_cast<std::size_t>(row * sourceWidth + x)];
                // Adding 1 to 7 changes every index in these rows, so each touched source row
                // differs from the frame before.
                index = static_cast<std::uint8_t>(index + 1 + x % 7);
            }
        }
        const int pitch = c.width + 3;
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(pitch * c.height), kUntouched);
        // A fresh painter paints the new frame whole, which gives the reference, padding included.
        PicturePainter().Paint(*after, true, c.width, c.height, expected.data(), pitch);
        std::vector<std::uint32_t> target(expected.size(), kUntouched);
        PicturePainter painter;
        // The painter under test paints the old frame first, so PaintRows starts from a window
        // that already shows it.
        painter.Paint(*before, true, c.width, c.height, target.data(), pitch);
        const std::vector<std::uint32_t> old = target;
        const auto rows = painter.PaintRows(*after, c.width, c.height, target.data(), pitch, c.firstRow, c.lastRow);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(target, expected);
        // Every window row that changed is among those said to be written.
        for (int y = 0; y < c.height; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * pitch;
            if (!std::equal(old.begin() + row, old.begin() + row + pitch, expected.begin() + row)) {
                EXPECT_GE(y, rows->first);
                EXPECT_LT(y, rows->first + rows->count);
            }
        }
        // Bounds how many window rows may be written: for 960 x 720 and rows 57 to 91 the limit is
        // (35 + 3) * (3 + 2) = 190.
        EXPECT_LE(rows->count, (c.lastRow - c.firstRow + 3) * (c.height / 200 + 2));
    }
}

TEST(PicturePainter, RowsAreNotPaintedForTextOrATargetSmallerThanThePicture) {
    std::vector<std::uint32_t> target(960 * 720, kUntouched);
    PicturePainter painter;
    // A text frame gives no rows.
    EXPECT_FALSE(painter.PaintRows(*MixedFrame(Screen::Text80), 960, 720, target.data(), 960, 0, 10));
    EXPECT_FALSE(painter.PaintRows(*MixedFrame(Screen::Graphics), 300, 240, target.data(), 960, 0, 10));
    // Neither refused call may have written a single pixel.
    EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](std::uint32_t pixel) { return pixel == kUntouched; }));
}

}  // namespace
}  // namespace zavro
