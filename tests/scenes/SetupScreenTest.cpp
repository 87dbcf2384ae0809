// The title screen: its palette goes straight to the DAC, its picture follows, and only the
// keys "0" to "6" end the wait for the sound-device choice.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "port/Host.h"
#include "scenes/SetupScreen.h"
#include "tests/TestSupport.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The DAC palette file holds 768 bytes, three components for each of the 256 entries. Each byte is
// (i * 11) % 64, which stays in 0..63; for example, byte 6 is 66 % 64 = 2. The entries are varied
// and mostly non-zero, so matching them rules out a DAC left black.
Bytes TitlePalette() {
    Bytes palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>((i * 11) % 64);
    return palette;
}

// Each pixel is (y * 320 + x) % 199, so the values run through 0..198. The checks skip the file's
// first 7 bytes and compare only the bytes after them with video memory.
Bytes TitlePicture() {
    return testing::PictureFileOf([](int x, int y) { return static_cast<std::uint8_t>((y * 320 + x) % 199); });
}

class SetupScreenTest : public testing::ShowTest {
protected:
    SetupScreenTest() {
        files.WriteFile("ZAVRO.001", TitlePicture());
        files.WriteFile("ZAVRO.002", TitlePalette());
        StartAsAfterTheGlyphCapture();
    }

    // Each case calls this again before SetupScreen, so every call starts from graphics mode, a
    // black DAC and a zeroed red shadow array. A case then cannot pass on what the previous case
    // left lit.
    void StartAsAfterTheGlyphCapture() {
        SelectGraphicsScreen();
        BlackOutDac();
        TheMachine().ShadowRed.fill(0);
    }

    // True only when video memory starts with the picture's pixel bytes and the whole DAC equals
    // the 768 palette bytes.
    bool ShowsTheTitle() const {
        const Bytes picture = TitlePicture();
        const Bytes palette = TitlePalette();
        return std::equal(picture.begin() + 7, picture.end(), TheMachine().VideoMemory.begin()) &&
               std::equal(palette.begin(), palette.end(), DacContents().begin());
    }
};

TEST_F(SetupScreenTest, EachDigitKeyChoosesItsDriverOrNoSound) {
    struct Case {
        std::string key;
        bool soundOff;
        std::int32_t driverOffset;
    };
    // Keys "0" and "5" both give offset 0. Only SoundOff tells them apart, so both fields are
    // checked.
    const Case cases[] = {
        {"0", true, 0},      {"1", false, 34830}, {"2", false, 45260}, {"3", false, 55707},
        {"4", false, 23414}, {"5", false, 0},     {"6", false, 12278},
    };
    for (const Case& c : cases) {
        StartAsAfterTheGlyphCapture();
        host.AddKey({c.key, std::nullopt});
        const std::int64_t before = host.RetraceCount();
        const SoundChoice choice = SetupScreen();
        EXPECT_EQ(choice.SoundOff, c.soundOff) << c.key;
        EXPECT_EQ(choice.DriverOffset, c.driverOffset) << c.key;
        // A key queued with no time is pending before the call, so SetupScreen takes it without
        // waiting for a single retrace.
        EXPECT_EQ(host.RetraceCount(), before) << c.key;  // a pending key is taken at once
        EXPECT_TRUE(ShowsTheTitle()) << c.key;
        EXPECT_EQ(FreeFileNumber(), 1) << c.key;
        // SetupScreen writes the palette to the DAC. The red shadow entry it was started with is
        // still 0 afterwards.
        EXPECT_EQ(TheMachine().ShadowRed[0], 0) << c.key;
    }
}

