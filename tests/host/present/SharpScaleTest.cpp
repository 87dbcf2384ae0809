// Sharp scaling: every source pixel covers its exact share, whole-pixel blocks at whole
// multiples, and at most one blended pixel on each edge otherwise.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/present/SharpScale.h"

namespace zavro {
namespace {

TEST(SharpScaleTest, TapsOfWholeMultiplesAreSolidBlocks) {
    const struct {
        int source;
        int target;
    } cases[] = {{320, 1600}, {200, 1200}, {400, 1200}, {320, 320}, {1, 7}};
    for (const auto& c : cases) {
        const std::vector<SharpTap> taps = SharpTaps(c.source, c.target);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.target));
        const int factor = c.target / c.source;
        for (int x = 0; x < c.target; ++x) {
            EXPECT_EQ(taps[static_cast<std::size_t>(x)], (SharpTap{x / factor, x / factor, 0}))
                << c.source << " to " << c.target << " at " << x;
        }
    }
}

TEST(SharpScaleTest, EdgesBlendOnlyWhereTheyFallInsideAPixel) {
    const struct {
        int source;
        int target;
    } cases[] = {{720, 1600}, {320, 1920}, {200, 1440}, {320, 1000}, {400, 1080}, {3, 2}};
    for (const auto& c : cases) {
        const std::vector<SharpTap> taps = SharpTaps(c.source, c.target);
        int blended = 0;
        int previousFirst = 0;
        for (int x = 0; x < c.target; ++x) {
            const SharpTap& tap = taps[static_cast<std::size_t>(x)];
            SCOPED_TRACE(::testing::Message() << c.source << " to " << c.target << " at " << x);
            // Neighbours only, in order, and every source pixel is used.
            EXPECT_GE(tap.first, previousFirst);
            EXPECT_LE(tap.first - previousFirst, c.target >= c.source ? 1 : 2);
            EXPECT_TRUE(tap.weight == 0 ? tap.second == tap.first : tap.second == tap.first + 1);
            EXPECT_GE(tap.weight, 0);
            EXPECT_LT(tap.weight, 256);
            if (tap.weight != 0) ++blended;
            previousFirst = tap.first;
        }
        EXPECT_EQ(taps.back().second, c.source - 1);
        // Upscaled, one pixel at most on each edge between two source pixels.
        if (c.target >= c.source) {
            EXPECT_LE(blended, c.source - 1);
        }
    }
}

TEST(SharpScaleTest, ScalesInterleavedPixelsAndPlanes) {
    // Two pixels, red and blue, over one row.
    const std::vector<std::uint8_t> source = {255, 0, 0, 0, 0, 255};
    std::vector<std::uint8_t> exact(4 * 2 * 3);
    ScaleSharp({source.data(), 2, 1, 6}, {exact.data(), 4, 2, 12}, 3);
    const std::vector<std::uint8_t> blocks = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255,
                                              255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    EXPECT_EQ(exact, blocks);

    // 2 to 5: each colour covers two and a half pixels, so the middle one is half of each.
    std::vector<std::uint8_t> stretched(5 * 3);
    ScaleSharp({source.data(), 2, 1, 6}, {stretched.data(), 5, 1, 15}, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(stretched.begin(), stretched.begin() + 6),
              std::vector<std::uint8_t>({255, 0, 0, 255, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(stretched.begin() + 9, stretched.end()),
              std::vector<std::uint8_t>({0, 0, 255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(stretched.begin() + 6, stretched.begin() + 9),
              std::vector<std::uint8_t>({128, 0, 128}));

    // A plane with rows further apart than its width.
    const std::vector<std::uint8_t> plane = {10, 20, 99, 30, 40, 99};
    std::vector<std::uint8_t> doubled(4 * 4, 0);
    ScaleSharp({plane.data(), 2, 2, 3}, {doubled.data(), 4, 4, 4}, 1);
    EXPECT_EQ(doubled, std::vector<std::uint8_t>({10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40}));
}

}  // namespace
}  // namespace zavro
