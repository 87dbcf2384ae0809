#include "host/window/WindowLoop.h"

#include <SDL.h>

#include <chrono>

namespace zavro {
namespace {

// The longest the window's thread sleeps without looking at the show: a bound on how late
// a wake-up that went missing can be noticed, far below what a user would see.
constexpr std::chrono::milliseconds kEventWait{50};

}  // namespace

UserEnd WindowLoop::Run(const ShowThread& showThread, const WindowStopSignals& stopSignals) {
    WindowScreen& screen = parts_.screen;
    while (!showThread.Ended()) {
        if (stopSignals.Received()) return UserEnd::Interrupted;
        bool redraw = false;
        SDL_Event event;
        const bool waited = screen.WaitForInput(parts_.waker.Wakeup(), kEventWait);
        const int got =
            waited ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(kEventWait.count()));
        if (got != 0) {
            do {
                const UserEnd end = parts_.events.Handle(event, screen, shown_, redraw);
                if (end != UserEnd::None) return end;
            } while (SDL_PollEvent(&event) != 0);
        }
        if (parts_.titleMenu != nullptr) parts_.titleMenu->Refresh(screen);
        if (parts_.titleMenu != nullptr && parts_.titleMenu->HoldsPointer()) {
            parts_.pointer.Moved(screen);
        } else {
            parts_.pointer.HideIfResting(screen);
        }
        parts_.commands.Poll(screen);
        screen.FitToFrame();
        if (redraw) screen.PaintWholeNext();
        if (const Frame* frame = parts_.mailbox.TakeNewest()) {
            screen.Show(*frame);
            shown_ = frame;
            if (parts_.director != nullptr) parts_.director->FrameShown(screen);
        } else if (redraw) {
            screen.Present();
        }
    }
    return UserEnd::None;
}

}  // namespace zavro
