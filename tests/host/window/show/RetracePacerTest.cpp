// The director's replays as the show thread counts them: a seek ahead carries the run under
// way on, one behind it starts a new run from retrace 0, and a step while paused shows the
// next frame. The frames of a replay are the same either way; what tells them apart is how
// many retraces were replayed unseen. Every wait is bounded.

#include "host/window/show/RetracePacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "port/Host.h"

namespace zavro {
namespace {

using namespace std::chrono_literals;

// A show that waits for retraces for ever, run as the director's cut runs it, paused: a new run
// for every seek behind the one under way, until a stop.
class PausedReplays {
public:
    explicit PausedReplays(std::int64_t firstTarget) {
        inbox.SetPaused(true);
        thread_ = std::thread([this, firstTarget] { Run(firstTarget); });
    }
    ~PausedReplays() {
        inbox.RequestStop();
        thread_.join();
    }

    // Whether the frame of `retrace` is on show within a bound.
    bool Shows(std::int64_t retrace) const {
        for (const auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(1ms)) {
            if (pacer.ShownRetrace() == retrace) return true;
        }
        return false;
    }

    ShowInbox inbox;
    FrameMailbox mailbox;
    RetracePacer pacer{inbox, mailbox, [] {}};
    std::atomic<int> runs{0};

private:
    void Run(std::int64_t target) {
        for (;;) {
            pacer.BeginReplay(target);
            ++runs;
            try {
                for (;;) pacer.WaitRetrace();
            } catch (const HostStop&) {
                if (inbox.StopRequested()) return;
            }
            target = *pacer.TakeStartAgain();
        }
    }

    std::thread thread_;
};

TEST(RetracePacer, ASeekAheadCarriesTheRunOnAndOneBehindStartsAgain) {
    struct Seek {
        std::int64_t target;
        // Retraces replayed unseen for this seek, and the runs made so far.
        std::int64_t replayed;
        int runs;
    };
    const std::vector<Seek> seeks = {
        // From the frame of 1000 on show, the run stands at 1001.
        {9000, 9000 - 1001, 1},
        // A step shows the next frame, replaying nothing.
        {9001, 0, 1},
        {9003, 1, 1},
        {500, 500, 2},
        {0, 0, 3},
        {70, 69, 3},
    };
    PausedReplays replays(1000);
    ASSERT_TRUE(replays.Shows(1000));
    EXPECT_EQ(replays.pacer.RetracesReplayed(), 1000);
    std::int64_t replayed = replays.pacer.RetracesReplayed();
    for (const Seek& seek : seeks) {
        SCOPED_TRACE(seek.target);
        replays.inbox.RequestSeek(seek.target);
        ASSERT_TRUE(replays.Shows(seek.target));
        EXPECT_EQ(replays.pacer.RetracesReplayed() - replayed, seek.replayed);
        EXPECT_EQ(replays.runs, seek.runs);
        EXPECT_EQ(replays.pacer.ReplayTarget(), seek.target);
        replayed = replays.pacer.RetracesReplayed();
    }
    // Held, the run shows nothing more.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(replays.pacer.ShownRetrace(), 70);
}

}  // namespace
}  // namespace zavro
