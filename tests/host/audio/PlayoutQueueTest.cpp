#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/audio/PlayoutQueue.h"
#include "host/present/RetraceRender.h"

namespace zavro {
namespace {

// A whole show's worth of sound through the queue in simulated time: the show pushes each
// retrace's frames on the 70 Hz clock, the device pulls a buffer at a time on a clock of its
// own. Every frame carries its own number, so what the device plays tells which frame of the
// show's clock it is and how late.
struct Simulation {
    static constexpr int kRate = 44100;
    static constexpr int kBuffer = 512;
    static constexpr std::int64_t kRetraces = 20000;  // a whole show, 286 s

    double deviceSpeed = 1;              // the device's clock against the show's
    std::int64_t stallFrom = -1;         // the show pushes nothing for these retraces,
    std::int64_t stallRetraces = 0;      // then all it owes at once
    double deviceStartsAfter = 0;        // seconds before the device's first pull
    std::int64_t deviceStallAfter = -1;  // the device pulls nothing after this many pulls
    double deviceStallSeconds = 0;       // for this long
    std::size_t capacityFrames = 4 * kRate;

    PlayoutQueue queue;
    std::vector<double> lateness;  // seconds from a frame's retrace time to its playing, per pull

    static std::int16_t Tag(std::int64_t frame) { return static_cast<std::int16_t>(frame % 30000 + 1); }
    static PlayoutQueue::Clock::time_point At(double seconds) {
        return PlayoutQueue::Clock::time_point{} +
               std::chrono::duration_cast<PlayoutQueue::Clock::duration>(std::chrono::duration<double>(seconds));
    }

    void Run() {
        queue.Reset(1, kRate, capacityFrames, 2 * kRate / 70 + kBuffer, At(0));
        std::int64_t pushedTo = 0;  // retraces whose frames are pushed
        std::int64_t pulls = 0;
        std::vector<std::int16_t> block;
        std::vector<std::int16_t> out(kBuffer);
        for (;;) {
            const double pullTime = deviceStartsAfter + static_cast<double>(pulls) * kBuffer / (kRate * deviceSpeed) +
                                    (deviceStallAfter >= 0 && pulls >= deviceStallAfter ? deviceStallSeconds : 0);
            const std::int64_t retraceNow = static_cast<std::int64_t>(pullTime * 70);
            if (retraceNow >= kRetraces) break;
            const bool stalled = retraceNow >= stallFrom && retraceNow < stallFrom + stallRetraces;
            while (!stalled && pushedTo < retraceNow) {
                const std::int64_t first = RetraceRender::FramesDueBy(pushedTo, kRate);
                const std::int64_t end = RetraceRender::FramesDueBy(pushedTo + 1, kRate);
                block.clear();
                for (std::int64_t frame = first; frame < end; ++frame) block.push_back(Tag(frame));
                queue.Push(block);
                ++pushedTo;
            }
            queue.Pull(out, At(pullTime));
            ++pulls;
            // The pull's first frame that came from the show: how late it plays.
            if (out.front() != 0 && pullTime > 5) {
                const std::int64_t dueBefore = RetraceRender::FramesDueBy(retraceNow, kRate);
                std::int64_t frame = dueBefore - dueBefore % 30000 + out.front() - 1;
                if (frame > dueBefore) frame -= 30000;
                lateness.push_back(pullTime - static_cast<double>(frame) / kRate);
            }
        }
    }

