#include "host/window/wakeup/WindowWakeup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace zavro {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A wait that nothing ends runs to its timeout; one that something ends returns long before it.
constexpr auto kShortWait = 30ms;
constexpr auto kLongWait = 20s;

Clock::duration TimeOfWait(const WindowWakeup& wakeup, int displayFd, std::chrono::milliseconds timeout) {
    const Clock::time_point start = Clock::now();
    wakeup.Wait(displayFd, timeout);
    return Clock::now() - start;
}

TEST(WindowWakeup, WakeUpsBeforeTheWaitEndItAtOnceAndAreUsedUpByIt) {
    const WindowWakeup wakeup;
    wakeup.Wake();
    wakeup.Wake();
    wakeup.Wake();
    EXPECT_LT(TimeOfWait(wakeup, -1, kLongWait), kLongWait / 2);
    // All three were for that one wait.
    EXPECT_GE(TimeOfWait(wakeup, -1, kShortWait), kShortWait);
}

TEST(WindowWakeup, AWakeUpFromAnotherThreadEndsAWaitUnderWay) {
    const WindowWakeup wakeup;
    std::thread waker([&wakeup] {
        std::this_thread::sleep_for(kShortWait);
        wakeup.Wake();
    });
    const Clock::duration waited = TimeOfWait(wakeup, -1, kLongWait);
    waker.join();
    EXPECT_LT(waited, kLongWait / 2);
}

TEST(WindowWakeup, InputOnTheDisplayEndsTheWaitAndIsLeftForItsReader) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const WindowWakeup wakeup;
    const char byte = 'x';
    ASSERT_EQ(::write(fds[1], &byte, 1), 1);
    EXPECT_LT(TimeOfWait(wakeup, fds[0], kLongWait), kLongWait / 2);
    // The input is still there, so the display's reader finds it, and it ends the next wait too.
    EXPECT_LT(TimeOfWait(wakeup, fds[0], kLongWait), kLongWait / 2);
    char read = 0;
    EXPECT_EQ(::read(fds[0], &read, 1), 1);
    EXPECT_GE(TimeOfWait(wakeup, fds[0], kShortWait), kShortWait);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace zavro
