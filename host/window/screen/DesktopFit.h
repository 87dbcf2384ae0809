#pragma once

// The window's size and place on the desktop: fitted to the part of the desktop that windows
// may use, and fitted again once the window manager has framed it, so that its title bar and
// borders stay on the desktop too.

#include <chrono>
#include <optional>

#include "host/window/screen/WindowFit.h"
#include "host/window/screen/ScreenOptions.h"

struct SDL_Window;

namespace zavro {

class DesktopFit {
public:
    // Sizes and places `window`, full screen when `options` ask for it, and shows it; throws
    // std::runtime_error when the desktop's size cannot be had or full screen is refused.
    // `window` must outlive this object.
    DesktopFit(SDL_Window& window, const ScreenOptions& options);

    // Once the window manager has framed the window, shrinks a window whose title bar and
    // borders would reach past the desktop. Call it as events come in; it acts once, within
    // the first seconds of the window, and never on a window the user has resized.
    void FitToFrame();

private:
    SDL_Window& window_;
    // What the window was fitted to before it was framed, while a fit with the frame is due.
    struct PendingFit {
        ScreenArea desktop;
        std::optional<PixelSize> requested;
        PixelSize fitted;
        std::chrono::steady_clock::time_point until;
    };
    std::optional<PendingFit> pendingFit_;
};

}  // namespace zavro
