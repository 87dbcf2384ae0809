/*
 * Runs the body on a thread started without the stop signals, then flags its end under the mutex,
 * wakes waiters and runs afterEnd; WaitForEnd waits on that flag for a bounded time.
 */
#include "host/window/show/ShowThread.h"

#include "host/desktop/StopSignals.h"

namespace zavro {

ShowThread::ShowThread(std::function<void()> body, std::function<void()> afterEnd)
    : thread_(StartThreadWithoutStopSignals([this, body = std::move(body), afterEnd = std::move(afterEnd)] {
          body();
          {
              // The store is made under the mutex so a waiter cannot check the flag, miss the
              // store and then miss the notify.
              const std::lock_guard lock(mutex_);
              ended_.store(true);
          }
          endedChanged_.notify_all();
          afterEnd();
      })) {}

ShowThread::~ShowThread() { thread_.join(); }

bool ShowThread::WaitForEnd(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return endedChanged_.wait_for(lock, limit, [this] { return ended_.load(); });
}

}  // namespace zavro
