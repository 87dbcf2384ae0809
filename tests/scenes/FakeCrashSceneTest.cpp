/*
 * Tests the fake-crash scene: a picture whose colours fade in from a palette file, a switch to the
 * 80-column text screen with a white flash, the crash and prompt text, the discarding of keys
 * pressed meanwhile, and a pause of the music volume. The fixture replaces the palette file with
 * one lighting every entry, so that only the entries the scene chooses to show may be lit, and a
 * trace observer records each sound event with the retrace in which it happens. The frame
 * constants mark the steps of the scene that the tests look at.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sound/SoundState.h"
#include "scenes/Scenes.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Keyboard.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Rgb = std::array<int, 3>;

// Frames of the scene: the file colours fully up at 559, the picture's last frame at 759,
// the text screen before and at the first step of the white flash at 760 and 761, the
// flash over at 824 (volume 0 then), the keys discarded and volume 63 at 1125.
constexpr std::int64_t kPartialFadeLevel32 = 527;
// At this level each file colour stands 32 below its target, clamped at 0: entry 15's 60, 61, 62
// reads 28, 29, 30 and entry 8's reads 0, 0, 0.
constexpr std::int64_t kFileColoursUp = 559;
constexpr std::int64_t kLastPictureFrame = 759;
constexpr std::int64_t kTextBeforeFlash = 760;
constexpr std::int64_t kFlashStart = 761;
constexpr std::int64_t kFlashOver = 824;
constexpr std::int64_t kKeysDiscarded = 1125;
constexpr std::int64_t kSceneRetraces = 1290;

// Only entries 7, 8 and 15 of the file may show; the 33, 33, 33 written to every other entry must
// never reach the DAC.
const std::map<int, Rgb> kFileColours = {{7, {40, 41, 42}}, {8, {10, 11, 12}}, {15, {60, 61, 62}}};
const std::map<int, Rgb> kHighlights = {{160, {0, 60, 0}}, {212, {0, 0, 60}}, {231, {0, 0, 63}}};

class FakeCrashSceneTest : public testing::SceneTest {
protected:
    FakeCrashSceneTest() {
        files.CopyGeneratedFile("ZAVRO.016");
        // Every entry lit in the file, so any entry the scene should keep black would show.
        files.WriteFile("ZAVRO.017", testing::PaletteFileOf([](int entry) {
            return kFileColours.count(entry) != 0 ? kFileColours.at(entry) : Rgb{33, 33, 33};
        }));
        SelectGraphicsScreen();
        // The fields text is stored as it stands, so the sound test compares the exact operation,
        // arguments and result.
        host.SetTraceObserver([this](std::int64_t retrace, const TraceEvent& traced) {
            const std::string& event = traced.event;
            const std::string fields = testing::TraceFields(traced);
            if (event == "sound") soundCalls.emplace_back(retrace, std::string(fields));
        });
    }

    void RunScene(const std::vector<std::int64_t>& wanted = {}) { RunLogged(FakeCrashScene, wanted); }

    std::vector<std::pair<std::int64_t, std::string>> soundCalls;
};

TEST_F(FakeCrashSceneTest, PictureShowsOnlyItsHighlightsAndTheFileColours) {
    RunScene({kPartialFadeLevel32, kFileColoursUp, kLastPictureFrame});
    for (int entry = 0; entry < 256; ++entry) {
        Rgb expected{0, 0, 0};
        if (kHighlights.count(entry) != 0) expected = kHighlights.at(entry);
        if (kFileColours.count(entry) != 0) expected = kFileColours.at(entry);
        EXPECT_EQ(log->DacEntry(kFileColoursUp, entry), expected) << entry;
        EXPECT_EQ(log->DacEntry(kLastPictureFrame, entry), expected) << entry;
    }
    for (const auto& [entry, rgb] : kFileColours) {
        EXPECT_EQ(log->DacEntry(kPartialFadeLevel32, entry),
                  (Rgb{std::max(0, rgb[0] - 32), std::max(0, rgb[1] - 32), std::max(0, rgb[2] - 32)}))
            << entry;
    }
}

TEST_F(FakeCrashSceneTest, CrashFlashesWhiteOnThe80ColumnScreenAndEndsWithThePromptAndThePromise) {
    RunScene({kTextBeforeFlash, kFlashStart, kFlashOver});
    EXPECT_EQ(log->At(kTextBeforeFlash).screen, Screen::Text80);
    EXPECT_EQ(log->DacEntry(kTextBeforeFlash, 7), (Rgb{42, 42, 42}));
    // The flash's first step turns every entry white.
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(log->DacEntry(kFlashStart, entry), (Rgb{63, 63, 63})) << entry;
    EXPECT_EQ(log->DacEntry(kFlashOver, 7), (Rgb{42, 42, 42}));
    // By 824 the text colours are back to their defaults.
    EXPECT_EQ(log->DacEntry(kFlashOver, 1), (Rgb{0, 0, 42}));

    EXPECT_EQ(host.RetraceCount(), kSceneRetraces);
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    const std::vector<std::string> rows = {"Abnormal program termination", "", "C:\\dEmO\\zAvRo>", "",
                                           "NoT qUiTe FiNiShEd !!!", ""};
    for (std::size_t row = 0; row < rows.size(); ++row) EXPECT_EQ(testing::TextScreenRow(static_cast<int>(row) + 1), rows[row]) << row;
    // ASSERT stops at the first wrong attribute instead of reporting one failure per cell.
    for (std::size_t cell = 1; cell < TheMachine().TextMemory.size(); cell += 2) ASSERT_EQ(TheMachine().TextMemory[cell], 7) << cell;
    EXPECT_EQ(TheMachine().TextCursor.row, 6);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    // The DAC ends all black while the shadow keeps the text palette, which later scenes can fade
    // back from.
    for (int entry = 0; entry < 256; ++entry) EXPECT_EQ(DacEntry(entry), (Rgb{0, 0, 0})) << entry;
    EXPECT_EQ(ShadowEntry(7), (Rgb{42, 42, 42}));
    EXPECT_EQ(ShadowEntry(20), (Rgb{42, 21, 0}));
}

// Keys "a" and "b" are already waiting by 1125 and get dropped; "c" arrives one retrace later and
// is kept, after which ReadKey returns an empty string.
TEST_F(FakeCrashSceneTest, DiscardsTheKeysPendingAfterThePromptButNotLaterOnes) {
    host.AddKey({"a", 100});
    host.AddKey({"b", kKeysDiscarded - 1});
    host.AddKey({"c", kKeysDiscarded + 1});
    RunScene({});
    EXPECT_EQ(ReadKey(), "c");
    EXPECT_EQ(ReadKey(), "");
}

TEST_F(FakeCrashSceneTest, SilencesTheMusicDuringTheCrashOnlyWhenItPlays) {
    for (const bool musicOn : {false, true}) {
        TheSound().MusicOn = musicOn;
        soundCalls.clear();
        // The second pass runs after the first in the same test, so the expected retraces are
        // offset by its start.
        const std::int64_t start = host.RetraceCount();
        RunScene({});
        std::vector<std::pair<std::int64_t, std::string>> expected;
        // The volume goes to 0 as the flash ends and back to 63 when the keys are discarded; with
        // the music off no sound call is made.
        if (musicOn) {
            expected = {{start + kFlashOver, R"("op":"SndSetMusicVolume","args":[0],"result":0)"},
                        {start + kKeysDiscarded, R"("op":"SndSetMusicVolume","args":[63],"result":63)"}};
        }
        EXPECT_EQ(soundCalls, expected) << musicOn;
    }
}

}  // namespace
}  // namespace zavro
