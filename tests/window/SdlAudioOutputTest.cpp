/*
 * Drives SdlAudioOutput through SDL's dummy and disk drivers, each chosen for its test through the
 * SDL_AUDIODRIVER environment variable, and through a driver name that does not exist. The sources
 * zero-fill each block and count their calls under a mutex, then notify a condition variable, so
 * the test thread can wait with a time limit instead of sleeping. The device tests open the
 * output, start it, then stop, silence or lose it, and check that the source is not pulled again.
 * BufferFrames is checked without any device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "host/SdlAudioOutput.h"

namespace zavro {
namespace {

// The window host's output, on SDL's dummy driver: no sound card is needed to see that the
// device pulls samples on its own thread and that a stopped device pulls no more.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    // Overwrites any driver already set in the environment; each test calls it before creating its
    // output.
    void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    // Both variables are cleared so a driver or disk file set by one test does not carry over to
    // the next.
    ~SdlAudioOutputTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST_F(SdlAudioOutputTest, TheDevicePullsFromTheSourceUntilStopped) {
    UseDriver("dummy");
    struct Source : AudioSource {
        std::mutex mutex;
        std::condition_variable pulled;
        std::size_t samples = 0;
        void Render(std::span<std::int16_t> block) override {
            std::fill(block.begin(), block.end(), std::int16_t{0});
            const std::lock_guard lock(mutex);
            samples += block.size();
            pulled.notify_all();
        }
    } source;
    SdlAudioOutput output;
    ASSERT_TRUE(output.Probe({22050, 1, 8}));
    ASSERT_TRUE(output.Open({22050, 1, 8}, source));
    output.Start();
    {
        std::unique_lock lock(source.mutex);
        // Twenty seconds is only a ceiling; the wait ends as soon as 2048 samples have been
        // pulled.
        EXPECT_TRUE(source.pulled.wait_for(lock, std::chrono::seconds(20), [&] { return source.samples >= 2048; }));
    }
    output.Stop();
    std::size_t afterStop = 0;
    {
        const std::lock_guard lock(source.mutex);
        afterStop = source.samples;
    }
    {
        std::unique_lock lock(source.mutex);
        // After Stop the count must stay the same for 200 milliseconds; wait_for returns false
        // when the predicate never becomes true.
        EXPECT_FALSE(source.pulled.wait_for(lock, std::chrono::milliseconds(200), [&] { return source.samples != afterStop; }));
    }
    output.Close();
}

// Counts the device's pulls and lets a test wait for them.
struct CountingSource : AudioSource {
    std::mutex mutex;
    std::condition_variable pulled;
    int pulls = 0;
    void Render(std::span<std::int16_t> block) override {
        std::fill(block.begin(), block.end(), std::int16_t{0});
        const std::lock_guard lock(mutex);
        ++pulls;
        pulled.notify_all();
    }
    bool AwaitPulls(int count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return pulled.wait_for(lock, limit, [&] { return pulls >= count; });
    }
    int Pulls() {
        const std::lock_guard lock(mutex);
        return pulls;
    }
};

// On SDL's disk driver writing to a full disk the device fails at once and SDL reports it
// removed, as it does for a headset pulled out.
TEST_F(SdlAudioOutputTest, ARemovedDeviceIsClosedAndWhatFollowsDoesNothing) {
    UseDriver("disk");
    ::setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    CountingSource source;
    SdlAudioOutput output;
    ASSERT_TRUE(output.Open({22050, 1, 16}, source));
    output.Start();
    std::optional<SDL_AudioDeviceID> removed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls the SDL event queue 100 milliseconds at a time until a removal event arrives or twenty
    // seconds pass.
    while (!removed && std::chrono::steady_clock::now() < deadline) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        if (event.type == SDL_AUDIODEVICEREMOVED) removed = event.adevice.which;
    }
    ASSERT_TRUE(removed.has_value()) << "SDL reported no device removed";
    // Only the id of this output's device closes it, and only once.
    EXPECT_FALSE(output.CloseIfRemoved(*removed + 1)) << "another device's removal";
    EXPECT_TRUE(output.CloseIfRemoved(*removed));
    EXPECT_FALSE(output.CloseIfRemoved(*removed)) << "closed already";
    const int pulls = source.Pulls();
    EXPECT_GT(pulls, 0);
    output.Start();
    output.Stop();
    output.Close();
    // Start, Stop and Close after the removal must pull nothing more.
    EXPECT_EQ(source.Pulls(), pulls);
}

TEST_F(SdlAudioOutputTest, ASilencedDeviceNeverCallsTheSourceAgain) {
    UseDriver("dummy");
    CountingSource source;
    SdlAudioOutput output;
    ASSERT_TRUE(output.Open({22050, 1, 8}, source));
    output.Start();
    ASSERT_TRUE(source.AwaitPulls(2, std::chrono::seconds(20)));
    output.Silence();
    // A pull that was under way when the silence came may still finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int pulls = source.Pulls();
    EXPECT_FALSE(source.AwaitPulls(pulls + 1, std::chrono::milliseconds(300)));
    output.Close();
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

TEST(SdlAudioOutput, BuffersStayUnderAFortiethOfASecond) {
    for (const int rate : {11025, 16000, 22050, 44100, 48000}) {
        const int frames = SdlAudioOutput::BufferFrames(rate);
        // At 44100, for example, the frame count must be above 551.25 and at most 1102.5 and also
        // a power of two, which leaves 1024; this check also rules out zero, which the
        // power-of-two test would let through.
        EXPECT_LE(frames * 40, rate) << rate;
        EXPECT_GT(frames * 80, rate) << rate;
        EXPECT_EQ(frames & (frames - 1), 0) << rate;
    }
}

}  // namespace
}  // namespace zavro
