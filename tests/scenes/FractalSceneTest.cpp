/*
 * Tests the fractal scene: a picture lit and faded out, a fractal written into video memory with
 * even values from 10 to 202, mirrored about row 100 and with row 0 copied past the visible bytes,
 * palette ramps rotated one place each retrace, and an ending through a white screen onto a
 * cleared one. Pixel reads a kept frame, and the frame constants place each step, with rotation n
 * shown at 1524 + n.
 */
#include <algorithm>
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

// Frames of the scene: the picture fully lit at 1459, the first step of its fade-out at
// 1461, the finished fractal with the unrotated ramps at 1524, rotation n at 1524 + n, the
// white screen at 2188.
constexpr std::int64_t kPictureLit = 1459;
constexpr std::int64_t kPictureFadeFirstStep = 1461;
constexpr std::int64_t kFractalDone = 1524;
constexpr std::int64_t kWhite = 2188;
constexpr std::int64_t kSceneRetraces = 2252;

class FractalSceneTest : public testing::SceneTest {
protected:
    FractalSceneTest() {
        files.CopyGeneratedFile("ZAVRO.015");
        SelectGraphicsScreen();
    }

    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(FractalScene, wanted); }

    int Pixel(std::int64_t retrace, int x, int y) const {
        return log->At(retrace).videoMemory[static_cast<std::size_t>(y * 320 + x)];
    }

};

// The expected values come from divisions that truncate, and row 99 is 202 across its whole width.
TEST_F(FractalSceneTest, FractalHasItsCheckValuesWithTruncatingDivisions) {
    RunScene({kFractalDone});
    struct Check {
        int x, y, value;
    };
    const std::vector<Check> checks = {{0, 0, 10},    {0, 199, 10},   {160, 0, 26}, {208, 0, 52},
                                       {319, 0, 202}, {176, 50, 136}, {0, 100, 32}, {176, 150, 136}};
    for (const Check& check : checks) EXPECT_EQ(Pixel(kFractalDone, check.x, check.y), check.value) << check.x << ',' << check.y;
    for (int x = 0; x < 320; ++x) EXPECT_EQ(Pixel(kFractalDone, x, 99), 202) << x;
}

TEST_F(FractalSceneTest, FractalIsMirroredAndRowZeroIsCopiedPastTheScreen) {
    RunScene({kFractalDone});
    const auto& memory = log->At(kFractalDone).videoMemory;
    // Row k equals row 200 - k for k from 1 to 100; for k = 100 the row is compared with itself.
    for (int k = 1; k <= 100; ++k) {
        EXPECT_TRUE(std::equal(memory.begin() + 320 * k, memory.begin() + 320 * (k + 1), memory.begin() + 320 * (200 - k)))
            << k;
    }
    // Row 0 is also copied to offset 64000, just past the 64000 visible bytes.
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 320, memory.begin() + 64000));
    const auto [lowest, highest] = std::minmax_element(memory.begin(), memory.begin() + kVisibleBytes);
    EXPECT_EQ(*lowest, 10);
    EXPECT_EQ(*highest, 202);
    EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + kVisibleBytes, [](int value) { return value % 2 == 0; }));

    // The final clear leaves the copy, which lies beyond the visible bytes.
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 320, TheMachine().VideoMemory.begin() + 64000));
    EXPECT_TRUE(std::all_of(TheMachine().VideoMemory.begin(), TheMachine().VideoMemory.begin() + kVisibleBytes, [](int value) { return value == 0; }));
}

TEST_F(FractalSceneTest, PictureFadesFromWhatIsOnScreen) {
    // Entry 5 is black on screen, so its staying black at the fade's first step, despite the
    // shadow's 30, shows that the fade starts from the DAC.
    TheMachine().ShadowRed[5] = 30;  // as an earlier scene may have left it
    RunScene({kPictureLit, kPictureFadeFirstStep});
    const std::map<int, Rgb> lit = {{16, {0, 60, 0}}, {146, {60, 60, 60}}, {219, {63, 63, 63}}, {128, {63, 0, 0}}};
    for (int entry = 0; entry < 256; ++entry) {
        const Rgb expected = lit.count(entry) != 0 ? lit.at(entry) : Rgb{0, 0, 0};
        EXPECT_EQ(log->DacEntry(kPictureLit, entry), expected) << entry;
        EXPECT_EQ(log->DacEntry(kPictureFadeFirstStep, entry), expected) << entry;
    }
}

TEST_F(FractalSceneTest, RampsRotateOnePlaceEachRetraceAndEndRotatedByNinety) {
    RunScene({kFractalDone, kFractalDone + 1, kFractalDone + 255});
    // The ramps as the palette routine leaves them.
    const std::vector<std::pair<int, Rgb>> ramps = {{0, {0, 0, 0}},    {31, {0, 31, 62}}, {32, {0, 31, 62}},
                                                    {63, {0, 0, 0}},   {95, {0, 0, 62}},  {159, {31, 0, 62}},
                                                    {223, {62, 0, 0}}, {255, {0, 0, 0}}};
    for (const auto& [entry, rgb] : ramps) EXPECT_EQ(log->DacEntry(kFractalDone, entry), rgb) << entry;

    // Entry 0 stays put while entries 1 to 255 each take the colour of the next entry, and entry
    // 255 takes entry 1's; after 255 steps every entry is back where it started.
    EXPECT_EQ(log->DacEntry(kFractalDone + 1, 0), log->DacEntry(kFractalDone, 0));
    EXPECT_EQ(log->DacEntry(kFractalDone + 1, 1), log->DacEntry(kFractalDone, 2));
    EXPECT_EQ(log->DacEntry(kFractalDone + 1, 254), log->DacEntry(kFractalDone, 255));
    EXPECT_EQ(log->DacEntry(kFractalDone + 1, 255), log->DacEntry(kFractalDone, 1));
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(log->DacEntry(kFractalDone + 255, entry), log->DacEntry(kFractalDone, entry)) << entry;

    EXPECT_EQ(DacEntry(0), (Rgb{0, 0, 0}));
    for (int entry = 1; entry < 256; ++entry) {
        // At the end entry e holds the colour from entry (e - 1 + 90) % 255 + 1 in the unrotated
        // ramps, e.g. entry 200 holds entry 35's and entry 166 holds entry 1's, with the same
        // values in DAC and shadow.
        const Rgb rotated = log->DacEntry(kFractalDone, (entry - 1 + 90) % 255 + 1);
        EXPECT_EQ(DacEntry(entry), rotated) << entry;
        EXPECT_EQ(ShadowEntry(entry), rotated) << entry;
    }
}

TEST_F(FractalSceneTest, EndsThroughWhiteOnAClearedScreen) {
    RunScene({kWhite});
    // The white frame already shows cleared visible bytes, and the scene lasts 2252 retraces in
    // all.
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(log->DacEntry(kWhite, entry), (Rgb{63, 63, 63})) << entry;
    EXPECT_TRUE(std::all_of(log->At(kWhite).videoMemory.begin(), log->At(kWhite).videoMemory.begin() + kVisibleBytes,
                            [](int value) { return value == 0; }));
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
}

}  // namespace
}  // namespace zavro
