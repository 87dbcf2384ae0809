/*
 * Builds SDL's video, the window, its presenter, its desktop fit and its X connection wait, in a
 * fixed order in the constructor. The presenter is a GPU renderer when one draws in hardware, and
 * otherwise the window's surface. Show keeps a copy of the last frame, so repeats are skipped and
 * changed rows can be found. Present, UseColors and PicturePixelAt all work from that copy.
 */
#include "host/window/screen/WindowScreen.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "host/present/ChangedRows.h"
#include "host/present/FrameRenderer.h"
#include "host/window/screen/GpuProbe.h"
#include "host/window/screen/RendererPresenter.h"
#include "host/window/screen/SdlFailure.h"
#include "host/window/screen/WindowSurfacePresenter.h"

namespace zavro {

WindowScreen::WindowScreen(const ScreenOptions& options) : scaling_(options.scaling) {
    // Without a GPU the picture is painted into the window's own surface (see GpuProbe.h).
    const bool hasGpu = HasGpuRenderNode();
    if (!hasGpu) UseWindowSurfacesWithoutRenderer();
    video_.emplace();
    window_ = CreateHiddenWindow();
    // Null either without a render node or when CreateGpuRenderer found only software drawing.
    SdlRendererHandle renderer = hasGpu ? CreateGpuRenderer(*window_) : nullptr;
    if (hasGpu && !renderer) {
        // A render node whose OpenGL still draws in software: the window surface instead, on a
        // window that never had a renderer.
        window_.reset();
        UseWindowSurfacesWithoutRenderer();
        window_ = CreateHiddenWindow();
    }
    if (renderer) {
        presenter_ = std::make_unique<RendererPresenter>(std::move(renderer), options.scaling);
    } else {
        presenter_ = std::make_unique<WindowSurfacePresenter>(*window_, options.scaling);
    }
    if (options.icon) SetWindowIcon(*window_, *options.icon);
    // After the icon is set, since DesktopFit shows the window.
    desktopFit_.emplace(*window_, options);
    SDL_StartTextInput();
    xConnection_.emplace(*window_);
}

void WindowScreen::Show(const Frame& frame) {
    // Compares the whole Frame byte for byte: an identical frame presents nothing and leaves
    // firstShownAt_ alone.
    if (shown_ && std::memcmp(shown_.get(), &frame, sizeof frame) == 0) return;
    // Computed before the copy below overwrites the previous frame; the first frame has no base,
    // so all its rows count as changed.
    const std::optional<PictureRows> changed = shown_ ? ChangedPictureRows(*shown_, frame) : std::nullopt;
    // Allocated once, then overwritten in place.
    if (!shown_) shown_ = std::make_unique<Frame>();
    *shown_ = frame;
    presenter_->PresentNew(*shown_, changed);
    if (!firstShownAt_) firstShownAt_ = std::chrono::steady_clock::now();
}

void WindowScreen::UseColors(const ColorTable* colors) {
    presenter_->UseColors(colors);
    // New colours change every pixel, so nothing painted earlier may be kept for the redraw.
    presenter_->ForgetPainted();
    presenter_->PresentAgain(shown_.get());
}

std::optional<SourcePixel> WindowScreen::PicturePixelAt(int x, int y) const {
    if (!shown_) return std::nullopt;
    int width = 0;
    int height = 0;
    // In window units, the size the picture fit is computed against here; on high-DPI displays
    // this can differ from a renderer's output size.
    SDL_GetWindowSize(window_.get(), &width, &height);
    const int sourceWidth = RenderedWidth(shown_->screen);
    const int sourceHeight = RenderedHeight(shown_->screen);
    const PictureRect area = FitPicture(sourceWidth, sourceHeight, width, height, scaling_).area;
    return SourcePixelAt(area, sourceWidth, sourceHeight, x, y);
}

void WindowScreen::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_.get(), title.c_str()); }

void WindowScreen::ShowPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void WindowScreen::UseHandPointer(bool hand) {
    // A failed creation is tried again on each later request; meanwhile the default cursor is set.
    if (hand && !handCursor_) handCursor_ = CreateHandCursor();
    if (hand && handCursor_) {
        SDL_SetCursor(handCursor_.get());
    } else {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

void WindowScreen::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    CheckSdlStatus(SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP),
                   "cannot switch fullscreen");
}

}  // namespace zavro
