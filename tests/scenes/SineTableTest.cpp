/*
 * Checks SineTable against fixed check values, a full first quarter and a repeat every 128
 * entries. It also checks that AngleToRadians gives exact single-precision results. Together the
 * check values describe a wave of amplitude 32: it is 0 at 0, +32 near 32, 0 at 64, -32 at 96 and
 * 0 at 128.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "scenes/SineTable.h"

namespace zavro {
namespace {

TEST(SineTable, MatchesTheCheckValues) {
    const std::vector<std::pair<int, int>> checks = {
        {0, 0},    {1, 2},    {2, 3},    {8, 12},  {16, 23},   {21, 27},  {29, 32}, {35, 32},
        {48, 23},  {64, 0},   {80, -23}, {96, -32}, {112, -23}, {128, 0}, {160, 32}, {192, 0},
        {224, -32}, {256, 0}};
    for (const auto& [index, value] : checks) EXPECT_EQ(SineTable[static_cast<std::size_t>(index)], value) << index;

    const std::array<int, 33> firstQuarter = {0,  2,  3,  5,  6,  8,  9,  11, 12, 14, 15, 16, 18, 19, 20, 21, 23,
                                              24, 25, 26, 27, 27, 28, 29, 30, 30, 31, 31, 31, 32, 32, 32, 32};
    for (std::size_t i = 0; i < firstQuarter.size(); ++i) EXPECT_EQ(SineTable[i], firstQuarter[i]) << i;
    // Each entry from 0 to 128 equals the one 128 places on, so indices 0..256 hold two identical
    // periods.
    for (std::size_t i = 0; i <= 128; ++i) EXPECT_EQ(SineTable[i + 128], SineTable[i]) << i;
}

TEST(AngleToRadians, RoundsOnceToSinglePrecision) {
    const std::vector<std::pair<std::int16_t, float>> checks = {
        {0, 0.0f}, {5, 0.08726646f}, {-40, -0.69813168f}, {360, 6.2831855f}};
    // EXPECT_EQ on floats requires bit-for-bit equality. 360 degrees must give exactly 6.2831855f,
    // the float nearest 2π.
    for (const auto& [degrees, radians] : checks) EXPECT_EQ(AngleToRadians(degrees), radians) << degrees;
}

}  // namespace
}  // namespace zavro
