// The chomping disc: the fade-in around the reserved entries, the highlights, the figure
// with its mouth at the widest and narrowest, the erase box, the blink of entry 106 frame by
// frame, and the closing fade from the palette file's colours.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

constexpr int kFigure = 74;
constexpr int kErase = 56;
constexpr int kBlinkEntry = 106;
constexpr Rgb kBlack = {0, 0, 0};

// The fade-in shows full colours from 64; the highlights are full from 139, 304 and 439.
// Frame j of the animation (0..539) is drawn in the frame of 542 + 2 j; the closing fade
// shows the palette itself at 1632.
constexpr std::int64_t kFrames = 540;
constexpr std::int64_t FrameRetrace(std::int64_t frame) { return 542 + 2 * frame; }
constexpr std::int64_t kFadeFirstLevel = 1632;
constexpr std::int64_t kSceneRetraces = 1695;

// The half angle of frame j: 40 down to 6, then 5 up to 39, in each of the 15 cycles.
int HalfAngle(std::int64_t frame) {
    const auto step = static_cast<int>(frame % 36);
    return step < 18 ? 40 - 2 * step : 5 + 2 * (step - 18);
}

// From cycle 6 on, entry 106 is red when the toggles so far in the cycle, this frame's
// included, are even and not zero; a toggle comes with every half angle divisible by 5.
bool BlinkIsRed(std::int64_t frame) {
    if (frame / 36 + 1 < 6) return false;
    int toggles = 0;
    for (std::int64_t earlier = frame - frame % 36; earlier <= frame; ++earlier) {
        if (HalfAngle(earlier) % 5 == 0) ++toggles;
    }
    return toggles > 0 && toggles % 2 == 0;
}

Rgb FileColour(int entry) { return {1 + entry % 63, 1 + (entry * 5) % 63, 1 + (entry / 4) % 63}; }

int PixelOf(const Frame& frame, int x, int y) {
    return frame.videoMemory[static_cast<std::size_t>(y * kScreenWidth + x)];
}

bool InEraseBox(int x, int y) { return x >= 140 && x <= 180 && y >= 110 && y <= 150; }

class ChomperSceneTest : public testing::SceneTest {
protected:
    ChomperSceneTest() {
        // The whole screen in the erase colour, so that a fill escaping the figure would show.
        files.WriteFile("ZAVRO.008", testing::PictureFile(kErase));
        files.WriteFile("ZAVRO.009", testing::PaletteFileOf(FileColour));
    }

    // Runs the scene, keeping the DAC of every frame and the whole frames of `wanted`.
    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(ChomperScene, wanted); }
};

TEST_F(ChomperSceneTest, LastsSixteenHundredNinetyFiveRetraces) {
    RunScene();
    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
}

TEST_F(ChomperSceneTest, FadeInSkipsTheReservedEntriesWhichLightUpOneByOneAfterwards) {
    RunScene();
    for (int entry = 0; entry < 256; ++entry) {
        const bool reserved = entry == 63 || entry == 112 || entry == 74 || entry == kBlinkEntry;
        EXPECT_EQ(log->DacEntry(64, entry), reserved ? kBlack : FileColour(entry)) << entry;
    }
    EXPECT_EQ(log->DacEntry(138, 63), (Rgb{0, 59, 0}));
    EXPECT_EQ(log->DacEntry(139, 63), (Rgb{0, 60, 0}));
    EXPECT_EQ(log->DacEntry(303, 112), (Rgb{59, 59, 59}));
    EXPECT_EQ(log->DacEntry(304, 112), (Rgb{60, 60, 60}));
    EXPECT_EQ(log->DacEntry(438, kFigure), (Rgb{62, 62, 0}));
    EXPECT_EQ(log->DacEntry(439, kFigure), (Rgb{63, 63, 0}));
    EXPECT_EQ(log->DacEntry(439, kBlinkEntry), kBlack);
}

