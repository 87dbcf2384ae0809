// Scaling by area on pixels in any memory: rows found by their pitch, channels kept apart.
// What the averages are, in linear light, is checked on the icons (tests/icon).

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/present/AreaScale.h"

namespace zavro {
namespace {

TEST(AreaScaleTest, ReadsAndWritesRowsByTheirPitch) {
    // A plane whose rows are a byte longer than the picture, doubled into rows two bytes longer
    // than theirs: what lies beside the pictures is neither read nor written.
    const std::vector<std::uint8_t> plane = {10, 20, 99, 30, 40, 99};
    std::vector<std::uint8_t> doubled(6 * 4, 7);
    ScaleByArea({plane.data(), 2, 2, 3}, {doubled.data(), 4, 4, 6}, 1);
    EXPECT_EQ(doubled, std::vector<std::uint8_t>(
                           {10, 10, 20, 20, 7, 7, 10, 10, 20, 20, 7, 7, 30, 30, 40, 40, 7, 7, 30, 30, 40, 40, 7, 7}));
}

TEST(AreaScaleTest, AveragesEachChannelOnItsOwn) {
    // Two pixels of four channels into one: half black and half white is 188 in linear light.
    const std::vector<std::uint8_t> pair = {0, 255, 10, 255, 255, 0, 10, 0};
    std::vector<std::uint8_t> one(4);
    ScaleByArea({pair.data(), 2, 1, 8}, {one.data(), 1, 1, 4}, 4);
    EXPECT_EQ(one, std::vector<std::uint8_t>({188, 188, 10, 188}));
}

TEST(AreaScaleTest, RefusesAnEmptyPicture) {
    const std::vector<std::uint8_t> pixel = {1, 2, 3};
    std::vector<std::uint8_t> target(3);
    EXPECT_THROW(ScaleByArea({pixel.data(), 0, 1, 3}, {target.data(), 1, 1, 3}, 3), std::invalid_argument);
    EXPECT_THROW(ScaleByArea({pixel.data(), 1, 1, 3}, {target.data(), 1, 0, 3}, 3), std::invalid_argument);
    EXPECT_THROW(ScaleByArea({pixel.data(), 1, 1, 3}, {target.data(), 1, 1, 3}, 0), std::invalid_argument);
}

}  // namespace
}  // namespace zavro
