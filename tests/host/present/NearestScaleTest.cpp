/*
 * Checks that nearest-neighbour scaling fills each target pixel from the source pixel its position
 * covers, using floor division. It does this for whole-factor upscales, an uneven upscale and a
 * case that shrinks one axis. It also checks that nothing is written in the pitch padding to the
 * right of each target row.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "host/present/NearestScale.h"

namespace zavro {
namespace {

TEST(NearestScale, EachTargetPixelTakesTheSourcePixelItCovers) {
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
    };
    for (const Case& c : {Case{2, 2, 4, 4}, Case{320, 200, 960, 720}, Case{720, 400, 640, 480}, Case{3, 1, 7, 3}}) {
        std::vector<std::uint32_t> source(static_cast<std::size_t>(c.sourceWidth * c.sourceHeight));
        // Multiplying by an odd constant and wrapping in 32 bits gives every source pixel a
        // different value, so a pick that is one pixel off shows up as a mismatch.
        for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint32_t>(i * 2654435761u);
        // A wider target row than the picture: pixels beside it must stay untouched.
        const int pitch = c.targetWidth + 5;
        std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch * c.targetHeight), 0xDEADBEEF);
        ScaleNearest({source.data(), c.sourceWidth, c.sourceHeight, c.sourceWidth},
                     {target.data(), c.targetWidth, c.targetHeight, pitch});
        for (int y = 0; y < c.targetHeight; ++y) {
            for (int x = 0; x < pitch; ++x) {
                const std::uint32_t got = target[static_cast<std::size_t>(y * pitch + x)];
                if (x >= c.targetWidth) {
                    ASSERT_EQ(got, 0xDEADBEEF) << x << ',' << y;
                    continue;
                }
                // Floor division picks the source pixel: for 3 x 1 scaled to 7 x 3, target x = 6
                // takes 6 * 3 / 7 = 2, the last source column, and every target row takes source
                // row 0.
                const int sx = x * c.sourceWidth / c.targetWidth;
                const int sy = y * c.sourceHeight / c.targetHeight;
                ASSERT_EQ(got, source[static_cast<std::size_t>(sy * c.sourceWidth + sx)])
                    << c.targetWidth << 'x' << c.targetHeight << " at " << x << ',' << y;
            }
        }
    }
}

}  // namespace
}  // namespace zavro
