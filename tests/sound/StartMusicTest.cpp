/*
 * Tests StartMusic against ScriptedKit, a sound-kit backend that logs each call as a string and
 * returns codes the test chooses, then runs the whole program with the real kit and generated
 * data. ScriptedKit also takes a screen snapshot at every UnloadDriver, so a test can check the
 * order of calls and what had been printed or cleared by the time of each unload. Prepare must run
 * before each case: it restarts the run, installs the kit, empties its logs and paints the
 * graphics screen so that clearing and printing can be detected. MusicInTheShowTest gathers scene
 * and sound trace events with their retraces, and counts the audio frames and silent chunks the
 * sink receives.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/present/RetraceRender.h"
#include "sound/FarHeap.h"
#include "sound/Music.h"
#include "sound/SoundKit.h"
#include "sound/SoundKitBackend.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Machine.h"
#include "video/RuntimeError.h"
#include "video/Text.h"

namespace zavro {
namespace {

// What the screen looked like when the driver was unloaded.
struct ScreenAtUnload {
    int pixelsInTopRow = 0;  // the first row of 8 x 8 cells
    // Nonzero bytes from byte 8 * kScreenWidth up to kVisibleBytes.
    int pixelsBelow = 0;
    TextCursorPosition cursor;
};

// After Prepare fills every visible byte with 9, an untouched screen gives pixelsInTopRow = 8 *
// kScreenWidth and pixelsBelow = kVisibleBytes - 8 * kScreenWidth; a cleared screen gives zero
// below and counts only the pixels of printed text.
ScreenAtUnload LookAtScreen() {
    ScreenAtUnload look;
    for (int i = 0; i < kVisibleBytes; ++i) {
        if (TheMachine().VideoMemory[static_cast<std::size_t>(i)] == 0) continue;
        // The conditional chooses which counter is incremented: bytes before 8 * kScreenWidth
        // belong to the top row of cells.
        ++(i < 8 * kScreenWidth ? look.pixelsInTopRow : look.pixelsBelow);
    }
    look.cursor = TheMachine().TextCursor;
    return look;
}

// A kit that answers what the test asks for and notes every call, so the start-up can be
// tried with every code, including those no device of ours gives.
class ScriptedKit final : public SoundKitBackend {
public:
    // Returned by LoadDriver; any nonzero value makes StartMusic print that code's line and end
    // the program.
    std::int16_t driverCode = 0;
    std::int16_t moduleStatus = 0;
    // Only the first this-many channel map entries get a channel, and the rest get kUnusedChannel;
    // the tests expect StartOutput to receive this count as its voices.
    int channels = 12;
    std::vector<std::string> calls;
    // One snapshot per UnloadDriver, taken at the moment of the call.
    std::vector<ScreenAtUnload> unloads;
    // Up to 16 bytes read from the start of the file behind the handle LoadModule receives; the
    // first test compares them with the module file.
    std::vector<std::uint8_t> moduleBytesSeen;

    std::int16_t LoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting, std::int16_t size,
                            std::int16_t& baseIo, std::uint8_t& irq, std::uint8_t& dma) override {
        // Logs the in/out arguments as they arrive, before they are overwritten below, which is
        // why kLoadDriver ends in -1 255 255.
        calls.push_back("LoadDriver " + std::string(fileName) + " " + std::to_string(offset) + " " +
                        std::to_string(setting) + " " + std::to_string(size) + " " + std::to_string(baseIo) + " " +
                        std::to_string(irq) + " " + std::to_string(dma));
        // Because of this registration, a start that ends the program still reaches UnloadDriver
        // through the exit routines, and that single unload is all the driver-code test expects
        // after LoadDriver.
        RegisterExitRoutine(SndUnloadDriver);
        baseIo = 0x220;
        irq = 5;
        dma = 1;
        return driverCode;
    }
    std::int16_t LoadModule(std::int16_t handle, std::int32_t offset,
                            std::span<std::uint8_t, kModuleHeaderSize> header) override {
        calls.push_back("LoadModule " + std::to_string(offset));
        moduleBytesSeen.assign(16, 0);
        const DataFile* file = FileOfHandle(handle);
        const auto got = file != nullptr ? file->ReadAt(0, moduleBytesSeen) : std::nullopt;
        // Trims to the number of bytes actually read, or to empty when the handle has no file or
        // the read fails.
        moduleBytesSeen.resize(got.value_or(0));
        std::fill(header.begin(), header.end(), std::uint8_t{0});
        // Entry i gets i % 16 while i < channels, so with channels = 32 entries 16 and on repeat 0
        // to 15; with channels = 0 every entry is unused.
        for (std::size_t i = 0; i < kChannelMapSize; ++i) {
            header[kChannelMapOffset + i] =
                static_cast<int>(i) < channels ? static_cast<std::uint8_t>(i % 16) : kUnusedChannel;
        }
        return moduleStatus;
    }
    std::int16_t StartOutput(std::uint8_t voices, std::uint8_t amplification) override {
        calls.push_back("StartOutput " + std::to_string(voices) + " " + std::to_string(amplification));
        return 0;
    }
    void PlayMusic() override { calls.push_back("PlayMusic"); }
    std::uint8_t SetMusicVolume(std::uint8_t volume) override {
        calls.push_back("SetMusicVolume " + std::to_string(volume));
        // Echoes the requested volume as the result, which the fade test compares against.
        return volume;
    }
    void StopMusic() override { calls.push_back("StopMusic"); }
    void StopOutput() override { calls.push_back("StopOutput"); }
    void FreeModule() override { calls.push_back("FreeModule"); }
    void UnloadDriver() override {
        calls.push_back("UnloadDriver");
        // Taking the snapshot here tells the tests whether the screen had been cleared or a line
        // printed before this unload.
        unloads.push_back(LookAtScreen());
    }
};

// The exact first call for key "2": the pack ZAVRO.003, offset kDriverOfKey2, and the caller's
// incoming baseIo, irq and dma.
const std::string kLoadDriver = "LoadDriver ZAVRO.003 45260 44 4096 -1 255 255";

// Where the driver image of the title screen's key "2" starts in the driver pack.
constexpr std::int32_t kDriverOfKey2 = 45260;

class StartMusicTest : public testing::ShowTest {
protected:
    StartMusicTest() {
        // The module file StartMusic is given; LoadModule reads its bytes back through the handle
        // it receives.
        files.WriteFile("ZAVRO.004", {'m', 'o', 'd', 'u', 'l', 'e'});
        Prepare();
    }

    // As the program stands when the title screen has taken key "2": the title picture on
    // the screen, the cursor where the glyph capture left it.
    void Prepare() {
        // The looping tests call Prepare again per case, so every case starts from a fresh run and
        // empty logs.
        RestartRun();
        UseSoundKitBackend(&kit);
        kit.calls.clear();
        kit.unloads.clear();
        SelectGraphicsScreen();
        // Every visible byte is made nonzero so that LookAtScreen can tell a cleared screen from
        // the title.
        std::fill_n(TheMachine().VideoMemory.begin(), kVisibleBytes, std::uint8_t{9});
        // The failure tests measure where printing moves the cursor from this position.
        LocateCursor(5, 3);
    }

    int FailedStart() {
        // Returns the exit status of a start expected to end the program; the lambda never returns
        // normally in the failure tests.
        return ExitStatusOf([] {
            std::int16_t outputByte = 1;
            StartMusic("ZAVRO.004", kDriverOfKey2, outputByte);
        });
    }

    ScriptedKit kit;
};

TEST_F(StartMusicTest, StartsTheKitInOrderAndLeavesTheMusicPlaying) {
    const std::string other = "OTHER";
    files.WriteFile(other, {1, 2, 3});
    // Holds file number 1 on another file, so the module file must come through a different
    // handle; the test then checks that handle still read the module and that FreeFileNumber
    // returns 1 afterwards.
    OpenBinaryFileAs(1, other);
    std::int16_t outputByte = 0x1201;
    StartMusic("ZAVRO.004", kDriverOfKey2, outputByte);

    const std::vector<std::string> expected = {kLoadDriver, "LoadModule 0", "StartOutput 12 1", "PlayMusic",
                                               "SetMusicVolume 63"};
    EXPECT_EQ(kit.calls, expected);
    EXPECT_EQ(kit.moduleBytesSeen, files.ReadFile("ZAVRO.004")) << "the handle of the module file, opened as number 2";
    EXPECT_TRUE(MusicOn());
    EXPECT_EQ(FreeFileNumber(), 1) << "every file is closed again";
    EXPECT_EQ(FarHeapLargestFreeBlock(), 80000);
    EXPECT_TRUE(host.ErrorLines().empty());
}

TEST_F(StartMusicTest, OutputStartsWithAsManyChannelsAsTheChannelMapHolds) {
    // Includes the edges 0 and 32; the call at index 2 is StartOutput because LoadDriver and
    // LoadModule come first.
    for (const int channels : {0, 1, 12, 32}) {
        Prepare();
        kit.channels = channels;
        std::int16_t outputByte = 1;
        StartMusic("ZAVRO.004", kDriverOfKey2, outputByte);
        EXPECT_EQ(kit.calls.at(2), "StartOutput " + std::to_string(channels) + " 1");
    }
}

TEST_F(StartMusicTest, EachDriverCodePrintsItsLineAndEndsTheProgram) {
    // Codes 1 to 12 have their own lines; any other code is appended to a generic line, and for -1
    // the sign takes the place of the space.
    const std::vector<std::pair<std::int16_t, std::string>> table = {
        {1, "Base I/O address autodetection failure"},
        {2, "IRQ level autodetection failure"},
        {3, "DMA channel autodetection failure"},
        {4, "DMA channel not supported"},
        {5, "Unknown error on MSE startup 5"},
        {6, "Sound device does not respond"},
        {7, "Memory control blocks destroyed"},
        {8, "Insufficient memory for mixing buffers"},
        {9, "Insufficient memory for MSE file"},
        {10, "MSE has invalid identification string (corrupt/non-existant)"},
        {11, "MSE disk read failure"},
        {12, "MVSOUND.SYS not loaded (required for PAS use)"},
        {42, "Unknown error on MSE startup 42"},
        {-1, "Unknown error on MSE startup-1"},
    };
    for (const auto& [code, line] : table) {
        Prepare();
        kit.driverCode = code;
        const std::size_t reported = host.ErrorLines().size();
        EXPECT_EQ(FailedStart(), kMusicStartFailed) << code;
        ASSERT_EQ(host.ErrorLines().size(), reported + 1) << code;
        EXPECT_EQ(host.ErrorLines().back(), line) << code;
        // No LoadModule follows a failed driver load, only the unload from the exit routine.
        EXPECT_EQ(kit.calls, (std::vector<std::string>{kLoadDriver, "UnloadDriver"}))
            << code << ": only the exit routine's unload";
        ASSERT_EQ(kit.unloads.size(), 1u);
        // Printed where the cursor stood, it moved the cursor to the start of a later row.
        EXPECT_GT(kit.unloads[0].cursor.row, 5) << code;
        EXPECT_EQ(kit.unloads[0].cursor.column, 1) << code;
        EXPECT_FALSE(MusicOn()) << code;
    }
}

TEST_F(StartMusicTest, EachModuleStatusPrintsItsLineAndOnlyOutOfMemoryClearsTheScreenAndUnloadsFirst) {
    const std::vector<std::pair<std::int16_t, std::string>> table = {
        {1, "Module is corrupt"},     {2, "Could not autodetect module type"},
        {3, "Bad format ID"},         {4, "Out of memory"},
        {5, "Cannot unpack samples"}, {6, "AdLib samples not supported"},
        {7, "Unknown Load Error: 7"}, {-3, "Unknown Load Error:-3"},
    };
    for (const auto& [status, line] : table) {
        Prepare();
        kit.moduleStatus = status;
        const std::size_t reported = host.ErrorLines().size();
        EXPECT_EQ(FailedStart(), kMusicStartFailed) << status;
        ASSERT_EQ(host.ErrorLines().size(), reported + 1) << status;
        EXPECT_EQ(host.ErrorLines().back(), line) << status;
        EXPECT_FALSE(MusicOn()) << status;
        // Out of memory is the one status that unloads before clearing: the first unload sees the
        // title intact, the second sees a cleared screen with the line in the top row and the
        // cursor on row 2.
        if (status == 4) {
            EXPECT_EQ(kit.calls,
                      (std::vector<std::string>{kLoadDriver, "LoadModule 0", "UnloadDriver", "UnloadDriver"}));
            ASSERT_EQ(kit.unloads.size(), 2u);
            // Equal to kVisibleBytes - 8 * kScreenWidth means every byte below the top row still
            // holds the 9 from Prepare.
            EXPECT_EQ(kit.unloads[0].pixelsBelow, kVisibleBytes - 8 * kScreenWidth)
                << "unloaded before the screen was cleared";
            EXPECT_EQ(kit.unloads[1].pixelsBelow, 0) << "then cleared";
            EXPECT_GT(kit.unloads[1].pixelsInTopRow, 0) << "and the line printed at the top";
            EXPECT_EQ(kit.unloads[1].cursor.row, 2);
        } else {
            EXPECT_EQ(kit.calls, (std::vector<std::string>{kLoadDriver, "LoadModule 0", "UnloadDriver"})) << status;
            ASSERT_EQ(kit.unloads.size(), 1u);
            // The whole top row still holds the title's bytes, so the line was printed below it,
            // leaving the cursor on row 6.
            EXPECT_EQ(kit.unloads[0].pixelsInTopRow, 8 * kScreenWidth) << status << ": the title stays";
            EXPECT_EQ(kit.unloads[0].cursor.row, 6) << status;
        }
    }
}

TEST_F(StartMusicTest, TheFadeOutLowersTheVolumeFrom63To1TwoRetracesAStep) {
    std::vector<std::pair<std::int64_t, std::string>> calls;
    host.SetTraceObserver([&](std::int64_t retrace, const TraceEvent& traced) {
        const std::string& event = traced.event;
        const std::string fields = testing::TraceFields(traced);
        // Keeps only sound events, each stamped with the retrace it happened in.
        if (event == "sound") calls.emplace_back(retrace, std::string(fields));
    });
    const std::int64_t start = host.RetraceCount();
    MusicFadeOut();
    // 63 steps of 2 retraces each make 126.
    EXPECT_EQ(host.RetraceCount(), start + 126);
    ASSERT_EQ(calls.size(), 63u);
    for (int volume = 63; volume >= 1; --volume) {
        const auto& [retrace, fields] = calls[static_cast<std::size_t>(63 - volume)];
        // Volume 63 comes at start, 62 at start + 2, and 1 at start + 124.
        EXPECT_EQ(retrace, start + 2 * (63 - volume));
        const std::string v = std::to_string(volume);
        EXPECT_EQ(fields, R"("op":"SndSetMusicVolume","args":[)" + v + R"(],"result":)" + v);
    }
}

TEST_F(StartMusicTest, StartingAgainFadesOutAndStopsTheMusicFirst) {
    std::int16_t outputByte = 1;
    StartMusic("ZAVRO.004", kDriverOfKey2, outputByte);
    kit.calls.clear();
    const std::int64_t start = host.RetraceCount();
    // With music already playing, a second start must first fade out and tear the old kit session
    // down before starting again.
    StartMusic("ZAVRO.004", kDriverOfKey2, outputByte);

    std::vector<std::string> expected;
    for (int volume = 63; volume >= 1; --volume) expected.push_back("SetMusicVolume " + std::to_string(volume));
    for (const char* call : {"StopMusic", "StopOutput", "FreeModule", "UnloadDriver"}) expected.emplace_back(call);
    for (const std::string& call : {kLoadDriver, std::string("LoadModule 0"), std::string("StartOutput 12 1"),
                                    std::string("PlayMusic"), std::string("SetMusicVolume 63")}) {
        expected.push_back(call);
    }
    EXPECT_EQ(kit.calls, expected);
    // All 126 retraces come from the fade; the new start adds none.
    EXPECT_EQ(host.RetraceCount(), start + 126);
    EXPECT_TRUE(MusicOn());
}

// The program with the real kit and the generated data, up to a second after the music
// started (or would have).
class MusicInTheShowTest : public testing::ShowTest {
protected:
    MusicInTheShowTest() {
        files.CopyGeneratedFiles();
        // Keeps scene and sound events together in order, so the test can see kit calls between
        // scene markers.
        host.SetTraceObserver([this](std::int64_t retrace, const TraceEvent& traced) {
            const std::string& event = traced.event;
            const std::string fields = testing::TraceFields(traced);
            if (event == "scene" || event == "sound") events.emplace_back(retrace, std::string(fields));
        });
        host.AudioSink().SetListener(
            [this](const AudioFormat& rendered, std::int64_t first, std::span<const std::int16_t> samples) {
                format = rendered;
                // Silence in any retrace after the first would be a gap in the music.
                const bool heard = std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
                // Tested before firstFrame is set, so the first chunk is never counted as silent.
                if (!heard && firstFrame >= 0) ++silentRetraces;
                if (firstFrame < 0) firstFrame = first;
                // Samples are interleaved, so 1470 samples at 2 channels count as 735 frames.
                frames += static_cast<std::int64_t>(samples.size()) / rendered.channels;
            });
    }

    // Returns the retrace of the first event whose fields equal the text exactly, or -1 if there
    // is none.
    std::int64_t RetraceOf(const std::string& fields) const {
        for (const auto& [retrace, f] : events) {
            if (f == fields) return retrace;
        }
        return -1;
    }

    std::vector<std::pair<std::int64_t, std::string>> events;
    AudioFormat format;
    std::int64_t firstFrame = -1;
    std::int64_t frames = 0;
    int silentRetraces = 0;
};

TEST_F(MusicInTheShowTest, KeyOneStartsTheMusicRightAfterTheTitleAndItPlaysWithoutAGap) {
    host.AddKey({"1", std::nullopt});
    host.StopAfterRetrace(3795 + 700);
    RunProgram(host);

    const std::int64_t setup = RetraceOf(R"("name":"SetupScreen")");
    ASSERT_GE(setup, 0);
    const std::vector<std::string> start = {
        R"("name":"StartMusic")",
        R"("op":"SndLoadDriver","args":["ZAVRO.003",34830,44,4096,-1,255,255],"result":0)",
        "SndLoadModule",
        R"("op":"SndStartOutput","args":[12,1],"result":0)",
        R"("op":"SndPlayMusic","args":[])",
        R"("op":"SndSetMusicVolume","args":[63],"result":63)",
        R"("name":"RevealScene")"};
    std::size_t at = 0;
    while (at < events.size() && events[at].second != R"("name":"SetupScreen")") ++at;
    // The last index read below is at + start.size(), so it must be in range.
    ASSERT_LT(at + start.size(), events.size());
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_NE(events[at + 1 + i].second.find(start[i]), std::string::npos) << events[at + 1 + i].second;
        // Every start-up call happens in the same retrace as SetupScreen.
        EXPECT_EQ(events[at + 1 + i].first, setup);
    }

    EXPECT_EQ(format, (AudioFormat{44100, 2, 16}));
    // The audio begins at the frame due by the SetupScreen retrace and, with no silent chunk, runs
    // up to the frame due by the final retrace.
    EXPECT_EQ(firstFrame, RetraceRender::FramesDueBy(setup, 44100));
    EXPECT_EQ(firstFrame + frames, RetraceRender::FramesDueBy(host.RetraceCount(), 44100));
    EXPECT_EQ(silentRetraces, 0);
}

TEST_F(MusicInTheShowTest, KeyZeroMakesNoKitCallAndNoSound) {
    host.AddKey({"0", std::nullopt});
    host.StopAfterRetrace(3795 + 700);
    RunProgram(host);
    ASSERT_GE(RetraceOf(R"("name":"RevealScene")"), 0);
    EXPECT_EQ(RetraceOf(R"("name":"StartMusic")"), -1);
    // No event carries an "op" field, so the kit was never called.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [](const auto& e) { return e.second.find("\"op\"") != std::string::npos; }));
    EXPECT_EQ(frames, 0);
}

TEST_F(MusicInTheShowTest, AMissingDriverPackEndsTheProgramWithItsLine) {
    files.Remove("ZAVRO.003");
    host.AddKey({"1", std::nullopt});
    const ProgramResult result = RunProgram(host);
    EXPECT_EQ(result.exitCode, kMusicStartFailed);
    // The show's own line, then what was wrong with which file.
    EXPECT_EQ(host.ErrorLines(),
              (std::vector<std::string>{"Unknown error on MSE startup 42", "ZAVRO.003, the driver pack, is missing"}));
    EXPECT_EQ(RetraceOf(R"("name":"RevealScene")"), -1);
    // The program ends before the title is revealed, leaving the startup screen current.
    EXPECT_EQ(CurrentScreen(), StartupScreen());
}

}  // namespace
}  // namespace zavro
