// The palette's timeline as a picture: a column per retrace, a row per DAC entry, scene names
// and marks above.

#include "host/clips/PaletteTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "host/present/FrameRenderer.h"
#include "tests/DirectorFrames.h"

namespace zavro {
namespace {

using Dac = std::array<std::uint8_t, kDacSize>;

// Entry e is (e & 63, retrace, 0) at each retrace: every cell a colour of its own.
std::vector<Dac> CountingDacs(int retraces) {
    std::vector<Dac> dacs(static_cast<std::size_t>(retraces));
    for (int retrace = 0; retrace < retraces; ++retrace) {
        for (std::size_t entry = 0; entry < 256; ++entry) {
            dacs[static_cast<std::size_t>(retrace)][entry * 3] = static_cast<std::uint8_t>(entry & 63);
            dacs[static_cast<std::size_t>(retrace)][entry * 3 + 1] = static_cast<std::uint8_t>(retrace);
        }
    }
    return dacs;
}

constexpr std::uint32_t kMark = 0xFFD000;

bool HeaderHasColor(const RgbImage& image, int left, int right, std::uint32_t color) {
    for (int y = 0; y < kTimelineHeaderHeight; ++y) {
        for (int x = left; x < right; ++x) {
            if (testing::PackedPixelAt(image, x, y) == color) return true;
        }
    }
    return false;
}

TEST(PaletteTimelineTest, EachCellIsItsRetracesEntryScaled) {
    const std::vector<Dac> dacs = CountingDacs(5);
    const RgbImage image = PaintPaletteTimeline(dacs, {}, 3);
    ASSERT_EQ(image.width, 15);
    ASSERT_EQ(image.height, kTimelineHeaderHeight + 256 * 3);
    for (int retrace = 0; retrace < 5; ++retrace) {
        for (int entry = 0; entry < 256; entry += 17) {
            const std::uint32_t expected =
                static_cast<std::uint32_t>(ExpandComponent(static_cast<std::uint8_t>(entry & 63))) << 16 |
                static_cast<std::uint32_t>(ExpandComponent(static_cast<std::uint8_t>(retrace))) << 8;
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 3; ++dx) {
                    ASSERT_EQ(testing::PackedPixelAt(image, retrace * 3 + dx, kTimelineHeaderHeight + entry * 3 + dy),
                              expected)
                        << retrace << " " << entry;
                }
            }
        }
    }
}

TEST(PaletteTimelineTest, ScenesAreMarkedWhereTheyBeginAndNamedWithinTheirWidth) {
    const std::vector<Dac> dacs = CountingDacs(40);
    const std::vector<TimelineScene> scenes = {{"warning", 0, false}, {"x", 10, true}, {"chomper", 12, true}};
    const RgbImage image = PaintPaletteTimeline(dacs, scenes, 2);
    // A scene showing already when the timeline begins has its name and no mark.
    EXPECT_FALSE(HeaderHasColor(image, 0, 1, kMark));
    EXPECT_TRUE(HeaderHasColor(image, 20, 21, kMark));
    EXPECT_TRUE(HeaderHasColor(image, 24, 25, kMark));
    EXPECT_EQ(std::ranges::count_if(std::views::iota(0, image.width),
                                    [&](int x) { return testing::PackedPixelAt(image, x, 0) == kMark; }),
              2);
    // "x" has 4 pixels: too few for a letter, so its name leaves them dark but for the mark.
    EXPECT_FALSE(HeaderHasColor(image, 21, 24, 0xE0E0E0));
    EXPECT_TRUE(HeaderHasColor(image, 2, 20, 0xE0E0E0));
    EXPECT_TRUE(HeaderHasColor(image, 26, 80, 0xE0E0E0));
}

TEST(PaletteTimelineTest, APictureTooLargeOrEmptyIsRefused) {
    EXPECT_THROW(PaintPaletteTimeline({}, {}, 1), std::runtime_error);
    const std::vector<Dac> dacs(20117);
    EXPECT_THROW(PaintPaletteTimeline(dacs, {}, 64), std::runtime_error);
}

}  // namespace
}  // namespace zavro
