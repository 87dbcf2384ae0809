/*
 * Tests the counter scene by running it through the logged scene harness and reading text cells
 * out of the kept frames. Clock packs a time of day into hundredths of a second, the unit given to
 * host.SetStartTime, and the two frame helpers map a count to the retrace in which the first or
 * second counting run prints it. The cases cover the rounding of the printed time, the placing of
 * one to three digit counts, the frame in which each run first prints, when palette entry 128
 * turns white, and the state the scene leaves behind.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using testing::TextAtCells;

// Example: Clock(12, 34, 59, 50) is ((12 * 60 + 34) * 60 + 59) * 100 + 50 = 4529950.
constexpr std::int32_t Clock(int hours, int minutes, int seconds, int hundredths) {
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

// The scene's first counting run prints count k in the frame at 465 + 2k; the second run
// prints count k, with the time, in the frame at 630 + 2k.
constexpr std::int64_t FirstRunFrame(int count) { return 465 + 2 * count; }
// Count 201 is the second run's first count, printed at 630 + 402 = 1032, while count 200 of the
// first run is at 465 + 400 = 865.
constexpr std::int64_t SecondRunFrame(int count) { return 630 + 2 * count; }
constexpr std::int64_t kSceneRetraces = 1694;

class CounterSceneTest : public testing::SceneTest {
protected:
    CounterSceneTest() {
        files.CopyGeneratedFile("ZAVRO.012");
        SelectGraphicsScreen();
    }

    // Runs the scene, keeping the frames of the given retraces.
    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(CounterScene, wanted); }
};

TEST_F(CounterSceneTest, TimeOfDayRoundsToTheNearestSecondWithItsCarries) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {Clock(12, 34, 59, 50), "12:35:00"}, {Clock(12, 59, 59, 99), "13:00:00"},
        {Clock(8, 5, 3, 49), "08:05:03"},    {Clock(0, 0, 0, 0), "00:00:00"},
        {Clock(23, 59, 59, 49), "23:59:59"}, {Clock(23, 59, 59, 50), "00:00:00"},
        {Clock(9, 59, 59, 50), "10:00:00"},
    };
    for (const auto& [hundredths, text] : cases) {
        host.SetStartTime(hundredths);
        EXPECT_EQ(TimeOfDayText(), text) << hundredths;
    }
}

TEST_F(CounterSceneTest, CountsCentredOnRowNineteenEachCoveringTheLast) {
    struct Case {
        int count;
        std::string cells;  // columns 19 to 21
    };
    // A one or two digit count starts in column 19 or 20, and the blanks around it must overwrite
    // the wider count printed before it.
    const std::vector<Case> cases = {{1, " 1 "}, {9, " 9 "}, {10, "10 "}, {99, "99 "}, {100, "100"}, {200, "200"}};
    RunScene({FirstRunFrame(1), FirstRunFrame(9), FirstRunFrame(10), FirstRunFrame(99), FirstRunFrame(100),
              FirstRunFrame(200)});
    for (const Case& c : cases) {
        EXPECT_EQ(TextAtCells(log->At(FirstRunFrame(c.count)), 19, 19, 3, 219), c.cells) << c.count;
    }
}

TEST_F(CounterSceneTest, FirstRunPrintsAfterItsWaitSecondRunWaitsFirst) {
    // The start is set back by the hundredths that 1032 retraces take at 70 a second (103200 / 70
    // truncates to 1474), so the clock reads 12:34:59.50 when count 201 is printed, and the
    // printed time is 12:35:00.
    host.SetStartTime(Clock(12, 34, 59, 50) - static_cast<std::int32_t>(SecondRunFrame(201) * 100 / 70));
    RunScene({FirstRunFrame(1) - 1, FirstRunFrame(1), SecondRunFrame(201) - 1, SecondRunFrame(201)});

    // Count 1 shows at exactly retrace 467, so in the run's first frame the counting wait comes
    // before the print.
    EXPECT_EQ(TextAtCells(log->At(FirstRunFrame(1) - 1), 19, 20, 1, 219), " ");
    EXPECT_EQ(TextAtCells(log->At(FirstRunFrame(1)), 19, 20, 1, 219), "1");

    // One frame earlier the time row (row 20, columns 16 to 23) is still blank and 200 is still
    // shown, so the second run waits before it prints both the count and the time.
    const Frame& before = log->At(SecondRunFrame(201) - 1);
    EXPECT_EQ(TextAtCells(before, 19, 19, 3, 219), "200");
    EXPECT_EQ(TextAtCells(before, 20, 16, 8, 219), "        ");
    const Frame& first = log->At(SecondRunFrame(201));
    EXPECT_EQ(TextAtCells(first, 19, 19, 3, 219), "201");
    EXPECT_EQ(TextAtCells(first, 20, 16, 8, 219), "12:35:00");
}

TEST_F(CounterSceneTest, TheTimeAppearsOnlyOnceEntry128IsWhite) {
    RunScene({FirstRunFrame(200), SecondRunFrame(201) - 1, SecondRunFrame(500)});
    EXPECT_EQ(log->DacEntry(FirstRunFrame(200), 128), (std::array<int, 3>{0, 0, 0}));
    // Entry 128 is black at count 200 and white just before count 201.
    EXPECT_EQ(log->DacEntry(SecondRunFrame(201) - 1, 128), (std::array<int, 3>{63, 63, 63}));
    EXPECT_EQ(TextAtCells(log->At(SecondRunFrame(500)), 19, 19, 3, 219), "500");
}

TEST_F(CounterSceneTest, LastsItsRetracesAndLeavesAClearedBlackScreen) {
    RunScene({});
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
    // Every DAC entry is black and the visible bytes are cleared, but the shadow palette keeps the
    // scene's colours, 128 among them.
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(DacEntry(entry), (std::array<int, 3>{0, 0, 0})) << entry;
    EXPECT_TRUE(std::all_of(TheMachine().VideoMemory.begin(), TheMachine().VideoMemory.begin() + kVisibleBytes, [](int p) { return p == 0; }));
    EXPECT_EQ(TheMachine().TextCursor.row, 1);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    EXPECT_EQ(CurrentTextColor(), 219);
    const std::vector<std::pair<int, std::array<int, 3>>> shadow = {
        {16, {0, 60, 0}}, {146, {60, 60, 60}}, {219, {63, 63, 63}}, {128, {63, 63, 63}}, {17, {0, 0, 0}}};
    for (const auto& [entry, rgb] : shadow) {
        EXPECT_EQ(ShadowEntry(entry), rgb) << entry;
    }
}

}  // namespace
}  // namespace zavro
