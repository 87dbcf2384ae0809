/*
 * Queues what the window thread sends and wakes the show thread through one condition variable.
 * Each request is stored under the mutex and then notified, and the sleeping calls test their
 * conditions under that mutex. Atomic flags let the show thread poll stop, pause, seek, GIF and
 * keys without locking, while Take calls clear them under the lock.
 */
#include "host/window/show/ShowInbox.h"

#include <utility>

namespace zavro {

void ShowInbox::PushKey(std::string key) {
    {
        const std::lock_guard lock(mutex_);
        keys_.push_back(std::move(key));
        // Release pairs with the acquire in TakeKey's lock-free check.
        keysPending_.store(true, std::memory_order_release);
    }
    wake_.notify_all();
}

void ShowInbox::RequestStop() {
    {
        const std::lock_guard lock(mutex_);
        // Stored under the lock even though atomic, so a sleeper cannot test its condition, miss
        // this store and then wait past the notification.
        stop_.store(true, std::memory_order_relaxed);
    }
    // Notified after the lock is released, so woken threads need not block on it at once.
    wake_.notify_all();
}

void ShowInbox::SetPaused(bool paused) {
    {
        const std::lock_guard lock(mutex_);
        paused_.store(paused, std::memory_order_relaxed);
    }
    wake_.notify_all();
}

void ShowInbox::RequestSeek(std::int64_t target) {
    {
        const std::lock_guard lock(mutex_);
        seek_ = target;
        seekPending_.store(true, std::memory_order_relaxed);
    }
    wake_.notify_all();
}

std::optional<std::int64_t> ShowInbox::TakeSeek() {
    const std::lock_guard lock(mutex_);
    // The flag is cleared even when no seek is held, and nullopt is then returned.
    seekPending_.store(false, std::memory_order_relaxed);
    return std::exchange(seek_, std::nullopt);
}

void ShowInbox::SleepUntilSeekOrStop() {
    std::unique_lock lock(mutex_);
    // Tests the held requests themselves rather than the pending flags.
    wake_.wait(lock, [this] { return stop_.load(std::memory_order_relaxed) || seek_.has_value() || gif_.has_value(); });
}

void ShowInbox::RequestSceneGif(SceneGifRequest request) {
    {
        const std::lock_guard lock(mutex_);
        gif_ = std::move(request);
        gifPending_.store(true, std::memory_order_relaxed);
    }
    wake_.notify_all();
}

std::optional<SceneGifRequest> ShowInbox::TakeSceneGif() {
    const std::lock_guard lock(mutex_);
    gifPending_.store(false, std::memory_order_relaxed);
    return std::exchange(gif_, std::nullopt);
}

void ShowInbox::DropKeys() {
    const std::lock_guard lock(mutex_);
    keys_.clear();
    keysPending_.store(false, std::memory_order_release);
}

ShowInbox::Clock::duration ShowInbox::SleepWhilePaused() {
    const Clock::time_point start = Clock::now();
    std::unique_lock lock(mutex_);
    // Not paused returns a zero duration without waiting.
    if (!paused_.load(std::memory_order_relaxed)) return {};
    wake_.wait(lock, [this] {
        return stop_.load(std::memory_order_relaxed) || seek_.has_value() || gif_.has_value() ||
               !paused_.load(std::memory_order_relaxed);
    });
    // The duration counts from before taking the lock.
    return Clock::now() - start;
}

std::optional<std::string> ShowInbox::TakeKey() {
    // Fast path: no lock when no key is flagged.
    if (!keysPending_.load(std::memory_order_acquire)) return std::nullopt;
    const std::lock_guard lock(mutex_);
    // Checked again under the lock, since DropKeys may have emptied the queue after the flag was
    // read.
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    // The flag stays set while keys remain queued.
    keysPending_.store(!keys_.empty(), std::memory_order_release);
    return key;
}

bool ShowInbox::SleepUntil(Clock::time_point deadline, bool wakeForKey) {
    std::unique_lock lock(mutex_);
    // wait_until yields the condition's value, so true here means the deadline passed with no wake
    // reason; a reason that holds at the deadline gives false.
    return !wake_.wait_until(lock, deadline, [&] {
        return stop_.load(std::memory_order_relaxed) || seek_.has_value() || gif_.has_value() ||
               (wakeForKey && !keys_.empty());
    });
}

}  // namespace zavro