TEST_F(ChomperSceneTest, FigureHasItsMouthOpenToTheRightAndAVerticalRadiusOfSeventeen) {
    constexpr std::int64_t kWidest = 0;     // a = 40 in cycle 1
    constexpr std::int64_t kNarrowest = 18; // a = 5 in cycle 1
    RunScene({FrameRetrace(kWidest), FrameRetrace(kNarrowest)});
    const Frame& widest = log->At(FrameRetrace(kWidest));
    const Frame& narrowest = log->At(FrameRetrace(kNarrowest));

    struct Probe {
        int x, y, atWidest, atNarrowest;
    };
    const std::vector<Probe> probes = {
        {160, 113, kFigure, kFigure}, {160, 112, kErase, kErase},    // top of the outline
        {160, 147, kFigure, kFigure}, {160, 148, kErase, kErase},    // bottom of the outline
        {140, 130, kFigure, kFigure}, {139, 130, kErase, kErase},    // left of the outline
        {160, 130, kFigure, kFigure}, {150, 130, kFigure, kFigure},  // centre and body
        {147, 124, kFigure, kFigure}, {147, 136, kFigure, kFigure},  // the back of the head
        {173, 124, kErase, kFigure},  {173, 136, kErase, kFigure},   // inside a 40 degree mouth
        {180, 130, kErase, kErase},                                  // the tip is always open
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(PixelOf(widest, probe.x, probe.y), probe.atWidest) << probe.x << "," << probe.y;
        EXPECT_EQ(PixelOf(narrowest, probe.x, probe.y), probe.atNarrowest) << probe.x << "," << probe.y;
    }
    for (const Frame* frame : {&widest, &narrowest}) {
        for (int x = 140; x <= 180; ++x) {
            for (const int y : {110, 111, 112, 148, 149, 150}) {
                EXPECT_EQ(PixelOf(*frame, x, y), kErase) << x << "," << y;
            }
        }
    }
}

TEST_F(ChomperSceneTest, EachFrameErasesTheLastAndNothingLeaksOutOfTheBox) {
    // The widest mouth in cycles 1, 2, 8 and 15, reached from a narrower one after the
    // first, and the last frame of all.
    const std::vector<std::int64_t> checked = {0, 36, 36 * 7, 36 * 14, kFrames - 1};
    std::vector<std::int64_t> wanted;
    for (const std::int64_t frame : checked) wanted.push_back(FrameRetrace(frame));
    RunScene(wanted);

    const Frame& first = log->At(FrameRetrace(0));
    for (const std::int64_t frame : checked) {
        const Frame& shown = log->At(FrameRetrace(frame));
        const bool sameMouth = HalfAngle(frame) == HalfAngle(0);
        SCOPED_TRACE(frame);
        int differences = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const int pixel = PixelOf(shown, x, y);
                if (!InEraseBox(x, y) && pixel != kErase) ++differences;
                if (InEraseBox(x, y) && sameMouth && pixel != PixelOf(first, x, y)) ++differences;
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST_F(ChomperSceneTest, EntryOneHundredSixBlinksRedFromCycleSixOnItsSchedule) {
    RunScene();
    std::int64_t firstRed = -1;
    for (std::int64_t frame = 0; frame < kFrames; ++frame) {
        const Rgb expected = BlinkIsRed(frame) ? Rgb{60, 0, 0} : kBlack;
        SCOPED_TRACE(frame);
        const Rgb shown = log->DacEntry(FrameRetrace(frame), kBlinkEntry);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(log->DacEntry(FrameRetrace(frame) + 1, kBlinkEntry), expected);
        if (firstRed < 0 && shown != kBlack) firstRed = frame;
    }
    // The first red frame is a = 30 of cycle 6 (frame 185); the first frame of every cycle is
    // black.
    EXPECT_EQ(firstRed, 5 * 36 + 5);
    EXPECT_EQ(log->DacEntry(FrameRetrace(5 * 36 + 4), kBlinkEntry), kBlack);
    EXPECT_EQ(log->DacEntry(FrameRetrace(5 * 36 + 5), kBlinkEntry), (Rgb{60, 0, 0}));
    EXPECT_EQ(log->DacEntry(FrameRetrace(6 * 36), kBlinkEntry), kBlack);
    EXPECT_EQ(log->DacEntry(FrameRetrace(kFrames - 1), kBlinkEntry), (Rgb{60, 0, 0}));
}

TEST_F(ChomperSceneTest, ClosingFadeStartsFromTheFileColourOfTheBlinkEntry) {
    RunScene();
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel - 1, kBlinkEntry), (Rgb{60, 0, 0}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, kBlinkEntry), FileColour(kBlinkEntry));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, 63), (Rgb{0, 60, 0}));
    EXPECT_EQ(log->DacEntry(kFadeFirstLevel, 0), FileColour(0));
    EXPECT_EQ(log->DacEntry(kSceneRetraces - 1, 112), (Rgb{0, 0, 0}));
    EXPECT_EQ(log->DacEntry(kSceneRetraces - 1, 255), (Rgb{0, 0, 0}));
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(DacEntry(entry), kBlack) << entry;

    const std::map<int, Rgb> highlights = {{63, {0, 60, 0}}, {112, {60, 60, 60}}, {74, {63, 63, 0}}};
    for (int entry = 0; entry < 256; ++entry) {
        const auto highlight = highlights.find(entry);
        const Rgb expected = highlight != highlights.end() ? highlight->second : FileColour(entry);
        EXPECT_EQ(ShadowEntry(entry), expected) << entry;
    }
}

}  // namespace
}  // namespace zavro
