// The bouncing ball: the highlights, the ball built from rings and captured with what lay
// in its rectangle, its flight step by step (each step an Xor pair that leaves the screen as
// it was), the heights of the bounces, and the closing fade from ShadowPalette.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;
using Screen64k = std::array<std::uint8_t, kVideoMemorySize>;

constexpr Rgb kBlack = {0, 0, 0};
constexpr int kBallSize = 31;

// Highlights are full at 64, 229, 364 and 529. Step n of the flight shows in the frames of
// 630 + 2 n and 631 + 2 n; the closing fade shows ShadowPalette itself at 2323.
constexpr std::int64_t kFlightStart = 630;
constexpr std::int64_t kSteps = 846;
constexpr std::int64_t kFadeFirstLevel = kFlightStart + 2 * kSteps + 1;
constexpr std::int64_t kSceneRetraces = 2386;

// A stage with a bar the ball flies through, a floor, and one pixel inside the ball's
// rectangle that the capture takes along.
constexpr int kBar = 128;
constexpr int kFloor = 16;
constexpr int kStowaway = 200;

std::uint8_t StagePixel(int x, int y) {
    if (x == 0 && y == 85) return kStowaway;
    if ((x == 40 || x == 41) && y >= 100) return kBar;
    if (y >= 196) return kFloor;
    return 0;
}

struct Step {
    int x, y;
};

// The flight as the bounce rule gives it: falls and rises of one row a step, one pixel to
// the right on rows divisible by 3, each bounce 80 % of the last, truncated.
std::vector<Step> Flight() {
    std::vector<Step> steps;
    int x = 0;
    int height = 100;
    auto step = [&](int y) {
        if (y % 3 == 0) ++x;
        if (x > 289) return false;
        steps.push_back({x, y});
        return true;
    };
    for (;;) {
        for (int y = 168 - height; y <= 168; ++y) {
            if (!step(y)) return steps;
        }
        height = 8 * height / 10;
        for (int y = 168; y >= 168 - height; --y) {
            if (!step(y)) return steps;
        }
    }
}

class BallSceneTest : public testing::SceneTest {
protected:
    BallSceneTest() { files.WriteFile("ZAVRO.011", testing::PictureFileOf(StagePixel)); }

    // Keeps the DAC of every frame and the ball as the first step shows it. Following the
    // ball checks the first frame of every step: the screen must be the stage (its ball
    // rectangle erased) with the ball put on it with Xor at the step's place; where the ball
    // was found is kept.
    void RunScene(bool followBall = false) {
        const std::vector<Step> flight = Flight();
        const auto watchBall = [this, flight, followBall](std::int64_t retrace, const Frame& frame) {
            if (retrace == kFlightStart) ball = frame.videoMemory;
            if (!followBall || retrace < kFlightStart || (retrace - kFlightStart) % 2 != 0) return;
            const std::int64_t step = (retrace - kFlightStart) / 2;
            if (step < kSteps) CheckBallFrame(frame, flight[static_cast<std::size_t>(step)], retrace);
            if (step == kSteps) lastFrame = frame.videoMemory;
        };
        log.emplace(host, std::vector<std::int64_t>{}, watchBall);
        BallScene();
    }

    void CheckBallFrame(const Frame& frame, Step at, std::int64_t retrace) {
        int mismatches = 0;
        int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool inRectangle = x <= 30 && y >= 85 && y <= 115;
                const int stage = inRectangle ? 0 : StagePixel(x, y);
                int image = 0;
                if (x >= at.x && x < at.x + kBallSize && y >= at.y && y < at.y + kBallSize) {
                    image = ball[static_cast<std::size_t>((68 + y - at.y) * kScreenWidth + x - at.x)];
                }
                const int shown = frame.videoMemory[static_cast<std::size_t>(y * kScreenWidth + x)];
                if (shown != (stage ^ image)) ++mismatches;
                if (shown != stage) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (mismatches != 0) ADD_FAILURE() << mismatches << " pixels wrong in the frame of " << retrace;
        found.push_back({left, top});
        extents.push_back({right - left, bottom - top});
    }

    Screen64k ball{};
    Screen64k lastFrame{};
    std::vector<Step> found;
    std::vector<Step> extents;
};

TEST_F(BallSceneTest, LastsTwentyThreeHundredEightySixRetracesAndLeavesTheGraphicsScreenCleared) {
    RunScene();
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
    EXPECT_EQ(CurrentScreen(), Screen::Graphics);
    EXPECT_TRUE(std::all_of(TheMachine().VideoMemory.begin(), TheMachine().VideoMemory.begin() + kVisibleBytes,
                            [](std::uint8_t pixel) { return pixel == 0; }));
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(DacEntry(entry), kBlack) << entry;
}

