/*
 * Clears the opening flag under the mutex, so no waiter can check it and then miss the notify,
 * then wakes every waiter.
 */
#include "host/window/lifecycle/WindowOpening.h"

namespace zavro {

void WindowOpening::End() {
    {
        const std::lock_guard lock(mutex_);
        opening_.store(false);
    }
    ended_.notify_all();
}

void WindowOpening::AwaitEnd() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return !opening_.load(); });
}

}  // namespace zavro
