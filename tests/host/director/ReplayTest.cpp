// The rules of a replay: which retraces it counts unseen, whose DACs it keeps, and how a seek
// meets the run under way.

#include <gtest/gtest.h>

#include <vector>

#include "host/director/Replay.h"

namespace zavro {
namespace {

// A host's runs, as the director's cut makes them: counted retraces, and a new run whenever a
// seek cannot carry on.
struct Runs {
    // It starts with one run aimed at retrace 0; shown stays -1 until a retrace has been shown.
    std::vector<Replay> runs{Replay(0)};
    std::int64_t shown = -1;

    Replay& Now() { return runs.back(); }
    void Count(std::int64_t retraces) {
        for (std::int64_t i = 0; i < retraces; ++i) {
            // A retrace counts as shown only once the run is no longer unseen, and it is recorded
            // before the run moves past it.
            if (!Now().Unseen()) shown = Now().Retrace();
            Now().CountRetrace();
        }
    }
    void Seek(std::int64_t target) {
        // Only StartAgain adds a new Replay aimed at the target; CarryOn and Stay keep using the
        // current run.
        if (Now().SeekTo(target) == SeekWay::StartAgain) runs.emplace_back(target);
    }
    // Until the run shows its target.
    void Reach() {
        while (Now().Unseen()) Now().CountRetrace();
        // The loop stops at the first retrace the run no longer counts unseen, which these cases
        // expect to be the target.
        shown = Now().Retrace();
    }
    std::int64_t Replayed() const {
        // Abandoned runs count too, so a backward seek costs the whole replay of its new run.
        std::int64_t total = 0;
        for (const Replay& run : runs) total += run.Replayed();
        return total;
    }
};

// For example, "forward then back" replays 9000 retraces to reach 9000, then starts a new run that
// replays 1000, giving 10000 over 2 runs. "A frame back" gives 5000 + 4999 = 9999.
TEST(ReplayTest, ASeekAheadCarriesOnAndOneBackStartsAgain) {
    const struct {
        const char* what;
        std::vector<std::int64_t> seeks;
        std::int64_t shown;
        std::size_t runs;
        std::int64_t replayed;
    } cases[] = {
        {"one seek", {9000}, 9000, 1, 9000},
        {"forward twice", {1000, 9000}, 9000, 1, 9000},
        {"forward then back", {9000, 1000}, 1000, 2, 10000},
        {"back to the start", {9000, 0}, 0, 2, 9000},
        {"the same retrace again", {5000, 5000}, 5000, 1, 5000},
        {"a frame on", {5000, 5001}, 5001, 1, 5001},
        {"a frame back", {5000, 4999}, 4999, 2, 9999},
    };
    for (const auto& c : cases) {
        Runs runs;
        for (const std::int64_t target : c.seeks) {
            runs.Seek(target);
            runs.Reach();
        }
        EXPECT_EQ(runs.shown, c.shown) << c.what;
        EXPECT_EQ(runs.runs.size(), c.runs) << c.what;
        EXPECT_EQ(runs.Replayed(), c.replayed) << c.what;
    }
}

TEST(ReplayTest, ASeekMeetsTheRunWhereverItStands) {
    const struct {
        const char* what;
        std::int64_t target;
        std::int64_t counted;
        std::int64_t seek;
        SeekWay way;
    } cases[] = {
        {"ahead of a run on its way", 500, 100, 800, SeekWay::CarryOn},
        {"shorter, still ahead", 500, 100, 300, SeekWay::CarryOn},
        {"behind a run on its way", 500, 100, 50, SeekWay::StartAgain},
        {"the retrace a run on its way is at", 500, 100, 100, SeekWay::CarryOn},
        {"the retrace a run playing shows next", 500, 600, 600, SeekWay::Stay},
        {"ahead of a run playing", 500, 600, 700, SeekWay::CarryOn},
        {"the frame a run playing has shown", 500, 600, 599, SeekWay::StartAgain},
    };
    for (const auto& c : cases) {
        Replay replay(c.target);
        for (std::int64_t i = 0; i < c.counted; ++i) replay.CountRetrace();
        EXPECT_EQ(replay.SeekTo(c.seek), c.way) << c.what;
        // Only CarryOn moves the target; Stay and StartAgain leave this run's target alone.
        const std::int64_t expectedTarget = c.way == SeekWay::CarryOn ? c.seek : c.target;
        EXPECT_EQ(replay.Target(), expectedTarget) << c.what;
    }
}

TEST(ReplayTest, KeepsTheDacsOfTheStripBeforeItsTargetAndAllAfter) {
    const std::int64_t target = 1000;
    Replay replay(target);
    std::vector<std::int64_t> kept;
    // The loop walks every retrace from 0 to five past the target, noting each one whose DAC is
    // kept.
    while (replay.Retrace() <= target + 5) {
        if (replay.KeepsDac()) kept.push_back(replay.Retrace());
        replay.CountRetrace();
    }
    // That is kHistoryRetraces retraces ending at the target itself, plus the 5 after it.
    ASSERT_EQ(kept.size(), kHistoryRetraces + 5);
    EXPECT_EQ(kept.front(), target - static_cast<std::int64_t>(kHistoryRetraces) + 1);
    EXPECT_EQ(kept.back(), target + 5);
}

}  // namespace
}  // namespace zavro
