#include "host/present/RetraceGrid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zavro {
namespace {

using Clock = RetraceGrid::Clock;
using std::chrono::seconds;

TEST(RetraceGrid, PointsAreWholeSecondsEverySeventyRetracesWithoutDrift) {
    const Clock::time_point start{seconds(1000)};
    const RetraceGrid grid(start);
    for (const std::int64_t second : {0, 1, 10, 3600, 86400 * 7}) {
        EXPECT_EQ(grid.PointOf(second * 70), start + seconds(second)) << second;
    }
}

TEST(RetraceGrid, EachRetraceStartsAtItsPointAndNotATickBefore) {
    const Clock::time_point start{seconds(5)};
    const RetraceGrid grid(start);
    for (const std::int64_t index : {1, 2, 3, 69, 70, 71, 699, 700, 12345, 70 * 3600 + 1}) {
        const Clock::time_point point = grid.PointOf(index);
        EXPECT_EQ(grid.IndexAt(point), index) << index;
        EXPECT_EQ(grid.IndexAt(point - Clock::duration(1)), index - 1) << index;
        // Consecutive retraces are 1/70 s apart, give or take the rounding to a clock tick.
        const auto gap = point - grid.PointOf(index - 1);
        EXPECT_NEAR(static_cast<double>(gap.count()), 1e9 / 70.0, 1.0) << index;
    }
    EXPECT_EQ(grid.IndexAt(start), 0);
}

// Slow motion stretches the grid: 70 retraces take 1, 2, 4 or 8 seconds, and a clock read
// finds the retrace under way.
TEST(RetraceGrid, ASlowGridTakesAsManyTimesAsLongForEachRetrace) {
    const Clock::time_point start{seconds(30)};
    for (const int slowdown : {1, 2, 4, 8}) {
        const RetraceGrid grid(start, slowdown);
        for (const std::int64_t second : {1, 10, 3600}) {
            EXPECT_EQ(grid.PointOf(second * 70), start + seconds(second * slowdown)) << slowdown;
            EXPECT_EQ(grid.IndexAt(start + seconds(second * slowdown) - Clock::duration(1)), second * 70 - 1)
                << slowdown;
        }
    }
}

// A pause moves every later retrace by its length: the show resumes where it stood instead
// of racing through the retraces the pause took.
TEST(RetraceGrid, APostponedGridResumesWhereItStood) {
    const RetraceGrid::Clock::time_point start{};
    RetraceGrid grid(start);
    const auto before = grid.PointOf(140);
    const auto pause = std::chrono::seconds(5) + std::chrono::microseconds(123);
    grid.Postpone(pause);
    EXPECT_EQ(grid.PointOf(140), before + pause);
    EXPECT_EQ(grid.IndexAt(before + pause), 140);
    EXPECT_EQ(grid.IndexAt(before + pause - std::chrono::nanoseconds(1)), 139);
}

}  // namespace
}  // namespace zavro
