// The highlight reveal and row wipe: the four highlights alone and in order, the fade-in of
// every other entry around them, and the wipe from the top, one row every two retraces.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

struct Highlight {
    int entry;
    Rgb colour;
};
constexpr std::array<Highlight, 4> kHighlights = {{
    {252, {0, 50, 0}}, {28, {60, 60, 60}}, {16, {63, 63, 63}}, {224, {48, 0, 0}}}};

// A fade's first level shows in the frame after its first wait: highlight h shows level 63
// at 165 h + 1 and its full colour from 165 h + 64. The closing fade shows level 63 at 661
// and full colours from 724; the hold lasts until 924 and row y of the wipe is clear from
// the frame of 927 + 2 y on.
constexpr std::int64_t kCloseFadeStart = 660;
constexpr std::int64_t kWipeStart = 925;
constexpr std::int64_t kSceneRetraces = 1396;

// A distinct colour for every entry, none of them black, so a skipped or early write shows.
Rgb FileColour(int entry) { return {1 + entry % 63, 1 + (entry * 7) % 63, 1 + (entry / 4) % 63}; }

// Every row holds every index, shifted by the row so no two rows are alike.
std::uint8_t PicturePixel(int x, int y) { return static_cast<std::uint8_t>(x + 3 * y); }

Rgb Faded(const Rgb& colour, int level) {
    return {std::max(0, colour[0] - level), std::max(0, colour[1] - level), std::max(0, colour[2] - level)};
}

class WipeSceneTest : public testing::SceneTest {
protected:
    WipeSceneTest() {
        files.WriteFile("ZAVRO.006", testing::PictureFileOf(PicturePixel));
        files.WriteFile("ZAVRO.007", testing::PaletteFileOf(FileColour));
    }

    // Runs the scene, keeping the DAC of every frame and the whole frames of `wanted`.
    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(WipeScene, wanted); }
};

TEST_F(WipeSceneTest, LastsThirteenHundredNinetySixRetraces) {
    RunScene();
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
}

TEST_F(WipeSceneTest, HighlightsLightOneAtATimeWhileEverythingElseStaysBlack) {
    RunScene();
    for (std::size_t lit = 0; lit < kHighlights.size(); ++lit) {
        const auto start = static_cast<std::int64_t>(165 * lit);
        SCOPED_TRACE(kHighlights[lit].entry);
        EXPECT_EQ(log->DacEntry(start, kHighlights[lit].entry), (Rgb{0, 0, 0}));
        EXPECT_EQ(log->DacEntry(start + 1, kHighlights[lit].entry), Faded(kHighlights[lit].colour, 63));
        EXPECT_EQ(log->DacEntry(start + 32, kHighlights[lit].entry), Faded(kHighlights[lit].colour, 32));
        EXPECT_EQ(log->DacEntry(start + 64, kHighlights[lit].entry), kHighlights[lit].colour);
        EXPECT_EQ(log->DacEntry(start + 164, kHighlights[lit].entry), kHighlights[lit].colour);
        for (std::size_t later = lit + 1; later < kHighlights.size(); ++later) {
            EXPECT_EQ(log->DacEntry(start + 164, kHighlights[later].entry), (Rgb{0, 0, 0}));
        }
    }
    for (const int other : {0, 1, 17, 27, 29, 223, 225, 253, 255}) {
        EXPECT_EQ(log->DacEntry(kCloseFadeStart - 1, other), (Rgb{0, 0, 0})) << other;
    }
}

