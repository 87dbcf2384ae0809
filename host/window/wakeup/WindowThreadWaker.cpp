#include "host/window/wakeup/WindowThreadWaker.h"

#include <SDL.h>

#include <stdexcept>

namespace zavro {
namespace {

Uint32 RegisterWakeEvent() {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) throw std::runtime_error("cannot set up the window's events");
    return type;
}

}  // namespace

WindowThreadWaker::WindowThreadWaker() : wakeEvent_(RegisterWakeEvent()) {}

void WindowThreadWaker::Wake() const {
    // Only a wake-up: the loop looks at the mailbox and the show's end itself, so an event
    // that does not fit in a full queue is caught up with at its next timed look.
    wakeup_.Wake();
    // A window that waits in SDL needs an event; one that waits on its display and the
    // counter would only find it in the queue and go round once more.
    if (waitsOnDisplay_.load(std::memory_order_relaxed)) return;
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

}  // namespace zavro
