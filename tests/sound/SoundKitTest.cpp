/*
 * Drives the sound kit's entry points as the program calls them, on a headless host. The host's
 * audio sink hands every rendered block to a listener, and its trace reports each kit call. The
 * fixture copies the generated driver pack and module, gathers sink output in a Recording, and
 * keeps sound trace lines in soundCalls. StartPlaying repeats the program's order: load driver,
 * load module, start output, play, set volume. Each test then waits out retraces so the sink
 * renders. The OutputStage tests at the end configure a stage directly to check volume ramps, bit
 * depth with clipping, and filters.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <vector>

#include "host/present/RetraceRender.h"
#include "sound/DriverPack.h"
#include "sound/OutputStage.h"
#include "sound/SoundKit.h"
#include "sound/SoundState.h"
#include "tests/TestSupport.h"
#include "video/Files.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

// The only bit tested here is 32: clearing it leaves 12, and a stereo driver then plays mono.
constexpr std::uint8_t kSetting = 44;
// Its upper byte, 0x10, is non-zero. A size whose upper byte is 0 gets code 8.
constexpr std::int16_t kBufferSize = 4096;

struct Device {
    const char* key;
    std::int32_t offset;
    AudioFormat format;
    int baseIo, irq, dma;
};

// The six devices of ZAVRO.003 as the kit plays them with the program's setting 44.
const Device kDevices[] = {{"1", 34830, {44100, 2, 16}, 0x220, 5, 5}, {"2", 45260, {44100, 2, 16}, 0x240, 11, 1},
                           {"3", 55707, {22050, 2, 8}, 0x220, 5, 1},  {"4", 23414, {22050, 1, 8}, 0x220, 5, 1},
                           {"5", 0, {11000, 1, 8}, 0x220, 7, 1},      {"6", 12278, {16000, 1, 6}, 0x61, 0, 255}};

// Everything the virtual sink renders, in one place.
struct Recording {
    AudioFormat format;
    // -1 until the first block arrives. Only the first block's starting frame is kept.
    std::int64_t firstFrame = -1;
    std::vector<std::int16_t> samples;
    int blocks = 0;

    // Samples are interleaved, so frames are samples divided by channels. The max with 1 keeps a
    // zero channel count from dividing by zero.
    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size()) / std::max(format.channels, 1); }
    // Widening to int before abs keeps -32768 from overflowing.
    int Peak() const {
        int peak = 0;
        for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
};

class SoundKitTest : public testing::ShowTest {
protected:
    SoundKitTest() {
        for (const char* name : {"ZAVRO.003", "ZAVRO.004"}) files.CopyGeneratedFile(name);
        // Every block is appended in order. format is overwritten on each block, so it shows the
        // latest block's format.
        host.AudioSink().SetListener(
            [this](const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
                if (recording.firstFrame < 0) recording.firstFrame = firstFrame;
                recording.format = format;
                recording.samples.insert(recording.samples.end(), samples.begin(), samples.end());
                ++recording.blocks;
            });
        // Only events named sound are kept, each as its field text, in call order.
        host.SetTraceObserver([this](std::int64_t, const TraceEvent& traced) {
            const std::string& event = traced.event;
            const std::string fields = testing::TraceFields(traced);
            if (event == "sound") soundCalls.emplace_back(fields);
        });
    }

    std::int16_t LoadDriver(std::int32_t offset, std::uint8_t setting = kSetting, std::int16_t size = kBufferSize) {
        // The traced arguments show these starting values, -1, 255 and 255, as they were passed
        // in.
        std::int16_t baseIo = -1;
        std::uint8_t irq = 255;
        std::uint8_t dma = 255;
        return SndLoadDriver("ZAVRO.003", offset, setting, size, baseIo, irq, dma);
    }

    std::int16_t LoadModule(const std::string& name) {
        const int number = FreeFileNumber();
        OpenBinaryFileAs(number, name);
        std::int16_t status = 0;
        // Kept so the trace test can build the expected handle argument.
        moduleHandle = static_cast<std::int16_t>(FileHandle(number));
        SndLoadModule(moduleHandle, 0, status, TheSound().ModuleHeader);
        CloseAllFiles();
        return status;
    }

    // The program's start of the music, with the kit alone.
    void StartPlaying(std::int32_t offset, std::uint8_t setting = kSetting, std::uint8_t voices = 12,
                      std::uint8_t amplification = 1) {
        // ASSERT inside a void helper returns only from the helper. The calling test carries on,
        // with the failure recorded.
        ASSERT_EQ(LoadDriver(offset, setting), 0);
        ASSERT_EQ(LoadModule("ZAVRO.004"), 0);
        ASSERT_EQ(SndStartOutput(voices, amplification), 0);
        SndPlayMusic();
        SndSetMusicVolume(63);
    }

    void Wait(int retraces) {
        // Each retrace lets the host render the audio due by it: one sink block per retrace while
        // output runs.
        for (int i = 0; i < retraces; ++i) host.WaitRetrace();
    }

    Recording recording;
    std::vector<std::string> soundCalls;
    std::int16_t moduleHandle = -1;
};

TEST_F(SoundKitTest, EachDriverReportsTheResourcesOfItsDevice) {
    for (const Device& device : kDevices) {
        std::int16_t baseIo = -1;
        std::uint8_t irq = 255;
        std::uint8_t dma = 255;
        EXPECT_EQ(SndLoadDriver("ZAVRO.003", device.offset, kSetting, kBufferSize, baseIo, irq, dma), 0) << device.key;
        EXPECT_EQ(static_cast<std::uint16_t>(baseIo), device.baseIo) << device.key;
        EXPECT_EQ(irq, device.irq) << device.key;
        EXPECT_EQ(dma, device.dma) << device.key;
    }
}

TEST_F(SoundKitTest, DriverFailuresGiveTheirCodes) {
    // A file holding only the identification text, which must give the cut-short code 11.
    files.WriteFile("SHORT.003", std::vector<std::uint8_t>(kDriverIdentification.begin(), kDriverIdentification.end()));
    struct Case {
        const char* what;
        const char* file;
        std::int32_t offset;
        std::int16_t size;
        bool device;
        std::int16_t code;
    };
    const Case cases[] = {
        {"ready", "ZAVRO.003", 34830, kBufferSize, true, 0},
        {"the name in any case", "zavro.003", 34830, kBufferSize, true, 0},
        {"a missing pack", "ZAVRO.999", 0, kBufferSize, true, 42},
        {"no image at the offset", "ZAVRO.003", 100, kBufferSize, true, 10},
        {"an image cut short", "SHORT.003", 0, kBufferSize, true, 11},
        {"no mixing buffer: the size's upper byte is 0", "ZAVRO.003", 34830, 0x00FF, true, 8},
        {"no sound device", "ZAVRO.003", 34830, kBufferSize, false, 6},
    };
    for (const Case& c : cases) {
        // Device presence stays set on the sink after this call. The absent-device case is last,
        // so it cannot change the earlier ones.
        host.AudioSink().SetDevicePresent(c.device);
        std::int16_t baseIo = -1;
        std::uint8_t irq = 255;
        std::uint8_t dma = 255;
        EXPECT_EQ(SndLoadDriver(c.file, c.offset, kSetting, c.size, baseIo, irq, dma), c.code) << c.what;
    }
}

TEST_F(SoundKitTest, AnAcceptedDriverIsUnloadedAtTheProgramEndWhateverItAnswered) {
    struct Case {
        const char* what;
        std::int32_t offset;
        std::int16_t size;
        bool unloadedAtEnd;
    };
    const Case cases[] = {{"ready", 34830, kBufferSize, true},
                          {"accepted, then code 8", 34830, 0x00FF, true},
                          {"not accepted: code 10", 100, kBufferSize, false}};
    for (const Case& c : cases) {
        TheMachine().programEnd = {};
        LoadDriver(c.offset, kSetting, c.size);
        // Cleared so only the calls made while the program ends are compared.
        soundCalls.clear();
        ExitStatusOf([] { EndProgram(0); });
        const std::vector<std::string> unload = {R"("op":"SndUnloadDriver","args":[])"};
        EXPECT_EQ(soundCalls, c.unloadedAtEnd ? unload : std::vector<std::string>{}) << c.what;
        // Unloads the driver so the next case starts with none. The trace line this call leaves is
        // cleared before the next comparison.
        SndUnloadDriver();
    }
}

TEST_F(SoundKitTest, UnloadingWithNothingLoadedDoesNothing) {
    SndUnloadDriver();
    SndUnloadDriver();
    // Both calls are traced even with nothing loaded, and the sink renders nothing.
    EXPECT_EQ(soundCalls.size(), 2u);
    EXPECT_EQ(recording.blocks, 0);
}

TEST_F(SoundKitTest, EveryCallIsTracedWithItsArgumentsInOrderAndItsResult) {
    StartPlaying(34830);
    // 99 is above 63, so this call returns 63, as its trace line shows.
    SndSetMusicVolume(99);
    const std::vector<std::string> expected = {
        R"("op":"SndLoadDriver","args":["ZAVRO.003",34830,44,4096,-1,255,255],"result":0)",
        R"("op":"SndLoadModule","args":[)" + std::to_string(moduleHandle) + R"(,0,0,"ModuleHeader"],"result":0)",
        R"("op":"SndStartOutput","args":[12,1],"result":0)",
        R"("op":"SndPlayMusic","args":[])",
        R"("op":"SndSetMusicVolume","args":[63],"result":63)",
        R"("op":"SndSetMusicVolume","args":[99],"result":63)"};
    EXPECT_EQ(soundCalls, expected);
}

TEST_F(SoundKitTest, ModuleStatusesFollowWhatTheFileHolds) {
    files.WriteFile("TEXT.TXT", std::vector<std::uint8_t>(2000, 'a'));
    // An XM header whose channel count is out of range.
    std::vector<std::uint8_t> tooManyChannels = files.ReadFile("ZAVRO.004");
    // A channel count of 200 makes the header one the kit refuses.
    tooManyChannels[68] = 200;
    files.WriteFile("CHANNELS.XM", tooManyChannels);
    ASSERT_EQ(LoadDriver(34830), 0);
    struct Case {
        const char* what;
        const char* file;
        std::int16_t status;
    };
    // Opening a missing name creates it empty. The empty file, the text and the broken header all
    // give status 2.
    const Case cases[] = {{"the show's module", "ZAVRO.004", 0},
                          {"a missing file, created empty", "NOTHERE.MOD", 2},
                          {"text", "TEXT.TXT", 2},
                          {"a broken header is no module", "CHANNELS.XM", 2}};
    for (const Case& c : cases) EXPECT_EQ(LoadModule(c.file), c.status) << c.what;

    std::int16_t status = 0;
    // Handle -1 is not open. The call returns 1 and also writes 1 into status.
    EXPECT_EQ(SndLoadModule(-1, 0, status, TheSound().ModuleHeader), 1) << "a handle that is not open";
    EXPECT_EQ(status, 1);
}

TEST_F(SoundKitTest, TheModuleHeaderDescribesTheModule) {
    // Filled with 0xAA first, so any byte the load leaves unwritten shows, including the trailing
    // bytes that must come back zero.
    TheSound().ModuleHeader.fill(0xAA);
    ASSERT_EQ(LoadDriver(34830), 0);
    ASSERT_EQ(LoadModule("ZAVRO.004"), 0);
    const auto text = [](std::size_t offset, std::size_t size) {
        std::string s(TheSound().ModuleHeader.begin() + static_cast<std::ptrdiff_t>(offset),
                      TheSound().ModuleHeader.begin() + static_cast<std::ptrdiff_t>(offset + size));
        // Text fields end at their first zero byte.
        return s.substr(0, s.find('\0'));
    };
    EXPECT_EQ(text(0, 32), "ZAVRO");
    EXPECT_EQ(text(32, 4), "XM  ");
    // The little-endian 16-bit value at 36 must be 12, matching the twelve channel-map entries
    // below that must be in use.
    EXPECT_EQ(TheSound().ModuleHeader[36] | TheSound().ModuleHeader[37] << 8, 12);
    EXPECT_EQ(TheSound().ModuleHeader[46], 6) << "speed";
    EXPECT_EQ(TheSound().ModuleHeader[47] | TheSound().ModuleHeader[48] << 8, 125) << "tempo";
    for (std::size_t channel = 0; channel < kChannelMapSize; ++channel) {
        const std::uint8_t entry = TheSound().ModuleHeader[kChannelMapOffset + channel];
        if (channel < 12) {
            EXPECT_LE(entry, 15) << channel;
        } else {
            EXPECT_EQ(entry, kUnusedChannel) << channel;
        }
    }
    EXPECT_TRUE(std::all_of(TheSound().ModuleHeader.begin() + 145, TheSound().ModuleHeader.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(SoundKitTest, EachDeviceMixesInItsOwnFormatExactlyTheFramesDueAtEachRetrace) {
    for (const Device& device : kDevices) {
        recording = {};
        const std::int64_t start = host.RetraceCount();
        StartPlaying(device.offset);
        Wait(140);
        EXPECT_EQ(recording.format, device.format) << device.key;
        // Blocks are scheduled by retrace. The first block starts at the frame due by the start
        // retrace, and the 140 blocks together cover exactly the frames due by start + 140.
        EXPECT_EQ(recording.firstFrame, RetraceRender::FramesDueBy(start, device.format.rate)) << device.key;
        EXPECT_EQ(recording.Frames(),
                  RetraceRender::FramesDueBy(start + 140, device.format.rate) - recording.firstFrame)
            << device.key;
        EXPECT_EQ(recording.blocks, 140) << device.key;
        EXPECT_GT(recording.Peak(), 1000) << device.key;
        // A device of n bits leaves only the top n bits of each 16-bit sample, so every sample is
        // a multiple of 2^(16-n): 256 for 8 bits, 1024 for 6 and 1 for 16.
        const int step = 1 << (16 - device.format.bits);
        EXPECT_TRUE(std::all_of(recording.samples.begin(), recording.samples.end(),
                                [step](std::int16_t s) { return s % step == 0; }))
            << device.key << ": only the device's " << device.format.bits << " bits";
        // Unloads so the next device starts from no driver.
        SndUnloadDriver();
    }
}

TEST_F(SoundKitTest, TheSettingDecidesWhetherAStereoDriverPlaysInStereo) {
    StartPlaying(34830, kSetting & ~32);
    Wait(2);
    EXPECT_EQ(recording.format.channels, 1);
}

TEST_F(SoundKitTest, TheVolumeTakesEffectAtOnceAndZeroIsSilence) {
    StartPlaying(34830);
    Wait(100);
    recording = {};
    EXPECT_EQ(SndSetMusicVolume(0), 0);
    Wait(1);
    // 4 ms of a 14 ms retrace fade the music out; the rest is silence.
    const std::size_t rampSamples = 2 * 44100 * 4 / 1000 + 2;
    EXPECT_GT(recording.Peak(), 0);
    EXPECT_TRUE(std::all_of(recording.samples.begin() + rampSamples, recording.samples.end(),
                            [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(SndSetMusicVolume(200), 63) << "above 63 counts as 63";
    Wait(1);
    recording = {};
    Wait(1);
    // These are the samples of retrace 103 after the start: 100 retraces, one silenced, one with
    // the volume back, then this one.
    const std::vector<std::int16_t> restored = recording.samples;

    // The same retrace played without the pause.
    SndUnloadDriver();
    recording = {};
    StartPlaying(34830);
    // 102 retraces plus the recorded one reach the same retrace 103. Equal samples show the module
    // kept advancing while silent and came back to full volume within one retrace.
    Wait(102);
    recording = {};
    Wait(1);
    EXPECT_EQ(restored, recording.samples) << "back at full volume, as if never lowered";
}

TEST_F(SoundKitTest, PlayingAgainStartsTheModuleFromItsBeginning) {
    StartPlaying(34830);
    Wait(200);
    const std::vector<std::int16_t> first = recording.samples;
    SndStopMusic();
    recording = {};
    Wait(10);
    EXPECT_EQ(recording.Peak(), 0) << "stopped music is silent";
    recording = {};
    SndPlayMusic();
    Wait(200);
    // Identical samples show that playing again restarts the module from its beginning rather than
    // resuming.
    EXPECT_EQ(recording.samples, first);
}

TEST_F(SoundKitTest, TheChannelCountAndTheAmplificationShapeTheOutput) {
    StartPlaying(34830, kSetting, 12, 1);
    Wait(150);
    const std::vector<std::int16_t> plain = recording.samples;
    SndUnloadDriver();

    recording = {};
    StartPlaying(34830, kSetting, 12, 2);
    Wait(150);
    // Both runs cover the same 150 retraces, so their summed magnitudes compare like for like.
    ASSERT_EQ(recording.samples.size(), plain.size());
    const auto loudness = [](const std::vector<std::int16_t>& samples) {
        return std::accumulate(samples.begin(), samples.end(), 0.0,
                               [](double sum, std::int16_t s) { return sum + std::abs(s); });
    };
    // With amplification 2 the summed magnitude must double, within 1%.
    EXPECT_NEAR(loudness(recording.samples) / loudness(plain), 2.0, 0.01);
    SndUnloadDriver();

    recording = {};
    StartPlaying(34830, kSetting, 0, 1);
    Wait(150);
    EXPECT_EQ(recording.Peak(), 0) << "no voices, no sound";
}

TEST_F(SoundKitTest, StoppingTheOutputStopsTheSinkAndUnloadingShutsEverythingDown) {
    StartPlaying(34830);
    Wait(5);
    SndStopOutput();
    const int blocks = recording.blocks;
    Wait(5);
    EXPECT_EQ(recording.blocks, blocks);

    // Output restarts on the still-loaded driver, followed by SndPlayMusic as in StartPlaying.
    ASSERT_EQ(SndStartOutput(12, 1), 0);
    SndPlayMusic();
    Wait(5);
    EXPECT_GT(recording.blocks, blocks);
    SndUnloadDriver();
    const int afterUnload = recording.blocks;
    Wait(5);
    EXPECT_EQ(recording.blocks, afterUnload);
    // After unloading, starting output must fail.
    EXPECT_NE(SndStartOutput(12, 1), 0) << "no driver, no output";
}

TEST(OutputStage, AVolumeChangeIsARampOfAFewMillisecondsNeverAStep) {
    OutputStage stage;
    // Profile in field order: 44100 Hz, 16 bits, mono, one tap, separation 100, filters off.
    // Configure is given 63 and Process 0, which is the volume change ramped here.
    stage.Configure({44100, 16, 1, 1, 100, 0, 0}, 1, 1, 63);
    // 441 samples are 10 ms at 44100 Hz, longer than the ramp.
    const std::vector<float> mix(441, 0.5f);
    std::vector<std::int16_t> out(441);
    stage.Process(mix, out, 0);
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_LE(out[i], out[i - 1]) << i;
        // No step may exceed 16384/176 + 2 = 95: the 0.5 level of 16384, spread over 176 samples
        // (about 4 ms at 44100 Hz), plus 2.
        EXPECT_LE(out[i - 1] - out[i], 16384 / 176 + 2) << i;
    }
    EXPECT_GT(out[170], 0);
    // Sample 170 is still above zero and sample 177 has reached zero, so the ramp ends between
    // them, near 176.
    EXPECT_EQ(out[177], 0) << "the whole range takes 4 ms";
}

TEST(OutputStage, TheDeviceKeepsOnlyItsOwnBitsAndClips) {
    struct Case {
        int bits;
        float in;
        std::int16_t out;
    };
    // The expected values match rounding to the nearest step of the device's bits, then clipping.
    // For 0.3 at 6 bits, 9830.4 rounds to 10 × 1024 = 10240. For 0.999 at 6 bits, the nearest step
    // would be 32768, which clips to 31744. At 8 bits, 1.0 gives 127 × 256 = 32512.
    const Case cases[] = {{16, 0.5f, 16384},  {16, 2.0f, 32767}, {16, -2.0f, -32768}, {8, 0.3f, 9728}, {8, 1.0f, 32512},
                          {8, -1.0f, -32768}, {6, 0.3f, 10240},  {6, 0.999f, 31744},  {4, 0.01f, 0},   {8, 0.0019f, 0}};
    for (const Case& c : cases) {
        OutputStage stage;
        stage.Configure({44100, c.bits, 1, 1, 100, 0, 0}, 1, 1, 63);
        std::vector<std::int16_t> out(1);
        stage.Process(std::vector<float>{c.in}, out, 63);
        EXPECT_EQ(out[0], c.out) << c.bits << " bits, " << c.in;
    }
}

TEST(OutputStage, TheDeviceFiltersShapeTheSound) {
    const auto level = [](int lowPass, int highPass, double hz) {
        OutputStage stage;
        // 16000 Hz, 16-bit mono. The open case passes 0 for both filters, and it must reach a peak
        // above 16000.
        stage.Configure({16000, 16, 1, 1, 100, lowPass, highPass}, 1, 1, 63);
        std::vector<float> tone(16000);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265 * hz * static_cast<double>(i) / 16000));
        std::vector<std::int16_t> out(tone.size());
        stage.Process(tone, out, 63);
        // The peak is taken over the second half only, after the filters have settled.
        return *std::max_element(out.begin() + 8000, out.end());
    };
    const double open = level(0, 0, 6000);
    EXPECT_GT(open, 16000);
    // 5000 Hz lies below the 6000 Hz tone, so the low-pass must cut its peak below 80% of the open
    // level.
    EXPECT_LT(level(5000, 0, 6000), open * 0.8) << "the low-pass dulls the top";
    EXPECT_GT(level(5000, 0, 200), open * 0.99);
    // A 50 Hz tone lies below the 300 Hz high-pass and must fall under 30% of the open level.
    EXPECT_LT(level(0, 300, 50), open * 0.3) << "the high-pass takes the bass away";
    EXPECT_GT(level(0, 300, 2000), open * 0.9);
}

}  // namespace
}  // namespace zavro