TEST_F(BallSceneTest, HighlightsLightInTheirOrder) {
    RunScene();
    struct Lit {
        std::int64_t full;
        int entry;
        Rgb colour;
    };
    const std::vector<Lit> lit = {
        {64, 16, {0, 60, 0}}, {229, 146, {60, 60, 60}}, {364, 219, {63, 63, 63}}, {529, 128, {63, 0, 0}}};
    for (std::size_t index = 0; index < lit.size(); ++index) {
        SCOPED_TRACE(lit[index].entry);
        EXPECT_EQ(log->DacEntry(lit[index].full, lit[index].entry), lit[index].colour);
        EXPECT_NE(log->DacEntry(lit[index].full - 1, lit[index].entry), lit[index].colour);
        if (index + 1 < lit.size()) {
            EXPECT_EQ(log->DacEntry(lit[index + 1].full - 65, lit[index + 1].entry), kBlack);
        }
    }
    for (int entry = 1; entry <= 15; ++entry) EXPECT_EQ(log->DacEntry(kFlightStart - 1, entry), kBlack) << entry;
}

TEST_F(BallSceneTest, BallIsFifteenRingsInAMagentaRampWithWhatLayInItsRectangle) {
    RunScene();
    for (int entry = 1; entry <= 15; ++entry) {
        EXPECT_EQ(log->DacEntry(kFlightStart, entry), (Rgb{3 * entry, 0, 3 * entry})) << entry;
    }

    // The first step puts the ball at (0, 68); its centre row runs through every ring.
    auto imagePixel = [this](int dx, int dy) { return ball[static_cast<std::size_t>((68 + dy) * kScreenWidth + dx)]; };
    const std::array<int, kBallSize> centreRow = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1,
                                                  1,  2,  3,  4,  5,  6,  7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int dx = 0; dx < kBallSize; ++dx) EXPECT_EQ(imagePixel(dx, 15), centreRow[static_cast<std::size_t>(dx)]) << dx;
    // Vertically the outer ring reaches 12 rows from the centre; so does ring 14, drawn
    // later, since both radii scale to 12.
    EXPECT_EQ(imagePixel(15, 3), 14);
    EXPECT_EQ(imagePixel(15, 2), 0);
    EXPECT_EQ(imagePixel(15, 27), 14);
    EXPECT_EQ(imagePixel(15, 28), 0);
    EXPECT_EQ(imagePixel(0, 0), kStowaway);
    EXPECT_EQ(imagePixel(30, 30), 0);
}

TEST_F(BallSceneTest, FlightFollowsTheBounceStepByStepAndEachXorPairRestoresTheStage) {
    RunScene(true);
    ASSERT_EQ(found.size(), static_cast<std::size_t>(kSteps));
    for (std::size_t step = 0; step < found.size(); ++step) {
        // The captured stowaway marks the image's top-left corner, the outer ring its right
        // edge and its bottom (row 27).
        EXPECT_EQ(extents[step].x, 30) << step;
        EXPECT_EQ(extents[step].y, 27) << step;
    }
    // After the last pair, the stage as it was with only the ball's rectangle erased.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inRectangle = x <= 30 && y >= 85 && y <= 115;
            ASSERT_EQ(lastFrame[static_cast<std::size_t>(y * kScreenWidth + x)], inRectangle ? 0 : StagePixel(x, y))
                << x << "," << y;
        }
    }

    // The first fall: rows 68 to 168 in 101 steps, 34 of which move one pixel right.
    for (int step = 0; step <= 100; ++step) EXPECT_EQ(found[static_cast<std::size_t>(step)].y, 68 + step) << step;
    EXPECT_EQ(found[0].x, 0);
    EXPECT_EQ(found[100].x, 34);
    EXPECT_EQ(found[101].y, 168);
    EXPECT_EQ(found.back().x, 289);

    // The turning points of the flight, read from where the ball was seen.
    std::vector<int> apexes = {found[0].y};
    for (std::size_t step = 1; step + 1 < found.size(); ++step) {
        if (found[step].y == found[step + 1].y && found[step].y < 168) apexes.push_back(found[step].y);
    }
    const std::vector<int> heights = {100, 80, 64, 51, 40, 32, 25, 20, 16, 12, 9, 7, 5};
    ASSERT_EQ(apexes.size(), heights.size());
    for (std::size_t bounce = 0; bounce < heights.size(); ++bounce) {
        EXPECT_EQ(apexes[bounce], 168 - heights[bounce]) << bounce;
    }
}

TEST_F(BallSceneTest, ClosingFadeStartsFromShadowPaletteWhichKeepsOnlyTheHighlights) {
    TheMachine().ShadowRed[1] = 21;
    TheMachine().ShadowBlue[77] = 40;
    RunScene();
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel - 1, 1), (Rgb{3, 0, 3}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, 1), (Rgb{21, 0, 0}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, 77), (Rgb{0, 0, 40}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel + 20, 219), (Rgb{43, 43, 43}));

    const std::map<int, Rgb> expected = {{1, {21, 0, 0}}, {77, {0, 0, 40}}, {16, {0, 60, 0}},
                                         {146, {60, 60, 60}}, {219, {63, 63, 63}}, {128, {63, 0, 0}}};
    for (int entry = 0; entry < 256; ++entry) {
        const auto set = expected.find(entry);
        EXPECT_EQ(ShadowEntry(entry),
                  set != expected.end() ? set->second : kBlack)
            << entry;
    }
}

}  // namespace
}  // namespace zavro
