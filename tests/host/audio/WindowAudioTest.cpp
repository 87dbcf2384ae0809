/*
 * Runs a WindowAudio over an SdlAudioOutput while SDL is pointed at an audio driver that does not
 * exist. The first test expects Probe and Open to succeed anyway, with the source still pulled at
 * a device's pace, and a single stderr line across two Probe/Open rounds. The second test checks
 * WindowAudio::GainAt against fixed percent-to-gain pairs. The fixture sets the driver in its
 * constructor, before the test body builds anything, and clears it afterwards.
 */
#include "host/audio/WindowAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace zavro {
namespace {

using namespace std::chrono_literals;

// Counts what the output pulls, and lets a test wait for the next pull.
struct CountingSource : AudioSource {
    // Render runs on the output's thread while the test waits on another, so the count and the
    // condition variable share this mutex.
    std::mutex mutex;
    std::condition_variable pulled;
    std::size_t samples = 0;
    void Render(std::span<std::int16_t> block) override {
        std::fill(block.begin(), block.end(), std::int16_t{1000});
        const std::lock_guard lock(mutex);
        samples += block.size();
        pulled.notify_all();
    }
    // Returns false if the count has not reached atLeast within 10 s, rather than blocking the
    // test forever.
    bool AwaitSamples(std::size_t atLeast) {
        std::unique_lock lock(mutex);
        return pulled.wait_for(lock, 10s, [&] { return samples >= atLeast; });
    }
};

// An SDL that has no sound device to open, as on a machine without a sound card.
class WindowAudioTest : public ::testing::Test {
protected:
    WindowAudioTest() { ::setenv("SDL_AUDIODRIVER", "nonexistent", 1); }
    ~WindowAudioTest() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(WindowAudioTest, WithoutADeviceTheMusicIsTakenSilentlyAndTheUserToldOnce) {
    SdlAudioOutput device;
    WindowAudio audio(device, 100, false);
    CountingSource source;
    const AudioFormat format{22050, 2, 16};
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(audio.Probe(format));
    EXPECT_TRUE(audio.Open(format, source));
    audio.Start();
    // A whole second of samples, pulled at the device's pace.
    const bool played = source.AwaitSamples(22050 * 2);
    audio.Stop();
    audio.Close();
    EXPECT_TRUE(audio.Probe(format));
    EXPECT_TRUE(audio.Open(format, source));
    audio.Close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(played) << source.samples << " samples pulled";
    // The message is expected once, even though Probe and Open each ran twice.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.starts_with("zavro: no audio output available")) << said;
    EXPECT_TRUE(said.ends_with("; playing without sound\n")) << said;
}

TEST_F(WindowAudioTest, TheVolumeCountsAsADesktopMixersDoes) {
    // The expected gains are 65536 times the cube of the fraction, rounded: 0.5³·65536 = 8192,
    // 0.8³·65536 ≈ 33554.4 → 33554, 0.1³·65536 ≈ 65.5 → 66. Percentages outside 0 to 100 are
    // expected to clamp to 0 and 65536.
    const std::vector<std::pair<int, std::int32_t>> cases = {
        {0, 0}, {10, 66}, {50, 8192}, {80, 33554}, {100, 65536}, {-5, 0}, {150, 65536},
    };
    for (const auto& [percent, gain] : cases) EXPECT_EQ(WindowAudio::GainAt(percent), gain) << percent;
}

}  // namespace
}  // namespace zavro
