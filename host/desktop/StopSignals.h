#pragma once

// Ctrl+C, SIGTERM and SIGHUP, caught while the object lives. A signal handler may do next to
// nothing safely, so the handler only passes the signal on to a thread of the object's own,
// which calls `onStop`: there it may take locks and wake the window's thread at once.

#include <signal.h>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

namespace zavro {

class StopSignals {
public:
    // Catches the signals from now on; `onStop` must not throw. A signal the program was started with ignored (Ctrl+C
    // of a background job, SIGHUP under nohup) stays ignored. One object at a time: throws
    // std::logic_error when another one lives, std::runtime_error when the system refuses.
    explicit StopSignals(std::function<void()> onStop);
    // Puts back what the signals did before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

private:
    void Watch() const;
    void Release();

    std::function<void()> onStop_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::array<bool, kSignals.size()> caught_{};
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::atomic<bool> ending_{false};
    std::thread watcher_;
};

// Starts `body` on a new thread with the stop signals blocked: they reach the StopSignals
// object's own thread, and never cut short a system call of the body's.
std::thread StartThreadWithoutStopSignals(std::function<void()> body);

}  // namespace zavro
