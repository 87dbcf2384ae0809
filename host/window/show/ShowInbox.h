#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "host/director/SceneList.h"

namespace zavro {

// The director's wish for a GIF of `scene`, after which the show goes back to `returnTo`.
struct SceneGifRequest {
    SceneSpan scene;
    std::int64_t returnTo = 0;
};

// What the window's thread sends the show thread: the keys pressed, in order, the pause, the
// director's seeks and the request to stop. The show thread sleeps here between retraces, and
// any of them wakes it at once.
class ShowInbox {
public:
    using Clock = std::chrono::steady_clock;

    void PushKey(std::string key);
    void RequestStop();
    void SetPaused(bool paused);
    // The show is to be replayed to `target`; a newer request replaces one not yet taken.
    void RequestSeek(std::int64_t target);

    // Cheap enough to ask on every call from the show.
    bool Paused() const { return paused_.load(std::memory_order_relaxed); }
    // Slow motion asked for: each retrace lasts this many times as long; from any thread.
    void SetSlowdown(int slowdown) { slowdown_.store(slowdown, std::memory_order_relaxed); }
    int Slowdown() const { return slowdown_.load(std::memory_order_relaxed); }
    // Sleeps while the pause lasts and no stop is requested; returns how long it slept.
    Clock::duration SleepWhilePaused();

    // Cheap enough to ask on every call from the show.
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }
    std::optional<std::string> TakeKey();
    // Forgets the keys not yet taken.
    void DropKeys();

    // Cheap enough to ask on every call from the show.
    bool SeekRequested() const { return seekPending_.load(std::memory_order_relaxed); }
    std::optional<std::int64_t> TakeSeek();
    // Sleeps until a seek, a scene's GIF or a stop is requested.
    void SleepUntilSeekOrStop();

    // The director asks for a scene's GIF; a newer request replaces one not yet taken. It
    // wakes the show thread as a seek does.
    void RequestSceneGif(SceneGifRequest request);
    // Cheap enough to ask on every call from the show.
    bool SceneGifRequested() const { return gifPending_.load(std::memory_order_relaxed); }
    std::optional<SceneGifRequest> TakeSceneGif();

    // Sleeps until `deadline`, a seek, a scene's GIF or a stop request, and with `wakeForKey` also until a key is
    // pending. Returns whether the deadline was reached.
    bool SleepUntil(Clock::time_point deadline, bool wakeForKey);

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> keys_;
    std::optional<std::int64_t> seek_;
    std::atomic<bool> seekPending_{false};
    std::optional<SceneGifRequest> gif_;
    std::atomic<bool> gifPending_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::atomic<int> slowdown_{1};
    // Lets a key poll find the buffer empty without taking the lock.
    std::atomic<bool> keysPending_{false};
};

}  // namespace zavro
