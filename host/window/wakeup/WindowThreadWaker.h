#pragma once

// Wakes the window's thread from any thread, wherever it waits for its events: on its display
// connection and a WindowWakeup, or in SDL, which needs an event of its own.

#include <atomic>
#include <cstdint>

#include "host/window/wakeup/WindowWakeup.h"

namespace zavro {

class WindowThreadWaker {
public:
    // SDL's events must be up (see SdlEvents). Throws std::runtime_error when SDL or the
    // system refuses what the wake-ups need.
    WindowThreadWaker();
    WindowThreadWaker(const WindowThreadWaker&) = delete;
    WindowThreadWaker& operator=(const WindowThreadWaker&) = delete;

    // From any thread.
    void Wake() const;

    // Whether the window's thread waits on its display connection and Wakeup(), not in SDL.
    void SetWaitsOnDisplay(bool waitsOnDisplay) { waitsOnDisplay_.store(waitsOnDisplay); }
    const WindowWakeup& Wakeup() const { return wakeup_; }

private:
    const std::uint32_t wakeEvent_;
    WindowWakeup wakeup_;
    std::atomic<bool> waitsOnDisplay_{false};
};

}  // namespace zavro
