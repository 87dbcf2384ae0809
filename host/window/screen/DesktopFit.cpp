/*
 * Fits the window to the desktop's usable area and shows it. For a windowed start it keeps a
 * PendingFit, which FitToFrame later redoes with the frame's borders. FitToFrame is meant to be
 * called repeatedly. It gives up once the window's size changes, full screen comes on, or
 * kFramingTime passes.
 */
#include "host/window/screen/DesktopFit.h"

#include <SDL.h>

#include <algorithm>

#include "host/window/screen/SdlFailure.h"

namespace zavro {
namespace {

// How long after it is shown the window may still be fitted to its frame.
constexpr std::chrono::seconds kFramingTime{3};

}  // namespace

DesktopFit::DesktopFit(SDL_Window& window, const ScreenOptions& options) : window_(window) {
    // A failed lookup, which returns a negative index, falls back to display 0.
    const int display = std::max(SDL_GetWindowDisplayIndex(&window_), 0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) < 0) ThrowSdlFailure("cannot find the size of the desktop");
    const ScreenArea area = {usable.x, usable.y, usable.w, usable.h};
    const ScreenArea place = FitWindow(area, {}, options.windowSize);
    SDL_SetWindowSize(&window_, place.width, place.height);
    SDL_SetWindowPosition(&window_, place.x, place.y);
    if (options.fullscreen) {
        CheckSdlStatus(SDL_SetWindowFullscreen(&window_, SDL_WINDOW_FULLSCREEN_DESKTOP), "cannot switch fullscreen");
    }
    SDL_ShowWindow(&window_);
    if (!options.fullscreen) {
        pendingFit_ = PendingFit{
            area, options.windowSize, {place.width, place.height}, std::chrono::steady_clock::now() + kFramingTime};
        FitToFrame();
    }
}

void DesktopFit::FitToFrame() {
    if (!pendingFit_) return;
    const PendingFit fit = *pendingFit_;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(&window_, &width, &height);
    const bool untouched =
        PixelSize{width, height} == fit.fitted && (SDL_GetWindowFlags(&window_) & SDL_WINDOW_FULLSCREEN) == 0;
    // A size other than the fitted one, or full screen, means the window was changed, so the refit
    // is abandoned.
    if (!untouched || std::chrono::steady_clock::now() > fit.until) {
        pendingFit_.reset();
        return;
    }
    // The window manager tells its frame some moments after it has shown the window.
    WindowBorders borders;
    // Failing or all-zero borders mean the frame is not known yet; the fit stays pending for a
    // later call.
    if (SDL_GetWindowBordersSize(&window_, &borders.top, &borders.left, &borders.bottom, &borders.right) < 0 ||
        borders.top + borders.left + borders.bottom + borders.right == 0) {
        return;
    }
    pendingFit_.reset();
    const ScreenArea framed = FitWindow(fit.desktop, borders, fit.requested);
    // An unchanged size leaves the window where it is, even if the framed position would differ.
    if (PixelSize{framed.width, framed.height} == fit.fitted) return;
    SDL_SetWindowSize(&window_, framed.width, framed.height);
    SDL_SetWindowPosition(&window_, framed.x, framed.y);
}

}  // namespace zavro