TEST_F(SetupScreenTest, OtherKeysAreIgnored) {
    // None of these are taken: a digit outside 0..6, a letter, escape, a two-byte extended key,
    // and two-character strings even when they contain a digit. The empty string is not queued.
    const std::vector<std::string> ignored = {"9", "A", "\x1b", std::string("\0H", 2), "00", "", " 1"};
    for (const std::string& key : ignored) {
        if (!key.empty()) host.AddKey({key, std::nullopt});
    }
    host.AddKey({"3", std::nullopt});
    host.AddKey({"1", std::nullopt});
    const SoundChoice choice = SetupScreen();
    EXPECT_FALSE(choice.SoundOff);
    EXPECT_EQ(choice.DriverOffset, 55707);
    // Only the first accepted key ("3") is consumed. The "1" queued after it is still there for a
    // later reader.
    EXPECT_EQ(host.TakeKey(), "1");  // the key after the choice stays in the buffer

    // An ignored key alone leaves the screen waiting.
    StartAsAfterTheGlyphCapture();
    host.AddKey({"9", std::nullopt});
    try {
        // With only "9" queued, SetupScreen keeps waiting until the host stops with exit code 3.
        // Returning normally is a failure.
        SetupScreen();
        ADD_FAILURE() << "the title screen went on without a choice";
    } catch (const HostStop& stop) {
        EXPECT_EQ(stop.exitCode, 3);
    }
}

TEST_F(SetupScreenTest, PendingKeysComeFirstThenTheScreenWaitsForTheNext) {
    // "2" arrives at retrace 10, so the screen waits exactly 10 retraces. "0" is due at 20 and has
    // not arrived yet, and nothing is returned after it, including the "x".
    host.AddKey({"2", 10});
    host.AddKey({"0", 20});
    host.AddKey({"x", std::nullopt});
    const SoundChoice choice = SetupScreen();
    EXPECT_EQ(host.RetraceCount(), 10);
    EXPECT_FALSE(choice.SoundOff);
    EXPECT_EQ(choice.DriverOffset, 45260);
    EXPECT_FALSE(host.TakeKey().has_value());  // "0" is not pressed yet
}

TEST_F(SetupScreenTest, AMissingPaletteLeavesTheTitleBlackButTheChoiceWorks) {
    files.Remove("ZAVRO.002");
    SetDacWriteIndex(0);
    // Every DAC component is set to 40 first. This proves that a missing palette leads to the DAC
    // being blacked, not just left untouched.
    for (int i = 0; i < 768; ++i) WriteDacComponent(40);
    host.AddKey({"6", std::nullopt});
    const SoundChoice choice = SetupScreen();
    for (const std::uint8_t component : DacContents()) ASSERT_EQ(component, 0);
    const Bytes picture = TitlePicture();
    EXPECT_TRUE(std::equal(picture.begin() + 7, picture.end(), TheMachine().VideoMemory.begin()));
    EXPECT_EQ(choice.DriverOffset, 12278);
    // The test expects the missing palette file to exist afterwards with no bytes.
    EXPECT_EQ(files.ReadFile("ZAVRO.002").size(), 0u);  // left behind, empty
    // A free file number of 1 means that every file the screen opened has been closed.
    EXPECT_EQ(FreeFileNumber(), 1);
}

TEST_F(SetupScreenTest, AShortPaletteIsBlackBeyondItsEnd) {
    // 30 bytes cover entries 0..9 only. Entry 9 takes bytes 27..29, and entry 10 onward is black.
    files.WriteFile("ZAVRO.002", Bytes(30, 21));
    SetDacWriteIndex(0);
    for (int i = 0; i < 768; ++i) WriteDacComponent(40);
    host.AddKey({"0", std::nullopt});
    SetupScreen();
    EXPECT_EQ(DacEntry(9), (std::array<int, 3>{21, 21, 21}));
    EXPECT_EQ(DacEntry(10), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(DacEntry(255), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SetupScreenTest, AMissingTitlePictureEndsTheProgram) {
    files.Remove("ZAVRO.001");
    host.AddKey({"0", std::nullopt});
    // The exit status for a missing title picture is 53.
    EXPECT_EQ(ExitStatusOf([] { SetupScreen(); }), 53);
}

}  // namespace
}  // namespace zavro
