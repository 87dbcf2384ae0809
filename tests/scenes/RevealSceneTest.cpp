// The two-stage reveal: four palette entries light up over a black picture, two at a time,
// then the whole palette fades out; every other index stays black throughout.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;
using Bytes = std::vector<std::uint8_t>;

// Eight stripes 40 pixels wide: the four lit indices and four that must stay black.
constexpr std::array<std::uint8_t, 8> kStripes = {252, 144, 224, 128, 1, 7, 200, 255};

Bytes RevealPicture() {
    return testing::PictureFileOf([](int x, int) { return kStripes[static_cast<std::size_t>(x / 40)]; });
}

int Faded(int target, int level) { return std::max(0, target - level); }

// What the four entries show in the frame at `retrace`, from the scene's fixed timetable.
std::map<int, Rgb> ExpectedEntries(std::int64_t retrace) {
    const auto t = static_cast<int>(retrace);
    int stage1 = 63, stage2 = 63, out = 0;  // fade-in levels still to go, fade-out level
    if (t >= 1) stage1 = std::max(0, 64 - t);
    if (t >= 321) stage2 = std::max(0, 384 - t);
    if (t >= 641) out = std::min(63, t - 641);
    if (t >= 705) out = 63;
    auto level = [&](int target, int fadeIn) { return Faded(Faded(target, fadeIn), out); };
    // Until a fade-in starts its entries are black, as a level of 63 leaves any target.
    if (t < 1) stage1 = 64;
    if (t < 321) stage2 = 64;
    return {
        {252, {level(63, stage1), level(63, stage1), 0}},
        {144, {level(32, stage1), level(32, stage1), 0}},
        {224, {level(63, stage2), 0, 0}},
        {128, {level(32, stage2), 0, 0}},
    };
}

class RevealSceneTest : public testing::ShowTest {
protected:

    RevealSceneTest() {
        files.WriteFile("ZAVRO.005", RevealPicture());
        // What the title screen leaves: a picture in a lit palette, and an old shadow palette.
        SelectGraphicsScreen();
        FillBox(0, 0, 319, 199, 33);
        TheMachine().ShadowRed.fill(9);
        TheMachine().ShadowGreen.fill(9);
        TheMachine().ShadowBlue.fill(9);
    }
};

TEST_F(RevealSceneTest, FourEntriesLightUpInTwoStagesAndTheSceneLasts775Retraces) {
    const testing::FrameLog log(host, {0});
    RevealScene();
    EXPECT_EQ(host.RetraceCount(), 775);
    host.FinishRun();

    ASSERT_TRUE(log.Has(0));
    const Bytes picture = RevealPicture();
    EXPECT_TRUE(std::equal(picture.begin() + 7, picture.end(), log.At(0).videoMemory.begin()));

    ASSERT_EQ(log.Count(), 776u);
    for (std::int64_t retrace = 0; retrace < 776; ++retrace) {
        const auto expected = ExpectedEntries(retrace);
        for (int entry = 0; entry < 256; ++entry) {
            const auto lit = expected.find(entry);
            ASSERT_EQ(log.DacEntry(retrace, entry), (lit == expected.end() ? Rgb{0, 0, 0} : lit->second))
                << "entry " << entry << " at retrace " << retrace;
        }
    }

    // Spelled out: the half-bright entries stay black for 32 steps, the full ones rise at once.
    auto entryAt = [&](std::int64_t retrace, int entry) { return log.DacEntry(retrace, entry); };
    EXPECT_EQ(entryAt(1, 252), (Rgb{0, 0, 0}));
    EXPECT_EQ(entryAt(2, 252), (Rgb{1, 1, 0}));
    EXPECT_EQ(entryAt(32, 144), (Rgb{0, 0, 0}));
    EXPECT_EQ(entryAt(33, 144), (Rgb{1, 1, 0}));
    EXPECT_EQ(entryAt(64, 144), (Rgb{32, 32, 0}));
    EXPECT_EQ(entryAt(352, 128), (Rgb{0, 0, 0}));
    EXPECT_EQ(entryAt(353, 128), (Rgb{1, 0, 0}));
    EXPECT_EQ(entryAt(384, 224), (Rgb{63, 0, 0}));
    EXPECT_EQ(entryAt(384, 252), (Rgb{63, 63, 0}));
    EXPECT_EQ(entryAt(641, 252), (Rgb{63, 63, 0}));
    EXPECT_EQ(entryAt(704, 252), (Rgb{0, 0, 0}));
}

TEST_F(RevealSceneTest, ItLeavesABlackPaletteOverThePictureAndTheFourTargets) {
    RevealScene();
    for (const std::uint8_t component : DacContents()) ASSERT_EQ(component, 0);
    const Bytes picture = RevealPicture();
    EXPECT_TRUE(std::equal(picture.begin() + 7, picture.end(), TheMachine().VideoMemory.begin()));
    const std::map<int, Rgb> targets = {
        {252, {63, 63, 0}}, {144, {32, 32, 0}}, {224, {63, 0, 0}}, {128, {32, 0, 0}}};
    for (int entry = 0; entry < 256; ++entry) {
        const auto target = targets.find(entry);
        const Rgb expected = target == targets.end() ? Rgb{0, 0, 0} : target->second;
        EXPECT_EQ(ShadowEntry(entry), expected) << entry;
    }
    EXPECT_EQ(FreeFileNumber(), 1);
}

TEST_F(RevealSceneTest, AMissingPictureEndsTheProgram) {
    files.Remove("ZAVRO.005");
    EXPECT_EQ(ExitStatusOf(RevealScene), 53);
}

}  // namespace
}  // namespace zavro