    double Spread() const {
        const auto [least, most] = std::minmax_element(lateness.begin(), lateness.end());
        return *most - *least;
    }
};

TEST(PlayoutQueue, OnTheShowsOwnClockEveryFramePlaysInTurn) {
    Simulation run;
    run.Run();
    const PlayoutQueue::Statistics summary = run.queue.Summary();
    EXPECT_EQ(summary.droppedFrames, 0);
    EXPECT_EQ(summary.repeatedFrames, 0);
    EXPECT_EQ(summary.shortfalls, 0);
    EXPECT_EQ(summary.overflowFrames, 0);
    // Lateness only varies by where in a retrace and a buffer a pull falls.
    EXPECT_LT(run.Spread(), (630.0 + 512.0) / 44100 + 0.001);
}

TEST(PlayoutQueue, ADeviceClockThatRunsFastOrSlowStaysOnTheShowsClock) {
    for (const double speed : {1.001, 1.0003, 0.9997, 0.999}) {
        Simulation run;
        run.deviceSpeed = speed;
        run.Run();
        const PlayoutQueue::Statistics summary = run.queue.Summary();
        // Without steering, 0.03 % alone would be 86 ms over the show.
        EXPECT_LT(summary.largestOffsetFrames, 44100 * 4 / 1000) << speed;
        EXPECT_EQ(summary.shortfalls, 0) << speed;
        EXPECT_LT(run.Spread(), (630.0 + 512.0) / 44100 + 0.006) << speed;
        const double needed = std::abs(1 - speed) * 44100 * 286;
        EXPECT_NEAR(static_cast<double>(summary.droppedFrames + summary.repeatedFrames), needed, needed * 0.1 + 200)
            << speed;
        // A slow device leaves frames over, to be dropped; a fast one runs short, so some repeat.
        EXPECT_EQ(summary.droppedFrames > 0, speed < 1) << speed;
        EXPECT_EQ(summary.repeatedFrames > 0, speed > 1) << speed;
    }
}

TEST(PlayoutQueue, AfterAStalledShowTheMusicSkipsBackOntoItsClock) {
    Simulation run;
    run.stallFrom = 7000;
    run.stallRetraces = 7;  // 100 ms
    run.Run();
    const PlayoutQueue::Statistics summary = run.queue.Summary();
    EXPECT_GT(summary.shortfalls, 0);
    EXPECT_GT(summary.missingFrames, 44100 * 40 / 1000);
    // Late by the stall while it lasts, on time again after.
    EXPECT_LT(run.Spread(), 0.1 + (630.0 + 512.0) / 44100 + 0.006);
    EXPECT_NEAR(run.lateness.back(), run.lateness.front(), (630.0 + 512.0) / 44100 + 0.004);
}

// A sound server that plays its first buffer only some time after the device was started, or
// that stops pulling for a while: without catching up, the music stays late by that long.
TEST(PlayoutQueue, ADeviceThatFallsBehindSkipsBackOntoTheShowsClock) {
    Simulation onTime;
    onTime.Run();
    struct Case {
        const char* what;
        double startsAfter;
        std::int64_t stallAfter;
        double stallSeconds;
    };
    for (const Case& late : {Case{"starts 1.1 s late", 1.1, -1, 0}, Case{"starts 3 s late", 3, -1, 0},
                             Case{"stalls 300 ms mid-show", 0, 10'000, 0.3}}) {
        Simulation run;
        run.deviceStartsAfter = late.startsAfter;
        run.deviceStallAfter = late.stallAfter;
        run.deviceStallSeconds = late.stallSeconds;
        run.Run();
        const PlayoutQueue::Statistics summary = run.queue.Summary();
        EXPECT_EQ(summary.catchUps, 1) << late.what;
        EXPECT_EQ(summary.overflowFrames, 0) << late.what;
        // After the catch-up, every frame plays as late as on a device that was there on time.
        EXPECT_NEAR(run.lateness.back(), onTime.lateness.back(), (630.0 + 512.0) / 44100) << late.what;
        EXPECT_LT(summary.largestOffsetFrames, 44100 * 4 / 1000) << late.what;
    }
}

// A queue filled far ahead while the device pulls as it should, as a test that does not want to
// depend on the machine's promptness fills it, is no device fallen behind.
TEST(PlayoutQueue, AQueueFilledAheadOfADeviceThatKeepsPullingIsNotCaughtUp) {
    PlayoutQueue queue;
    constexpr int kRate = 44100;
    queue.Reset(1, kRate, 4 * kRate, 2 * kRate / 70 + 512, Simulation::At(0));
    queue.Push(std::vector<std::int16_t>(kRate, 1));
    std::vector<std::int16_t> out(512);
    for (int pull = 0; pull < 80; ++pull) queue.Pull(out, Simulation::At(pull * 512.0 / kRate));
    EXPECT_EQ(queue.Summary().catchUps, 0);
    EXPECT_EQ(queue.Summary().shortfalls, 0);
}

}  // namespace
}  // namespace zavro