TEST_F(WipeSceneTest, ClosingFadeBringsUpEveryOtherEntryAndLeavesTheHighlightsAlone) {
    RunScene();
    for (int entry = 0; entry < 256; ++entry) {
        const auto highlight = std::find_if(kHighlights.begin(), kHighlights.end(),
                                            [entry](const Highlight& h) { return h.entry == entry; });
        SCOPED_TRACE(entry);
        if (highlight != kHighlights.end()) {
            EXPECT_EQ(log->DacEntry(kCloseFadeStart + 1, entry), highlight->colour);
            EXPECT_EQ(log->DacEntry(kSceneRetraces - 1, entry), highlight->colour);
            continue;
        }
        EXPECT_EQ(log->DacEntry(kCloseFadeStart, entry), (Rgb{0, 0, 0}));
        EXPECT_EQ(log->DacEntry(kCloseFadeStart + 1, entry), Faded(FileColour(entry), 63));
        EXPECT_EQ(log->DacEntry(kCloseFadeStart + 41, entry), Faded(FileColour(entry), 23));
        EXPECT_EQ(log->DacEntry(kCloseFadeStart + 64, entry), FileColour(entry));
        EXPECT_EQ(log->DacEntry(kSceneRetraces - 1, entry), FileColour(entry));
    }
}

TEST_F(WipeSceneTest, WipesRowZeroFirstAndRowOneNinetyNineLastTwoRetracesApart) {
    const std::vector<int> rows = {0, 1, 2, 100, 198, 199};
    std::vector<std::int64_t> wanted = {kWipeStart - 1, kSceneRetraces - 1};
    for (const int y : rows) {
        wanted.push_back(kWipeStart + 1 + 2 * y);
        wanted.push_back(kWipeStart + 2 + 2 * y);
    }
    RunScene(wanted);

    auto rowIsPicture = [](const Frame& frame, int y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (frame.videoMemory[static_cast<std::size_t>(y * kScreenWidth + x)] != PicturePixel(x, y)) return false;
        }
        return true;
    };
    auto rowIsClear = [](const Frame& frame, int y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (frame.videoMemory[static_cast<std::size_t>(y * kScreenWidth + x)] != 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(rowIsPicture(log->At(kWipeStart - 1), 0));
    for (const int y : rows) {
        SCOPED_TRACE(y);
        const Frame& before = log->At(kWipeStart + 1 + 2 * y);
        const Frame& after = log->At(kWipeStart + 2 + 2 * y);
        EXPECT_TRUE(rowIsPicture(before, y));
        if (y > 0) {
            EXPECT_TRUE(rowIsClear(before, y - 1));
        }
        EXPECT_TRUE(rowIsClear(after, y));
        if (y < kScreenHeight - 1) {
            EXPECT_TRUE(rowIsPicture(after, y + 1));
        }
    }
    const Frame& last = log->At(kSceneRetraces - 1);
    EXPECT_TRUE(std::all_of(last.videoMemory.begin(), last.videoMemory.begin() + kVisibleBytes,
                            [](std::uint8_t pixel) { return pixel == 0; }));
}

TEST_F(WipeSceneTest, LeavesTheFilePaletteWithTheHighlightsInShadowPalette) {
    RunScene();
    for (int entry = 0; entry < 256; ++entry) {
        const auto highlight = std::find_if(kHighlights.begin(), kHighlights.end(),
                                            [entry](const Highlight& h) { return h.entry == entry; });
        const Rgb expected = highlight != kHighlights.end() ? highlight->colour : FileColour(entry);
        EXPECT_EQ(ShadowEntry(entry), expected) << entry;
    }
}

TEST_F(WipeSceneTest, MissingPaletteFileLeavesOnlyTheHighlightsLit) {
    files.Remove("ZAVRO.007");
    RunScene();
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
    for (int entry = 0; entry < 256; ++entry) {
        const auto highlight = std::find_if(kHighlights.begin(), kHighlights.end(),
                                            [entry](const Highlight& h) { return h.entry == entry; });
        const Rgb expected = highlight != kHighlights.end() ? highlight->colour : Rgb{0, 0, 0};
        EXPECT_EQ(log->DacEntry(kSceneRetraces - 1, entry), expected) << entry;
    }
    EXPECT_TRUE(files.ReadFile("ZAVRO.007").empty());
}

}  // namespace
}  // namespace zavro
