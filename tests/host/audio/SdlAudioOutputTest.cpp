#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/SdlAudioOutput.h"
#include "host/headless/VirtualAudioSink.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

// The window host's output on SDL's dummy and disk drivers: no sound card is needed.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    void UseDisk(const std::string& path) {
        UseDriver("disk");
        ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    }
    ~SdlAudioOutputTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
};

// Counts the frames rendered; its sound is a steady tone at a level the test sets, as a volume
// change sets the kit's. Values keep the low byte zero, as a source for an 8-bit device does.
struct ToneSource : AudioSource {
    int channels = 1;
    int level = 63;
    std::int64_t frames = 0;
    void Render(std::span<std::int16_t> block) override {
        for (std::size_t at = 0; at < block.size(); ++at) {
            const auto frame = frames + static_cast<std::int64_t>(at) / channels;
            const int wave = frame % 8 < 4 ? 1 : -1;
            block[at] = static_cast<std::int16_t>(wave * (level * 2 + static_cast<int>(frame % 3)) * 256);
        }
        frames += static_cast<std::int64_t>(block.size()) / channels;
    }
};

TEST_F(SdlAudioOutputTest, TheShowsRetracesRenderFromTheSourceUntilStopped) {
    UseDriver("dummy");
    ToneSource source;
    SdlAudioOutput output;
    ASSERT_TRUE(output.Probe({22050, 1, 8}));
    ASSERT_TRUE(output.Open({22050, 1, 8}, source));
    output.AdvanceTo(3);
    output.Start();
    for (std::int64_t retrace = 4; retrace <= 10; ++retrace) output.AdvanceTo(retrace);
    EXPECT_EQ(source.frames, 10 * 22050 / 70 - 3 * 22050 / 70);
    output.AdvanceTo(10);
    EXPECT_EQ(source.frames, 10 * 22050 / 70 - 3 * 22050 / 70) << "a retrace renders once";
    output.Stop();
    output.AdvanceTo(20);
    EXPECT_EQ(source.frames, 10 * 22050 / 70 - 3 * 22050 / 70) << "a stopped device renders nothing";
    output.Start();
    output.AdvanceTo(21);
    EXPECT_EQ(source.frames, 10 * 22050 / 70 - 3 * 22050 / 70 + 21 * 22050 / 70 - 20 * 22050 / 70)
        << "it picks up where time stands";
    output.Close();
}

// The samples a device wrote to SDL's disk file, as 16-bit values, from the first that is not
// silent on.
std::vector<std::int16_t> HeardSamples(const std::string& path, const AudioFormat& format) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    if (format.bits > 8) {
        samples.resize(bytes.size() / 2);
        // The file is empty until the device's first write.
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    } else {
        for (const char byte : bytes)
            samples.push_back(static_cast<std::int16_t>((static_cast<unsigned char>(byte) - 128) * 256));
    }
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t value) { return value != 0; });
    const auto frameStart = (first - samples.begin()) / format.channels * format.channels;
    return {samples.begin() + frameStart, samples.end()};
}

// Where the level changes, by retrace: the show's mute and unmute, then a fade's steps two
// retraces apart, and what the device plays must have each on the frame of its retrace.
const std::map<std::int64_t, int> kLevelChanges = [] {
    std::map<std::int64_t, int> changes = {{5, 0}, {9, 63}};
    for (std::int64_t retrace = 12, level = 62; retrace < 48; retrace += 2, --level)
        changes[retrace] = static_cast<int>(level);
    return changes;
}();
constexpr std::int64_t kFirstRetrace = 2;
constexpr std::int64_t kLastRetrace = 50;

