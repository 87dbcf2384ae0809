#pragma once

// The thread the show runs on, and a wait for its end that a stuck show cannot hold up.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zavro {

class ShowThread {
public:
    // Runs `body` on a new thread, then `afterEnd` once Ended says so; neither may throw.
    // The stop signals are kept off the thread, and off every thread the show starts (the
    // sound device's): the window's side takes them, and the show's own system calls are
    // never cut short.
    ShowThread(std::function<void()> body, std::function<void()> afterEnd);
    // Joins the thread. Let it go only once the body has returned: a show that does not
    // return is left behind by ending the process instead.
    ~ShowThread();
    ShowThread(const ShowThread&) = delete;
    ShowThread& operator=(const ShowThread&) = delete;

    // Whether the body has returned; cheap enough to ask on every turn of the window's loop.
    bool Ended() const { return ended_.load(); }
    // Waits at most `limit` for the body to return; returns whether it did.
    bool WaitForEnd(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable endedChanged_;
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

}  // namespace zavro
