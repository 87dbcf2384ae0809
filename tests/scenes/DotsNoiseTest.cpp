/*
 * Tests the dots and noise scenes, which fill zero pixels of a loaded picture with random colours
 * 1 to 63 taken from the machine's generator, show a grey ramp in DAC entries 1 to 63, black it
 * out and fade. The fixture records each run's start retrace, because the host's count runs on
 * across several runs in one test, and it maps the wanted retraces onto that count.
 * UpcomingRandomValues reads values ahead and restores the generator state, so a test can predict
 * what the scene will draw, and Scaled maps a value to a pixel coordinate or a colour in the same
 * way.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Palette.h"
#include "video/Random.h"
#include "video/Machine.h"

namespace zavro {
namespace {


using Pixels = std::vector<std::uint8_t>;

// The scenes' frames: the picture before the random fill at 464, with the fill at 465, the
// ramp blacked out (noise) at 566, the first step of the fade-out at 932.
constexpr std::int64_t kBeforeFill = 464;
constexpr std::int64_t kAfterFill = 465;
constexpr std::int64_t kRampBlackedOut = 566;
constexpr std::int64_t kFadeFirstStep = 932;
constexpr std::int64_t kSceneRetraces = 995;

// Offset in the 320-byte-wide picture; (226, 91) is 91 * 320 + 226 = 29346.
std::size_t At(int x, int y) { return static_cast<std::size_t>(y * 320 + x); }

// Column 0 and rows 0 and 170 to 199 lie outside, matching the ranges Scaled gives for spans 319
// and 169.
bool InDotArea(std::size_t offset) {
    const auto x = offset % 320, y = offset / 320;
    return x >= 1 && y >= 1 && y <= 169;
}

// The next values of the generator from its current state, without disturbing it.
std::vector<float> UpcomingRandomValues(int count) {
    // Restoring the saved state means the scene draws these same values when it runs next.
    const std::uint32_t saved = TheMachine().RandomState;
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(NextRandom());
    TheMachine().RandomState = saved;
    return values;
}

// For a value below 1 the result lies in 1..span, e.g. 0.7 with span 319 gives floor(223.3) + 1 =
// 224.
int Scaled(float value, int span) { return static_cast<int>(std::floor(static_cast<double>(value) * span)) + 1; }

class DotsNoiseTest : public testing::ShowTest {
protected:
    DotsNoiseTest() { SelectGraphicsScreen(); }

    // Runs a scene, keeping the frames of the given retraces counted from its start.
    void Run(void (*scene)(), std::initializer_list<std::int64_t> wanted) {
        start = host.RetraceCount();
        std::vector<std::int64_t> kept;
        for (const std::int64_t retrace : wanted) kept.push_back(start + retrace);
        // Emplacing replaces the log of an earlier run in the same test.
        log.emplace(host, kept);
        scene();
        sceneRetraces = host.RetraceCount() - start;
    }

    const Frame& FrameAt(std::int64_t retrace) const { return log->At(start + retrace); }

    Pixels Visible(std::int64_t retrace) const {
        const Frame& frame = FrameAt(retrace);
        return {frame.videoMemory.begin(), frame.videoMemory.begin() + kVisibleBytes};
    }

    std::array<int, 3> Dac(std::int64_t retrace, int entry) const { return log->DacEntry(start + retrace, entry); }

    std::optional<testing::FrameLog> log;
    std::int64_t start = 0;
    std::int64_t sceneRetraces = 0;
};

TEST_F(DotsNoiseTest, DotsSetExactly3000FreePixelsOfTheSky) {
    files.CopyGeneratedFile("ZAVRO.013");
    Run(DotsScene, {kBeforeFill, kAfterFill});
    const Pixels before = Visible(kBeforeFill);
    const Pixels after = Visible(kAfterFill);
    int changed = 0;
    // Any pixel that changed must have been zero, lie in the dot area and get a colour from 1 to
    // 63; the count of such pixels must be exactly 3000.
    for (std::size_t offset = 0; offset < before.size(); ++offset) {
        if (before[offset] == after[offset]) continue;
        ++changed;
        EXPECT_TRUE(InDotArea(offset)) << offset;
        EXPECT_EQ(before[offset], 0) << offset;
        EXPECT_TRUE(after[offset] >= 1 && after[offset] <= 63) << offset;
    }
    EXPECT_EQ(changed, 3000);
    // The frame after the fill must still match video memory once the whole scene has run, so
    // nothing later draws over the dots.
    EXPECT_TRUE(std::equal(after.begin(), after.end(), TheMachine().VideoMemory.begin())) << "the dots stay when the scene ends";
    EXPECT_EQ(sceneRetraces, kSceneRetraces);
}

// An attempt draws three values, for column, row and colour, even when its target is already taken
// and no dot is set.
TEST_F(DotsNoiseTest, EachAttemptDrawsColumnRowAndColourFailedOnesToo) {
    // From the generator's first states: the first attempt aims at (226, 91) in colour 37,
    // the second at (93, 52).
    const std::vector<float> values = UpcomingRandomValues(6);
    ASSERT_EQ(Scaled(values[0], 319), 226);
    ASSERT_EQ(Scaled(values[1], 169), 91);
    ASSERT_EQ(Scaled(values[2], 63), 37);
    ASSERT_EQ(Scaled(values[3], 319), 93);
    ASSERT_EQ(Scaled(values[4], 169), 52);

    struct Case {
        bool firstTargetTaken;
        std::size_t firstDot;
        int firstColour;
    };
    // When (226, 91) holds 200 the first attempt fails, yet its colour draw is still used up, so
    // the second attempt colours (93, 52) with values[5] rather than values[2].
    for (const Case c : {Case{false, At(226, 91), 37}, Case{true, At(93, 52), Scaled(values[5], 63)}}) {
        // Resetting the generator for each case makes both runs start with the values checked
        // above.
        TheMachine().RandomState = kRandomStart;
        Pixels picture(kVisibleBytes, 0);
        if (c.firstTargetTaken) picture[At(226, 91)] = 200;
        files.WriteFile("ZAVRO.013", testing::PictureFileOf(picture));
        Run(DotsScene, {kAfterFill});
        EXPECT_EQ(FrameAt(kAfterFill).videoMemory[c.firstDot], c.firstColour) << c.firstTargetTaken;
        EXPECT_EQ(FrameAt(kAfterFill).videoMemory[At(226, 91)], c.firstTargetTaken ? 200 : 37);
    }
}

// A picture with 0 or 10 free pixels cannot take 3000 dots, so the loop must end once none is
// left, and the scene keeps its length.
TEST_F(DotsNoiseTest, DotsEndWhenTheSkyHasNoFreePixelLeft) {
    for (const int freePixels : {0, 10}) {
        Pixels picture(kVisibleBytes, 200);
        std::vector<std::size_t> free;
        // Points (1 + 31 i, 1 + 16 i) for i up to 9 end at (280, 145), all distinct and inside the
        // dot area.
        for (int i = 0; i < freePixels; ++i) free.push_back(At(1 + 31 * i, 1 + 16 * i));
        for (const std::size_t offset : free) picture[offset] = 0;
        files.WriteFile("ZAVRO.013", testing::PictureFileOf(picture));
        Run(DotsScene, {kAfterFill});
        EXPECT_EQ(sceneRetraces, kSceneRetraces);
        const Pixels after = Visible(kAfterFill);
        for (std::size_t offset = 0; offset < after.size(); ++offset) {
            const bool wasFree = std::find(free.begin(), free.end(), offset) != free.end();
            // Only the free pixels change and no zero pixel remains.
            EXPECT_EQ(after[offset] != 200, wasFree) << offset;
            EXPECT_NE(after[offset], 0) << offset;
        }
    }
}

// The dot loop ends on a picture with too few free pixels only because every point of the
// area is some attempt's target: attempts step the generator by three states, which still
// visits all 2^24 of them.
TEST_F(DotsNoiseTest, EveryPointOfTheSkyIsTheTargetOfSomeAttempt) {
    std::vector<bool> targeted(kVisibleBytes, false);
    // Each of the 2^24 states is tried as a starting point for one column draw and the row draw
    // after it.
    for (std::uint32_t state = 0; state < (1u << 24); ++state) {
        TheMachine().RandomState = state;
        const int x = Scaled(NextRandom(), 319);
        const int y = Scaled(NextRandom(), 169);
        targeted[At(x, y)] = true;
    }
    for (std::size_t offset = 0; offset < targeted.size(); ++offset) {
        EXPECT_EQ(targeted[offset], InDotArea(offset)) << offset;
    }
}

TEST_F(DotsNoiseTest, GreyRampLivesInTheDacAloneAndTheFadeStartsFromTheShadow) {
    // During the ramp DAC entry 5 reads 5, 5, 5, so seeing red 20 at the fade's first step shows
    // that the fade starts from the shadow palette.
    TheMachine().ShadowRed[5] = 20;  // as an earlier scene may have left it
    for (void (*scene)() : {DotsScene, NoiseScene}) {
        files.CopyGeneratedFile(scene == DotsScene ? "ZAVRO.013" : "ZAVRO.014");
        Run(scene, {kAfterFill, kFadeFirstStep - 1, kFadeFirstStep});
        for (int level = 1; level <= 63; ++level) {
            EXPECT_EQ(Dac(kAfterFill, level), (std::array<int, 3>{level, level, level})) << level;
        }
        EXPECT_EQ(Dac(kFadeFirstStep - 1, 128), (std::array<int, 3>{63, 0, 0}));
        EXPECT_EQ(Dac(kFadeFirstStep, 16), (std::array<int, 3>{0, 60, 0}));
        EXPECT_EQ(Dac(kFadeFirstStep, 5), (std::array<int, 3>{20, 0, 0}));
        EXPECT_EQ(sceneRetraces, kSceneRetraces);
        for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(DacEntry(entry), (std::array<int, 3>{0, 0, 0})) << entry;
        EXPECT_EQ(ShadowEntry(128), (std::array<int, 3>{63, 0, 0}));
        EXPECT_EQ(TheMachine().ShadowRed[5], 20) << "the ramp never enters the shadow palette";
        // Both files are removed so that the next scene in the loop loads only the file copied for
        // it.
        files.Remove("ZAVRO.013");
        files.Remove("ZAVRO.014");
    }
}

TEST_F(DotsNoiseTest, NoiseFillsEveryFreePixelColumnByColumnContinuingTheSequence) {
    // A nonzero state checks that the noise continues from wherever the generator stands instead
    // of restarting it.
    TheMachine().RandomState = 0x123456;  // where the dots might have left it
    const std::vector<float> values = UpcomingRandomValues(64001);
    Pixels picture(kVisibleBytes, 0);
    picture[At(0, 1)] = 146;
    picture[At(319, 199)] = 219;
    files.WriteFile("ZAVRO.014", testing::PictureFileOf(picture));
    Run(NoiseScene, {kAfterFill});

    const Pixels after = Visible(kAfterFill);
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 0);
    EXPECT_EQ(after[At(0, 1)], 146);
    EXPECT_EQ(after[At(319, 199)], 219);
    // Draw i fills (i / 200, i % 200); the pixels that were taken use up their draw as well.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 199}, {1, 0}, {200, 7}, {319, 198}}) {
        EXPECT_EQ(after[At(x, y)], Scaled(values[static_cast<std::size_t>(x * 200 + y)], 63)) << x << ',' << y;
    }
    // Stepping the generator 64000 times from the same start must reach the state the scene left,
    // one draw for each of 320 * 200 pixels.
    const std::uint32_t afterFill = TheMachine().RandomState;
    TheMachine().RandomState = 0x123456;
    for (int draw = 0; draw < 64000; ++draw) NextRandom();
    EXPECT_EQ(afterFill, TheMachine().RandomState) << "exactly one draw per pixel";
}

TEST_F(DotsNoiseTest, AfterTheNoiseIsBlackedOutOnly146And219Show) {
    files.CopyGeneratedFile("ZAVRO.014");
    Run(NoiseScene, {kRampBlackedOut - 1, kRampBlackedOut});
    // Just before the blackout entry 40 still shows its grey; in the next frame only entries 146
    // and 219 are lit.
    EXPECT_EQ(Dac(kRampBlackedOut - 1, 40), (std::array<int, 3>{40, 40, 40}));
    for (int entry = 0; entry < 256; ++entry) {
        const bool lit = entry == 146 || entry == 219;
        EXPECT_EQ(Dac(kRampBlackedOut, entry) != (std::array<int, 3>{0, 0, 0}), lit) << entry;
    }
}

}  // namespace
}  // namespace zavro
