#include "host/window/wakeup/XConnectionWait.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace zavro {

XConnectionWait::XConnectionWait(SDL_Window& window) {
    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(&window, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11) {
        display_ = system.info.x11.display;
    }
}

bool XConnectionWait::Wait(const WindowWakeup& wakeup, std::chrono::milliseconds timeout) {
    if (display_ == nullptr) return false;
    // What the last calls asked of the server goes out first; events that Xlib or SDL hold
    // already are to be handled now, not after the wait.
    if (XEventsQueued(display_, QueuedAfterFlush) != 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
        return true;
    }
    wakeup.Wait(ConnectionNumber(display_), timeout);
    return true;
}

}  // namespace zavro
