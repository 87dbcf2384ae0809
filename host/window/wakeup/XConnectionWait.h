#pragma once

// The window's thread waits for its events on its connection to the X server, together with
// a WindowWakeup, instead of in SDL: SDL's own wait would need an X event sent for each
// wake-up.

#include <chrono>

#include "host/window/wakeup/WindowWakeup.h"

struct SDL_Window;
struct _XDisplay;

namespace zavro {

class XConnectionWait {
public:
    // A wait on `window`'s X server connection; none where the window is not on an X server.
    explicit XConnectionWait(SDL_Window& window);

    // Whether the window is on an X server, so that Wait waits.
    bool Available() const { return display_ != nullptr; }

    // Waits for the window's events, a wake-up from `wakeup` or the end of `timeout`, and
    // handles none of them. Returns false at once where the window is not on an X server.
    bool Wait(const WindowWakeup& wakeup, std::chrono::milliseconds timeout);

private:
    // The window's X server connection; null on other displays.
    _XDisplay* display_ = nullptr;
};

}  // namespace zavro