TEST_F(SdlAudioOutputTest, TheDevicePlaysWhatTheHeadlessDeviceRecordsToTheSample) {
    for (const AudioFormat format : {AudioFormat{44100, 2, 16}, AudioFormat{11000, 1, 8}}) {
        SCOPED_TRACE(format.rate);
        // Headless: the frames of each retrace as virtual time reaches it.
        std::vector<std::int16_t> recorded;
        {
            ToneSource source;
            source.channels = format.channels;
            VirtualAudioSink sink;
            sink.SetListener([&](const AudioFormat&, std::int64_t, std::span<const std::int16_t> samples) {
                recorded.insert(recorded.end(), samples.begin(), samples.end());
            });
            sink.AdvanceTo(kFirstRetrace);
            ASSERT_TRUE(sink.Open(format, source));
            sink.Start();
            for (std::int64_t retrace = kFirstRetrace; retrace <= kLastRetrace; ++retrace) {
                sink.AdvanceTo(retrace);
                if (kLevelChanges.contains(retrace)) source.level = kLevelChanges.at(retrace);
            }
        }
        // The window: the same show, its samples queued ahead of the device all at once, so
        // that the test does not depend on how promptly the machine runs it.
        const testing::ScratchDirectory scratch;
        const std::string path = scratch.Path() + "/heard.raw";
        UseDisk(path);
        ToneSource source;
        source.channels = format.channels;
        SdlAudioOutput output;
        ASSERT_TRUE(output.Probe(format));
        ASSERT_TRUE(output.Open(format, source));
        output.AdvanceTo(kFirstRetrace);
        output.Start();
        for (std::int64_t retrace = kFirstRetrace; retrace <= kLastRetrace; ++retrace) {
            output.AdvanceTo(retrace);
            if (kLevelChanges.contains(retrace)) source.level = kLevelChanges.at(retrace);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (HeardSamples(path, format).size() < recorded.size() + 4096 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        output.Close();
        std::vector<std::int16_t> heard = HeardSamples(path, format);
        ASSERT_GE(heard.size(), recorded.size());
        heard.resize(recorded.size());
        EXPECT_TRUE(heard == recorded);

        // The mute lands on the first frame of the retrace after the one that asked for it.
        const auto channels = static_cast<std::size_t>(format.channels);
        const auto muteAt = static_cast<std::size_t>(RetraceRender::FramesDueBy(5, format.rate) -
                                                     RetraceRender::FramesDueBy(kFirstRetrace, format.rate));
        EXPECT_NE(heard[(muteAt - 1) * channels], 0);
        EXPECT_EQ(heard[muteAt * channels], 0);
    }
}

// On SDL's disk driver writing to a full disk the device fails at once and SDL reports it
// removed, as it does for a headset pulled out.
TEST_F(SdlAudioOutputTest, ARemovedDeviceIsClosedAndWhatFollowsDoesNothing) {
    UseDisk("/dev/full");
    ToneSource source;
    SdlAudioOutput output;
    ASSERT_TRUE(output.Open({22050, 1, 16}, source));
    output.Start();
    output.AdvanceTo(1);
    std::optional<SDL_AudioDeviceID> removed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!removed && std::chrono::steady_clock::now() < deadline) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        if (event.type == SDL_AUDIODEVICEREMOVED) removed = event.adevice.which;
    }
    ASSERT_TRUE(removed.has_value()) << "SDL reported no device removed";
    EXPECT_FALSE(output.CloseIfRemoved(*removed + 1)) << "another device's removal";
    EXPECT_TRUE(output.CloseIfRemoved(*removed));
    EXPECT_FALSE(output.CloseIfRemoved(*removed)) << "closed already";
    const std::int64_t frames = source.frames;
    EXPECT_GT(frames, 0);
    output.Start();
    output.AdvanceTo(5);
    output.Stop();
    output.Close();
    EXPECT_EQ(source.frames, frames);
}

TEST_F(SdlAudioOutputTest, ASilencedDevicePlaysSilenceWhateverIsQueued) {
    const testing::ScratchDirectory scratch;
    const std::string path = scratch.Path() + "/heard.raw";
    UseDisk(path);
    const AudioFormat format{22050, 1, 8};
    ToneSource source;
    SdlAudioOutput output;
    ASSERT_TRUE(output.Open(format, source));
    output.Start();
    // Most of a second of tone queued, more than the test waits.
    output.AdvanceTo(60);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HeardSamples(path, format).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(HeardSamples(path, format).empty()) << "the tone never played";
    output.Silence();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    output.Close();
    // The tone stops for good before the queue has played out.
    const std::vector<std::int16_t> heard = HeardSamples(path, format);
    const auto silenceFrom = std::find(heard.begin(), heard.end(), std::int16_t{0});
    EXPECT_LT(silenceFrom - heard.begin(), 60 * 22050 / 70);
    ASSERT_GT(heard.end() - silenceFrom, 22050 / 10);
    EXPECT_TRUE(std::all_of(silenceFrom, heard.end(), [](std::int16_t value) { return value == 0; }));
}

TEST_F(SdlAudioOutputTest, WithoutADeviceNothingAnswers) {
    UseDriver("no-such-audio-driver");
    struct Silent : AudioSource {
        void Render(std::span<std::int16_t>) override {}
    } source;
    SdlAudioOutput output;
    EXPECT_FALSE(output.Probe({44100, 2, 16}));
    EXPECT_FALSE(output.Open({44100, 2, 16}, source));
}

TEST(SdlAudioOutput, BuffersAreAboutARetraceLong) {
    const std::map<int, int> expected = {{11000, 128}, {16000, 128}, {22050, 256}, {44100, 512}, {48000, 512}};
    for (const auto& [rate, frames] : expected) EXPECT_EQ(SdlAudioOutput::BufferFrames(rate), frames) << rate;
}

}  // namespace
}  // namespace zavro
