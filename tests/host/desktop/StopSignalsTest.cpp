/*
 * Checks StopSignals, which routes each signal in StopSignals::kSignals to a callback while it
 * lives and puts back the earlier disposition when it goes. A signal already ignored at the start
 * stays ignored, and only one instance may live at a time. StopCount counts callback calls under a
 * mutex and wakes any waiter, so a test can wait a bounded time for a call that may arrive after
 * raise returns.
 */
#include "host/desktop/StopSignals.h"

#include <signal.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

namespace zavro {
namespace {

using namespace std::chrono_literals;

// Counts the stops and lets a test wait for them.
struct StopCount {
    std::mutex mutex;
    std::condition_variable changed;
    int stops = 0;

    std::function<void()> Callback() {
        // The lambda captures this, so the StopCount must outlive every StopSignals given the
        // callback; each test declares it first.
        return [this] {
            {
                const std::lock_guard lock(mutex);
                ++stops;
            }
            // Notifying after the lock is released spares the woken waiter from blocking on the
            // mutex.
            changed.notify_all();
        };
    }
    bool AwaitStops(int count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        // The predicate covers spurious wakeups; the call returns false if the limit passes before
        // count stops are seen.
        return changed.wait_for(lock, limit, [&] { return stops >= count; });
    }
};

// What the signal does now: its handler, or SIG_DFL or SIG_IGN.
sighandler_t DispositionOf(int number) {
    struct sigaction action {};
    // A null new action makes sigaction only report the current one.
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

TEST(StopSignals, EveryStopSignalCallsBackAndWhatItDidBeforeComesBack) {
    for (const int number : StopSignals::kSignals) {
        SCOPED_TRACE(strsignal(number));
        const sighandler_t before = DispositionOf(number);
        StopCount count;
        {
            const StopSignals signals(count.Callback());
            raise(number);
            EXPECT_TRUE(count.AwaitStops(1, 5s));
            // A second raise checks that the handler stays in place after its first call.
            raise(number);
            EXPECT_TRUE(count.AwaitStops(2, 5s));
        }
        EXPECT_EQ(DispositionOf(number), before);
    }
}

// Ctrl+C does not reach a job started in the background, nor SIGHUP a program under nohup.
TEST(StopSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    for (const int number : StopSignals::kSignals) {
        SCOPED_TRACE(strsignal(number));
        // signal returns the prior disposition, which is restored at the end so later cases and
        // tests start clean.
        const sighandler_t before = signal(number, SIG_IGN);
        StopCount count;
        {
            const StopSignals signals(count.Callback());
            EXPECT_EQ(DispositionOf(number), SIG_IGN);
            raise(number);
            // No call is expected, so a short wait is enough to see that none comes.
            EXPECT_FALSE(count.AwaitStops(1, 200ms));
        }
        EXPECT_EQ(DispositionOf(number), SIG_IGN);
        signal(number, before);
    }
}

TEST(StopSignals, OneAtATime) {
    StopCount count;
    const StopSignals signals(count.Callback());
    // A second live instance throws logic_error; the first keeps its handlers, as the raise below
    // shows.
    EXPECT_THROW(StopSignals{count.Callback()}, std::logic_error);
    // The first still catches.
    raise(SIGHUP);
    EXPECT_TRUE(count.AwaitStops(1, 5s));
}

}  // namespace
}  // namespace zavro
