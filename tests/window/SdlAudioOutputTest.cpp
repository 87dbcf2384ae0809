#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <span>

#include "host/SdlAudioOutput.h"

namespace zavro {
namespace {

// The window host's output, on SDL's dummy driver: no sound card is needed to see that the
// device pulls samples on its own thread and that a stopped device pulls no more.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~SdlAudioOutputTest() override { ::unsetenv("SDL_AUDIODRIVER"); }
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
        EXPECT_FALSE(source.pulled.wait_for(lock, std::chrono::milliseconds(200), [&] { return source.samples != afterStop; }));
    }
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
        EXPECT_LE(frames * 40, rate) << rate;
        EXPECT_GT(frames * 80, rate) << rate;
        EXPECT_EQ(frames & (frames - 1), 0) << rate;
    }
}

}  // namespace
}  // namespace zavro
