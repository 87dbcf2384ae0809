/*
 * Runs a body on a thread of its own, with the stop signals blocked there so that they reach other
 * threads. When the body returns, the thread marks the end under the mutex, wakes every waiter,
 * and then runs afterEnd.
 */
#include "host/ShowThread.h"

#include <pthread.h>

#include "host/StopSignals.h"

namespace zavro {

ShowThread::ShowThread(std::function<void()> body, std::function<void()> afterEnd) {
    sigset_t stopSignals;
    sigset_t previous;
    sigemptyset(&stopSignals);
    for (const int signal : StopSignals::kSignals) sigaddset(&stopSignals, signal);
    // A new thread starts with its maker's mask.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    try {
        thread_ = std::thread([this, body = std::move(body), afterEnd = std::move(afterEnd)] {
            body();
            {
                // Setting the flag under the mutex keeps a waiter from missing the notification
                // between checking the flag and going to sleep.
                const std::lock_guard lock(mutex_);
                ended_.store(true);
            }
            endedChanged_.notify_all();
            afterEnd();
        });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    // The mask is restored on both paths, so the caller's own mask ends up as it was.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Blocks until both body and afterEnd have returned.
ShowThread::~ShowThread() { thread_.join(); }

bool ShowThread::WaitForEnd(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return endedChanged_.wait_for(lock, limit, [this] { return ended_.load(); });
}

}  // namespace zavro
