#pragma once

// Whether the window is still opening, for the threads that must wait for it or act otherwise
// while it does.

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zavro {

class WindowOpening {
public:
    // From any thread.
    bool InProgress() const { return opening_.load(); }
    // The window is open, or failed to open.
    void End();
    // SDL's subsystems are set up one at a time: a show that reaches for its sound device
    // while the window is still opening waits here for it.
    void AwaitEnd();

private:
    std::atomic<bool> opening_{true};
    std::mutex mutex_;
    std::condition_variable ended_;
};

}  // namespace zavro
