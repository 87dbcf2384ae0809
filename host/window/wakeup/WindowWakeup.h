#pragma once

// Wakes the window's thread from the show's and the signals' threads without a message through
// the display server: an event counter that the window's thread waits on together with its
// connection to the display. SDL's own wake-up sends an X event from another connection for
// each one, which costs the program and the X server a round trip per frame.

#include <chrono>

namespace zavro {

class WindowWakeup {
public:
    // Throws std::runtime_error when the system refuses the counter.
    WindowWakeup();
    ~WindowWakeup();
    WindowWakeup(const WindowWakeup&) = delete;
    WindowWakeup& operator=(const WindowWakeup&) = delete;

    // From any thread: the next Wait returns at once, however many wake-ups came before it.
    void Wake() const noexcept;

    // Waits until a Wake, input on `displayFd` or the end of `timeout`, whichever comes first,
    // and consumes the wake-ups that came. A `displayFd` of -1 waits for the others only.
    void Wait(int displayFd, std::chrono::milliseconds timeout) const;

private:
    int fd_ = -1;
};

}  // namespace zavro
