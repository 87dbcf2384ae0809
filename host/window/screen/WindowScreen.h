#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/present/PictureFit.h"
#include "host/window/screen/DesktopFit.h"
#include "host/window/screen/PicturePresenter.h"
#include "host/window/screen/ScreenOptions.h"
#include "host/window/screen/WindowCreation.h"
#include "host/window/wakeup/WindowWakeup.h"
#include "host/window/wakeup/XConnectionWait.h"
#include "port/Frame.h"

namespace zavro {

// The window and the picture in it: the display's frames shown at the 4:3 shape of a VGA
// monitor, letterboxed in whatever size the window has, scaled as `Scaling` says, presented in
// step with the real monitor. Used from the thread that opened it only.
class WindowScreen {
public:
    // Opens SDL's video and the window as `options` ask (its size, full screen, icon, scaling);
    // throws std::runtime_error when there is no display.
    explicit WindowScreen(const ScreenOptions& options);
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Converts the frame to pixels and presents it; a frame that shows the same as the last one
    // costs a comparison and nothing else, and one that changed some rows of a picture only
    // sends those.
    void Show(const Frame& frame);
    // Presents the last frame again, after the window changed size or was uncovered.
    void Present() { presenter_->PresentAgain(shown_.get()); }
    // The window was uncovered or changed size: the next Show paints the whole picture, not
    // only the rows its frame changed.
    void PaintWholeNext() { presenter_->ForgetPainted(); }
    void ToggleFullscreen();
    // Shows the picture in `colors` in place of the DAC's, the frame on show at once too; null
    // for the DAC's colours again.
    void UseColors(const ColorTable* colors);
    // See WindowTitle.
    void SetTitle(const std::string& title);
    // The mouse pointer over the window.
    void ShowPointer(bool shown);
    // The pointer as a pointing hand, for what a click chooses, or as the system's arrow.
    void UseHandPointer(bool hand);
    // See DesktopFit::FitToFrame.
    void FitToFrame() { desktopFit_->FitToFrame(); }
    // See XConnectionWait::Wait: where this returns false, SDL_WaitEventTimeout waits instead.
    bool WaitForInput(const WindowWakeup& wakeup, std::chrono::milliseconds timeout) {
        return xConnection_->Wait(wakeup, timeout);
    }
    bool WaitsOnDisplay() const { return xConnection_->Available(); }

    // The frame on show; null before the first.
    const Frame* Shown() const { return shown_.get(); }
    // The pixel of the picture on show at point (x, y) of the window, as RenderFrame lays the
    // picture out; nothing off the picture or before the first frame.
    std::optional<SourcePixel> PicturePixelAt(int x, int y) const;
    // The window, for placing others beside it.
    SDL_Window& Window() const { return *window_; }

    // When Show first presented a frame.
    std::optional<std::chrono::steady_clock::time_point> FirstShownAt() const { return firstShownAt_; }

private:
    // Made in this order and destroyed the other way round: SDL's video outlives the window,
    // the window what presents on it.
    std::optional<SdlVideo> video_;
    SdlWindowHandle window_;
    // Made when first asked for; without one the arrow stays.
    SdlCursorHandle handCursor_;
    std::unique_ptr<PicturePresenter> presenter_;
    std::optional<DesktopFit> desktopFit_;
    std::optional<XConnectionWait> xConnection_;
    // The frame on screen; null until the first one.
    std::unique_ptr<Frame> shown_;
    std::optional<std::chrono::steady_clock::time_point> firstShownAt_;
    Scaling scaling_;
};

}  // namespace zavro
